#pragma once

// The renderer of the world as the map model uses it: set up once by WorldMap::Init, asked to render rectangles of
// the map and dig heaps, and asked for the tile of a cell. The art itself (tile catalogue, models, materials) comes
// with the world renderer, which overrides the rendering operations; this base keeps the tile grid they fill.

#include <cstdint>
#include <vector>

#include "foundation/AObject.h"
#include "platform/Object.h"

namespace worldmap {

class MapTile;
class WorldMap;

class MapRenderer : public foundation::AObject
{
    PLATFORM_COMPONENT(MapRenderer)
public:
    // Remembers the map and makes the tile grid and the rendered-cell grid of its size, both empty.
    virtual void Init(WorldMap* worldMap);
    // Cells x = left .. left + width - 1, rows y = top .. top + height - 1 (rows counted downward).
    virtual void RenderRect(int32_t left, int32_t top, int32_t width, int32_t height) {}
    // One dig heap on the cell.
    virtual void RenderHeap(int32_t x, int32_t y) {}

    // The cell's tile; nullptr for water, reefs, cells without art and cells off the map.
    MapTile* GetTile(int32_t x, int32_t y) const;
    // The cell has a tile and it is not a coast tile.
    bool IsMapTileCreepable(int32_t x, int32_t y) const;

protected:
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && x < mapWidth && y >= 0 && y < mapHeight; }
    void SetTile(int32_t x, int32_t y, MapTile* tile);
    bool IsRendered(int32_t x, int32_t y) const { return renderMap[Index(x, y)] != 0; }
    void SetRendered(int32_t x, int32_t y) { renderMap[Index(x, y)] = 1; }

    platform::Ref<WorldMap> map;

private:
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(x) + static_cast<size_t>(y) * mapWidth; }

    int32_t mapWidth = 0;
    int32_t mapHeight = 0;
    // [x + y * width].
    std::vector<platform::Ref<MapTile>> tilesMap;
    std::vector<uint8_t> renderMap;
};

} // namespace worldmap
