#pragma once

// The difficulty configuration: curves and ranges evaluated at the difficulty, rates and rewards for the scenario
// generator, days limits, castle incomes and strength multipliers.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Curve.h"
#include "platform/Json.h"

namespace gamedata {

class ScenarioConfiguration
{
public:
    struct FloatParam
    {
        float min = 0.0f;
        float max = 0.0f;
        platform::AnimationCurve curve;

        // min + (max - min) * curve(t), the curve value clamped to [0, 1].
        float Evaluate(float t) const;

        template <class V> void fields(V& v)
        {
            v("min", min);
            v("max", max);
            v("curve", curve);
        }
    };

    struct IntParam
    {
        int32_t min = 0;
        int32_t max = 0;
        platform::AnimationCurve curve;

        // As FloatParam, rounded half to even.
        int32_t Evaluate(float t) const;

        template <class V> void fields(V& v)
        {
            v("min", min);
            v("max", max);
            v("curve", curve);
        }
    };

    // Difficulties 0, 1, 2 sit at 0, 0.5 and 1 on the curves.
    static constexpr float DIFFICULTY_STEP = 0.5f;

    FloatParam treasureRate;
    IntParam dungeonResources;
    IntParam castleResources;
    float gangsSpotsRate = 0.5f;
    float warlocksRate = 0.5f;
    float warlocksMinRange = 10.0f;
    int32_t defaultReward = 50;
    int32_t rewardPerLevel = 25;
    std::vector<int32_t> daysLimits;
    std::vector<int32_t> castlesIncomes;
    std::vector<float> multipliers;

    // The difficulty clamped to the authored entries; 0 when there are none.
    float GetMultiplier(int32_t difficulty) const;

    template <class V> void fields(V& v)
    {
        v("treasureRate", treasureRate);
        v("dungeonResources", dungeonResources);
        v("castleResources", castleResources);
        v("gangsSpotsRate", gangsSpotsRate);
        v("warlocksRate", warlocksRate);
        v("warlocksMinRange", warlocksMinRange);
        v("defaultReward", defaultReward);
        v("rewardPerLevel", rewardPerLevel);
        v("daysLimits", daysLimits);
        v("castlesIncomes", castlesIncomes);
        v("multipliers", multipliers);
    }
};

} // namespace gamedata
