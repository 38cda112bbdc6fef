#pragma once

// What stands on a world tile (trees, rocks, props, dig heaps, road pieces) and the battlefield's props: a clean
// look and a creeped look, switched by SetCreep. Trees sway while they are on screen.

#include <cstdint>
#include <vector>

#include "foundation/AObject.h"
#include "platform/Curve.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Renderers.h"

namespace platform {
class Node;
}

namespace worldmap {

class Environment : public foundation::AObject
{
    PLATFORM_COMPONENT(Environment)
public:
    // Either may be absent.
    platform::Ref<platform::Node> defaultView;
    platform::Ref<platform::Node> creepedView;

    // Clones keep the model's name.
    Environment* Instantiate(platform::Node* parent = nullptr) const;
    Environment* Instantiate(platform::Vector3 position, platform::Quaternion rotation,
                             platform::Node* parent = nullptr) const;
    virtual void SetCreep(bool value);
};

// Each tree has its own slowly drifting sway speed and strength; later elements of a growing tree sway more.
class AnimatedTree : public Environment
{
    PLATFORM_COMPONENT(AnimatedTree)
public:
    platform::Ref<platform::Renderer> mainRenderer;
    float minSpeed = 0.1f;
    float maxSpeed = 0.25f;
    float deltaSpeed = 0.05f;
    float minRate = 0.6f;
    float maxRate = 1.0f;
    float deltaRate = 0.01f;
    bool growing = true;
    // Over one period [0, 1].
    platform::AnimationCurve animationCurve;
    // Euler angles in degrees.
    platform::Vector3 startAngle{0.0f};
    platform::Vector3 endAngle{0.0f};
    std::vector<platform::Ref<platform::Node>> elements;

    float speed() const { return swaySpeed; }
    float rate() const { return swayRate; }
    float timer() const { return swayTimer; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    platform::Quaternion startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    platform::Quaternion endRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float swayTimer = 0.0f;
    float swaySpeed = 0.0f;
    float swayRate = 0.0f;
};

} // namespace worldmap
