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
    const AnimationCurve one({Keyframe{2.0f, 7.5f, 3.0f, -4.0f}});
    ExpectValues(one, {{-100.0f, 7.5f}, {2.0f, 7.5f}, {2.5f, 7.5f}, {1e6f, 7.5f}});
    ExpectValues(AnimationCurve::Constant(-3.0f), {{-1.0f, -3.0f}, {0.0f, -3.0f}, {10.0f, -3.0f}});
}

TEST(Curve, OutsideTheKeysHoldsTheEndValues)
{
    const AnimationCurve curve({Keyframe{1.0f, 2.0f, 0.0f, 3.0f}, Keyframe{3.0f, 4.0f, -1.0f, 0.0f}});
    ExpectValues(curve, {{-100.0f, 2.0f}, {0.0f, 2.0f}, {1.0f, 2.0f}, {3.0f, 4.0f}, {3.5f, 4.0f}, {1e9f, 4.0f}});
}

TEST(Curve, MidSegmentHermiteValues)
{
    // Flat tangents on a unit segment: h01(s) = 3s^2 - 2s^3.
    const AnimationCurve ease({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
    ExpectValues(ease, {{0.5f, 0.5f}, {0.25f, 0.15625f}, {0.75f, 0.84375f}});

    // Keys (1, 2, out 3) and (3, 4, in -1), so dt = 2:
    //   s = 0.5:  0.5 * 2 + 0.125 * 2 * 3 + 0.5 * 4 + (-0.125) * 2 * (-1) = 1 + 0.75 + 2 + 0.25 = 4
    //   s = 0.25: 0.84375 * 2 + 0.140625 * 6 + 0.15625 * 4 + (-0.046875) * (-2) = 3.25
    //   s = 0.75: 0.15625 * 2 + 0.046875 * 6 + 0.84375 * 4 + (-0.140625) * (-2) = 4.25
    const AnimationCurve curve({Keyframe{1.0f, 2.0f, 0.0f, 3.0f}, Keyframe{3.0f, 4.0f, -1.0f, 0.0f}});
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
    ExpectValues(curve, {{0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 20.0f / 27.0f - 2.0f * 7.0f / 27.0f}, {4.0f, -2.0f}});
}

TEST(Curve, OvershootIsNotClamped)
{
    // Out tangent 9.6 on a unit segment from 0 to 1: at s = 0.5, 0.125 * 9.6 + 0.5 = 1.7.
    const AnimationCurve curve({Keyframe{0.0f, 0.0f, 0.0f, 9.6f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(curve.Evaluate(0.5f), 1.7f, 1e-6f);
    // And below the keys too.
    const AnimationCurve under({Keyframe{0.0f, 0.0f, 0.0f, -9.6f}, Keyframe{1.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(under.Evaluate(0.5f), -1.2f, 1e-6f);
}

TEST(Curve, InfiniteTangentIsAStep)
{
    const AnimationCurve outStep({Keyframe{0.0f, 1.0f, 0.0f, kInf}, Keyframe{2.0f, 5.0f, 0.0f, 0.0f}});
    ExpectValues(outStep, {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.999f, 1.0f}, {2.0f, 5.0f}, {3.0f, 5.0f}});
    const AnimationCurve inStep({Keyframe{0.0f, 1.0f, 0.0f, 0.0f}, Keyframe{2.0f, 5.0f, -kInf, 0.0f}});
    ExpectValues(inStep, {{0.5f, 1.0f}, {1.999f, 1.0f}, {2.0f, 5.0f}});
    // Only the segment with the infinite tangent steps.
    const AnimationCurve mixed(
        {Keyframe{0.0f, 1.0f, 0.0f, kInf}, Keyframe{1.0f, 5.0f, 0.0f, 0.0f}, Keyframe{2.0f, 6.0f, 0.0f, 0.0f}});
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
    for (float t = -1.0f; t <= 5.0f; t += 1.0f / 64.0f) {
        ASSERT_NEAR(curve.Evaluate(t), expected(t), 2e-6f) << "t = " << t;
    }
    EXPECT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(3.5f), -2.0f);

    // Irregular spacing and values.
    const AnimationCurve ramp = AnimationCurve::Linear({{0.1f, 0.3f}, {0.7f, 10.0f}});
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
    EXPECT_EQ(one.keys()[0].inTangent, 0.0f);
    // Unsorted points are sorted.
    const AnimationCurve unsorted = AnimationCurve::Linear({{2.0f, 2.0f}, {0.0f, 0.0f}});
    EXPECT_NEAR(unsorted.Evaluate(1.0f), 1.0f, 1e-6f);
    // Two points at one time make a jump, with finite tangents.
    const AnimationCurve jump = AnimationCurve::Linear({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 5.0f}, {2.0f, 5.0f}});
    ExpectValues(jump, {{0.5f, 0.0f}, {0.999f, 0.0f}, {1.0f, 5.0f}, {1.5f, 5.0f}});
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
    curve.AddKey(Keyframe{1.5f, 15.0f});
    curve.AddKey(Keyframe{-1.0f, -10.0f});
    curve.AddKey(Keyframe{5.0f, 50.0f});
    std::vector<float> times;
    for (const Keyframe& k : curve.keys()) {
        times.push_back(k.time);
    }
    EXPECT_EQ(times, (std::vector<float>{-1.0f, 0.0f, 1.0f, 1.5f, 2.0f, 5.0f}));
    EXPECT_EQ(curve.Evaluate(1.5f), 15.0f);
    EXPECT_EQ(curve.Evaluate(-2.0f), -10.0f);
}

// ---- JSON ----------------------------------------------------------------------------------------------------------

TEST(CurveJson, ParsesFullAndShortKeys)
{
    AnimationCurve curve;
    std::string error;
    const auto json = nlohmann::json::parse(R"([[0, 0], [1, 2, 0.5, -0.5], [3, 1, "inf", "-inf"]])");
    ASSERT_TRUE(AnimationCurve::FromJson(json, curve, &error)) << error;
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
    ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::array(), curve, &error));
    EXPECT_EQ(curve.length(), 0u);
    // Unsorted keys are sorted.
    ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse("[[2, 1], [0, 0]]"), curve, &error));
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
}

TEST(CurveJson, RoundTrips)
{
    const AnimationCurve original(
        {Keyframe{0.0f, 0.1f, 0.0f, 1.25f}, Keyframe{0.3f, 0.7f, -2.0f, kInf}, Keyframe{1.0f, -1e-3f, -kInf, 3.0f}});
    const nlohmann::json json = original.ToJson();
    // Through text, as a data file would go.
    AnimationCurve back;
    std::string error;
    ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(json.dump()), back, &error)) << error;
    ASSERT_EQ(back.length(), original.length());
    for (size_t i = 0; i < back.length(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.keys()[i].time, original.keys()[i].time);
        EXPECT_EQ(back.keys()[i].value, original.keys()[i].value);
        EXPECT_EQ(back.keys()[i].inTangent, original.keys()[i].inTangent);
        EXPECT_EQ(back.keys()[i].outTangent, original.keys()[i].outTangent);
    }
    EXPECT_EQ(json[1][3], "inf");
    EXPECT_EQ(json[2][2], "-inf");
}

