/*
 * Builds a square-cell map and a hex map for tests, in which the pathfinder's mask is the one
 * record of what a cell holds. Build comes first, since it creates the pathfinder that IsObstacle
 * and GetPath read. A path query turns both world points into cells, searches with a mask picked
 * by movement type, and turns the found cells back into world points.
 */
#include "tests/support/TestMaps.h"

#include <algorithm>

#include "platform/Node.h"
#include "platform/Numbers.h"

namespace testing_support {

namespace {

// With cells listed as C, B, A for a walk from A to C, the loop skips A and gives B, then C.
template <class Finder, class MapType>
std::vector<platform::Vector3> PathOf(MapType& map, Finder& finder, platform::Vector3 a, platform::Vector3 b,
                                      uint8_t mask)
{
    const auto* path = finder.GetPath(map.WorldToMapPoint(a), map.WorldToMapPoint(b), mask);
    std::vector<platform::Vector3> points;
    // A path of one cell leaves nowhere to walk, so it gives the same empty answer as no path.
    if (!path || path->size() < 2)
        return points;
    // The search lists the target first; the walk starts at the cell after the start.
    for (auto it = path->rbegin() + 1; it != path->rend(); ++it)
        points.push_back(map.MapToWorldPoint(*it, true));
    return points;
}

} // namespace

void TestWorldMap::Build(int32_t width, int32_t height)
{
    SetMapSize(width, height);
    finder = std::make_unique<grid::GridPathfinder>(width, height);
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            finder->SetLayer(x, y, 1);
    // Init comes last, so whatever onInitiated calls already finds a pathfinder with every cell
    // filled.
    Init();
}

bool TestWorldMap::IsObstacle(int32_t x, int32_t y) const
{
    return (finder->GetMask(x, y) & (1 << DYNAMIC_OBSTACLE_LAYER)) != 0;
}

void TestWorldMap::SetObstacle(int32_t x, int32_t y, bool obstacle)
{
    if (!finder || !finder->Contains(x, y))
        return;
    const uint8_t bits = finder->GetMask(x, y);
    const uint8_t bit = 1 << DYNAMIC_OBSTACLE_LAYER;
    // Only bit 3 changes and the ground bit stays: 1 becomes 9 and goes back to 1. Repeating a
    // call changes nothing.
    finder->SetLayer(x, y, obstacle ? static_cast<uint8_t>(bits | bit) : static_cast<uint8_t>(bits & ~bit));
}

std::vector<platform::Vector3> TestWorldMap::GetPath(platform::Vector3 pointA, platform::Vector3 pointB,
                                                     grid::Movement::Type type)
{
    // 31 is bits 0 to 4 and so takes in the obstacle bit 3; 18 (bits 1 and 4) and 17 (bits 0 and
    // 4) leave it out.
    const uint8_t mask = type == grid::Movement::Type::Air ? 31 : type == grid::Movement::Type::Water ? 18 : 17;
    return PathOf(*this, *finder, pointA, pointB, mask);
}

void TestBattleMap::Build(int32_t width, int32_t height)
{
    SetMapSize(width, height);
    finder = std::make_unique<grid::HexPathfinder>(width, height);
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            finder->SetLayer(x, y, 1);
    Init();
}

bool TestBattleMap::IsObstacle(int32_t x, int32_t y) const
{
    return (finder->GetMask(x, y) & 2) != 0;
}

void TestBattleMap::SetObstacle(int32_t x, int32_t y, bool obstacle)
{
    if (!finder || !finder->Contains(x, y))
        return;
    const uint8_t bits = finder->GetMask(x, y);
    finder->SetLayer(x, y, obstacle ? static_cast<uint8_t>(bits | 2) : static_cast<uint8_t>(bits & ~2));
}

std::vector<platform::Vector3> TestBattleMap::GetPath(platform::Vector3 pointA, platform::Vector3 pointB,
                                                      grid::Movement::Type type)
{
    return PathOf(*this, *finder, pointA, pointB, type == grid::Movement::Type::Air ? 15 : 1);
}

// The row is settled by y alone, then the column within that row. Local (0.7, -1.2124362) gives r
// = -1, an odd row, so x shifts to 1.4 and the cell is (1, 1). Points off the map land on the
// nearest edge column or row.
grid::Pathfinder::Point TestBattleMap::WorldToMapPoint(platform::Vector3 point)
{
    const platform::Vector3 local = node()->InverseTransformPoint(point);
    const int32_t r = platform::RoundToEvenInt(local.y / 1.2124362f);
    // The parity test works on the negative r as well, since -1 & 1 is 1.
    const float shifted = local.x + ((r & 1) != 0 ? 0.7f : 0.0f);
    const int32_t column = platform::RoundToEvenInt(shifted / 1.4f);
    return {std::clamp(column, 0, width() - 1), std::clamp(-r, 0, height() - 1)};
}

// The inverse of WorldToMapPoint, so the spacing and the odd-row shift must match there. With
// depth, row 3 lies at local z -0.3.
platform::Vector3 TestBattleMap::MapToWorldPoint(int32_t x, int32_t y, bool depth)
{
    const float lx = 1.4f * static_cast<float>(x) - ((y & 1) != 0 ? 0.7f : 0.0f);
    const platform::Vector3 local(lx, -1.2124362f * static_cast<float>(y),
                                  depth ? -0.1f * static_cast<float>(y) : 0.0f);
    return node()->TransformPoint(local);
}

} // namespace testing_support
