/*
 * Emits particles, ages them and drops them once their lifetime is up. Update moves the live ones
 * whether or not the system is playing, and emits only while it is. Directions come from the Looks
 * draws, so emitting leaves Random::DrawCount unchanged.
 */
#include "platform/ParticleSystem.h"

#include <algorithm>

#include "platform/Random.h"
#include "platform/Time.h"

namespace platform {

void ParticleSystem::OnEnable()
{
    if (playOnAwake)
        Play();
}

void ParticleSystem::Play()
{
    playing = true;
    elapsed = 0.0f;
    emitCarry = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop()
{
    playing = false;
}

void ParticleSystem::Clear()
{
    particles.clear();
}

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        Particle p;
        Vector2 d = Random::Looks::insideUnitCircle();
        Vector3 dir = maths::Normalize(Vector3(d.x, d.y, 0.0f));
        p.velocity = (worldSpace ? node()->TransformDirection(dir) : dir) * startSpeed;
        p.position = worldSpace ? node()->position() : Vector3(0.0f);
        p.lifetime = startLifetime;
        particles.push_back(p);
    }
}

void ParticleSystem::Update()
{
    const float dt = Time::deltaTime();
    for (Particle& p : particles) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles for this
    // frame's new ones.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing)
        return;
    elapsed += dt;
    emitCarry += emissionRate * dt;
    const int n = static_cast<int>(emitCarry);
    // The fraction carries over: 10 per second with 0.25 s steps emits 2, keeps 0.5, then emits 3.
    emitCarry -= static_cast<float>(n);
    Emit(n);
    if (elapsed >= duration) {
        if (looping) {
            elapsed = 0.0f;
            Emit(burstCount);
        } else {
            playing = false;
        }
    }
}

} // namespace platform
