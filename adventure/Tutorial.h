#pragma once

// The tutorial's progress, kept in the settings store so that it resumes at its stage after a restart and is never
// shown again once completed; a separate flag remembers whether the battle's one-time dialog was shown.

#include <cstdint>

namespace adventure {

struct Tutorial
{
    static constexpr const char* COMPLETED_KEY = "tutorial.completed";
    static constexpr const char* STAGE_KEY = "tutorial.stage";
    static constexpr const char* BATTLE_KEY = "tutorial.battle";

    static bool completed();
    static void SetCompleted(int32_t value);
    // Never below 0: a damaged store must not index before the first stage.
    static int32_t stage();
    static void SetStage(int32_t value);
    static bool battle();
    static void SetBattle(int32_t value);
};

} // namespace adventure
