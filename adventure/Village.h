#pragma once

// A village on the world map, with its quest and its recruits.

#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class Scenario;

class Village : public gamedata::Structure
{
    PLATFORM_COMPONENT(Village)
public:
    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Village;

    // Binds the element to its saved record; its own behaviour comes with the living world.
    void Init(const gamedata::ScenarioData::Village& record, Scenario* scenario) { SetId(record.id); }
};

} // namespace adventure
