// The path and neighbourhood queries of the world map.
//
// Where a query would run many searches whose answers follow from one exploration, it explores once and searches
// only where a route must be returned; every such shortcut gives exactly the answer the plain searches would.

#include <algorithm>
#include <cstdlib>

#include "worldmap/WorldMap.h"

namespace worldmap {

namespace {

using Point = WorldMap::Point;

bool IsSideNeighbour(Point a, Point b)
{
    return Point::QuadDistance(a, b) == 1;
}

} // namespace

WorldMap::Path WorldMap::ToPath(const std::vector<Point>& route)
{
    Path path;
    if (route.size() < 2)
        return path;
    path.reserve(route.size() - 1);
    // The route runs from the end back to the start; the start is dropped.
    for (size_t i = route.size() - 1; i-- > 0;)
        path.push_back(MapToWorldPoint(route[i], true));
    return path;
}

WorldMap::Path WorldMap::GetPath(platform::Vector3 pointA, platform::Vector3 pointB, Type type)
{
    return ToPath(pathfinderGrid->GetPath(CellOf(pointA), CellOf(pointB), GetMask(type)));
}

bool WorldMap::GetPath(platform::Vector3 pointA, platform::Vector3 pointB, Type type, Path& result)
{
    const std::vector<Point>* route = pathfinderGrid->GetPath(CellOf(pointA), CellOf(pointB), GetMask(type));
    if (!route)
        return false;
    const Path path = ToPath(*route);
    result.insert(result.end(), path.begin(), path.end());
    return true;
}

bool WorldMap::GetPath(platform::Vector3 pointA, platform::Vector3 pointB, Type type, Path& result, float limit)
{
    const std::vector<Point>* route = pathfinderGrid->GetPath(CellOf(pointA), CellOf(pointB), GetMask(type), limit);
    if (!route)
        return false;
    const Path path = ToPath(*route);
    result.insert(result.end(), path.begin(), path.end());
    return true;
}

bool WorldMap::MayReach(Point start, Point cell, uint8_t mask) const
{
    if (start == cell)
        return true;
    // Without the water bit every cell of a route after its start is land, and 4-connected land is one zone; so the
    // cell must share a zone with a land side neighbour of the start (the start itself is not tested).
    if ((mask & (1u << WATER_LAYER)) != 0)
        return true;
    const worldgen::WorldMapData& record = data();
    if (!record.Contains(cell.x, cell.y))
        return false;
    const int32_t zone = GetZone(cell);
    for (const Point& offset : zonesMapOffsets) {
        const Point next = start + offset;
        if (record.Contains(next.x, next.y) && record.GetTile(next.x, next.y) != worldgen::WorldGenerator::WATER &&
            GetZone(next) == zone)
            return true;
    }
    return false;
}

std::optional<std::vector<Point>> WorldMap::BestSideNeighbourRoute(Point start, Point goal, uint8_t mask, Search search)
{
    struct Candidate
    {
        Point cell;
        size_t order;
        float sqr;
        // No route has fewer cells than this (4-neighbour steps).
        int32_t fewestCells;
    };
    std::vector<Candidate> candidates;
    size_t order = 0;
    for (const Point& cell : pathfinderGrid->GetPointsAround(goal, mask))
        candidates.push_back({cell, order++, Point::SqrDistance(cell, start), Point::QuadDistance(cell, start) + 1});
    // The kept route is the least by (cells, squared distance, neighbour order), which is what taking them in order
    // and replacing only on fewer cells or a strictly nearer neighbour keeps. Trying the likeliest first lets a
    // found route rule the others out without searching them.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.fewestCells != b.fewestCells)
            return a.fewestCells < b.fewestCells;
        if (a.sqr != b.sqr)
            return a.sqr < b.sqr;
        return a.order < b.order;
    });
    std::optional<std::vector<Point>> kept;
    const Candidate* keptCandidate = nullptr;
    for (const Candidate& candidate : candidates) {
        if (keptCandidate) {
            const int32_t keptCells = static_cast<int32_t>(kept->size());
            if (candidate.fewestCells > keptCells)
                continue;
            if (candidate.fewestCells == keptCells &&
                (candidate.sqr > keptCandidate->sqr ||
                 (candidate.sqr == keptCandidate->sqr && candidate.order > keptCandidate->order)))
                continue;
        }
        // A bounded search fails exactly when the shortest route is over the limit, and none is shorter than this.
        if (search == Search::Bounded && static_cast<float>(candidate.fewestCells - 1) > MAX_PATH_WEIGHT)
            continue;
        if (!MayReach(start, candidate.cell, mask))
            continue;
        const std::vector<Point>* route = search == Search::Bounded
                                              ? pathfinderGrid->GetPath(start, candidate.cell, mask, MAX_PATH_WEIGHT)
                                              : pathfinderGrid->GetPath(start, candidate.cell, mask);
        if (!route)
            continue;
        const bool better = !keptCandidate || route->size() < kept->size() ||
                            (route->size() == kept->size() &&
                             (candidate.sqr < keptCandidate->sqr ||
                              (candidate.sqr == keptCandidate->sqr && candidate.order < keptCandidate->order)));
        if (better) {
            kept = *route;
            keptCandidate = &candidate;
        }
    }
    return kept;
}

