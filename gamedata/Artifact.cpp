#include "gamedata/Artifact.h"

namespace gamedata {

int32_t Artifact::GetBonusValue(PlayerBonus bonus) const
{
    int32_t sum = 0;
    for (const Effect& e : effects)
        if (e.bonus == bonus)
            sum += e.value;
    return sum;
}

} // namespace gamedata
