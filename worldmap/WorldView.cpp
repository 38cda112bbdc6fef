/*
 * Both Show overloads reduce their source to a size, a tile lookup and a list of treasure cells,
 * then hand these to Paint, which draws either kind the same way. Paint places the plane, colours
 * a new texture through GetColor and gives it to the material; a missing plane or material skips
 * only its own step. A source with no size returns early and leaves the last picture in place.
 */
#include "worldmap/WorldView.h"

namespace worldmap {

using worldgen::WorldGenerator;

platform::Color WorldView::GetColor(uint8_t tile) const
{
    switch (tile) {
    case WorldGenerator::GROUND:
        return groundColor;
    case WorldGenerator::FOREST:
        return forestColor;
    case WorldGenerator::ROCK:
        return rockColor;
    case WorldGenerator::PROPS:
        return propsColor;
    case WorldGenerator::POINTER:
        return pointerColor;
    case WorldGenerator::ROAD:
        return roadColor;
    case WorldGenerator::TOWN:
        return townColor;
    case WorldGenerator::VILLAGE:
        return villageColor;
    case WorldGenerator::TAVERN:
        return tavernColor;
    case WorldGenerator::CASTLE:
        return castleColor;
    case WorldGenerator::DUNGEON:
        return dungeonColor;
    default:
        return waterColor;
    }
}

void WorldView::Show(WorldGenerator* generator)
{
    if (!generator || generator->worldSize() <= 0)
        return;
    std::vector<platform::Vector2Int> spots;
    if (showSpots)
        for (const WorldGenerator::Block& block : generator->blocks())
            for (const WorldGenerator::Tile& spot : block.treasures) {
                // A block's treasures are kept relative to the block, so they are converted to
                // world cells before they can index the picture.
                const platform::Vector2 p = block.GetWorldPoint(spot);
                spots.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
            }
    const int32_t size = generator->worldSize();
    Paint(
        size, size, [generator](int32_t x, int32_t y) { return generator->GetTile(x, y); }, spots);
}

void WorldView::Show(const worldgen::WorldMapData& data)
{
    if (data.width <= 0 || data.height <= 0)
        return;
    std::vector<platform::Vector2Int> spots;
    // Saved treasures are used as world cells directly, with no block to convert from.
    if (showSpots)
        for (const worldgen::WorldMapData::MapElement& spot : data.treasures)
            spots.push_back({spot.x, spot.y});
    Paint(
        data.width, data.height, [&data](int32_t x, int32_t y) { return data.GetTile(x, y); }, spots);
}

// The lookup is a template parameter so that each source passes its own lambda; it is called only
// before Paint returns, so what it captures need not outlive the call.
template <class TileAt>
void WorldView::Paint(int32_t width, int32_t height, TileAt tileAt, const std::vector<platform::Vector2Int>& spots)
{
    if (platform::Node* plane = planeView.get()) {
        plane->SetActive(true);
        // Cell (x, y) stands at (x, -y): the picture's rows run down the map, so the plane is flipped upright.
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        // Cells are centred on whole coordinates, so a width of 4 spans -0.5 to 3.5 and its middle
        // is (4 - 1) / 2 = 1.5.
        plane->SetLocalPosition(platform::Vector3((w - 1.0f) / 2.0f, -(h - 1.0f) / 2.0f, 0.0f));
        plane->SetLocalScale(platform::Vector3(w, -h, 1.0f));
    }
    texture = std::make_shared<platform::Texture2D>(width, height, platform::Texture2D::Format::RGB24);
    // Point filtering keeps each cell a hard-edged square instead of blending it with its
    // neighbours.
    texture->filterMode = platform::Texture::Filter::Point;
    std::vector<platform::Color> colors(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            colors[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)] =
                GetColor(tileAt(x, y));
    // Spots go on after the tiles so that they replace the tile colour. The bounds test matters
    // because an x equal to width would otherwise colour the first cell of the next row, or run
    // past the end on the last one.
    for (const platform::Vector2Int& spot : spots)
        if (spot.x >= 0 && spot.x < width && spot.y >= 0 && spot.y < height)
            colors[static_cast<size_t>(spot.x) + static_cast<size_t>(spot.y) * static_cast<size_t>(width)] = spotColor;
    texture->SetPixels(colors);
    texture->Apply();
    if (viewMaterial)
        viewMaterial->SetMainTexture(texture);
}

} // namespace worldmap
