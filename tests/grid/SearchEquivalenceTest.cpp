// The game's searches against literal list-based transcriptions: on many random grids with weights, layers, masks
// and bounds, both must return the same path for every query, also over long runs of searches on one instance.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "grid/GridPathfinder.h"
#include "grid/HexPathfinder.h"
#include "platform/Maths.h"
#include "platform/Random.h"
#include "tests/support/ReferenceSearch.h"

using grid::GridPathfinder;
using grid::HexPathfinder;
using Point = grid::Pathfinder::Point;
using Path = std::vector<Point>;

namespace {

// Weights the game uses (1, 4..32, 6, 10, 36, 1e6), plus light ones that make the estimate overshoot, so that
// cost + estimate can fall between expansions.
float RandomWeight(platform::Prng& random)
{
    // The upper bound is exclusive, so nine values are equally likely. Weight 1 takes two of them,
    // and the default is left with the value 8, a weight from 0 up to 3.
    switch (random.Next(0, 9)) {
    case 0:
    case 1:
        return 1.0f;
    case 2:
        return 4.0f + 28.0f * static_cast<float>(random.NextDouble());
    case 3:
        return 6.0f;
    case 4:
        return 10.0f;
    case 5:
        return 36.0f;
    case 6:
        return 1000000.0f;
    case 7:
        return 0.25f;
    default:
        return static_cast<float>(random.NextDouble()) * 3.0f;
    }
}

// Sets bit 0 in four cells of five and the other four bits in about one of seven. Roughly a tenth
// of the cells (0.2 x 0.85^4) end with no bit at all and pass no mask.
uint8_t RandomLayers(platform::Prng& random)
{
    uint8_t bits = 0;
    for (int bit = 0; bit < 5; ++bit)
        if (random.NextDouble() < (bit == 0 ? 0.8 : 0.15))
            bits |= static_cast<uint8_t>(1 << bit);
    return bits;
}

// Mask 0 matches no cell, so it covers searches that must fail. Since layers use five bits, 31 and
// 0xFF admit the same cells here.
uint8_t RandomMask(platform::Prng& random)
{
    static const uint8_t masks[] = {1, 3, 5, 17, 18, 31, 0, 0xFF};
    return masks[random.Next(0, 8)];
}

// One call in forty gives an outside cell. Its row is then -1 or h, while its column may still lie
// inside, so such a cell is outside even when x looks valid.
Point RandomCell(platform::Prng& random, int32_t w, int32_t h)
{
    // Now and then a cell just outside the grid.
    if (random.Next(0, 40) == 0)
        return {random.Next(-1, w + 1), random.Next(-1, 1) < 0 ? -1 : h};
    return {random.Next(0, w), random.Next(0, h)};
}

// Copies the result, because the list behind the pointer is overwritten by the next search. Null
// becomes an empty optional, which keeps "no path" distinct from a path.
std::optional<Path> Ours(const Path* path)
{
    return path ? std::optional<Path>(*path) : std::nullopt;
}

TEST(SearchEquivalenceTest, SquareSearchesMatchTheListBasedSearchOnRandomGrids)
{
    // A fixed seed makes a failing grid and query come back on the next run.
    platform::Prng random(20240611);
    int found = 0;
    int queries = 0;
    for (int grid = 0; grid < 300; ++grid) {
        const int32_t w = random.Next(1, 28);
        const int32_t h = random.Next(1, 28);
        GridPathfinder ours(w, h);
        // About one grid in four searches in Quad mode, for all of its forty queries.
        if (random.Next(0, 4) == 0)
            ours.optimizationMode = GridPathfinder::OptimizationMode::Quad;
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y) {
                ours.SetWeight(x, y, RandomWeight(random));
                ours.SetLayer(x, y, RandomLayers(random));
            }
        testing_support::ReferenceGridSearch reference(w, h);
        reference.CopyFrom(ours);

        for (int q = 0; q < 40; ++q) {
            // Change the grid between searches now and then, as the layout phases do.
            if (random.Next(0, 5) == 0) {
                const Point c(random.Next(0, w), random.Next(0, h));
                ours.SetWeight(c.x, c.y, RandomWeight(random));
                ours.AddLayer(c.x, c.y, random.Next(0, 5));
                // The reference keeps its own copy of the grid. Without this second copy the two
                // would search different grids and differ for no real reason.
                reference.CopyFrom(ours);
            }
            const Point from = RandomCell(random, w, h);
            const Point to = RandomCell(random, w, h);
            const uint8_t mask = RandomMask(random);
            std::optional<Path> expected;
            std::optional<Path> actual;
            // One query in three passes an explicit bound from 0 to 299; small ones often cut the
            // search short.
            if (random.Next(0, 3) == 0) {
                const float bound = static_cast<float>(random.Next(0, 300));
                expected = reference.GetPath(from, to, mask, bound);
                actual = Ours(ours.GetPath(from, to, mask, bound));
            } else {
                expected = reference.GetPath(from, to, mask);
                actual = Ours(ours.GetPath(from, to, mask));
            }
            ++queries;
            found += expected ? 1 : 0;
            // Stops at the first difference, since the later queries depend on the same instance.
            // The mask is printed as an int because a uint8_t would come out as a character.
            ASSERT_EQ(actual, expected) << "grid " << grid << " query " << q << " from (" << from.x << ", " << from.y
                                        << ") to (" << to.x << ", " << to.y << ") mask " << int(mask);
        }
    }
    // The random grids must exercise both outcomes.
    EXPECT_GT(found, queries / 5);
    // If no path were ever found, or one for each query, the comparison would leave one of the two
    // outcomes untested.
    EXPECT_LT(found, queries);
}

