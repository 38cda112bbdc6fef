/*
 * Reads the current scenario's settings from the store on every call; difficulty and character
 * first fetch the id, which picks their key, so id 3 reads "scenario.3.difficulty".
 */
#include "gamedata/ScenarioSettings.h"

#include "platform/Numbers.h"
#include "platform/SettingsStore.h"

namespace gamedata {

int32_t ScenarioSettings::id()
{
    return platform::Settings().GetInt(ID_KEY, 0);
}

int32_t ScenarioSettings::difficulty()
{
    return platform::Settings().GetInt(Key(DIFFICULTY_KEY, id()), DEFAULT_DIFFICULTY);
}

int32_t ScenarioSettings::character()
{
    return platform::Settings().GetInt(Key(CHARACTER_KEY, id()), 0);
}

std::string ScenarioSettings::Key(const char* pattern, int32_t scenarioId)
{
    return platform::Format(pattern, {scenarioId});
}

} // namespace gamedata
