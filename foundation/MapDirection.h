#pragma once

#include <cstdint>

namespace foundation {

// The four compass directions that orient units and squads on both maps; the map base names it Map::Direction.
enum class MapDirection : int32_t
{
    Left = 0,
    Up = 1,
    Right = 2,
    Down = 3
};

} // namespace foundation