TEST(CurveJson, ErrorsNameTheFailingEntry)
{
    struct Case
    {
        const char* text;
        const char* fragment; // expected in the message
    };
    const Case cases[] = {
        {R"({"keys": []})", "expected an array"},
        {R"(3)", "expected an array"},
        {R"([[0, 0], [1], [2, 2]])", "entry 1"},
        {R"([[0, 0], [1, 1], [2, 2, 3]])", "entry 2"},
        {R"([[0, 0], [1, 1, 0, 0, 0]])", "entry 1"},
        {R"([5])", "entry 0"},
        {R"([[0, 0], {"t": 1}])", "entry 1"},
        {R"([[0, 0], [1, "x"]])", "entry 1 (value)"},
        {R"([["0", 0]])", "entry 0 (time)"},
        {R"([[0, 0], [1, 1], [2, 2, null, 0]])", "entry 2 (inTangent)"},
        {R"([[0, 0, 0, true]])", "entry 0 (outTangent)"},
        {R"([["inf", 0]])", "entry 0 (time)"},
        {R"([[0, "inf"]])", "entry 0 (value)"},
        {R"([[0, 0, "steep", 0]])", "entry 0 (inTangent)"},
        {R"([[0, 1e39]])", "entry 0 (value)"},
        {R"([[0, 0], [1e300, 0]])", "entry 1 (time)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AnimationCurve curve = AnimationCurve::Constant(42.0f);
        std::string error;
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(c.text), curve, &error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        // The curve is left as it was.
        ASSERT_EQ(curve.length(), 1u);
        EXPECT_EQ(curve.Evaluate(0.0f), 42.0f);
        // No error string is fine too.
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(c.text), curve));
    }
}

} // namespace
} // namespace platform
