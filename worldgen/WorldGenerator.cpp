/*
 * Drives the making of a world over many frames and holds the per-block grid that the layout works
 * on. Generate resets the state and starts the first block; from then on Update waits for
 * ProjectVarnek, moves the finished block into the list and starts the next one until the template
 * runs out. PostProcessing then merges the blocks into one tile map and calls the callback. The
 * number of finished blocks doubles as the index of the next template block, so a block must be
 * stored before the next is started. The neighbourhood queries of Block work in local cells and
 * drop cells outside the grid.
 */
#include "worldgen/WorldGenerator.h"

#include <algorithm>
#include <cmath>

#include "foundation/Game.h"
#include "platform/Log.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/ProjectVarnek.h"

namespace worldgen {

using Tile = WorldGenerator::Tile;
using Block = WorldGenerator::Block;

namespace {
// The heightmaps' stream: the generation seed on a PCG stream of its own, apart from the layout's.
constexpr uint64_t kHeightmapStream = 0x2545f4914f6cdd1dULL;
} // namespace

// ---- Tile --------------------------------------------------------------------------------------------------------

float Tile::SqrDistance(int32_t x, int32_t y, const Tile& tile)
{
    const float dx = static_cast<float>(x) - static_cast<float>(tile.x);
    const float dy = static_cast<float>(y) - static_cast<float>(tile.y);
    return dx * dx + dy * dy;
}

float Tile::SqrDistance(const Tile& a, const Tile& b)
{
    return SqrDistance(a.x, a.y, b);
}

float Tile::Distance(const Tile& a, const Tile& b)
{
    return std::sqrt(SqrDistance(a, b));
}

// ---- Block -------------------------------------------------------------------------------------------------------

Block::Block(int32_t x, int32_t y, int32_t size) : size(size), tilesmap(size, size, WATER), x(x), y(y) {}

void Block::SetTiles(const std::vector<Tile>& tiles)
{
    for (const Tile& tile : tiles)
        SetTile(tile);
}

platform::Rect Block::rect() const
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(size), static_cast<float>(size)};
}

bool Block::Contains(int32_t wx, int32_t wy) const
{
    return rect().Contains(platform::Vector2(static_cast<float>(wx), static_cast<float>(wy)));
}

bool Block::Overlaps(const Block& other) const
{
    const platform::Rect a = rect();
    const platform::Rect b = other.rect();
    // Strict comparisons: blocks that only share an edge, such as one of size 10 at x 0 and
    // another at x 10, do not overlap.
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

platform::Vector2 Block::GetWorldPoint(const Tile& tile) const
{
    return {static_cast<float>(x + tile.x), static_cast<float>(y + tile.y)};
}

Tile Block::center() const
{
    const int32_t c = size / 2;
    if (GetType(c, c) != WATER)
        return {c, c, GetType(c, c)};
    // The ring is searched column by column from the upper left, so of several land cells the
    // leftmost column wins, then the topmost cell. Blocks under 4 cells a side skip the search.
    if (size >= 4)
        for (const Tile& tile : GetTilesInRange(c, c, 1))
            if (tile.type != WATER)
                return tile;
    return {c, c, WATER};
}

std::vector<Tile> Block::GetTilesAround(int32_t tx, int32_t ty, int32_t range) const
{
    std::vector<Tile> tiles;
    VisitTilesAround(tx, ty, range, [&tiles](const Tile& t) {
        tiles.push_back(t);
        return true;
    });
    return tiles;
}

std::vector<Tile> Block::GetTilesInRange(int32_t tx, int32_t ty, int32_t range) const
{
    std::vector<Tile> tiles;
    for (int32_t dx = -range; dx <= range; ++dx)
        for (int32_t dy = -range; dy <= range; ++dy) {
            // Skips the inside of the square, leaving 16 of the 25 cells at range 2. At range 0
            // the centre itself is returned.
            if (std::abs(dx) != range && std::abs(dy) != range)
                continue;
            const int32_t cx = tx + dx;
            const int32_t cy = ty + dy;
            if (LocalContains(cx, cy))
                tiles.emplace_back(cx, cy, GetType(cx, cy));
        }
    return tiles;
}

std::vector<Tile> Block::GetTopTilesInRange(int32_t tx, int32_t ty, int32_t range) const
{
    std::vector<Tile> tiles;
    for (const Tile& tile : GetTilesInRange(tx, ty, range))
        if (tile.y - ty <= 0)
            tiles.push_back(tile);
    return tiles;
}

std::vector<Tile> Block::GetTopTiles(int32_t tx, int32_t ty, int32_t left, int32_t top) const
{
    std::vector<Tile> tiles;
    for (int32_t dx = -left; dx <= left; ++dx)
        for (int32_t dy = -top; dy <= 0; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            const int32_t cx = tx + dx;
            const int32_t cy = ty + dy;
            if (LocalContains(cx, cy))
                tiles.emplace_back(cx, cy, GetType(cx, cy));
        }
    return tiles;
}

std::vector<Tile> Block::GetBottomTiles(int32_t tx, int32_t ty, int32_t range) const
{
    std::vector<Tile> tiles;
    for (int32_t dx = -range; dx <= range; ++dx)
        if (LocalContains(tx + dx, ty + 1))
            tiles.emplace_back(tx + dx, ty + 1, GetType(tx + dx, ty + 1));
    return tiles;
}

std::vector<Tile> Block::GetConnectedTiles(int32_t tx, int32_t ty) const
{
    std::vector<Tile> tiles;
    const int32_t offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& o : offsets)
        if (LocalContains(tx + o[0], ty + o[1]))
            tiles.emplace_back(tx + o[0], ty + o[1], GetType(tx + o[0], ty + o[1]));
    return tiles;
}

