#pragma once
// Projectiles: pooled objects taken from the scene's pool when fired and returned after arriving. Arrow and
// ThrowingAxe fly a quadratic arc, MagicBolt a straight line (after an optional wait), MagicRay grows a ray to its
// target and fades out after the hit; the catapult's Stone flies an arc and tumbles.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/AObject.h"
#include "foundation/Utils.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Curve.h"
#include "platform/Render.h"
#include "platform/Renderers.h"

namespace battle {

using foundation::Quaternion;
using foundation::Vector3;

class Mount : public foundation::AObject
{
    PLATFORM_COMPONENT(Mount)
public:
    using Callback = std::function<void(Mount*)>;

    // Called on a template: a pooled or new copy, placed, scaled and active.
    virtual Mount* Instantiate(Vector3 position, Quaternion rotation, Vector3 scale);
    Mount* Instantiate(Vector3 position, Quaternion rotation);
    // Back into the pool.
    virtual void Remove();
    virtual void Launch(Vector3 targetPoint, Callback callback);
    // Arrival: the callback once, then Remove.
    virtual void Hit();

protected:
    // The launcher's: a clone starts without one.
    platform::NotCloned<Callback> animationCallback;
};

// Flies on an arc whose height grows with the distance.
class Arrow : public Mount
{
    PLATFORM_COMPONENT(Arrow)
public:
    float speed = 10.0f;
    float maxDistance = 10.0f;
    platform::AnimationCurve heightCurve = platform::AnimationCurve::Constant(0.0f);
    platform::AnimationCurve volumeCurve = platform::AnimationCurve::Constant(1.0f);
    platform::Ref<platform::AudioSource> audioSource;

    void Launch(Vector3 targetPoint, Callback callback) override;

protected:
    void Update() override;
    // Places the projectile at the curve's new point.
    virtual void Step(Vector3 point, float dt);

    foundation::QuadBez quadBeze;
    float time = 0.0f;
    float timer = 0.0f;
    bool flying = false;
};

class ThrowingAxe : public Arrow
{
    PLATFORM_COMPONENT(ThrowingAxe)
public:
    // Degrees per second about each local axis.
    Vector3 rotate{0.0f};

protected:
    void Step(Vector3 point, float dt) override;
};

// The catapult's shot: an arc like the axe's, tumbling as it flies.
class Stone final : public ThrowingAxe
{
    PLATFORM_COMPONENT(Stone)
};

class MagicBolt final : public Mount
{
    PLATFORM_COMPONENT(MagicBolt)
    PLATFORM_METHODS(Mount, PLATFORM_METHOD(Launch))
public:
    platform::Ref<platform::Node> viewTransform;
    // Seconds the bolt waits at its start.
    float delay = 0.0f;
    float speed = 10.0f;
    platform::Ref<platform::AudioSource> audioSource;
    platform::AnimationCurve volumeCurve = platform::AnimationCurve::Constant(1.0f);

    using Mount::Instantiate;
    // Identity rotation and the template's scale, whatever is given.
    Mount* Instantiate(Vector3 position, Quaternion rotation, Vector3 scale) override;
    void Launch(Vector3 targetPoint, Callback callback) override;

protected:
    void Update() override;

private:
    // The end of the wait.
    void Launch();

    float time = 0.0f;
    float timer = 0.0f;
    bool flying = false;
    // Until the timed call ends the wait.
    bool waiting = false;
    Vector3 startPoint{0.0f};
    Vector3 targetPoint{0.0f};
};

class MagicRay final : public Mount
{
    PLATFORM_COMPONENT(MagicRay)
public:
    enum class State : int32_t
    {
        None = 0,
        FadeIn = 1,
        RayCast = 2,
        FadeOut = 3
    };

    platform::Ref<platform::Node> viewTransform;
    // The ray's head.
    platform::Ref<platform::Node> rayPoint;
    std::vector<platform::Ref<platform::Renderer>> renderers;
    std::shared_ptr<platform::Material> defaultMaterial;
    float radius = 0.0f;
    float castTime = 0.5f;
    float fadeTime = 0.25f;
    platform::AnimationCurve scaleAnimationCurve = platform::AnimationCurve::Constant(1.0f);
    platform::AnimationCurve alphaAnimationCurve = platform::AnimationCurve::Constant(1.0f);

    void Launch(Vector3 targetPoint, Callback callback) override;
    // Only the callback: the ray stays to fade out.
    void Hit() override;
    void Remove() override;
    State state() const { return rayState; }

protected:
    void Update() override;

private:
    void SetScale(float value);
    void SetAlpha(float value);

    // Each pooled ray fades a copy of its own.
    platform::NotCloned<std::shared_ptr<platform::Material>> material;
    float timer = 0.0f;
    Vector3 destination{0.0f};
    State rayState = State::None;
};

} // namespace battle
