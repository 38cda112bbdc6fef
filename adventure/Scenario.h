#pragma once

// The conductor of the world scene: keeps the scenario bookkeeping in the settings store, finds or makes the holder
// of the saved records, has a new scenario generated or a saved one loaded, spawns the map elements, starts the world
// controllers in their fixed order, applies the result of the battle the player comes back from, and hands control
// to the player controller. It is also the one place the world scene is left from.

#include "foundation/Game.h"
#include "gamedata/ScenarioHost.h"
#include "platform/Component.h"
#include "platform/EngineContext.h"
#include "worldmap/ElementsSpawner.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldTimeEngine.h"

namespace adventure {

class PlayerController;

class Scenario : public gamedata::ScenarioHost
{
    PLATFORM_COMPONENT(Scenario)
public:
    platform::Ref<PlayerController> playerController;
    platform::Ref<worldmap::ElementsSpawner> elementsSpawner;
    platform::Ref<foundation::GameplaySetting> gameplaySetting;
    // When false nothing is written to the settings store.
    bool save = true;

    // The scene's scenario, searched once and kept until it is gone.
    static Scenario* Find();

    worldmap::WorldMap* worldMap() const { return dynamic_cast<worldmap::WorldMap*>(map.get()); }
    worldmap::WorldTimeEngine* clock() const { return dynamic_cast<worldmap::WorldTimeEngine*>(timeEngine.get()); }

private:
    static inline platform::ContextSlot<platform::Ref<Scenario>> scenarioReference;
};

} // namespace adventure
