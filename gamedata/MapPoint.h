#pragma once

// Map cells as the saved records use them.

#include <cstdint>

#include "grid/Pathfinder.h"
#include "worldgen/WorldMapData.h"

namespace gamedata {

using MapPoint = grid::Pathfinder::Point;

// A saved cell (the village's lost sheep).
using Coordinate = worldgen::WorldMapData::Coordinate;

} // namespace gamedata
