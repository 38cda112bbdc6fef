/*
 * Converts between scene positions and grid cells, keeps the grid size and supplies neutral
 * defaults for the virtual queries. The conversions go through the map's own transform, with rows
 * growing downwards while scene y grows upwards, hence the sign flips. Until a derived map
 * overrides them, obstacles are ignored, paths come back empty and no points are connected.
 */
#include "grid/Map.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Numbers.h"

namespace grid {

Map* Map::Find()
{
    platform::Ref<Map>& cached = *mapReference;
    if (!cached)
        cached = platform::FindFirst<Map>();
    return cached.get();
}

void Map::Init()
{
    if (onInitiated.HasSubscribers())
        onInitiated(this);
}

void Map::SetMapSize(int32_t size)
{
    SetMapSize(size, size);
}

void Map::SetMapSize(int32_t width, int32_t height)
{
    mapWidth = width;
    mapHeight = height;
}

void Map::SetObstacle(int32_t, int32_t, bool) {}

// WorldToMapPoint clamps, so a position off the grid changes the nearest edge cell.
void Map::SetObstacle(platform::Vector3 point, bool obstacle)
{
    const Pathfinder::Point cell = WorldToMapPoint(point);
    SetObstacle(cell.x, cell.y, obstacle);
}

std::vector<platform::Vector3> Map::GetPath(platform::Vector3, gamedata::InteractiveElement*, Movement::Type)
{
    return {};
}

std::vector<platform::Vector3> Map::GetPath(platform::Vector3, platform::Vector3, Movement::Type)
{
    return {};
}

bool Map::IsPointsConnected(platform::Vector3, platform::Vector3)
{
    return false;
}

bool Map::IsPointsConnected(platform::Vector3, platform::Vector3, Movement::Type, int32_t)
{
    return false;
}

Pathfinder::Point Map::WorldToMapPoint(platform::Vector3 point)
{
    const platform::Vector3 local = goTransform()->InverseTransformPoint(point);
    // Local (2.5, -3.5) becomes cell (2, 4): 2.5 rounds to 2 and -3.5 to -4, which is then
    // negated.
    const int32_t x = platform::RoundToEvenInt(local.x);
    const int32_t y = -platform::RoundToEvenInt(local.y);
    return {platform::maths::Clamp(x, 0, mapWidth - 1), platform::maths::Clamp(y, 0, mapHeight - 1)};
}

platform::Vector3 Map::MapToWorldPoint(int32_t x, int32_t y, bool depth)
{
    // Row 3 lands at local z -0.3 when depth is asked for.
    const float z = depth ? static_cast<float>(y) * -DEPTH_LAYER : 0.0f;
    return goTransform()->TransformPoint(platform::Vector3(static_cast<float>(x), static_cast<float>(-y), z));
}

platform::Vector3 Map::MapToWorldPoint(Pathfinder::Point point, bool depth)
{
    return MapToWorldPoint(point.x, point.y, depth);
}

Map::Direction Map::ReverseDirection(Direction direction)
{
    switch (direction) {
    case Direction::Left:
        return Direction::Right;
    case Direction::Up:
        return Direction::Down;
    case Direction::Right:
        return Direction::Left;
    // Down ends here, as would a value outside the enum.
    default:
        return Direction::Up;
    }
}

Map::Direction Map::GetHorizontalDirection(platform::Vector2 vector)
{
    // A zero component counts as Right here and as Up in the vertical version.
    return vector.x >= 0.0f ? Direction::Right : Direction::Left;
}

Map::Direction Map::GetVerticalDirection(platform::Vector2 vector)
{
    return vector.y >= 0.0f ? Direction::Up : Direction::Down;
}

} // namespace grid
