// The path and neighbourhood queries of the world map.
//
// Where a query would run many searches and a failed one tells that one exploration answers the rest, it explores once
// and searches only where a route must be returned; every such shortcut gives exactly the answer the plain searches
// would.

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
    // A landing place that fails costs a bounded exploration of the sea. After the first such failure one
    // exploration of the free revealed water from the ship tells which landing places a bounded water search can
    // reach, so only the one chosen is searched again.
    exploration.done = false;
    for (const Point& cell : cells) {
        if (!pathfinderGrid->CheckLayerMask(cell.x, cell.y, GROUND_WITH_FOG_MASK))
            continue;
        const platform::Vector3 landing = MapToWorldPoint(cell, true);
        if (IsSideNeighbour(start, cell)) {
            dockPoint = landing;
            return {};
        }
        bool searched = false;
        bool reachable = false;
        for (const Point& offset : zonesMapOffsets) {
            const Point side = cell + offset;
            if (!pathfinderGrid->CheckLayerMask(side.x, side.y, WATER_WITH_FOG_MASK))
                continue;
            searched = true;
            reachable = reachable || !exploration.done || exploration.Reached(side);
        }
        if (!reachable)
            continue;
        if (const auto route = GetPathTo(start, cell, WATER_WITH_FOG_MASK)) {
            dockPoint = landing;
            return ToPath(*route);
        }
        if (searched && !exploration.done)
            exploration.Run(*pathfinderGrid, start, WATER_WITH_FOG_MASK, static_cast<int32_t>(MAX_PATH_WEIGHT));
    }
    return {};
}

bool WorldMap::GetPortPoint(platform::Vector3 center, platform::Vector3& point)
{
    const Point entrance = CellOf(center);
    if (!pathfinderGrid->CheckLayerMask(entrance.x, entrance.y, GROUND_MASK))
        return false;
    // A search from a ring cell with open land beside it that fails has explored all the land that cell reaches.
    // Routes read the same both ways, so after such a failure one exploration from the entrance answers every later
    // ring cell: it qualifies exactly when a side neighbour that passes the mask was reached.
    exploration.done = false;
    const worldgen::WorldMapData& record = data();
    auto reaches = [&](Point cell) {
        bool open = false;
        for (const Point& offset : zonesMapOffsets) {
            const Point side = cell + offset;
            if (!pathfinderGrid->CheckLayerMask(side.x, side.y, GROUND_MASK))
                continue;
            if (exploration.done && exploration.Reached(side))
                return true;
            open = true;
        }
        // A cell with no open land beside it reaches nothing; no search needed.
        if (!open || exploration.done)
            return false;
        if (pathfinderGrid->GetPath(cell, entrance, GROUND_MASK))
            return true;
        exploration.Run(*pathfinderGrid, entrance, GROUND_MASK, -1);
        return false;
    };
    for (int32_t r = 1; r < MAX_PORT_RANGE; ++r) {
        for (int32_t dx = -r; dx <= r; ++dx) {
            for (int32_t dy = -r; dy <= r; ++dy) {
                if (std::abs(dx) != r && std::abs(dy) != r)
                    continue;
                const Point cell{entrance.x + dx, entrance.y + dy};
                if (!record.Contains(cell.x, cell.y) ||
                    record.GetTile(cell.x, cell.y) != worldgen::WorldGenerator::WATER)
                    continue;
                if (reaches(cell)) {
                    point = MapToWorldPoint(cell, true);
                    return true;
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
    // A search to an unreachable cell explores everything the centre reaches; after the first one that exploration
    // answers the remaining cells without searching.
    exploration.done = false;
    for (const Point& cell : pathfinderGrid->GetPointsAround(center, range, mask)) {
        bool reached;
        if (!exploration.done) {
            reached = pathfinderGrid->GetPath(center, cell, mask) != nullptr;
            if (!reached)
                exploration.Run(*pathfinderGrid, center, mask, -1);
        } else {
            reached = exploration.Reached(cell);
        }
        if (reached)
            points.push_back(MapToWorldPoint(cell, true));
    }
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

void WorldMap::Exploration::Run(const grid::GridPathfinder& grid, Point start, uint8_t mask, int32_t limit)
{
    done = true;
    width = grid.width();
    height = grid.height();
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (stamps.size() != cells) {
        stamps.assign(cells, 0);
        steps.assign(cells, 0);
        generation = 0;
    }
    if (++generation == 0) {
        std::fill(stamps.begin(), stamps.end(), 0);
        generation = 1;
    }
    queue.clear();
    if (!grid.Contains(start))
        return;
    const int32_t first = start.x + start.y * width;
    stamps[static_cast<size_t>(first)] = generation;
    steps[static_cast<size_t>(first)] = 0;
    queue.push_back(first);
    for (size_t head = 0; head < queue.size(); ++head) {
        const int32_t index = queue[head];
        const int32_t next = steps[static_cast<size_t>(index)] + 1;
        if (limit >= 0 && next > limit)
            continue;
        const int32_t x = index % width;
        const int32_t y = index / width;
        const int32_t sides[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& side : sides) {
            if (!grid.CheckLayerMask(side[0], side[1], mask))
                continue;
            const size_t sideIndex = static_cast<size_t>(side[0] + side[1] * width);
            if (stamps[sideIndex] == generation)
                continue;
            stamps[sideIndex] = generation;
            steps[sideIndex] = next;
            queue.push_back(static_cast<int32_t>(sideIndex));
        }
    }
}

bool WorldMap::Exploration::Reached(Point cell) const
{
    return cell.x >= 0 && cell.x < width && cell.y >= 0 && cell.y < height &&
           stamps[static_cast<size_t>(cell.x + cell.y * width)] == generation;
}

} // namespace worldmap
