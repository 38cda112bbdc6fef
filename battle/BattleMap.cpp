/*
 * Lays the battle's hexagonal cells on the map's plane, keeps which of them are blocked and
 * answers path and reach questions through a pathfinder. World positions are turned into cells,
 * searched with the mask of the movement type and, for walks, turned back into world points. A
 * cell's obstacle bit joins two separate marks, one for static obstacles and one for the rest.
 * Build or Generate has to run first, since Init creates the pathfinder the path queries rely on.
 */
#include "battle/BattleMap.h"

#include "battle/BattleCastle.h"
#include "battle/BattlefieldGenerator.h"
#include "gamedata/InteractiveElement.h"
#include "platform/Log.h"
#include "platform/Maths.h"
#include "platform/Node.h"
#include "platform/Numbers.h"

namespace battle {

void BattleMap::Build(int32_t width, int32_t height)
{
    // Size first: Init takes the dimensions of the pathfinder and the marks from it.
    SetMapSize(width, height);
    Init();
}

void BattleMap::Generate(gamedata::BattleData::Setting setting)
{
    BattlefieldGenerator* builder = generator.get();
    if (!builder) {
        platform::Log("battle: the battle map has no battlefield generator");
        return;
    }
    SetMapSize(builder->width, builder->height);
    Init();
    // Only now, on a map already reset: Init would wipe any obstacle entered before it.
    builder->Init(this, setting);
}

BattleCastle* BattleMap::castle() const
{
    return castleReference.get();
}

void BattleMap::SetCastle(BattleCastle* value)
{
    castleReference = value;
}

BattlefieldCell* BattleMap::GetCell(platform::Vector3 point)
{
    return GetCell(WorldToMapPoint(point));
}

BattlefieldCell* BattleMap::GetCell(Point cell)
{
    return generator ? generator->cell(cell.x, cell.y) : nullptr;
}

void BattleMap::ClearCells()
{
    if (!generator)
        return;
    for (const auto& column : generator->cells())
        for (const auto& cell : column)
            if (cell)
                cell->SetHighlight(BattlefieldCell::Highlight::None);
}

// The three points start straight below the centre and step by twice HEX_ANGLE. The range is in
// the map's local units, as the offset is added before the transform.
std::vector<platform::Vector3> BattleMap::GetEdgePoints(int32_t x, int32_t y, float range)
{
    const platform::Vector3 centre = MapToLocalPoint(x, y, true);
    std::vector<platform::Vector3> points;
    for (int32_t i = 0; i < 3; ++i) {
        const float angle = glm::radians(2.0f * HEX_ANGLE * static_cast<float>(i));
        // Straight down, turned about the depth axis.
        const platform::Vector3 direction(std::sin(angle), -std::cos(angle), 0.0f);
        points.push_back(goTransform()->TransformPoint(centre + direction * range));
    }
    return points;
}

// Starts afresh: earlier obstacles and marks are dropped and each cell is left with the ground bit
// alone.
void BattleMap::Init()
{
    obstacleList.clear();
    pathfinder = std::make_unique<grid::HexPathfinder>(width(), height());
    occupied.assign(static_cast<size_t>(width() * height()), 0);
    staticObstacle.assign(occupied.size(), 0);
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x)
            pathfinder->SetLayer(x, y, static_cast<uint8_t>(1u << GROUND_LAYER));
    Map::Init();
}

uint8_t BattleMap::Mask(grid::Movement::Type type)
{
    return type == grid::Movement::Type::Air ? AIR_MASK : GROUND_MASK;
}

// Odd rows sit half a column to the left and rows run downwards: cell (3, 1) lies at x = 2.5 *
// X_OFFSET, y = -Y_OFFSET. With depth, z changes by -DEPTH_LAYER a row.
platform::Vector3 BattleMap::MapToLocalPoint(int32_t x, int32_t y, bool depth)
{
    const float odd = (y & 1) != 0 ? X_OFFSET * 0.5f : 0.0f;
    return {X_OFFSET * static_cast<float>(x) - odd, -Y_OFFSET * static_cast<float>(y),
            depth ? -DEPTH_LAYER * static_cast<float>(y) : 0.0f};
}

