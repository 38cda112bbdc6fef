#pragma once

// Replaces the engine's random source while it lives; every draw must have been queued.

#include <cstddef>

#include "platform/Random.h"

namespace testing_support {

class PinnedRandom
{
public:
    PinnedRandom() { platform::Random::SetSource(&script); }
    ~PinnedRandom() { platform::Random::SetSource(nullptr); }
    PinnedRandom(const PinnedRandom&) = delete;
    PinnedRandom& operator=(const PinnedRandom&) = delete;

    platform::ScriptedRandom* operator->() { return &script; }
    size_t left() const { return script.Remaining(); }
    // The lowest and highest value of an integer draw, whatever its range.
    void PushLowest() { script.Push(0); }
    void PushHighest() { script.Push(0xFFFFFFFFu); }

private:
    platform::ScriptedRandom script;
};

} // namespace testing_support
