/*
 * Checks how scenario tuning values are worked out: a multiplier is picked by an index clamped to
 * its list, and integer and float parameters blend from minimum to maximum along a curve whose
 * value is held to 0..1. The last test reads the same parameters from JSON, where a curve is a
 * list of number pairs.
 */
#include <gtest/gtest.h>

#include "gamedata/ScenarioConfiguration.h"

using namespace gamedata;

namespace {

TEST(ScenarioConfigurationTest, MultiplierClampsTheDifficulty)
{
    ScenarioConfiguration c;
    EXPECT_FLOAT_EQ(c.GetMultiplier(1), 0.0f) << "no entries";
    c.multipliers = {0.8f, 1.0f, 1.25f};
    EXPECT_FLOAT_EQ(c.GetMultiplier(5), 1.25f);
    EXPECT_FLOAT_EQ(c.GetMultiplier(-1), 0.8f);
    EXPECT_FLOAT_EQ(c.GetMultiplier(1), 1.0f);
}

TEST(ScenarioConfigurationTest, ParamsInterpolateAlongTheClampedCurve)
{
    struct Case
    {
        int32_t min, max;
        float curveValue;
        int32_t expected;
    };
    // Ties go to the even number: 100..201 at 0.5 is 150.5 and gives 150, 100..203 is 151.5 and
    // gives 152. A minimum above the maximum runs downwards: 300 - 200 * 0.25 = 250.
    const Case cases[] = {
        {100, 200, 0.5f, 150}, {100, 200, 1.7f, 200}, {100, 200, -0.4f, 100},
        {100, 201, 0.5f, 150}, {100, 203, 0.5f, 152}, {300, 100, 0.25f, 250},
    };
    for (const auto& tc : cases) {
        const ScenarioConfiguration::IntParam p{tc.min, tc.max, platform::AnimationCurve::Constant(tc.curveValue)};
        EXPECT_EQ(p.Evaluate(0.5f), tc.expected) << tc.min << ".." << tc.max << " at " << tc.curveValue;
    }
    const ScenarioConfiguration::FloatParam rate{0.3f, 0.7f, platform::AnimationCurve::Linear({{0, 1}, {1, 0}})};
    EXPECT_FLOAT_EQ(rate.Evaluate(0 * ScenarioConfiguration::DIFFICULTY_STEP), 0.7f);
    EXPECT_FLOAT_EQ(rate.Evaluate(2 * ScenarioConfiguration::DIFFICULTY_STEP), 0.3f);
}

TEST(ScenarioConfigurationTest, ReadsItsAuthoredForm)
{
    ScenarioConfiguration c;
    ASSERT_TRUE(platform::json::Read(R"({"castleResources":{"min":0,"max":400,"curve":[[0,0],[1,1]]},)"
                                     R"("daysLimits":[10,20,30]})",
                                     c));
    EXPECT_EQ(c.castleResources.Evaluate(1.0f), 400);
    EXPECT_EQ(c.daysLimits.size(), 3u);
    EXPECT_FLOAT_EQ(c.warlocksMinRange, 10.0f) << "unset fields keep their defaults";
    EXPECT_EQ(c.rewardPerLevel, 25);
    // A curve key with one number instead of a pair refuses the text.
    EXPECT_FALSE(platform::json::Read(R"({"treasureRate":{"curve":[[0]]}})", c));
}

} // namespace
