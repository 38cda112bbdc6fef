/*
 * Turns a difficulty into numbers: a parameter's curve value is clamped and laid between min and
 * max, and a multiplier is picked by index.
 */
#include "gamedata/ScenarioConfiguration.h"

#include <algorithm>

#include "platform/Maths.h"
#include "platform/Numbers.h"

namespace gamedata {

float ScenarioConfiguration::FloatParam::Evaluate(float t) const
{
    const float c = platform::maths::Clamp01(curve.Evaluate(t));
    return min + (max - min) * c;
}

int32_t ScenarioConfiguration::IntParam::Evaluate(float t) const
{
    const float c = platform::maths::Clamp01(curve.Evaluate(t));
    const auto lo = static_cast<float>(min);
    const auto hi = static_cast<float>(max);
    return platform::RoundToEvenInt(lo + (hi - lo) * c);
}

float ScenarioConfiguration::GetMultiplier(int32_t difficulty) const
{
    if (multipliers.empty())
        return 0.0f;
    // With three entries, 5 reads the last and -1 the first; an empty list has no valid index.
    return multipliers[std::clamp(difficulty, 0, static_cast<int32_t>(multipliers.size()) - 1)];
}

} // namespace gamedata
