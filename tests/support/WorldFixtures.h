#pragma once

// Hand-made blocks and worlds for the generator's tests, drawn as rows of characters:
//   . water   g ground   F forest   # rock   r reef   * props   P signpost   = road
//   T town    V village  H tavern   C castle D dungeon
// Row 0 is the top row; all rows have the same length, which is the block's side.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "worldgen/Array2D.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldgen/WorldMapData.h"

namespace testing_support {

uint8_t TileOf(char c);
char CharOf(uint8_t tile);

// A square block at world corner (x, y) whose grid is drawn by rows.
worldgen::WorldGenerator::Block BlockFromRows(int32_t x, int32_t y, const std::vector<std::string>& rows);
// A width x height grid drawn by rows (any size).
worldgen::Array2D<uint8_t> TilesFromRows(const std::vector<std::string>& rows);
// The record of a world drawn by rows, its elements, fog and creeps empty; fog rows, when given, mark fogged cells
// with '~' (every cell is revealed otherwise).
worldgen::WorldMapData RecordFromRows(const std::vector<std::string>& rows,
                                      const std::vector<std::string>& fogRows = {});
// The block's grid as rows, for messages.
std::string RowsOf(const worldgen::WorldGenerator::Block& block);

// A heightmap of the given side from a function of the cell.
template <class F> worldgen::Array2D<float> Heights(int32_t side, F&& height)
{
    worldgen::Array2D<float> map(side, side, 0.0f);
    for (int32_t x = 0; x < side; ++x)
        for (int32_t y = 0; y < side; ++y)
            map(x, y) = height(x, y);
    return map;
}

// A world generator in the loaded scene, with a landscape generator holding the authored settings.
worldgen::WorldGenerator* MakeWorldGenerator();
// A template in the loaded scene for a small generated world: 40 cells a side, one block of 32 with a border of 4.
worldgen::MapTemplate* MakeSmallMapTemplate();
// Steps the engine, giving the generator's worker time between frames, until done() holds; false if it never does.
bool PumpUntil(const std::function<bool()>& done, int maxFrames = 5000000);

} // namespace testing_support