std::optional<std::vector<Point>> WorldMap::GetPathTo(Point position, Point destination, uint8_t mask)
{
    return BestSideNeighbourRoute(position, destination, mask, Search::Bounded);
}

WorldMap::Path WorldMap::GetPath(platform::Vector3 point, gamedata::Unit* unit, Type type)
{
    if (!unit)
        return {};
    grid::Movement* movement = unit->movement.get();
    const platform::Vector3 goal = movement && movement->isMoving() ? movement->destination() : unit->position();
    const auto route = BestSideNeighbourRoute(CellOf(point), CellOf(goal), GetMask(type), Search::Unbounded);
    return route ? ToPath(*route) : Path{};
}

WorldMap::Path WorldMap::GetAvailablePath(platform::Vector3 pointA, platform::Vector3 pointB, Type type)
{
    if (!CheckZone(pointA, pointB))
        return {};
    const uint8_t mask = GetMaskWithFog(type);
    const Point from = CellOf(pointA);
    const Point to = CellOf(pointB);
    if (pathfinderGrid->CheckLayerMask(to.x, to.y, mask))
        return ToPath(pathfinderGrid->GetPath(from, to, mask, MAX_PATH_WEIGHT));
    const auto route = GetPathTo(from, to, mask);
    return route ? ToPath(*route) : Path{};
}

WorldMap::Path WorldMap::GetPath(platform::Vector3 point, gamedata::InteractiveElement* element, Type type)
{
    if (!element)
        return {};
    if (element->hasInteractPoint())
        return GetAvailablePath(point, element->interactPoint(), type);
    if (const auto route = GetPathTo(CellOf(point), CellOf(element->position()), GetMaskWithFog(type)))
        return ToPath(*route);
    return GetAvailablePath(point, element->position(), type);
}

bool WorldMap::GetDockPath(platform::Vector3 position, platform::Vector3 destination, Path& result)
{
    if (IsPointsConnected(position, destination))
        return true;
    const auto route = GetPathTo(CellOf(position), CellOf(destination), WATER_WITH_FOG_MASK);
    if (!route)
        return false;
    const Path path = ToPath(*route);
    result.insert(result.end(), path.begin(), path.end());
    return true;
}

