#pragma once

// Where the main thread's time of each frame went, for benchmarks that look for slow frames: each phase's wall time
// and the single call that took longest, named by its phase, its kind and its node. Off by default, since timing every
// call costs a clock read each; nothing of the game reads it.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace platform {

class Node;

struct FrameProfile
{
    enum Phase
    {
        Starts, // the input snapshot, landed saves and pending Start calls
        Fixed,  // fixed steps
        Update,
        TimedCalls,
        Animators,
        LateUpdate,
        Render,     // posing what a camera may see, then every camera
        EndOfFrame, // reclaiming the destroyed, a scene switch
        kPhases
    };
    static const char* PhaseName(int phase);

    double phaseMs[kPhases] = {};
    std::string slowest; // "Update of Scenario on 'Scenario'"
    double slowestMs = 0.0;

    static void SetOn(bool on);
    static bool on() { return enabled; }
    // The last frame's, once it has ended.
    static const FrameProfile& last();

    // Kept by the engine and the devices while on.
    static void BeginFrame();
    static void EndPhase(Phase phase, double ms);
    static void EndFrame();
    // A call that took ms ("Update of ", the component's kind, its node): kept when it is the frame's longest so far.
    static void Call(Phase phase, double ms, std::string_view call, std::string_view kind, const Node* node);

    // The processor's time-stamp counter where there is one: read round every call, it must cost next to nothing.
    struct Clock
    {
        using time_point = uint64_t;
        static time_point now()
        {
#if defined(__x86_64__) || defined(__i386__)
            return __rdtsc();
#else
            return static_cast<time_point>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
        }
    };
    static double MsSince(Clock::time_point start)
    {
        return static_cast<double>(Clock::now() - start) * msPerTick;
    }

private:
    static inline bool enabled = false;
    static inline double msPerTick = 1e-6; // measured against the steady clock when turned on
};

} // namespace platform
