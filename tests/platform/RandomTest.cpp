/*
 * Fixes the random number layer at three levels: the raw Pcg32 generator, the mappings from one
 * 32-bit draw to a value, and the global Random with its replaceable source. Scripted sources
 * queue chosen draws and throw when they run out, so a test can prove both the result of a call
 * and how many draws it took. The draw count and the order of draws are part of the contract,
 * since one extra draw would shift every later result of a seeded run. Looks and generator seeds
 * have streams of their own for that reason, and Prng keeps its state apart from the global
 * source.
 */
#include "platform/Random.h"

#include <climits>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Every test starts from the engine's own source, freshly seeded, with a zero draw count, and leaves it so.
class RandomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Random's state is global to the process, so source, seed and count are all reset; a test
        // run alone or after others then starts alike.
        Random::SetSource(nullptr);
        Random::Seed(1);
        Random::ResetDrawCount();
    }
    // Random refers to an installed source by address, so a script local to a test must not stay
    // installed once the test has ended.
    void TearDown() override { Random::SetSource(nullptr); }
};

// ---- Pcg32 -------------------------------------------------------------------------------------------------------

TEST(Pcg32, GoldenOutputsOfTheReferenceAlgorithm)
{
    // pcg32_srandom_r(42, 54), as in the reference pcg32-demo.
    Pcg32 reference(42u, 54u);
    // Fixed outputs guard the algorithm itself: any change to it would alter the results of every
    // saved seed.
    const uint32_t expected42[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t e : expected42) {
        EXPECT_EQ(reference.NextUInt(), e);
    }
    // The default seed and stream.
    Pcg32 defaults;
    const uint32_t expectedDefault[] = {0x1bbeb4f2u, 0xe82e89e9u, 0x681cfdebu, 0xe00fa2ecu, 0xb1e1a434u};
    for (uint32_t e : expectedDefault) {
        EXPECT_EQ(defaults.NextUInt(), e);
    }
    // An explicit seed on the default stream (what Random::Seed and Prng use).
    Pcg32 seeded(12345u);
    // The first, second and fourth of these values return in later tests, which work out the
    // results of Random::Range and Prng from them by hand.
    const uint32_t expected12345[] = {0x8630b53au, 0x16ac2a2cu, 0xbade2d7fu, 0xd2f5adf8u};
    for (uint32_t e : expected12345) {
        EXPECT_EQ(seeded.NextUInt(), e);
    }
}

TEST(Pcg32, ReseedingRestartsTheStream)
{
    Pcg32 a(7u);
    const uint32_t first = a.NextUInt();
    // A second draw moves the generator on, so that Seed has something to undo.
    a.NextUInt();
    a.Seed(7u);
    EXPECT_EQ(a.NextUInt(), first);
    // The same seed on another stream must give another sequence.
    Pcg32 otherStream(7u, 8u);
    EXPECT_NE(otherStream.NextUInt(), first);
}

// ---- The mappings from one draw ----------------------------------------------------------------------------------

