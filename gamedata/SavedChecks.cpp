/*
 * Compares a scenario with its world and with the rules tables, and a battle with its scenario,
 * mends in place what disagrees and reports the mends through the caller's LoadResult. Only the
 * comparison with the world can refuse outright: the capital, the buildings and the artifact's
 * cell go through a Verdict that keeps the first refusal, and the function returns before it
 * touches the hero or other actors. After that the order of steps matters: positions are bounded
 * by the map before tiles are read, the hero is placed before gangs and knights claim cells, and
 * spots are pruned before the knights that refer to them. The battle check reads lists and a phase
 * that the other two checks may change, so it should run after them.
 */
#include "gamedata/SavedChecks.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include "gamedata/RulesTables.h"
#include "gamedata/SavedLimits.h"
#include "gamedata/ScenarioConfiguration.h"
#include "platform/Numbers.h"
#include "worldgen/WorldGenerator.h"

namespace gamedata {

namespace {

using MapElement = worldgen::WorldMapData::MapElement;
using Tiles = worldgen::WorldGenerator;

// The id a signpost names the capital by, as the map's signposts read it.
constexpr int32_t kCapitalId = -1;

// As the world clock counts them.
constexpr int32_t kTurnsPerDay = 10;

// Dropped records are told one by one up to this many, then counted in one line.
constexpr size_t kToldOneByOne = 5;

// Where walkers stand (ground and road) and where ships sail.
bool Walkable(const worldgen::WorldMapData& world, int32_t x, int32_t y)
{
    const uint8_t tile = world.GetTile(x, y);
    return tile == Tiles::GROUND || tile == Tiles::ROAD;
}

bool Sea(const worldgen::WorldMapData& world, int32_t x, int32_t y)
{
    return world.GetTile(x, y) == Tiles::WATER;
}

// Numbers cells row by row, so on a world 256 wide (3, 2) becomes 3 + 2 * 256 = 515. The key is
// unique only for cells inside the map: (256, 0) and (0, 1) would both give 256, so records
// outside have to be dropped first. The widening to 64 bits comes before the multiplication.
int64_t CellKey(const worldgen::WorldMapData& world, int32_t x, int32_t y)
{
    return static_cast<int64_t>(x) + static_cast<int64_t>(y) * world.width;
}

// How many of a kind of record a world of this many cells can hold: far more than a generated scenario places
// (a few dozen gangs on a world of 256 cells a side), and few enough that a scene holds them all at once.
size_t MostActors(const worldgen::WorldMapData& world)
{
    // A world of 256 by 256 cells gives 65536 / 64 = 1024, while one of 64 by 64 or smaller gets
    // the floor of 64. The sides are widened before they are multiplied, so the product is not
    // formed in 32 bits.
    return std::max<size_t>(64, static_cast<size_t>(world.width) * static_cast<size_t>(world.height) / 64);
}

// Builds the field paths used in messages and can be nested: Item(Item("pointers", 2) +
// ".elementsIds", 1) gives "pointers[2].elementsIds[1]".
std::string Item(const std::string& list, size_t index)
{
    return list + "[" + platform::FormatInt(static_cast<int64_t>(index)) + "]";
}

std::string Cell(int32_t x, int32_t y)
{
    return "(" + platform::FormatInt(x) + ", " + platform::FormatInt(y) + ")";
}

// The first problem that refuses the scenario; the rest would only repeat that it is not this world's.
class Verdict
{
public:
    // Keeps a view of the source name and a reference to the result, so both must outlive the
    // Verdict.
    Verdict(std::string_view source, platform::LoadResult& result) : source(source), result(result) {}

