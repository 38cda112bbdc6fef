// The map's queries against the procedures they stand for, run literally (one search per candidate, no shortcut), on
// random worlds with islands, reefs, forests, buildings, fog and actors.

#include <gtest/gtest.h>

#include "platform/Random.h"
#include "tests/support/WorldMapReference.h"
#include "tests/worldmap/WorldMapFixture.h"
#include "worldmap/WorldMap.h"

using worldmap::WorldMap;
using namespace worldmap_testing;
using Route = std::vector<Point>;

namespace {

class WorldPathsEquivalenceTest : public WorldMapTest
{
protected:
    // A world of islands drawn by a seeded source: land blobs with forests, roads and buildings, reefs, fog over a
    // third of the cells and actors on some free land.
    void MakeRandomWorld(uint64_t seed, int32_t side)
    {
        // The whole world is drawn from this one source, so a seed reported by a failure rebuilds
        // the same world. Adding, removing or reordering draws changes the world of each seed.
        platform::Pcg32 source(seed);
        // Gives 0 to n - 1, and n must be above 0.
        auto draw = [&](int32_t n) { return static_cast<int32_t>(source.NextUInt() % static_cast<uint32_t>(n)); };
        std::vector<std::string> rows(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '.'));
        for (int32_t blob = 0; blob < side / 3; ++blob) {
            // With side 28 the radius runs from 1 to 7. The side has to be at least 4, or side / 4
            // is 0 and the draw divides by zero.
            const int32_t cx = draw(side), cy = draw(side), r = 1 + draw(side / 4);
            // A blob near the edge is clipped to the map, and one that overlaps an earlier blob
            // draws its tiles again.
            for (int32_t x = cx - r; x <= cx + r; ++x)
                for (int32_t y = cy - r; y <= cy + r; ++y)
                    if (x >= 0 && y >= 0 && x < side && y < side && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                        rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = "gggggg=FF#T"[draw(11)];
        }
        // A reef lands only on water; a draw that hits land leaves the tile as it is, so there may
        // be fewer than side / 2 reefs.
        for (int32_t reef = 0; reef < side / 2; ++reef) {
            char& c = rows[static_cast<size_t>(draw(side))][static_cast<size_t>(draw(side))];
            c = c == '.' ? 'r' : c;
        }
        // Copied only for its size, since each character is replaced below.
        std::vector<std::string> fog = rows;
        for (std::string& row : fog)
            for (char& c : row)
                c = draw(3) == 0 ? '~' : '.';
        MakeMap(rows, fog);
        // Obstacles go into the loaded map's pathfinder, so this has to follow MakeMap. Ground and
        // water cells both qualify, and a draw on another tile is skipped.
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
        // The braces fix the order of the two draws, x first. The size is that of the current map,
        // so a map must be loaded.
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
        // Bound to the current map, so it is made anew after each MakeRandomWorld, which replaces
        // that map.
        testing_support::LiteralWorldQueries literal(*map);
        platform::Pcg32 source(s * 77);
        for (int query = 0; query < 80; ++query) {
            const Point a = RandomCell(source);
            const Point b = RandomCell(source);
            // Eighty queries over five masks give each mask sixteen pairs of cells per world.
            const uint8_t mask = kMasks[query % 5];
            // Whole routes are compared, not lengths, so a choice between equally short routes has
            // to come out the same way too.
            ASSERT_EQ(map->GetPathTo(a, b, mask), literal.Best(a, b, mask, true))
                << "seed " << s << " mask " << int(mask) << " " << a.x << "," << a.y << " to " << b.x << "," << b.y;
            const std::optional<Route> available = literal.Available(a, b, mask);
            // This call takes a type and not a mask, so only the two fog masks have a counterpart
            // here; the results for the other three are not compared.
            const Route cells = Cells(map->GetAvailablePath(
                At(a), At(b), mask == WorldMap::WATER_WITH_FOG_MASK ? WorldMap::Type::Water : WorldMap::Type::Land));
            if (mask == WorldMap::GROUND_WITH_FOG_MASK || mask == WorldMap::WATER_WITH_FOG_MASK) {
                Route expected;
                // The reference lists its route the other way round and includes the starting
                // cell. A route {c, b, a} becomes the path {b, c}, and a route of a single cell
                // becomes an empty path.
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
        testing_support::LiteralWorldQueries literal(*map);
        platform::Pcg32 source(s * 131);
        for (int query = 0; query < 40; ++query) {
            const Point a = RandomCell(source);
            const Point b = RandomCell(source);
            // The start value is off the map's usual positions; the port is read only when one is
            // expected.
            Vector3 port(-1.0f);
            const std::optional<Point> expectedPort = literal.Port(a);
            ASSERT_EQ(map->GetPortPoint(At(a), port), expectedPort.has_value()) << "seed " << s;
            if (expectedPort) {
                ASSERT_EQ(map->WorldToMapPoint(port), *expectedPort) << "seed " << s;
            }
            // The cells are compared as a list, so their order counts as well as which ones are
            // reachable.
            for (WorldMap::Type type : {WorldMap::Type::Land, WorldMap::Type::Water}) {
                ASSERT_EQ(Cells(map->GetPointsAround(At(a), type, 3)), literal.Around(a, WorldMap::GetMask(type), 3))
                    << "seed " << s;
            }
            Vector3 dock(-1.0f);
            const std::vector<Vector3> path = map->GetDockPoint(At(a), At(b), dock);
            const auto expected = literal.Dock(a, b);
            if (!expected) {
                // Without a dock the output argument must keep the value it came with, and the
                // path must be empty.
                ASSERT_EQ(dock, Vector3(-1.0f)) << "seed " << s;
                ASSERT_TRUE(path.empty());
                continue;
            }
            ASSERT_EQ(map->WorldToMapPoint(dock), expected->first)
                << "seed " << s << " dock from " << a.x << "," << a.y << " to " << b.x << "," << b.y;
            Route steps;
            // Turned round and stripped of its start as in the test above. A route of one cell
            // leaves no steps, although the dock itself is still set and checked.
            if (expected->second.size() > 1)
                steps.assign(expected->second.rbegin() + 1, expected->second.rend());
            ASSERT_EQ(Cells(path), steps) << "seed " << s;
        }
    }
}

} // namespace