TEST(RandomMapping, UnitValueReachesBothEnds)
{
    EXPECT_EQ(Random::UnitFromDraw(0u), 0.0f);
    EXPECT_EQ(Random::UnitFromDraw(0xFFu), 0.0f); // the low 8 bits are dropped
    // The upper 24 bits are divided by 2^24 - 1, not 2^24, which is why 1.0 can be reached.
    EXPECT_EQ(Random::UnitFromDraw(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(Random::UnitFromDraw(0xFFFFFF00u), 1.0f);
    // The upper 24 bits are 0xFFFFFE here, one step below the top.
    EXPECT_LT(Random::UnitFromDraw(0xFFFFFEFFu), 1.0f);
    EXPECT_FLOAT_EQ(Random::UnitFromDraw(0x80000000u), 8388608.0f / 16777215.0f);
}

TEST(RandomMapping, IntMappingTable)
{
    struct Case
    {
        uint32_t x;
        int a, b;
        int expected;
    };
    // The results agree with a + floor(x * (b - a) / 2^32): half of the draw range in [0, 10)
    // gives 5, and the highest draw gives 9, never b. From INT_MIN to INT_MAX the width does not
    // fit an int, so it must be computed wider.
    const Case cases[] = {
        {0u, 0, 10, 0},
        {0xFFFFFFFFu, 0, 10, 9},
        {0x80000000u, 0, 10, 5},
        {0u, -5, 5, -5},
        {0xFFFFFFFFu, -5, 5, 4},
        {0u, 3, 3, 3},          // empty: a
        {0xFFFFFFFFu, 5, 3, 5}, // reversed: a
        {0u, INT_MIN, INT_MAX, INT_MIN},
        {0xFFFFFFFFu, INT_MIN, INT_MAX, INT_MAX - 1},
        {0x80000000u, INT_MIN, INT_MAX, -1},
        {0xFFFFFFFFu, INT_MAX - 1, INT_MAX, INT_MAX - 1},
        {0xFFFFFFFFu, INT_MIN, INT_MIN + 1, INT_MIN},
        {0xFFFFFFFFu, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " in [" << c.a << ", " << c.b << ")");
        EXPECT_EQ(Random::IntFromDraw(c.x, c.a, c.b), c.expected);
    }
}

TEST(RandomMapping, FloatRangeHitsBothEndsExactly)
{
    struct Case
    {
        float a, b;
    };
    // Reversed float ranges run downwards, from 5 at the lowest draw to 3 at the highest, whereas
    // a reversed int range gives a.
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.1f, 0.7f}, Case{-3.3f, 7.9f}, Case{5.0f, 3.0f}, Case{2.5f, 2.5f},
                         Case{-1e6f, 1e-3f}}) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(Random::RangeFromDraw(0u, c.a, c.b), c.a);
        // Exact on purpose: in float arithmetic a + (b - a) need not come out as b, so the upper
        // end needs care in the mapping.
        EXPECT_EQ(Random::RangeFromDraw(0xFFFFFFFFu, c.a, c.b), c.b);
        // These are the lowest draw that gives more than zero, one in between and the highest that
        // gives less than one. Rounding must not carry any of them past the ends.
        for (uint32_t x : {1u << 8, 0x12345678u, 0xFFFFFE00u}) {
            const float v = Random::RangeFromDraw(x, c.a, c.b);
            EXPECT_GE(v, std::min(c.a, c.b));
            EXPECT_LE(v, std::max(c.a, c.b));
        }
    }
}

// ---- The global source with scripted draws -----------------------------------------------------------------------

TEST_F(RandomTest, RangeTableWithScriptedDraws)
{
    ScriptedRandom script;
    // Declared after the script, so it is destroyed first and the global source never points at a
    // dead script.
    Random::ScopedSource use(script);
    // Range(a, a) = a and Range(5, 3) = 5, whatever is drawn.
    script.Push(0xFFFFFFFFu);
    // The result is fixed, but a draw is still taken; otherwise the pushed value would stay queued
    // and shift the calls below.
    EXPECT_EQ(Random::Range(4, 4), 4);
    script.Push(0x12345678u);
    EXPECT_EQ(Random::Range(5, 3), 5);
    // Both float ends from draws 0 and 0xFFFFFFFF.
    script.Push(0u);
    script.Push(0xFFFFFFFFu);
    EXPECT_EQ(Random::Range(-2.5f, 7.25f), -2.5f);
    EXPECT_EQ(Random::Range(-2.5f, 7.25f), 7.25f);
    script.Push(0u);
    script.Push(0xFFFFFFFFu);
    EXPECT_EQ(Random::value(), 0.0f);
    EXPECT_EQ(Random::value(), 1.0f);
    // Int extremes: the lowest draw gives a, the highest b - 1.
    script.Push(0u);
    script.Push(0xFFFFFFFFu);
    EXPECT_EQ(Random::Range(-10, 10), -10);
    EXPECT_EQ(Random::Range(-10, 10), 9);
    script.Push(0u);
    script.Push(0xFFFFFFFFu);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), INT_MIN);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), INT_MAX - 1);
    // With the script empty and no call having thrown, the calls took exactly as many draws as
    // were pushed.
    EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(RandomTest, EveryCallTakesOneDrawAndTheDiscTwo)
{
    EXPECT_EQ(Random::DrawCount(), 0u);
    Random::Range(0, 10);
    EXPECT_EQ(Random::DrawCount(), 1u);
    // Constant cost keeps a seeded run in step even when a range happens to be empty.
    Random::Range(3, 3); // an empty range still draws
    EXPECT_EQ(Random::DrawCount(), 2u);
    Random::Range(5, 3);
    EXPECT_EQ(Random::DrawCount(), 3u);
    Random::Range(0.0f, 1.0f);
    EXPECT_EQ(Random::DrawCount(), 4u);
    Random::value();
    EXPECT_EQ(Random::DrawCount(), 5u);
    Random::insideUnitCircle();
    EXPECT_EQ(Random::DrawCount(), 7u);
    Random::ResetDrawCount();
    EXPECT_EQ(Random::DrawCount(), 0u);

    // The same holds against a scripted source, which must be asked exactly as often.
    ScriptedRandom script;
    Random::ScopedSource use(script);
    // Six draws for the five calls below: one each for the first four and two for the disc.
    for (int i = 0; i < 6; ++i) {
        script.Push(0x40000000u);
    }
    Random::Range(0, 2);
    Random::Range(1, 1);
    Random::Range(0.0f, 2.0f);
    Random::value();
    Random::insideUnitCircle();
    EXPECT_EQ(script.Remaining(), 0u);
    // Draws from a scripted source are counted like those of the engine's own.
    EXPECT_EQ(Random::DrawCount(), 6u);
}

