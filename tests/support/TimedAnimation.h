#pragma once

// An interface animation of fixed length, for the tests of screens and of the interface's pieces.

#include "ui/UIAnimation.h"

namespace testing_support {

// Finishes on the first update at which its unscaled running time reaches duration.
class TimedAnimation : public ui::UIAnimation
{
    PLATFORM_COMPONENT(TimedAnimation)
public:
    float duration = 0.5f;
    float elapsed = 0.0f;

protected:
    void OnStart() override { elapsed = 0.0f; }
    void OnUpdate(float deltaTime) override
    {
        elapsed += deltaTime;
        if (elapsed >= duration)
            Finish();
    }
};

} // namespace testing_support
