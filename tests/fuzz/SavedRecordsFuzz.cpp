// Fuzz target: arbitrary and mutated saved texts through the holder's load-and-check path, with the shipped rules
// tables as the catalogue the items are checked against.
//
// An input is up to three texts separated by NUL bytes: the world, the scenario and the battle hand-off (no battle
// text when there is no second separator). Whatever loads must be safe to use, hold every number to its bound and
// every record inside its world, and write and read back unchanged and without a further repair: a repair is made
// once, for good. Two corpora feed it: small hand-made saves grown under length control (among them saves edited
// to the extremes a hostile tester tries), and full-size saves of every map template, with extreme variants of the
// largest (made by FullSizeSaves.cpp), mutated at their full length.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gamedata/BattleData.h"
#include "gamedata/RulesTables.h"
#include "gamedata/SavedLimits.h"
#include "gamedata/ScenarioData.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Log.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The consumers index the fixed arrays and look records up unchecked once a load has passed.
void Use(gamedata::ScenarioData& scenario)
{
    auto& player = scenario.player;
    Require(player.squads.size() == 5 && player.equipments.size() == 5 && player.skills.size() == 4);
    for (const auto& squad : player.squads)
        Require(gamedata::IsValid(squad.kind));
    (void)player.GetInventory();
    (void)player.squadsCount();
    player.AddUnits(gamedata::Creature::Kind::Peasant, 1);
    player.RemoveScroll(0, 1);
    player.UnequipArtifact(0);
    for (const auto& pointer : scenario.pointers)
        Require(pointer.elementsTypes.size() == 4 && pointer.elementsIds.size() == 4);
    for (const auto& gang : scenario.gangs)
        Require(gang.squads.empty() || gang.squads.size() == 5);
    if (!scenario.gangs.empty())
        scenario.RemoveGang(scenario.gangs.front().id);
}

namespace saved = gamedata::saved;

void Amounts(const std::vector<gamedata::Squad>& squads)
{
    for (const auto& squad : squads)
        Require(squad.amount >= 0 && squad.amount <= saved::kMaxSquadAmount);
}

template <class T> void Inside(const worldgen::WorldMapData& world, const std::vector<T>& records)
{
    for (const auto& record : records)
        Require(world.Contains(record.x, record.y));
}

// What the loaders promise the game once a load has passed: numbers within their bounds, every record on the map.
void Bounded(const gamedata::ScenarioResources::Records& records)
{
    const auto& s = records.scenario;
    const auto& world = records.world;
    Require(world.capital && world.Contains(world.capital->x, world.capital->y));
    Require(s.turn >= 0 && s.turn <= saved::kMaxTurn);
    Require(s.player.money >= 0 && s.player.money <= saved::kMaxGold);
    Require(s.player.exp >= 0 && s.player.exp <= saved::kMaxExperience);
    Require(s.player.score >= 0 && s.player.score <= saved::kMaxScore);
    Require(world.Contains(s.player.x, s.player.y) && world.Contains(s.artifact.x, s.artifact.y));
    Amounts(s.player.squads);
    Amounts(records.battle.targetSquads);
    Require(records.battle.targetSquads.size() <= 5);
    for (const auto& gang : s.gangs)
        Amounts(gang.squads);
    for (const auto& castle : s.castles)
        Amounts(castle.squads);
    for (const auto& village : s.villages)
        Amounts(village.squads);
    for (const auto& dungeon : s.dungeons)
        Amounts(dungeon.squads);
    for (const auto& knight : s.villains.knights) {
        Amounts(knight.squads);
        Require(knight.id < s.villains.personIndex);
    }
    for (const auto& tumor : s.villains.tumors)
        Require(tumor.id >= 1 && tumor.id <= s.villains.tumorIndex && tumor.turn <= saved::kMaxTurn);
    Require(s.villains.tumorIndex <= saved::kMaxTumorId && s.villains.personIndex <= saved::kMaxRecordId);
    for (int32_t creep : world.creepsMap)
        Require(creep == worldgen::WorldMapData::DUNGEON_CREEP || creep <= s.villains.tumorIndex);
    for (const auto& nomad : s.population.nomads)
        Require(nomad.amount >= 0 && nomad.amount <= saved::kMaxSquadAmount);
    Inside(world, s.towns);
    Inside(world, s.castles);
    Inside(world, s.villages);
    Inside(world, s.taverns);
    Inside(world, s.dungeons);
    Inside(world, s.pointers);
    Inside(world, s.gangs);
    Inside(world, s.treasures);
    Inside(world, s.villains.knights);
    Inside(world, s.villains.tumors);
}

template <class T> void RoundTrip(const T& record)
{
    const std::string text = record.Save();
    T again;
    Require(T::Load(text, again, "fuzz").ok());
    Require(again.Save() == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const gamedata::RulesTables* rules = [] {
        platform::SetLogToStderr(false);
        // Run from the repository's root, where the shipped tables are.
        Require(gamedata::RulesTables::Load().ok());
        return gamedata::RulesTables::current();
    }();

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\0');
    const std::string_view map = input.substr(0, first);
    const std::string_view rest = first == std::string_view::npos ? std::string_view() : input.substr(first + 1);
    const size_t second = rest.find('\0');
    const std::string_view scenario = rest.substr(0, second);
    const bool hasBattle = second != std::string_view::npos;
    const std::string battle = hasBattle ? std::string(rest.substr(second + 1)) : std::string();

    gamedata::ScenarioResources::Records records;
    const platform::LoadResult loaded =
        gamedata::ScenarioResources::ReadRecords(map, scenario, hasBattle ? &battle : nullptr, 0, records, rules);
    // Every refusal and every repair names the key it is about.
    for (const auto* lines : {&loaded.errors(), &loaded.repairs()})
        for (const platform::LoadError& line : *lines)
            Require(line.source.rfind("scenario.0.", 0) == 0 && !line.message.empty());
    if (!loaded)
        return 0;
    Bounded(records);
    RoundTrip(records.scenario);
    RoundTrip(records.battle);
    const std::string world = records.world.Save();
    const std::string text = records.scenario.Save();
    const std::string handOff = records.battle.Save();
    gamedata::ScenarioResources::Records again;
    const platform::LoadResult reread =
        gamedata::ScenarioResources::ReadRecords(world, text, &handOff, 0, again, rules);
    Require(reread.ok() && reread.repairs().empty());
    Require(again.world.Save() == world && again.scenario.Save() == text && again.battle.Save() == handOff);
    Use(records.scenario);
    return 0;
}
