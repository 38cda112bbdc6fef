#pragma once

// A whole game on the World scene as the game builds it, headless, driven by a scripted player who never leaves the
// capital: it either skips weeks, or lets the world turn by turn move around it (gangs, knights, the villains'
// creep, the weekly economy). A battle the hero is drawn into is handed off to an empty battle scene and comes back
// lost, so the world goes on from the defeat as it does in the game. Every week the run checks what must hold
// whatever happens and keeps a row of figures. Shared by the test and the bench.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "adventure/Castle.h"
#include "adventure/Hero.h"
#include "adventure/PersonsManager.h"
#include "adventure/Scenario.h"
#include "adventure/VillainsController.h"
#include "content/WorldScene.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "worldgen/MapTemplate.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldTimeEngine.h"

namespace living_world {

struct Week
{
    int32_t week = 0;
    int32_t days = 0;
    int32_t money = 0;
    int32_t income = 0;
    int32_t knights = 0;
    int32_t tumors = 0;
    int32_t creepCells = 0;
    int32_t castlesTaken = 0;
    int32_t villagesTaken = 0;
    // Summed over the neutral castles and over the gangs: what their garrisons will be raised from.
    int32_t castleResources = 0;
    int32_t gangResources = 0;
    // The creatures the gangs' armies hold once raised.
    int32_t gangCreatures = 0;
    int32_t gangs = 0;
    int32_t battles = 0;

    std::string ToString() const
    {
        auto f = [](int64_t v) { return platform::FormatInt(v); };
        return "week " + f(week) + " day " + f(days) + ": money " + f(money) + " (+" + f(income) + "/week), knights " +
               f(knights) + ", tumours " + f(tumors) + ", creep cells " + f(creepCells) + ", castles taken " +
               f(castlesTaken) + ", villages taken " + f(villagesTaken) + ", neutral castle resources " +
               f(castleResources) + ", gangs " + f(gangs) + ", gang resources " + f(gangResources) +
               ", gang creatures " + f(gangCreatures) + ", battles " + f(battles);
    }
};

class Run
{
public:
    // Seconds of game time per frame while the movers walk out a turn, and frames per turn: a knight or a gang
    // takes at most two steps a turn.
    static constexpr float kFrame = 0.25f;
    static constexpr int kFramesPerTurn = 6;

    // A new Normal scenario on the named template; false (with the reason in problems) when it never starts.
    bool Start(const std::string& templateName, uint64_t seed)
    {
        if (const platform::LoadResult rules = gamedata::RulesTables::Load(); !rules) {
            problems.push_back("rules: " + rules.ToString());
            return false;
        }
        gamedata::RulesTables::RegisterScenarioResourcesTemplate();
        platform::SceneManager::Register("World", content::BuildWorldScene);
        for (const char* name : {"Battle", "Final", "Menu"})
            platform::SceneManager::Register(name, [](platform::Scene&) {});
        adventure::Scenario::StartNewScenario(1, 0);
        platform::Random::Seed(seed);
        platform::SceneManager::LoadScene("World");
        platform::Engine::Step(0.0f);
        worldmap::WorldMap* map = worldmap::WorldMap::Find();
        if (!map) {
            problems.push_back("no world map");
            return false;
        }
        std::erase_if(map->mapTemplates, [&](const platform::Ref<worldgen::MapTemplate>& t) {
            return t->node()->name() != "Map Template " + templateName;
        });
        map->generator->seed = seed;
        return WaitForHero();
    }

    adventure::Scenario* scenario() const { return adventure::Scenario::Find(); }
    worldmap::WorldTimeEngine* clock() const { return scenario() ? scenario()->clock() : nullptr; }
    gamedata::ScenarioResources* holder() const { return gamedata::ScenarioResources::Find(); }

    void SkipWeek()
    {
        if (worldmap::WorldTimeEngine* c = clock())
            c->SkipWeek();
        Frames(2);
        EndWeek();
    }

    void PlayWeek()
    {
        for (int32_t turn = 0;
             turn < worldmap::WorldTimeEngine::TURNS_PER_DAY * worldmap::WorldTimeEngine::DAYS_PER_WEEK; ++turn) {
            if (worldmap::WorldTimeEngine* c = clock())
                c->NextTurn();
            Frames(kFramesPerTurn);
            if (!started && !problems.empty())
                return;
        }
        EndWeek();
    }

