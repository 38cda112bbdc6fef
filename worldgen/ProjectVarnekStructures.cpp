// Phases 3 to 6 of a block: towns on the coast, taverns and villages on the land routes between towns, castles made
// out of villages; and the stamping of structure footprints into the grid and the block pathfinder.

#include <algorithm>

#include "platform/Numbers.h"
#include "worldgen/ProjectVarnek.h"

namespace worldgen {

namespace {

using Tile = WorldGenerator::Tile;

constexpr uint8_t WATER = WorldGenerator::WATER;
constexpr uint8_t GROUND = WorldGenerator::GROUND;
constexpr uint8_t FOREST = WorldGenerator::FOREST;
constexpr uint8_t TOWN = WorldGenerator::TOWN;
constexpr uint8_t VILLAGE = WorldGenerator::VILLAGE;
constexpr uint8_t TAVERN = WorldGenerator::TAVERN;
constexpr uint8_t CASTLE = WorldGenerator::CASTLE;

float Squared(int32_t range)
{
    return static_cast<float>(range * range);
}

// The limit is a squared distance and the test is strict: a tile exactly at the limit is not
// within it. An empty list gives false.
bool AnyWithin(const std::vector<Tile>& tiles, const Tile& tile, float sqrLimit)
{
    for (const Tile& t : tiles)
        if (Tile::SqrDistance(tile, t) < sqrLimit)
            return true;
    return false;
}

} // namespace

// Changes the grid type and the pathfinder layers together; altering only one would let searches
// disagree with the grid. The cell's weight is left as it was. Callers pass cells they found to be
// water.
void ProjectVarnek::ConvertToGround(int32_t x, int32_t y, Block& block, GridPathfinder& pathfinder)
{
    block.SetTile(x, y, GROUND);
    pathfinder.RemoveLayer(x, y, WATER_LAYER);
    pathfinder.AddLayer(x, y, GROUND_LAYER);
}

// The tile must carry its final type, as that type is stamped on the top cells too. Only those top
// cells are made obstacles here. Towns ask for access and get a bridge; castles do not, since
// their sites have no water within two cells.
void ProjectVarnek::SetBigStructure(const Tile& tile, Block& block, GridPathfinder& pathfinder, bool access)
{
    block.SetTile(tile);
    ClearLandscape(tile, block, BIG_STRUCTURE_RANGE);
    for (const Tile& cell : block.GetTopTiles(tile.x, tile.y, 1, 1)) {
        block.SetTile(cell.x, cell.y, tile.type);
        pathfinder.AddLayer(cell.x, cell.y, OBSTACLE_LAYER);
    }
    if (!access)
        return;
    for (const Tile& cell : block.GetBottomTiles(tile.x, tile.y, 1))
        if (cell.type == WATER)
            ConvertToGround(cell.x, cell.y, block, pathfinder);
    // A land bridge from the town's door to the middle of its island.
    const Tile centre = block.center();
    // The search may cross water, and the water cells it uses become land. As each town is tied to
    // the same centre, the later land searches between towns have a route to find. Without a path
    // the town stays, but gets no bridge.
    const std::vector<grid::Pathfinder::Point>* path =
        pathfinder.GetPath({tile.x, tile.y + 1}, {centre.x, centre.y}, LAND_WATER_MASK);
    if (!path)
        return;
    // Copied because ConvertToGround edits the pathfinder that handed out the path.
    const std::vector<grid::Pathfinder::Point> cells = *path;
    for (const auto& p : cells)
        if (block.GetType(p.x, p.y) == WATER)
            ConvertToGround(p.x, p.y, block, pathfinder);
}

// Covers the tile and the cell to its right, and blocks three cells: for (10, 10) these are (11,
// 10), (10, 9) and (11, 9). The anchor gets no obstacle here, so paths can still end on it. There
// is no bounds test; callers run FitsSmallStructure first.
void ProjectVarnek::SetSmallStructure(const Tile& tile, Block& block, GridPathfinder& pathfinder, int32_t groundRange)
{
    const Tile right(tile.x + 1, tile.y, tile.type);
    ClearLandscape(tile, block, STRUCTURE_RANGE);
    ClearLandscape(right, block, STRUCTURE_RANGE);
    block.SetTile(tile);
    block.SetTile(right);
    pathfinder.AddLayer(tile.x, tile.y - 1, OBSTACLE_LAYER);
    pathfinder.AddLayer(tile.x + 1, tile.y, OBSTACLE_LAYER);
    pathfinder.AddLayer(tile.x + 1, tile.y - 1, OBSTACLE_LAYER);
    // Listed once for each of the two cells: a water cell near both is converted twice, and the second flip of the
    // ground bit leaves it without bits. Generated worlds depend on this.
    std::vector<Tile> ring = block.GetTilesAround(tile.x, tile.y, groundRange);
    const std::vector<Tile> ringRight = block.GetTilesAround(right.x, right.y, groundRange);
    ring.insert(ring.end(), ringRight.begin(), ringRight.end());
    for (const Tile& cell : ring)
        if (cell.type == WATER)
            ConvertToGround(cell.x, cell.y, block, pathfinder);
}

// On a tie the earlier tile in the list wins. An empty list gives false and leaves result
// untouched.
bool ProjectVarnek::GetClosestTile(const Tile& tile, const std::vector<Tile>& list, Tile& result)
{
    bool found = false;
    float best = 0.0f;
    for (const Tile& t : list) {
        const float d = Tile::SqrDistance(tile, t);
        if (!found || d < best) {
            best = d;
            result = t;
            found = true;
        }
    }
    return found;
}

// Because best starts at zero and the test is strict, a tile at distance zero is not picked: a
// list holding only the tile's own position gives false, like an empty one.
bool ProjectVarnek::GetFurtherTile(const Tile& tile, const std::vector<Tile>& list, Tile& result)
{
    bool found = false;
    float best = 0.0f;
    for (const Tile& t : list) {
        const float d = Tile::SqrDistance(tile, t);
        if (d > best) {
            best = d;
            result = t;
            found = true;
        }
    }
    return found;
}

int32_t ProjectVarnek::GetTilesCountByTypeInRange(const Tile& tile, const Block& block, uint8_t type, int32_t range)
{
    int32_t count = 0;
    block.VisitTilesAround(tile.x, tile.y, range, [&](const Tile& t) {
        count += t.type == type ? 1 : 0;
        return true;
    });
    return count;
}

// ---- Towns -------------------------------------------------------------------------------------------------------

std::vector<Tile> ProjectVarnek::GenerateTowns(Block& block, GridPathfinder& pathfinder)
{
    std::vector<Tile> candidates;
    for (const Tile& cell : block.coast) {
        const std::vector<Tile> around = block.GetTilesAround(cell.x, cell.y, 1);
        // Fewer than eight neighbours means the cell lies on the block's edge, where no town is
        // placed.
        if (around.size() != 8)
            continue;
        const auto water = std::count_if(around.begin(), around.end(), [](const Tile& t) { return t.type == WATER; });
        // A cell on a straight shore has three water neighbours out of eight and is rejected. One
        // or two are left where the shore bends around the water, so most neighbours of a town are
        // land.
        if (water == 1 || water == 2)
            candidates.push_back(cell);
    }
    std::vector<Tile> towns;
    while (GenetareTown(candidates, pathfinder, towns))
        SetBigStructure(towns.back(), block, pathfinder, true);
    return towns;
}

// Draws candidates at random until one is far enough from the other towns. Each is removed once
// tried, which is final: towns only grows, so a tile too close now stays too close. False ends the
// loop in GenerateTowns.
bool ProjectVarnek::GenetareTown(std::vector<Tile>& candidates, GridPathfinder& pathfinder, std::vector<Tile>& towns)
{
    while (!candidates.empty()) {
        const int32_t i = RandomRange(0, static_cast<int32_t>(candidates.size()));
        const Tile candidate = candidates[i];
        candidates.erase(candidates.begin() + i);
        if (CheckTownLocation(candidate, towns, pathfinder)) {
            towns.emplace_back(candidate.x, candidate.y, TOWN);
            return true;
        }
    }
    return false;
}

bool ProjectVarnek::CheckTownLocation(const Tile& tile, const std::vector<Tile>& towns, GridPathfinder&) const
{
    return !AnyWithin(towns, tile, Squared(TOWN_RANGE));
}

// ---- Taverns -----------------------------------------------------------------------------------------------------

std::vector<Tile> ProjectVarnek::GenerateTaverns(Block& block, GridPathfinder& pathfinder)
{
    std::vector<Tile> taverns;
    const std::vector<Tile>& towns = block.towns;
    if (towns.empty())
        return taverns;
    // With one town there is no route to build along, so the tavern goes to the farthest resource
    // tile, or nowhere if that is not beyond SINGLE_TAVERN_RANGE.
    if (towns.size() == 1) {
        Tile r;
        if (GetFurtherTile(towns[0], block.resources, r) &&
            Tile::SqrDistance(towns[0], r) > Squared(SINGLE_TAVERN_RANGE) && FitsSmallStructure(r, block)) {
            const Tile tavern(r.x, r.y, TAVERN);
            SetSmallStructure(tavern, block, pathfinder, SMALL_STRUCTURE_RANGE);
            taverns.push_back(tavern);
        }
        return taverns;
    }
    for (size_t i = 0; i < towns.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            const auto* found = pathfinder.GetPath({towns[i].x, towns[i].y}, {towns[j].x, towns[j].y}, LAND_MASK);
            if (!found)
                continue;
            // Copied because SetSmallStructure edits the pathfinder while sites further along are
            // still to be read.
            const std::vector<grid::Pathfinder::Point> path = *found;
            const int32_t length = static_cast<int32_t>(path.size());
            // One site for every full ten cells, else one in the middle. A path of 34 cells gives
            // k = 3 and sites 0, 10, 20; one of 19 gives k = 1 and site 9. The last index, 10 * (k
            // - 1), stays below the length.
            const int32_t k = std::max(length / 10, 1);
            std::vector<int32_t> sites;
            if (k < 2)
                sites.push_back(length / 2);
            else
                for (int32_t s = 0; s < k; ++s)
                    sites.push_back(10 * s);
            for (int32_t index : sites) {
                const auto& p = path[index];
                if (GenetareTavern(Tile(p.x, p.y, block.GetType(p.x, p.y)), block, pathfinder, taverns))
                    SetSmallStructure(taverns.back(), block, pathfinder, SMALL_STRUCTURE_RANGE);
            }
        }
    return taverns;
}

// Only decides and records; the caller stamps the tavern. The cheap spacing test runs first, and
// the visit stops at the first town or village cell so that crowded stays true.
bool ProjectVarnek::GenetareTavern(const Tile& tile, Block& block, GridPathfinder&, std::vector<Tile>& taverns)
{
    if (AnyWithin(taverns, tile, Squared(TAVERN_RANGE)))
        return false;
    bool crowded = false;
    block.VisitTilesAround(tile.x, tile.y, 2, [&crowded](const Tile& t) {
        crowded = t.type == TOWN || t.type == VILLAGE;
        return !crowded;
    });
    if (crowded)
        return false;
    if (!FitsSmallStructure(tile, block))
        return false;
    taverns.emplace_back(tile.x, tile.y, TAVERN);
    return true;
}

// ---- Villages ----------------------------------------------------------------------------------------------------

std::vector<Tile> ProjectVarnek::GenerateVillages(Block& block, GridPathfinder& pathfinder)
{
    std::vector<Tile> villages;
    const std::vector<Tile>& towns = block.towns;
    if (towns.empty())
        return villages;
    if (towns.size() == 1) {
        Tile r;
        if (GetFurtherTile(towns[0], block.resources, r) &&
            Tile::SqrDistance(towns[0], r) > Squared(SINGLE_VILLAGE_RANGE) && FitsSmallStructure(r, block)) {
            const Tile village(r.x, r.y, VILLAGE);
            SetSmallStructure(village, block, pathfinder, SMALL_STRUCTURE_RANGE);
            villages.push_back(village);
        }
        return villages;
    }
    for (size_t i = 0; i < towns.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
            const auto* path = pathfinder.GetPath({towns[i].x, towns[i].y}, {towns[j].x, towns[j].y}, LAND_MASK);
            if (!path)
                continue;
            // Read in place without a copy: the midpoint is not used again once SetSmallStructure
            // changes the pathfinder. A path of 21 cells gives index 10.
            const auto& mid = (*path)[path->size() / 2];
            if (GenerateVillage(Tile(mid.x, mid.y, block.GetType(mid.x, mid.y)), block, pathfinder, villages))
                SetSmallStructure(villages.back(), block, pathfinder, SMALL_STRUCTURE_RANGE);
        }
    return villages;
}

// Takes the first resource tile in list order that passes, not the one closest to the midpoint.
// The type is read from the grid because structures may have changed it since the list was made.
// The caller must stamp the village after the return, as stamping erases from block.resources,
// which this loop walks.
bool ProjectVarnek::GenerateVillage(const Tile& midpoint, Block& block, GridPathfinder&, std::vector<Tile>& villages)
{
    for (const Tile& r : block.resources) {
        const uint8_t type = block.GetType(r.x, r.y);
        if (type != GROUND && type != FOREST)
            continue;
        if (AnyWithin(villages, r, Squared(VILLAGE_RANGE)))
            continue;
        if (!FitsSmallStructure(r, block))
            continue;
        if (Tile::SqrDistance(midpoint, r) < Squared(MAX_RESOURCES_RANGE)) {
            villages.emplace_back(r.x, r.y, VILLAGE);
            return true;
        }
    }
    return false;
}

// ---- Castles -----------------------------------------------------------------------------------------------------

std::vector<Tile> ProjectVarnek::GenerateCastles(Block& block, GridPathfinder& pathfinder)
{
    std::vector<Tile> castles;
    std::vector<Tile> candidates;
    for (const Tile& village : block.villages)
        if (CheckCastleLocation(village, block))
            candidates.push_back(village);
    if (candidates.empty())
        return castles;
    const float share = static_cast<float>(block.villages.size()) / static_cast<float>(CASTLE_PER_VILLAGES);
    // At least one castle once a candidate exists. Halves round to the even number: if
    // CASTLE_PER_VILLAGES were 2, five villages would give 2.5 and so 2, seven 3.5 and so 4. Fewer
    // result if the candidates run out.
    const size_t target = static_cast<size_t>(std::max(1, platform::RoundToEvenInt(share)));
    while (castles.size() < target && !candidates.empty()) {
        const int32_t i = RandomRange(0, static_cast<int32_t>(candidates.size()));
        const Tile castle(candidates[i].x, candidates[i].y, CASTLE);
        castles.push_back(castle);
        SetBigStructure(castle, block, pathfinder, false);
        candidates.erase(candidates.begin() + i);
    }
    return castles;
}

bool ProjectVarnek::CheckCastleLocation(const Tile& tile, const Block& block) const
{
    bool water = false;
    // Stops at the first water cell, so water keeps the value true instead of being overwritten by
    // the next cell.
    block.VisitTilesAround(tile.x, tile.y, 2, [&water](const Tile& t) {
        water = t.type == WATER;
        return !water;
    });
    return !water;
}

} // namespace worldgen
