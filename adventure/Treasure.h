#pragma once

// Treasures on the world map: chests on land, barrels afloat.

#include <cstdint>

#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class Scenario;

class Treasure : public gamedata::InteractiveElement
{
    PLATFORM_COMPONENT(Treasure)
public:
    int32_t level = 0;

    // Binds the treasure to its saved record and makes it tappable; its own behaviour comes with the living world.
    void Init(const gamedata::ScenarioData::Treasure& record)
    {
        SetId(record.id);
        level = record.level;
        RegisterElement();
    }
    // Off the map at once: cached references read it as gone.
    void Remove() { platform::Destroy(node()); }
};

// On land.
class Chest : public Treasure
{
    PLATFORM_COMPONENT(Chest)
};

// Afloat.
class Barrel : public Treasure
{
    PLATFORM_COMPONENT(Barrel)
};

} // namespace adventure
