#pragma once

// The World scene's scenario half: the scenario with its controllers, the movers' occupancy of the map, the player and
// hero controllers with the two hero templates, the path markers, and the templates the elements spawner clones for
// every building, treasure, gang, knight, the final villain and the ship, with the villages' sheep.

#include "adventure/Hero.h"
#include "adventure/PlayerController.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "worldmap/EnvironmentController.h"
#include "worldmap/FogOfWar.h"
#include "worldmap/MiniMap.h"

namespace worldmap {
class DynamicCamera;
class WorldMap;
} // namespace worldmap

namespace touch {
class InteractiveElementController;
} // namespace touch

namespace content {

struct WorldFogObjects;

// The fog, the mini map and the sea's fish lie below adventure play, so the scene tells them when the hero comes
// into the world: the fog lifts round it, the mini map centres on it, the fish start near it.
class HeroSpawnRelay : public platform::Component
{
    PLATFORM_COMPONENT(HeroSpawnRelay)
public:
    platform::Ref<adventure::PlayerController> player;
    platform::Ref<worldmap::FogOfWar> fog;
    platform::Ref<worldmap::MiniMap> miniMap;
    platform::Ref<worldmap::EnvironmentController> environment;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnHeroSpawned(adventure::PlayerController* sender, adventure::Hero* hero);
    // The fog follows the hero's own steps by itself; the steps a ship carries it through come from here.
    void OnHeroTurnStart(adventure::Hero* hero);
    void Unhook();

    platform::Ref<adventure::Hero> hooked;
};

// Called by the World scene's build once its map, camera and touch layer exist; the scenario then starts the world
// at the scene's first frame.
// The scenario drives the fog's mini maps and treasure map.
void BuildWorldScenario(worldmap::WorldMap* map, worldmap::DynamicCamera* rig,
                        touch::InteractiveElementController* layer, const WorldFogObjects& fog);

} // namespace content
