/*
 * Checks how a slider turns values and touches into a clamped step, a label, an event and a knob
 * position. Values come in through SetValue, through a touch handed straight to SetEvent, or
 * through mouse input routed by the fixture. An immediate set puts the knob in place at once,
 * while an animated one or a touch only sets its target, and the knob then moves as the engine
 * steps frames.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "tests/ui/ControlsFixture.h"
#include "ui/UISlider.h"

using namespace ui;
using namespace ui_test;

namespace {

// The two pointers belong to the slider made last: another MakeSlider replaces them, and
// destroying that slider's node leaves them dangling until then.
class SliderTest : public ControlsTest
{
protected:
    // A slider at the origin with a knob and a label, its value events journalled as "value,animate".
    UISlider* MakeSlider(int32_t minValue, int32_t maxValue, float length, Vector3 local = Vector3(0.0f))
    {
        UISlider* s = Make<UISlider>("slider", nullptr, local, [&](UISlider& sl) {
            // The touch area is twice as wide as the track, so a touch beyond either end still
            // reaches the slider.
            sl.size = Vector2(length * 2.0f, 40.0f);
            sl.length = length;
            sl.minValue = minValue;
            sl.maxValue = maxValue;
        });
        knob = Element("knob", s->node());
        label = Text("label", s->node(), Vector3(0, 30, 0));
        s->slider = knob;
        s->label = label;
        s->onValueUpdated.Add([](UISlider*, int32_t value, bool animate) {
            Journal().push_back(std::to_string(value) + "," + (animate ? "1" : "0"));
        });
        return s;
    }
    float KnobX() const { return knob->localPosition().x; }

    UIElement* knob = nullptr;
    UIText* label = nullptr;
};

TEST_F(SliderTest, ImmediateSetPlacesTheKnobWritesTheLabelAndReportsEvenWhenUnchanged)
{
    UISlider* slider = MakeSlider(0, 10, 200);
    // Ten steps over a length of 200 are 20 apart and start at -100, so 5 lies at -100 + 5 * 20 =
    // 0 and 7 at 40.
    slider->SetValue(5, false);
    EXPECT_FLOAT_EQ(KnobX(), 0.0f);
    EXPECT_EQ(label->text(), "5");
    slider->SetValue(5, false);
    EXPECT_EQ(JournalText(), "5,0 5,0");
    Journal().clear();
    slider->SetValue(7, true);
    slider->SetValue(7, true);
    EXPECT_EQ(JournalText(), "7,1") << "an animated set to the current value does nothing";
    EXPECT_FLOAT_EQ(KnobX(), 0.0f) << "the knob glides later";
    EXPECT_FLOAT_EQ(slider->knobTarget().x, 40.0f);
}

TEST_F(SliderTest, SetValueClampsBelowTheMinimumFirstAndAboveTheMaximumOtherwise)
{
    struct Case
    {
        int32_t minValue, maxValue, value, expected;
    };
    // The minimum is tested first: in the range 5..2 a 3 is below 5 and becomes 5, while 7 passes
    // that test and is cut to 2.
    const Case cases[] = {
        {0, 10, -3, 0},
        {0, 10, 4, 4},
        {0, 10, 12, 10},
        // A reversed range is not guarded.
        {5, 2, 3, 5},
        {5, 2, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minValue << ".." << c.maxValue << " " << c.value);
        UISlider* slider = MakeSlider(c.minValue, c.maxValue, 200);
        slider->SetValue(c.value, false);
        EXPECT_EQ(slider->currentValue, c.expected);
        platform::Destroy(slider->node());
    }
}

// Straight to the slider, so the points are exact where rounding is at stake.
TEST_F(SliderTest, TouchPicksTheNearestStepWithHalvesToTheEvenOne)
{
    struct Case
    {
        const char* name;
        int32_t minValue, maxValue;
        float length;
        float x;
        int32_t value;
        float target;
    };
    // The step is the distance from the left end over the step width: (61 + 100) / 20 = 8.05 gives
    // 8, and its target is -100 + 8 * 20 = 60. Halves go to the even step, so 0.5 gives 0 and 1.5
    // gives 2. With a single step the share of the track counts double: x = -30 is 20 / 100,
    // doubled to 0.4. The empty range has no step to divide by and stays at the left end.
    const Case cases[] = {
        {"8.05 steps", 0, 10, 200, 61, 8, 60},
        {"past the end", 0, 10, 200, 150, 10, 100},
        {"half a step", 0, 10, 200, -90, 0, -100},
        {"one and a half", 0, 10, 200, -70, 2, -60},
        // A single step switches at a quarter of the length, not at the middle.
        {"one step, 0.4", 1, 2, 100, -30, 1, -50},
        {"one step, 0.6", 1, 2, 100, -20, 2, 50},
        {"empty range", 3, 3, 100, 40, 3, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UISlider* slider = MakeSlider(c.minValue, c.maxValue, c.length);
        // Starts from a value other than the expected one, so that the check fails if the touch
        // changes nothing.
        slider->currentValue = c.value == c.minValue ? c.minValue + 1 : c.minValue;
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
            UITouch touch;
            touch.phase = phase;
            touch.ray.origin = Vector3(c.x, 0, -5);
            EXPECT_TRUE(slider->SetEvent(touch));
        }
        EXPECT_EQ(slider->currentValue, c.value);
        EXPECT_FLOAT_EQ(slider->knobTarget().x, c.target);
        EXPECT_EQ(label->text(), std::to_string(c.value));
        platform::Destroy(slider->node());
    }
}

TEST_F(SliderTest, RoutedTouchSetsTheValueUnderIt)
{
    UISlider* slider = MakeSlider(0, 10, 200);
    Click({61, 0});
    EXPECT_EQ(slider->currentValue, 8);
    EXPECT_EQ(JournalText(), "8,1");
}

TEST_F(SliderTest, DragReportsEachNewValueOnceWhileTheFingerMoves)
{
    UISlider* slider = MakeSlider(0, 10, 200);
    slider->SetValue(0, false);
    Journal().clear();
    MouseDown({-100, 0});
    // The second argument is the movement since the last position. Here (-5 + 100) / 20 = 4.75
    // gives 5, and the next point, 5.15, gives 5 again and stays silent.
    MouseHeld({-5, 0}, {95, 0});
    MouseHeld({3, 0}, {8, 0});
    MouseHeld({100, 0}, {97, 0});
    MouseUp({-100, 0});
    EXPECT_EQ(JournalText(), "5,1 10,1") << "0 at the start and the second 5 change nothing; Ended sets nothing";
    EXPECT_EQ(slider->currentValue, 10);
}

// Position, scale and rotation all have to be undone: the bare x of -22 would give (-22 + 100) /
// 20 = 3.9 and so 4.
TEST_F(SliderTest, TouchIsTakenIntoTheSlidersLocalSpace)
{
    UISlider* slider = MakeSlider(0, 10, 200, Vector3(100, 50, 0));
    slider->node()->SetLocalScale(Vector3(2, 2, 1));
    slider->size = Vector2(1000.0f, 200.0f);
    slider->node()->SetLocalRotation(platform::maths::Euler(0, 0, 180));
    // Turned half round, the left of the world is the right of the track: local x = (100 - (-22)) / 2 = 61.
    Click({-22, 50});
    EXPECT_EQ(slider->currentValue, 8);
}

TEST_F(SliderTest, KnobGlidesAtItsSpeedOnScaledTimeAndLandsExactly)
{
    UISlider* slider = MakeSlider(0, 10, 200);
    slider->SetValue(5, false);
    slider->SetValue(10, true);
    // The knob covers 1280 units a second, about 21.33 a frame. Four frames make 85.33 of the 100
    // to go; the fifth would overshoot to 106.67, so it has to stop on the target.
    const float perFrame = 1280.0f / 60.0f;
    for (int frame = 1; frame <= 4; ++frame) {
        Step();
        EXPECT_NEAR(KnobX(), perFrame * frame, 1e-3f) << frame;
    }
    Step();
    EXPECT_EQ(KnobX(), 100.0f) << "arrives in the fifth frame";

    platform::Time::SetTimeScale(0.0f);
    slider->SetValue(0, true);
    platform::Engine::StepFrames(5);
    EXPECT_EQ(KnobX(), 100.0f) << "paused";
    platform::Time::SetTimeScale(1.0f);
    Step();
    EXPECT_NEAR(KnobX(), 100.0f - perFrame, 1e-3f);
}

TEST_F(SliderTest, HiddenSliderKeepsItsKnobWhereItWasAndResumesWhenShown)
{
    UISlider* slider = MakeSlider(0, 10, 200);
    slider->SetShow(true);
    slider->SetValue(0, false);
    slider->SetValue(10, true);
    Step();
    const float stopped = KnobX();
    slider->SetShow(false);
    platform::Engine::StepFrames(20);
    EXPECT_EQ(KnobX(), stopped);
    slider->SetShow(true);
    // The target survived the hiding, so no new SetValue is needed. The full track takes 200 /
    // 21.33, or ten frames, and twenty are ample.
    platform::Engine::StepFrames(20);
    EXPECT_EQ(KnobX(), 100.0f);
}

TEST_F(SliderTest, DisabledSliderLetsTheTouchThroughAndKeepsItsValue)
{
    UISlider* slider = MakeSlider(0, 10, 200, Vector3(0, 0, 0.05f));
    // Lies behind the slider, at z 0.1 against 0.05, so it hears the click only if the slider does
    // not take it.
    Probe* behind = MakeProbe("behind", nullptr, Vector3(0, 0, 0.1f), Vector2(400.0f));
    slider->SetValue(5, false);
    slider->SetDisable(true);
    Journal().clear();
    Click({61, 0});
    EXPECT_EQ(JournalText(), "behind.Began behind.Stationary behind.Ended");
    EXPECT_EQ(slider->currentValue, 5);
    slider->SetDisable(false);
    platform::Destroy(behind->node());
    Click({61, 0});
    EXPECT_EQ(slider->currentValue, 8);
}

} // namespace
