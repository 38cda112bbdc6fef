#pragma once

// The scenario bookkeeping the menu reads and starts: which scenario is current, its difficulty and hero, whether
// it was completed, and the start of a new one, as the world scene's Scenario keeps them.

#include <cstdint>

#include "gamedata/ScenarioSettings.h"

namespace screens {

struct ScenarioBook
{
    using Keys = gamedata::ScenarioSettings;
    static constexpr const char* ID_KEY = Keys::ID_KEY;
    static constexpr const char* DIFFICULTY_KEY_FORMAT = Keys::DIFFICULTY_KEY;
    static constexpr const char* CHARACTER_KEY_FORMAT = Keys::CHARACTER_KEY;
    static constexpr const char* COMPLETED_KEY_FORMAT = Keys::COMPLETED_KEY;
    static constexpr int32_t DEFAULT_DIFFICULTY = Keys::DEFAULT_DIFFICULTY;
    static constexpr int32_t DEFAULT_CHARACTER = Keys::DEFAULT_CHARACTER;

    // 0 when no scenario was ever started.
    static int32_t id();
    static int32_t difficulty();
    static int32_t character();
    static bool completed();
    // A new id with its difficulty and character; the holder of the old records goes, so that the world scene
    // generates a new world. Loads no scene.
    static void StartNewScenario(int32_t difficulty, int32_t character);
};

} // namespace screens
