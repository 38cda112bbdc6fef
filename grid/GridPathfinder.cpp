/*
 * Runs path queries on a square grid whose cells live in one flat array with padded rows. Both
 * GetPath overloads go through Search, which picks the estimate once and enters SearchWith, so the
 * inner loop carries no mode test. SearchWith prepares the shared search state through
 * BeginSearch, then hands RunSearch a lambda that offers each neighbour to Visit, which filters by
 * layer and passes on to Reach. The length and distance queries run a whole search too, so they
 * overwrite a path list returned earlier.
 */
#include "grid/GridPathfinder.h"

namespace grid {

namespace {

constexpr Pathfinder::Point kOffsets[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

} // namespace

// Finds the smallest shift whose power of two covers the width: 5 gives 3, a stride of 8. Widths
// of 1 or less give 0.
int32_t GridPathfinder::ShiftFor(int32_t width)
{
    int32_t shift = 0;
    while ((1 << shift) < width)
        ++shift;
    return shift;
}

// The base class is built before strideShift gets its value, so the shift is computed separately
// for each.
GridPathfinder::GridPathfinder(int32_t width, int32_t height)
    : CellGrid(width, height, 1 << ShiftFor(width)), strideShift(ShiftFor(width))
{
}

std::vector<Pathfinder::Point> GridPathfinder::GetPointsAround(Point point, uint8_t mask) const
{
    std::vector<Point> around;
    if (!Contains(point))
        return around;
    for (const Point& offset : kOffsets) {
        const Point p = point + offset;
        if (CheckLayerMask(p.x, p.y, mask))
            around.push_back(p);
    }
    return around;
}

std::vector<Pathfinder::Point> GridPathfinder::GetPointsAround(Point point, int32_t range, uint8_t mask) const
{
    std::vector<Point> around;
    if (!Contains(point))
        return around;
    // Scans the whole square, diagonals included, column by column: range 1 tests 8 cells, and a
    // range of 0 or less yields none.
    for (int32_t dx = -range; dx <= range; ++dx)
        for (int32_t dy = -range; dy <= range; ++dy)
            if ((dx != 0 || dy != 0) && CheckLayerMask(point.x + dx, point.y + dy, mask))
                around.emplace_back(point.x + dx, point.y + dy);
    return around;
}

const std::vector<Pathfinder::Point>* GridPathfinder::GetPath(Point from, Point to, uint8_t mask)
{
    return Search(from, to, mask, false, 0.0f);
}

const std::vector<Pathfinder::Point>* GridPathfinder::GetPath(Point from, Point to, uint8_t mask, float maxWeight)
{
    return Search(from, to, mask, true, maxWeight);
}

int32_t GridPathfinder::GetPathLength(Point from, Point to, uint8_t mask)
{
    return LengthOf(GetPath(from, to, mask));
}

float GridPathfinder::GetDistance(Point from, Point to, uint8_t mask)
{
    return WeightOf(GetPath(from, to, mask));
}

const std::vector<Pathfinder::Point>* GridPathfinder::Search(Point from, Point to, uint8_t mask, bool bounded,
                                                             float maxWeight)
{
    if (optimizationMode == OptimizationMode::Quad)
        return SearchWith<QuadEstimate>(from, to, mask, bounded, maxWeight);
    return SearchWith<CurveEstimate>(from, to, mask, bounded, maxWeight);
}

template <class Estimate>
[[gnu::always_inline]] inline void GridPathfinder::Visit(int32_t index, Point cell, int32_t from, float cost, Point to,
                                                         uint8_t mask)
{
    const uint8_t bits = layers[index];
    // A cell with bits 01 passes mask 11, one with 100 fails mask 011, and a cell without bits
    // passes any mask.
    if ((bits & mask) == bits)
        Reach<Estimate>(index, cell, from, cost, to);
}

template <class Estimate>
const std::vector<Pathfinder::Point>* GridPathfinder::SearchWith(Point from, Point to, uint8_t mask, bool bounded,
                                                                 float maxWeight)
{
    // The start's estimate is always computed afresh: one left from an earlier target would let a bounded search
    // give up on a reachable cell.
    if (!BeginSearch(from, to, mask, Index(from.x, from.y), Estimate::Of(from, to)))
        return nullptr;
    const int32_t stride = 1 << strideShift;
    // Inlined into the search loop: a call for every node expanded made the search a seventh slower.
    const auto expand = [&](int32_t here, float cost) __attribute__((always_inline))
    {
        // With a stride of 8, index 19 splits into column 3 and row 2.
        const int32_t hx = here & (stride - 1);
        const int32_t hy = here >> strideShift;
        // Offset order: left, right, above, below.
        if (hx > 0)
            Visit<Estimate>(here - 1, {hx - 1, hy}, here, cost, to, mask);
        // Visit reads the layers without a bounds test, so the edges are checked here. The limit
        // is the grid width, not the stride: at width 5, columns 5 to 7 are padding.
        if (hx + 1 < gridWidth)
            Visit<Estimate>(here + 1, {hx + 1, hy}, here, cost, to, mask);
        if (hy > 0)
            Visit<Estimate>(here - stride, {hx, hy - 1}, here, cost, to, mask);
        if (hy + 1 < gridHeight)
            Visit<Estimate>(here + stride, {hx, hy + 1}, here, cost, to, mask);
    };
    return RunSearch(Index(to.x, to.y), bounded, maxWeight, expand);
}

} // namespace grid
