// Phases 8 to 12 of a block: dungeons in the wilderness with tracks to the nearest building, village props and
// signposts at road junctions, reefs in open sea, treasure spots, and rocks in deep forest.

#include <algorithm>

#include "foundation/Utils.h"
#include "platform/Maths.h"
#include "worldgen/ProjectVarnek.h"

namespace worldgen {

namespace {

using Tile = WorldGenerator::Tile;

constexpr uint8_t WATER = WorldGenerator::WATER;
constexpr uint8_t GROUND = WorldGenerator::GROUND;
constexpr uint8_t FOREST = WorldGenerator::FOREST;
constexpr uint8_t ROCK = WorldGenerator::ROCK;
constexpr uint8_t REEF = WorldGenerator::REEF;
constexpr uint8_t PROPS = WorldGenerator::PROPS;
constexpr uint8_t POINTER = WorldGenerator::POINTER;
constexpr uint8_t ROAD = WorldGenerator::ROAD;
constexpr uint8_t DUNGEON = WorldGenerator::DUNGEON;
constexpr uint8_t TREASURE = WorldGenerator::TREASURE;

} // namespace

// ---- Dungeons ----------------------------------------------------------------------------------------------------

float ProjectVarnek::MaxDistanceComparer::GetMinDistance(const Tile& tile) const
{
    // Squared distance to the nearest point. Infinity is the starting value, so with no points
    // every tile gets the same key.
    float best = platform::kInfinity;
    for (const Tile& p : points)
        best = std::min(best, Tile::SqrDistance(tile, p));
    return best;
}

// A negative result puts a first, so the tile farther from its nearest point leads: minima of 25
// and 9 put the 25 ahead. GenerateDungeons sorts its keys the same way.
int ProjectVarnek::MaxDistanceComparer::Compare(const Tile& a, const Tile& b) const
{
    const float da = GetMinDistance(a);
    const float db = GetMinDistance(b);
    if (da == db)
        return 0;
    return da > db ? -1 : 1;
}

std::vector<Tile> ProjectVarnek::GenerateDungeons(Block& block, GridPathfinder& pathfinder)
{
    std::vector<Tile> points;
    for (const std::vector<Tile>* list : {&block.towns, &block.villages, &block.taverns, &block.castles})
        points.insert(points.end(), list->begin(), list->end());

    // Keys worked out once; equal keys keep their resource order.
    const MaxDistanceComparer comparer(points);
    std::vector<std::pair<float, Tile>> keyed;
    for (const Tile& r : block.resources)
        keyed.emplace_back(comparer.GetMinDistance(r), r);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // A separate list, because SetSmallStructure clears landscape and so erases from
    // block.resources while dungeons are still being placed.
    std::vector<Tile> candidates;
    for (const auto& [key, tile] : keyed)
        candidates.push_back(tile);

    std::vector<Tile> dungeons;
    while (GenerateDungeon(candidates, dungeons, block)) {
        SetSmallStructure(dungeons.back(), block, pathfinder, SMALL_STRUCTURE_RANGE);
        // Tested after the dungeon is added, so the cap is one more than the number of villages:
        // no village allows one dungeon, two allow three.
        if (dungeons.size() > block.villages.size())
            break;
    }
    for (const Tile& dungeon : dungeons) {
        Tile target;
        if (GetClosestTile(dungeon, points, target))
            GenerateTrack(dungeon, target, block, pathfinder);
    }
    return dungeons;
}

// Takes the most remote candidate left that fits and keeps its distance from the dungeons already
// chosen. Each one tried is removed, accepted or not, so the next call goes on where this one
// stopped; false means the list has run out.
bool ProjectVarnek::GenerateDungeon(std::vector<Tile>& candidates, std::vector<Tile>& dungeons, const Block& block)
{
    const float limit = static_cast<float>(DUNGEON_RANGE * DUNGEON_RANGE);
    while (!candidates.empty()) {
        const Tile candidate = candidates.front();
        candidates.erase(candidates.begin());
        if (!FitsSmallStructure(candidate, block))
            continue;
        const bool crowded = std::any_of(dungeons.begin(), dungeons.end(),
                                         [&](const Tile& d) { return Tile::SqrDistance(candidate, d) < limit; });
        if (!crowded) {
            dungeons.emplace_back(candidate.x, candidate.y, DUNGEON);
            return true;
        }
    }
    return false;
}

// Leaves plain ground, not road: forest and rock on the path and one cell around it become GROUND,
// and ClearLandscape drops resources near it. The search may cross water, hence the stop in the
// loop.
void ProjectVarnek::GenerateTrack(const Tile& from, const Tile& to, Block& block, GridPathfinder& pathfinder)
{
    const auto* found = pathfinder.GetPath({from.x, from.y}, {to.x, to.y}, LAND_WATER_MASK);
    if (!found)
        return;
    const std::vector<grid::Pathfinder::Point> path = *found;
    // The path runs from the building back to the dungeon; the track ends at the first water.
    for (const auto& p : path) {
        if (block.GetType(p.x, p.y) == WATER)
            break;
        ClearLandscape(p.x, p.y, block, 1);
    }
}

// ---- Props and signposts -----------------------------------------------------------------------------------------

int32_t ProjectVarnek::GetRoadMask(int32_t x, int32_t y, const Block& block)
{
    auto road = [&block](int32_t cx, int32_t cy) {
        return block.LocalContains(cx, cy) && block.GetType(cx, cy) == ROAD;
    };
    // One bit per side: 1 for y - 1, 2 for x + 1, 4 for y + 1, 8 for x - 1. Roads at y - 1, x + 1
    // and y + 1 give 1 + 2 + 4 = 7.
    int32_t mask = 0;
    if (road(x, y - 1))
        mask |= 1;
    if (road(x + 1, y))
        mask |= 2;
    if (road(x, y + 1))
        mask |= 4;
    if (road(x - 1, y))
        mask |= 8;
    return mask;
}

void ProjectVarnek::GenerateProps(Block& block)
{
    for (const Tile& village : block.villages)
        for (const Tile& cell : block.GetTilesInRange(village.x, village.y, VILLAGE_PROPS_RANGE))
            if (cell.type == GROUND && block.CheckTilesAround(cell.x, cell.y, 1, {GROUND, FOREST})) {
                ClearLandscape(cell, block, PROPS_RANGE);
                block.SetTile(cell.x, cell.y, PROPS);
                break;
            }

    std::vector<Tile> pointers;
    for (const Tile& road : block.roads) {
        int32_t sx = road.x;
        int32_t sy = road.y;
        // Three roads out of four make a junction, and the signpost goes on the side without one.
        // Mask 7 lacks the 8, so sx moves to x - 1. A full crossing, 15, has no free side and is
        // passed over like bends and straights.
        switch (GetRoadMask(road.x, road.y, block)) {
        case 7:
            sx -= 1;
            break;
        case 11:
            sy += 1;
            break;
        case 13:
            sx += 1;
            break;
        case 14:
            sy -= 1;
            break;
        default:
            continue;
        }
        // A junction on the block's edge may point out of it.
        if (block.LocalContains(sx, sy) && block.GetType(sx, sy) == GROUND)
            AddPointer(sx, sy, block, pointers);
    }
    block.SetPointers(std::move(pointers));
}

// Besides the ground and neighbour checks, a signpost must keep its distance from those already in
// pointers. The list grows as the roads are walked, so an earlier junction keeps its post and a
// later one too close gets none.
bool ProjectVarnek::AddPointer(int32_t x, int32_t y, Block& block, std::vector<Tile>& pointers)
{
    if (!block.LocalContains(x, y) || block.GetType(x, y) != GROUND)
        return false;
    if (!block.CheckTilesAround(x, y, 1, {GROUND, ROAD, FOREST}))
        return false;
    for (const Tile& p : pointers)
        if (foundation::Utils::IsRangeLow(x, y, p.x, p.y, static_cast<float>(POINTER_MIN_DISTANCE)))
            return false;
    ClearLandscape(x, y, block, POINTER_RANGE);
    block.SetTile(x, y, POINTER);
    pointers.emplace_back(x, y, POINTER);
    return true;
}

// ---- Reefs -------------------------------------------------------------------------------------------------------

void ProjectVarnek::GenerateReefs(Block& block)
{
    // One random number is drawn for each water cell before its location is looked at, so the
    // number of draws does not depend on where reefs land. Swapping the loops would hand the draws
    // to other cells.
    std::vector<Tile> reefs;
    for (int32_t x = 0; x < block.size; ++x)
        for (int32_t y = 0; y < block.size; ++y) {
            if (block.GetType(x, y) != WATER)
                continue;
            const float r = randomValue();
            if (r < REEF_RATE && CheckReefLocation(block, x, y, reefs)) {
                block.SetTile(x, y, REEF);
                reefs.emplace_back(x, y, REEF);
            }
        }
}

bool ProjectVarnek::CheckReefLocation(const Block& block, int32_t x, int32_t y, const std::vector<Tile>& reefs)
{
    bool open = true;
    // Returning false at the first cell that is not water ends the visit with open still false;
    // going on would let a later water cell overwrite it.
    block.VisitTilesAround(x, y, 2, [&open](const Tile& t) {
        open = t.type == WATER;
        return open;
    });
    if (!open)
        return false;
    for (const Tile& reef : reefs)
        if (foundation::Utils::IsRangeLow(x, y, reef.x, reef.y, static_cast<float>(REEF_RANGE)))
            return false;
    return true;
}

// ---- Treasure spots ----------------------------------------------------------------------------------------------

std::vector<Tile> ProjectVarnek::GenerateSpots(Block& block, GridPathfinder& pathfinder)
{
    // Each treasure candidate is shifted by -1, 0 or 1 on both axes. Both numbers are drawn before
    // the bounds test, so a candidate outside the block uses up two as well.
    std::vector<Tile> spots;
    for (const Tile& c : block.treasures) {
        const int32_t dx = RandomRange(-1, 2);
        const int32_t dy = RandomRange(-1, 2);
        const Tile p(c.x + dx, c.y + dy);
        if (!block.LocalContains(p.x, p.y))
            continue;
        const uint8_t type = block.GetType(p.x, p.y);
        // A spot that already touches ground is taken at once; otherwise GenerateSpot may cut a
        // passage to it, and the candidate is dropped only if that fails too. The grid gets
        // GROUND; TREASURE appears only in the returned list.
        if (type == FOREST || type == ROCK) {
            if (!CheckSpotLocation(p, block) && !GenerateSpot(p, block, pathfinder))
                continue;
            block.SetTile(p.x, p.y, GROUND);
            spots.emplace_back(p.x, p.y, TREASURE);
        } else if (type == WATER) {
            const float r = randomValue();
            // The draw has to exceed the constant, so raising WATER_SPOT_CHANCE gives fewer spots,
            // not more. The cell stays water in the grid.
            if (r > WATER_SPOT_CHANCE && CheckWaterSpotLocation(p, block))
                spots.emplace_back(p.x, p.y, TREASURE);
        }
    }
    return spots;
}

bool ProjectVarnek::CheckSpotLocation(const Tile& tile, const Block& block)
{
    for (const Tile& t : block.GetConnectedTiles(tile.x, tile.y))
        if (t.type == GROUND)
            return true;
    return false;
}

bool ProjectVarnek::CheckWaterSpotLocation(const Tile& tile, const Block& block)
{
    bool ground = false;
    block.VisitTilesAround(tile.x, tile.y, 2, [&ground](const Tile& t) {
        ground = t.type == GROUND;
        return !ground;
    });
    return !ground;
}

// Links an enclosed spot to ground nearby by turning a whole land path into GROUND. Cells are
// tried in list order and the first one reachable wins, even if another is closer. A draw that
// does not exceed SPOT_GENERATION_CHANCE gives up before any search.
bool ProjectVarnek::GenerateSpot(const Tile& tile, Block& block, GridPathfinder& pathfinder)
{
    const float r = randomValue();
    if (!(r > SPOT_GENERATION_CHANCE))
        return false;
    for (const Tile& cell : block.GetTilesAround(tile.x, tile.y, SPOT_GENERATION_RANGE)) {
        if (cell.type != GROUND)
            continue;
        const auto* path = pathfinder.GetPath({tile.x, tile.y}, {cell.x, cell.y}, LAND_MASK);
        if (!path)
            continue;
        for (const auto& p : *path)
            block.SetTile(p.x, p.y, GROUND);
        return true;
    }
    return false;
}

// ---- Rocks -------------------------------------------------------------------------------------------------------

void ProjectVarnek::GenerateRocks(Block& block)
{
    for (int32_t x = 0; x < block.size; ++x)
        for (int32_t y = 0; y < block.size; ++y) {
            if (block.GetType(x, y) != FOREST)
                continue;
            // Grows by one step for each rock neighbour, so two give ROCK_CHANCE + 2 *
            // ROCK_CHANCE_STEP. A neighbour that is neither rock nor forest sets it to zero and
            // ends the visit, or a later rock would raise it again.
            float chance = ROCK_CHANCE;
            block.VisitTilesAround(x, y, 1, [&chance](const Tile& t) {
                if (t.type == ROCK) {
                    chance += ROCK_CHANCE_STEP;
                } else if (t.type != FOREST) {
                    chance = 0.0f;
                    return false;
                }
                return true;
            });
            // Rocks set here count for cells visited later, so clusters grow in scan order. The
            // number is drawn even when the chance is zero.
            if (randomValue() < chance)
                block.SetTile(x, y, ROCK);
        }
}

} // namespace worldgen
