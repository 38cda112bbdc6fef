#pragma once

// The authored rules tables under assets/data/, read by name once at start-up and checked against everything the
// rules rely on. A table that fails a check stops the game from starting, with a message naming the asset and the
// field, instead of misbehaving later.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/ArmySystem.h"
#include "gamedata/Artifact.h"
#include "gamedata/Creature.h"
#include "gamedata/MagicScroll.h"
#include "gamedata/PlayerHeroesSystem.h"
#include "gamedata/PlayerProgressSystem.h"
#include "gamedata/ScenarioConfiguration.h"
#include "platform/LoadResult.h"
#include "platform/Node.h"

namespace platform::json {
class Document;
}

namespace gamedata {

class ItemsManager;
class PopulationController;

class RulesTables
{
public:
    // What the world scene's nomad population is built from.
    struct Population
    {
        std::vector<CreatureRef> creatures;
        std::vector<Creature::Faction> tavernsFactions;
        int32_t maxUnitsCount = 99;
        int32_t multiplier = 2;
        bool active = true;
    };

    static constexpr const char* CREATURES = "data/creatures";
    static constexpr const char* ARMY = "data/army";
    static constexpr const char* ARTIFACTS = "data/artifacts";
    static constexpr const char* SCROLLS = "data/scrolls";
    static constexpr const char* PROGRESS = "data/progress";
    static constexpr const char* HEROES = "data/heroes";
    static constexpr const char* DIFFICULTY = "data/difficulty";
    static constexpr const char* POPULATION = "data/population";
    static const std::vector<std::string>& Names();

    // In kind order.
    std::vector<CreatureRef> creatures;
    std::vector<ArmySystem::Tier> tiers;
    std::vector<ArmySystem::Level> levels;
    std::vector<std::shared_ptr<const Artifact>> artifacts;
    std::shared_ptr<const Artifact> hiddenArtifact;
    std::vector<std::shared_ptr<const MagicScroll>> magicScrolls;
    std::shared_ptr<const PlayerProgressSystem> progress;
    std::shared_ptr<const PlayerHeroesSystem> heroes;
    std::shared_ptr<const ScenarioConfiguration> configuration;
    Population population;

    // Parsed tables keyed by asset name.
    using Assets = std::map<std::string, std::shared_ptr<const platform::json::Document>>;

    // Builds and checks the tables from parsed assets. Every member of a table is required but those its loader
    // names optional. Fails with every problem found, each naming the asset and the field; out is then unchanged.
    static platform::LoadResult FromJson(const Assets& assets, RulesTables& out);
    // Reads every table through the resources and checks it; on success they become the running game's tables.
    static platform::LoadResult Load();
    // The running game's tables; none before a successful Load.
    static const RulesTables* current();

    void Apply(ArmySystem& armySystem) const;
    void Apply(ItemsManager& itemsManager) const;
    void Apply(PopulationController& populationController) const;

    // Registers the saved-records holder's template, "ScenarioResources": the holder with the army rules and the
    // items catalogue of the running game's tables beside it.
    static void RegisterScenarioResourcesTemplate();
    // The template's root, built from these tables.
    platform::Node* BuildScenarioResources() const;
};

} // namespace gamedata
