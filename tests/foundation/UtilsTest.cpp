/*
 * Pins down the edge cases of small range, rounding, ray and text helpers, of a timed interval and
 * of a quadratic curve. The expected values are worked out by hand, mostly at a boundary or for
 * input that cannot be used. The tests stand alone, except that the one for random values swaps
 * the global random source and has to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Utils.h"
#include "platform/Random.h"

using namespace foundation;
using platform::Vector3;

namespace {

TEST(UtilsTest, RangeTestsAtTheirBoundaries)
{
    // A 3-4-5 triangle makes the distance exactly 5, so the strict test fails at 5 and passes just
    // above. The z of 9 two lines down is ignored, whereas the IsDistance tests do count z.
    EXPECT_FALSE(Utils::IsRangeLow(0, 0, 3, 4, 5.0f));
    EXPECT_TRUE(Utils::IsRangeLow(0, 0, 3, 4, 5.01f));
    EXPECT_TRUE(Utils::IsRangeLEqual(Vector3(0, 0, 0), Vector3(2.5f, 0, 9), 2));  // 2.5 rounds to 2
    EXPECT_FALSE(Utils::IsRangeLEqual(Vector3(0, 0, 0), Vector3(0, 3.5f, 0), 3)); // 3.5 rounds to 4
    EXPECT_TRUE(Utils::IsRangeHigh(Vector3(0, 0, 0), Vector3(3, 4, 100), 5.0f));
    EXPECT_TRUE(Utils::IsQuadRangeLow(Vector3(0, 0, 0), Vector3(0.9f, -0.9f, 50), 1.0f));
    EXPECT_FALSE(Utils::IsQuadRangeLow(Vector3(0, 0, 0), Vector3(1.0f, 0, 0), 1.0f));
    EXPECT_FALSE(Utils::IsDistanceLow(Vector3(0, 0, 0), Vector3(0, 0, 2), 2.0f));
    EXPECT_TRUE(Utils::IsDistanceHigh(Vector3(0, 0, 0), Vector3(0, 0, 2), 2.0f));
}

TEST(UtilsTest, RoundToIntTruncatesAfterAddingAHalf)
{
    // Negative values are not rounded to the nearest: -1.7 + 0.5 is -1.2, which is cut to -1.
    for (auto [in, out] : {std::pair{2.5f, 3}, {-0.7f, 0}, {-1.7f, -1}, {0.49f, 0}})
        EXPECT_EQ(Utils::RoundToInt(in), out) << in;
}

TEST(UtilsTest, LerpsClampTheirRate)
{
    EXPECT_EQ(Utils::Lerp(2, 4, -0.1f), 2.0f);
    EXPECT_EQ(Utils::Lerp(2, 4, 1.1f), 4.0f);
    EXPECT_EQ(Utils::Lerp(2, 4, 0.25f), 2.5f);
    EXPECT_EQ(Utils::Vector3Lerp(Vector3(0), Vector3(2), 2.0f), Vector3(2));
    EXPECT_EQ(Utils::Vector2Lerp(platform::Vector2(0), platform::Vector2(2), 0.5f), platform::Vector2(1));
}

TEST(UtilsTest, NoiseFilterAndMask)
{
    EXPECT_FLOAT_EQ(Utils::NoiseFilter(1.37f, 10), 1.3f);
    // Digits are cut towards zero: -13.7 becomes -13, where rounding down would give -1.4.
    EXPECT_FLOAT_EQ(Utils::NoiseFilter(-1.37f, 10), -1.3f);
    EXPECT_EQ(Utils::CutWithMask(Vector3(5, 6, 7), Vector3(1, 0.5f, -2)), Vector3(0, 6, 0));
}

TEST(UtilsTest, PointOnRay)
{
    // The ray falls by 1 for each unit of x, so from height 10 it meets height 0 at x = 10.
    EXPECT_EQ(Utils::GetPointOnRay(platform::Ray{Vector3(0, 10, 0), Vector3(1, -1, 0)}, 0.0f), Vector3(10, 0, 0));
    Vector3 flat = Utils::GetPointOnRay(Vector3(0, 10, 0), Vector3(1, 0, 0), 0.0f);
    // A level ray never meets the plane, and the result is not finite; a caller with such rays has
    // to test for it.
    EXPECT_FALSE(std::isfinite(flat.x));
    EXPECT_FLOAT_EQ(Utils::DistanceToLine(platform::Ray{Vector3(0), Vector3(2, 0, 0)}, Vector3(5, 3, 4)), 5.0f);
}

TEST(UtilsTest, VectorText)
{
    EXPECT_EQ(Utils::ParseVector3("1,2.5,-3"), Vector3(1, 2.5f, -3));
    // Text that cannot be read gives the zero vector, which a caller cannot tell from a genuine
    // "0,0,0".
    for (const char* bad : {"1,2", "1,2,3,4", "", "a,b,c"})
        EXPECT_EQ(Utils::ParseVector3(bad), Vector3(0)) << bad;
    EXPECT_EQ(Utils::Vector3ToString(Vector3(1, 2.5f, -0.1f)), "1,2.5,-0.1");
}

TEST(IntervalTest, RateAndTimedRamp)
{
    Interval i(2, 4);
    // The rate runs downwards, from 1 at the lower end to 0 at the upper, and is clamped outside
    // them.
    EXPECT_EQ(i.Rate(1), 1.0f);
    EXPECT_EQ(i.Rate(5), 0.0f);
    EXPECT_EQ(i.Rate(3), 0.5f);
    std::vector<float> ramp;
    // Each call adds 0.5 to a timer of 2.0, a quarter of the way from 2 to 4, so the value grows
    // by 0.5 until the fifth call is held at 4.
    for (int k = 0; k < 5; ++k)
        ramp.push_back(i.Lerp(0.5f, 2.0f, 1.0f));
    EXPECT_EQ(ramp, (std::vector<float>{2.5f, 3.0f, 3.5f, 4.0f, 4.0f}));
    EXPECT_EQ(i.timerValue(), 2.0f);
    // A negative last argument runs the timer back: 1.5 of 2.0 gives 3.5. Zero, as used below,
    // also counts down, and the timer stops at 0.
    EXPECT_EQ(i.Lerp(0.5f, 2.0f, -1.0f), 3.5f);
    for (int k = 0; k < 6; ++k)
        i.Lerp(0.5f, 2.0f, 0.0f);
    EXPECT_EQ(i.timerValue(), 0.0f);
}

TEST(IntervalTest, RandomStaysInsideBothEnds)
{
    platform::ScriptedRandom script;
    // The smallest and the largest possible draw must map exactly to the two ends.
    script.Push(0u);
    script.Push(0xFFFFFFFFu);
    platform::Random::SetSource(&script);
    Interval i(2, 4);
    EXPECT_EQ(i.random(), 2.0f);
    EXPECT_EQ(i.random(), 4.0f);
    // The script is a local variable, so the global source must let go of it before the test
    // returns.
    platform::Random::SetSource(nullptr);
}

TEST(QuadBezTest, MidpointAndPolygonLength)
{
    QuadBez q(Vector3(0, 0, 0), Vector3(1, 1, 0), Vector3(2, 0, 0));
    EXPECT_EQ(q.Interp(0.5f), Vector3(1, 0.5f, 0));
    // The length is that of the two legs between the control points, each the square root of 2,
    // not the length of the curve.
    EXPECT_FLOAT_EQ(q.length(), 2.0f * std::sqrt(2.0f));
}

} // namespace
