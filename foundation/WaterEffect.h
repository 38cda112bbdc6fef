#pragma once

// Scrolls the water's border texture and flips the water material through two sequences of wave textures running in
// opposite directions.

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Curve.h"
#include "platform/Render.h"

namespace foundation {

class WaterEffect final : public platform::Component
{
    PLATFORM_COMPONENT(WaterEffect)
    static constexpr const char* WAVES_TEX_A = "_WavesTex0";
    static constexpr const char* WAVES_TEX_B = "_WavesTex1";

public:
    std::shared_ptr<platform::Material> border;
    // Per second.
    platform::Vector2 borderOffsetVector{0.0f};
    std::shared_ptr<platform::Material> water;
    std::vector<std::shared_ptr<platform::Texture>> wavesA;
    std::vector<std::shared_ptr<platform::Texture>> wavesB;
    platform::Vector2 wavesAOffset{0.0f};
    platform::Vector2 wavesBOffset{0.0f};
    // Over one period [0, 1]: the position in the wave sequences.
    platform::AnimationCurve wavesAnimationCurve;
    // Periods per second.
    float wavesAnimationSpeed = 1.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    platform::Vector2 borderOffset{0.0f};
    float timer = 0.0f;
};

} // namespace foundation
