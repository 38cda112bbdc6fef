#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleCastle.h"
#include "battle/BattleScenario.h"
#include "battle/Catapult.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/battle/BattlefieldFixture.h"

using battle::BattleScenario;
using battle::BattleScenarioCommander;
using gamedata::BattleData;
using gamedata::Creature;
using gamedata::Squad;
using platform::Engine;
using platform::Node;
using platform::Vector3;
using testing_support::Journal;
using testing_support::JournalText;

namespace {

// StartTurn does nothing, so these squads never act or complete a turn, and the tests end the
// battle through the scenario instead.
class StandInSquad : public battle::BattleSquad
{
public:
    int32_t initiative() const override { return 5; }
    void StartRound(int32_t, float&) override {}
    void StartTurn(battle::BattleTurn&) override {}
};

// Notes the scenario's calls in the journal under its node's name, so the order between the two
// sides can be checked, and reports whatever losses the test has put in.
class Commander final : public platform::Component, public BattleScenarioCommander
{
    PLATFORM_COMPONENT(Commander)
public:
    Commander() = default;
    // Passes on only the Component part: the owned squads are held by unique pointers and cannot
    // be copied, so a copy starts with no squads and no losses.
    Commander(const Commander& other) : Component(other) {}
    void Init(BattleScenario*) override { Journal().push_back(node()->name() + ".Init"); }
    // A slot that the test has not listed is inserted with 0 by the lookup, which means it lost
    // nothing.
    int32_t GetLosses(int32_t slot) override { return losses[slot]; }
    void OnBattleFinished(bool victory) override { Journal().push_back(node()->name() + (victory ? ".won" : ".lost")); }
    std::map<int32_t, int32_t> losses;
    // Keeps the squads alive, since the commander's squads list holds plain pointers to them.
    std::vector<std::unique_ptr<StandInSquad>> owned;
};

// One call of SpawnSquad, kept for comparison. The order of the fields matters, because records
// and expected values are both filled in by position.
struct Spawned
{
    std::string side;
    int32_t slot;
    Creature::Kind kind;
    int32_t amount;
    battle::BattleMap::Point cell;
    grid::Map::Direction direction;
};

class Spawner final : public platform::Component, public battle::BattleSquadSpawner
{
    PLATFORM_COMPONENT(Spawner)
public:
    Spawner() = default;
    Spawner(const Spawner& other) : Component(other) {}
    void SpawnSquad(BattleScenarioCommander& commander, int32_t slot, const Squad& squad, Vector3 position,
                    grid::Map::Direction direction) override
    {
        // Casting to a reference throws if the scenario passes a commander that is not the one of
        // this test, so a mix-up cannot pass unnoticed.
        auto& side = dynamic_cast<Commander&>(commander);
        side.owned.push_back(std::make_unique<StandInSquad>());
        // The squad must be listed with its side: a side whose list is empty loses before the
        // first round.
        side.squads.push_back(side.owned.back().get());
        // The world position is turned back into a cell, so the test can compare rows and columns
        // instead of coordinates.
        made.push_back(
            {side.node()->name(), slot, squad.kind, squad.amount, map->WorldToMapPoint(position), direction});
    }
    battle::BattleMap* map = nullptr;
    std::vector<Spawned> made;
};

class Tutorial final : public platform::Component, public battle::BattleTutorial
{
    PLATFORM_COMPONENT(Tutorial)
public:
    Tutorial() = default;
    Tutorial(const Tutorial& other) : Component(other) {}
    // Keeps the callback without calling it, which leaves the tutorial open until the test calls
    // close. A callback that is set also proves that the tutorial was shown.
    void Init(std::function<void()> closed) override { close = std::move(closed); }
    std::function<void()> close;
};

class BattleScenarioTest : public testing_support::BattlefieldTest
{
protected:
    void SetUp() override
    {
        BattlefieldTest::SetUp();
        MakeRecords();
    }

