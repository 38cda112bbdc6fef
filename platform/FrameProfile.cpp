/*
 * Collects one frame's timings in current and moves them to last when the frame ends, so readers
 * see only finished frames. BeginFrame comes first, then EndPhase and Call as work is done, then
 * EndFrame.
 */
#include "platform/FrameProfile.h"

#include <thread>

#include "platform/EngineContext.h"
#include "platform/Node.h"

namespace platform {

namespace {

struct Profiles
{
    FrameProfile current;
    FrameProfile last;
};

Profiles& P()
{
    // Never deleted, so the slot stays usable while other statics are destroyed at exit.
    static auto* slot = new ContextSlot<Profiles>();
    return **slot;
}

} // namespace

const char* FrameProfile::PhaseName(int phase)
{
    static constexpr const char* kNames[kPhases] = {"starts",    "fixed steps",  "updates", "timed calls",
                                                    "animators", "late updates", "render",  "end of frame"};
    return phase >= 0 && phase < kPhases ? kNames[phase] : "?";
}

void FrameProfile::SetOn(bool on)
{
    // Only the step from off to on measures, and it blocks the caller for at least 20 ms. If
    // 60,000,000 ticks pass in 20 ms, msPerTick becomes 20 / 60,000,000, about 3.3e-7.
    if (on && !enabled) {
        // The counter's rate, over a few milliseconds of the steady clock.
        const auto wall = std::chrono::steady_clock::now();
        const Clock::time_point ticks = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
        const auto counted = static_cast<double>(Clock::now() - ticks);
        if (counted > 0.0)
            msPerTick = ms / counted;
    }
    enabled = on;
    P().current = FrameProfile();
}

const FrameProfile& FrameProfile::last()
{
    return P().last;
}

void FrameProfile::BeginFrame()
{
    P().current = FrameProfile();
}

void FrameProfile::EndPhase(Phase phase, double ms)
{
    P().current.phaseMs[phase] += ms;
}

void FrameProfile::EndFrame()
{
    Profiles& p = P();
    p.last = std::move(p.current);
    p.current = FrameProfile();
}

void FrameProfile::Call(Phase phase, double ms, std::string_view call, std::string_view kind, const Node* node)
{
    FrameProfile& f = P().current;
    // Ties keep the earlier call. Returning here also spares the string building below for calls
    // that set no new record.
    if (ms <= f.slowestMs)
        return;
    f.slowestMs = ms;
    f.slowest = std::string(PhaseName(phase)) + ", " + std::string(call) + std::string(kind);
    if (node)
        f.slowest += " on '" + node->name() + "'";
}

} // namespace platform
