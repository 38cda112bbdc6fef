/*
 * Reads and writes the tutorial's progress in the settings store, where a key not yet written
 * counts as 0. The setters only set the value; a caller that needs it on disk must start the save
 * itself.
 */
#include "adventure/Tutorial.h"

#include <algorithm>

#include "platform/SettingsStore.h"

namespace adventure {

bool Tutorial::completed()
{
    return platform::Settings().GetInt(COMPLETED_KEY, 0) > 0;
}

void Tutorial::SetCompleted(int32_t value)
{
    platform::Settings().SetInt(COMPLETED_KEY, value);
}

int32_t Tutorial::stage()
{
    return std::max(0, platform::Settings().GetInt(STAGE_KEY, 0));
}

void Tutorial::SetStage(int32_t value)
{
    platform::Settings().SetInt(STAGE_KEY, value);
}

bool Tutorial::battle()
{
    return platform::Settings().GetInt(BATTLE_KEY, 0) > 0;
}

void Tutorial::SetBattle(int32_t value)
{
    platform::Settings().SetInt(BATTLE_KEY, value);
}

} // namespace adventure
