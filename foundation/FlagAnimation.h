#pragma once

// Waves the points of a flag along a curve while the flag is on screen.

#include <vector>

#include "platform/Component.h"
#include "platform/Curve.h"
#include "platform/Renderers.h"

namespace foundation {

class FlagAnimation final : public platform::Component
{
    PLATFORM_COMPONENT(FlagAnimation)
public:
    platform::Ref<platform::Renderer> flagRenderer;
    // Kept with the scene data; nothing reads it.
    platform::Ref<platform::Node> rootPoint;
    std::vector<platform::Ref<platform::Node>> points;
    // Over one period [0, 1).
    platform::AnimationCurve animationCurve;
    // The displacement at curve value 1.
    platform::Vector3 vector{0.0f};
    // Periods per second.
    float speed = 1.0f;
    // Phase step from one point to the next, in periods.
    float delta = 1.0f;
    // Above 0 the displacement shrinks towards the last point.
    float damping = 0.0f;

protected:
    void Start() override;
    void Update() override;

private:
    float timer = 0.0f;
    std::vector<platform::Vector3> defaultPositions;
};

} // namespace foundation
