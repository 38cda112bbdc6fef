/*
 * Caches an object's node for visibility and pose calls, and counts calls to pace repeated work.
 */
#include "foundation/AObject.h"

#include "platform/Random.h"

namespace foundation {

platform::Node* AObject::goTransform()
{
    if (!aObjectTransform)
        aObjectTransform = node();
    return aObjectTransform.get();
}

bool AObject::show()
{
    return goTransform()->activeSelf();
}

void AObject::SetShow(bool value)
{
    if (show() != value)
        goTransform()->SetActive(value);
}

bool AObject::GetTick(int n)
{
    // The old value is tested: from 0 with n = 3, calls 1, 4 and 7 return true.
    const int32_t t = tick;
    // Wraps instead of overflowing after 2^31 frames.
    tick = static_cast<int32_t>(static_cast<uint32_t>(t) + 1u);
    return n != 0 && t % n == 0;
}

bool AObject::CheckTick(int n) const
{
    // Does not advance the counter.
    return n != 0 && tick % n == 0;
}

void AObject::RandomizeTick(int value)
{
    tick = platform::Random::Range(0, value);
}

} // namespace foundation
