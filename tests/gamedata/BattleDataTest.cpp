#include <gtest/gtest.h>

#include "gamedata/BattleData.h"
#include "gamedata/ScenarioData.h"
#include "platform/Log.h"
#include "tests/support/EngineFixture.h"

using namespace gamedata;
using Kind = Creature::Kind;

namespace {

class BattleDataTest : public testing_support::EngineTest
{
};

TEST_F(BattleDataTest, TextListsTheSixMembersInOrder)
{
    BattleData b;
    EXPECT_EQ(b.Save(), R"({"setting":0,"targetType":0,"targetId":0,"targetSquads":[],"reward":0,"result":0})");
    b.reward = 3;
    b.StartBattle(BattleData::TargetType::Dungeon, 2, {{Kind::Skeleton, 7}}, BattleData::Setting::Dungeon);
    EXPECT_EQ(b.Save(), R"({"setting":4,"targetType":4,"targetId":2,"targetSquads":[{"kind":15,"amount":7}],)"
                        R"("reward":3,"result":1})");
}

TEST_F(BattleDataTest, ABattleSavedInProcessStartsAgainAgainstTheSameArmy)
{
    ScenarioData world;
    auto& gang = world.AddNewGang(3, 4, 2, 100, ScenarioData::Gang::Kind::Bandit, 0);
    gang.InitSquads({{Kind::Goblin, 12}, {Kind::Rouge, 30}});
    BattleData b;
    b.StartBattle(BattleData::TargetType::Gang, gang.id, gang.squads, BattleData::Setting::Forest);

    BattleData loaded;
    ASSERT_TRUE(BattleData::Load(b.Save(), loaded));
    EXPECT_EQ(loaded.result, BattleData::Result::InProcess);
    EXPECT_EQ(loaded.targetSquads, gang.squads);
    EXPECT_EQ(loaded.targetId, gang.id);
}

TEST_F(BattleDataTest, StartBattleKeepsTheRewardOfAnEarlierBattle)
{
    BattleData b;
    b.reward = 125;
    b.result = BattleData::Result::Victory;
    b.StartBattle(BattleData::TargetType::Knight, 1, {}, BattleData::Setting::Creep);
    EXPECT_EQ(b.reward, 125);
    EXPECT_EQ(b.result, BattleData::Result::InProcess);
}

TEST_F(BattleDataTest, ADamagedHandOffBecomesAnEmptyRecord)
{
    const char* cases[] = {
        R"({"setting":6})",
        R"({"targetType":7,"result":1})",
        R"({"result":4})",
        R"({"result":1,"targetSquads":[{"kind":20,"amount":3}]})",
        R"({"result":1,"targetId":-1})",
        R"({"setting":1,"targetType":2,"targetId)",
        R"([1,2,3])",
    };
    for (const char* text : cases) {
        BattleData loaded;
        loaded.reward = 9;
        const platform::LoadResult result = BattleData::Load(text, loaded, "scenario.0.battle.data");
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(loaded.Save(), BattleData().Save()) << text;
        EXPECT_EQ(result.errors()[0].source, "scenario.0.battle.data") << text;
    }
}

TEST_F(BattleDataTest, NegativeAmountsAndRewardsLoadAsZeroAndALongArmyIsTrimmed)
{
    platform::LogCapture log;
    BattleData loaded;
    const platform::LoadResult result =
        BattleData::Load(R"({"setting":0,"targetType":0,"result":1,"targetId":2,"targetSquads":[{"kind":3,"amount":7},)"
                         R"({"kind":4,"amount":-2147483648},{},{},{},{"kind":5,"amount":1}],"reward":-50})",
                         loaded, "scenario.0.battle.data");
    ASSERT_TRUE(result);
    EXPECT_EQ(loaded.targetSquads, (std::vector<Squad>{{Kind::Griffin, 7}, {Kind::Paladin, 0}, {}, {}, {}}));
    EXPECT_EQ(loaded.reward, 0);
    EXPECT_EQ(loaded.result, BattleData::Result::InProcess);
    std::vector<std::string> fields;
    for (const platform::LoadError& repair : result.repairs()) {
        EXPECT_EQ(repair.source, "scenario.0.battle.data");
        fields.push_back(repair.field);
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"targetSquads.kind", "targetSquads.amount", "targetSquads",
                                                "targetSquads[1].amount", "reward"}))
        << "the empty squads' members are told as absent, once each";
    EXPECT_TRUE(log.Lines().empty()) << "the caller decides what to log";
}

} // namespace