    // The holder with a catalogue of 10 hit points a creature (1 for kind 2), and the castle and catapult templates.
    void MakeRecords()
    {
        Node* held = Node::Create(gamedata::ScenarioResources::TEMPLATE_NAME);
        auto* army = held->AddComponent<gamedata::ArmySystem>();
        for (int32_t kind = 0; kind < 20; ++kind) {
            auto creature = std::make_shared<Creature>();
            creature->kind = static_cast<Creature::Kind>(kind);
            // The single hit point of kind 2 makes halves possible: 5 of them killed give 0.5
            // experience, while 10 hit points a creature give only whole numbers.
            creature->hitpoins = kind == 2 ? 1.0f : 10.0f;
            army->creatures.push_back(creature);
        }
        records = held->AddComponent<gamedata::ScenarioResources>();
        records->armySystem = army;
        platform::Resources::RegisterTemplate("Siege", [] {
            Node* root = Node::Create("Siege");
            auto* castle = root->AddComponent<battle::BattleCastle>();
            castle->catapultArea = {-3.0f, 2.0f, 2.0f, 1.0f};
            Node* w = Node::Create("Wall", root);
            w->SetLocalPosition(battle::BattleMap::MapToLocalPoint(5, 2, true));
            auto* wall = w->AddComponent<battle::CastleWall>();
            wall->destructible = true;
            castle->walls.emplace_back(wall);
            // Building the siege loads the DarkHit template, so that template has to be registered
            // before a siege is first built.
            castle->darkScheme.wallHitEffect = platform::Resources::Load("DarkHit")->GetComponent<foundation::Effect>();
            return root;
        });
        platform::Resources::RegisterTemplate("DarkHit", [] {
            Node* n = Node::Create("DarkHit");
            n->AddComponent<foundation::Effect>();
            return n;
        });
        platform::Resources::RegisterTemplate("Catapult", [] {
            Node* n = Node::Create("Catapult");
            n->AddComponent<battle::CatapultContoller>();
            return n;
        });
    }

    // Builds the field and wires the scenario, but does not step the engine. The scenario
    // therefore has not started when this returns, and a test can still set debug fields, a
    // tutorial or a loading screen before its first step.
    BattleScenario* Scene(Setting setting)
    {
        Prepare(
            [setting](battle::BattlefieldGenerator::Setting& s) {
                // Only the two castle settings get a construction, which lets the forest tests
                // check a field without castle and catapult.
                if (setting == Setting::Castle || setting == Setting::CastleCreep)
                    s.construction = Template("Siege")->GetComponent<battle::BattleElement>();
            },
            setting);
        Node* root = Node::Create("Scenario");
        scenario = root->AddComponent<BattleScenario>();
        scenario->map = map;
        clock = root->AddComponent<battle::BattleTimeEngine>();
        scenario->timeEngine = clock;
        player = Node::Create("Player")->AddComponent<Commander>();
        enemy = Node::Create("Enemy")->AddComponent<Commander>();
        // Each side has to know the other, as the scenario is handed both commanders separately.
        player->enemy = enemy;
        enemy->enemy = player;
        scenario->playerBattleCommander = player;
        scenario->enemyBattleCommander = enemy;
        spawner = root->AddComponent<Spawner>();
        spawner->map = map;
        scenario->creatureSpawner = spawner;
        scenario->catapultTemplate = Template("Catapult")->GetComponent<battle::CatapultContoller>();
        scenario->configuration.multipliers = {1.0f, 1.0f, 1.0f};
        return scenario;
    }

    // The index in the list is the slot. A pair with amount 0 is kept as an empty slot, so that
    // the squads after it hold their places.
    static std::vector<Squad> Army(std::vector<std::pair<int32_t, int32_t>> slots)
    {
        std::vector<Squad> army;
        for (auto [kind, amount] : slots) {
            Squad s;
            s.kind = static_cast<Creature::Kind>(kind);
            s.amount = amount;
            army.push_back(s);
        }
        return army;
    }

    // Marks the scenario as initiated and records the battle, which has to happen before the first
    // engine step. Tests that leave this out get a debug battle.
    void Initiate(Setting setting, std::vector<Squad> heroes, std::vector<Squad> target)
    {
        records->scenarioData.initiated = true;
        records->scenarioData.player.squads = std::move(heroes);
        records->battleData.StartBattle(BattleData::TargetType::Castle, 3, target, setting);
    }

