/*
 * Finds the model files, loads each with its animator, compares the animated ones with what the
 * game waits for and registers those that pass as templates. LoadModelTemplates drives this:
 * ModelNames gives it the list, and ModelRequirement chooses a requirement from the name and the
 * rules. The rules have to be filled before that call, because the creatures' attack types and the
 * heroes' names in them decide what a model is checked against. The requirements are shared
 * constants, handed out by pointer.
 */
#include "content/ModelTemplates.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "gamedata/RulesTables.h"
#include "platform/Node.h"
#include "platform/Resources.h"

namespace content {

namespace {

using platform::gltf::AnimatorRequirement;
using platform::gltf::ParameterType;
using Event = AnimatorRequirement::Event;

// Melee and ranged creatures share all parameters and clips and differ only in the events of the
// attack, which is why those are passed in.
AnimatorRequirement Creature(std::vector<Event> attack)
{
    return {{{"Move", ParameterType::Bool},
             {"Speed", ParameterType::Float},
             {"Attack", ParameterType::Trigger},
             {"Damage", ParameterType::Trigger},
             {"Die", ParameterType::Trigger}},
            {{"Move", true, {{"OnStepAnimation"}}},
             {"Attack", false, std::move(attack)},
             {"Damage", false, {{"OnDamageAnimationComplete", true}}},
             // A dead squad stays down until its corpse is taken away.
             {"Die", false, {{"OnDieAnimationComplete", true}}, true}}};
}

// Heroes, the fallen knight and the final villain: their footsteps come from the per-frame update, not from events.
AnimatorRequirement Walker(std::vector<Event> walk)
{
    return {{{"Move", ParameterType::Bool}, {"Action", ParameterType::Trigger}, {"Speed", ParameterType::Float}},
            {{"Move", true, std::move(walk)}, {"Action", false, {{"OnActionComplete", true}}}}};
}

const AnimatorRequirement& Melee()
{
    // Built on the first call and kept until the program ends, as the other requirements below
    // are, so ModelRequirement can return its address and the caller owns nothing.
    static const AnimatorRequirement r =
        Creature({{"OnAttackAnimation"}, {"OnHitAnimationComplete"}, {"OnAttackAnimationComplete", true}});
    return r;
}

// A shooter's OnFireAnimationComplete is the release of its shot; the projectile ends the attack.
const AnimatorRequirement& Shooter()
{
    static const AnimatorRequirement r = Creature({{"OnFireAnimationComplete"}});
    return r;
}

const AnimatorRequirement& Hero()
{
    static const AnimatorRequirement r = Walker({});
    return r;
}

const AnimatorRequirement& Gang()
{
    // Unlike the heroes, the gangs must raise the step event from their walking clip.
    static const AnimatorRequirement r = Walker({{"OnStepAnimation"}});
    return r;
}

const AnimatorRequirement& Catapult()
{
    static const AnimatorRequirement r = {{{"Fire", ParameterType::Trigger}},
                                          {{"Fire", false, {{"OnFire"}, {"OnFireComplete", true}}}}};
    return r;
}

const AnimatorRequirement& Sheep()
{
    static const AnimatorRequirement r = {{{"Move", ParameterType::Bool}}, {{"Move", true, {}}}};
    return r;
}

// Compares the text and not the pointers, since name is a std::string.
bool OneOf(const std::string& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

} // namespace

std::vector<std::string> ModelNames()
{
    std::vector<std::string> names;
    // With an error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(platform::Resources::AssetPath("models"), ec))
        if (entry.path().extension() == ".glb")
            names.push_back(entry.path().stem().string());
    // A directory is listed in no set order; sorting keeps the order of loading, of the messages
    // and of the gallery's cells the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// The first match wins: creatures, then heroes, then the fixed names. The names are compared
// exactly, so renaming a model file without its entry in the rules or below makes this return
// nullptr and its events go unchecked.
const AnimatorRequirement* ModelRequirement(const std::string& model, const gamedata::RulesTables& rules)
{
    // Empty entries in the creature list are passed over.
    for (const gamedata::CreatureRef& creature : rules.creatures)
        if (creature && creature->name == model)
            return creature->attackType == gamedata::Creature::AttackType::Range ? &Shooter() : &Melee();
    if (rules.heroes)
        for (const auto& character : rules.heroes->characters)
            if (character.name == model)
                return &Hero();
    if (OneOf(model, {"Bandit", "Barbarian", "Brigand", "Warlock"}))
        return &Gang();
    if (OneOf(model, {"FallenKnight", "Morthane"}))
        return &Hero();
    if (model == "Catapult")
        return &Catapult();
    if (model == "Sheep")
        return &Sheep();
    return nullptr;
}

platform::LoadResult LoadModelTemplates(const gamedata::RulesTables& rules)
{
    platform::LoadResult result;
    // A failure does not end the loop: each model's problems are added to the result, so one run
    // reports them all.
    for (const std::string& name : ModelNames()) {
        auto model = std::make_shared<platform::gltf::AnimatedModel>();
        platform::LoadResult loaded = platform::gltf::LoadAnimatedModel(name, *model);
        if (loaded) {
            const std::string table = platform::Resources::AssetPath("models/" + name + ".events.json");
            // A model that needs a controller but has none is reported against the events table it
            // should have come with. A model without a requirement, such as a tree, passes both
            // branches unchecked.
            if (const AnimatorRequirement* needed = ModelRequirement(name, rules); needed && !model->controller)
                loaded.Add({table, "", "missing: the game drives the animator of " + name});
            else if (needed)
                loaded.Add(platform::gltf::CheckRequirement(model->table, *needed, table));
        }
        // Tested again because the checks above may have added a problem since the load. The model
        // is moved into the registry and must not be used after this.
        if (loaded)
            platform::gltf::RegisterModelTemplate(name, std::move(model));
        result.Add(loaded);
    }
    return result;
}

// Searches a child and everything below it before the next sibling, so of two parts with the same
// name the one met first in that order is returned. The root's own name is not compared, and root
// must not be null.
platform::Node* FindModelPart(platform::Node* root, const std::string& name)
{
    for (int i = 0; i < root->childCount(); ++i) {
        platform::Node* child = root->child(i);
        if (child->name() == name)
            return child;
        if (platform::Node* found = FindModelPart(child, name))
            return found;
    }
    return nullptr;
}

} // namespace content
