#pragma once
// The battle's squads and spells as the Battle scene takes them: one squad template per creature kind, built on the
// creature's model (its animator raises the events every turn waits for), the projectiles of the shooters, and the
// magic controller with the eight spells and their effects.

#include <vector>

#include "battle/MagicSpell.h"
#include "battle/SquadController.h"
#include "gamedata/RulesTables.h"
#include "platform/Node.h"

namespace content {

struct BattleSquads
{
    // Indexed by creature kind; dormant templates under holder.
    std::vector<platform::Ref<battle::SquadController>> creatures;
    platform::Ref<battle::MagicController> magicController;
    platform::Ref<platform::Node> holder;
};

// Builds the templates under a new inactive node beneath parent (the scene's root when nullptr), and the magic
// controller on a node of its own. labelTemplate is the squad label's template (a node with a component that
// implements battle::CreatureLabel), or nullptr for squads without labels. A creature whose model is not registered
// gets a stand-in animator with the same events, so its turns still end.
BattleSquads BuildBattleSquads(const gamedata::RulesTables& rules, platform::Node* parent,
                               platform::Node* labelTemplate);

// Whether a creature kind walks through the air.
bool FliesInBattle(gamedata::Creature::Kind kind);

} // namespace content