platform::Vector3 BattleMap::MapToWorldPoint(int32_t x, int32_t y, bool depth)
{
    return goTransform()->TransformPoint(MapToLocalPoint(x, y, depth));
}

// Undoes MapToLocalPoint: local x = 2.5 * X_OFFSET and y = -Y_OFFSET give r = -1, a half-column
// shift and c = 3, so cell (3, 1). Points off the map are clamped to its edge, so they still yield
// a cell.
BattleMap::Point BattleMap::WorldToMapPoint(platform::Vector3 point)
{
    const platform::Vector3 local = goTransform()->InverseTransformPoint(point);
    // The row first: its parity decides the column's shift.
    const int32_t r = platform::RoundToEvenInt(local.y / Y_OFFSET);
    const float shift = (r & 1) != 0 ? X_OFFSET * 0.5f : 0.0f;
    const int32_t c = platform::RoundToEvenInt((local.x + shift) / X_OFFSET);
    return {platform::maths::Clamp(c, 0, width() - 1), platform::maths::Clamp(-r, 0, height() - 1)};
}

void BattleMap::WriteObstacleBit(int32_t x, int32_t y)
{
    const auto index = static_cast<size_t>(x + y * width());
    // Set or clear, never flip: a flyer over a wall must not open it.
    constexpr uint8_t bit = 1u << OBSTACLE_LAYER;
    const uint8_t others = static_cast<uint8_t>(pathfinder->GetMask(x, y) & ~bit);
    // Either mark blocks the cell: when occupied is cleared on a cell with a static obstacle, the
    // bit stays set.
    const bool blocked = occupied[index] != 0 || staticObstacle[index] != 0;
    pathfinder->SetLayer(x, y, blocked ? static_cast<uint8_t>(others | bit) : others);
}

void BattleMap::SetObstacle(int32_t x, int32_t y, bool obstacle)
{
    // Calls before Init or off the map are ignored.
    if (!pathfinder || !pathfinder->Contains(x, y))
        return;
    occupied[static_cast<size_t>(x + y * width())] = obstacle ? 1 : 0;
    WriteObstacleBit(x, y);
}

void BattleMap::SetStaticObstacle(int32_t x, int32_t y, bool obstacle)
{
    if (!pathfinder || !pathfinder->Contains(x, y))
        return;
    staticObstacle[static_cast<size_t>(x + y * width())] = obstacle ? 1 : 0;
    WriteObstacleBit(x, y);
    // Raised after the bit is written, so subscribers see the new state, and also when the mark
    // did not change.
    if (onStaticObstacleUpdated.HasSubscribers())
        onStaticObstacleUpdated(this, Point(x, y), obstacle);
}

void BattleMap::SetStaticObstacle(platform::Vector3 point, bool obstacle)
{
    const Point cell = WorldToMapPoint(point);
    SetStaticObstacle(cell.x, cell.y, obstacle);
}

bool BattleMap::IsBlocked(int32_t x, int32_t y) const
{
    // Judged by the ground mask alone. Unlike the setters it checks nothing first, so it needs an
    // initialised map and a cell inside it.
    return !pathfinder->CheckLayerMask(x, y, GROUND_MASK);
}

std::vector<platform::Vector3> BattleMap::ToWalk(const std::vector<Point>& path)
{
    std::vector<platform::Vector3> walk;
    // A path of one cell means no step. A path of D, B, S becomes the walk B, D.
    if (path.size() < 2)
        return walk;
    // The path runs destination first; the start is left out.
    for (size_t i = path.size() - 1; i-- > 0;)
        walk.push_back(MapToWorldPoint(path[i], true));
    return walk;
}

std::vector<platform::Vector3> BattleMap::GetPath(platform::Vector3 pointA, platform::Vector3 pointB,
                                                  grid::Movement::Type type)
{
    const std::vector<Point>* path = pathfinder->GetPath(WorldToMapPoint(pointA), WorldToMapPoint(pointB), Mask(type));
    return path ? ToWalk(*path) : std::vector<platform::Vector3>{};
}