std::vector<Tile> Block::GetConnectedTiles(int32_t tx, int32_t ty, uint8_t type) const
{
    std::vector<Tile> tiles = GetConnectedTiles(tx, ty);
    std::erase_if(tiles, [type](const Tile& t) { return t.type != type; });
    return tiles;
}

std::vector<Tile> Block::GetArea(int32_t left, int32_t top, int32_t range, uint8_t type) const
{
    std::vector<Tile> tiles;
    for (int32_t i = 0; i < range; ++i)
        for (int32_t j = 0; j < range; ++j)
            if (LocalContains(left + i, top + j) && GetType(left + i, top + j) == type)
                tiles.emplace_back(left + i, top + j, type);
    return tiles;
}

bool Block::CheckTilesAround(int32_t tx, int32_t ty, int32_t range, std::initializer_list<uint8_t> types) const
{
    for (int32_t dx = -range; dx <= range; ++dx)
        for (int32_t dy = -range; dy <= range; ++dy) {
            // Cells beyond the block's edge are passed over, so they cannot make the check fail.
            if ((dx == 0 && dy == 0) || !LocalContains(tx + dx, ty + dy))
                continue;
            if (std::find(types.begin(), types.end(), GetType(tx + dx, ty + dy)) == types.end())
                return false;
        }
    return true;
}

void Block::SetCastles(std::vector<Tile> list)
{
    // Tiles compare by position alone, so a village is matched even when the castle list holds its
    // cell with another type. Villages must be set before this call, as a later SetVillages would
    // replace the filtered list.
    std::erase_if(villages,
                  [&list](const Tile& village) { return std::find(list.begin(), list.end(), village) != list.end(); });
    castles = std::move(list);
}

// ---- WorldGenerator ----------------------------------------------------------------------------------------------

WorldGenerator::WorldGenerator(const WorldGenerator& other)
    : Component(other), landscapeGenerator(other.landscapeGenerator), seed(other.seed)
{}

WorldGenerator::WorldGenerator() = default;

// Defaulted here, where ProjectVarnek is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
WorldGenerator::~WorldGenerator() = default;

void WorldGenerator::OnDestroy()
{
    // Stops and joins a worker still in flight before the generator's memory goes.
    projectVarnek.reset();
    isProcessing = false;
}

