#pragma once

// A town on the world map: ships, catapults and scrolls for sale.

#include <cstdint>

#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class Scenario;

class Town : public gamedata::Structure
{
    PLATFORM_COMPONENT(Town)
public:
    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Town;
    int32_t shipPrice = 100;
    int32_t catapultPrice = 100;

    // Binds the element to its saved record; its own behaviour comes with the living world.
    void Init(const gamedata::ScenarioData::Town& record, Scenario* scenario) { SetId(record.id); }
};

} // namespace adventure
