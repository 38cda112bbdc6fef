#pragma once

// Firework rockets launched at random intervals: each flies, slows down, falls under gravity and bursts into a
// randomly chosen explosion effect at the top of its flight.

#include <vector>

#include "foundation/Effect.h"
#include "foundation/Utils.h"
#include "platform/ParticleSystem.h"

namespace foundation {

class Firework final : public Effect
{
    PLATFORM_COMPONENT(Firework)
public:
    using Effect::Instantiate;

    std::vector<platform::Ref<Effect>> explosions;
    // Over the flight fraction: 0 keeps the launch speed, 1 stops the rocket's own thrust.
    platform::AnimationCurve damping;
    // A constant velocity added to the rocket's own motion.
    Vector3 gravity{0.0f};
    platform::Ref<platform::ParticleSystem> trailEffect;
    platform::Ref<platform::AudioSource> audioSource;
    Interval pitch{1.0f, 1.0f};
    Interval volume{1.0f, 1.0f};

    // Called on a template.
    Firework* Instantiate(Vector3 position);
    void Launch(Vector3 direction, float time, float speed);

protected:
    void Update() override;

private:
    float speed = 0.0f;
    float time = 0.0f;
    float timer = 0.0f;
    Vector3 direction{0.0f, 1.0f, 0.0f};
};

class FireworkSystem final : public AObject
{
    PLATFORM_COMPONENT(FireworkSystem)
public:
    platform::Ref<Firework> fireworkTemplate;
    Interval speed;
    Interval time;
    Interval delay;
    // The launch point relative to the system.
    Vector3 offset{0.0f};
    // Turned by up to angle degrees about z at each launch.
    Vector3 direction{0.0f, 1.0f, 0.0f};
    float angle = 0.0f;

    // A new copy of this system (not pooled).
    FireworkSystem* Instantiate(Vector3 position);

protected:
    void Start() override;
    void Update() override;

private:
    float timer = 0.0f;
};

} // namespace foundation
