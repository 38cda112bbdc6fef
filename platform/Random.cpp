/*
 * Turns raw 32-bit draws into random numbers, and lets tests dictate those draws. Range, value and
 * insideUnitCircle take a draw from the set source, or from the built-in engine when there is
 * none, and map it through the FromDraw functions. ScriptedRandom works those mappings backwards,
 * so a change to one side must be matched on the other. Prng is a separate generator that shares
 * none of this state.
 */
#include "platform/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/EngineContext.h"

namespace platform {

// ---- Pcg32 -------------------------------------------------------------------------------------------------------

Pcg32::Pcg32(uint64_t seed, uint64_t stream)
{
    Seed(seed, stream);
}

void Pcg32::Seed(uint64_t seed, uint64_t stream)
{
    // The reference pcg32_srandom_r.
    state = 0;
    // The increment must be odd for the generator to reach its full period. The shift drops the
    // top bit of stream, so two streams that differ only there are the same.
    increment = (stream << 1u) | 1u;
    NextUInt();
    state += seed;
    NextUInt();
}

uint32_t Pcg32::NextUInt()
{
    // The reference pcg32_random_r (XSH RR).
    const uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by the top five bits of the old state. The mask turns the shift by 32 at rot
    // 0, which would be undefined, into a shift by 0.
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

// ---- ScriptedRandom ----------------------------------------------------------------------------------------------

namespace {
constexpr uint32_t kUnitSteps = (1u << 24) - 1u; // the largest value of x >> 8

std::string Text(float v)
{
    return std::to_string(v);
}
} // namespace

void ScriptedRandom::Push(uint32_t raw)
{
    queue.push_back(raw);
}

void ScriptedRandom::PushInt(int a, int b, int result)
{
    if (b <= a) {
        if (result != a) {
            throw std::invalid_argument("ScriptedRandom::PushInt: Range(" + std::to_string(a) + ", " +
                                        std::to_string(b) + ") can only return " + std::to_string(a));
        }
        // Range takes a draw even when the range is empty, so one is queued to keep later draws in
        // step; its value is ignored.
        queue.push_back(0);
        return;
    }
    if (result < a || result >= b) {
        throw std::invalid_argument("ScriptedRandom::PushInt: " + std::to_string(result) + " is outside [" +
                                    std::to_string(a) + ", " + std::to_string(b) + ")");
    }
    // The smallest x with (x * range) >> 32 == k is ceil(k * 2^32 / range); it is below 2^32 since k < range, and
    // neither product overflows 64 bits since both factors are below 2^32.
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    const uint64_t k = static_cast<uint64_t>(static_cast<int64_t>(result) - a);
    // Rounds up: for Range(0, 3) and result 1, x is 1431655766 and (x * 3) >> 32 gives 1, where
    // rounding down would give 0.
    const uint64_t x = ((k << 32) + range - 1) / range;
    queue.push_back(static_cast<uint32_t>(x));
}

void ScriptedRandom::PushValue(float u)
{
    // Written as a negation so that NaN, which fails both comparisons, is rejected too.
    if (!(u >= 0.0f && u <= 1.0f)) {
        throw std::invalid_argument("ScriptedRandom::PushValue: " + Text(u) + " is outside [0, 1]");
    }
    const auto n = static_cast<uint32_t>(std::lround(double(u) * kUnitSteps));
    // UnitFromDraw drops the low eight bits, so the step number sits above them. For 0.5,
    // 8388607.5 rounds to step 8388608.
    queue.push_back(n << 8);
}

void ScriptedRandom::PushRange(float a, float b, float result)
{
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    if (!(result >= lo && result <= hi)) {
        throw std::invalid_argument("ScriptedRandom::PushRange: " + Text(result) + " is outside [" + Text(lo) + ", " +
                                    Text(hi) + "]");
    }
    // Equal ends would divide zero by zero below, but the draw is still taken, so one is queued.
    if (a == b) {
        queue.push_back(0);
        return;
    }
    // Estimate the unit value, then take the nearest 24-bit step whose mapping lands closest to result (the float
    // arithmetic of the mapping can move the answer by a step).
    const double u = (double(result) - a) / (double(b) - a);
    const int64_t estimate = std::llround(std::clamp(u, 0.0, 1.0) * kUnitSteps);
    uint32_t best = 0;
    double bestError = std::numeric_limits<double>::infinity();
    for (int64_t n = estimate - 2; n <= estimate + 2; ++n) {
        if (n < 0 || n > int64_t(kUnitSteps)) {
            continue;
        }
        const uint32_t raw = static_cast<uint32_t>(n) << 8;
        const double error = std::abs(double(Random::RangeFromDraw(raw, a, b)) - result);
        if (error < bestError) {
            bestError = error;
            best = raw;
        }
    }
    queue.push_back(best);
}

uint32_t ScriptedRandom::NextUInt()
{
    if (queue.empty()) {
        throw std::logic_error("ScriptedRandom: no scripted draw left (the code drew more often than the test queued)");
    }
    const uint32_t raw = queue.front();
    queue.pop_front();
    return raw;
}

// ---- Random ------------------------------------------------------------------------------------------------------

namespace Random {

namespace {
constexpr uint64_t kSeedStream = 0x5851f42d4c957f2dULL;
constexpr uint64_t kLooksStream = 0x14057b7ef767814fULL;

struct RandomState
{
    Pcg32 engine;
    // The seeds handed to generators, a stream apart from the draws.
    Pcg32 seeds{0x853c49e6748fea9bULL, kSeedStream};
    Pcg32 looks{0x853c49e6748fea9bULL, kLooksStream};
    // Borrowed, not owned; null selects the built-in generators.
    RandomSource* current = nullptr;
    uint64_t drawCount = 0;
};

RandomState& G()
{
    static ContextSlot<RandomState> state;
    return *state;
}

uint32_t Draw()
{
    const uint32_t raw = Source().NextUInt(); // a throwing scripted source counts no draw
    ++G().drawCount;
    return raw;
}

// A set source feeds these draws as well, so a scripted test must queue values for them, yet they
// are not added to drawCount.
uint32_t LooksDraw()
{
    RandomState& g = G();
    return g.current != nullptr ? g.current->NextUInt() : g.looks.NextUInt();
}

// Takes two draws, the angle first and then the radius, an order that scripted draws depend on.
// The square root spreads points evenly by area: a unit value of 0.25 gives radius 0.5, and that
// inner circle holds a quarter of the area.
Vector2 InsideUnitCircle(uint32_t (*draw)())
{
    constexpr double kTwoPi = 6.283185307179586476925;
    const double angle = kTwoPi * UnitFromDraw(draw());
    const double radius = std::sqrt(double(UnitFromDraw(draw())));
    return {static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))};
}
} // namespace

// Restarts all three generators; a set source and the draw count stay as they are.
void Seed(uint64_t seed)
{
    G().engine.Seed(seed);
    G().seeds.Seed(seed, kSeedStream);
    G().looks.Seed(seed, kLooksStream);
}

uint64_t NextSeed()
{
    // Drawn in its own statement because the order of two calls within one expression would be
    // unspecified, and the words could swap.
    const uint64_t high = G().seeds.NextUInt();
    return (high << 32) | G().seeds.NextUInt();
}

void SetSource(RandomSource* source)
{
    G().current = source;
}

RandomSource& Source()
{
    RandomState& g = G();
    return g.current != nullptr ? *g.current : g.engine;
}

int IntFromDraw(uint32_t x, int a, int b)
{
    if (b <= a) {
        return a;
    }
    // Widened first, since b - a can overflow an int. The scaling leaves b out: with range 6, x =
    // 0x80000000 gives offset 3 and 0xFFFFFFFF gives 5.
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    const auto offset = static_cast<int64_t>((static_cast<uint64_t>(x) * range) >> 32);
    return static_cast<int>(static_cast<int64_t>(a) + offset);
}

float UnitFromDraw(uint32_t x)
{
    // A float holds 24 bits exactly, and dividing by the largest step makes both 0 and 1
    // reachable.
    return static_cast<float>(x >> 8) / static_cast<float>(kUnitSteps);
}

float RangeFromDraw(uint32_t x, float a, float b)
{
    const float u = UnitFromDraw(x);
    if (u >= 1.0f) {
        return b; // a + (b - a) may round away from b
    }
    const float v = a + (b - a) * u;
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

int Range(int a, int b)
{
    return IntFromDraw(Draw(), a, b);
}

float Range(float a, float b)
{
    return RangeFromDraw(Draw(), a, b);
}

float value()
{
    return UnitFromDraw(Draw());
}

Vector2 insideUnitCircle()
{
    return InsideUnitCircle(&Draw);
}

namespace Looks {
int Range(int a, int b)
{
    return IntFromDraw(LooksDraw(), a, b);
}

float Range(float a, float b)
{
    return RangeFromDraw(LooksDraw(), a, b);
}

float value()
{
    return UnitFromDraw(LooksDraw());
}

Vector2 insideUnitCircle()
{
    return InsideUnitCircle(&LooksDraw);
}
} // namespace Looks

uint64_t DrawCount()
{
    return G().drawCount;
}

void ResetDrawCount()
{
    G().drawCount = 0;
}

// The old source is saved before SetSource replaces it, so scopes can nest if they end in reverse
// order. The new source must outlive the scope.
ScopedSource::ScopedSource(RandomSource& source) : previous(G().current)
{
    SetSource(&source);
}

ScopedSource::~ScopedSource()
{
    SetSource(previous);
}

} // namespace Random

// ---- Prng --------------------------------------------------------------------------------------------------------

Prng::Prng(uint64_t seed) : seedValue(seed), source(seed) {}

Prng Prng::FromClock()
{
    // Wall clock and monotonic clock ticks, mixed (splitmix64) so that seeds taken close together differ widely.
    uint64_t z = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                 (static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) << 1);
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return Prng(z);
}

double Prng::NextDouble()
{
    // The divisor is 2^32, so the result is at least 0 and below 1.
    return static_cast<double>(source.NextUInt()) / 4294967296.0;
}

int Prng::Next(int a, int b)
{
    const double u = NextDouble(); // always one draw, even for an empty range
    if (b <= a) {
        return a;
    }
    const double range = static_cast<double>(static_cast<int64_t>(b) - a);
    const auto offset = static_cast<int64_t>(std::floor(u * range));
    const int64_t result = static_cast<int64_t>(a) + offset;
    // Leaves b out: with a = 10, b = 20 and u = 0.25, the offset is floor(2.5) = 2 and the result
    // 12. The cap holds it to b - 1 at most.
    return static_cast<int>(std::min<int64_t>(result, static_cast<int64_t>(b) - 1));
}

} // namespace platform