    bool refused() const { return isRefused; }
    void Refuse(const std::string& field, const std::string& message)
    {
        if (isRefused)
            return;
        isRefused = true;
        result.Add(platform::LoadError{std::string(source), field, message});
    }
    // Only reports; the caller makes the change itself. Unlike Refuse it is not limited to one
    // message, and it leaves refused() as it was.
    void Repaired(const std::string& field, const std::string& message)
    {
        result.Repaired(std::string(source), field, message);
    }

private:
    std::string_view source;
    platform::LoadResult& result;
    bool isRefused = false;
};

// The buildings of one kind: every record inside the map with an id of its own, at the cell of the world's
// building of that id. A building of the world that no record names cannot be visited: it leaves the island.
template <class T>
void CheckBuildings(worldgen::WorldMapData& world, const std::vector<T>& records,
                    std::vector<MapElement> worldgen::WorldMapData::Island::*list, const std::string& path,
                    Verdict& verdict)
{
    // Maps a record's id to its index in records, both to name the earlier holder of a duplicate
    // id and to find the record for a building below. It is complete only if the first loop
    // refused nothing, which is why the second loop tests refused() before it starts.
    std::map<int32_t, size_t> byId;
    for (size_t i = 0; i < records.size() && !verdict.refused(); ++i) {
        const T& record = records[i];
        if (!world.Contains(record.x, record.y))
            verdict.Refuse(Item(path, i), "cell " + Cell(record.x, record.y) + " is outside the map");
        else if (record.id < 0 || record.id > saved::kMaxRecordId)
            verdict.Refuse(Item(path, i), "id " + platform::FormatInt(record.id) + " names no building");
        else if (!byId.emplace(record.id, i).second)
            verdict.Refuse(Item(path, i), "id " + platform::FormatInt(record.id) + " is held by " +
                                              Item(path, byId[record.id]) + " too");
    }
    // Goes from the world to the records: each building looks up the record of its id. The pointer
    // to member picks which of the island's lists is walked, so one template serves all six kinds
    // of building.
    for (size_t island = 0; island < world.islands.size() && !verdict.refused(); ++island) {
        std::vector<MapElement>& buildings = world.islands[island].*list;
        // The index advances only at the end of the body, because an erase moves the next building
        // into the current position.
        for (size_t i = 0; i < buildings.size() && !verdict.refused();) {
            const MapElement& building = buildings[i];
            const auto found = byId.find(building.id);
            if (found == byId.end()) {
                verdict.Repaired(path, "the world's building at " + Cell(building.x, building.y) + " has id " +
                                           platform::FormatInt(building.id) +
                                           ", which no record holds; it leaves island " +
                                           platform::FormatInt(static_cast<int64_t>(island)));
                // The message above has to be built first, since building refers into the vector
                // and no longer names the same element after this erase.
                buildings.erase(buildings.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // The same id at another cell means the record was made for a different layout, so it
            // refuses the scenario instead of being repaired. Two buildings of the world with one
            // id at different cells also end here, as a single record cannot match both.
            if (const T& record = records[found->second]; record.x != building.x || record.y != building.y)
                verdict.Refuse(Item(path, found->second), "at " + Cell(record.x, record.y) +
                                                              ", but the world's building of that id stands at " +
                                                              Cell(building.x, building.y));
            ++i;
        }
    }
}

// Records that move about the map: one outside it leaves the list.
template <class T>
void DropOutside(const worldgen::WorldMapData& world, std::vector<T>& records, const std::string& path,
                 Verdict& verdict)
{
    // Walks backwards so that an erase shifts only records already looked at, and the index in
    // each message is still the one the record had on entry. The test before the decrement also
    // makes an empty list end at once without the unsigned index wrapping.
    for (size_t i = records.size(); i-- > 0;)
        if (!world.Contains(records[i].x, records[i].y)) {
            verdict.Repaired(Item(path, i),
                             "cell " + Cell(records[i].x, records[i].y) + " is outside the map, dropped");
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

// Drops the records whose cell their kind may not stand on, or that another record of the list (or the hero)
// holds; then the ones past what the world can hold. why says what is wrong with a cell, or nothing when it is fine.
template <class T, class Why>
void DropMisplaced(const worldgen::WorldMapData& world, std::vector<T>& records, const std::string& path,
                   std::unordered_set<int64_t>& taken, Why why, Verdict& verdict)
{
    // Compacts the list in one pass: kept is both the number of survivors and the place for the
    // next one. With records A, B, C and B misplaced, C moves to index 1 and the tail from index 2
    // is erased. It starts at 0 in each call, so the limit on numbers applies to each list
    // separately.
    size_t kept = 0;
    size_t dropped = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        T& record = records[i];
        std::string problem = why(record);
        // A cell is claimed only if why accepted it, so a record on a forbidden tile never blocks
        // a well-placed one. Among records on the same cell the earliest in the list stays.
        if (problem.empty() && !taken.insert(CellKey(world, record.x, record.y)).second)
            problem = "is taken by another record or the hero";
        if (problem.empty() && kept >= MostActors(world))
            problem = "is past the " + platform::FormatInt(static_cast<int64_t>(MostActors(world))) +
                      " records a world of this size holds";
        if (!problem.empty()) {
            if (++dropped <= kToldOneByOne)
                verdict.Repaired(Item(path, i), "cell " + Cell(record.x, record.y) + " " + problem + ", dropped");
            continue;
        }
        // Skips the move while nothing has been dropped yet, which would otherwise move a record
        // onto itself.
        if (kept != i)
            records[kept] = std::move(record);
        ++kept;
    }
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(kept), records.end());
    // With 8 records dropped, the first 5 have their own messages and this line counts the other
    // 3.
    if (dropped > kToldOneByOne)
        verdict.Repaired(path, "and " + platform::FormatInt(static_cast<int64_t>(dropped - kToldOneByOne)) +
                                   " more misplaced records dropped");
}

std::string TileWord(const worldgen::WorldMapData& world, int32_t x, int32_t y)
{
    return "(tile " + platform::FormatInt(world.GetTile(x, y)) + ")";
}

// The hero's cell below the capital, or where that is no land, the nearest land round the capital (the first of a
// ring, row by row); the cell below when the world has no land at all.
worldgen::WorldMapData::Point LandNearCapital(const worldgen::WorldMapData& world)
{
    const worldgen::WorldMapData::Point spawn = world.GetCapitalSpawnPoint();
    if (world.Contains(spawn.x, spawn.y) && Walkable(world, spawn.x, spawn.y))
        return spawn;
    // The search is centred on the capital itself, not on the cell below it; the spawn point
    // stands in only when the world has no capital.
    const int32_t cx = world.capital ? world.capital->x : spawn.x;
    const int32_t cy = world.capital ? world.capital->y : spawn.y;
    // Each ring is the border of a square, so ring 2 scans 5 by 5 cells and tests the 16 on its
    // edge; the inner ones belong to earlier rings. From a capital inside the map no cell is
    // further than the longer side minus one, so the bound still reaches the whole map.
    for (int32_t ring = 1; ring < std::max(world.width, world.height); ++ring)
        for (int32_t y = cy - ring; y <= cy + ring; ++y)
            for (int32_t x = cx - ring; x <= cx + ring; ++x) {
                const bool edge = y == cy - ring || y == cy + ring || x == cx - ring || x == cx + ring;
                if (edge && world.Contains(x, y) && Walkable(world, x, y))
                    return {x, y};
            }
    return spawn;
}

// Where the hero stands: on land, or on the sea aboard the rented ship. A hero stuck on a rock, a castle or the
// sea could never move again: it starts by the capital, off the ship. A ship left on land is given back.
void PlaceHero(const worldgen::WorldMapData& world, ScenarioData& scenario, Verdict& verdict)
{
    // Reads the tiles under the hero and under a rented ship, so the caller brings both inside the
    // map beforehand.
    ScenarioData::Player& player = scenario.player;
    ScenarioData::Ship& ship = scenario.ship;
    // Taken before the flags are repaired. A hero marked aboard a ship that is not rented counts
    // as ashore here, so the test below asks for land under it.
    const bool aboard = player.ship && ship.rented;
    if (player.ship && !ship.rented) {
        verdict.Repaired("player.ship", "the hero is aboard a ship that is not rented, made ashore");
        player.ship = false;
    }
    if (aboard ? !Sea(world, player.x, player.y) : !Walkable(world, player.x, player.y)) {
        const worldgen::WorldMapData::Point spawn = LandNearCapital(world);
        verdict.Repaired("player", "cell " + Cell(player.x, player.y) + " " + TileWord(world, player.x, player.y) +
                                       (aboard ? " is no sea for the ship" : " is no land to stand on") +
                                       ", the hero starts at " + Cell(spawn.x, spawn.y) + " by the capital");
        player.SetMapLocation({spawn.x, spawn.y});
        // Takes the hero off the ship but leaves the ship rented; whether the ship may stay where
        // it is gets decided separately below.
        player.ship = false;
    }
    if (ship.rented && !Sea(world, ship.x, ship.y)) {
        verdict.Repaired("ship", "cell " + Cell(ship.x, ship.y) + " " + TileWord(world, ship.x, ship.y) +
                                     " is no sea, the ship is given back");
        ship.rented = false;
        player.ship = false;
    }
}

// A signpost's slot names the building its road leads to by tile byte and id; one that names no record of that
// kind points nowhere and is emptied.
void CheckPointers(ScenarioData& scenario, Verdict& verdict)
{
    const auto ids = [](const auto& list) {
        std::set<int32_t> found;
        for (const auto& record : list)
            found.insert(record.id);
        return found;
    };
    const std::set<int32_t> towns = ids(scenario.towns);
    const std::set<int32_t> villages = ids(scenario.villages);
    const std::set<int32_t> taverns = ids(scenario.taverns);
    const std::set<int32_t> castles = ids(scenario.castles);
    for (size_t i = 0; i < scenario.pointers.size(); ++i) {
        ScenarioData::Pointer& pointer = scenario.pointers[i];
        // The type and the id of a slot sit at the same index in two arrays, so the loop stops at
        // the shorter one.
        for (size_t d = 0; d < pointer.elementsTypes.size() && d < pointer.elementsIds.size(); ++d) {
            const uint8_t type = pointer.elementsTypes[d];
            const int32_t id = pointer.elementsIds[d];
            bool named = false;
            switch (type) {
            case 0:
                // An empty slot. This continue belongs to the for loop, not the switch, so the
                // slot is passed over without a message.
                continue;
            case Tiles::TOWN:
                named = towns.contains(id);
                break;
            case Tiles::VILLAGE:
                named = villages.contains(id);
                break;
            case Tiles::TAVERN:
                named = taverns.contains(id);
                break;
            case Tiles::CASTLE:
                // The capital is named by an id of its own (-1), or in older records by its record's.
                named = castles.contains(id) || id == kCapitalId || id == scenario.capital.id;
                break;
            default:
                // A tile byte that matches no case leaves named false, so its slot is emptied
                // whatever its id is.
                break;
            }
            if (named)
                continue;
            verdict.Repaired(Item(Item("pointers", i) + ".elementsIds", d),
                             "building " + platform::FormatInt(id) + " of tile " + platform::FormatInt(type) +
                                 " is none of the scenario's, the slot is emptied");
            // Type and id are cleared together; type 0 is what marks the slot as empty the next
            // time it is read.
            pointer.elementsTypes[d] = 0;
            pointer.elementsIds[d] = 0;
        }
    }
}

} // namespace

// Changes both arguments in place: buildings without a record leave the world, and the scenario is
// repaired to fit it. On a refusal the error is in result and the scenario is as it came in, but
// buildings erased before the refusal stay erased. The return value is void, so a caller learns of
// a refusal only from result.
void CheckScenarioAgainstWorld(worldgen::WorldMapData& world, ScenarioData& scenario, std::string_view source,
                               platform::LoadResult& result)
{
    Verdict verdict(source, result);
    if (!world.capital) {
        verdict.Refuse("capital", "the world has no capital");
        return;
    }
    const MapElement& capital = *world.capital;
    // The capital's cell serves as the quick proof that scenario and world belong together, so a
    // mismatch ends the check before any building is compared or erased.
    if (scenario.capital.name.empty() || scenario.capital.x != capital.x || scenario.capital.y != capital.y) {
        verdict.Refuse("capital", "the record at " + Cell(scenario.capital.x, scenario.capital.y) +
                                      (scenario.capital.name.empty() ? ", without a name," : "") +
                                      " is not the world's capital at " + Cell(capital.x, capital.y));
        return;
    }
    using Island = worldgen::WorldMapData::Island;
    // CheckBuildings tests refused() in its loops, so after the first kind that refuses, the calls
    // for the remaining kinds read and erase nothing.
    CheckBuildings(world, scenario.towns, &Island::towns, "towns", verdict);
    CheckBuildings(world, scenario.castles, &Island::castles, "castles", verdict);
    CheckBuildings(world, scenario.taverns, &Island::taverns, "taverns", verdict);
    CheckBuildings(world, scenario.villages, &Island::villages, "villages", verdict);
    CheckBuildings(world, scenario.dungeons, &Island::dungeons, "dungeons", verdict);
    CheckBuildings(world, scenario.pointers, &Island::pointers, "pointers", verdict);
    if (!verdict.refused() && !world.Contains(scenario.artifact.x, scenario.artifact.y))
        verdict.Refuse("artifact", "cell " + Cell(scenario.artifact.x, scenario.artifact.y) + " is outside the map");
    // Everything above may refuse; everything below only repairs. Returning here keeps a refused
    // scenario from being altered to fit a world that is not its own.
    if (verdict.refused())
        return;

    ScenarioData::Player& player = scenario.player;
    // The hero comes before the ship, because a ship outside the map with the hero aboard is moved
    // to the hero's cell and needs that cell corrected already. This step looks at the map's
    // bounds alone; PlaceHero judges the tile later.
    if (!world.Contains(player.x, player.y)) {
        const worldgen::WorldMapData::Point spawn = world.GetCapitalSpawnPoint();
        verdict.Repaired("player", "cell " + Cell(player.x, player.y) + " is outside the map, the hero starts at " +
                                       Cell(spawn.x, spawn.y) + " below the capital");
        player.SetMapLocation({spawn.x, spawn.y});
    }
    ScenarioData::Ship& ship = scenario.ship;
    if (ship.rented && !world.Contains(ship.x, ship.y)) {
        if (player.ship) {
            verdict.Repaired("ship", "cell " + Cell(ship.x, ship.y) + " is outside the map, the ship comes to " +
                                         Cell(player.x, player.y) + " with the hero aboard");
            ship.SetMapLocation(player.mapPoint());
        } else {
            verdict.Repaired("ship", "cell " + Cell(ship.x, ship.y) + " is outside the map, the ship is given back");
            ship.rented = false;
        }
    }
    // Has to precede DropMisplaced, which reads tiles and builds cell keys that hold only inside
    // the map. Treasures and tumours get this bounds check but no check of their tile or of shared
    // cells.
    DropOutside(world, scenario.gangs, "gangs", verdict);
    DropOutside(world, scenario.treasures, "treasures", verdict);
    DropOutside(world, scenario.villains.knights, "villains.knights", verdict);
    DropOutside(world, scenario.villains.tumors, "villains.tumors", verdict);

    // Every actor on a cell its movement allows, one to a cell, and no more than the world can hold.
    PlaceHero(world, scenario, verdict);
    // Starts with the hero's final cell, hence after PlaceHero, and is then shared by both calls
    // below. Gangs claim their cells first, so a knight on the same cell as a gang is the one
    // dropped.
    std::unordered_set<int64_t> taken{CellKey(world, player.x, player.y)};
    DropMisplaced(
        world, scenario.gangs, "gangs", taken,
        [&](const ScenarioData::Gang& gang) -> std::string {
            const bool pirate = gang.kind == ScenarioData::Gang::Kind::Pirate;
            if (pirate ? Sea(world, gang.x, gang.y) : Walkable(world, gang.x, gang.y))
                return {};
            return TileWord(world, gang.x, gang.y) + (pirate ? " is no sea for pirates" : " is no land to stand on");
        },
        verdict);
    DropMisplaced(
        world, scenario.villains.knights, "villains.knights", taken,
        [&](const ScenarioData::FallenKnight& knight) -> std::string {
            return Walkable(world, knight.x, knight.y)
                       ? std::string()
                       : TileWord(world, knight.x, knight.y) + " is no land to stand on";
        },
        verdict);
    CheckPointers(scenario, verdict);
    for (size_t i = 0; i < scenario.towns.size(); ++i)
        if (int32_t& news = scenario.towns[i].news; news != 0) {
            // No rule gives a town news of its own.
            verdict.Repaired(Item("towns", i) + ".news",
                             "value " + platform::FormatInt(news) + " names no news, made 0");
            news = 0;
        }
    for (size_t i = 0; i < scenario.villages.size(); ++i) {
        ScenarioData::Village& village = scenario.villages[i];
        // The location is read only while the village has its sheep, so a leftover location
        // without one is neither reported nor changed.
        if (village.sheep && !world.Contains(village.sheepLocation.x, village.sheepLocation.y)) {
            verdict.Repaired(Item("villages", i) + ".sheepLocation",
                             "cell " + Cell(village.sheepLocation.x, village.sheepLocation.y) +
                                 " is outside the map, the sheep is lost");
            village.sheep = false;
            village.sheepLocation = {};
        }
    }

    std::set<int32_t> dungeonIds;
    for (const ScenarioData::Dungeon& dungeon : scenario.dungeons)
        dungeonIds.insert(dungeon.id);
    std::vector<ScenarioData::VillainsSpot>& spots = scenario.villains.spots;
    // Backwards for the same reason as in DropOutside: spots are erased along the way, and the
    // messages keep the original indices.
    for (size_t i = spots.size(); i-- > 0;) {
        ScenarioData::VillainsSpot& spot = spots[i];
        const std::string at = Item("villains.spots", i);
        if (spot.island >= static_cast<int32_t>(world.islands.size())) {
            verdict.Repaired(at + ".island", "island " + platform::FormatInt(spot.island) + " of " +
                                                 platform::FormatInt(static_cast<int64_t>(world.islands.size())) +
                                                 " is not in the world, the spot is dropped");
            spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Removes the unknown ids from the spot's own list and returns how many went. With dungeon
        // 3 in the scenario, a spot listing 3 and 9 gives unknown = 1 and keeps 3, so it stays and
        // is reported; one listing only 9 ends up empty and is dropped.
        const auto unknown = std::erase_if(spot.dungeons, [&](int32_t id) { return !dungeonIds.contains(id); });
        // Continues only for a spot that lost nothing and lists something. A spot that arrived
        // with an empty list has unknown == 0 too, and must still go on to be dropped.
        if (unknown == 0 && !spot.dungeons.empty())
            continue;
        std::string told =
            unknown > 0 ? "dropped " + platform::FormatInt(static_cast<int64_t>(unknown)) + " ids that name no dungeon"
                        : "lists no dungeon";
        if (spot.dungeons.empty()) {
            told += "; without a dungeon the spot is dropped";
            spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // The spot may be gone by now, so the message uses only at and told, which are strings of
        // their own.
        verdict.Repaired(at + ".dungeons", told);
    }
    // A knight comes from a spot of the villains: one of a spot that is gone has nowhere to return to.
    std::set<int32_t> spotIds;
    // Collected after the loop above, so a knight whose spot was just dropped is dropped with it.
    for (const ScenarioData::VillainsSpot& spot : spots)
        spotIds.insert(spot.id);
    std::vector<ScenarioData::FallenKnight>& knights = scenario.villains.knights;
    for (size_t i = knights.size(); i-- > 0;)
        if (!spotIds.contains(knights[i].spot)) {
            verdict.Repaired(Item("villains.knights", i) + ".spot",
                             "spot " + platform::FormatInt(knights[i].spot) + " is none of the villains', dropped");
            knights.erase(knights.begin() + static_cast<std::ptrdiff_t>(i));
        }

    int32_t& tumorIndex = scenario.villains.tumorIndex;
    // Starting from the saved value means the index is only ever raised: with 2 saved and creep of
    // tumour 5 on the map it becomes 5, and with 7 saved it stays 7.
    int32_t highest = tumorIndex;
    for (int32_t creep : world.creepsMap)
        if (creep != worldgen::WorldMapData::DUNGEON_CREEP)
            highest = std::max(highest, creep);
    if (highest > tumorIndex) {
        verdict.Repaired("villains.tumorIndex", "value " + platform::FormatInt(tumorIndex) +
                                                    " is below the creep of tumour " + platform::FormatInt(highest) +
                                                    ", made " + platform::FormatInt(highest));
        tumorIndex = highest;
    }
}

// Never refuses: what the tables do not know is emptied or dropped, and each such repair is
// reported. Null entries in the tables are skipped, and so is the phase check when there is no
// configuration.
void CheckScenarioAgainstRules(const RulesTables& rules, ScenarioData& scenario, std::string_view source,
                               platform::LoadResult& result)
{
    auto repaired = [&](const std::string& field, const std::string& message) {
        result.Repaired(std::string(source), field, message);
    };
    ScenarioData::Player& player = scenario.player;
    // Without a progress table the count is 0, so every slot with an id of 0 or more is emptied.
    // Negative ids pass the test below untouched.
    const auto skillsCount = static_cast<int32_t>(rules.progress ? rules.progress->skills.size() : 0);
    for (size_t i = 0; i < player.skills.size(); ++i)
        if (ScenarioData::Player::SkillData& slot = player.skills[i]; slot.id >= skillsCount) {
            repaired(Item("player.skills", i) + ".id",
                     "id " + platform::FormatInt(slot.id) + " names no skill, slot emptied");
            slot = {};
        }

    // Type by id, for the worn slots and the carried list alike. If two artifacts share an id,
    // emplace keeps the first one's type.
    std::map<int32_t, Artifact::Type> artifacts;
    for (const auto& artifact : rules.artifacts)
        if (artifact)
            artifacts.emplace(artifact->id, artifact->type);
    for (size_t i = 0; i < player.equipments.size() && i < ScenarioData::Player::EquipmentsScheme.size(); ++i) {
        // A reference, so the assignment at the end of the body empties the slot itself. Only the
        // two branches that report a problem get that far, and their messages read the old id
        // before it is overwritten.
        int32_t& id = player.equipments[i];
        if (id < 0)
            continue;
        const auto found = artifacts.find(id);
        if (found == artifacts.end())
            repaired(Item("player.equipments", i), "artifact " + platform::FormatInt(id) + " is unknown, slot emptied");
        else if (found->second != ScenarioData::Player::EquipmentsScheme[i])
            repaired(Item("player.equipments", i),
                     "artifact " + platform::FormatInt(id) + " is not worn in that slot, slot emptied");
        else
            continue;
        id = -1;
    }
    const auto unknownArtifacts = std::erase_if(player.artifacts, [&](int32_t id) { return !artifacts.contains(id); });
    if (unknownArtifacts > 0)
        repaired("player.artifacts",
                 platform::FormatInt(static_cast<int64_t>(unknownArtifacts)) + " unknown artifacts dropped");

    std::set<int32_t> scrolls;
    for (const auto& scroll : rules.magicScrolls)
        if (scroll)
            scrolls.insert(scroll->id);
    auto dropScrolls = [&](std::vector<int32_t>& list, const std::string& field) {
        const auto unknown = std::erase_if(list, [&](int32_t id) { return !scrolls.contains(id); });
        if (unknown > 0)
            repaired(field, platform::FormatInt(static_cast<int64_t>(unknown)) + " unknown scrolls dropped");
    };
    dropScrolls(player.scrolls, "player.scrolls");
    for (size_t i = 0; i < scenario.towns.size(); ++i)
        dropScrolls(scenario.towns[i].scrolls, Item("towns", i) + ".scrolls");

    // The final act begins when the hero finds the hidden artifact or the days run out; before either, a final
    // phase would end the scenario at once.
    if (scenario.phase == ScenarioData::Phase::Final && !player.artifact && rules.configuration &&
        !rules.configuration->daysLimits.empty()) {
        // The shortest of the limits is used so that a final phase which any one of them could
        // explain is left alone. The test for an empty list above is needed because min_element
        // would then return end(), which must not be dereferenced.
        const int32_t shortest =
            *std::min_element(rules.configuration->daysLimits.begin(), rules.configuration->daysLimits.end());
        // Whole days only: turn 47 is day 4 and turn 50 is day 5. With a shortest limit of 5, the
        // final phase is undone at turn 47 and kept at turn 50.
        const int32_t days = scenario.turn / kTurnsPerDay;
        if (days < shortest) {
            repaired("phase", "the final act on day " + platform::FormatInt(days) +
                                  ", without the artifact and before the shortest days limit (" +
                                  platform::FormatInt(shortest) + "), made the default");
            scenario.phase = ScenarioData::Phase::Default;
        }
    }
}

// Looks only at a battle still in process; one with any other result is kept even if its target
// has left the scenario. As gangs, knights and the phase can be changed by the scenario checks, a
// battle compared before them could pass against a target that is dropped afterwards.
void CheckBattleAgainstScenario(const ScenarioData& scenario, BattleData& battle, std::string_view source,
                                platform::LoadResult& result)
{
    if (battle.result != BattleData::Result::InProcess)
        return;
    auto holds = [id = battle.targetId](const auto& list) {
        return std::any_of(list.begin(), list.end(), [id](const auto& record) { return record.id == id; });
    };
    // Gives whether the target still stands and the words for the message. Five kinds are looked
    // up by id in their lists, while the last two are judged by the phase alone and their targetId
    // is not read.
    auto check = [&]() -> std::pair<bool, const char*> {
        switch (battle.targetType) {
        case BattleData::TargetType::Gang:
            return {holds(scenario.gangs), "gang"};
        case BattleData::TargetType::Knight:
            return {holds(scenario.villains.knights), "knight"};
        case BattleData::TargetType::Castle:
            return {holds(scenario.castles), "castle"};
        case BattleData::TargetType::Village:
            return {holds(scenario.villages), "village"};
        case BattleData::TargetType::Dungeon:
            return {holds(scenario.dungeons), "dungeon"};
        case BattleData::TargetType::Morthane:
            // The villain and the attack on the capital are the final act's battles.
            return {scenario.phase == ScenarioData::Phase::Final, "the villain before the final act"};
        case BattleData::TargetType::Capital:
            return {scenario.phase == ScenarioData::Phase::Final, "the capital before the final act"};
        }
        // A target type outside the cases above counts as held, so such a battle is left as it is.
        return {true, ""};
    };
    const auto [held, kind] = check();
    if (held)
        return;
    const bool finalAct =
        battle.targetType == BattleData::TargetType::Morthane || battle.targetType == BattleData::TargetType::Capital;
    // The final act's battles are reported under targetType, because there the kind of battle is
    // at odds with the phase; the others under targetId, as a gang or castle of that id is what
    // was not found.
    result.Repaired(std::string(source), finalAct ? "targetType" : "targetId",
                    finalAct
                        ? "the battle in process is against " + std::string(kind) + "; dropped"
                        : "the battle in process is against " + std::string(kind) + " " +
                              platform::FormatInt(battle.targetId) + ", which the scenario does not hold; dropped");
    // Comes after the report, which still needs the old targetId. The whole battle is replaced by
    // a default one, so nothing of the old fight remains.
    battle = BattleData();
}

} // namespace gamedata
