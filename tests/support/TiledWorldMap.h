#pragma once

// A world map loaded from a holder for the tests of the world map and of adventure play, with a renderer that gives
// every land cell but reefs a tile: a coast tile unless all eight neighbours are land, as the digging rules and the
// coast checks read them.

#include <cstdint>

#include "gamedata/ScenarioResources.h"
#include "grid/Movement.h"
#include "platform/Node.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/WorldMap.h"

namespace testing_support {

class LandTileRenderer : public worldmap::MapRenderer
{
    PLATFORM_COMPONENT(LandTileRenderer)
public:
    void RenderRect(int32_t left, int32_t top, int32_t width, int32_t height) override;
};

template <class Renderer> struct LoadedMap
{
    worldmap::WorldMap* map = nullptr;
    Renderer* renderer = nullptr;
    grid::MovementManager* manager = nullptr;
};

// The movers of the map (a movement manager on a node of its own, bound before it is enabled, as the scene binds
// it), then the map loaded from the holder and rendered, so that tiles exist.
grid::MovementManager* LoadAndRender(worldmap::WorldMap* map, gamedata::ScenarioResources* resources);

// A node "Map" with the map and its renderer, then the movers, then the map loaded from the holder and rendered.
template <class Renderer = LandTileRenderer> LoadedMap<Renderer> LoadMap(gamedata::ScenarioResources* resources)
{
    LoadedMap<Renderer> loaded;
    platform::Node* node = platform::Node::Create("Map");
    loaded.map = node->AddComponent<worldmap::WorldMap>();
    loaded.renderer = node->AddComponent<Renderer>();
    loaded.map->mapRenderer = loaded.renderer;
    loaded.manager = LoadAndRender(loaded.map, resources);
    return loaded;
}

} // namespace testing_support