    gamedata::ScenarioResources* records = nullptr;
    BattleScenario* scenario = nullptr;
    battle::BattleTimeEngine* clock = nullptr;
    Commander* player = nullptr;
    Commander* enemy = nullptr;
    Spawner* spawner = nullptr;
};

TEST_F(BattleScenarioTest, RecordedBattleBuildsItsSettingAndStandsEachSlotInItsRow)
{
    Initiate(Setting::Castle, Army({{3, 10}, {0, 0}, {4, 5}, {0, 0}, {6, 2}}), Army({{1, 7}, {2, 9}}));
    Scene(Setting::Castle);
    // Set against the recorded castle on purpose: the recorded setting has to win over the debug
    // one.
    scenario->debugSetting = Setting::Forest;
    Engine::Step();
    EXPECT_FALSE(scenario->debug());
    EXPECT_EQ(scenario->setting(), Setting::Castle);
    EXPECT_EQ(JournalText(), "Player.Init Enemy.Init");
    // Three filled slots for the player and two for the enemy; the player's empty slots 1 and 3
    // are not spawned. The row equals the slot, so slot 4 stands in row 4 although it is only the
    // third squad.
    ASSERT_EQ(spawner->made.size(), 5u);
    const Spawned expected[] = {
        {"Player", 0, Creature::Kind(3), 10, {0, 0}, grid::Map::Direction::Right},
        {"Player", 2, Creature::Kind(4), 5, {0, 2}, grid::Map::Direction::Right},
        {"Player", 4, Creature::Kind(6), 2, {0, 4}, grid::Map::Direction::Right},
        {"Enemy", 0, Creature::Kind(1), 7, {6, 0}, grid::Map::Direction::Left},
        {"Enemy", 1, Creature::Kind(2), 9, {6, 1}, grid::Map::Direction::Left},
    };
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(spawner->made[i].side, expected[i].side);
        EXPECT_EQ(spawner->made[i].slot, expected[i].slot);
        EXPECT_EQ(spawner->made[i].kind, expected[i].kind);
        EXPECT_EQ(spawner->made[i].amount, expected[i].amount);
        EXPECT_EQ(spawner->made[i].cell, expected[i].cell);
        EXPECT_EQ(spawner->made[i].direction, expected[i].direction);
    }
    // The castle brings the catapult, placed at the castle's catapult point.
    ASSERT_NE(map->castle(), nullptr);
    ASSERT_NE(scenario->catapult(), nullptr);
    // The catapult stands outside the board, at column -2, so its place is compared as a point
    // with a small tolerance.
    EXPECT_LT(glm::length(scenario->catapult()->node()->position() - map->MapToWorldPoint(Point(-2, 2), true)), 1e-5f);
    EXPECT_NE(clock->turn(), nullptr) << "the battle has started: no tutorial here";
}

TEST_F(BattleScenarioTest, DebugBattleTakesItsOwnSettingAndArmiesAndAFieldWithoutACastleHasNoCatapult)
{
    // Nothing is recorded here, which is what makes the scenario fall back on its debug setting
    // and debug armies.
    Scene(Setting::Forest);
    scenario->debugSetting = Setting::Forest;
    scenario->debugSquads = true;
    scenario->debugPlayerSquads = Army({{5, 3}});
    scenario->debugEnemySquads = Army({{0, 0}, {7, 4}});
    Engine::Step();
    EXPECT_TRUE(scenario->debug());
    EXPECT_EQ(map->castle(), nullptr);
    EXPECT_EQ(scenario->catapult(), nullptr);
    ASSERT_EQ(spawner->made.size(), 2u);
    // The enemy's first slot is empty, so its only squad comes from slot 1 and stands in row 1 of
    // the last column.
    EXPECT_EQ(spawner->made[1].cell, Point(6, 1));
    EXPECT_EQ(spawner->made[1].kind, Creature::Kind(7));
}

TEST_F(BattleScenarioTest, CreepHeldCastleShowsItsDarkScheme)
{
    Scene(Setting::CastleCreep);
    scenario->debugSetting = Setting::CastleCreep;
    scenario->debugSquads = true;
    scenario->debugPlayerSquads = Army({{5, 3}});
    scenario->debugEnemySquads = Army({{5, 3}});
    Engine::Step();
    ASSERT_NE(map->castle(), nullptr);
    EXPECT_EQ(map->castle()->wallHitEffect, map->castle()->darkScheme.wallHitEffect);
    // Two empty effects would compare equal as well, so it is also checked that the effect is
    // really there.
    EXPECT_TRUE(map->castle()->wallHitEffect);
}

TEST_F(BattleScenarioTest, TheResultIsTakenOnceWhicheverWayTheBattleEnds)
{
    Initiate(Setting::Forest, Army({{3, 10}}), Army({{1, 7}}));
    Scene(Setting::Forest);
    Engine::Step();
    // Drops the Init entries, so that the journal shows only what the end of the battle adds.
    Journal().clear();
    // The second argument is the winning side, so passing the player means a victory.
    scenario->OnBattleFinished(clock, player);
    EXPECT_TRUE(scenario->finished());
    EXPECT_EQ(records->battleData.result, BattleData::Result::Victory);
    // A pending kill, a surrender or a second empty side afterwards changes nothing.
    scenario->OnBattleFinished(clock, enemy);
    scenario->Surrender();
    scenario->Dominate();
    EXPECT_EQ(records->battleData.result, BattleData::Result::Victory);
    EXPECT_EQ(JournalText(), "Player.won Enemy.lost");
}

