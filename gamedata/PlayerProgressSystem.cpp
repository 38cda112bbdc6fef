/*
 * Looks up skills by id and converts between experience and title levels. Both conversions read
 * the same ascending table, so its order must be kept.
 */
#include "gamedata/PlayerProgressSystem.h"

#include <algorithm>

namespace gamedata {

const PlayerProgressSystem::Skill* PlayerProgressSystem::GetSkill(int32_t id) const
{
    if (id < 0 || id >= static_cast<int32_t>(skills.size()))
        return nullptr;
    return &skills[id];
}

// The first threshold above exp gives the level: 19 gives 0, 20 gives 1, and 5200 or more gives
// MAX_LEVEL.
int32_t PlayerProgressSystem::GetLevel(int32_t exp) const
{
    for (size_t i = 0; i < levelsExpTable.size(); ++i)
        if (exp < levelsExpTable[i])
            return static_cast<int32_t>(i);
    return MAX_LEVEL;
}

int32_t PlayerProgressSystem::GetNextLevelExp(int32_t level) const
{
    // Clamping keeps the index inside the table: level 10 reads the last entry, 5200, and a
    // negative level reads 20.
    return levelsExpTable[std::clamp(level, 0, static_cast<int32_t>(levelsExpTable.size()) - 1)];
}

} // namespace gamedata
