#include "gamedata/SavedChecks.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "gamedata/RulesTables.h"
#include "gamedata/SavedLimits.h"
#include "platform/Numbers.h"

namespace gamedata {

namespace {

using MapElement = worldgen::WorldMapData::MapElement;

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
    Verdict(std::string_view source, platform::LoadResult& result) : source(source), result(result) {}

    bool refused() const { return isRefused; }
    void Refuse(const std::string& field, const std::string& message)
    {
        if (isRefused)
            return;
        isRefused = true;
        result.Add(platform::LoadError{std::string(source), field, message});
    }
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
    for (size_t island = 0; island < world.islands.size() && !verdict.refused(); ++island) {
        std::vector<MapElement>& buildings = world.islands[island].*list;
        for (size_t i = 0; i < buildings.size() && !verdict.refused();) {
            const MapElement& building = buildings[i];
            const auto found = byId.find(building.id);
            if (found == byId.end()) {
                verdict.Repaired(path, "the world's building at " + Cell(building.x, building.y) + " has id " +
                                           platform::FormatInt(building.id) +
                                           ", which no record holds; it leaves island " +
                                           platform::FormatInt(static_cast<int64_t>(island)));
                buildings.erase(buildings.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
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
    for (size_t i = records.size(); i-- > 0;)
        if (!world.Contains(records[i].x, records[i].y)) {
            verdict.Repaired(Item(path, i),
                             "cell " + Cell(records[i].x, records[i].y) + " is outside the map, dropped");
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

} // namespace

void CheckScenarioAgainstWorld(worldgen::WorldMapData& world, ScenarioData& scenario, std::string_view source,
                               platform::LoadResult& result)
{
    Verdict verdict(source, result);
    if (!world.capital) {
        verdict.Refuse("capital", "the world has no capital");
        return;
    }
    const MapElement& capital = *world.capital;
    if (scenario.capital.name.empty() || scenario.capital.x != capital.x || scenario.capital.y != capital.y) {
        verdict.Refuse("capital", "the record at " + Cell(scenario.capital.x, scenario.capital.y) +
                                      (scenario.capital.name.empty() ? ", without a name," : "") +
                                      " is not the world's capital at " + Cell(capital.x, capital.y));
        return;
    }
    using Island = worldgen::WorldMapData::Island;
    CheckBuildings(world, scenario.towns, &Island::towns, "towns", verdict);
    CheckBuildings(world, scenario.castles, &Island::castles, "castles", verdict);
    CheckBuildings(world, scenario.taverns, &Island::taverns, "taverns", verdict);
    CheckBuildings(world, scenario.villages, &Island::villages, "villages", verdict);
    CheckBuildings(world, scenario.dungeons, &Island::dungeons, "dungeons", verdict);
    CheckBuildings(world, scenario.pointers, &Island::pointers, "pointers", verdict);
    if (!verdict.refused() && !world.Contains(scenario.artifact.x, scenario.artifact.y))
        verdict.Refuse("artifact", "cell " + Cell(scenario.artifact.x, scenario.artifact.y) + " is outside the map");
    if (verdict.refused())
        return;

    ScenarioData::Player& player = scenario.player;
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
    DropOutside(world, scenario.gangs, "gangs", verdict);
    DropOutside(world, scenario.treasures, "treasures", verdict);
    DropOutside(world, scenario.villains.knights, "villains.knights", verdict);
    DropOutside(world, scenario.villains.tumors, "villains.tumors", verdict);
    for (size_t i = 0; i < scenario.villages.size(); ++i) {
        ScenarioData::Village& village = scenario.villages[i];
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
        const auto unknown = std::erase_if(spot.dungeons, [&](int32_t id) { return !dungeonIds.contains(id); });
        if (unknown == 0 && !spot.dungeons.empty())
            continue;
        std::string told =
            unknown > 0 ? "dropped " + platform::FormatInt(static_cast<int64_t>(unknown)) + " ids that name no dungeon"
                        : "lists no dungeon";
        if (spot.dungeons.empty()) {
            told += "; without a dungeon the spot is dropped";
            spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(i));
        }
        verdict.Repaired(at + ".dungeons", told);
    }

    int32_t& tumorIndex = scenario.villains.tumorIndex;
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

void CheckScenarioAgainstRules(const RulesTables& rules, ScenarioData& scenario, std::string_view source,
                               platform::LoadResult& result)
{
    auto repaired = [&](const std::string& field, const std::string& message) {
        result.Repaired(std::string(source), field, message);
    };
    ScenarioData::Player& player = scenario.player;
    const auto skillsCount = static_cast<int32_t>(rules.progress ? rules.progress->skills.size() : 0);
    for (size_t i = 0; i < player.skills.size(); ++i)
        if (ScenarioData::Player::SkillData& slot = player.skills[i]; slot.id >= skillsCount) {
            repaired(Item("player.skills", i) + ".id",
                     "id " + platform::FormatInt(slot.id) + " names no skill, slot emptied");
            slot = {};
        }

    std::map<int32_t, Artifact::Type> artifacts;
    for (const auto& artifact : rules.artifacts)
        if (artifact)
            artifacts.emplace(artifact->id, artifact->type);
    for (size_t i = 0; i < player.equipments.size() && i < ScenarioData::Player::EquipmentsScheme.size(); ++i) {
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
}

void CheckBattleAgainstScenario(const ScenarioData& scenario, BattleData& battle, std::string_view source,
                                platform::LoadResult& result)
{
    if (battle.result != BattleData::Result::InProcess)
        return;
    auto holds = [id = battle.targetId](const auto& list) {
        return std::any_of(list.begin(), list.end(), [id](const auto& record) { return record.id == id; });
    };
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
        case BattleData::TargetType::Capital:
            break;
        }
        return {true, ""};
    };
    const auto [held, kind] = check();
    if (held)
        return;
    result.Repaired(std::string(source), "targetId",
                    "the battle in process is against " + std::string(kind) + " " +
                        platform::FormatInt(battle.targetId) + ", which the scenario does not hold; dropped");
    battle = BattleData();
}

} // namespace gamedata