TEST_F(RandomTest, ScriptedExhaustionThrows)
{
    ScriptedRandom script;
    Random::ScopedSource use(script);
    EXPECT_THROW(Random::Range(0, 10), std::logic_error);
    EXPECT_THROW(Random::value(), std::logic_error);
    script.Push(0u);
    EXPECT_THROW(Random::insideUnitCircle(), std::logic_error); // needs two
    // The disc used up the single draw before it failed on the second, so a failed call can still
    // consume part of the script.
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_THROW(script.NextUInt(), std::logic_error);
}

TEST_F(RandomTest, ScriptedPushesRejectImpossibleResults)
{
    ScriptedRandom script;
    // The upper end of an int range is exclusive, so 10 can never come out of [0, 10).
    EXPECT_THROW(script.PushInt(0, 10, 10), std::logic_error);
    EXPECT_THROW(script.PushInt(0, 10, -1), std::logic_error);
    // A reversed range can give nothing but its first bound, 5.
    EXPECT_THROW(script.PushInt(5, 3, 4), std::logic_error);
    EXPECT_THROW(script.PushValue(1.5f), std::logic_error);
    EXPECT_THROW(script.PushValue(-0.1f), std::logic_error);
    EXPECT_THROW(script.PushValue(std::nanf("")), std::logic_error);
    EXPECT_THROW(script.PushRange(0.0f, 1.0f, 2.0f), std::logic_error);
    // A rejected push must leave nothing in the queue.
    EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(RandomTest, PushIntRoundTrips)
{
    struct Case
    {
        int a, b;
    };
    const Case ranges[] = {
        {0, 1},        {0, 2},       {0, 10},
        {-5, 5},       {-100, -90},  {7, 1000003},
        {0, INT_MAX},  {INT_MIN, 0}, {INT_MIN, INT_MAX},
        {-3, 1 << 30}, {1, 3},       {INT_MAX - 2, INT_MAX},
        {0, 3},        {0, 1 << 30}, {-1, 0},
    };
    ScriptedRandom script;
    Random::ScopedSource use(script);
    for (const Case& r : ranges) {
        // Computed in 64 bits, as INT_MAX - INT_MIN overflows an int.
        const int64_t span = int64_t(r.b) - r.a;
        std::vector<int> results = {r.a, r.b - 1};
        // Up to a width of 2 the two ends are already all the results; beyond that, the neighbours
        // of the ends and points inside are added.
        if (span > 2) {
            results.push_back(static_cast<int>(r.a + span / 2));
            results.push_back(static_cast<int>(r.a + 1));
            results.push_back(static_cast<int>(r.b - 2));
            results.push_back(static_cast<int>(r.a + span / 3));
        }
        for (int result : results) {
            SCOPED_TRACE(testing::Message() << result << " in [" << r.a << ", " << r.b << ")");
            // PushInt has to find a draw that the mapping sends back to this very result, so each
            // push is checked at once by a real call.
            script.PushInt(r.a, r.b, result);
            EXPECT_EQ(Random::Range(r.a, r.b), result);
        }
    }
    // Empty and reversed ranges take one draw that gives a.
    script.PushInt(4, 4, 4);
    EXPECT_EQ(Random::Range(4, 4), 4);
    script.PushInt(5, 3, 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(RandomTest, PushIntRoundTripsForEveryResultOfSmallRanges)
{
    ScriptedRandom script;
    Random::ScopedSource use(script);
    // Every result of every width up to 40 is tried, since rounding a draw the wrong way would
    // miss by one for some widths only.
    for (int span = 1; span <= 40; ++span) {
        for (int k = 0; k < span; ++k) {
            script.PushInt(-17, -17 + span, -17 + k);
            ASSERT_EQ(Random::Range(-17, -17 + span), -17 + k) << span << " " << k;
        }
    }
}

TEST_F(RandomTest, PushValueAndPushRangeRoundTrip)
{
    ScriptedRandom script;
    Random::ScopedSource use(script);
    for (float u : {0.0f, 1.0f, 0.5f, 0.25f, 1.0f / 3.0f, 0.999f, 1e-7f}) {
        SCOPED_TRACE(u);
        script.PushValue(u);
        // A draw distinguishes 2^24 levels, so a value can be off by at most about one such step.
        EXPECT_NEAR(Random::value(), u, 1.0 / 16777215.0);
    }
    script.PushValue(0.0f);
    EXPECT_EQ(Random::value(), 0.0f);
    script.PushValue(1.0f);
    EXPECT_EQ(Random::value(), 1.0f);

    struct Case
    {
        float a, b, result;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},  {0.0f, 1.0f, 1.0f},  {0.0f, 1.0f, 0.5f},    {-3.3f, 7.9f, -3.3f},
        {-3.3f, 7.9f, 7.9f}, {-3.3f, 7.9f, 0.0f}, {10.0f, 20.0f, 12.5f}, {5.0f, 3.0f, 4.0f},
        {5.0f, 3.0f, 3.0f},  {5.0f, 3.0f, 5.0f},  {2.0f, 2.0f, 2.0f},    {-1000.0f, 1000.0f, 123.456f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.result << " in [" << c.a << ", " << c.b << "]");
        script.PushRange(c.a, c.b, c.result);
        const float got = Random::Range(c.a, c.b);
        // Within one 24-bit step of the range.
        EXPECT_NEAR(got, c.result, std::abs(double(c.b) - c.a) / 16777215.0 + 1e-6);
        if (c.result == c.a || c.result == c.b) {
            EXPECT_EQ(got, c.result); // the ends exactly
        }
    }
    EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(RandomTest, InsideUnitCircleUsesAngleThenRadius)
{
    ScriptedRandom script;
    Random::ScopedSource use(script);
    // Angle 0 and radius sqrt(1) = 1: (1, 0).
    script.PushValue(0.0f);
    script.PushValue(1.0f);
    // The first draw is the angle as a share of a full turn, the second gives the radius through a
    // square root, which spreads points evenly over the disc's area. Swapping the two would change
    // seeded results.
    Vector2 p = Random::insideUnitCircle();
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    // A quarter turn with radius sqrt(0.25) = 0.5: (0, 0.5).
    script.PushValue(0.25f);
    script.PushValue(0.25f);
    p = Random::insideUnitCircle();
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 0.5f, 1e-6f);
    // Radius draw 0 is the centre.
    script.PushValue(0.7f);
    script.PushValue(0.0f);
    p = Random::insideUnitCircle();
    // A zero radius must give the exact centre whatever the angle is.
    EXPECT_EQ(glm::length(p), 0.0f);
}

TEST_F(RandomTest, RealDrawsStayInRange)
{
    Random::Seed(2024);
    std::set<int> seen;
    bool sawLowHalf = false, sawHighHalf = false;
    for (int i = 0; i < 20000; ++i) {
        const int n = Random::Range(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 4);
        seen.insert(n);
        const float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        sawLowHalf |= u < 0.5f;
        sawHighHalf |= u >= 0.5f;
        const Vector2 p = Random::insideUnitCircle();
        // The slack allows for rounding in sine and cosine when the radius is 1.
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
    }
    // All seven results from -3 to 3 must have turned up, which shows that neither end is cut off.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_TRUE(sawLowHalf && sawHighHalf);
    // Each turn takes five draws: one for the int, one for the float, one for the value and two
    // for the disc.
    EXPECT_EQ(Random::DrawCount(), 20000u * 5u);
}

TEST_F(RandomTest, SeedMakesTheGlobalSourceRepeatable)
{
    Random::Seed(99);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) {
        first.push_back(Random::Range(0, 1000000));
    }
    Random::Seed(99);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Random::Range(0, 1000000), first[i]);
    }
    // Seed(n) is Pcg32(n) on the default stream, mapped by IntFromDraw.
    Random::Seed(12345);
    // 0x8630b53a is the first output of Pcg32(12345) checked above; it is about 0.524 of the full
    // range, so the result is 52.
    EXPECT_EQ(Random::Range(0, 100), Random::IntFromDraw(0x8630b53au, 0, 100));
}

