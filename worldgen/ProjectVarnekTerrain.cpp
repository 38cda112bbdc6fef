// Phases 1 and 2 of a block: water, coast and forest from the heightmap, the candidate lists, and the block
// pathfinder; and the clearing of land around a cell that the later phases share.

#include <cmath>

#include "worldgen/ProjectVarnek.h"

namespace worldgen {

namespace {

constexpr uint8_t WATER = WorldGenerator::WATER;
constexpr uint8_t GROUND = WorldGenerator::GROUND;
constexpr uint8_t FOREST = WorldGenerator::FOREST;
constexpr uint8_t ROCK = WorldGenerator::ROCK;

} // namespace

// Tries levels from DEFAULT_HEIGHT downwards and returns the highest one with more than the given
// share of cells above it. With a rate of 0.4 and shares of 0.1, 0.3 and 0.5, the third level is
// returned. If none passes, the result is fallback. The map must be square, as its width serves
// for both axes.
float ProjectVarnek::GetWaterHeight(const Array2D<float>& map, float rate, float fallback) const
{
    // Rounded, not truncated, because the float quotient may fall just below a whole number and
    // lose a level.
    const int32_t levels = static_cast<int32_t>(std::nearbyint(DEFAULT_HEIGHT / DELTA_HEIGHT));
    std::vector<float> counters(static_cast<size_t>(levels), 0.0f);
    std::vector<float> level(static_cast<size_t>(levels));
    for (int32_t k = 0; k < levels; ++k)
        level[k] = DEFAULT_HEIGHT + static_cast<float>(k) * -DELTA_HEIGHT;
    const int32_t size = map.width();
    for (int32_t x = 0; x < size; ++x)
        for (int32_t y = 0; y < size; ++y) {
            const float h = map(x, y);
            for (int32_t k = 0; k < levels; ++k)
                if (h > level[k])
                    counters[k] += 1.0f;
        }
    const float cells = static_cast<float>(size * size);
    for (int32_t k = 0; k < levels; ++k)
        if (counters[k] / cells > rate)
            return level[k];
    return fallback;
}

void ProjectVarnek::CalculateLandscape(Block& block, const Array2D<float>& map)
{
    const float rate = RandomRange(MIN_GROUND_RATE, MAX_GROUND_RATE);
    const float level = GetWaterHeight(map, rate, 0.0f);
    std::vector<Tile> resources;
    std::vector<Tile> coast;
    std::vector<Tile> treasures;
    int32_t land = 0;
    const int32_t size = block.size;
    for (int32_t x = 0; x < size; ++x)
        for (int32_t y = 0; y < size; ++y) {
            const float h = map(x, y);
            uint8_t type = WATER;
            if (h < level) {
                // Candidates lie on a regular lattice that includes (0, 0). List order follows the
                // scan, and later phases that take the first match depend on it.
                if (x % WATER_SPOTS_RANGE == 0 && y % WATER_SPOTS_RANGE == 0)
                    treasures.emplace_back(x, y, WATER);
            } else {
                ++land;
                type = FOREST;
                // Judged by the neighbours' heights, not by types written so far.
                block.VisitTilesAround(x, y, 1, [&](const Tile& around) {
                    // One lower neighbour makes the cell coast. The visit must stop there, or the
                    // cell would enter the coast list once for each such neighbour.
                    if (map(around.x, around.y) < level) {
                        type = GROUND;
                        coast.emplace_back(x, y, GROUND);
                        return false;
                    }
                    return true;
                });
                if (x % GROUND_SPOTS_RANGE == 0 && y % GROUND_SPOTS_RANGE == 0) {
                    treasures.emplace_back(x, y, type);
                    if (type == FOREST)
                        resources.emplace_back(x, y, FOREST);
                }
            }
            block.SetTile(x, y, type);
        }
    block.treasures = std::move(treasures);
    block.resources = std::move(resources);
    block.coast = std::move(coast);
    block.square = land;
}

// Runs on the types CalculateLandscape has just written, when GROUND still means coast, hence its
// coast weight. Each cell gets one layer, ground or water, which later phases must keep in step
// with the grid.
grid::GridPathfinder ProjectVarnek::GeneratePathfinder(Block& block, const Array2D<float>&)
{
    GridPathfinder pathfinder(block.size, block.size);
    for (int32_t x = 0; x < block.size; ++x)
        for (int32_t y = 0; y < block.size; ++y) {
            const uint8_t type = block.GetType(x, y);
            if (type != WATER) {
                pathfinder.AddLayer(x, y, GROUND_LAYER);
                if (type == FOREST)
                    pathfinder.SetWeight(x, y, GROUND_WEIGHT);
                else if (type == GROUND)
                    pathfinder.SetWeight(x, y, COAST_WEIGHT);
            } else {
                pathfinder.AddLayer(x, y, WATER_LAYER);
                pathfinder.SetWeight(x, y, WATER_WEIGHT);
            }
        }
    return pathfinder;
}

// Turns forest and rock into ground at the cell and within range; other types, such as water,
// roads and buildings, stay. The cell is handled apart from the visit to its surroundings and must
// lie inside the block. The pathfinder is not touched.
void ProjectVarnek::ClearLandscape(int32_t x, int32_t y, Block& block, int32_t range)
{
    const uint8_t type = block.GetType(x, y);
    if (type == FOREST || type == ROCK)
        block.SetTile(x, y, GROUND);
    // Each cell is visited once and only its own type changes, so visiting in place reads the same types as a
    // list taken first would.
    block.VisitTilesAround(x, y, range, [&block](const Tile& tile) {
        if (tile.type == FOREST || tile.type == ROCK)
            block.SetTile(tile.x, tile.y, GROUND);
        return true;
    });
    // Small integers: the squared distance is exact in float, so integer arithmetic decides the same.
    const int32_t limit = RESOURCES_RANGE * RESOURCES_RANGE;
    // The radius is RESOURCES_RANGE, whatever range was passed. If it were 5, an offset of (3, 3)
    // would give 18 < 25 and go, while (3, 4) gives 25 and stays. Do not call this while iterating
    // over block.resources.
    std::erase_if(block.resources, [&](const Tile& r) {
        const int32_t dx = r.x - x;
        const int32_t dy = r.y - y;
        return dx * dx + dy * dy < limit;
    });
}

void ProjectVarnek::ClearLandscape(const Tile& tile, Block& block, int32_t range)
{
    ClearLandscape(tile.x, tile.y, block, range);
}

// A height equal to the level counts as land, as in CalculateLandscape, but coast is not told
// apart here.
uint8_t ProjectVarnek::GetTileByHeight(float height, float level)
{
    return height < level ? WATER : FOREST;
}

} // namespace worldgen
