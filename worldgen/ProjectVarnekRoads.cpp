// Phase 7 of a block: the road network. Land is re-weighted at random, buildings made prohibitive, and each road
// cell made cheap, so later roads follow earlier ones; last, 2 x 2 squares of road are thinned.

#include <algorithm>

#include "worldgen/ProjectVarnek.h"

namespace worldgen {

namespace {

using Tile = WorldGenerator::Tile;

constexpr uint8_t WATER = WorldGenerator::WATER;
constexpr uint8_t GROUND = WorldGenerator::GROUND;
constexpr uint8_t FOREST = WorldGenerator::FOREST;
constexpr uint8_t ROCK = WorldGenerator::ROCK;
constexpr uint8_t ROAD = WorldGenerator::ROAD;

void RemoveFirst(std::vector<Tile>& list, const Tile& tile)
{
    auto it = std::find(list.begin(), list.end(), tile);
    if (it != list.end())
        list.erase(it);
}

} // namespace

// Sets the weights, then draws roads from towns to taverns, between taverns, and to villages and
// castles. The order matters, since each road lowers weights that the next search sees. The coast
// weights must follow the main loop, which would otherwise overwrite them.
std::vector<Tile> ProjectVarnek::GenerateRoads(Block& block, GridPathfinder& pathfinder)
{
    for (int32_t x = 0; x < block.size; ++x)
        for (int32_t y = 0; y < block.size; ++y) {
            const uint8_t type = block.GetType(x, y);
            if (type == GROUND || type == FOREST)
                pathfinder.SetWeight(x, y, RandomRange(MIN_FOREST_WEIGHT, MAX_FOREST_WEIGHT));
            else if (type != WATER)
                pathfinder.SetWeight(x, y, STRUCTURE_WEIGHT);
        }
    // Town anchors stand on the coast, so they weigh this too.
    for (const Tile& tile : block.coast)
        pathfinder.SetWeight(tile.x, tile.y, ROAD_COAST_WEIGHT);

    std::vector<Tile> result;
    auto append = [&result](const std::vector<Tile>& road) { result.insert(result.end(), road.begin(), road.end()); };

    for (const Tile& town : block.towns) {
        // A fresh copy for each town, from which unreachable taverns are struck one by one. The
        // loop ends at the first road made or when the copy is empty.
        std::vector<Tile> candidates = block.taverns;
        Tile target;
        while (GetClosestTile(town, candidates, target)) {
            if (auto road = CreateRoad(town, target, block, pathfinder)) {
                append(*road);
                break;
            }
            RemoveFirst(candidates, target);
        }
    }
    // Having j < i takes each pair once: three taverns give (1, 0), (2, 0) and (2, 1).
    for (size_t i = 0; i < block.taverns.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            CreateRoad(block.taverns[i], block.taverns[j], block, pathfinder);
    // Villages, then castles, each from the nearest town that a road can reach.
    for (const std::vector<Tile>* destinations : {&block.villages, &block.castles})
        for (const Tile& destination : *destinations) {
            std::vector<Tile> candidates = block.towns;
            Tile town;
            while (GetClosestTile(destination, candidates, town)) {
                if (auto road = CreateRoad(town, destination, block, pathfinder)) {
                    append(*road);
                    break;
                }
                RemoveFirst(candidates, town);
            }
        }
    OptimizeRoad(result, block);
    return result;
}

// Gives nullopt only when there is no land path. Building cells on the path are left out of the
// result, but cells that were road before are included, so a stretch shared by two roads is
// returned for both.
std::optional<std::vector<Tile>> ProjectVarnek::CreateRoad(const Tile& from, const Tile& to, Block& block,
                                                           GridPathfinder& pathfinder)
{
    const auto* found = pathfinder.GetPath({from.x, from.y}, {to.x, to.y}, LAND_MASK);
    if (!found)
        return std::nullopt;
    // Copied because CreateRoadTile changes weights in the pathfinder while the path is still
    // being walked.
    const std::vector<grid::Pathfinder::Point> path = *found;
    std::vector<Tile> road;
    for (const auto& p : path) {
        const Tile tile = CreateRoadTile(p.x, p.y, block, pathfinder);
        if (tile.type == ROAD)
            road.push_back(tile);
    }
    return road;
}

Tile ProjectVarnek::CreateRoadTile(int32_t x, int32_t y, Block& block, GridPathfinder& pathfinder)
{
    uint8_t type = block.GetType(x, y);
    if (type == GROUND || type == FOREST || type == ROCK) {
        block.SetTile(x, y, ROAD);
        pathfinder.SetWeight(x, y, ROAD_WEIGHT);
        type = ROAD;
    }
    ClearLandscape(x, y, block, ROAD_RANGE);
    return {x, y, type};
}

void ProjectVarnek::OptimizeRoad(std::vector<Tile>& road, Block& block)
{
    // Start corners of the four 2 x 2 squares that hold the cell: for (5, 5) they are (5, 5), (4,
    // 4), (4, 5) and (5, 4). A square counts as full only if all four cells are road, and the grid
    // is read again after each removal.
    static constexpr int32_t offsets[4][2] = {{0, 0}, {-1, -1}, {-1, 0}, {0, -1}};
    // The position advances after every entry, even when removals shifted the list under it.
    for (size_t index = 0; index < road.size(); ++index) {
        const Tile tile = road[index];
        for (const auto& o : offsets) {
            const std::vector<Tile> area = block.GetArea(tile.x + o[0], tile.y + o[1], 2, ROAD);
            if (area.size() != 4)
                continue;
            const Tile opened = OptimizeRoadSquare(area, block);
            block.SetTile(opened.x, opened.y, GROUND);
            RemoveFirst(road, opened);
        }
    }
}

// Picks the cell with the fewest road links leading out of the square, the first one on a tie:
// links of 1, 0, 2, 0 give the second cell. The other three still touch each other in an L, so
// removing a cell without outside links cuts nothing off. The square must not be empty.
Tile ProjectVarnek::OptimizeRoadSquare(const std::vector<Tile>& square, const Block& block)
{
    Tile best = square.front();
    size_t bestLinks = SIZE_MAX;
    for (const Tile& cell : square) {
        size_t links = 0;
        for (const Tile& next : block.GetConnectedTiles(cell.x, cell.y, ROAD))
            if (std::find(square.begin(), square.end(), next) == square.end())
                ++links;
        if (links < bestLinks) {
            bestLinks = links;
            best = cell;
        }
    }
    return best;
}

} // namespace worldgen
