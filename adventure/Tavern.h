#pragma once

// A tavern on the world map, where creatures of its faction are recruited.

#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class Scenario;

class Tavern : public gamedata::Structure
{
    PLATFORM_COMPONENT(Tavern)
public:
    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Tavern;

    // Binds the element to its saved record; its own behaviour comes with the living world.
    void Init(const gamedata::ScenarioData::Tavern& record, Scenario* scenario) { SetId(record.id); }
};

} // namespace adventure