    std::vector<Week> weeks;
    std::vector<std::string> problems;
    int32_t battles = 0;

private:
    bool WaitForHero()
    {
        for (int frame = 0; frame < 200000; ++frame) {
            if (platform::SceneManager::activeSceneName() == "World" && !platform::SceneManager::IsLoading() &&
                platform::FindFirst<adventure::Hero>()) {
                started = true;
                return true;
            }
            platform::Engine::Step(0.02f);
        }
        problems.push_back("the world scene never handed the hero to the player");
        started = false;
        return false;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            platform::Engine::Step(kFrame);
            if (platform::SceneManager::IsLoading() || platform::SceneManager::activeSceneName() != "World")
                ComeBackFromBattle();
        }
    }

    // The hero was attacked (or walked into a fight): the empty battle scene stands for a lost battle.
    void ComeBackFromBattle()
    {
        for (int frame = 0; frame < 1000 && platform::SceneManager::IsLoading(); ++frame)
            platform::Engine::Step(0.02f);
        const std::string scene = platform::SceneManager::activeSceneName();
        if (scene != "Battle") {
            problems.push_back("left the world for " + scene);
            started = false;
            return;
        }
        ++battles;
        if (gamedata::ScenarioResources* records = holder())
            records->battleData.result = gamedata::BattleData::Result::Defeat;
        platform::SceneManager::LoadScene("World");
        platform::Engine::Step(0.0f);
        WaitForHero();
    }

    void EndWeek()
    {
        gamedata::ScenarioResources* records = holder();
        adventure::Scenario* owner = scenario();
        worldmap::WorldTimeEngine* c = clock();
        if (!records || !owner || !c) {
            problems.push_back("the world is gone");
            return;
        }
        const gamedata::ScenarioData& data = records->scenarioData;
        const worldgen::WorldMapData& world = records->worldMapData;
        Week row;
        row.week = c->weeks();
        row.days = c->days();
        row.money = data.player.money;
        for (const gamedata::ScenarioData::Castle& castle : data.castles) {
            if (castle.faction == gamedata::ScenarioData::Castle::Faction::Undead)
                ++row.castlesTaken;
            else if (castle.faction == gamedata::ScenarioData::Castle::Faction::None)
                row.castleResources += castle.resources;
        }
        for (const gamedata::ScenarioData::Village& village : data.villages)
            row.villagesTaken += village.captured ? 1 : 0;
        row.gangs = static_cast<int32_t>(data.gangs.size());
        for (const gamedata::ScenarioData::Gang& gang : data.gangs) {
            row.gangResources += gang.resources;
            for (const gamedata::Squad& squad : gang.squads)
                row.gangCreatures += squad.amount;
        }
        row.knights = static_cast<int32_t>(data.villains.knights.size());
        row.tumors = static_cast<int32_t>(data.villains.tumors.size());
        row.battles = battles;
        if (!weeks.empty())
            row.income = row.money - weeks.back().money;

        const std::string when = "week " + platform::FormatInt(row.week) + ": ";
        if (data.player.money < 0)
            problems.push_back(when + "the player's money is below 0");
        if (adventure::VillainsController* villains = owner->villainsController.get()) {
            const auto live = static_cast<int32_t>(std::count_if(villains->knights().begin(), villains->knights().end(),
                                                                 [](const auto& k) { return k.get(); }));
            if (live != row.knights)
                problems.push_back(when + platform::FormatInt(row.knights) + " knights saved but " +
                                   platform::FormatInt(live) + " on the map");
        }
        // Every creeped cell is clean, the dungeons' own creep, or owned by a tumour that exists.
        for (int32_t y = 0; y < world.height; ++y)
            for (int32_t x = 0; x < world.width; ++x) {
                const int32_t value = world.GetCreep(x, y);
                if (value == adventure::VillainsController::NONE_CREEP ||
                    value == adventure::VillainsController::DUNGEON_CREEP)
                    continue;
                ++row.creepCells;
                const bool owned = std::any_of(data.villains.tumors.begin(), data.villains.tumors.end(),
                                               [value](const auto& tumor) { return tumor.id == value; });
                if (!owned)
                    problems.push_back(when + "creep of no tumour at " + platform::FormatInt(x) + "," +
                                       platform::FormatInt(y));
            }
        weeks.push_back(row);
    }

    bool started = false;
};

} // namespace living_world
