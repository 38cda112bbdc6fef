// Writes full-size saved games for the fuzz run without length control: for each shipped map template a world made
// by the real generator, a scenario with a record for every building of that world and a battle hand-off, as one
// input each (the three texts separated by NUL bytes, as SavedRecordsFuzz reads them); and, for the largest
// template, the same save edited to each of the extremes a hostile tester tries (numbers at the 32-bit top and
// bottom, records off the map, repeated ids, items the catalogue lacks, no capital, an empty scenario), so that the
// mutations start from them too.
//
//     full_size_saves OUTPUT_FOLDER

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gamedata/BattleData.h"
#include "gamedata/ScenarioData.h"
#include "platform/Devices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldgen/WorldMapData.h"

namespace {

using gamedata::Creature;
using gamedata::ScenarioData;
using gamedata::Squad;

// Hands the engine a monotonic clock in seconds. The first call fixes the zero point before it
// reads the time again, so readings start near zero, never go below it and don't jump when the
// system clock is set.
double SteadySeconds()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the generator to its end on a node of its own, stepping the engine until one of the two
// callbacks fires. The world is assigned only on success; on false it is left as the caller passed
// it, and main gives up.
bool Generate(const std::string& templateName, uint64_t seed, worldgen::WorldMapData& world)
{
    platform::Node* node = platform::Node::Create("World");
    auto* landscape = node->AddComponent<worldgen::LandscapeGenerator>();
    auto* mapTemplate = node->AddComponent<worldgen::MapTemplate>();
    for (const platform::LoadResult& loaded : {landscape->Load("data/landscape"), mapTemplate->Load(templateName)})
        if (!loaded) {
            std::fprintf(stderr, "full_size_saves: %s\n", loaded.ToString().c_str());
            return false;
        }
    auto* generator = node->AddComponent<worldgen::WorldGenerator>();
    generator->landscapeGenerator = landscape;
    generator->seed = seed;
    bool finished = false;
    bool failed = false;
    // Both callbacks write to locals of this function, which stay alive because the loop below
    // doesn't leave until one of them is set. The failure handler goes on before the start, so
    // that a failure reported at once is not missed.
    generator->onGenerationFailed.Add([&](worldgen::WorldGenerator*) { failed = true; });
    generator->Generate(*mapTemplate, [&](worldgen::WorldGenerator*) { finished = true; });
    // There is no time limit: a generation that reports neither outcome keeps the program here.
    // The short sleep keeps the loop from spinning a whole core between steps.
    while (!finished && !failed) {
        platform::Engine::Step();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // The copy is taken while the node lives, since the generator it reads is one of the node's
    // components.
    if (finished)
        world = worldgen::WorldMapData(*generator);
    platform::Destroy(node);
    platform::Engine::Step();
    return finished;
}

// A scenario well into play: every building of the world has its record, armies are generated, the fog is half
// lifted and creep has spread, so that every kind of saved record is there at its full count.
ScenarioData Scenario(worldgen::WorldMapData& world)
{
    ScenarioData s;
    s.turn = 140;
    // Five squads, the length the fuzz target demands of a gang's list once it is loaded.
    const std::vector<Squad> army = {{Creature::Kind::Skeleton, 40},
                                     {Creature::Kind::Ghost, 12},
                                     {Creature::Kind::Goblin, 25},
                                     {Creature::Kind::Pirate, 9},
                                     {Creature::Kind::Vampire, 2}};
    // Each building of the world names its record, as the scenario generator links them.
    int32_t n = 0;
    // One counter runs through the buildings of every island, so the numbers in town and castle
    // names don't repeat, and the remainders spread factions, quest types and levels. The loops
    // take the buildings by reference because the new record's id is written back into the world.
    for (auto& island : world.islands) {
        for (auto& e : island.towns)
            e.id = s.AddNewTown(e.x, e.y, "Town " + std::to_string(n++)).id;
        for (auto& e : island.taverns)
            e.id = s.AddNewTavern(e.x, e.y, static_cast<Creature::Faction>(n++ % 3), n % 5).id;
        for (auto& e : island.villages) {
            // The reference is finished with inside this pass, before another village is added.
            auto& village = s.AddNewVillage(
                e.x, e.y, static_cast<gamedata::Quest::Type>(n++ % gamedata::Quest::TYPES_COUNT), 3, n % 5);
            village.InitSquads(army);
            e.id = village.id;
        }
        for (auto& e : island.castles) {
            auto& castle = s.AddNewCastle(e.x, e.y, "Castle " + std::to_string(n++), n % 5, 400, 150);
            castle.InitSquads(army);
            e.id = castle.id;
        }
        for (auto& e : island.dungeons) {
            auto& dungeon = s.AddNewDungeon(e.x, e.y, n++ % 5, 300, 75);
            dungeon.InitSquads(army);
            e.id = dungeon.id;
        }
        for (auto& e : island.pointers)
            e.id = s.AddNewPointer(e.x, e.y).id;
    }
    // The artifact lies on the last treasure's cell, which gets a treasure record too in the loop
    // below. Calling back() on an empty list would be undefined, so a world without treasures
    // leaves the artifact unset.
    if (!world.treasures.empty())
        s.SetArtifact(world.treasures.back().x, world.treasures.back().y);
    for (const auto& t : world.treasures)
        s.AddNewTreasure(t.x, t.y, n++ % 5);
    // Sixty gangs, each with a tumor on the same cell. The remainder wraps round a shorter list:
    // with 25 treasures, pass 25 stands on treasure 0 again. The test for an empty list also keeps
    // that remainder from dividing by zero.
    for (int32_t i = 0; i < 60 && !world.treasures.empty(); ++i) {
        const auto& t = world.treasures[static_cast<size_t>(i) % world.treasures.size()];
        // Pass 13, for instance, gives 3, then 50 + 25 * 3 = 125, kind 1 and 1; the fourth
        // argument runs from 50 to 275.
        s.AddNewGang(t.x, t.y, i % 10, 50 + 25 * (i % 10), static_cast<ScenarioData::Gang::Kind>(i % 3), i % 4)
            .InitSquads(army);
        s.villains.AddTumor(t.x, t.y);
    }
    if (world.capital) {
        s.AddCapital(world.capital->x, world.capital->y, "Crownhold");
        const auto spawn = world.GetCapitalSpawnPoint();
        s.player.SetMapLocation({spawn.x, spawn.y});
    }
    // One entry for each creature kind, with 30 for kind 0, 31 for kind 1 and so on.
    for (int32_t k = 0; k < Creature::KINDS_COUNT; ++k)
        s.population.nomads.emplace_back(static_cast<Creature::Kind>(k), 30 + k);
    // Even cells get fog 0 and odd ones 1. Each seventh cell also gets a creep value of 0 to 39:
    // cell 7 gets 7 and cell 42 gets 2. Both maps are indexed by the fog map's size, so they must
    // be equally long.
    for (size_t i = 0; i < world.fogsMap.size(); ++i) {
        world.fogsMap[i] = static_cast<uint8_t>(i % 2);
        if (i % 7 == 0)
            world.creepsMap[i] = static_cast<int32_t>(i % 40);
    }
    return s;
}

constexpr int32_t kTop = 2147483647;
// Written as a subtraction because 2147483648 doesn't fit a 32-bit int, and a minus sign before it
// would give a wider type.
constexpr int32_t kBottom = -2147483647 - 1;

// The three records behind one input, held by value, so that editing a copy leaves the save it
// came from alone.
struct Save
{
    worldgen::WorldMapData world;
    ScenarioData scenario;
    gamedata::BattleData battle;
    // When set, the scenario text as written in place of the record's.
    std::string scenarioText;

    std::string Input() const
    {
        // The separators are added as characters; the string literal "\0" would count as empty and
        // add nothing. An empty scenarioText means that the scenario record is written.
        return world.Save() + '\0' + (scenarioText.empty() ? scenario.Save() : scenarioText) + '\0' + battle.Save();
    }
};

// The extremes a hostile tester edits into a save, each its own input.
const std::pair<const char*, void (*)(Save&)> kExtremes[] = {
    {"numbers-top",
     [](Save& s) {
         s.scenario.turn = kTop;
         s.scenario.player.money = kTop;
         s.scenario.player.exp = kTop;
         s.scenario.player.score = kTop;
         s.scenario.player.squads[0].amount = kTop;
         s.scenario.villains.tumorIndex = kTop;
         s.scenario.villains.personIndex = kTop;
         s.scenario.villains.weekIndex = kTop;
         for (auto& tumor : s.scenario.villains.tumors)
             tumor.turn = kTop;
         for (auto& gang : s.scenario.gangs)
             for (auto& squad : gang.squads)
                 squad.amount = kTop;
         for (auto& castle : s.scenario.castles)
             castle.resources = castle.income = castle.reward = kTop;
         for (auto& nomad : s.scenario.population.nomads)
             nomad.amount = nomad.counter = kTop;
         for (auto& squad : s.battle.targetSquads)
             squad.amount = kTop;
         s.battle.reward = kTop;
         // Every 97th cell, one below the value just given to tumorIndex, so these creeps still
         // don't exceed the index. The other cells keep their small values.
         for (size_t i = 0; i < s.world.creepsMap.size(); i += 97)
             s.world.creepsMap[i] = kTop - 1;
     }},
    {"numbers-bottom",
     [](Save& s) {
         s.scenario.turn = kBottom;
         s.scenario.player.money = kBottom;
         s.scenario.player.level = kBottom;
         s.scenario.player.squads[1].amount = kBottom;
         s.scenario.villains.tumorIndex = kBottom;
         for (auto& gang : s.scenario.gangs)
             gang.reward = gang.resources = gang.level = kBottom;
         for (auto& dungeon : s.scenario.dungeons)
             dungeon.cooldown = dungeon.level = kBottom;
         s.battle.reward = kBottom;
     }},
    {"off-the-map",
     [](Save& s) {
         s.scenario.player.SetMapLocation({100000, -5});
         s.scenario.ship = {kTop, kBottom, true};
         // Gangs 0, 3, 6 and so on leave the map, while those between stay on it, so one list
         // mixes both.
         for (size_t i = 0; i < s.scenario.gangs.size(); i += 3)
             s.scenario.gangs[i].x = -1;
         for (auto& tumor : s.scenario.villains.tumors)
             tumor.y = s.world.height;
         for (auto& village : s.scenario.villages) {
             village.sheep = true;
             village.sheepLocation = {kTop, 0};
         }
     }},
    {"town-off-the-map", [](Save& s) { s.scenario.towns.at(0).x = s.world.width; }},
    {"repeated-ids",
     [](Save& s) {
         // Pairs share an id: gang 1 takes that of gang 0, gang 3 that of gang 2.
         for (size_t i = 1; i < s.scenario.gangs.size(); i += 2)
             s.scenario.gangs[i].id = s.scenario.gangs[i - 1].id;
         // A complete second copy, so the place repeats as well as the id.
         s.scenario.treasures.push_back(s.scenario.treasures.at(0));
     }},
    {"repeated-town-ids", [](Save& s) { s.scenario.towns.at(1).id = s.scenario.towns.at(0).id; }},
    {"unknown-items",
     [](Save& s) {
         // The list keeps the five entries the fuzz target demands of a loaded player; only the
         // values in it are out of line.
         s.scenario.player.equipments = {9999, 8, 9999, -7, kTop};
         s.scenario.player.artifacts = {9999, 3, 3, kBottom};
         s.scenario.player.scrolls = {9999, 0, 0, -1};
         s.scenario.player.skills[2] = {99, 1};
         s.scenario.player.map = {2, 2, kTop};
     }},
    {"capital-null", [](Save& s) { s.world.capital.reset(); }},
    {"scenario-empty", [](Save& s) { s.scenarioText = "{}"; }},
};

} // namespace

// Gives 2 for a wrong command line, 1 when a world can't be made or a file can't be written, and 0
// otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: full_size_saves OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // This set-up comes before the first Generate, which steps the engine. Devices are headless
    // and settings stay in memory, so the run needs no display and no stored settings.
    platform::SetLogToStderr(false);
    platform::Devices::UseHeadless();
    platform::SetSettings(platform::SettingsStore::InMemory());
    platform::Time::SetRealClock(&SteadySeconds);
    platform::SceneManager::Register("Saves", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Saves");
    platform::Engine::Step(0.0f);

    // All inputs are gathered first and written at the end, so a failed generation leaves no part
    // of the set behind.
    std::vector<std::pair<std::string, std::string>> inputs;
    std::optional<std::pair<std::string, Save>> largest;
    for (const std::string& name : worldgen::MapTemplate::Names()) {
        // Seeded anew for each template, so that its world doesn't depend on how many draws the
        // templates before it made.
        platform::Random::Seed(7);
        worldgen::WorldMapData world;
        if (!Generate(name, 7, world))
            return 1;
        // Must run before the world is copied below, because it writes the record ids, fog and
        // creeps into it.
        const ScenarioData scenario = Scenario(world);
        gamedata::BattleData battle;
        // The battle is against the first gang; without gangs it gets id 0 and no squads.
        battle.StartBattle(gamedata::BattleData::TargetType::Gang, scenario.gangs.empty() ? 0 : scenario.gangs[0].id,
                           scenario.gangs.empty() ? std::vector<Squad>() : scenario.gangs[0].squads,
                           gamedata::BattleData::Setting::Forest);
        inputs.emplace_back(name, Save{world, scenario, battle, {}}.Input());
        // Only the width is compared, and of equally wide worlds the first stays.
        if (!largest || world.width > largest->second.world.width)
            largest = std::make_pair(name, Save{world, scenario, battle, {}});
    }
    for (const auto& [extreme, edit] : kExtremes) {
        if (!largest)
            break;
        // A fresh copy each time, so that one extreme doesn't carry over into the next.
        Save save = largest->second;
        edit(save);
        inputs.emplace_back(largest->first + "-" + extreme, save.Input());
    }
    for (const auto& [file, input] : inputs) {
        const std::string path = folder + "/" + file;
        // Binary mode keeps the bytes as they are, with no newline translation on any platform.
        std::ofstream out(path, std::ios::binary);
        out << input;
        // Closed before the check, because a full disk may show only when the buffered bytes are
        // flushed.
        out.close();
        if (!out) {
            std::fprintf(stderr, "full_size_saves: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", path.c_str(), input.size());
    }
    platform::Engine::Reset();
    return 0;
}
