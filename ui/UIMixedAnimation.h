#pragma once

// Layers of scaling and moving that run side by side, each on its own duration. Every layer is updated every frame;
// the animation finishes on the first frame in which no layer had time left, one frame after the longest layer's
// last pose. Layers that ran out keep their last pose meanwhile; with no layers it finishes on its first update.

#include <string>
#include <vector>

#include "platform/Curve.h"
#include "ui/UIAnimation.h"
#include "ui/UIElement.h"

namespace ui {

class UIMixedAnimation : public UIAnimation
{
    PLATFORM_COMPONENT(UIMixedAnimation)
public:
    // Moves its nodes together from startPoint to endPoint (local positions); the start pose is startPoint.
    struct MoveLayer
    {
        // A label for authors; the animation ignores it.
        std::string name;
        std::vector<platform::Ref<platform::Node>> elements;
        Vector3 startPoint{0.0f};
        Vector3 endPoint{0.0f};
        float animationTime = 0.0f;

        void Start();
        // False, doing nothing, once the layer has no time left.
        bool Update(float deltaTime);

    private:
        void Pose(float progress);
        float timer = 0.0f;
    };

    // Scales its nodes together along its curve.
    struct ScaleLayer
    {
        // A label for authors; the animation ignores it.
        std::string name;
        std::vector<platform::Ref<platform::Node>> elements;
        platform::AnimationCurve scaleCurve;
        float animationTime = 0.0f;

        void Start();
        // False, doing nothing, once the layer has no time left.
        bool Update(float deltaTime);

    private:
        void Pose(float progress);
        float timer = 0.0f;
    };

    std::vector<ScaleLayer> scaleAnimations;
    std::vector<MoveLayer> moveAnimations;

protected:
    // Scale layers first, then move layers, each in list order.
    void OnStart() override;
    void OnUpdate(float deltaTime) override;
};

} // namespace ui
