#include <gtest/gtest.h>

#include <set>
#include <string>

#include "adventure/Gang.h"
#include "platform/Log.h"
#include "tests/support/LivingWorldRun.h"
#include "tests/support/EngineFixture.h"

namespace {

class LivingWorldRunTest : public testing_support::EngineTest
{
protected:
    static void ExpectNoFaultLogged(const platform::LogCapture& log)
    {
        for (const char* fault : {"not found", "No data for tumor", "Can't respawn", "cannot hold a scenario"})
            EXPECT_FALSE(log.Contains(fault)) << fault;
    }
    static std::string Table(const living_world::Run& run)
    {
        std::string text;
        for (const living_world::Week& week : run.weeks)
            text += week.ToString() + "\n";
        return text;
    }
};

TEST_F(LivingWorldRunTest, SkippingWeeksRunsTheScenarioToItsDaysLimit)
{
    platform::LogCapture log;
    living_world::Run run;
    ASSERT_TRUE(run.Start("small", 5)) << ::testing::PrintToString(run.problems);
    adventure::Scenario* scenario = run.scenario();
    const int32_t limit = scenario->daysLimit();
    ASSERT_EQ(limit, 140) << "Normal";
    const gamedata::ScenarioData& data = run.holder()->scenarioData;
    ASSERT_FALSE(data.castles.empty());
    ASSERT_FALSE(data.gangs.empty());
    const int32_t castleResources = data.castles.front().resources;

    for (int week = 0; week < 30 && run.clock()->days() < limit; ++week)
        run.SkipWeek();
    SCOPED_TRACE(Table(run));
    EXPECT_TRUE(run.problems.empty()) << ::testing::PrintToString(run.problems);
    EXPECT_GE(run.clock()->days(), limit);
    EXPECT_GE(scenario->progress(), 1.0f);
    // The world went on while the hero waited: the villains sent knights out, the castles' armies grew each week.
    EXPECT_GT(run.weeks.back().knights, 0);
    const int32_t weeks = run.clock()->weeks();
    EXPECT_EQ(data.castles.front().resources - castleResources,
              weeks * 80) << "weeklyArmyGrowth of the authored castles, while nobody holds the castle";
    // Each gang grew by its own class's authored growth: the clones carry their class's name, which is its tag.
    const adventure::PersonsManager* persons = adventure::PersonsManager::Find();
    ASSERT_NE(persons, nullptr);
    using Kind = gamedata::ScenarioData::Gang::Kind;
    for (const gamedata::ScenarioData::Gang& gang : data.gangs) {
        const char* name = gang.kind == Kind::Pirate    ? "Pirate"
                           : gang.kind == Kind::Warlock ? "Warlock"
                           : gang.person == 1           ? "Barbarian"
                           : gang.person == 2           ? "Brigand"
                                                        : "Bandit";
        SCOPED_TRACE(name);
        const adventure::GangTunables* tunables = persons->GetGangTunables(name);
        ASSERT_NE(tunables, nullptr);
        EXPECT_EQ(gang.resources, weeks * tunables->weeklyArmyGrowth);
    }
    const std::set<std::string> classes{"Bandit", "Barbarian", "Brigand", "Pirate", "Warlock"};
    for (adventure::Gang* gang : platform::FindAll<adventure::Gang>())
        EXPECT_TRUE(classes.count(gang->GetTag())) << gang->GetTag();
    ASSERT_NE(platform::FindFirst<adventure::Hero>(), nullptr);
    EXPECT_EQ(platform::FindFirst<adventure::Hero>()->node()->name(), "Knight");
    ExpectNoFaultLogged(log);
}

TEST_F(LivingWorldRunTest, TheWorldMovesForTwentyWeeksAroundAnIdleHero)
{
    platform::LogCapture log;
    living_world::Run run;
    ASSERT_TRUE(run.Start("small", 5)) << ::testing::PrintToString(run.problems);
    for (int week = 0; week < 20 && run.problems.empty(); ++week)
        run.PlayWeek();
    SCOPED_TRACE(Table(run));
    ASSERT_EQ(run.weeks.size(), 20u);
    EXPECT_TRUE(run.problems.empty()) << ::testing::PrintToString(run.problems);
    EXPECT_EQ(run.clock()->weeks(), 20);
    const living_world::Week& last = run.weeks.back();
    EXPECT_GT(last.knights, 0);
    EXPECT_GT(last.tumors, 0) << "a knight took a building and the creep grew from it";
    EXPECT_GT(last.creepCells, last.tumors);
    ExpectNoFaultLogged(log);
}

} // namespace
