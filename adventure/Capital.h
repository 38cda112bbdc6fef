#pragma once

// The kingdom's capital on the world map.

#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class Scenario;

class Capital : public gamedata::Structure
{
    PLATFORM_COMPONENT(Capital)
public:
    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Capital;

    // Binds the element to its saved record; its own behaviour comes with the living world.
    void Init(const gamedata::ScenarioData::Capital& record) { SetId(record.id); }
};

} // namespace adventure
