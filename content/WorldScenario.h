#pragma once

// The World scene's scenario half: the scenario with its controllers, the player and hero controllers with the two
// hero templates, the path markers, and the templates the elements spawner clones for every building, treasure,
// gang, knight, the final villain and the ship.

namespace worldmap {
class DynamicCamera;
class InteractiveElementController;
class WorldMap;
} // namespace worldmap

namespace content {

struct WorldFogObjects;

// Called by the World scene's build once its map, camera and touch layer exist; the scenario then starts the world
// at the scene's first frame.
// The scenario drives the fog's mini maps and treasure map.
void BuildWorldScenario(worldmap::WorldMap* map, worldmap::DynamicCamera* rig,
                        worldmap::InteractiveElementController* layer, const WorldFogObjects& fog);

} // namespace content
