#pragma once

// A twinkle: pulses the alpha of a mesh along a curve and turns its texture about its centre.

#include <memory>
#include <vector>

#include "foundation/Utils.h"
#include "platform/Component.h"
#include "platform/Curve.h"
#include "platform/Renderers.h"

namespace foundation {

class BlinkEffect final : public platform::Component
{
    PLATFORM_COMPONENT(BlinkEffect)
public:
    platform::Ref<platform::MeshFilter> meshFilter;
    // Degrees per second of the texture turn, drawn anew each frame.
    Interval rotationSpeed;
    // Over one period [0, 1].
    platform::AnimationCurve alphaAnimationCurve;
    // Periods per second, drawn anew each frame.
    Interval animationSpeed;

protected:
    void Start() override;
    void Update() override;

private:
    float timer = 0.0f;
    // Kept from start and written back each frame: the turns accumulate in them.
    std::shared_ptr<platform::Mesh> mesh;
    std::vector<platform::Color> colors;
    std::vector<platform::Vector2> uvs;
    // Minus the centre of the turn.
    platform::Vector2 uvOffset{-0.5f, -0.5f};
};

} // namespace foundation
