#include "screens/ScenarioBook.h"

#include "gamedata/ScenarioResources.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/SettingsStore.h"

namespace screens {

namespace {
int32_t Read(const char* format, int32_t defaultValue)
{
    return platform::Settings().GetInt(gamedata::ScenarioSettings::Key(format, ScenarioBook::id()), defaultValue);
}
} // namespace

int32_t ScenarioBook::id()
{
    return platform::Settings().GetInt(ID_KEY, 0);
}

int32_t ScenarioBook::difficulty()
{
    return Read(DIFFICULTY_KEY_FORMAT, DEFAULT_DIFFICULTY);
}

int32_t ScenarioBook::character()
{
    return Read(CHARACTER_KEY_FORMAT, DEFAULT_CHARACTER);
}

bool ScenarioBook::completed()
{
    return Read(COMPLETED_KEY_FORMAT, 0) > 0;
}

void ScenarioBook::StartNewScenario(int32_t difficultyValue, int32_t characterValue)
{
    const int32_t next = id() + 1;
    platform::Settings().SetInt(ID_KEY, next);
    platform::Settings().SetInt(gamedata::ScenarioSettings::Key(DIFFICULTY_KEY_FORMAT, next), difficultyValue);
    platform::Settings().SetInt(gamedata::ScenarioSettings::Key(CHARACTER_KEY_FORMAT, next), characterValue);
    if (gamedata::ScenarioResources* holder = gamedata::ScenarioResources::Find())
        holder->Remove();
}

} // namespace screens