TEST_F(RandomTest, GeneratorSeedsFollowTheSeedAloneAndTakeNoDraw)
{
    Random::Seed(0xfedcba9876543210ULL);
    const uint64_t first = Random::NextSeed();
    const uint64_t second = Random::NextSeed();
    EXPECT_NE(first, second);

    // Draws and scripted sources in between change nothing; the k-th seed is the k-th seed.
    Random::Seed(0xfedcba9876543210ULL);
    Random::value();
    Random::Range(0, 10);
    {
        ScriptedRandom empty; // a draw from the seeds' stream through the source would throw
        Random::ScopedSource use(empty);
        // The empty script would throw on a draw, so reaching the right seed shows that NextSeed
        // does not go through the source.
        EXPECT_EQ(Random::NextSeed(), first);
    }
    Random::insideUnitCircle();
    EXPECT_EQ(Random::NextSeed(), second);
    // One draw for value, one for Range and two for the disc; the seeds handed out add nothing.
    EXPECT_EQ(Random::DrawCount(), 4u);

    // Seeds handed out take nothing from the gameplay stream either.
    Random::Seed(77);
    const int gameplay = Random::Range(0, 1 << 30);
    Random::Seed(77);
    Random::NextSeed();
    EXPECT_EQ(Random::Range(0, 1 << 30), gameplay);

    // The high half of the run seed matters.
    Random::Seed(0x0000000076543210ULL);
    // The low 32 bits equal those of the first seed above, so a seed cut to 32 bits would give the
    // same result and fail here.
    EXPECT_NE(Random::NextSeed(), first);
}

