/*
 * Checks how AnimationCurve samples its keys, how it is built from keys or points, and how it is
 * read and written as JSON. Sampling tests hand ExpectValues a curve with pairs of time and
 * expected value, several of them worked out from the cubic Hermite formula, where tangents scale
 * with the segment's length. JSON tests wrap the curve in Curved, whose fields method lets
 * json::Read and json::Write reach it. Keys end up in time order whichever tested way they come
 * in, so the tests index them by sorted position.
 */
#include "platform/Curve.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct EvalCase
{
    float time;
    float expected;
};

// The tolerance is absolute. A wrong value does not stop the loop, so one run reports each failing
// time, named by the trace.
void ExpectValues(const AnimationCurve& curve, std::initializer_list<EvalCase> cases, float tolerance = 1e-6f)
{
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.time);
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, tolerance);
    }
}

TEST(Curve, NoKeysGiveZero)
{
    const AnimationCurve empty;
    ExpectValues(empty, {{-1.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 0.0f}});
    EXPECT_EQ(empty.length(), 0u);
}

TEST(Curve, OneKeyIsConstant)
{
    // The fields are time, value, in tangent and out tangent. The tangents of 3 and -4 are there
    // to show that a lone key ignores them.
    const AnimationCurve one({Keyframe{2.0f, 7.5f, 3.0f, -4.0f}});
    ExpectValues(one, {{-100.0f, 7.5f}, {2.0f, 7.5f}, {2.5f, 7.5f}, {1e6f, 7.5f}});
    ExpectValues(AnimationCurve::Constant(-3.0f), {{-1.0f, -3.0f}, {0.0f, -3.0f}, {10.0f, -3.0f}});
}

TEST(Curve, OutsideTheKeysHoldsTheEndValues)
{
    const AnimationCurve curve({Keyframe{1.0f, 2.0f, 0.0f, 3.0f}, Keyframe{3.0f, 4.0f, -1.0f, 0.0f}});
    // End values are held, not extended along the tangent: following the out slope of 3 back to t
    // = 0 would give -1, but 2 is expected.
    ExpectValues(curve, {{-100.0f, 2.0f}, {0.0f, 2.0f}, {1.0f, 2.0f}, {3.0f, 4.0f}, {3.5f, 4.0f}, {1e9f, 4.0f}});
}

