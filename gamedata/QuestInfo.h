#pragma once

// Village quests as the records and the player data see them. Adventure play builds and runs the quests; the village
// record stores the kind, so the enumeration lives here.

#include <cstdint>

namespace gamedata {

struct Quest
{
    enum class Type : int32_t
    {
        Gold = 0,
        Units = 1,
        Scroll = 2
    };
    static constexpr int TYPES_COUNT = 3;
};

struct QuestInfo
{
    Quest::Type type = Quest::Type::Gold;
    // Creature kind for Units, scroll id for Scroll.
    int32_t option = 0;
    // Gold, creatures or scrolls required.
    int32_t level = 0;
};

} // namespace gamedata
