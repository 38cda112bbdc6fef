#pragma once

// The run-time side of a creep tumour: the cells it owns and the cells it may still grow from. It is not saved; after
// a load it is rebuilt from the cells that carry the tumour's id.

#include <array>
#include <cstdint>
#include <vector>

#include "grid/Pathfinder.h"

namespace adventure {

struct TumorData
{
    using Point = grid::Pathfinder::Point;

    // A tumour of fewer cells than an entry grows every (index + 1) world turns; a larger one every sixth.
    static constexpr std::array<int32_t, 5> delaysTable = {8, 16, 32, 64, 128};

    // In the order they are to be removed.
    std::vector<Point> points;
    // Tried from the front.
    std::vector<Point> activePoints;
    // Growth interval in world turns.
    int32_t delay = 1;

    void AddPoint(Point cell);
    void RemovePoint(Point cell);
    void RemovePoints(const std::vector<Point>& cells);
    // Nearest to the origin first, in both lists.
    void SortPoints(Point origin);
    static int32_t GetDelay(size_t count);
};

} // namespace adventure
