/*
 * A FireworkSystem takes a pooled rocket from its template at random intervals and launches it
 * with a random tilt, flight time and speed. The rocket then steers itself: its Update moves it by
 * damped thrust plus gravity until it turns downwards or its time runs out, then spawns an
 * explosion and returns it to the pool. Launch must follow Instantiate, since it alone sets the
 * flight time and direction.
 */
#include "foundation/Firework.h"

#include "foundation/SceneResources.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace foundation {

using platform::maths::Clamp01;

Firework* Firework::Instantiate(Vector3 position)
{
    platform::Node* instance = SceneResources::Pop(node(), position, platform::kIdentity);
    if (!instance)
        return nullptr;
    instance->SetActive(true);
    return instance->GetComponent<Firework>();
}

void Firework::Launch(Vector3 launchDirection, float flightTime, float launchSpeed)
{
    direction = launchDirection;
    speed = launchSpeed;
    time = timer = flightTime;
    // Drops trail particles left from the rocket's previous flight.
    if (platform::ParticleSystem* trail = trailEffect.get())
        trail->Clear();
    if (platform::AudioSource* source = audioSource.get()) {
        // Pitch first, then volume.
        source->pitch = pitch.lookRandom();
        source->volume = volume.lookRandom();
        source->Play();
    }
}

void Firework::Update()
{
    if (!(timer > 0.0f))
        return;
    const float dt = platform::Time::deltaTime();
    // A paused frame has no step to take its direction from; normalising nothing would stop the thrust for good.
    if (dt <= 0.0f)
        return;
    timer -= dt;
    const float d = damping.Evaluate(1.0f - timer / time);
    const float v = speed * (1.0f - Clamp01(d));
    // With direction (0, 1, 0), speed 10, damping 0.5, gravity (0, -2, 0) and dt 0.1, the step is
    // 0.5 - 0.2 = 0.3 upwards. At damping 0.9 it is 0.1 - 0.2 = -0.1, and the rocket bursts.
    const Vector3 step = direction * v * dt + gravity * dt;
    const Vector3 next = position() + step;
    // Fed back into the next frame's thrust, so gravity bends the path more and more instead of
    // only shifting it.
    direction = platform::maths::Normalize(step);
    SetPosition(next);
    SetNormal(direction);
    if (direction.y < 0.0f || timer <= 0.0f) {
        if (!explosions.empty()) {
            const int i = platform::Random::Looks::Range(0, static_cast<int>(explosions.size()));
            if (Effect* explosion = explosions[static_cast<size_t>(i)].get())
                explosion->Instantiate(position(), platform::kIdentity);
        }
        Remove();
    }
}

FireworkSystem* FireworkSystem::Instantiate(Vector3 position)
{
    platform::Node* copy = platform::Instantiate(node(), position, platform::kIdentity);
    return copy ? copy->GetComponent<FireworkSystem>() : nullptr;
}

void FireworkSystem::Start()
{
    // A rocket without explosions would index an empty list at its burst.
    const Firework* rocket = fireworkTemplate.get();
    if (!rocket || rocket->explosions.empty()) {
        platform::Log("FireworkSystem " + node()->name() + ": the rocket has no explosions; no fireworks here");
        // Update uses the template without a null check and relies on being switched off here.
        SetEnabled(false);
    }
}

void FireworkSystem::Update()
{
    if (timer > 0.0f) {
        timer -= platform::Time::deltaTime();
        return;
    }
    // The timer starts at 0, so the first rocket leaves on the first Update; later ones wait for a
    // new random delay.
    timer = delay.lookRandom();
    Firework* rocket = fireworkTemplate->Instantiate(position() + offset);
    const float a = platform::Random::Looks::Range(-angle, angle);
    const Vector3 launch = platform::maths::Rotate(platform::maths::AngleAxis(a, Vector3(0.0f, 0.0f, 1.0f)), direction);
    const float flightTime = time.lookRandom();
    const float launchSpeed = speed.lookRandom();
    if (rocket)
        rocket->Launch(launch, flightTime, launchSpeed);
}

} // namespace foundation