WorldMap::Path WorldMap::GetDockPoint(platform::Vector3 position, platform::Vector3 destination,
                                      platform::Vector3& dockPoint)
{
    const Point start = CellOf(position);
    const Point goal = CellOf(destination);
    if (IsPointsConnected(position, destination)) {
        dockPoint = MapToWorldPoint(goal, true);
        return {};
    }
    if (const auto route = GetPathTo(start, goal, WATER_WITH_FOG_MASK)) {
        dockPoint = MapToWorldPoint(goal, true);
        return ToPath(*route);
    }
    const std::vector<Point>* airRoute = pathfinderGrid->GetPath(start, goal, AIR_MASK);
    if (!airRoute)
        return {};
    // The searches below refill the pathfinder's answer list, so the air route is copied first.
    const std::vector<Point> cells = *airRoute;
    // One exploration of the free revealed water from the ship tells which landing places a bounded water search
    // can reach; only the landing place chosen is searched.
    std::vector<int32_t> steps;
    StepsFrom(start, WATER_WITH_FOG_MASK, static_cast<int32_t>(MAX_PATH_WEIGHT), steps);
    const int32_t w = data().width;
    for (const Point& cell : cells) {
        if (!pathfinderGrid->CheckLayerMask(cell.x, cell.y, GROUND_WITH_FOG_MASK))
            continue;
        const platform::Vector3 landing = MapToWorldPoint(cell, true);
        if (IsSideNeighbour(start, cell)) {
            dockPoint = landing;
            return {};
        }
        bool reachable = false;
        for (const Point& side : pathfinderGrid->GetPointsAround(cell, WATER_WITH_FOG_MASK))
            reachable = reachable || steps[static_cast<size_t>(side.x + side.y * w)] >= 0;
        if (!reachable)
            continue;
        if (const auto route = GetPathTo(start, cell, WATER_WITH_FOG_MASK)) {
            dockPoint = landing;
            return ToPath(*route);
        }
    }
    return {};
}

