/*
 * Builds an island as a grid of heights: random midpoint displacement fills a raw square,
 * normalising rescales it, and a copy in a larger zeroed grid has its edges faded outwards. The
 * raw square and the running lowest and highest heights are members, so the steps must keep that
 * order, and the random source must be set before the first draw. Settings arrive separately from
 * JSON and are checked before they replace the current ones.
 */
#include "worldgen/LandscapeGenerator.h"

#include <cmath>

#include "foundation/TableRanges.h"
#include "platform/Json.h"
#include "platform/Random.h"
#include "platform/Resources.h"

namespace worldgen {

namespace {

// The landscape settings as authored.
struct LandscapeAsset
{
    platform::AnimationCurve islandBordersCurve;
    float roughness = 1.0f;

    template <class V> void fields(V& v)
    {
        v("islandBordersCurve", islandBordersCurve);
        v("roughness", roughness);
    }
};

} // namespace

namespace {

// A weighted mean, half on c and a quarter each on p and q, so equal inputs come back unchanged;
// 0.8, 0.4 and 0.6 give 0.65.
float Blend(float c, float p, float q)
{
    return (c + p * 0.5f + q * 0.5f) * 0.5f;
}

// One faded cell from the three cells of the line inside it; skipped when any of them lies off the grid, which only
// happens for islands too small to have a full band.
void FadeCell(Array2D<float>& m, float factor, int32_t wx, int32_t wy, int32_t cx, int32_t cy, int32_t px, int32_t py,
              int32_t qx, int32_t qy)
{
    if (!m.Contains(wx, wy) || !m.Contains(cx, cy) || !m.Contains(px, py) || !m.Contains(qx, qy))
        return;
    m(wx, wy) = factor * Blend(m(cx, cy), m(px, py), m(qx, qy));
}

} // namespace

Array2D<float> LandscapeGenerator::GenerateIsland(int32_t size, int32_t border, platform::RandomSource& source)
{
    random = &source;
    // One more than the island's side, so that a power of two can be halved down to 1. The copy
    // below leaves the extra last row and column behind.
    GenerateHeightmap(size + 1);
    random = nullptr;
    Normalize();
    const int32_t side = size + 2 * border;
    Array2D<float> m(side, side, 0.0f);
    for (int32_t x = 0; x < size; ++x)
        for (int32_t y = 0; y < size; ++y)
            m(border + x, border + y) = heights(x, y);
    // Top and bottom cover just the island's own columns. Right and left then also run over border
    // rows and build the corners from cells already faded, so swapping the pairs changes the
    // corners.
    FadeTop(m, size, border);
    FadeBottom(m, size, border);
    FadeRight(m, size, border);
    FadeLeft(m, size, border);
    return m;
}

float LandscapeGenerator::GetHeight(int32_t x, int32_t y) const
{
    return heights.Contains(x, y) ? heights(x, y) : -1.0f;
}

void LandscapeGenerator::GenerateHeightmap(int32_t n)
{
    mapSize = n;
    heights = Array2D<float>(n, n, 0.0f);
    if (n < 1)
        return;
    const float c = Range(0.6f, 1.0f);
    heights(0, 0) = -1.0f;
    heights(0, n - 1) = -1.0f;
    heights(n - 1, n - 1) = -1.0f;
    heights(n - 1, 0) = -1.0f;
    const int32_t h = (n - 1) / 2;
    heights(h, h) = c;
    if (n - 1 < 2)
        return;
    // The first pass already works on quarters of the map, with the raised centre as their shared
    // corner. For n = 9 the steps are 4, 2 and 1.
    int32_t s = (n - 1) / 2;
    while (true) {
        for (int32_t lx = 0; lx < n - 1; lx += s)
            for (int32_t ly = 0; ly < n - 1; ly += s)
                DiamondSquare(lx, ly, lx + s, ly + s);
        if (s < 2)
            break;
        s /= 2;
    }
}

void LandscapeGenerator::DiamondSquare(int32_t lx, int32_t ly, int32_t rx, int32_t ry)
{
    // A halved step that does not divide the side would run past the grid; such squares are left out.
    if (rx >= mapSize || ry >= mapSize)
        return;
    Square(lx, ly, rx, ry);
    const int32_t s = (rx - lx) / 2;
    // An edge shared by two squares has its midpoint written for each of them; the later write
    // wins, with both square centres in place by then.
    Diamond(lx, ly + s, s);
    Diamond(rx, ry - s, s);
    Diamond(rx - s, ry, s);
    Diamond(lx + s, ly, s);
}

void LandscapeGenerator::Square(int32_t lx, int32_t ly, int32_t rx, int32_t ry)
{
    const int32_t half = (rx - lx) / 2;
    // The noise shrinks with the square: for a map of 9 and roughness 1, a side of 4 gives 4/9 and
    // a side of 2 gives 2/9. At a side of 1, half is 0, so the cell at (lx, ly) becomes the plain
    // mean of itself and three neighbours.
    const float r = static_cast<float>(half * 2) * roughness / static_cast<float>(mapSize);
    const float v = (heights(lx, ly) + heights(lx, ry) + heights(rx, ry) + heights(rx, ly)) * 0.25f + Range(-r, r);
    if (v < minHeight)
        minHeight = v;
    if (v > maxHeight)
        maxHeight = v;
    // The last pass writes every cell outside the last row and column, so the limits enclose all
    // that GenerateIsland copies; the cells left out may lie beyond them.
    heights(lx + half, ly + half) = v;
}

void LandscapeGenerator::Diamond(int32_t x, int32_t y, int32_t s)
{
    const int32_t n = mapSize;
    const float r = static_cast<float>(s * 2) * roughness / static_cast<float>(n);
    // Drawn before the early return, so the last pass still uses up numbers here; moving this line
    // would shift every later draw from the source.
    const float noise = Range(-r, r);
    // A step of size 0 (the last pass) averages a cell with itself: the value stays as it is.
    if (s == 0)
        return;
    const float up = y - s < 0 ? heights(x, n - s) : heights(x, y - s);
    const float left = x - s < 0 ? heights(n - s, y) : heights(x - s, y);
    const float down = y + s < n ? heights(x, y + s) : heights(x, s);
    const float right = x + s < n ? heights(x + s, y) : heights(s, y);
    heights(x, y) = (up + left + down + right) * 0.25f + noise;
}

float LandscapeGenerator::Range(float a, float b)
{
    return platform::Random::RangeFromDraw(random->NextUInt(), a, b);
}

void LandscapeGenerator::Normalize()
{
    const float range = maxHeight - minHeight;
    // No square step yet (a side of 2) or a perfectly flat surface: there is no range to spread over.
    const bool flat = !std::isfinite(minHeight) || !std::isfinite(maxHeight) || !(range > 0.0f);
    for (float& v : heights.data())
        v = flat ? 0.5f : (v - minHeight) / range;
}

void LandscapeGenerator::FadeTop(Array2D<float>& m, int32_t content, int32_t border) const
{
    for (int32_t i = 0; i < border; ++i) {
        // For a border of 4 the curve is read at 0, 0.25, 0.5 and 0.75; a border of 0 skips the
        // loop and its division.
        const float f = islandBordersCurve.Evaluate(static_cast<float>(i) / static_cast<float>(border));
        // Starts on the island's last row and moves outwards. Each row is made from the one just
        // written, so the factors multiply up and i must ascend. Size 8 and border 2 give rows 9
        // and 10; row 11 stays 0.
        const int32_t row = content + border - 1 + i;
        for (int32_t j = 0; j < content; ++j) {
            const int32_t a = border + j;
            FadeCell(m, f, a, row, a, row - 1, a - 1, row - 1, a + 1, row - 1);
        }
    }
}

void LandscapeGenerator::FadeBottom(Array2D<float>& m, int32_t content, int32_t border) const
{
    for (int32_t i = 0; i < border; ++i) {
        const float f = islandBordersCurve.Evaluate(static_cast<float>(i) / static_cast<float>(border));
        // Moves towards row 0 and ends at row 2 for any border above 0: a border of 4 gives 5, 4,
        // 3, 2.
        const int32_t row = border + 1 - i;
        for (int32_t j = 0; j < content; ++j) {
            const int32_t a = border + j;
            FadeCell(m, f, a, row, a, row + 1, a - 1, row + 1, a + 1, row + 1);
        }
    }
}

void LandscapeGenerator::FadeRight(Array2D<float>& m, int32_t content, int32_t border) const
{
    const int32_t side = content + 2 * border;
    for (int32_t i = 0; i < border; ++i) {
        const float f = islandBordersCurve.Evaluate(static_cast<float>(i) / static_cast<float>(border));
        const int32_t column = content + border - 1 + i;
        for (int32_t j = 1; j <= side - 3; ++j)
            FadeCell(m, f, column, j, column - 1, j, column - 1, j + 1, column - 1, j - 1);
    }
}

void LandscapeGenerator::FadeLeft(Array2D<float>& m, int32_t content, int32_t border) const
{
    const int32_t side = content + 2 * border;
    for (int32_t i = 0; i < border; ++i) {
        const float f = islandBordersCurve.Evaluate(static_cast<float>(i) / static_cast<float>(border));
        const int32_t column = border + 1 - i;
        for (int32_t j = 1; j <= side - 3; ++j)
            FadeCell(m, f, column, j, column + 1, j, column + 1, j + 1, column + 1, j - 1);
    }
}

platform::LoadResult LandscapeGenerator::Load(const std::string& name)
{
    std::shared_ptr<const platform::json::Document> table;
    if (platform::LoadResult loaded = platform::Resources::LoadJson(name, table); !loaded)
        return loaded;
    return FromJson(table->root(), name, *this);
}

platform::LoadResult LandscapeGenerator::FromJson(const platform::json::Value& root, const std::string& source,
                                                  LandscapeGenerator& out)
{
    LandscapeAsset read;
    if (platform::LoadResult result =
            platform::json::ReadValue(root, read, source, platform::json::ReadOptions::Authored({"roughness"}));
        !result)
        return result;
    // Shared by both checks: the loop stops at the first bad key, yet the roughness is still
    // checked before the result is tested.
    platform::LoadResult result;
    // The curve fades the border band, read across it from 0 to 1, by a factor of 0 to 1.
    for (const platform::Keyframe& key : read.islandBordersCurve.keys())
        if (!foundation::CheckRange(result, source, "islandBordersCurve", key.time, 0.0f, 1.0f, "a key's time") ||
            !foundation::CheckRange(result, source, "islandBordersCurve", key.value, 0.0f, 1.0f, "a key's value"))
            break;
    // The midpoint displacement's share of a square's side: beyond a few, heights are noise; below 0 they fold.
    foundation::CheckRange(result, source, "roughness", read.roughness, 0.0f, 10.0f);
    if (!result)
        return result;
    out.islandBordersCurve = std::move(read.islandBordersCurve);
    out.roughness = read.roughness;
    return {};
}

} // namespace worldgen
