/*
 * Checks what is written back to the scenario records once a battle ends: experience, score,
 * scrolls, reward, raised skeletons and the losses of each slot. Start records a battle and steps
 * the engine once so that the scenario takes it over, Place then puts a squad on the field for a
 * recorded slot, and the test sets hit points or destroys squads before it calls Dominate or
 * Surrender. Expected values are read from the records, not from the squads on the field, so a
 * squad's slot number is what ties the two together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gamedata/ArmySystem.h"
#include "gamedata/ScenarioResources.h"
#include "tests/support/BattleCommanderFixture.h"

using battle::BattleScenario;
using battle::EnemyBattleController;
using battle::PlayerBattleController;
using battle::SquadController;
using battle_testing::MakeCreature;
using gamedata::BattleData;
using gamedata::Creature;
using gamedata::Squad;

namespace {

// A recorded battle against a target of the world, its scenario started without field or clock so that the test
// places the squads and ends the battle itself.
class BattleEndTest : public battle_testing::CommanderTest
{
protected:
    // The records must exist, with the battle started in them, before the scenario node is built
    // and stepped. A negative necromancy leaves the skill out, while 0 already grants it. The
    // closing ASSERT only returns from this helper, so a failure there does not by itself stop the
    // calling test.
    void Start(BattleData::TargetType type, std::vector<Squad> heroes, std::vector<Squad> target, int32_t necromancy)
    {
        platform::Node* held = platform::Node::Create("Records");
        auto* army = held->AddComponent<gamedata::ArmySystem>();
        for (int32_t kind = 0; kind < 20; ++kind) {
            // Ten hit points a creature here and in Place alike, so a squad's hit points divided
            // by ten give its number of creatures.
            auto creature = MakeCreature(static_cast<Creature::Kind>(kind), 10.0f, 2.0f);
            army->creatures.push_back(creature);
        }
        records = held->AddComponent<gamedata::ScenarioResources>();
        records->armySystem = army;
        gamedata::ScenarioData& data = records->scenarioData;
        data.initiated = true;
        data.player.squads = std::move(heroes);
        // Scroll 12 is held twice, so that using it once shows that a single copy is taken.
        data.player.scrolls = {12, 12, 14};
        if (necromancy >= 0)
            data.player.skills.push_back({PlayerBattleController::NECROMANCY_SKILL, necromancy});
        if (type == BattleData::TargetType::Gang) {
            gamedata::ScenarioData::Gang& gang =
                data.AddNewGang(3, 4, 1, 300, gamedata::ScenarioData::Gang::Kind::Bandit, 0);
            gang.squads = target;
            // The id is kept instead of the reference, because a victory removes the gang and the
            // test must look it up again.
            id = gang.id;
        } else {
            gamedata::ScenarioData::Dungeon& dungeon = data.AddNewDungeon(5, 6, 3, 100, 50);
            dungeon.squads = target;
            id = dungeon.id;
        }
        records->battleData.StartBattle(type, id, target, BattleData::Setting::Forest);

        platform::Node* root = platform::Node::Create("Scenario");
        scenario = root->AddComponent<BattleScenario>();
        scenario->configuration.multipliers = {1.0f, 1.0f, 1.0f};
        hero = MakeSide<PlayerBattleController>("Player");
        computer = MakeSide<EnemyBattleController>("Computer");
        hero->opponent = computer;
        computer->opponent = hero;
        scenario->playerBattleCommander = hero;
        scenario->enemyBattleCommander = computer;
        // The scenario takes up the recorded battle in this step, so both commanders and their
        // opponents must be wired by now.
        platform::Engine::Step();
        ASSERT_FALSE(scenario->debug());
    }
    SquadController* Place(battle::BattleCommander* side, int32_t slot, int32_t x, int32_t y)
    {
        const std::vector<Squad>& list = side == hero ? scenario->playerSquads() : scenario->enemySquads();
        const Squad& entry = list[static_cast<size_t>(slot)];
        SquadController* squad = Put(side, MakeCreature(entry.kind, 10.0f, 2.0f), x, y, entry.amount);
        // The slot decides which recorded entry is charged with this squad's losses, which keeps
        // two squads of the same kind apart.
        squad->slot = slot;
        return squad;
    }

    gamedata::ScenarioResources* records = nullptr;
    BattleScenario* scenario = nullptr;
    PlayerBattleController* hero = nullptr;
    EnemyBattleController* computer = nullptr;
    int32_t id = 0;
};

TEST_F(BattleEndTest, AVictoryWritesExperienceScoreLossesPerSlotScrollsAndRaisedSkeletons)
{
    // The peasants listed twice: each slot is charged its own losses.
    Start(BattleData::TargetType::Gang,
          {Squad(Creature::Kind::Peasant, 20), Squad(Creature::Kind::Skeleton, 5), Squad(),
           Squad(Creature::Kind::Peasant, 10)},
          {Squad(Creature::Kind::Archer, 25)}, 0);
    SquadController* peasants = Place(hero, 0, 0, 0);
    Place(hero, 1, 0, 1);
    SquadController* more = Place(hero, 3, 0, 3);
    Place(computer, 0, 6, 2)->Destroy();
    // 70 hit points at 10 each leave 7 of the 20 peasants, so 13 are lost. With the other 10
    // peasants destroyed the player loses 23 creatures, or 230 hit points.
    peasants->hitpoints = 70.0f;
    more->Destroy();
    hero->UseMagicScroll(12);
    scenario->Dominate();

    const gamedata::ScenarioData::Player& player = records->scenarioData.player;
    EXPECT_EQ(player.squads[0].amount, 7);
    EXPECT_EQ(player.squads[3].amount, 0);
    EXPECT_EQ(player.squads[1].amount, 5 + 2) << "25 creatures killed raise round(2.5) = 2 skeletons";
    EXPECT_EQ(player.exp, 25) << "a tenth of the 250 hit points killed";
    // 250 killed less a quarter of the 230 lost: 192.5, to even.
    EXPECT_EQ(player.score, 192);
    EXPECT_EQ(player.scrolls, (std::vector<int32_t>{12, 14}));
    EXPECT_EQ(records->battleData.result, BattleData::Result::Victory);
    EXPECT_EQ(records->battleData.reward, 300) << "the gang's reward";
    EXPECT_EQ(records->scenarioData.GetGang(id), nullptr) << "the gang is gone";

    // Told once: a late end changes nothing more.
    scenario->Surrender();
    EXPECT_EQ(player.exp, 25);
    EXPECT_EQ(player.squads[0].amount, 7);
}

TEST_F(BattleEndTest, NecromancyRoundsHalfToEvenAndScalesWithTheSkillLevel)
{
    // At level 0 a tenth of the killed rise, at level 1 twice that: 35 killed give 3.5, rounded to
    // 4, and 25 killed at level 1 give 5. A level of -1 stands for a hero without the skill.
    struct Case
    {
        std::string name;
        int32_t killed;
        int32_t level;
        bool victory;
        bool skeletonSlot;
        std::vector<Squad> expected;
    };
    const Squad peasants(Creature::Kind::Peasant, 10);
    const std::vector<Case> cases = {
        {"35 killed raise 4 into the skeletons", 35, 0, true, true, {peasants, Squad(Creature::Kind::Skeleton, 9)}},
        {"level 1 raises twice as many", 25, 1, true, true, {peasants, Squad(Creature::Kind::Skeleton, 10)}},
        {"no skeletons: the first empty slot", 35, 0, true, false, {peasants, Squad(Creature::Kind::Skeleton, 4)}},
        {"nothing after a defeat", 35, 0, false, true, {peasants, Squad(Creature::Kind::Skeleton, 5)}},
        {"nothing without the skill", 35, -1, true, true, {peasants, Squad(Creature::Kind::Skeleton, 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start builds new records and a new scenario, so each case needs an engine without those
        // of the case before.
        Fresh();
        const Squad second = c.skeletonSlot ? Squad(Creature::Kind::Skeleton, 5) : Squad();
        Start(BattleData::TargetType::Gang, {peasants, second}, {Squad(Creature::Kind::Archer, c.killed)}, c.level);
        Place(hero, 0, 0, 0);
        if (c.skeletonSlot)
            Place(hero, 1, 0, 1);
        Place(computer, 0, 6, 2)->Destroy();
        if (c.victory)
            scenario->Dominate();
        else
            scenario->Surrender();
        const std::vector<Squad>& squads = records->scenarioData.player.squads;
        ASSERT_EQ(squads.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(squads[i].kind, c.expected[i].kind) << i;
            EXPECT_EQ(squads[i].amount, c.expected[i].amount) << i;
        }
    }
}

TEST_F(BattleEndTest, TheComputersSideWritesItsLossesWhenItWinsAndTheCaptureWhenItLoses)
{
    Start(BattleData::TargetType::Dungeon, {Squad(Creature::Kind::Peasant, 10)},
          {Squad(Creature::Kind::Archer, 25), Squad(Creature::Kind::Peasant, 8)}, -1);
    Place(hero, 0, 0, 0)->Destroy();
    // 200 of the 250 hit points remain, so 20 of the 25 archers are written back.
    Place(computer, 0, 6, 1)->hitpoints = 200.0f;
    Place(computer, 1, 6, 3);
    scenario->Surrender();
    const gamedata::ScenarioData::Dungeon* dungeon = records->scenarioData.GetDungeon(id);
    // A defeat leaves the dungeon in the records, unlike the gang beaten in the first test, so its
    // squads can still be read.
    ASSERT_NE(dungeon, nullptr);
    EXPECT_EQ(dungeon->squads[0].amount, 20) << "the five the player killed";
    EXPECT_EQ(dungeon->squads[1].amount, 8);
    EXPECT_EQ(records->scenarioData.player.squads[0].amount, 0);

    // Second battle, in a fresh engine: now the computer's only squad falls, and the reward is
    // checked instead of the losses.
    Fresh();
    Start(BattleData::TargetType::Dungeon, {Squad(Creature::Kind::Peasant, 10)}, {Squad(Creature::Kind::Archer, 5)},
          -1);
    Place(hero, 0, 0, 0);
    Place(computer, 0, 6, 1)->Destroy();
    scenario->Dominate();
    EXPECT_EQ(records->battleData.reward, 3) << "the dungeon's level";
}

} // namespace