TEST_F(BattleScenarioTest, SurrenderIsADefeatToldToThePlayerFirst)
{
    Initiate(Setting::Forest, Army({{3, 10}}), Army({{1, 7}}));
    Scene(Setting::Forest);
    Engine::Step();
    Journal().clear();
    scenario->Surrender();
    EXPECT_EQ(records->battleData.result, BattleData::Result::Defeat);
    // The battle is already decided, so this adds neither a journal entry nor a new result.
    scenario->Dominate();
    EXPECT_EQ(JournalText(), "Player.lost Enemy.won");
}

TEST_F(BattleScenarioTest, ASideWithoutSquadsLosesBeforeTheFirstRound)
{
    // The enemy's slots name creatures but hold none of them. Nothing is spawned for such slots,
    // so that side is empty when the battle would begin.
    Initiate(Setting::Forest, Army({{3, 10}}), Army({{1, 0}, {2, 0}}));
    Scene(Setting::Forest);
    Engine::Step();
    EXPECT_TRUE(scenario->finished());
    EXPECT_EQ(records->battleData.result, BattleData::Result::Victory);
    EXPECT_EQ(clock->turn(), nullptr) << "no round starts";
}

TEST_F(BattleScenarioTest, LossesAreCountedPerSlotAndScoreAndExperienceRoundHalvesToEven)
{
    // Kind 0 twice in the enemy's army: each slot is charged what it lost.
    Initiate(Setting::Forest, Army({{3, 10}, {2, 30}}), Army({{0, 10}, {0, 10}, {2, 5}}));
    Scene(Setting::Forest);
    Engine::Step();
    // Losses are set after the step, which works because the scenario asks the commanders only
    // when the lists are requested below.
    enemy->losses = {{0, 3}, {1, 7}};
    player->losses = {{0, 4}};
    const auto enemyLosses = scenario->GetEnemyLosses();
    ASSERT_EQ(enemyLosses.size(), 2u);
    EXPECT_EQ(enemyLosses[0].amount, 3);
    EXPECT_EQ(enemyLosses[1].amount, 7);
    const auto playerLosses = scenario->GetPlayerLosses();
    ASSERT_EQ(playerLosses.size(), 1u) << "a slot that lost nothing is not listed";
    EXPECT_EQ(playerLosses[0].kind, Creature::Kind(3));
    // 100 hit points killed, 40 lost: 100 - 10.
    EXPECT_EQ(scenario->CalculatePlayerScore(playerLosses, enemyLosses), 90);
    // The enemy lost 3 + 7 creatures of 10 hit points each, and a tenth of those 100 is the
    // experience.
    EXPECT_EQ(scenario->CalculatePlayerExp(enemyLosses), 10);

    // Builds a loss list with a single entry, so the formulas can be tried on chosen numbers
    // without a battle.
    auto loss = [](int32_t kind, int32_t amount) {
        gamedata::SquadInfo info;
        info.kind = static_cast<Creature::Kind>(kind);
        info.amount = amount;
        return std::vector<gamedata::SquadInfo>{info};
    };
    // 100 killed less a quarter of the 500 lost would be -25, which is raised to 0.
    EXPECT_EQ(scenario->CalculatePlayerScore(loss(0, 50), loss(0, 10)), 0) << "never negative";
    EXPECT_EQ(scenario->CalculatePlayerExp(loss(2, 5)), 0) << "0.5 rounds to 0";
    EXPECT_EQ(scenario->CalculatePlayerExp(loss(2, 15)), 2) << "1.5 rounds to 2";
    EXPECT_EQ(scenario->CalculatePlayerExp(loss(2, 25)), 2) << "2.5 rounds to 2";
    // The three multipliers are set alike, so the result does not depend on which of them applies:
    // 5 * 1.5 = 7.5.
    scenario->configuration.multipliers = {1.5f, 1.5f, 1.5f};
    EXPECT_EQ(scenario->CalculatePlayerScore({}, loss(2, 5)), 8) << "7.5 rounds to 8";
}

