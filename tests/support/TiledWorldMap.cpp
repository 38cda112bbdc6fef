/*
 * Gives the land cells of a loaded world map their tiles and brings such a map up together with
 * its movers. LandTileRenderer takes the land from the map's record, not from the scene, so
 * LoadAndRender loads before it renders.
 */
#include "tests/support/TiledWorldMap.h"

#include "worldgen/WorldGenerator.h"
#include "worldmap/MapTile.h"

namespace testing_support {

namespace {

bool IsLand(const worldgen::WorldMapData& record, int32_t x, int32_t y)
{
    // Cells outside the record count as no land, so a land cell on the map's edge, such as (0, 0),
    // becomes a coast tile.
    if (!record.Contains(x, y))
        return false;
    const uint8_t tile = record.GetTile(x, y);
    return tile != worldgen::WorldGenerator::WATER && tile != worldgen::WorldGenerator::REEF;
}

} // namespace

void LandTileRenderer::RenderRect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    const worldgen::WorldMapData& record = map->data();
    for (int32_t x = left; x < left + width; ++x) {
        for (int32_t y = top; y < top + height; ++y) {
            if (!IsLand(record, x, y))
                continue;
            platform::Node* node = platform::Node::Create("Tile", this->node());
            node->SetPosition(map->MapToWorldPoint(x, y, false));
            auto* tile = node->AddComponent<worldmap::MapTile>();
            // The loop also visits the cell itself, which is known to be land and so cannot set
            // border.
            for (int32_t dx = -1; dx <= 1; ++dx)
                for (int32_t dy = -1; dy <= 1; ++dy)
                    tile->border = tile->border || !IsLand(record, x + dx, y + dy);
            SetTile(x, y, tile);
        }
    }
}

grid::MovementManager* LoadAndRender(worldmap::WorldMap* map, gamedata::ScenarioResources* resources)
{
    platform::Node* movers = platform::Node::Create("Movers");
    // Inactive while the manager is added, so that it is not enabled before its map is set.
    movers->SetActive(false);
    auto* manager = movers->AddComponent<grid::MovementManager>();
    manager->map = map;
    movers->SetActive(true);
    map->Load(resources);
    map->RenderWorld();
    return manager;
}

} // namespace testing_support
