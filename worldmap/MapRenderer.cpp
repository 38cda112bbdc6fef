#include "worldmap/MapRenderer.h"

#include "worldmap/MapTile.h"
#include "worldmap/WorldMap.h"

namespace worldmap {

void MapRenderer::Init(WorldMap* worldMap)
{
    map = worldMap;
    mapWidth = worldMap ? worldMap->width() : 0;
    mapHeight = worldMap ? worldMap->height() : 0;
    const size_t cells = static_cast<size_t>(mapWidth) * static_cast<size_t>(mapHeight);
    tilesMap.assign(cells, {});
    renderMap.assign(cells, 0);
}

MapTile* MapRenderer::GetTile(int32_t x, int32_t y) const
{
    return Contains(x, y) ? tilesMap[Index(x, y)].get() : nullptr;
}

bool MapRenderer::IsMapTileCreepable(int32_t x, int32_t y) const
{
    const MapTile* tile = GetTile(x, y);
    return tile && !tile->border;
}

void MapRenderer::SetTile(int32_t x, int32_t y, MapTile* tile)
{
    if (Contains(x, y))
        tilesMap[Index(x, y)] = tile;
}

std::vector<platform::Color> MapTile::GetMiniMap(int32_t pixels, const platform::Color&) const
{
    return std::vector<platform::Color>(static_cast<size_t>(pixels > 0 ? pixels * pixels : 0), {0, 1, 0, 1});
}

} // namespace worldmap
