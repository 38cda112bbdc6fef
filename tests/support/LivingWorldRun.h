#pragma once

// A whole game on the World scene as the game builds it, headless, driven by a scripted player who never leaves the
// capital: it either skips weeks, or lets the world turn by turn move around it (gangs, knights, the villains'
// creep, the weekly economy). A battle the hero is drawn into is handed off to an empty battle scene and comes back
// lost, so the world goes on from the defeat as it does in the game. Every week the run checks what must hold
// whatever happens (the accounts among it) and keeps a row of figures. Once the days run out, the final act is
// played through the real scenes up to the final screen. Shared by the test and the bench.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "adventure/Castle.h"
#include "adventure/FinalActLines.h"
#include "adventure/Hero.h"
#include "adventure/Morthane.h"
#include "adventure/PersonsManager.h"
#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "adventure/VillainsController.h"
#include "content/FinalScene.h"
#include "content/ModelTemplates.h"
#include "content/WorldScene.h"
#include "foundation/Localizator.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioResources.h"
#include "interfaces/FinalScreen.h"
#include "interfaces/HUD.h"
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
    // What the accounts read at the week's end: the pay and the army's upkeep.
    int32_t salary = 0;
    int32_t upkeep = 0;
    int32_t creatures = 0;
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
        return "week " + f(week) + " day " + f(days) + ": money " + f(money) + " (" + f(income) + " this week: pay " +
               f(salary) + ", upkeep " + f(upkeep) + ", creatures " + f(creatures) + "), knights " + f(knights) +
               ", tumours " + f(tumors) + ", creep cells " + f(creepCells) + ", castles taken " + f(castlesTaken) +
               ", villages taken " + f(villagesTaken) + ", neutral castle resources " + f(castleResources) +
               ", gangs " + f(gangs) + ", gang resources " + f(gangResources) + ", gang creatures " + f(gangCreatures) +
               ", battles " + f(battles);
    }
};

class Run
{
public:
    // Seconds of game time per frame while the movers walk out a turn, and frames per turn: a knight or a gang
    // takes at most two steps a turn.
    static constexpr float kFrame = 0.25f;
    static constexpr int kFramesPerTurn = 6;

