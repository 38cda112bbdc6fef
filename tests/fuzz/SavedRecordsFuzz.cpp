// Fuzz target: arbitrary and mutated saved texts through the holder's load-and-check path.
//
// An input is up to three texts separated by NUL bytes: the world, the scenario and the battle hand-off (no battle
// text when there is no second separator). Whatever loads must be safe to use and must write and read back unchanged.
// Two corpora feed it: small hand-made saves grown under length control, and full-size saves of every map template
// (made by FullSizeSaves.cpp) mutated at their full length.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gamedata/BattleData.h"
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
    static const bool quiet = [] {
        platform::SetLogToStderr(false);
        return true;
    }();
    (void)quiet;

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
        gamedata::ScenarioResources::ReadRecords(map, scenario, hasBattle ? &battle : nullptr, 0, records);
    if (!loaded) {
        // A refusal names the key it refused.
        Require(loaded.errors()[0].source.rfind("scenario.0.", 0) == 0);
        return 0;
    }
    RoundTrip(records.scenario);
    RoundTrip(records.battle);
    const std::string world = records.world.Save();
    gamedata::ScenarioResources::Records again;
    Require(gamedata::ScenarioResources::ReadRecords(world, records.scenario.Save(), nullptr, 0, again).ok());
    Require(again.world.Save() == world);
    Use(records.scenario);
    return 0;
}