void WorldGenerator::Generate(const MapTemplate& mapTemplate, Callback onCompleted)
{
    if (isProcessing) {
        platform::Log("World generator: a generation is in progress already.");
        return;
    }
    templateBlocks = mapTemplate.blocks;
    callback = std::move(onCompleted);
    size = mapTemplate.size;
    finished.clear();
    worldTiles = Array2D<uint8_t>();
    progress = 0.0f;
    const uint64_t generationSeed = seed ? *seed : platform::Random::NextSeed();
    projectVarnek = std::make_unique<ProjectVarnek>(generationSeed);
    heightmapRandom.Seed(generationSeed, kHeightmapStream);
    // An empty template ends here: isProcessing stays false, and neither the callback nor
    // onGenerationFailed is called.
    if (!GenerateNextBlock()) {
        platform::Log("On generation failed.");
        return;
    }
    isProcessing = true;
}

bool WorldGenerator::GenerateNextBlock()
{
    const size_t i = finished.size();
    if (i >= templateBlocks.size())
        return false;
    const MapTemplate::Block& tb = templateBlocks[i];
    LandscapeGenerator* landscape = landscapeGenerator.get();
    // The border is added on both sides: size 40 with border 4 makes a side of 48. The fallback
    // heightmap is flat zero with the same side.
    const int32_t side = tb.size + 2 * tb.border;
    Array2D<float> heightmap =
        landscape ? landscape->GenerateIsland(tb.size, tb.border, heightmapRandom) : Array2D<float>(side, side, 0.0f);
    projectVarnek->GenerateBlock(tb.x, tb.y, side, std::move(heightmap));
    return true;
}

uint8_t WorldGenerator::GetTile(int32_t x, int32_t y) const
{
    if (!worldTiles.Contains(x, y))
        return WATER;
    return worldTiles(x, y);
}

bool WorldGenerator::blockInWork() const
{
    // isProcessing is tested first because projectVarnek is null before the first generation and
    // after OnDestroy.
    return isProcessing && !projectVarnek->isGenerationDone();
}

void WorldGenerator::Update()
{
    if (!isProcessing)
        return;
    if (projectVarnek->isGenerationDone()) {
        if (projectVarnek->isGenerationFailed()) {
            // Cleared before the event, so a handler can call Generate again without being
            // refused.
            isProcessing = false;
            platform::Log("On generation failed.");
            onGenerationFailed(this);
            return;
        }
        // Must come before GenerateNextBlock, which reads finished.size() as its index and sets
        // the same ProjectVarnek to work on another block.
        finished.push_back(std::move(projectVarnek->block()));
        if (!GenerateNextBlock()) {
            // Idle before the merge, so the callback may start a new generation.
            isProcessing = false;
            PostProcessing();
        }
        return;
    }
    const float n = static_cast<float>(templateBlocks.size());
    // Each block is worth an equal share: with 4 blocks, 1 finished and the worker at 0.5, the
    // value is 0.25 + 0.125 = 0.375. n is never 0 here, as an empty template never sets
    // isProcessing.
    const float p = static_cast<float>(finished.size()) / n + projectVarnek->progress() * (1.0f / n);
    if (p != progress) {
        progress = p;
        onProgressUpdated(this, p);
    }
}

void WorldGenerator::PostProcessing()
{
    foundation::LogTimer::Init(this);
    worldTiles = Array2D<uint8_t>(size, size, WATER);
    for (const Block& block : finished)
        for (int32_t i = 0; i < block.size; ++i)
            for (int32_t j = 0; j < block.size; ++j) {
                // Water is not copied, so a block's sea cannot wipe out land that another block
                // laid on the same cell; where both have land, the later block wins.
                const uint8_t t = block.GetType(i, j);
                // Blocks lie inside the world by the template checks; a cell beyond it is dropped all the same.
                if (t != WATER && worldTiles.Contains(block.x + i, block.y + j))
                    worldTiles(block.x + i, block.y + j) = t;
            }
    foundation::LogTimer::Log(this, "World Generator Processing", false);
    if (callback) {
        // A copy is called because the callback may run Generate, which assigns the callback
        // member while it would still be executing.
        Callback done = callback;
        done(this);
    }
}

} // namespace worldgen