TEST(SearchEquivalenceTest, SquareSearchesStayExactOnAWholeWorldGrid)
{
    // A 256 x 256 world of sea and islands: land queries stay on their island, so the slow search can keep up.
    platform::Prng random(7);
    constexpr int32_t side = 256;
    GridPathfinder ours(side, side);
    for (int32_t x = 0; x < side; ++x)
        for (int32_t y = 0; y < side; ++y) {
            // Blocks of 32 cells are land when their block numbers add up to a multiple of 3, less
            // a strip of three sea cells along two sides. Cell (35, 67) is in block (1, 2) with
            // offsets 3 and 3, so it is land; (34, 67) has offset 2 and is sea.
            const bool land = ((x / 32) + (y / 32)) % 3 == 0 && x % 32 > 2 && y % 32 > 2;
            ours.SetLayer(x, y, land ? 1 : 2);
            ours.SetWeight(x, y, land ? RandomWeight(random) : 10.0f);
        }
    testing_support::ReferenceGridSearch reference(side, side);
    reference.CopyFrom(ours);
    int found = 0;
    for (int q = 0; q < 60; ++q) {
        // Both ends are drawn from one block, so a route under mask 1 stays on one island. Ends
        // that fall on sea are kept as queries.
        const int32_t ix = random.Next(0, 8) * 32;
        const int32_t iy = random.Next(0, 8) * 32;
        const Point from(ix + random.Next(0, 32), iy + random.Next(0, 32));
        const Point to(ix + random.Next(0, 32), iy + random.Next(0, 32));
        const std::optional<Path> expected = reference.GetPath(from, to, 1, 256.0f);
        ASSERT_EQ(Ours(ours.GetPath(from, to, 1, 256.0f)), expected) << "query " << q;
        found += expected ? 1 : 0;
    }
    EXPECT_GT(found, 5);
}

TEST(SearchEquivalenceTest, HexSearchesMatchTheListBasedSearchOnRandomGrids)
{
    platform::Prng random(99);
    int found = 0;
    int queries = 0;
    for (int grid = 0; grid < 200; ++grid) {
        const int32_t w = random.Next(1, 18);
        const int32_t h = random.Next(1, 14);
        HexPathfinder ours(w, h);
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y) {
                ours.SetWeight(x, y, RandomWeight(random));
                ours.SetLayer(x, y, RandomLayers(random));
            }
        testing_support::ReferenceHexSearch reference(w, h);
        reference.CopyFrom(ours);
        for (int q = 0; q < 30; ++q) {
            if (random.Next(0, 4) == 0) {
                const Point c(random.Next(0, w), random.Next(0, h));
                // Flips bit 0 of one cell, which opens or closes it for masks that rely on that
                // bit.
                ours.AddLayer(c.x, c.y, 1);
                reference.CopyFrom(ours);
            }
            const Point from = RandomCell(random, w, h);
            const Point to = RandomCell(random, w, h);
            const uint8_t mask = RandomMask(random);
            const std::optional<Path> expected = reference.GetPath(from, to, mask);
            ++queries;
            found += expected ? 1 : 0;
            ASSERT_EQ(Ours(ours.GetPath(from, to, mask)), expected) << "grid " << grid << " query " << q;
        }
    }
    // At least a fifth of the 6000 queries must find a path, so that the comparison covers real
    // routes and not just failures.
    EXPECT_GT(found, queries / 5);
}

} // namespace
