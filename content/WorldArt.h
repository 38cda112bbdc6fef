#pragma once

// The world map's art, assembled for the renderer: the tile catalogue (one record for inland ground with four
// variants, one per coast neighbourhood), the coast border pieces, the creep materials (a frame of a per-variant
// atlas for each set of creeped sides), the road pieces with their creep overlay, trees, rocks, props, reefs and the
// dig heap from assets/models, and the sea with its two wave sequences. Textures come from assets/world, drawn by
// tools/terrainart.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Render.h"
#include "worldmap/MapRenderer.h"

namespace platform {
class Node;
}
namespace worldmap {
class CreepRenderer;
class MapTileData;
class RoadManager;
class WorldMap;
} // namespace worldmap

namespace content {

// Every land mask (the centre bit set) is served by exactly one record.
std::vector<std::shared_ptr<worldmap::MapTileData>>
WorldTileCatalogue(std::shared_ptr<platform::Mesh> tileMesh,
                   const std::vector<std::shared_ptr<platform::Material>>& groundVariants);

// Fills the renderer (settings, borders, roads), its creep renderer and the road manager.
void SetUpWorldArt(worldmap::MapRenderer& renderer, worldmap::CreepRenderer& creep, worldmap::RoadManager& roads);
// The material of the renderer's coast pieces, whose foam the sea's animation scrolls.
std::shared_ptr<platform::Material> BorderMaterial(const worldmap::MapRenderer& renderer);

// The sea: a plane under a map of width x height cells, margin cells more on each side, with its waves.
void LaySea(platform::Node* parent, int32_t width, int32_t height, float margin,
            std::shared_ptr<platform::Material> border);

// The shaders the world art draws with beyond the world map's own; calling it again changes nothing.
void RegisterWorldArtShaders();

} // namespace content
