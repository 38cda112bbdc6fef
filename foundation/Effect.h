#pragma once

// Short pooled visual effects. An effect is taken from the scene's pool on a template, placed and activated; at its
// end it calls its completion callback once, returns to the scene root, deactivates and goes back into the pool.

#include <functional>
#include <string>
#include <vector>

#include "foundation/AObject.h"
#include "foundation/MapDirection.h"
#include "foundation/Utils.h"
#include "platform/Audio.h"
#include "platform/Curve.h"
#include "platform/TextMesh.h"

namespace foundation {

class Sprite;

class Effect : public AObject
{
    PLATFORM_COMPONENT(Effect)
public:
    using Callback = std::function<void(Effect*)>;

    // Called on a template: a pooled or new instance, placed and active.
    Effect* Instantiate(Vector3 position, Quaternion rotation);
    Effect* Instantiate(Vector3 position, Quaternion rotation, platform::Node* parent);
    template <class T> T* Instantiate(Vector3 position, Quaternion rotation)
    {
        Effect* e = Instantiate(position, rotation);
        return e ? e->GetComponent<T>() : nullptr;
    }
    virtual Effect* Instantiate(Vector3 position, Callback onDone);

    // Called on an instance: runs the callback (at most once per use), then puts the node back into the pool.
    virtual void Remove();

protected:
    // Takes the node out of play; pending timed calls go with it, so none reaches a later use of the node.
    void ReturnToPool();

    // Belongs to whoever asked for this use: a clone starts without one.
    platform::NotCloned<Callback> callback;
};

// Removed once it has lived longer than delay, counted in fixed steps.
class AutoRemoveEffect : public Effect
{
    PLATFORM_COMPONENT(AutoRemoveEffect)
public:
    float delay = 0.0f;

protected:
    void OnEnable() override;
    void FixedUpdate() override;

    float timer = 0.0f;
};

// A hit flash mirrored to the side the hit comes from, moved back along it and tilted for hits from above or below,
// with a sound at a random pitch.
class HitEffect final : public AutoRemoveEffect
{
    PLATFORM_COMPONENT(HitEffect)
public:
    using Effect::Instantiate;
    platform::Ref<platform::Node> viewTransform;
    MapDirection defaultDirection = MapDirection::Right;
    Vector3 defaultScale{1.0f};
    Vector3 reverseScale{1.0f};
    bool modifyLocation = false;
    float offset = 0.0f;
    Vector3 defaultPosition{0.0f};
    Vector3 rotateAngles{0.0f};
    platform::Ref<platform::AudioSource> audioSource;
    Interval pitch{1.0f, 1.0f};

    // Called on a template; vector is the hit's direction.
    HitEffect* Instantiate(Vector3 position, Vector3 vector);

private:
    void Init(Vector3 vector);
};

class TextEffect;

// Shows the "Resist" label labelDelay seconds after it appears.
class ResistEffect final : public AutoRemoveEffect
{
    PLATFORM_COMPONENT(ResistEffect)
public:
    float labelDelay = 1.0f;
    // The label's template.
    platform::Ref<TextEffect> hitEffect;

    PLATFORM_METHODS(AutoRemoveEffect, PLATFORM_METHOD(SpawnLabel))

protected:
    void OnEnable() override;

private:
    void SpawnLabel();
};

// A floating text that rises, scales and fades over its life.
class TextEffect final : public Effect
{
    PLATFORM_COMPONENT(TextEffect)
public:
    using Effect::Instantiate;
    platform::Ref<platform::TextMesh> textMesh;
    // Evaluated at the life fraction: uniform scale, fraction of the rise, alpha.
    platform::AnimationCurve scaleAnimation = platform::AnimationCurve::Constant(1.0f);
    platform::AnimationCurve forceAnimation = platform::AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 1.0f}});
    platform::AnimationCurve fadeAnimation = platform::AnimationCurve::Constant(1.0f);
    Vector3 forceVector{0.0f, 1.0f, 0.0f};
    float lifeTime = 3.0f;

    // Called on a template.
    TextEffect* Instantiate(Vector3 position, const std::string& text);
    // The value as decimal text, minus sign and no grouping.
    TextEffect* Instantiate(Vector3 position, int32_t value);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void SetAlpha(float alpha);

    float timer = 0.0f;
    Vector3 startForcePoint{0.0f};
    Vector3 endForcePoint{0.0f};
};

// Plays the frames of a sprite once, turned by a random right angle.
class FogEffect final : public Effect
{
    PLATFORM_COMPONENT(FogEffect)
public:
    platform::Ref<Sprite> sprite;
    float time = 0.25f;
    int32_t animationFrames = 9;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float timer = 0.0f;
};

// Scales its parts along a curve over its life and calls back at its opening moment.
class PortalEffect final : public Effect
{
    PLATFORM_COMPONENT(PortalEffect)
public:
    float time = 0.0f;
    float openTime = 0.0f;
    std::vector<platform::Ref<platform::Node>> elements;
    platform::AnimationCurve scaleCurve;
    Vector3 minScale{0.0f};
    Vector3 maxScale{1.0f};

    // The callback belongs to the opening moment, so removal does not run it.
    void Remove() override;

    PLATFORM_METHODS(Effect, PLATFORM_METHOD(OpenCallback))

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ApplyScale(float progress);
    void OpenCallback();

    float timer = 0.0f;
};

} // namespace foundation