TEST(Curve, MidSegmentHermiteValues)
{
    // Flat tangents on a unit segment: h01(s) = 3s^2 - 2s^3.
    const AnimationCurve ease({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
    // At s = 0.25 the formula gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, and 0.75 mirrors it with
    // 1 - 0.15625 = 0.84375.
    ExpectValues(ease, {{0.5f, 0.5f}, {0.25f, 0.15625f}, {0.75f, 0.84375f}});

    // Keys (1, 2, out 3) and (3, 4, in -1), so dt = 2:
    //   s = 0.5:  0.5 * 2 + 0.125 * 2 * 3 + 0.5 * 4 + (-0.125) * 2 * (-1) = 1 + 0.75 + 2 + 0.25 = 4
    //   s = 0.25: 0.84375 * 2 + 0.140625 * 6 + 0.15625 * 4 + (-0.046875) * (-2) = 3.25
    //   s = 0.75: 0.15625 * 2 + 0.046875 * 6 + 0.84375 * 4 + (-0.140625) * (-2) = 4.25
    const AnimationCurve curve({Keyframe{1.0f, 2.0f, 0.0f, 3.0f}, Keyframe{3.0f, 4.0f, -1.0f, 0.0f}});
    // Times turn into s by (t - 1) / 2, so t = 1.5 is s = 0.25 and t = 2.5 is s = 0.75.
    ExpectValues(curve, {{2.0f, 4.0f}, {1.5f, 3.25f}, {2.5f, 4.25f}});

    // The in tangent of the first key and the out tangent of the last play no part.
    const AnimationCurve same({Keyframe{1.0f, 2.0f, 99.0f, 3.0f}, Keyframe{3.0f, 4.0f, -1.0f, -99.0f}});
    ExpectValues(same, {{2.0f, 4.0f}, {1.5f, 3.25f}, {2.5f, 4.25f}});
}

TEST(Curve, ThreeKeysUseTheRightSegment)
{
    // Segment [0, 1]: flat 0 -> 1. Segment [1, 4]: 1 -> -2 flat, dt = 3, at s = 1/3: h00 = 20/27, h01 = 7/27.
    const AnimationCurve curve(
        {Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}, Keyframe{4.0f, -2.0f, 0.0f, 0.0f}});
    // At t = 2 the result is 20/27 - 14/27 = 6/27, about 0.22. Using the first segment, or
    // forgetting to divide by dt = 3, would miss it.
    ExpectValues(curve, {{0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 20.0f / 27.0f - 2.0f * 7.0f / 27.0f}, {4.0f, -2.0f}});
}

TEST(Curve, OvershootIsNotClamped)
{
    // Out tangent 9.6 on a unit segment from 0 to 1: at s = 0.5, 0.125 * 9.6 + 0.5 = 1.7.
    const AnimationCurve curve({Keyframe{0.0f, 0.0f, 0.0f, 9.6f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(curve.Evaluate(0.5f), 1.7f, 1e-6f);
    // And below the keys too.
    const AnimationCurve under({Keyframe{0.0f, 0.0f, 0.0f, -9.6f}, Keyframe{1.0f, 0.0f, 0.0f, 0.0f}});
    // Both keys have the value 0, so only the tangent term is left: 0.125 * -9.6 = -1.2.
    EXPECT_NEAR(under.Evaluate(0.5f), -1.2f, 1e-6f);
}

TEST(Curve, InfiniteTangentIsAStep)
{
    // Put into the Hermite sum, an infinite tangent would give infinity or NaN. The segment holds
    // its left value instead and changes exactly at the right key's time.
    const AnimationCurve outStep({Keyframe{0.0f, 1.0f, 0.0f, kInf}, Keyframe{2.0f, 5.0f, 0.0f, 0.0f}});
    ExpectValues(outStep, {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.999f, 1.0f}, {2.0f, 5.0f}, {3.0f, 5.0f}});
    // An infinite tangent on the right end of the segment has the same effect, and its negative
    // sign makes no difference.
    const AnimationCurve inStep({Keyframe{0.0f, 1.0f, 0.0f, 0.0f}, Keyframe{2.0f, 5.0f, -kInf, 0.0f}});
    ExpectValues(inStep, {{0.5f, 1.0f}, {1.999f, 1.0f}, {2.0f, 5.0f}});
    // Only the segment with the infinite tangent steps.
    const AnimationCurve mixed(
        {Keyframe{0.0f, 1.0f, 0.0f, kInf}, Keyframe{1.0f, 5.0f, 0.0f, 0.0f}, Keyframe{2.0f, 6.0f, 0.0f, 0.0f}});
    // The second segment eases from 5 to 6 with flat tangents, so its middle is 5.5.
    ExpectValues(mixed, {{0.5f, 1.0f}, {1.5f, 5.5f}});
}

TEST(Curve, LinearIsExactlyPiecewiseLinear)
{
    const AnimationCurve curve = AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 2.0f}, {3.0f, -2.0f}, {4.0f, -2.0f}});
    ASSERT_EQ(curve.length(), 4u);
    // Interior keys: in = slope of the segment before, out = slope of the segment after.
    EXPECT_FLOAT_EQ(curve.keys()[1].inTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.keys()[1].outTangent, -2.0f);
    EXPECT_FLOAT_EQ(curve.keys()[2].inTangent, -2.0f);
    EXPECT_FLOAT_EQ(curve.keys()[2].outTangent, 0.0f);
    EXPECT_FLOAT_EQ(curve.keys()[0].outTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.keys()[3].inTangent, 0.0f);
    auto expected = [](float t) -> float {
        if (t <= 0.0f)
            return 0.0f;
        if (t <= 1.0f)
            return 2.0f * t;
        if (t <= 3.0f)
            return 2.0f - 2.0f * (t - 1.0f);
        return -2.0f;
    };
    // A step of 1/64 is exact in binary, so t gathers no rounding error and lands on the key
    // times. The range runs past both ends to include the held values.
    for (float t = -1.0f; t <= 5.0f; t += 1.0f / 64.0f) {
        ASSERT_NEAR(curve.Evaluate(t), expected(t), 2e-6f) << "t = " << t;
    }
    // These three times are the middles of their segments, where the result must be exact and not
    // just close.
    EXPECT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(3.5f), -2.0f);

    // Irregular spacing and values.
    const AnimationCurve ramp = AnimationCurve::Linear({{0.1f, 0.3f}, {0.7f, 10.0f}});
    // A step of 0.05 is not exact in binary, so t and the expected value are both derived from the
    // same s. The slope is 9.7 / 0.6.
    for (float s = 0.0f; s <= 1.0f; s += 0.05f) {
        const float t = 0.1f + 0.6f * s;
        ASSERT_NEAR(ramp.Evaluate(t), 0.3f + 9.7f * s, 1e-5f) << "t = " << t;
    }
}

