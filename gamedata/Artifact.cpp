#include "gamedata/Artifact.h"

#include <algorithm>
#include <limits>

namespace gamedata {

int32_t Artifact::GetBonusValue(PlayerBonus bonus) const
{
    int64_t sum = 0;
    for (const Effect& e : effects)
        if (e.bonus == bonus)
            sum += e.value;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace gamedata
