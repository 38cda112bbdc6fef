#pragma once

// The gangs that roam the world map: bandits (with their barbarian and brigand looks), pirates and warlocks.

#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "platform/Component.h"
#include "worldmap/WorldMap.h"

namespace adventure {

class Scenario;

class Gang : public gamedata::Unit
{
    PLATFORM_COMPONENT(Gang)
public:
    // Binds the gang to its saved record, places its mover and makes it tappable; its own behaviour comes with the
    // living world.
    void Init(Scenario* scenario, const gamedata::ScenarioData::Gang& record)
    {
        SetId(record.id);
        Unit::Init();
    }
};

class Bandit : public Gang
{
    PLATFORM_COMPONENT(Bandit)
};

class Barbarian : public Gang
{
    PLATFORM_COMPONENT(Barbarian)
};

class Brigand : public Gang
{
    PLATFORM_COMPONENT(Brigand)
};

class Pirate : public Gang
{
    PLATFORM_COMPONENT(Pirate)
};

class Warlock : public Gang
{
    PLATFORM_COMPONENT(Warlock)
};

} // namespace adventure
