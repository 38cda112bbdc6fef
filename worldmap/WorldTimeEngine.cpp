/*
 * Moves the turn number held in the scenario record and works out from it which day and week
 * events to raise. Each method that changes the time does nothing until data() finds a record, and
 * writes the new turn before raising events, so listeners already read the new time.
 */
#include "worldmap/WorldTimeEngine.h"

#include "foundation/Saturating.h"
#include "platform/Time.h"

namespace worldmap {

void WorldTimeEngine::Init(gamedata::ScenarioHost* scenario)
{
    resources = scenario ? scenario->resources : platform::Ref<gamedata::ScenarioResources>();
}

gamedata::ScenarioData* WorldTimeEngine::data() const
{
    gamedata::ScenarioResources* holder = resources.get();
    return holder ? &holder->scenarioData : nullptr;
}

int32_t WorldTimeEngine::turn() const
{
    const gamedata::ScenarioData* record = data();
    return record ? record->turn : 0;
}

void WorldTimeEngine::NextTurn()
{
    gamedata::ScenarioData* record = data();
    if (!record)
        return;
    // Taken before the write, because both are computed from the turn: going from turn 69 to 70
    // moves day 6 to 7 and week 0 to 1, so all three events fire.
    const int32_t day = days();
    const int32_t week = weeks();
    record->turn = foundation::SaturatingIncrement(record->turn);
    onNextTurn(this, record->turn);
    if (days() > day)
        onNextDay(this);
    if (weeks() > week)
        onNextWeek(this);
}

void WorldTimeEngine::NextWeek()
{
    gamedata::ScenarioData* record = data();
    if (!record)
        return;
    const int32_t day = days();
    // Drops back to the week's first day, then adds seven: turn 93 is day 9, and 9 - 2 + 7 = 14
    // gives turn 140.
    record->turn =
        foundation::SaturatingMul(foundation::SaturatingAdd(day - day % DAYS_PER_WEEK, DAYS_PER_WEEK), TURNS_PER_DAY);
    onNextDay(this);
    onNextWeek(this);
}

void WorldTimeEngine::SkipWeek()
{
    gamedata::ScenarioData* record = data();
    if (!record)
        return;
    record->turn = foundation::SaturatingAdd(record->turn, DAYS_PER_WEEK * TURNS_PER_DAY);
    onNextDay(this);
    onNextWeek(this);
}

void WorldTimeEngine::AddDays(int32_t value)
{
    gamedata::ScenarioData* record = data();
    if (!record)
        return;
    const int32_t day = days();
    const int32_t week = weeks();
    // From turn 93, ten days lead to turn 193: day 9 becomes 19 and week 1 becomes 2, with one
    // event for each.
    record->turn = foundation::SaturatingAdd(record->turn, foundation::SaturatingMul(value, TURNS_PER_DAY));
    if (days() > day)
        onNextDay(this);
    if (weeks() > week)
        onNextWeek(this);
}

void WorldTimeEngine::FixedUpdate()
{
    if (!realTimeMode || !data())
        return;
    timer += platform::Time::deltaTime() * realTimeSpeed;
    if (timer >= 1.0f) {
        // Keeps the remainder, so 1.05 leaves 0.05 towards the next turn; a single call passes at
        // most one turn.
        timer -= 1.0f;
        NextTurn();
    }
}

} // namespace worldmap