TEST(Curve, LinearEdgeCases)
{
    EXPECT_EQ(AnimationCurve::Linear({}).length(), 0u);
    const AnimationCurve one = AnimationCurve::Linear({{1.0f, 4.0f}});
    EXPECT_EQ(one.Evaluate(-5.0f), 4.0f);
    // A single point has no neighbour to take a slope from, so its tangents are zero.
    EXPECT_EQ(one.keys()[0].inTangent, 0.0f);
    // Unsorted points are sorted.
    const AnimationCurve unsorted = AnimationCurve::Linear({{2.0f, 2.0f}, {0.0f, 0.0f}});
    EXPECT_NEAR(unsorted.Evaluate(1.0f), 1.0f, 1e-6f);
    // Two points at one time make a jump, with finite tangents.
    const AnimationCurve jump = AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}});
    // At t = 1 the later of the two points wins, giving 5, while times just before it still give
    // 0.
    ExpectValues(jump, {{0.5f, 0.0f}, {0.999f, 0.0f}, {1.0f, 5.0f}, {1.5f, 5.0f}});
    // A slope across zero time would divide by zero, and an infinite tangent would turn the
    // segment beside the jump into a step.
    for (const Keyframe& k : jump.keys()) {
        EXPECT_TRUE(std::isfinite(k.inTangent) && std::isfinite(k.outTangent));
    }
}

TEST(Curve, KeysAreKeptSorted)
{
    AnimationCurve curve({Keyframe{2.0f, 20.0f}, Keyframe{0.0f, 0.0f}, Keyframe{1.0f, 10.0f}});
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[1].time, 1.0f);
    EXPECT_EQ(curve.keys()[2].time, 2.0f);
    // The three additions land in the middle, at the front and at the back of the existing keys.
    curve.AddKey(Keyframe{1.5f, 15.0f});
    curve.AddKey(Keyframe{-1.0f, -10.0f});
    curve.AddKey(Keyframe{5.0f, 50.0f});
    std::vector<float> times;
    for (const Keyframe& k : curve.keys()) {
        times.push_back(k.time);
    }
    EXPECT_EQ(times, (std::vector<float>{-1.0f, 0.0f, 1.0f, 1.5f, 2.0f, 5.0f}));
    EXPECT_EQ(curve.Evaluate(1.5f), 15.0f);
    // The key added at -1 is now the first, so its value is the one held for earlier times.
    EXPECT_EQ(curve.Evaluate(-2.0f), -10.0f);
}

// ---- JSON ----------------------------------------------------------------------------------------------------------

// A table with one curve member, as authored tables hold them.
struct Curved
{
    AnimationCurve curve;
    // The name given here is both the JSON member and the start of the path in error messages,
    // such as curve[1][0].
    template <class V> void fields(V& v) { v("curve", curve); }
};

AnimationCurve ReadCurve(const std::string& keys)
{
    // The argument is the text of the key array alone. A failed read is recorded and the table's
    // curve is returned anyway.
    Curved table;
    const LoadResult result = json::Read("{\"curve\":" + keys + "}", table, "test");
    EXPECT_TRUE(result) << result.ToString();
    return table.curve;
}