TEST_F(RandomTest, LooksDrawFromAStreamOfTheirOwn)
{
    // However many looks' draws fall between them, the gameplay draws are the same and counted alone.
    Random::Seed(31);
    std::vector<int> gameplay;
    for (int i = 0; i < 8; ++i) {
        gameplay.push_back(Random::Range(0, 1 << 30));
    }
    Random::Seed(31);
    Random::ResetDrawCount();
    std::vector<float> looks;
    for (int i = 0; i < 8; ++i) {
        // The number of looks draws grows each turn, so a leak into the gameplay stream could not
        // stay hidden behind a constant offset.
        for (int k = 0; k <= i; ++k) {
            looks.push_back(Random::Looks::value());
        }
        Random::Looks::insideUnitCircle();
        EXPECT_EQ(Random::Range(0, 1 << 30), gameplay[static_cast<size_t>(i)]) << "draw " << i;
    }
    // Eight gameplay draws are counted; the looks' values and discs are not.
    EXPECT_EQ(Random::DrawCount(), 8u);

    // Seed restarts the looks too, and they are not the gameplay stream.
    Random::Seed(31);
    EXPECT_EQ(Random::Looks::value(), looks[0]);
    Random::Seed(31);
    EXPECT_NE(Random::Looks::Range(0, 1 << 30), gameplay[0]);

    // A scripted source serves the looks as well, so a test can pin a sway or a pitch.
    ScriptedRandom scripted;
    scripted.PushInt(0, 4, 3);
    scripted.PushRange(0.8f, 1.2f, 1.1f);
    Random::ScopedSource use(scripted);
    EXPECT_EQ(Random::Looks::Range(0, 4), 3);
    EXPECT_NEAR(Random::Looks::Range(0.8f, 1.2f), 1.1f, 1e-6f);
    EXPECT_EQ(scripted.Remaining(), 0u);
}

