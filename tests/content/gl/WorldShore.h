#pragma once

#include <cstdint>

#include "platform/Maths.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/WorldMap.h"

namespace testing_support {

// The world point of the first ground cell down the map's middle column: the north shore of the island at the
// centre, where a view shows both sea and land whatever its zoom. The map's middle when the column has no ground.
inline platform::Vector3 MiddleNorthShore(const worldmap::WorldMap& map)
{
    const int32_t x = map.width() / 2;
    for (int32_t y = 0; y < map.height(); ++y)
        if (map.data().GetTile(x, y) == worldgen::WorldGenerator::GROUND)
            return platform::Vector3(static_cast<float>(x), -static_cast<float>(y), 0.0f);
    return platform::Vector3(static_cast<float>(x), -static_cast<float>(map.height() / 2), 0.0f);
}

} // namespace testing_support
