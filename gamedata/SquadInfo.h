#pragma once

// A squad's summary for screens. Shared with the battle, which also fills injury and price.

#include <cstdint>
#include <string>

#include "gamedata/Creature.h"

namespace gamedata {

struct SquadInfo
{
    std::string tag;
    int32_t amount = 0;
    Creature::Kind kind = Creature::Kind::Peasant;
    Creature::Morale morale = Creature::Morale::Low;
    Creature::Ability ability = Creature::Ability::NoAbility;
    int32_t hitpoints = 0;
    int32_t minDamage = 0;
    int32_t maxDamage = 0;
    int32_t speed = 0;
    int32_t injury = 0;
    int32_t price = 0;
    int32_t fee = 0;
    bool dismissible = false;
};

} // namespace gamedata
