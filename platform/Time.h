#pragma once

// The engine clocks. Scaled time stops at timeScale 0; unscaled time does not. Headless, every clock is virtual and
// advances only with Engine::Step.

namespace platform {

class Time
{
public:
    // Scaled seconds of this frame (fixedDeltaTime inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds since start-up.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    // Real seconds since start-up: the device clock when one is set, else unscaled time.
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static int frameCount();
    // The device loop installs the real clock; nullptr returns to virtual time.
    static void SetRealClock(double (*clock)());
};

} // namespace platform
