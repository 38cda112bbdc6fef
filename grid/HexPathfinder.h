#pragma once

// Cheapest paths over a hex grid stored as offset rows: odd rows sit half a cell left of even rows.
//
// Weights and layer bits work as on the square grid: a step costs the weight of the cell being left, and a cell
// passes a mask when all its bits are in the mask. The estimate is the Euclidean distance of the raw column and row
// indices. Node choice matches a front-to-back scan of a plain open list, as on the square grid.

#include <cstdint>
#include <vector>

#include "grid/CellGrid.h"

namespace grid {

class HexPathfinder : public CellGrid
{
public:
    HexPathfinder(int32_t width, int32_t height);

    // The in-grid neighbours passing the mask, in the order of the point's row table.
    std::vector<Point> GetPointsAround(Point point, uint8_t mask) const;

    // The path from the target back to the start, both included, or nullptr; this pathfinder's own list, which the
    // next search overwrites. The start is not tested against the mask.
    const std::vector<Point>* GetPath(Point from, Point to, uint8_t mask);
    int32_t GetPathLength(Point from, Point to, uint8_t mask);
    float GetDistance(Point from, Point to, uint8_t mask);

private:
    int32_t Index(int32_t x, int32_t y) const { return CellIndex(x, y); }
};

} // namespace grid