TEST(CurveJson, ParsesFullAndShortKeys)
{
    // A key of two numbers gets zero tangents. JSON has no number for infinity, so steps are
    // spelled as strings.
    AnimationCurve curve = ReadCurve(R"([[0, 0], [1, 2, 0.5, -0.5], [3, 1, "inf", "-inf"]])");
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_EQ(curve.keys()[0].inTangent, 0.0f);
    EXPECT_EQ(curve.keys()[0].outTangent, 0.0f);
    EXPECT_EQ(curve.keys()[1].value, 2.0f);
    EXPECT_EQ(curve.keys()[1].inTangent, 0.5f);
    EXPECT_EQ(curve.keys()[1].outTangent, -0.5f);
    EXPECT_EQ(curve.keys()[2].inTangent, kInf);
    EXPECT_EQ(curve.keys()[2].outTangent, -kInf);
    // The step from the infinite in tangent.
    EXPECT_EQ(curve.Evaluate(2.0f), 2.0f);
    // An empty array is an empty curve.
    EXPECT_EQ(ReadCurve("[]").length(), 0u);
    // Unsorted keys are sorted.
    EXPECT_EQ(ReadCurve("[[2, 1], [0, 0]]").keys()[0].time, 0.0f);
}

TEST(CurveJson, RoundTripsWithStepsWrittenAsInf)
{
    Curved original;
    original.curve = AnimationCurve(
        {Keyframe{0.0f, 0.1f, 0.0f, 1.25f}, Keyframe{0.3f, 0.7f, -2.0f, kInf}, Keyframe{1.0f, -1e-3f, -kInf, 3.0f}});
    const std::string text = json::Write(original);
    // Keys are written with all four numbers even when a tangent is zero, and floats in short
    // form, 0.1 and not the longer digits of the nearest float.
    EXPECT_EQ(text, R"({"curve":[[0,0.1,0,1.25],[0.3,0.7,-2,"inf"],[1,-0.001,"-inf",3]]})");
    Curved back;
    ASSERT_TRUE(json::Read(text, back));
    ASSERT_EQ(back.curve.length(), original.curve.length());
    for (size_t i = 0; i < back.curve.length(); ++i) {
        SCOPED_TRACE(i);
        // Exact comparison is meant: the short text must read back to the very same float.
        EXPECT_EQ(back.curve.keys()[i].time, original.curve.keys()[i].time);
        EXPECT_EQ(back.curve.keys()[i].value, original.curve.keys()[i].value);
        EXPECT_EQ(back.curve.keys()[i].inTangent, original.curve.keys()[i].inTangent);
        EXPECT_EQ(back.curve.keys()[i].outTangent, original.curve.keys()[i].outTangent);
    }
}

TEST(CurveJson, ErrorsNameTheFailingEntryAndNumber)
{
    struct Case
    {
        // The value of the "curve" member only; the loop wraps it into a whole document.
        const char* text;
        const char* field;
        const char* message;
    };
    const char* shape = "expected [time, value] or [time, value, inTangent, outTangent]";
    const char* number = "expected a number";
    // Infinity is accepted for tangents but not for time or value, which is why a bad tangent has
    // the longer message. 1e39 is a valid double but exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"keys": []})", "curve", "expected an array of [time, value, inTangent, outTangent] keys"},
        {R"(3)", "curve", "expected an array of [time, value, inTangent, outTangent] keys"},
        {R"([[0, 0], [1], [2, 2]])", "curve[1]", shape},
        {R"([[0, 0], [1, 1], [2, 2, 3]])", "curve[2]", shape},
        {R"([[0, 0], [1, 1, 0, 0, 0]])", "curve[1]", shape},
        {R"([5])", "curve[0]", shape},
        {R"([[0, 0], {"t": 1}])", "curve[1]", shape},
        {R"([[0, 0], [1, "x"]])", "curve[1][1]", number},
        {R"([["0", 0]])", "curve[0][0]", number},
        {R"([[0, 0], [1, 1], [2, 2, null, 0]])", "curve[2][2]", number},
        {R"([[0, 0, 0, true]])", "curve[0][3]", number},
        {R"([["inf", 0]])", "curve[0][0]", number},
        {R"([[0, "inf"]])", "curve[0][1]", number},
        {R"([[0, 0, "steep", 0]])", "curve[0][2]", R"(expected a number, "inf" or "-inf")"},
        {R"([[0, 1e39]])", "curve[0][1]", "number out of range for a float"},
        {R"([[0, 0], [1e300, 0]])", "curve[1][0]", "number out of range for a float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Curved table;
        const LoadResult result = json::Read(std::string("{\"curve\":") + c.text + "}", table, "data/t");
        // This has to stop the test, because the next line reads the first error.
        ASSERT_FALSE(result);
        EXPECT_EQ(result.errors()[0].ToString(), (LoadError{"data/t", c.field, c.message}).ToString());
    }
}

} // namespace
} // namespace platform
