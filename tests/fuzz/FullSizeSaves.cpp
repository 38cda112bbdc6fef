// Writes full-size saved games for the fuzz run without length control: for each shipped map template a world made
// by the real generator, a scenario with a record for every building of that world and a battle hand-off, as one
// input each (the three texts separated by NUL bytes, as SavedRecordsFuzz reads them).
//
//     full_size_saves OUTPUT_FOLDER

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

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

double SteadySeconds()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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
    generator->onGenerationFailed.Add([&](worldgen::WorldGenerator*) { failed = true; });
    generator->Generate(*mapTemplate, [&](worldgen::WorldGenerator*) { finished = true; });
    while (!finished && !failed) {
        platform::Engine::Step();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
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
    const std::vector<Squad> army = {{Creature::Kind::Skeleton, 40},
                                     {Creature::Kind::Ghost, 12},
                                     {Creature::Kind::Goblin, 25},
                                     {Creature::Kind::Pirate, 9},
                                     {Creature::Kind::Vampire, 2}};
    int32_t n = 0;
    for (const auto& island : world.islands) {
        for (const auto& e : island.towns)
            s.AddNewTown(e.x, e.y, "Town " + std::to_string(n++));
        for (const auto& e : island.taverns)
            s.AddNewTavern(e.x, e.y, static_cast<Creature::Faction>(n++ % 3), n % 5);
        for (const auto& e : island.villages)
            s.AddNewVillage(e.x, e.y, static_cast<gamedata::Quest::Type>(n++ % gamedata::Quest::TYPES_COUNT), 3, n % 5)
                .InitSquads(army);
        for (const auto& e : island.castles)
            s.AddNewCastle(e.x, e.y, "Castle " + std::to_string(n++), n % 5, 400, 150).InitSquads(army);
        for (const auto& e : island.dungeons)
            s.AddNewDungeon(e.x, e.y, n++ % 5, 300, 75).InitSquads(army);
        for (const auto& e : island.pointers)
            s.AddNewPointer(e.x, e.y);
    }
    for (const auto& t : world.treasures)
        s.AddNewTreasure(t.x, t.y, n++ % 5);
    for (int32_t i = 0; i < 60 && !world.treasures.empty(); ++i) {
        const auto& t = world.treasures[static_cast<size_t>(i) % world.treasures.size()];
        s.AddNewGang(t.x, t.y, i % 10, 50 + 25 * (i % 10), static_cast<ScenarioData::Gang::Kind>(i % 3), i % 4)
            .InitSquads(army);
        s.villains.AddTumor(t.x, t.y);
    }
    if (world.capital)
        s.AddCapital(world.capital->x, world.capital->y, "Crownhold");
    for (int32_t k = 0; k < Creature::KINDS_COUNT; ++k)
        s.population.nomads.emplace_back(static_cast<Creature::Kind>(k), 30 + k);
    for (size_t i = 0; i < world.fogsMap.size(); ++i) {
        world.fogsMap[i] = static_cast<uint8_t>(i % 2);
        if (i % 7 == 0)
            world.creepsMap[i] = static_cast<int32_t>(i % 40);
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: full_size_saves OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    platform::SetLogToStderr(false);
    platform::Devices::UseHeadless();
    platform::SetSettings(platform::SettingsStore::InMemory());
    platform::Time::SetRealClock(&SteadySeconds);
    platform::SceneManager::Register("Saves", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Saves");
    platform::Engine::Step(0.0f);

    for (const std::string& name : worldgen::MapTemplate::Names()) {
        platform::Random::Seed(7);
        worldgen::WorldMapData world;
        if (!Generate(name, 7, world))
            return 1;
        const ScenarioData scenario = Scenario(world);
        gamedata::BattleData battle;
        battle.StartBattle(gamedata::BattleData::TargetType::Gang, scenario.gangs.empty() ? 0 : scenario.gangs[0].id,
                           scenario.gangs.empty() ? std::vector<Squad>() : scenario.gangs[0].squads,
                           gamedata::BattleData::Setting::Forest);
        const std::string input = world.Save() + '\0' + scenario.Save() + '\0' + battle.Save();
        const std::string path = folder + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out << input;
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