    // A new Normal scenario on the named template; false (with the reason in problems) when it never starts. A days
    // limit above 0 replaces Normal's, on every visit of the world, for a run that plays on past it.
    bool Start(const std::string& templateName, uint64_t seed, int32_t daysLimit = 0)
    {
        if (const platform::LoadResult rules = gamedata::RulesTables::Load(); !rules) {
            problems.push_back("rules: " + rules.ToString());
            return false;
        }
        gamedata::RulesTables::RegisterScenarioResourcesTemplate();
        // As the game does at its start: the actors' models, whose animations raise the events the game waits for.
        if (const platform::LoadResult models = content::LoadModelTemplates(*gamedata::RulesTables::current());
            !models) {
            problems.push_back("models: " + models.ToString());
            return false;
        }
        platform::SceneManager::Register("World", content::BuildWorldScene);
        platform::SceneManager::Register("Final", content::BuildFinalScene);
        for (const char* name : {"Battle", "Menu"})
            platform::SceneManager::Register(name, [](platform::Scene&) {});
        longDaysLimit = daysLimit;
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
        if (!WaitForHero())
            return false;
        start = Snapshot();
        return true;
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

    // The days ran out: the failing final act from "TimeIsOver" to the final screen, through the real scenes, the
    // dialogs answered through their buttons. The deciding battle ends as the battle scene's end writes it: won or
    // lost. Every step that does not come is a problem; true when the final screen shows the outcome.
    bool PlayFailedFinalAct(bool win)
    {
        const auto fail = [this](const std::string& what) {
            problems.push_back("final act: " + what);
            return false;
        };
        adventure::Scenario* owner = scenario();
        adventure::PlayerController* player = owner ? owner->playerController.get() : nullptr;
        interfaces::HUD* hud = player ? player->hud.get() : nullptr;
        if (!hud || !hud->messageView || !hud->messageDialog)
            return fail("no HUD");
        if (owner->phase() != gamedata::ScenarioData::Phase::Final)
            return fail("the scenario is not in its final phase");
        if (hud->messageView->hidden || hud->messageView->textView->text() != Text("TimeIsOver"))
            return fail("\"TimeIsOver\" is not shown");
        interfaces::MessageDialog* king = hud->messageDialog.get();
        // The failing line comes by a timed call, two seconds after the time ran out; the skipped week that ran it
        // out has already taken two frames.
        for (int frame = 0; frame < 13; ++frame) // to 1.8 s
            platform::Engine::Step(0.1f);
        if (king->show())
            return fail("the king spoke before the two seconds were up");
        if (!StepUntil([king] { return king->show(); }, 0.1f, 60))
            return fail("the king never spoke");
        if (king->dialogText->text() != Text("KingDialog"))
            return fail("the dialog says " + king->dialogText->text());
        worldmap::WorldMap* map = owner->worldMap();
        adventure::Hero* hero = platform::FindFirst<adventure::Hero>();
        if (!map || !map->capital || !hero ||
            map->WorldToMapPoint(hero->position()) != map->WorldToMapPoint(map->capital->interactPoint()))
            return fail("the hero is not at the capital's gate");
        if (platform::FindFirst<adventure::Morthane>())
            return fail("the villain came before the king was heard");
        Press(king->doneButton.get());

        const auto inBattle = [] { return platform::SceneManager::activeSceneName() == "Battle"; };
        if (!StepUntil(inBattle, 0.05f, 2000))
            return fail("the villain's battle never began");
        gamedata::ScenarioResources* records = holder();
        if (!records)
            return fail("the records did not come to the battle");
        const gamedata::BattleData& battle = records->battleData;
        if (battle.targetType != gamedata::BattleData::TargetType::Morthane || battle.targetSquads.empty() ||
            battle.result != gamedata::BattleData::Result::InProcess)
            return fail("the battle record is not the villain's");
        if (records->scenarioData.phase != gamedata::ScenarioData::Phase::Final)
            return fail("the battle record was written outside the final phase");

        // As the battle's end writes it, then the way back to the world.
        records->battleData.result = win ? gamedata::BattleData::Result::Victory : gamedata::BattleData::Result::Defeat;
        if (win)
            records->scenarioData.player.AddScore(kFinalScore);
        platform::SceneManager::LoadScene("World");
        const auto shown = [] {
            interfaces::FinalScreen* screen = platform::FindFirst<interfaces::FinalScreen>();
            return platform::SceneManager::activeSceneName() == "Final" && screen && screen->show();
        };
        if (!StepUntil(shown, 0.05f, 400))
            return fail("the final screen never showed, the scene is " + platform::SceneManager::activeSceneName());
        return true;
    }
    // The figures the next week's accounts start from, taken again after the test changed the records.
    void TakeFigures() { start = weeks.empty() ? Snapshot() : start; }

    // The score the won deciding battle brings, so that the ladder has an entry to take.
    static constexpr int32_t kFinalScore = 1234;

    std::vector<Week> weeks;
    std::vector<std::string> problems;
    int32_t battles = 0;
    // Weeks whose upkeep the money could not cover.
    int32_t debtWeeks = 0;

private:
    static std::string Text(const char* tag) { return foundation::Localizator::GetTextByTag(tag); }

    static void Press(ui::UIButton* button)
    {
        if (button && !button->disable())
            button->onClicked.Raise(button);
    }

    template <typename Pred> static bool StepUntil(Pred pred, float frame, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            if (pred())
                return true;
            platform::Engine::Step(frame);
        }
        return pred();
    }

