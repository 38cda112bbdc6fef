/*
 * Passes each call straight to adventure::Scenario and keeps no state, so the menu and the world
 * read the same record.
 */
#include "screens/ScenarioBook.h"

#include "adventure/Scenario.h"

namespace screens {

int32_t ScenarioBook::id()
{
    return adventure::Scenario::id();
}

int32_t ScenarioBook::difficulty()
{
    return adventure::Scenario::difficulty();
}

int32_t ScenarioBook::character()
{
    return adventure::Scenario::character();
}

bool ScenarioBook::completed()
{
    return adventure::Scenario::completed();
}

// Difficulty comes first; swapped arguments would compile unnoticed.
void ScenarioBook::StartNewScenario(int32_t difficultyValue, int32_t characterValue)
{
    adventure::Scenario::StartNewScenario(difficultyValue, characterValue);
}

} // namespace screens
