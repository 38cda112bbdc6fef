/*
 * Start copies the mesh's colours and texture coordinates; Update changes the copies and writes
 * them back. Without a mesh filter there is no mesh and Update does nothing.
 */
#include "foundation/BlinkEffect.h"

#include <cmath>
#include <numbers>

#include "platform/Time.h"

namespace foundation {

void BlinkEffect::Start()
{
    if (platform::MeshFilter* filter = meshFilter.get()) {
        mesh = filter->mesh();
        colors = mesh->colors();
        uvs = mesh->uv();
    }
}

void BlinkEffect::Update()
{
    if (!mesh)
        return;
    const float dt = platform::Time::deltaTime();
    timer += dt * animationSpeed.lookRandom();
    // Keeps the overshoot: 1.02 goes on at 0.02, so the pulse does not slip.
    if (timer > 1.0f)
        timer -= 1.0f;
    const float alpha = alphaAnimationCurve.Evaluate(timer);
    for (platform::Color& c : colors)
        c = platform::Color{1.0f, 1.0f, 1.0f, alpha};
    mesh->SetColors(colors);
    const float angle = dt * rotationSpeed.lookRandom() * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    for (platform::Vector2& p : uvs) {
        // With the offset at -0.5 the centre (0.5, 0.5) becomes the origin for the turn.
        const platform::Vector2 q = p + uvOffset;
        p = platform::Vector2(q.x * cs - q.y * sn, q.x * sn + q.y * cs) - uvOffset;
    }
    mesh->SetUVs(uvs);
}

} // namespace foundation
