#include <gtest/gtest.h>

#include <string>

#include "gamedata/RulesTables.h"
#include "platform/EngineContext.h"
#include "tests/support/BattleSoak.h"
#include "tests/support/EngineFixture.h"

namespace {

class CommanderSoakTest : public testing_support::EngineTest
{
};

// Whole battles, both sides led by the computer's commander: each ends, on the field or past the round bound, with
// the end raised once.
TEST_F(CommanderSoakTest, RandomBattlesBetweenComputerCommandersAllEnd)
{
    const platform::LoadResult loaded = gamedata::RulesTables::Load();
    ASSERT_TRUE(loaded) << loaded.ToString();
    const std::vector<gamedata::CreatureRef> creatures = gamedata::RulesTables::current()->creatures;
    constexpr int kBattles = 300;
    // Past the round bound at about 40 s a round, with room to spare.
    constexpr int kMaxSteps = (battle::BattleCommander::MAX_ROUNDS + 2) * 40 * 60;
    int onPoints = 0;
    for (int b = 0; b < kBattles; ++b) {
        SCOPED_TRACE("battle " + std::to_string(b));
        const battle_testing::SoakResult r =
            battle_testing::SoakBattle::Play(5000 + static_cast<uint64_t>(b), creatures, kMaxSteps);
        ASSERT_TRUE(r.ended) << "stuck in round " << r.rounds;
        EXPECT_LE(r.rounds, battle::BattleCommander::MAX_ROUNDS + 1);
        EXPECT_LE(r.clockFinishes, 1);
        EXPECT_EQ(r.playerFinishes, 1);
        EXPECT_EQ(r.enemyFinishes, 1);
        onPoints += r.onPoints ? 1 : 0;
    }
    RecordProperty("onPoints", onPoints);
}

// Two regenerating squads whose strikes never kill a whole creature heal every round all they lost: nothing on the
// field ends that fight, so the round bound does, on points.
TEST_F(CommanderSoakTest, AStalemateOfRegeneratingSquadsEndsAtTheRoundBound)
{
    auto tough = std::make_shared<gamedata::Creature>();
    tough->name = "Tough";
    tough->kind = gamedata::Creature::Kind::Peasant;
    tough->hitpoins = 500.0f;
    tough->minDamage = tough->maxDamage = 1.0f;
    tough->speed = 3;
    tough->initiative = 5;
    tough->stamina = 1;
    tough->price = 1;
    tough->ability = gamedata::Creature::Ability::Regeneration;
    std::vector<gamedata::CreatureRef> creatures(20, tough);
    const std::vector<gamedata::Squad> player = {gamedata::Squad(gamedata::Creature::Kind::Peasant, 2)};
    const std::vector<gamedata::Squad> enemy = {gamedata::Squad(gamedata::Creature::Kind::Peasant, 3)};
    const battle_testing::SoakResult r = battle_testing::SoakBattle::Play(
        7, creatures, (battle::BattleCommander::MAX_ROUNDS + 2) * 40 * 60, &player, &enemy);
    ASSERT_TRUE(r.ended) << "stuck in round " << r.rounds;
    EXPECT_TRUE(r.onPoints);
    EXPECT_EQ(r.rounds, battle::BattleCommander::MAX_ROUNDS + 1);
    EXPECT_EQ(r.playerFinishes, 1);
    EXPECT_EQ(r.clockFinishes, 0) << "no side was emptied";
}

} // namespace
