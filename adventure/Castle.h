#pragma once

// A castle on the world map, held by the hero or by the villains.

#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class Scenario;

class Castle : public gamedata::Structure
{
    PLATFORM_COMPONENT(Castle)
public:
    static constexpr worldmap::WorldMap::Kind kMapRegistry = worldmap::WorldMap::Kind::Castle;
    // Faction Undead: held by the villains.
    bool captured() override { return capturedByVillains; }
    void SetCaptured(bool value) override { capturedByVillains = value; }
    bool capturedByVillains = false;

    // Binds the element to its saved record; its own behaviour comes with the living world.
    void Init(const gamedata::ScenarioData::Castle& record, Scenario* scenario)
    {
        SetId(record.id);
        capturedByVillains = record.faction == gamedata::ScenarioData::Castle::Faction::Undead;
    }
};

} // namespace adventure
