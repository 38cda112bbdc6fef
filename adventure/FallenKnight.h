#pragma once

// A fallen knight sent out by the villains.

#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class Scenario;

class FallenKnight : public gamedata::Unit
{
    PLATFORM_COMPONENT(FallenKnight)
public:
    // Binds the knight to its saved record; its own behaviour comes with the living world.
    void Init(Scenario* scenario, const gamedata::ScenarioData::FallenKnight& record)
    {
        SetId(record.id);
        Unit::Init();
    }
};

} // namespace adventure
