/*
 * Adds up the values of all effects matching one bonus, so repeated effects stack, without
 * wrapping.
 */
#include "gamedata/Artifact.h"

#include "foundation/Saturating.h"

namespace gamedata {

int32_t Artifact::GetBonusValue(PlayerBonus bonus) const
{
    int32_t sum = 0;
    for (const Effect& e : effects)
        if (e.bonus == bonus)
            sum = foundation::SaturatingAdd(sum, e.value);
    return sum;
}

} // namespace gamedata
