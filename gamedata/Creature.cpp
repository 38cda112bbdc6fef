/*
 * Works out a creature's upkeep and its damage, where morale narrows the damage range and bonuses
 * then scale it.
 */
#include "gamedata/Creature.h"

#include <algorithm>

#include "gamedata/ScenarioSettings.h"
#include "platform/Random.h"

namespace gamedata {

// The empty check must come first: without entries, last would be -1 and the clamp bounds would be
// reversed.
int32_t Creature::fee() const
{
    if (fees.empty())
        return 0;
    const int last = static_cast<int>(fees.size()) - 1;
    return fees[std::clamp(ScenarioSettings::difficulty(), 0, last)];
}

// For damage 2 to 6, High draws from 4 to 6, Low from 2 to 4 and Med from the whole range. One
// draw serves the whole squad.
float Creature::GetDamage(const Creature* target, float bonus, int32_t amount, Morale morale) const
{
    float lo = minDamage;
    float hi = maxDamage;
    if (morale == Morale::High)
        lo = (lo + hi) * 0.5f;
    else if (morale == Morale::Low)
        hi = (lo + hi) * 0.5f;
    const float r = platform::Random::Range(lo, hi);
    float d = static_cast<float>(amount) * r;
    d = d + d * bonus;
    // Compounds with the earlier bonus: 0.3 and 0.3 give a factor of 1.69, not 1.6.
    if (ability == Ability::HolyAttack && target && target->faction == Faction::Undead)
        d = d + d * HOLY_ATTACK_BONUS;
    return d;
}

float Creature::GetMinDamage(Morale morale) const
{
    return morale == Morale::High ? (minDamage + maxDamage) * 0.5f : minDamage;
}

float Creature::GetMaxDamage(Morale morale) const
{
    return morale == Morale::Low ? (minDamage + maxDamage) * 0.5f : maxDamage;
}

// Per creature, without the holy attack bonus.
float Creature::GetMinDamage(Morale morale, float bonus) const
{
    const float v = GetMinDamage(morale);
    return v + v * bonus;
}

float Creature::GetMaxDamage(Morale morale, float bonus) const
{
    const float v = GetMaxDamage(morale);
    return v + v * bonus;
}

} // namespace gamedata
