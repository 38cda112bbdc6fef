/*
 * Finds routes, reachable cells, port water and landing cells by running a separate path search
 * for each candidate. Best is the core: Available falls back on it when the target cell does not
 * fit the mask, and Dock uses it for the destination and then for cells along the air route.
 * Routes are handed out as copies, and nullopt means that none was found.
 */
#pragma once

// The world map's multi-search queries run literally: one search per candidate, in the order the rules give, with
// no shortcut. Tests compare the map's answers with these, and the benchmarks time both.

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "worldmap/WorldMap.h"

namespace testing_support {

class LiteralWorldQueries
{
public:
    using WorldMap = worldmap::WorldMap;
    using Point = WorldMap::Point;
    using Route = std::vector<Point>;

    // The map must already have its pathfinder, and both must outlive this object, which keeps
    // only references.
    explicit LiteralWorldQueries(WorldMap& map) : map(map), grid(*map.pathfinder()) {}

    // The route ends beside the goal, not on it. Fewest cells win, then the neighbour closest to
    // start: of two routes of 5 cells, squared distance 8 beats 10. On a full tie the neighbour
    // listed first stays.
    std::optional<Route> Best(Point start, Point goal, uint8_t mask, bool bounded)
    {
        std::optional<Route> kept;
        Point keptNeighbour;
        for (const Point& neighbour : grid.GetPointsAround(goal, mask)) {
            const Route* route = bounded ? grid.GetPath(start, neighbour, mask, WorldMap::MAX_PATH_WEIGHT)
                                         : grid.GetPath(start, neighbour, mask);
            if (!route)
                continue;
            if (!kept || route->size() < kept->size() ||
                (route->size() == kept->size() &&
                 Point::SqrDistance(neighbour, start) < Point::SqrDistance(keptNeighbour, start))) {
                kept = *route;
                keptNeighbour = neighbour;
            }
        }
        return kept;
    }

    std::optional<Route> Available(Point a, Point b, uint8_t mask)
    {
        if (map.GetZone(a) != map.GetZone(b))
            return std::nullopt;
        // When b fits the mask the route must reach b itself; a failed search is not retried with
        // its neighbours.
        if (grid.CheckLayerMask(b.x, b.y, mask)) {
            const Route* route = grid.GetPath(a, b, mask, WorldMap::MAX_PATH_WEIGHT);
            return route ? std::optional<Route>(*route) : std::nullopt;
        }
        return Best(a, b, mask, true);
    }

    std::optional<Point> Port(Point center)
    {
        for (int32_t r = 1; r < WorldMap::MAX_PORT_RANGE; ++r)
            for (int32_t dx = -r; dx <= r; ++dx)
                for (int32_t dy = -r; dy <= r; ++dy) {
                    // Only the ring's outline counts: at r = 2, (1, 0) is skipped because r = 1
                    // covered it, while (2, 0) is tried. The nearest ring therefore wins, then the
                    // lowest dx, then the lowest dy.
                    if (std::abs(dx) != r && std::abs(dy) != r)
                        continue;
                    const Point cell{center.x + dx, center.y + dy};
                    if (map.CheckTileType(cell.x, cell.y, worldgen::WorldGenerator::WATER) &&
                        grid.GetPath(cell, center, WorldMap::GROUND_MASK))
                        return cell;
                }
        return std::nullopt;
    }

    std::vector<Point> Around(Point center, uint8_t mask, int32_t range)
    {
        std::vector<Point> kept;
        for (const Point& cell : grid.GetPointsAround(center, range, mask))
            if (grid.GetPath(center, cell, mask))
                kept.push_back(cell);
        return kept;
    }

    // The landing cell and the route to it; nullopt for none.
    std::optional<std::pair<Point, Route>> Dock(Point ship, Point destination)
    {
        // An empty route means there is no need to sail, unlike nullopt, which means no landing.
        if (Point::QuadDistance(ship, destination) == 1)
            return std::make_pair(destination, Route{});
        if (auto route = Best(ship, destination, WorldMap::WATER_WITH_FOG_MASK, true))
            return std::make_pair(destination, *route);
        const Route* air = grid.GetPath(ship, destination, WorldMap::AIR_MASK);
        if (!air)
            return std::nullopt;
        // Copied because Best runs more searches on the same grid while the loop still needs these
        // cells.
        const Route cells = *air;
        // The search lists the target first, so landings are tried from the destination back
        // towards the ship.
        for (const Point& cell : cells) {
            if (!grid.CheckLayerMask(cell.x, cell.y, WorldMap::GROUND_WITH_FOG_MASK))
                continue;
            if (Point::QuadDistance(ship, cell) == 1)
                return std::make_pair(cell, Route{});
            if (auto route = Best(ship, cell, WorldMap::WATER_WITH_FOG_MASK, true))
                return std::make_pair(cell, *route);
        }
        return std::nullopt;
    }

private:
    WorldMap& map;
    grid::GridPathfinder& grid;
};

} // namespace testing_support