    bool WaitForHero()
    {
        for (int frame = 0; frame < 200000; ++frame) {
            if (platform::SceneManager::activeSceneName() == "World" && !platform::SceneManager::IsLoading() &&
                platform::FindFirst<adventure::Hero>() && scenario() && !scenario()->screensPending()) {
                started = true;
                if (longDaysLimit > 0)
                    if (adventure::Scenario* owner = scenario())
                        owner->SetDaysLimit(longDaysLimit);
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

    // The figures of the world as the records hold them now.
    Week Snapshot() const
    {
        Week row;
        gamedata::ScenarioResources* records = holder();
        worldmap::WorldTimeEngine* c = clock();
        if (!records || !c)
            return row;
        const gamedata::ScenarioData& data = records->scenarioData;
        row.week = c->weeks();
        row.days = c->days();
        row.money = data.player.money;
        for (const gamedata::Squad& squad : data.player.squads)
            row.creatures += squad.amount;
        if (adventure::PlayerController* player = scenario()->playerController.get())
            if (gamedata::PlayerDataProvider* provider = player->dataProvider.get()) {
                row.salary = provider->GetPlayerIncome();
                row.upkeep = provider->GetPlayerArmyExpenses();
            }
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
        return row;
    }

    // The week's accounts, from what they read at its start (nothing the idle hero does changes the pay or the
    // upkeep within a week): a surplus is paid in, a shortfall paid from the money, and what the money cannot cover
    // is paid in creatures with a "NoMoneyDialog", which the player closes. The week the days run out pays nothing:
    // the final act has begun before the week's accounts.
    void CheckAccounts(const Week& before, const Week& row, const std::string& when)
    {
        const auto f = [](int64_t v) { return platform::FormatInt(v); };
        adventure::Scenario* owner = scenario();
        if (row.battles != before.battles)
            return; // a lost battle takes creatures of its own
        if (owner->phase() != gamedata::ScenarioData::Phase::Default) {
            if (row.money != before.money || row.creatures != before.creatures)
                problems.push_back(when + "the accounts ran in the final act");
            return;
        }
        const int32_t net = before.salary - before.upkeep;
        const bool covered = net > 0 || before.money >= -net;
        const int32_t expected = covered ? before.money + net : 0;
        if (row.money != expected)
            problems.push_back(when + "money " + f(row.money) + ", the accounts make it " + f(expected) + " from " +
                               f(before.money) + " + " + f(before.salary) + " - " + f(before.upkeep));
        interfaces::HUD* hud = owner->playerController ? owner->playerController->hud.get() : nullptr;
        interfaces::MessageDialog* message = hud ? hud->messageDialog.get() : nullptr;
        const bool warned = message && message->show() && message->dialogText->text() == Text("NoMoneyDialog");
        if (covered) {
            if (row.creatures != before.creatures)
                problems.push_back(when + "creatures left an army that was paid for");
            if (warned)
                problems.push_back(when + "\"NoMoneyDialog\" over a paid week");
            return;
        }
        ++debtWeeks;
        if (before.upkeep > 0 && row.creatures >= before.creatures)
            problems.push_back(when + "debts of " + f(-net - before.money) + " cost no creature");
        if (!warned)
            problems.push_back(when + "debts without \"NoMoneyDialog\"");
        else
            Press(message->doneButton.get());
    }

    void EndWeek()
    {
        gamedata::ScenarioResources* records = holder();
        adventure::Scenario* owner = scenario();
        if (!records || !owner || !clock()) {
            problems.push_back("the world is gone");
            return;
        }
        const gamedata::ScenarioData& data = records->scenarioData;
        const worldgen::WorldMapData& world = records->worldMapData;
        Week row = Snapshot();
        const Week& before = weeks.empty() ? start : weeks.back();
        row.income = row.money - before.money;

        const std::string when = "week " + platform::FormatInt(row.week) + ": ";
        if (data.player.money < 0)
            problems.push_back(when + "the player's money is below 0");
        CheckAccounts(before, row, when);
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

    Week start;
    int32_t longDaysLimit = 0;
    bool started = false;
};

} // namespace living_world
