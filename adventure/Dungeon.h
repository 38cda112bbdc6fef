#pragma once

// A dungeon on the world map, guarded until the hero clears it.

#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class Scenario;

class Dungeon : public gamedata::Structure
{
    PLATFORM_COMPONENT(Dungeon)
public:
    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Dungeon;

    // Binds the element to its saved record; its own behaviour comes with the living world.
    void Init(const gamedata::ScenarioData::Dungeon& record, Scenario* scenario) { SetId(record.id); }
};

} // namespace adventure
