/*
 * Advances the water animation once per frame: it scrolls the border texture, then turns a
 * repeating timer through a curve into one texture index for each wave sequence.
 */
#include "foundation/WaterEffect.h"

#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace foundation {

void WaterEffect::Awake()
{
    // Update uses both materials and the last index of both sequences without checking, so the
    // component switches itself off if one is missing.
    if (!border || !water || wavesA.empty() || wavesB.empty()) {
        platform::Log("WaterEffect " + node()->name() + ": needs both materials and both wave sequences; not animated");
        SetEnabled(false);
    }
}

void WaterEffect::Update()
{
    const float dt = platform::Time::deltaTime();
    if (dt <= 0.0f)
        return;
    // Grows without bound: the border texture repeats.
    borderOffset += borderOffsetVector * dt;
    border->SetMainTextureOffset(borderOffset);
    timer += dt * wavesAnimationSpeed;
    if (timer > 1.0f)
        timer -= 1.0f;
    // Clamping keeps both indices in range whatever the curve returns. With five textures in each
    // sequence, b = 0.25 picks index 1 in A and index 3 in B.
    const float b = platform::maths::Clamp01(wavesAnimationCurve.Evaluate(timer));
    const int ia = platform::RoundToEvenInt(static_cast<float>(wavesA.size() - 1) * b);
    const int ib = platform::RoundToEvenInt(static_cast<float>(wavesB.size() - 1) * (1.0f - b));
    water->SetTexture(WAVES_TEX_A, wavesA[static_cast<size_t>(ia)]);
    water->SetTexture(WAVES_TEX_B, wavesB[static_cast<size_t>(ib)]);
    // A new jitter on every frame in which a sequence is at its first texture.
    if (ia == 0)
        water->SetTextureOffset(WAVES_TEX_A, wavesAOffset + platform::Random::Looks::insideUnitCircle());
    if (ib == 0)
        water->SetTextureOffset(WAVES_TEX_B, wavesBOffset + platform::Random::Looks::insideUnitCircle());
}

} // namespace foundation
