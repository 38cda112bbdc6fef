#pragma once

// Cheapest four-neighbour paths over a grid of float costs and layer bits.
//
// A cell passes a mask when every layer bit it carries is in the mask. The cost of a step is the weight of the cell
// being left, so a path's cost is the sum of the weights of its cells but the target. Searches choose exactly the
// node a plain open list scanned front to back would (least cost + estimate, ties to the earliest entry), in 32-bit
// float arithmetic, so paths never depend on how the open list is stored.

#include <cstdint>
#include <vector>

#include "grid/CellGrid.h"

namespace grid {

class GridPathfinder : public CellGrid
{
public:
    enum class OptimizationMode : int32_t
    {
        Curve = 0, // Euclidean estimate
        Quad = 1   // Manhattan estimate
    };

    GridPathfinder(int32_t width, int32_t height);

    OptimizationMode optimizationMode = OptimizationMode::Curve;

    std::vector<Point> GetPointsAround(Point point, uint8_t mask) const;
    std::vector<Point> GetPointsAround(Point point, int32_t range, uint8_t mask) const;

    // The path from the target back to the start, both included, or nullptr. The list is this pathfinder's own and
    // the next search overwrites it. The start is not tested against the mask.
    const std::vector<Point>* GetPath(Point from, Point to, uint8_t mask);
    // The same, abandoned once the least cost + estimate of the open list exceeds maxWeight.
    const std::vector<Point>* GetPath(Point from, Point to, uint8_t mask, float maxWeight);
    // Cells of that path, both ends included; -1 without one.
    int32_t GetPathLength(Point from, Point to, uint8_t mask);
    // Sum of the weights of every cell of that path, both ends included; -1 without one.
    float GetDistance(Point from, Point to, uint8_t mask);

private:
    // Rows are laid out with a power-of-two stride, so a node's cell follows from its index by shifts.
    static int32_t ShiftFor(int32_t width);
    int32_t Index(int32_t x, int32_t y) const { return x + (y << strideShift); }
    const std::vector<Point>* Search(Point from, Point to, uint8_t mask, bool bounded, float maxWeight);
    template <class Estimate>
    const std::vector<Point>* SearchWith(Point from, Point to, uint8_t mask, bool bounded, float maxWeight);

    template <class Estimate> void Visit(int32_t index, Point cell, int32_t from, float cost, Point to, uint8_t mask);

    int32_t strideShift;
};

} // namespace grid