// Tries the cells round the target, not the target itself. The shortest path wins, and equal
// lengths go to the candidate nearer to the start: of paths with 5, 4 and 4 cells at squared
// distances 2, 9 and 6, the last is taken.
std::vector<BattleMap::Point> BattleMap::PathNextTo(Point start, Point target, uint8_t mask)
{
    std::vector<Point> best;
    float bestDistance = 0.0f;
    for (const Point candidate : pathfinder->GetPointsAround(target, mask)) {
        const std::vector<Point>* path = pathfinder->GetPath(start, candidate, mask);
        if (!path)
            continue;
        const float d = Point::SqrDistance(start, candidate);
        if (best.empty() || path->size() < best.size() || (path->size() == best.size() && d < bestDistance)) {
            best = *path;
            bestDistance = d;
        }
    }
    return best;
}

std::vector<platform::Vector3> BattleMap::GetPath(platform::Vector3 point, gamedata::InteractiveElement* element,
                                                  grid::Movement::Type type)
{
    if (!element)
        return {};
    // The walk ends beside the element, not on it.
    return ToWalk(PathNextTo(WorldToMapPoint(point), WorldToMapPoint(element->position()), Mask(type)));
}

// Both positions are snapped to cells first, and the air mask is used whichever way a squad moves.
bool BattleMap::IsPointsConnected(platform::Vector3 pointA, platform::Vector3 pointB)
{
    const Point b = WorldToMapPoint(pointB);
    for (const Point around : pathfinder->GetPointsAround(WorldToMapPoint(pointA), AIR_MASK))
        if (around.Equals(b))
            return true;
    return false;
}

bool BattleMap::IsPointsConnected(platform::Vector3 pointA, platform::Vector3 pointB, grid::Movement::Type type,
                                  int32_t maxRange)
{
    if (IsPointsConnected(pointA, pointB))
        return true;
    if (maxRange <= 0)
        return false;
    const std::vector<Point> path = PathNextTo(WorldToMapPoint(pointA), WorldToMapPoint(pointB), Mask(type));
    return !path.empty() && static_cast<int32_t>(path.size()) - 1 >= maxRange;
}

std::vector<BattleMap::Point> BattleMap::GetMovePoints(platform::Vector3 point, int32_t range,
                                                       grid::Movement::Type type)
{
    const Point from = WorldToMapPoint(point);
    const uint8_t mask = Mask(type);
    std::vector<Point> cells;
    for (int32_t x = 0; x < width(); ++x)
        for (int32_t y = 0; y < height(); ++y) {
            if (!pathfinder->CheckLayerMask(x, y, mask))
                continue;
            const int32_t length = pathfinder->GetPathLength(from, Point(x, y), mask);
            // A path counts its start cell, hence range + 1: range 3 admits lengths 1 to 4, which
            // is up to three steps.
            if (length >= 1 && length <= range + 1)
                cells.emplace_back(x, y);
        }
    return cells;
}

std::vector<BattleMap::Point> BattleMap::GetAttackPoints(platform::Vector3 point, platform::Vector3 target,
                                                         int32_t range, grid::Movement::Type type)
{
    const Point from = WorldToMapPoint(point);
    const uint8_t mask = Mask(type);
    std::vector<Point> cells;
    // Only cells next to the target are tried, with the same bound as in GetMovePoints; none in
    // reach gives an empty list.
    for (const Point around : pathfinder->GetPointsAround(WorldToMapPoint(target), mask)) {
        const int32_t length = pathfinder->GetPathLength(from, around, mask);
        if (length >= 1 && length <= range + 1)
            cells.push_back(around);
    }
    return cells;
}

std::vector<platform::Vector3> BattleMap::GetSpawnPoints(int32_t column)
{
    std::vector<platform::Vector3> points;
    // One point per row, top row first. The column is not clamped, so -1 gives places just outside
    // the field.
    for (int32_t y = 0; y < height(); ++y)
        points.push_back(MapToWorldPoint(column, y, true));
    return points;
}

} // namespace battle
