/*
 * Turns drawings made of characters into tile grids, world records and generator blocks, turns
 * blocks back into text, and makes the scene objects for generation tests. RecordFromRows and
 * BlockFromRows both parse through TilesFromRows and TileOf, so an unknown character or an uneven
 * row throws std::invalid_argument from either. Drawings are read as rows[y][x], while grids are
 * addressed as (x, y).
 */
#include "tests/support/WorldFixtures.h"

#include <chrono>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "worldgen/LandscapeGenerator.h"

namespace testing_support {

namespace {

// A character's position is the tile value it stands for, so value 10 prints as '='. Values 7 to 9
// print as '-', which TileOf refuses, so text holding them cannot be read back. The order must
// follow the generator's constants.
constexpr std::string_view kChars = ".gF#r*P---=TVHCD";

} // namespace

uint8_t TileOf(char c)
{
    switch (c) {
    case '.':
        return worldgen::WorldGenerator::WATER;
    case 'g':
        return worldgen::WorldGenerator::GROUND;
    case 'F':
        return worldgen::WorldGenerator::FOREST;
    case '#':
        return worldgen::WorldGenerator::ROCK;
    case 'r':
        return worldgen::WorldGenerator::REEF;
    case '*':
        return worldgen::WorldGenerator::PROPS;
    case 'P':
        return worldgen::WorldGenerator::POINTER;
    case '=':
        return worldgen::WorldGenerator::ROAD;
    case 'T':
        return worldgen::WorldGenerator::TOWN;
    case 'V':
        return worldgen::WorldGenerator::VILLAGE;
    case 'H':
        return worldgen::WorldGenerator::TAVERN;
    case 'C':
        return worldgen::WorldGenerator::CASTLE;
    case 'D':
        return worldgen::WorldGenerator::DUNGEON;
    default:
        // Throwing makes a mistyped drawing fail at once instead of passing as some other tile.
        throw std::invalid_argument(std::string("no tile is drawn as '") + c + "'");
    }
}

char CharOf(uint8_t tile)
{
    return tile < kChars.size() ? kChars[tile] : '?';
}

worldgen::Array2D<uint8_t> TilesFromRows(const std::vector<std::string>& rows)
{
    const int32_t height = static_cast<int32_t>(rows.size());
    // The first row sets the width that the others must match; no rows at all give a 0 x 0 grid.
    const int32_t width = height > 0 ? static_cast<int32_t>(rows[0].size()) : 0;
    worldgen::Array2D<uint8_t> tiles(width, height, worldgen::WorldGenerator::WATER);
    for (int32_t y = 0; y < height; ++y) {
        if (static_cast<int32_t>(rows[y].size()) != width)
            throw std::invalid_argument("rows of different lengths");
        for (int32_t x = 0; x < width; ++x)
            tiles(x, y) = TileOf(rows[y][x]);
    }
    return tiles;
}

worldgen::WorldMapData RecordFromRows(const std::vector<std::string>& rows, const std::vector<std::string>& fogRows)
{
    const worldgen::Array2D<uint8_t> tiles = TilesFromRows(rows);
    worldgen::WorldMapData record;
    record.width = tiles.width();
    record.height = tiles.height();
    const size_t cells = static_cast<size_t>(record.width) * static_cast<size_t>(record.height);
    record.tilesData.resize(cells);
    record.elementsData.assign(cells, 0);
    record.fogsMap.assign(cells, 0);
    record.creepsMap.assign(cells, 0);
    for (int32_t y = 0; y < record.height; ++y) {
        for (int32_t x = 0; x < record.width; ++x) {
            // Cells are stored row by row: in a world 5 wide, (2, 1) is at index 7.
            const size_t index = static_cast<size_t>(x + y * record.width);
            record.tilesData[index] = tiles(x, y);
            // Fog rows, when given, must cover the whole drawing, as they are read at the same x
            // and y. A character other than '~' leaves the cell revealed.
            if (!fogRows.empty() && fogRows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '~')
                record.fogsMap[index] = worldgen::WorldMapData::DEFAULT_FOG;
        }
    }
    return record;
}

worldgen::WorldGenerator::Block BlockFromRows(int32_t x, int32_t y, const std::vector<std::string>& rows)
{
    worldgen::WorldGenerator::Block block(x, y, static_cast<int32_t>(rows.size()));
    block.tilesmap = TilesFromRows(rows);
    // The side was taken from the number of rows, so three rows of four characters throw here.
    if (block.tilesmap.width() != block.size)
        throw std::invalid_argument("a block is square");
    return block;
}

// Each row ends with a line break, the last one too: a ground block of side 2 gives "gg\ngg\n".
std::string RowsOf(const worldgen::WorldGenerator::Block& block)
{
    std::string text;
    for (int32_t y = 0; y < block.size; ++y) {
        for (int32_t x = 0; x < block.size; ++x)
            text += CharOf(block.GetType(x, y));
        text += '\n';
    }
    return text;
}

worldgen::WorldGenerator* MakeWorldGenerator()
{
    platform::Node* node = platform::Node::Create("World");
    auto* landscape = node->AddComponent<worldgen::LandscapeGenerator>();
    if (!landscape->Load("data/landscape"))
        throw std::runtime_error("the landscape settings did not load");
    auto* generator = node->AddComponent<worldgen::WorldGenerator>();
    generator->landscapeGenerator = landscape;
    return generator;
}

worldgen::MapTemplate* MakeSmallMapTemplate()
{
    auto* mapTemplate = platform::Node::Create("Template")->AddComponent<worldgen::MapTemplate>();
    // The sizes belong together: 32 + 2 * 4 = 40.
    mapTemplate->size = 40;
    worldgen::MapTemplate::Block block;
    block.size = 32;
    block.border = 4;
    mapTemplate->blocks = {block};
    return mapTemplate;
}

// The condition is asked before each frame and once more after the last, so a condition that
// already holds costs no frame, and maxFrames 0 still asks once. The sleeps alone take at least
// 100 seconds over the default 5000000 frames.
bool PumpUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done())
            return true;
        platform::Engine::Step();
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return done();
}

} // namespace testing_support