TEST_F(RandomTest, SetSourceAndScopedSourceSwapTheSource)
{
    ScriptedRandom outer;
    ScriptedRandom inner;
    Random::SetSource(&outer);
    EXPECT_EQ(&Random::Source(), &outer);
    {
        Random::ScopedSource use(inner);
        EXPECT_EQ(&Random::Source(), &inner);
    }
    // The end of the scope brings back the source that was active before, not the engine's own, so
    // scopes can be nested.
    EXPECT_EQ(&Random::Source(), &outer);
    Random::SetSource(nullptr);
    EXPECT_NE(&Random::Source(), &outer);
    // Back on the engine's PCG32: draws work without scripting.
    Random::value();
}

// ---- Prng ----------------------------------------------------------------------------------------------------------

TEST_F(RandomTest, PrngIsDeterministicAndIndependentOfTheGlobalSource)
{
    ScriptedRandom empty; // any use of the global source would throw
    Random::ScopedSource use(empty);
    Prng a(5);
    Prng b(5);
    for (int i = 0; i < 100; ++i) {
        // Both kinds of call advance the same stream, so the two generators stay equal only while
        // they make the same calls in the same order.
        ASSERT_EQ(a.NextDouble(), b.NextDouble());
        ASSERT_EQ(a.Next(-50, 50), b.Next(-50, 50));
    }
    EXPECT_EQ(Random::DrawCount(), 0u);
    EXPECT_EQ(a.seed(), 5u);
    // Different seeds give different streams.
    Prng c(6);
    Prng d(5);
    int same = 0;
    for (int i = 0; i < 20; ++i) {
        // Chance matches among a million values are very rare; the check allows a couple rather
        // than none.
        same += c.Next(0, 1000000) == d.Next(0, 1000000);
    }
    EXPECT_LT(same, 3);
}

TEST(Prng, MapsOneDrawOfPcg32)
{
    // NextDouble = x / 2^32 of Pcg32(seed)'s draws; Next(a, b) = a + floor(NextDouble * (b - a)).
    Prng p(12345);
    // Dividing by 2^32 keeps the result below 1, unlike Random::value, which can reach it.
    EXPECT_EQ(p.NextDouble(), 0x8630b53au / 4294967296.0);
    // The second draw is about 0.0886 of the range, which gives 8.
    EXPECT_EQ(p.Next(0, 100), static_cast<int>(std::floor(0x16ac2a2cu / 4294967296.0 * 100)));
    EXPECT_EQ(p.Next(10, 10), 10); // empty: a, after one draw
    // The empty range used up the third draw, so this is the fourth: about 0.824 * 27 = 22.2, and
    // -7 + 22 = 15.
    EXPECT_EQ(p.Next(-7, 20), -7 + static_cast<int>(std::floor(0xd2f5adf8u / 4294967296.0 * 27)));
}

TEST(Prng, Ranges)
{
    Prng p(77);
    // Each starts at the opposite end, so the first draw replaces both.
    double lowest = 1.0, highest = 0.0;
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const double d = p.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
        const int n = p.Next(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 3);
        seen.insert(n);
        // The width does not fit an int, which makes this the case where a narrow subtraction
        // would overflow.
        const int big = p.Next(INT_MIN, INT_MAX);
        ASSERT_LT(big, INT_MAX);
    }
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(p.Next(5, 3), 5);
    EXPECT_EQ(p.Next(0, 1), 0);
}

TEST(Prng, FromClockReportsAReproducibleSeed)
{
    Prng clocked = Prng::FromClock();
    // Seeding from the clock still allows a replay, because the generator reports the seed it
    // took.
    Prng replay(clocked.seed());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(clocked.Next(0, 1 << 30), replay.Next(0, 1 << 30));
    }
    // Two clock seeds taken one after the other differ.
    EXPECT_NE(Prng::FromClock().seed(), Prng::FromClock().seed());
}

} // namespace
} // namespace platform
