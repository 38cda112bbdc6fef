#pragma once

// The game's models (assets/models) as templates by name, loaded and checked at start-up. A battle turn, a hero's
// action and a siege round end only through animation events, so an animator that lacks one, raises it twice or
// raises it before its clip is over would hang the game: each animated model is checked against what the game
// waits for from it, and a broken one stops the start with a message naming its table and the field.

#include <string>
#include <vector>

#include "platform/LoadResult.h"
#include "platform/ModelAnimation.h"

namespace gamedata {
class RulesTables;
}

namespace platform {
class Node;
}

namespace content {

// The names of the committed models, sorted.
std::vector<std::string> ModelNames();

// What the game waits for from the animator of model: the battle creatures by their attack type in rules, the heroes
// by the rules' characters, the land gangs, the fallen knight and the final villain, the catapult and the sheep.
// nullptr for a model whose animator the game drives no further than its default clip (trees, the village's fan) or
// which has none.
const platform::gltf::AnimatorRequirement* ModelRequirement(const std::string& model,
                                                            const gamedata::RulesTables& rules);

// Loads every committed model with its animator, checks the animated ones against their requirement and registers
// each as a template of its name. Fails with every problem found; the models without one are registered even then.
platform::LoadResult LoadModelTemplates(const gamedata::RulesTables& rules);

// The first node named name below root, depth first: a part of a model's hierarchy; nullptr when there is none.
platform::Node* FindModelPart(platform::Node* root, const std::string& name);

} // namespace content
