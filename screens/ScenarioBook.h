#pragma once

// The scenario bookkeeping the menu reads and starts: which scenario is current, its difficulty and hero, whether
// it was completed, and the start of a new one, as the world scene's Scenario keeps them.

#include <cstdint>

namespace screens {

struct ScenarioBook
{
    static constexpr const char* ID_KEY = "scenario.id";
    static constexpr const char* DIFFICULTY_KEY_FORMAT = "scenario.{0}.difficulty";
    static constexpr const char* CHARACTER_KEY_FORMAT = "scenario.{0}.character";
    static constexpr const char* COMPLETED_KEY_FORMAT = "scenario.{0}.completed";
    static constexpr int32_t DEFAULT_DIFFICULTY = 1;
    static constexpr int32_t DEFAULT_CHARACTER = 0;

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
