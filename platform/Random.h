#pragma once

// The global random source and the generator-owned pseudo-random generator.

#include <cstdint>
#include <deque>

#include "platform/Maths.h"

namespace platform {

// A stream of 32-bit draws. Every draw of Random consumes exactly one value, except insideUnitCircle (two).
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual uint32_t NextUInt() = 0;
};

// PCG32 (XSH RR, 64-bit state).
class Pcg32 final : public RandomSource
{
public:
    explicit Pcg32(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL);
    void Seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL);
    uint32_t NextUInt() override;

private:
    uint64_t state = 0;
    uint64_t increment = 0;
};

// Returns queued draws in order; running out is a test error and throws std::logic_error.
class ScriptedRandom final : public RandomSource
{
public:
    void Push(uint32_t raw);
    // Queue the draw that makes Random::Range(a, b) return result (a <= result < b).
    void PushInt(int a, int b, int result);
    // Queue the draw that makes Random::value return u, to within 2^-24 (u in [0, 1]).
    void PushValue(float u);
    // Queue the draw that makes Random::Range(a, b) (floats) return about result.
    void PushRange(float a, float b, float result);
    size_t Remaining() const { return queue.size(); }
    uint32_t NextUInt() override;

private:
    std::deque<uint32_t> queue;
};

// The engine's global source: gameplay draws from it. Main thread only.
namespace Random {
// Seeds the gameplay draws and, on streams of their own, the looks' draws and the seeds handed to generators.
void Seed(uint64_t seed);
// A seed for a generator that keeps its own stream (the world generator): the k-th seed after Seed(s) depends on s
// and k alone, so gameplay draws, scripted sources and look-aheads never change what a generator makes.
uint64_t NextSeed();
// Replace the source of every draw, the looks' too (tests); nullptr restores the engine's own streams.
void SetSource(RandomSource* source);
RandomSource& Source();

// Each of these takes exactly one draw (insideUnitCircle two), also for an empty range.
// [a, b); a when b <= a.
int Range(int a, int b);
// [a, b], both ends reachable.
float Range(float a, float b);
// [0, 1], both ends reachable.
float value();
// A point in the unit disc, from exactly two draws (polar form).
Vector2 insideUnitCircle();
// Draws taken since start-up or the last ResetDrawCount; the looks' draws are not counted.
uint64_t DrawCount();
void ResetDrawCount();

// The mappings from one raw draw, exposed for scripted tests.
int IntFromDraw(uint32_t x, int a, int b); // a + ((x * (b - a)) >> 32), in 64 bits
float UnitFromDraw(uint32_t x);            // (x >> 8) / (2^24 - 1)
// a + (b - a) * UnitFromDraw(x), exactly b when the unit value is 1, and kept between a and b.
float RangeFromDraw(uint32_t x, float a, float b);

// The looks' stream: sway, jitter, sparks and footsteps, whose draws follow the frames and what is on screen.
// Apart from the gameplay draws so that a run's rules depend on neither; the same mappings as above.
namespace Looks {
int Range(int a, int b);
float Range(float a, float b);
float value();
Vector2 insideUnitCircle();
} // namespace Looks

// Installs a source for its lifetime and puts the previous one back (tests).
class ScopedSource
{
public:
    explicit ScopedSource(RandomSource& source);
    ~ScopedSource();
    ScopedSource(const ScopedSource&) = delete;
    ScopedSource& operator=(const ScopedSource&) = delete;

private:
    RandomSource* previous;
};
} // namespace Random

// The world generator's own generator: instance-owned, never the global source, safe on the worker thread.
class Prng
{
public:
    explicit Prng(uint64_t seed);
    // Seeded from the clock; the seed is readable for logs.
    static Prng FromClock();
    uint64_t seed() const { return seedValue; }
    // [0, 1), from one draw.
    double NextDouble();
    // [a, b) (a when b <= a), from one draw.
    int Next(int a, int b);

private:
    uint64_t seedValue;
    Pcg32 source;
};

} // namespace platform