bool WorldMap::GetPortPoint(platform::Vector3 center, platform::Vector3& point)
{
    const Point entrance = CellOf(center);
    // A search from a ring cell finds the entrance exactly when a side neighbour of that cell that passes the mask
    // is joined to the entrance by passing cells, and routes read the same both ways: one exploration from the
    // entrance answers every ring cell.
    if (!pathfinderGrid->CheckLayerMask(entrance.x, entrance.y, GROUND_MASK))
        return false;
    std::vector<int32_t> steps;
    StepsFrom(entrance, GROUND_MASK, -1, steps);
    const worldgen::WorldMapData& record = data();
    const int32_t w = record.width;
    for (int32_t r = 1; r < MAX_PORT_RANGE; ++r) {
        for (int32_t dx = -r; dx <= r; ++dx) {
            for (int32_t dy = -r; dy <= r; ++dy) {
                if (std::abs(dx) != r && std::abs(dy) != r)
                    continue;
                const Point cell{entrance.x + dx, entrance.y + dy};
                if (!record.Contains(cell.x, cell.y) ||
                    record.GetTile(cell.x, cell.y) != worldgen::WorldGenerator::WATER)
                    continue;
                for (const Point& side : pathfinderGrid->GetPointsAround(cell, GROUND_MASK)) {
                    if (steps[static_cast<size_t>(side.x + side.y * w)] >= 0) {
                        point = MapToWorldPoint(cell, true);
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

std::vector<platform::Vector3> WorldMap::GetInteractivePoints(platform::Vector3 target, Type type)
{
    std::vector<platform::Vector3> points;
    for (const Point& cell : pathfinderGrid->GetPointsAround(CellOf(target), GetMask(type)))
        points.push_back(MapToWorldPoint(cell, true));
    return points;
}

std::vector<Point> WorldMap::GetPointsAround(Point cell, uint8_t type, int32_t range) const
{
    std::vector<Point> cells;
    for (const worldgen::WorldMapData::Tile& tile : data().GetTilesAround(cell.x, cell.y, range))
        if (tile.type == type)
            cells.push_back({tile.x, tile.y});
    return cells;
}

std::vector<platform::Vector3> WorldMap::GetPointsAround(platform::Vector3 point, uint8_t type, int32_t range)
{
    std::vector<platform::Vector3> points;
    for (const Point& cell : GetPointsAround(CellOf(point), type, range))
        points.push_back(MapToWorldPoint(cell, true));
    return points;
}

std::vector<platform::Vector3> WorldMap::GetPointsAround(platform::Vector3 point, Type type, int32_t range)
{
    const Point center = CellOf(point);
    const uint8_t mask = GetMask(type);
    std::vector<platform::Vector3> points;
    const std::vector<Point> candidates = pathfinderGrid->GetPointsAround(center, range, mask);
    if (candidates.empty())
        return points;
    // An unbounded search reaches a passing cell exactly when one exploration from the centre does.
    std::vector<int32_t> steps;
    StepsFrom(center, mask, -1, steps);
    const int32_t w = data().width;
    for (const Point& cell : candidates)
        if (steps[static_cast<size_t>(cell.x + cell.y * w)] >= 0)
            points.push_back(MapToWorldPoint(cell, true));
    return points;
}

std::vector<Point> WorldMap::GetPointsAround(int32_t x, int32_t y, const std::vector<uint8_t>& types) const
{
    std::vector<Point> cells;
    for (const worldgen::WorldMapData::Tile& tile : data().GetTilesAround(x, y, 1))
        if (types.empty() || std::find(types.begin(), types.end(), tile.type) != types.end())
            cells.push_back({tile.x, tile.y});
    return cells;
}

bool WorldMap::IsPointsConnected(platform::Vector3 pointA, platform::Vector3 pointB)
{
    const Point b = CellOf(pointB);
    for (const Point& cell : pathfinderGrid->GetPointsAround(CellOf(pointA), AIR_MASK))
        if (cell == b)
            return true;
    return false;
}

bool WorldMap::IsPointsConnected(platform::Vector3 pointA, platform::Vector3 pointB, Type type, int32_t maxRange)
{
    if (IsPointsConnected(pointA, pointB))
        return true;
    if (maxRange <= 0)
        return false;
    const auto route = GetPathTo(CellOf(pointA), CellOf(pointB), GetMask(type));
    return route && static_cast<int32_t>(route->size()) - 1 >= maxRange;
}

bool WorldMap::GetOptimizedPath(platform::Vector3 point, const Path& points, Path& result)
{
    result.clear();
    if (points.empty())
        return false;
    result.reserve(points.size());
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const platform::Vector3 previous = i == 0 ? point : points[i - 1];
        const platform::Vector3 current = points[i];
        const platform::Vector3 next = points[i + 1];
        if (glm::distance(previous, next) < glm::distance(previous, current) + glm::distance(current, next)) {
            const platform::Vector3 middle = (previous + next) * 0.5f;
            result.push_back(middle + (current - middle) * PATH_OPTIMIZATION_RATIO);
        } else {
            result.push_back(current);
        }
    }
    result.push_back(points.back());
    return true;
}

void WorldMap::StepsFrom(Point start, uint8_t mask, int32_t limit, std::vector<int32_t>& steps) const
{
    const worldgen::WorldMapData& record = data();
    const int32_t w = record.width;
    steps.assign(static_cast<size_t>(w) * static_cast<size_t>(record.height), -1);
    if (!record.Contains(start.x, start.y))
        return;
    std::vector<Point> queue;
    queue.reserve(256);
    queue.push_back(start);
    steps[static_cast<size_t>(start.x + start.y * w)] = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
        const Point cell = queue[head];
        const int32_t next = steps[static_cast<size_t>(cell.x + cell.y * w)] + 1;
        if (limit >= 0 && next > limit)
            continue;
        for (const Point& side : pathfinderGrid->GetPointsAround(cell, mask)) {
            int32_t& entry = steps[static_cast<size_t>(side.x + side.y * w)];
            if (entry < 0) {
                entry = next;
                queue.push_back(side);
            }
        }
    }
}

} // namespace worldmap
