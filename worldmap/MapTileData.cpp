/*
 * Clones map tiles from their art record and computes the small colour blocks that stand for them
 * in the mini-map picture. Both block painters first colour each pixel by the scheme cell that
 * SchemeIndex gives it, then use ForEachCorner to reshape the four corners by the colours just
 * painted beside them. The record must already be owned by a shared_ptr when Instantiate is
 * called.
 */
#include "worldmap/MapTileData.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "worldmap/MapTile.h"
#include "worldmap/SchemeMasks.h"

namespace worldmap {

using platform::Color;

namespace {

Color Product(const Color& a, const Color& b)
{
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The corners in the order they are shaped: bottom-left, bottom-right, top-left, top-right.
template <class Shape> void ForEachCorner(int32_t n, Shape shape)
{
    const int32_t cornersOf[4][2] = {{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}};
    for (const auto& corner : cornersOf) {
        const int32_t cx = corner[0];
        const int32_t cy = corner[1];
        // The absolute value steps one pixel inwards from either edge: 0 becomes 1 and, with n of
        // 4, 3 becomes 2. With n of 1 it would step out of the block.
        shape(cx, cy, std::abs(cx - 1), std::abs(cy - 1));
    }
}

} // namespace

MapTile* MapTileData::Instantiate(platform::Vector3 position, platform::Quaternion rotation,
                                  platform::Node* parent) const
{
    const MapTile* original = mapTile.get();
    if (!original)
        return nullptr;
    MapTile* tile = platform::Instantiate(original, position, rotation, parent);
    if (!tile)
        return nullptr;
    tile->node()->SetName(name);
    tile->data = shared_from_this();
    // Has to come before any Customize or SetCreep, or a switched material would be remembered as
    // the original.
    tile->RememberMaterial();
    return tile;
}

int32_t MapTileData::GetRandomMaterialIndex() const
{
    if (materials.empty())
        return 0;
    return platform::Random::Range(0, static_cast<int>(materials.size()));
}

std::shared_ptr<platform::Material> MapTileData::GetMaterial(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= materials.size())
        return nullptr;
    return materials[static_cast<size_t>(index)];
}

bool MapTileData::CheckEnvironmentLayer(int32_t x, int32_t y, int32_t environmentMask)
{
    return (environmentMask >> (x + 3 * y)) & 1;
}

// Only the outermost pixels fall into the outer cells; everything between them is the middle. With
// n of 4, pixel (3, 0) gives column 2 and row 2, so cell 8, the bottom right.
int32_t MapTileData::SchemeIndex(int32_t px, int32_t py, int32_t n)
{
    const int32_t column = px == 0 ? 0 : (px == n - 1 ? 2 : 1);
    // The block's row 0 is the south edge, which is the scheme's row below.
    const int32_t row = py == 0 ? 2 : (py == n - 1 ? 0 : 1);
    return row * 3 + column;
}

std::vector<Color> MapTileData::GenerateTileMiniMap(int32_t n, const Color& waterColor) const
{
    std::vector<Color> pixels(static_cast<size_t>(n * n));
    const Color outline = Product(waterColor, borderMiniMapColor);
    auto at = [&](int32_t px, int32_t py) -> Color& { return pixels[static_cast<size_t>(px + py * n)]; };
    // Anything cells are painted as outline just like Water cells; only Ground counts as land
    // here.
    for (int32_t py = 0; py < n; ++py)
        for (int32_t px = 0; px < n; ++px)
            at(px, py) = maskScheme[static_cast<size_t>(SchemeIndex(px, py, n))] == MaskType::Ground ? tileMiniMapColor
                                                                                                     : outline;
    ForEachCorner(n, [&](int32_t cx, int32_t cy, int32_t ix, int32_t iy) {
        // The corner is cut only where it and both pixels beside it on the block's edges are not
        // land. It then turns to water, and the outline moves to the pixel diagonally inside.
        if (at(cx, cy) != tileMiniMapColor && at(ix, cy) != tileMiniMapColor && at(cx, iy) != tileMiniMapColor) {
            at(cx, cy) = waterColor;
            at(ix, iy) = outline;
        }
    });
    return pixels;
}

std::vector<Color> MapTileData::GenerateEnvironmentMiniMap(int32_t n, int32_t environmentMask) const
{
    std::vector<Color> pixels(static_cast<size_t>(n * n));
    const Color outline = Product(tileMiniMapColor, borderMiniMapColor);
    auto at = [&](int32_t px, int32_t py) -> Color& { return pixels[static_cast<size_t>(px + py * n)]; };
    for (int32_t py = 0; py < n; ++py)
        for (int32_t px = 0; px < n; ++px)
            at(px, py) = (environmentMask >> SchemeIndex(px, py, n)) & 1 ? environmentMiniMapColor : outline;
    ForEachCorner(n, [&](int32_t cx, int32_t cy, int32_t ix, int32_t iy) {
        const bool sideDiffers = at(ix, cy) != environmentMiniMapColor;
        const bool otherDiffers = at(cx, iy) != environmentMiniMapColor;
        // With mask 24 (centre and left) and n of 4, both neighbours of the top-right corner
        // differ, so (3, 3) becomes land and (2, 2) outline. At the bottom left only (1, 0)
        // differs, so (0, 0) becomes outline.
        if (sideDiffers && otherDiffers) {
            at(cx, cy) = tileMiniMapColor;
            at(ix, iy) = outline;
        } else if (sideDiffers != otherDiffers) {
            at(cx, cy) = outline;
        }
    });
    return pixels;
}

void MapTileData::GenerateMasks()
{
    // Replaces the whole list, so it has to run again after maskScheme changes.
    masks = SchemeMasks(maskScheme, MaskType::Ground, MaskType::Anything);
}

} // namespace worldmap
