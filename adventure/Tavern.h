#pragma once

// A tavern on the world map: wandering creatures of its faction settle in it to be hired and move on after a week
// or two. Its look is picked by the faction.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "adventure/Barrack.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "worldmap/WorldMap.h"

namespace worldmap {
class MapTile;
}

namespace gamedata {
class WorldClock;
}

namespace adventure {

class Scenario;

class Tavern : public Barrack
{
    PLATFORM_COMPONENT(Tavern)
public:
    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Tavern;
    static constexpr float RELEASE_CHANCE = 0.4f;

    struct View
    {
        // Localisation tag and element tag.
        std::string tag;
        platform::Ref<platform::Node> object;
        platform::Ref<platform::Renderer> renderer;
        std::shared_ptr<platform::Material> defaultMaterial;
        std::shared_ptr<platform::Material> creepedMaterial;
    };

    // One per faction, in faction order.
    std::vector<View> views;

    void Init(const gamedata::ScenarioData::Tavern& record, Scenario* scenario);

    gamedata::Creature::Faction faction() const { return tavernFaction; }
    int32_t level() const { return tavernLevel; }
    int32_t maxLevel() const;
    // The chosen view; none before Init or without views.
    const View* view() const;
    void SetView(size_t index);
    void SetCreep(bool value);

    std::string GetTag() override;
    std::string GetDirectionTitle() override;
    // Asking settles a nomad here.
    const gamedata::Creature* GetCreature() override;
    int32_t GetCreatureAmount() override;
    void Recruit(int32_t count) override;

protected:
    void OnDestroy() override;

private:
    void OnNextWeek(gamedata::WorldClock* clock);
    void OnCreepSet(worldmap::MapTile* tile, bool creeped);
    void Unsubscribe();

    platform::Ref<Scenario> scenario;
    gamedata::Creature::Faction tavernFaction = gamedata::Creature::Faction::Human;
    int32_t tavernLevel = 0;
    int32_t viewIndex = -1;
    platform::Ref<gamedata::WorldClock> subscribedClock;
    platform::Ref<worldmap::MapTile> subscribedTile;
};

} // namespace adventure
