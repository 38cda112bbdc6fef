// The map's queries against the procedures they stand for, run literally (one search per candidate, no shortcut), on
// random worlds with islands, reefs, forests, buildings, fog and actors.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/Random.h"
#include "tests/worldmap/WorldMapFixture.h"
#include "worldmap/WorldMap.h"

using worldmap::WorldMap;
using namespace worldmap_testing;
using Route = std::vector<Point>;

namespace {

class Literal
{
public:
    explicit Literal(WorldMap& map) : map(map), grid(*map.pathfinder()) {}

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
        if (Point::QuadDistance(ship, destination) == 1)
            return std::make_pair(destination, Route{});
        if (auto route = Best(ship, destination, WorldMap::WATER_WITH_FOG_MASK, true))
            return std::make_pair(destination, *route);
        const Route* air = grid.GetPath(ship, destination, WorldMap::AIR_MASK);
        if (!air)
            return std::nullopt;
        const Route cells = *air;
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

class WorldPathsEquivalenceTest : public WorldMapTest
{
protected:
    // A world of islands drawn by a seeded source: land blobs with forests, roads and buildings, reefs, fog over a
    // third of the cells and actors on some free land.
    void MakeRandomWorld(uint64_t seed, int32_t side)
    {
        platform::Pcg32 source(seed);
        auto draw = [&](int32_t n) { return static_cast<int32_t>(source.NextUInt() % static_cast<uint32_t>(n)); };
        std::vector<std::string> rows(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '.'));
        for (int32_t blob = 0; blob < side / 3; ++blob) {
            const int32_t cx = draw(side), cy = draw(side), r = 1 + draw(side / 4);
            for (int32_t x = cx - r; x <= cx + r; ++x)
                for (int32_t y = cy - r; y <= cy + r; ++y)
                    if (x >= 0 && y >= 0 && x < side && y < side && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                        rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = "gggggg=FF#T"[draw(11)];
        }
        for (int32_t reef = 0; reef < side / 2; ++reef) {
            char& c = rows[static_cast<size_t>(draw(side))][static_cast<size_t>(draw(side))];
            c = c == '.' ? 'r' : c;
        }
        std::vector<std::string> fog = rows;
        for (std::string& row : fog)
            for (char& c : row)
                c = draw(3) == 0 ? '~' : '.';
        MakeMap(rows, fog);
        for (int32_t i = 0; i < side; ++i) {
            const Point cell{draw(side), draw(side)};
            if (map->CheckTileType(cell.x, cell.y, worldgen::WorldGenerator::GROUND) ||
                map->CheckTileType(cell.x, cell.y, worldgen::WorldGenerator::WATER))
                map->SetObstacle(cell.x, cell.y, true);
        }
        this->seed = seed;
    }

    Point RandomCell(platform::Pcg32& source)
    {
        return {static_cast<int32_t>(source.NextUInt() % static_cast<uint32_t>(map->width())),
                static_cast<int32_t>(source.NextUInt() % static_cast<uint32_t>(map->height()))};
    }

    uint64_t seed = 0;
};

constexpr uint8_t kMasks[] = {WorldMap::GROUND_MASK, WorldMap::GROUND_WITH_FOG_MASK, WorldMap::WATER_MASK,
                              WorldMap::WATER_WITH_FOG_MASK, WorldMap::AIR_MASK};

TEST_F(WorldPathsEquivalenceTest, BestSideNeighbourRoutesMatchOneSearchPerNeighbour)
{
    for (uint64_t s = 1; s <= 12; ++s) {
        MakeRandomWorld(s, 28);
        Literal literal(*map);
        platform::Pcg32 source(s * 77);
        for (int query = 0; query < 80; ++query) {
            const Point a = RandomCell(source);
            const Point b = RandomCell(source);
            const uint8_t mask = kMasks[query % 5];
            ASSERT_EQ(map->GetPathTo(a, b, mask), literal.Best(a, b, mask, true))
                << "seed " << s << " mask " << int(mask) << " " << a.x << "," << a.y << " to " << b.x << "," << b.y;
            const std::optional<Route> available = literal.Available(a, b, mask);
            const Route cells = Cells(map->GetAvailablePath(
                At(a), At(b), mask == WorldMap::WATER_WITH_FOG_MASK ? WorldMap::Type::Water : WorldMap::Type::Land));
            if (mask == WorldMap::GROUND_WITH_FOG_MASK || mask == WorldMap::WATER_WITH_FOG_MASK) {
                Route expected;
                if (available && available->size() > 1)
                    expected.assign(available->rbegin() + 1, available->rend());
                ASSERT_EQ(cells, expected) << "seed " << s << " available " << a.x << "," << a.y;
            }
        }
    }
}

TEST_F(WorldPathsEquivalenceTest, PortsDocksAndReachableNeighbourhoodsMatchTheSearchesTheyReplace)
{
    for (uint64_t s = 1; s <= 12; ++s) {
        MakeRandomWorld(s, 28);
        Literal literal(*map);
        platform::Pcg32 source(s * 131);
        for (int query = 0; query < 40; ++query) {
            const Point a = RandomCell(source);
            const Point b = RandomCell(source);
            Vector3 port(-1.0f);
            const std::optional<Point> expectedPort = literal.Port(a);
            ASSERT_EQ(map->GetPortPoint(At(a), port), expectedPort.has_value()) << "seed " << s;
            if (expectedPort) {
                ASSERT_EQ(map->WorldToMapPoint(port), *expectedPort) << "seed " << s;
            }
            for (WorldMap::Type type : {WorldMap::Type::Land, WorldMap::Type::Water}) {
                ASSERT_EQ(Cells(map->GetPointsAround(At(a), type, 3)), literal.Around(a, WorldMap::GetMask(type), 3))
                    << "seed " << s;
            }
            Vector3 dock(-1.0f);
            const std::vector<Vector3> path = map->GetDockPoint(At(a), At(b), dock);
            const auto expected = literal.Dock(a, b);
            if (!expected) {
                ASSERT_EQ(dock, Vector3(-1.0f)) << "seed " << s;
                ASSERT_TRUE(path.empty());
                continue;
            }
            ASSERT_EQ(map->WorldToMapPoint(dock), expected->first)
                << "seed " << s << " dock from " << a.x << "," << a.y << " to " << b.x << "," << b.y;
            Route steps;
            if (expected->second.size() > 1)
                steps.assign(expected->second.rbegin() + 1, expected->second.rend());
            ASSERT_EQ(Cells(path), steps) << "seed " << s;
        }
    }
}

} // namespace
