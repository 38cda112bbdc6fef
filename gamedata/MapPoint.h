#pragma once

// Map cells as the saved records use them.

#include <cstdint>

#include "grid/Pathfinder.h"

namespace gamedata {

using MapPoint = grid::Pathfinder::Point;

// A saved cell (the village's lost sheep).
struct Coordinate
{
    int32_t x = 0;
    int32_t y = 0;

    template <class V> void fields(V& v)
    {
        v("x", x);
        v("y", y);
    }
};

} // namespace gamedata
