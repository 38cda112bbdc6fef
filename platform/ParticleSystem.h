#pragma once

// A simple particle system: emission over time and in bursts, lifetime, speed, colour and size over life.

#include <vector>

#include "platform/Curve.h"
#include "platform/Renderers.h"

namespace platform {

class ParticleSystem final : public Component
{
    PLATFORM_COMPONENT(ParticleSystem)
public:
    struct Particle
    {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    bool playOnAwake = true; // plays when its node becomes active
    bool looping = false;
    float duration = 1.0f;
    float emissionRate = 0.0f; // particles per second
    int burstCount = 0;        // emitted at the start of each play
    float startLifetime = 1.0f;
    float startSpeed = 1.0f;
    float startSize = 0.1f;
    Color startColor = Color::White();
    AnimationCurve sizeOverLifetime = AnimationCurve::Constant(1.0f);
    AnimationCurve alphaOverLifetime = AnimationCurve::Constant(1.0f);
    bool worldSpace = true; // particles stay where they were emitted when the node moves
    int maxParticles = 256;
    // Particles are camera-facing quads drawn with it (alpha-blended); none draws them plain.
    std::shared_ptr<Material> material;

    void Play();
    void Stop();  // stops emitting; live particles finish
    void Clear(); // kills live particles
    bool isPlaying() const { return playing; }
    bool isAlive() const { return playing || !particles.empty(); }
    int particleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& liveParticles() const { return particles; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Emit(int count);
    std::vector<Particle> particles;
    bool playing = false;
    float elapsed = 0.0f;
    float emitCarry = 0.0f;
};

} // namespace platform