TEST_F(BattleScenarioTest, TheTutorialHoldsTheFirstBattleUntilItIsClosed)
{
    for (bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "seen" : "first");
        Restart();
        // The templates and records are set up again after each Restart, before a battle is
        // recorded in them.
        RegisterTemplates();
        MakeRecords();
        if (seen)
            platform::Settings().SetInt(BattleScenario::TUTORIAL_KEY, 1);
        Initiate(Setting::Forest, Army({{3, 10}}), Army({{1, 7}}));
        Scene(Setting::Forest);
        auto* tutorial = scenario->node()->AddComponent<Tutorial>();
        scenario->tutorialController = tutorial;
        Engine::Step();
        // While the tutorial is open no turn exists. Once the settings say it was seen, the battle
        // starts within the first step and the tutorial is not even initialised.
        EXPECT_EQ(clock->turn() != nullptr, seen);
        EXPECT_EQ(static_cast<bool>(tutorial->close), !seen);
        if (!seen) {
            tutorial->close();
            EXPECT_NE(clock->turn(), nullptr);
        }
    }
}

// Holds the scenario's callback instead of calling it, so the test can look at the state between
// the request for the screen and its appearance.
class Loading final : public platform::Component, public battle::BattleLoadingScreen
{
    PLATFORM_COMPONENT(Loading)
public:
    Loading() = default;
    Loading(const Loading& other) : Component(other) {}
    bool ShowLoadingScreen(std::function<void()> shown) override
    {
        appeared = std::move(shown);
        ++shows;
        // Tells the scenario that the screen will appear and report back through the callback.
        return true;
    }
    // Needs reported to be set before the first progress arrives, as the pointer is not checked.
    void SetProgress(float progress) override { reported->push_back(progress); }
    std::function<void()> appeared;
    int shows = 0;
    // Kept by the test: the scene that holds this screen goes once the world has loaded.
    std::vector<float>* reported = nullptr;
};

TEST_F(BattleScenarioTest, QuitShowsTheLoadingScreenAndLoadsTheWorldBehindItOnlyOutsideADebugBattle)
{
    for (bool debug : {true, false}) {
        SCOPED_TRACE(debug ? "debug" : "recorded");
        Restart();
        RegisterTemplates();
        MakeRecords();
        // An empty scene is enough, since only the loading of the world is observed, not its
        // content.
        platform::SceneManager::Register("World", [](platform::Scene&) {});
        if (!debug)
            Initiate(Setting::Forest, Army({{3, 10}}), Army({{1, 7}}));
        Scene(Setting::Forest);
        auto* loading = scenario->node()->AddComponent<Loading>();
        std::vector<float> reported;
        loading->reported = &reported;
        scenario->loadingScreen = loading;
        Engine::Step();
        scenario->Surrender();
        scenario->Quit();
        EXPECT_EQ(loading->shows, 1);
        // Quit stores the battle data before the screen has appeared, and only for a recorded
        // battle; a debug battle leaves no trace in the settings.
        EXPECT_EQ(platform::Settings().HasKey(gamedata::ScenarioResources::BATTLE_DATA_KEY()), !debug);
        EXPECT_FALSE(scenario->loadingProgress()) << "nothing loads before the screen covers the display";
        ASSERT_TRUE(loading->appeared);
        // Plays the moment when the screen covers the display. Only now does the load begin, and
        // in a debug battle it does not begin at all.
        loading->appeared();
        EXPECT_EQ(static_cast<bool>(scenario->loadingProgress()), !debug);
        Engine::Step();
        EXPECT_EQ(reported.empty(), debug) << "the load's progress is shown while it runs";
        if (!debug) {
            // The stored text is read back through BattleData, which shows that the defeat from
            // Surrender reaches the world with it.
            BattleData saved;
            ASSERT_TRUE(BattleData::Load(platform::Settings().GetString(gamedata::ScenarioResources::BATTLE_DATA_KEY()),
                                         saved));
            EXPECT_EQ(saved.result, BattleData::Result::Defeat);
        }
    }
}

TEST_F(BattleScenarioTest, WithoutALoadingScreenQuitLoadsTheWorldAtOnce)
{
    platform::SceneManager::Register("World", [](platform::Scene&) {});
    Initiate(Setting::Forest, Army({{3, 10}}), Army({{1, 7}}));
    Scene(Setting::Forest);
    Engine::Step();
    scenario->Quit();
    // With no screen to wait for, the load is already running when Quit returns, without another
    // engine step.
    EXPECT_TRUE(scenario->loadingProgress());
}

} // namespace
