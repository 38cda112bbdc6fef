/*
 * Turns a finished generation into the world record that is queried, saved and loaded. Build
 * copies the tiles, groups each block's buildings into islands, gathers treasure spots, picks a
 * capital and marks creep around dungeons, in an order where later steps read what earlier ones
 * stored. The per-cell arrays share one row-major index, so their sizes must match the map. Load
 * reads into a temporary record, Check rejects one whose structure cannot be used, and Mend
 * repairs single values only after that. The road queries step from cell to cell along ROAD tiles.
 */
#include "worldgen/WorldMapData.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "grid/GridPathfinder.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"

namespace worldgen {

namespace {

using Tile = WorldGenerator::Tile;
using MapElement = WorldMapData::MapElement;

constexpr uint8_t WATER = WorldGenerator::WATER;
constexpr uint8_t GROUND = WorldGenerator::GROUND;
constexpr uint8_t POINTER = WorldGenerator::POINTER;
constexpr uint8_t ROAD = WorldGenerator::ROAD;
constexpr uint8_t TOWN = WorldGenerator::TOWN;
constexpr uint8_t VILLAGE = WorldGenerator::VILLAGE;
constexpr uint8_t TAVERN = WorldGenerator::TAVERN;
constexpr uint8_t CASTLE = WorldGenerator::CASTLE;
constexpr uint8_t DUNGEON = WorldGenerator::DUNGEON;

// TOWN to DUNGEON are consecutive values, 11 to 15, so a range test covers them; POINTER, at 6,
// lies apart and is tested by itself. A new building type outside that range needs its own test
// here.
bool IsBuildingTile(uint8_t tile)
{
    return tile == POINTER || (tile >= TOWN && tile <= DUNGEON);
}

// What a world of this many cells a side can hold: far more than the generator makes (a world of 256 cells a side
// has a few dozen islands and a few hundred treasure spots), and few enough that the scenes that walk them each
// frame stay quick.
size_t MostIslands(int32_t side)
{
    // A side of 256 allows 65536 / 64 = 1024 islands; up to a side of 64 the minimum of 64
    // applies. The factors are widened first so the product is not formed in int32_t.
    return std::max<size_t>(64, static_cast<size_t>(side) * static_cast<size_t>(side) / 64);
}

size_t MostTreasures(int32_t side)
{
    return std::max<size_t>(64, static_cast<size_t>(side) * static_cast<size_t>(side) / 16);
}

// The tile bytes the generator lays.
bool IsKnownTile(uint8_t tile)
{
    // Accepts 0 to 6, 10, 11 to 15 and 20, so bytes such as 7 or 16 make Check refuse a save.
    return tile <= POINTER || tile == ROAD || IsBuildingTile(tile) || tile == WorldGenerator::TREASURE;
}

// The member pointer selects which building list to gather. Elements are copied in island order,
// so changing the result leaves the islands as they were.
std::vector<MapElement> Join(const std::vector<WorldMapData::Island>& islands,
                             std::vector<MapElement> WorldMapData::Island::*list)
{
    std::vector<MapElement> joined;
    for (const auto& island : islands)
        joined.insert(joined.end(), (island.*list).begin(), (island.*list).end());
    return joined;
}

} // namespace

float WorldMapData::Coordinate::SqrDistance(const Coordinate& a, const Coordinate& b)
{
    const float dx = static_cast<float>(a.x) - static_cast<float>(b.x);
    const float dy = static_cast<float>(a.y) - static_cast<float>(b.y);
    return dx * dx + dy * dy;
}

WorldMapData::Point WorldMapData::Island::mapLocation() const
{
    // Without towns, the first building of the first non-empty list stands for the island,
    // villages before castles and so on; an island with no buildings at all gives a default point.
    if (towns.empty()) {
        for (const auto* list : {&villages, &castles, &taverns, &dungeons, &pointers})
            if (!list->empty())
                return list->front().mapPoint();
        return {};
    }
    int64_t sx = 0;
    int64_t sy = 0;
    for (const MapElement& town : towns) {
        sx += town.x;
        sy += town.y;
    }
    const float n = static_cast<float>(towns.size());
    // The mean of the town cells, halves rounded to the even neighbour: towns at (10, 4) and (13,
    // 5) average (11.5, 4.5) and give (12, 4).
    return {platform::RoundToEvenInt(static_cast<float>(sx) / n), platform::RoundToEvenInt(static_cast<float>(sy) / n)};
}

int32_t WorldMapData::Crossroad::routes() const
{
    int32_t count = 0;
    // Only the four arms count, not the centre cell: a straight road gives 2, a T-junction 3.
    for (const Tile* arm : {&top, &right, &down, &left})
        if (arm->type == ROAD)
            ++count;
    return count;
}

WorldMapData::WorldMapData(const WorldGenerator& generator)
{
    Build(generator.worldSize(), generator.tilesmap(), generator.blocks());
}

WorldMapData::WorldMapData(int32_t worldSize, const Array2D<uint8_t>& tiles,
                           const std::vector<WorldGenerator::Block>& blocks)
{
    Build(worldSize, tiles, blocks);
}

size_t WorldMapData::Index(int32_t x, int32_t y) const
{
    // Cells are stored row by row: at width 100, (3, 2) is 2 * 100 + 3 = 203. The assert is gone
    // in builds with NDEBUG, so callers test Contains first when a cell may lie outside.
    assert(Contains(x, y));
    return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
}

void WorldMapData::Build(int32_t worldSize, const Array2D<uint8_t>& tiles,
                         const std::vector<WorldGenerator::Block>& blocks)
{
    width = worldSize;
    height = worldSize;
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    tilesData.assign(cells, WATER);
    elementsData.assign(cells, 0);
    fogsMap.assign(cells, DEFAULT_FOG);
    creepsMap.assign(cells, 0);
    // Has to run before CollectTreasures, which reads tile types back through GetTile. Cells that
    // the source array lacks become WATER, so worldSize alone decides the map's extent.
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            tilesData[Index(x, y)] = tiles.Contains(x, y) ? tiles(x, y) : WATER;
    AssignIslands(blocks);
    CollectTreasures(blocks);
    digging.clear();
    ChooseCapital();
    GenerateCreep();
}

void WorldMapData::AssignIslands(const std::vector<WorldGenerator::Block>& blocks)
{
    islands.clear();
    for (const WorldGenerator::Block& block : blocks) {
        // One pathfinder per block, in block-local cells, so buildings of two blocks never share
        // an island.
        grid::GridPathfinder pathfinder(block.size, block.size);
        for (int32_t x = 0; x < block.size; ++x)
            for (int32_t y = 0; y < block.size; ++y) {
                const uint8_t type = block.GetType(x, y);
                if (type != WATER) {
                    pathfinder.AddLayer(x, y, GROUND_LAYER);
                    // Every land cell is ground, and land that is neither bare ground nor road is
                    // an obstacle as well, so a building cell carries both layers.
                    if (type != GROUND && type != ROAD)
                        pathfinder.AddLayer(x, y, OBSTACLE_LAYER);
                } else {
                    pathfinder.AddLayer(x, y, WATER_LAYER);
                }
            }

        std::vector<Island> found;
        const std::pair<const std::vector<Tile>*, std::vector<MapElement> Island::*> kinds[] = {
            {&block.towns, &Island::towns},       {&block.villages, &Island::villages},
            {&block.castles, &Island::castles},   {&block.taverns, &Island::taverns},
            {&block.dungeons, &Island::dungeons}, {&block.pointers, &Island::pointers}};
        // Runs parallel to kinds: both tables must keep the same order, since index k picks the
        // list and the type written into it.
        const uint8_t types[] = {TOWN, VILLAGE, CASTLE, TAVERN, DUNGEON, POINTER};
        // Towns come first because the search below only joins islands that already have one. A
        // town with no path to an earlier one opens a new island; any other building that reaches
        // no town gets an island of its own, even if a path leads to another such building.
        for (size_t k = 0; k < std::size(kinds); ++k) {
            for (const Tile& building : *kinds[k].first) {
                Island* island = nullptr;
                // Only islands with towns gather other buildings.
                for (Island& candidate : found)
                    if (!candidate.towns.empty() &&
                        pathfinder.GetPath(candidate.location, {building.x, building.y}, ISLAND_MASK)) {
                        island = &candidate;
                        break;
                    }
                if (!island) {
                    found.emplace_back();
                    island = &found.back();
                    // Kept in block-local cells, as the pathfinder expects; the elements get the
                    // block's position added and are in world cells. mapLocation is computed from
                    // the elements.
                    island->location = {building.x, building.y};
                }
                (island->*kinds[k].second).emplace_back(block.x + building.x, block.y + building.y, types[k]);
            }
        }
        islands.insert(islands.end(), found.begin(), found.end());
    }
}

void WorldMapData::CollectTreasures(const std::vector<WorldGenerator::Block>& blocks)
{
    treasures.clear();
    std::unordered_set<size_t> taken;
    for (const WorldGenerator::Block& block : blocks)
        for (const Tile& spot : block.treasures) {
            const int32_t x = block.x + spot.x;
            const int32_t y = block.y + spot.y;
            if (!Contains(x, y))
                continue;
            // insert reports false for a cell already taken, so a spot shared by two blocks is
            // listed once. Its type is the tile of the merged map, not the type in the block's
            // list.
            if (taken.insert(Index(x, y)).second)
                treasures.emplace_back(x, y, GetTile(x, y));
        }
}

void WorldMapData::ChooseCapital()
{
    capital.reset();
    auto most = [this](std::vector<MapElement> Island::*list) -> Island* {
        Island* best = nullptr;
        // The strict comparison below starts from 0, so an empty list never wins and a tie goes to
        // the earlier island: castle counts 0, 2, 2 pick the second island.
        size_t count = 0;
        for (Island& island : islands)
            if ((island.*list).size() > count) {
                count = (island.*list).size();
                best = &island;
            }
        return best;
    };
    std::vector<MapElement> Island::*list = &Island::castles;
    Island* island = most(list);
    // No island has a castle, so the one with the most villages is used; with no villages either,
    // the world stays without a capital.
    if (!island) {
        list = &Island::villages;
        island = most(list);
    }
    if (!island)
        return;
    std::vector<MapElement>& candidates = island->*list;
    const Point centre = island->mapLocation();
    size_t best = 0;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const float d = grid::Pathfinder::Point::SqrDistance(candidates[i].mapPoint(), centre);
        if (i == 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // Copied before the erase, which shifts the elements behind it. From here on the capital is in
    // no island list, so code that looks for buildings has to consider it separately, as
    // GetConnectedElement does.
    capital = candidates[best];
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
    island->startLocation = true;
}

void WorldMapData::GenerateCreep()
{
    // Four columns by three rows, one column further to the right than to the left: a dungeon at
    // (10, 10) marks x 9 to 12 and y 9 to 11, cut at the map's edge.
    for (const MapElement& dungeon : GetDungeons())
        for (int32_t dx = -1; dx <= 2; ++dx)
            for (int32_t dy = -1; dy <= 1; ++dy)
                if (Contains(dungeon.x + dx, dungeon.y + dy))
                    creepsMap[Index(dungeon.x + dx, dungeon.y + dy)] = DUNGEON_CREEP;
}

bool WorldMapData::SetFog(int32_t x, int32_t y, uint8_t value)
{
    // The cell must be on the map. The result tells the caller whether anything changed, so
    // setting the same value twice in a row returns false the second time.
    uint8_t& cell = fogsMap[Index(x, y)];
    if (cell == value)
        return false;
    cell = value;
    return true;
}

std::vector<MapElement> WorldMapData::GetTowns() const
{
    return Join(islands, &Island::towns);
}

std::vector<MapElement> WorldMapData::GetVillages() const
{
    return Join(islands, &Island::villages);
}

std::vector<MapElement> WorldMapData::GetCastles() const
{
    return Join(islands, &Island::castles);
}

std::vector<MapElement> WorldMapData::GetTaverns() const
{
    return Join(islands, &Island::taverns);
}

std::vector<MapElement> WorldMapData::GetDungeons() const
{
    return Join(islands, &Island::dungeons);
}

WorldMapData::Point WorldMapData::GetCapitalSpawnPoint() const
{
    // The cell directly below the capital, since y grows downwards; without a capital the point is
    // fixed at (0, 1).
    return capital ? Point(capital->x, capital->y + 1) : Point(0, 1);
}

std::vector<Tile> WorldMapData::GetTilesAround(int32_t x, int32_t y, int32_t range) const
{
    std::vector<Tile> tiles;
    // The extra half rounds the disc: range 1 has a limit of 2.25 and keeps all 8 neighbours,
    // range 2 has 6.25 and drops the corners, whose squared distance is 8.
    const float limit = (static_cast<float>(range) + 0.5f) * (static_cast<float>(range) + 0.5f);
    for (int32_t dx = -range; dx <= range; ++dx)
        for (int32_t dy = -range; dy <= range; ++dy) {
            const int32_t cx = x + dx;
            const int32_t cy = y + dy;
            if ((dx != 0 || dy != 0) && Contains(cx, cy) && static_cast<float>(dx * dx + dy * dy) < limit)
                tiles.emplace_back(cx, cy, GetTile(cx, cy));
        }
    return tiles;
}

std::vector<Tile> WorldMapData::GetTilesBlock(int32_t left, int32_t top, int32_t size,
                                              const std::vector<uint8_t>& types) const
{
    std::vector<Tile> tiles;
    // Row by row, unlike GetTilesAround, which goes column by column. An empty types list lets
    // every tile through.
    for (int32_t y = top; y < top + size; ++y)
        for (int32_t x = left; x < left + size; ++x) {
            if (!Contains(x, y))
                continue;
            const uint8_t tile = GetTile(x, y);
            if (types.empty() || std::find(types.begin(), types.end(), tile) != types.end())
                tiles.emplace_back(x, y, tile);
        }
    return tiles;
}

WorldMapData::Crossroad WorldMapData::GetCrossroad(int32_t x, int32_t y) const
{
    auto tile = [this](int32_t cx, int32_t cy) { return Tile(cx, cy, Contains(cx, cy) ? GetTile(cx, cy) : WATER); };
    return {tile(x, y), tile(x, y - 1), tile(x + 1, y), tile(x, y + 1), tile(x - 1, y)};
}

bool WorldMapData::FindCrossroad(int32_t x, int32_t y, Crossroad& crossroad) const
{
    for (const auto& step : roadsOffsets) {
        const int32_t cx = x + step[0];
        const int32_t cy = y + step[1];
        if (!Contains(cx, cy) || GetTile(cx, cy) != ROAD)
            continue;
        // Written for each road cell tried, so the caller's crossroad may be changed even when the
        // result is false; use it only after true.
        crossroad = GetCrossroad(cx, cy);
        if (crossroad.routes() > 2)
            return true;
    }
    return false;
}

std::optional<Tile> WorldMapData::NextRoadTile(const Tile& from, const Tile& previous) const
{
    // A random first direction, then the others in turn: a start of 3 tries 3, 0, 1, 2. At a fork
    // any exit but the one to previous can come up, while a plain road has one answer. Each call
    // draws from platform::Random, whatever the number of exits.
    const int32_t k0 = platform::Random::Range(0, 4);
    for (int32_t i = 0; i < 4; ++i) {
        const auto& step = roadsOffsets[(k0 + i) % 4];
        const Tile next(from.x + step[0], from.y + step[1], ROAD);
        if (Contains(next.x, next.y) && GetTile(next.x, next.y) == ROAD && !(next == previous))
            return next;
    }
    return std::nullopt;
}

const MapElement* WorldMapData::FindElement(const std::vector<MapElement>& list, int32_t x, int32_t y)
{
    // The pointer leads into the given list and lasts only until that list changes.
    for (const MapElement& element : list)
        if (element.x == x && element.y == y)
            return &element;
    return nullptr;
}

const MapElement* WorldMapData::GetConnectedElement(const Tile& road, const Island& island) const
{
    for (const auto& step : roadsOffsets) {
        const int32_t x = road.x + step[0];
        const int32_t y = road.y + step[1];
        if (!Contains(x, y))
            continue;
        const MapElement* element = nullptr;
        // The tile byte decides which list to search. Dungeons, pointers and plain cells fall to
        // default, so a road passing them connects to nothing there.
        switch (GetTile(x, y)) {
        case TOWN:
            element = FindElement(island.towns, x, y);
            break;
        case VILLAGE:
            element = FindElement(island.villages, x, y);
            break;
        case TAVERN:
            element = FindElement(island.taverns, x, y);
            break;
        case CASTLE:
            element = FindElement(island.castles, x, y);
            if (!element && capital && capital->x == x && capital->y == y)
                element = &*capital;
            break;
        default:
            break;
        }
        if (element)
            return element;
    }
    return nullptr;
}

const MapElement* WorldMapData::FindRoadRouteElement(const Tile& origin, const Tile& direction,
                                                     const Island& island) const
{
    // The walk starts at the cell after direction and away from origin, so buildings beside
    // direction itself are not looked at unless they also touch a later cell.
    std::optional<Tile> current = NextRoadTile(direction, origin);
    if (!current)
        return nullptr;
    Tile previous = direction;
    const MapElement* found = nullptr;
    // Roads are laid as open lines, but a ring would never end the walk: no walk is longer than the map.
    const int64_t limit = static_cast<int64_t>(width) * static_cast<int64_t>(height);
    for (int64_t steps = 0; current && steps < limit; ++steps) {
        const MapElement* element = GetConnectedElement(*current, island);
        const std::optional<Tile> next = NextRoadTile(*current, previous);
        // Later finds replace earlier ones, so the result is the last building passed on the way,
        // not the nearest. Forks are taken at random, so two calls may end at different buildings.
        if (element)
            found = element;
        previous = *current;
        current = next;
    }
    return found;
}

std::string WorldMapData::Save() const
{
    return platform::json::Write(*this);
}

platform::LoadResult WorldMapData::Load(std::string_view text, WorldMapData& out, std::string_view source)
{
    // A local record takes the data, and out is assigned only at the end, so a failed load leaves
    // it as it was.
    WorldMapData data;
    std::vector<std::string> absent;
    platform::LoadResult result = platform::json::Read(text, data, source, platform::json::ReadOptions::Saved(&absent));
    if (!result)
        return result;
    platform::LoadError error{std::string(source), {}, {}};
    // Check has to pass before Mend, which looks up the capital's tile and uses width to number
    // cells.
    if (!data.Check(error.field, error.message))
        return error;
    // A world without a capital writes it as null; whoever needs one says so. Saves written before records carried
    // their save's number lack it.
    std::erase(absent, "capital");
    std::erase(absent, "generation");
    platform::json::ReportAbsent(absent, source, result);
    data.Mend(source, result);
    out = std::move(data);
    return result;
}

void WorldMapData::Mend(std::string_view source, platform::LoadResult& result)
{
    for (size_t i = 0; i < islands.size(); ++i) {
        Island& island = islands[i];
        const std::pair<const char*, std::vector<MapElement>*> lists[] = {
            {"towns", &island.towns},     {"villages", &island.villages}, {"castles", &island.castles},
            {"taverns", &island.taverns}, {"dungeons", &island.dungeons}, {"pointers", &island.pointers}};
        const uint8_t types[] = {TOWN, VILLAGE, CASTLE, TAVERN, DUNGEON, POINTER};
        for (size_t k = 0; k < std::size(lists); ++k)
            for (size_t e = 0; e < lists[k].second->size(); ++e) {
                uint8_t& type = (*lists[k].second)[e].type;
                if (type == types[k])
                    continue;
                result.Repaired(std::string(source),
                                "islands[" + platform::FormatInt(static_cast<int64_t>(i)) + "]." + lists[k].first +
                                    "[" + platform::FormatInt(static_cast<int64_t>(e)) + "].type",
                                "value " + platform::FormatInt(type) + " is not its list's, made " +
                                    platform::FormatInt(types[k]));
                type = types[k];
            }
    }
    if (capital && capital->type != CASTLE && capital->type != VILLAGE) {
        // The map tells which kind it was: a VILLAGE tile gives a village, and anything else
        // counts as a castle.
        const uint8_t tile = GetTile(capital->x, capital->y);
        const uint8_t mended = tile == VILLAGE ? VILLAGE : CASTLE;
        result.Repaired(std::string(source), "capital.type",
                        "value " + platform::FormatInt(capital->type) + " is no castle or village, made " +
                            platform::FormatInt(mended));
        capital->type = mended;
    }
    if (generation < 0) {
        result.Repaired(std::string(source), "generation",
                        "value " + platform::FormatInt(generation) + " out of range, made 0");
        generation = 0;
    }
    // Tumours are numbered on from the highest id the cells carry: one near the dungeons' value would run into it.
    // No tumour has a negative id.
    size_t cleared = 0;
    size_t negative = 0;
    for (int32_t& creep : creepsMap)
        if (creep > MAX_TUMOR_ID && creep != DUNGEON_CREEP) {
            creep = 0;
            ++cleared;
        } else if (creep < 0) {
            creep = 0;
            ++negative;
        }
    if (cleared > 0)
        result.Repaired(std::string(source), "creepsMap",
                        platform::FormatInt(static_cast<int64_t>(cleared)) + " cells with tumour ids above " +
                            platform::FormatInt(MAX_TUMOR_ID) + ", cleared of creep");
    if (negative > 0)
        result.Repaired(std::string(source), "creepsMap",
                        platform::FormatInt(static_cast<int64_t>(negative)) +
                            " cells with negative tumour ids, cleared of creep");
    // A cell is fogged (DEFAULT_FOG) or revealed (0).
    size_t fogs = 0;
    for (uint8_t& fog : fogsMap)
        if (fog > DEFAULT_FOG) {
            fog = DEFAULT_FOG;
            ++fogs;
        }
    if (fogs > 0)
        result.Repaired(std::string(source), "fogsMap",
                        platform::FormatInt(static_cast<int64_t>(fogs)) + " cells neither fogged nor revealed, fogged");
    // A cell is one treasure spot and is dug once.
    const auto dropRepeats = [&](auto& list, const char* name) {
        // x + y * width is unique for each cell because Check has put every entry inside the map.
        // The first entry of a cell stays.
        std::unordered_set<int64_t> seen;
        const auto repeated = std::erase_if(list, [&](const auto& entry) {
            return !seen.insert(static_cast<int64_t>(entry.x) + static_cast<int64_t>(entry.y) * width).second;
        });
        if (repeated > 0)
            result.Repaired(std::string(source), name,
                            platform::FormatInt(static_cast<int64_t>(repeated)) + " entries of a cell listed before, "
                                                                                  "dropped");
    };
    dropRepeats(treasures, "treasures");
    dropRepeats(digging, "digging");
    if (treasures.size() > MostTreasures(width)) {
        result.Repaired(std::string(source), "treasures",
                        platform::FormatInt(static_cast<int64_t>(treasures.size())) + " treasure spots, past the " +
                            platform::FormatInt(static_cast<int64_t>(MostTreasures(width))) +
                            " a world of this size holds; the rest dropped");
        treasures.resize(MostTreasures(width));
    }
}

bool WorldMapData::Check(std::string& field, std::string& message) const
{
    // Tested first, because the checks below derive the cell count, cell positions and limits from
    // these sides.
    if (width <= 0 || height <= 0 || width != height || width > MAX_SIDE) {
        field = "width";
        message = "a square world of 1 to " + platform::FormatInt(MAX_SIDE) + " cells a side was expected, found " +
                  platform::FormatInt(width) + " x " + platform::FormatInt(height);
        return false;
    }
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    const std::pair<const char*, size_t> arrays[] = {{"tilesData", tilesData.size()},
                                                     {"elementsData", elementsData.size()},
                                                     {"fogsMap", fogsMap.size()},
                                                     {"creepsMap", creepsMap.size()}};
    for (const auto& [name, size] : arrays)
        if (size != cells) {
            field = name;
            message = platform::FormatInt(static_cast<int64_t>(size)) + " cells, expected " +
                      platform::FormatInt(static_cast<int64_t>(cells));
            return false;
        }
    // Every tile byte is one the generator lays: the map's art, paths and zones have nothing for another.
    for (size_t i = 0; i < tilesData.size(); ++i) {
        const uint8_t tile = tilesData[i];
        if (IsKnownTile(tile))
            continue;
        field = "tilesData";
        // Undoes Index for the message: entry 203 at width 100 is x 203 % 100 = 3, y 203 / 100 =
        // 2.
        message = "cell (" + platform::FormatInt(static_cast<int64_t>(i % static_cast<size_t>(width))) + ", " +
                  platform::FormatInt(static_cast<int64_t>(i / static_cast<size_t>(width))) + ") holds " +
                  platform::FormatInt(tile) + ", which is no kind of tile";
        return false;
    }
    // Other records name an island by its place in the list, so a list longer than a world of this size holds is
    // no world's.
    if (islands.size() > MostIslands(width)) {
        field = "islands";
        message = platform::FormatInt(static_cast<int64_t>(islands.size())) + " islands, and a world of " +
                  platform::FormatInt(width) + " cells a side holds at most " +
                  platform::FormatInt(static_cast<int64_t>(MostIslands(width)));
        return false;
    }
    // Fills in field and message on failure; the callers below stop at once, so the first bad cell
    // is the one reported.
    auto inside = [&](const std::string& where, int32_t x, int32_t y) {
        if (Contains(x, y))
            return true;
        field = where;
        message = "cell (" + platform::FormatInt(x) + ", " + platform::FormatInt(y) + ") is outside the map";
        return false;
    };
    // Names the entry with its position, so the third town of the first island is reported as
    // islands[0].towns[2].
    auto elements = [&inside](const std::string& where, const std::vector<MapElement>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            if (!inside(where + "[" + platform::FormatInt(static_cast<int64_t>(i)) + "]", list[i].x, list[i].y))
                return false;
        return true;
    };
    for (size_t i = 0; i < islands.size(); ++i) {
        const std::string where = "islands[" + platform::FormatInt(static_cast<int64_t>(i)) + "].";
        const Island& island = islands[i];
        if (!elements(where + "towns", island.towns) || !elements(where + "villages", island.villages) ||
            !elements(where + "castles", island.castles) || !elements(where + "taverns", island.taverns) ||
            !elements(where + "dungeons", island.dungeons) || !elements(where + "pointers", island.pointers))
            return false;
    }
    if (!elements("treasures", treasures))
        return false;
    for (size_t i = 0; i < digging.size(); ++i)
        if (!inside("digging[" + platform::FormatInt(static_cast<int64_t>(i)) + "]", digging[i].x, digging[i].y))
            return false;
    if (capital && !inside("capital", capital->x, capital->y))
        return false;
    return true;
}

} // namespace worldgen
