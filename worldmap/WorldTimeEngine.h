#pragma once

// The world scene's clock. It keeps no count of its own: the turn lives in the scenario record, so it is saved with
// it. Ten turns make a day and seven days a week; each change raises its events synchronously in the order turn,
// day, week, and listeners run in subscription order. In real-time mode turns pass with game time instead of with
// the hero's steps.

#include <cstdint>

#include "gamedata/ScenarioHost.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Event.h"

namespace worldmap {

class WorldTimeEngine : public gamedata::WorldClock
{
    PLATFORM_COMPONENT(WorldTimeEngine)
public:
    static constexpr int32_t TURNS_PER_DAY = 10;
    static constexpr int32_t DAYS_PER_WEEK = 7;

    // The new turn number.
    platform::Event<WorldTimeEngine*, int32_t> onNextTurn;
    platform::Event<WorldTimeEngine*> onNextDay;
    // onNextWeek is the base's.

    bool realTimeMode = false;
    // Turns per second of game time in real-time mode.
    float realTimeSpeed = 2.0f;

    // Binds the clock to the scenario's record; the clock does nothing before.
    void Init(gamedata::ScenarioHost* scenario);

    // 0 before Init.
    int32_t turn() const;
    // Whole days elapsed; day 0 is the first.
    int32_t days() const { return turn() / TURNS_PER_DAY; }
    int32_t weeks() const { return days() / DAYS_PER_WEEK; }
    // 1 to 7.
    int32_t dayOfWeek() const { return days() % DAYS_PER_WEEK + 1; }

    void NextTurn();
    // To the first turn of the next week; raises the day and week events, not the turn event.
    void NextWeek();
    // One week later at the same place in the week; raises the day and week events.
    void SkipWeek();
    // Raises the day event once when the day number grew, then the week event once when the week number grew.
    void AddDays(int32_t value);

protected:
    void FixedUpdate() override;

private:
    gamedata::ScenarioData* data() const;

    platform::Ref<gamedata::ScenarioResources> resources;
    float timer = 0.0f;
};

} // namespace worldmap
