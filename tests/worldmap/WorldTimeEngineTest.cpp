/*
 * These tests check a clock that keeps its time as one turn number in the scenario's record and
 * works out days and weeks from it, with 10 turns to a day and 7 days to a week. The fixture joins
 * a record, a scenario and a clock, and its handlers write each event into a list of strings. A
 * test calls Init, sets the turn in the record, acts on the clock, and compares both the turn and
 * the list. Without Init the clock has no record and stays still.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "gamedata/ScenarioHost.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Time.h"
#include "tests/support/EngineFixture.h"
#include "worldmap/WorldTimeEngine.h"

using worldmap::WorldTimeEngine;

// Adding to a turn near this value would overflow a signed 32-bit number: from kLastTurn - 5, a
// week of 70 turns must end exactly here.
constexpr int32_t kLastTurn = std::numeric_limits<int32_t>::max();

namespace {

class TestScenario final : public gamedata::ScenarioHost
{
    PLATFORM_COMPONENT(TestScenario)
};

class WorldTimeEngineTest : public testing_support::EngineTest
{
protected:
    // The scenario gets its resources here, but Init is left to the tests, because some of them
    // check the clock before it or without it.
    void SetUp() override
    {
        EngineTest::SetUp();
        resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
        scenario = platform::Node::Create("Scenario")->AddComponent<TestScenario>();
        scenario->resources = resources;
        clock = platform::Node::Create("Clock")->AddComponent<WorldTimeEngine>();
        // A handler called with a sender other than this clock records "?", so a wrong sender
        // fails the same comparison as a wrong event.
        clock->onNextTurn.Add([this](WorldTimeEngine* sender, int32_t turn) {
            events.push_back(sender == clock ? "turn " + std::to_string(turn) : "?");
        });
        clock->onNextDay.Add([this](WorldTimeEngine* sender) { events.push_back(sender == clock ? "day" : "?"); });
        // This event passes its sender as the base type gamedata::WorldClock, and comparing it
        // with clock converts the pointer to that type first.
        clock->onNextWeek.Add(
            [this](gamedata::WorldClock* sender) { events.push_back(sender == clock ? "week" : "?"); });
    }

    gamedata::ScenarioResources* resources = nullptr;
    TestScenario* scenario = nullptr;
    WorldTimeEngine* clock = nullptr;
    std::vector<std::string> events;
};

TEST_F(WorldTimeEngineTest, EachChangeRaisesItsEventsInTheOrderTurnDayWeek)
{
    using Action = std::function<void(WorldTimeEngine&)>;
    const Action nextTurn = [](WorldTimeEngine& c) { c.NextTurn(); };
    const Action nextWeek = [](WorldTimeEngine& c) { c.NextWeek(); };
    const Action skipWeek = [](WorldTimeEngine& c) { c.SkipWeek(); };
    // The number of days is captured by value because the returned action runs long after this
    // call has ended.
    auto addDays = [](int32_t days) { return Action([days](WorldTimeEngine& c) { c.AddDays(days); }); };
    struct Case
    {
        const char* what;
        int32_t from;
        Action action;
        int32_t to;
        std::vector<std::string> events;
    };
    // A week is 70 turns. NextWeek goes to the start of the following week, so 75 and 139 both
    // give 140, while SkipWeek adds 70 and turns 75 into 145. Only NextTurn raises the turn event.
    // A jump raises each of the others at most once, however many days or weeks it crosses.
    const Case cases[] = {
        {"a turn within a day", 5, nextTurn, 6, {"turn 6"}},
        {"the turn that starts a day", 9, nextTurn, 10, {"turn 10", "day"}},
        {"the turn that starts a week", 69, nextTurn, 70, {"turn 70", "day", "week"}},
        {"the next week from its first day", 75, nextWeek, 140, {"day", "week"}},
        {"the next week from its last turn", 139, nextWeek, 140, {"day", "week"}},
        {"a skipped week keeps the place in the week", 75, skipWeek, 145, {"day", "week"}},
        {"two weeks of days, one event each", 0, addDays(14), 140, {"day", "week"}},
        {"no days", 33, addDays(0), 33, {}},
        {"a day within the week", 0, addDays(1), 10, {"day"}},
        {"a day into the next week", 65, addDays(1), 75, {"day", "week"}},
        // A turn at the top of the range (a hand-edited save) stays there instead of wrapping below zero.
        {"the last turn there is", kLastTurn, nextTurn, kLastTurn, {"turn 2147483647"}},
        {"the next week from the last turn", kLastTurn, nextWeek, kLastTurn, {"day", "week"}},
        {"a skipped week near the end", kLastTurn - 5, skipWeek, kLastTurn, {"day", "week"}},
        {"as many days as there are", 0, addDays(kLastTurn), kLastTurn, {"day", "week"}},
    };
    clock->Init(scenario);
    for (const Case& c : cases) {
        // The turn is written straight into the record and the clock follows it, so one Init
        // serves every case.
        resources->scenarioData.turn = c.from;
        events.clear();
        c.action(*clock);
        EXPECT_EQ(clock->turn(), c.to) << c.what;
        EXPECT_EQ(resources->scenarioData.turn, c.to) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
    }
}

TEST_F(WorldTimeEngineTest, DaysWeeksAndTheDayOfTheWeekFollowTheSavedTurn)
{
    struct Case
    {
        int32_t turn;
        int32_t days;
        int32_t weeks;
        int32_t dayOfWeek;
    };
    // Turn 145 is day 145 / 10 = 14, week 14 / 7 = 2, and day of the week 14 % 7 + 1 = 1. Days and
    // weeks count from 0, the day of the week from 1 to 7.
    const Case cases[] = {{0, 0, 0, 1}, {9, 0, 0, 1}, {10, 1, 0, 2}, {69, 6, 0, 7}, {70, 7, 1, 1}, {145, 14, 2, 1}};
    EXPECT_EQ(clock->turn(), 0) << "before Init";
    clock->Init(scenario);
    for (const Case& c : cases) {
        resources->scenarioData.turn = c.turn;
        EXPECT_EQ(clock->days(), c.days) << c.turn;
        EXPECT_EQ(clock->weeks(), c.weeks) << c.turn;
        EXPECT_EQ(clock->dayOfWeek(), c.dayOfWeek) << c.turn;
    }
}

TEST_F(WorldTimeEngineTest, WithoutARecordTheClockDoesNothing)
{
    // Real time is switched on as well, so the two seconds stepped below would add turns if the
    // clock had a record.
    clock->realTimeMode = true;
    clock->NextTurn();
    clock->NextWeek();
    clock->AddDays(3);
    platform::Engine::Step(2.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(resources->scenarioData.turn, 0);
}

TEST_F(WorldTimeEngineTest, RealTimeModeAddsATurnEveryHalfSecondAndAtMostOnePerStep)
{
    clock->Init(scenario);
    platform::Engine::Step(1.0f);
    EXPECT_EQ(clock->turn(), 0) << "off unless set";
    // The second that passed with the mode off is not saved up: 0.4 s after switching on there is
    // still no turn, and the next 0.2 s makes 0.6 s and brings the first.
    clock->realTimeMode = true;
    platform::Engine::Step(0.4f);
    EXPECT_EQ(clock->turn(), 0);
    platform::Engine::Step(0.2f);
    EXPECT_EQ(clock->turn(), 1);
    platform::Engine::Step(0.5f);
    EXPECT_EQ(clock->turn(), 2);
    // Real time raises the same turn event as NextTurn. No day event appears, since turns 1 and 2
    // are still in the first day.
    EXPECT_EQ(events, (std::vector<std::string>{"turn 1", "turn 2"}));
    // Far faster than the fixed step: still one turn per step.
    clock->realTimeSpeed = 1000.0f;
    const int32_t before = clock->turn();
    platform::Engine::Step(platform::Time::fixedDeltaTime() * 10.0f);
    // The step covers ten fixed steps, hence ten turns, however high the speed.
    EXPECT_EQ(clock->turn() - before, 10);
}

} // namespace
