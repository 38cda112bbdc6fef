/*
 * Feeds a touch layer scripted finger phases at world positions and compares the events it raises,
 * kept as words in a journal, with an exact expected line. Touch and Rest deliver one phase for
 * one finger id, and the layer keeps a record per finger between calls, so phases must come in
 * order from Began to Ended or Canceled unless a test is about a broken sequence. Long taps,
 * pinches, picking, vanished elements, disabling and hiding have tests of their own. The routed
 * tests at the end send mouse and finger frames through the interface manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Input.h"
#include "tests/support/TouchLayerFixture.h"
#include "ui/UILayer.h"
#include "ui/UIManager.h"

namespace touch_test {
namespace {

using Phase = TouchPhase;
using Layer = touch::InteractiveElementController;

// A phase and the place where it happens, in the world units used to place elements. ScreenOf
// turns the place into pixels where raw input is injected.
struct Step
{
    Phase phase;
    Vector2 at;
};

// One finger's whole gesture and the line it must leave in the journal. The steps have to finish
// with Ended or Canceled, since the test also expects no touch to remain.
struct GestureCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // A at the origin, B at (3, 0).
    Vector2 sizeOfA;
    // A movable A reports drag:A on a far move and can still be tapped on release, while the same
    // travel cancels a fixed one.
    bool movableA;
    std::vector<Step> steps;
    // Events in the order they are raised, joined by single spaces, so a missing, extra or swapped
    // event fails the case.
    const char* journal;
};

class GestureTest : public TouchLayerTest, public ::testing::WithParamInterface<GestureCase>
{
};

TEST_P(GestureTest, RaisesItsEventsInOrder)
{
    const GestureCase& c = GetParam();
    MakeElement("A", Vector2(0.0f), c.sizeOfA, 0, c.movableA);
    MakeElement("B", Vector2(3.0f, 0.0f));
    for (const Step& s : c.steps)
        Touch(0, s.phase, s.at);
    EXPECT_EQ(JournalText(), c.journal);
    EXPECT_EQ(layer->touchCount(), 0) << "every case ends its touch";
}

// At this camera the tap threshold is 320 squared pixels, about 0.28 units.
const Vector2 kA{0.0f, 0.0f};
const Vector2 kB{3.0f, 0.0f};
// Clear of both elements even when A is 4 units wide, because A then reaches only to x = -2.
const Vector2 kGround{-3.0f, 2.0f};
// Beyond the right end of the layer's collider, while x = 5 still lies on it.
const Vector2 kOff{7.5f, 0.0f};
const Vector2 kOne{1.0f};
// Reaches 2 units to each side, so a finger can go far past the tap threshold and still be on A.
// That separates "too far for a tap" from "off the element".
const Vector2 kBig{4.0f};

// With 64 pixels to a unit, a release 0.05 units away is 3.2 pixels, 10.24 squared, and taps. A
// release 1 unit away is 4096 squared, above 320, so a fixed A is cancelled even when it is big
// enough to be still under the finger. In the long drag the move to 0.1 units (40.96 squared)
// keeps A, the one to 1.5 gives it up, and later moves raise only moved. A release on B assists
// without any Moved phase before it.
INSTANTIATE_TEST_SUITE_P(
    OneFinger, GestureTest,
    ::testing::Values(
        GestureCase{"QuickTapOnBuilding",
                    kOne,
                    false,
                    {{Phase::Began, kA}, {Phase::Ended, {0.05f, 0.0f}}},
                    "touch:A began tap:A ended"},
        GestureCase{
            "TapOnGround", kOne, false, {{Phase::Began, kGround}, {Phase::Ended, kGround}}, "began ground-tap ended"},
        GestureCase{"DragOverGround",
                    kOne,
                    false,
                    {{Phase::Began, kGround}, {Phase::Moved, {-2.0f, 2.0f}}, {Phase::Ended, {-2.0f, 2.0f}}},
                    "began moved ended"},
        GestureCase{"DragThatLeavesAFixedBuildingCancelsItOnce",
                    kOne,
                    false,
                    {{Phase::Began, kA},
                     {Phase::Moved, {0.1f, 0.0f}},
                     {Phase::Moved, {1.5f, 0.0f}},
                     {Phase::Moved, {1.6f, 0.0f}},
                     {Phase::Ended, {1.6f, 0.0f}}},
                    "touch:A began moved cancel:A moved moved ended"},
        GestureCase{"FarReleaseOnAFixedBuildingCancels",
                    kBig,
                    false,
                    {{Phase::Began, kA}, {Phase::Ended, {1.0f, 0.0f}}},
                    "touch:A began cancel:A ended"},
        GestureCase{"MovableTapsHoweverFarItTravelled",
                    kBig,
                    true,
                    {{Phase::Began, kA},
                     {Phase::Moved, {1.5f, 1.0f}},
                     {Phase::Moved, {-1.5f, -1.0f}},
                     {Phase::Ended, {-1.5f, -1.0f}}},
                    "touch:A began drag:A drag:A tap:A ended"},
        GestureCase{"MovableReleasedOnAnotherElementAssists",
                    kOne,
                    true,
                    {{Phase::Began, kA}, {Phase::Moved, kB}, {Phase::Ended, kB}},
                    "touch:A began drag:A assist:A>B ended"},
        GestureCase{"MovableReleasedOverGroundSwipes",
                    kOne,
                    true,
                    {{Phase::Began, kA}, {Phase::Moved, kGround}, {Phase::Ended, kGround}},
                    "touch:A began drag:A swipe:A ended"},
        GestureCase{"ReleaseOnAnotherElementAssists",
                    kOne,
                    false,
                    {{Phase::Began, kA}, {Phase::Ended, kB}},
                    "touch:A began assist:A>B ended"},
        GestureCase{"CancelGivesUpTheSelection",
                    kOne,
                    false,
                    {{Phase::Began, kA}, {Phase::Canceled, kA}},
                    "touch:A began cancel:A cancelled"},
        GestureCase{"TouchOverNoColliderIsSwallowed",
                    kOne,
                    false,
                    {{Phase::Began, kOff}, {Phase::Moved, {7.6f, 0.0f}}, {Phase::Ended, {7.6f, 0.0f}}},
                    ""}),
    [](const ::testing::TestParamInfo<GestureCase>& param) { return std::string(param.param.name); });

class LongTapTest : public TouchLayerTest
{
protected:
    void SetUp() override
    {
        // Must come first, because it supplies the layer that the next lines use.
        TouchLayerTest::SetUp();
        layer->enableLongTap = true;
        MakeElement("A", kA);
    }
    // A power of two, so the timer adds up exactly.
    static constexpr float kFrame = 0.0625f;
};

// Four rests of 0.0625 s use up the 0.25 s delay. The fifth brings the time to 0.3125 s and the
// progress to (0.3125 - 0.25) / 2 = 0.03125, and the 36th brings it to 2.25 s and exactly 1.
TEST_F(LongTapTest, ReportsProgressAfterTheDelayThenFinishes)
{
    Touch(0, Phase::Began, kA);
    for (int i = 0; i < 4; ++i)
        Rest(0, kA, kFrame);
    EXPECT_EQ(JournalText(), "touch:A began") << "nothing within the first 0.25 s";

    Journal().clear();
    Rest(0, kA, kFrame);
    Rest(0, kA, kFrame);
    EXPECT_EQ(JournalText(), "long:A@0.03125 long:A@0.0625") << "progress grows by the elapsed time / 2";

    // Thirty more rests, the 7th to the 36th. With the two reports still in the journal that makes
    // 32, one for each rest after the delay.
    for (int i = 6; i < 36; ++i)
        Rest(0, kA, kFrame);
    ASSERT_EQ(Journal().back(), "long:A@1") << "2.25 s completes it";
    ASSERT_EQ(Journal().size(), 32u);

    Journal().clear();
    // The finger is still down at progress 1. The release must free its record although it reports
    // nothing, or the count would stay at 1.
    Rest(0, kA, kFrame);
    Touch(0, Phase::Ended, kA);
    EXPECT_EQ(JournalText(), "") << "a finished long tap raises nothing, not even touch ended";
    EXPECT_EQ(layer->touchCount(), 0);
}

// At 0.02 units, 1.28 pixels, the finger is still a long tap candidate. At 1.5 units it stops
// being one, and A's cancel waits for the next phase. The 3 s rest is longer than a complete long
// tap takes, yet it counts as a plain moved, so a lost candidacy does not come back.
TEST_F(LongTapTest, CandidateThatDriftsAwayBecomesADrag)
{
    Touch(0, Phase::Began, kA);
    Rest(0, {0.02f, 0.0f}, kFrame);
    Touch(0, Phase::Moved, {1.5f, 0.0f});
    EXPECT_EQ(JournalText(), "touch:A began") << "the phase that leaves the threshold raises nothing";
    Touch(0, Phase::Moved, {1.6f, 0.0f});
    Rest(0, {1.6f, 0.0f}, 3.0f);
    Touch(0, Phase::Ended, {1.6f, 0.0f});
    EXPECT_EQ(JournalText(), "touch:A began cancel:A moved moved ended");
}

// The second Began takes the selection away from the first finger: A's cancel and the touch's
// cancelled come before multi:2.
TEST_F(TouchLayerTest, SecondFingerTurnsBothIntoAPinch)
{
    MakeElement("A", kA);
    // 3 units (192 pixels) apart along x.
    Touch(0, Phase::Began, kA);
    Touch(1, Phase::Began, {-3.0f, 0.0f});
    EXPECT_EQ(JournalText(), "touch:A began cancel:A cancelled multi:2");

    // Each zoom is the change in pixel distance between the fingers since the phase before,
    // whichever finger moved. From 3 to 3.5 units gives 32, on to 3.75 gives 16, back to 3.5 gives
    // -16, and a phase without movement gives 0.
    Journal().clear();
    Touch(0, Phase::Moved, kA);
    Touch(1, Phase::Moved, {-3.5f, 0.0f});
    Touch(0, Phase::Moved, {0.25f, 0.0f});
    Touch(1, Phase::Moved, {-3.25f, 0.0f});
    Touch(0, Phase::Stationary, {0.25f, 0.0f});
    EXPECT_EQ(JournalText(), "zoom:0 zoom:32 zoom:16 zoom:-16 zoom:0");

    // Finger 0 stays a pinch finger after its partner lifts, so it does not turn into a drag
    // halfway. Its next Began clears that.
    Journal().clear();
    Touch(1, Phase::Ended, {-3.25f, 0.0f});
    Touch(0, Phase::Moved, {2.0f, 2.0f});
    Touch(0, Phase::Moved, {3.0f, 1.0f});
    EXPECT_EQ(JournalText(), "") << "pinch fingers raise no move or end, and a lone one no zoom";
    Touch(0, Phase::Ended, {3.0f, 1.0f});
    EXPECT_EQ(JournalText(), "");

    Touch(0, Phase::Began, kGround);
    Touch(0, Phase::Ended, kGround);
    EXPECT_EQ(JournalText(), "began ground-tap ended") << "the next touch is an ordinary one";
}

struct PickCase
{
    const char* name;
    int priorityA;
    int priorityB;
    bool disableA;
    const char* picked;
};

class PickTest : public TouchLayerTest, public ::testing::WithParamInterface<PickCase>
{
};

// The point (0.2, 0.1) lies in both rectangles, as A spans -0.5 to 0.5 in x and B -0.25 to 0.75.
// The choice is thus left to priority, registration order and the disable flag.
TEST_P(PickTest, PicksTheElementUnderThePoint)
{
    const PickCase& c = GetParam();
    MakeElement("A", kA, kOne, c.priorityA)->disable = c.disableA;
    MakeElement("B", {0.25f, 0.0f}, kOne, c.priorityB);
    gamedata::InteractiveElement* found = layer->GetElementAtPoint(Vector3(0.2f, 0.1f, 0.0f));
    // A null result becomes the word none, so a miss fails as a readable difference instead of a
    // null dereference.
    EXPECT_EQ(found ? found->node()->name() : std::string("none"), c.picked);
}

// In the last case the disabled A has priority 5 against 0, so B can win only if A takes no part
// at all. It also shows that 0 can be hit, where -1 cannot.
INSTANTIATE_TEST_SUITE_P(Overlapping, PickTest,
                         ::testing::Values(PickCase{"HigherPriorityWins", 1, 2, false, "B"},
                                           PickCase{"EarlierRegisteredWinsATie", 3, 3, false, "A"},
                                           PickCase{"NegativePriorityIsNeverHit", -1, -1, false, "none"},
                                           PickCase{"DisabledElementIsSkipped", 5, 0, true, "B"}),
                         [](const ::testing::TestParamInfo<PickCase>& param) { return std::string(param.param.name); });

// Rectangles include their lower edges and exclude their upper ones, so two elements side by side
// do not both claim the edge they share.
TEST_F(TouchLayerTest, PointOutsideEveryRectanglePicksNothing)
{
    MakeElement("A", kA);
    EXPECT_EQ(layer->GetElementAtPoint(Vector3(0.5f, 0.0f, 0.0f)), nullptr) << "upper edges are outside";
    EXPECT_NE(layer->GetElementAtPoint(Vector3(-0.5f, -0.5f, 0.0f)), nullptr) << "lower edges are inside";
}

// The parameter says how A vanishes under the resting finger: true destroys its node, false only
// unregisters it and leaves the object alive.
class ElementGoneTest : public TouchLayerTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ElementGoneTest, FingerOnAVanishedElementCarriesOnAsOverGround)
{
    layer->enableLongTap = true;
    TestElement* a = MakeElement("A", kA);
    Touch(0, Phase::Began, kA);
    if (GetParam())
        platform::Destroy(a->node());
    else
        a->UnregisterElement();
    // One second is past the long tap delay, so a live A would report (1 - 0.25) / 2 = 0.375 here.
    // With A gone the rest counts as moved, and the release on the same spot as a ground tap.
    Rest(0, kA, 1.0f);
    Touch(0, Phase::Ended, kA);
    EXPECT_EQ(JournalText(), "touch:A began moved ground-tap ended");
    EXPECT_EQ(layer->GetElementAtPoint(Vector3(0.0f)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(DestroyedOrUnregistered, ElementGoneTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "Destroyed" : "Unregistered");
                         });

// The first tap leaves A as the last element finger 0 touched. The Began past the collider must
// drop it, or the one-second rest at x = 5, where the layer gets phases again, could report a long
// tap or a cancel for A.
TEST_F(TouchLayerTest, TouchBegunOverNoColliderDoesNotKeepThePreviousElement)
{
    layer->enableLongTap = true;
    MakeElement("A", kA);
    Touch(0, Phase::Began, kA);
    Touch(0, Phase::Ended, kA);
    Journal().clear();
    Touch(0, Phase::Began, kOff);
    Rest(0, {5.0f, 0.0f}, 1.0f);
    Touch(0, Phase::Ended, {5.0f, 0.0f});
    EXPECT_EQ(JournalText(), "moved ended");
}

TEST_F(TouchLayerTest, WhileDisabledNothingIsRaisedAndTheRecordIsLeftAlone)
{
    MakeElement("A", kA);
    Touch(0, Phase::Began, kA);
    Journal().clear();
    layer->disable = true;
    EXPECT_FALSE(layer->Contains(platform::Ray()));
    // Phases are dropped whole while disabled: finger 0 keeps its record although it lifts, and
    // finger 1 gets none, so the count below is 1.
    Touch(0, Phase::Moved, kGround);
    Touch(0, Phase::Ended, kA);
    Touch(1, Phase::Began, kGround);
    EXPECT_EQ(JournalText(), "");
    EXPECT_EQ(layer->touchCount(), 1) << "the lifted finger's record is as it was";

    layer->disable = false;
    Touch(1, Phase::Moved, kB);
    EXPECT_EQ(JournalText(), "") << "a touch begun while disabled is not followed";
    // Finger 0's leftover record must not pass for another finger, or this Began would start a
    // pinch with multi:2.
    Touch(0, Phase::Began, kGround);
    EXPECT_EQ(JournalText(), "began") << "its next Began starts afresh, as the only finger";
}

// Two fingers are in a pinch when the layer is hidden. Clearing both records leaves their later
// phases without a touch to belong to, even after the layer is shown again.
TEST_F(TouchLayerTest, HidingResetsEveryRecord)
{
    MakeElement("A", kA);
    Touch(0, Phase::Began, kA);
    Touch(1, Phase::Began, kGround);
    Journal().clear();
    layer->SetShow(false);
    EXPECT_EQ(layer->touchCount(), 0);
    EXPECT_FALSE(layer->Contains(platform::Ray()));
    layer->SetShow(true);
    Touch(0, Phase::Moved, kB);
    Touch(0, Phase::Ended, kA);
    Touch(1, Phase::Ended, kGround);
    EXPECT_EQ(JournalText(), "") << "an interrupted touch raises nothing on its release";
}

// The other tests use ids 0 and 1, so 2 and -1 are the nearest ones past each end. SetEvent still
// answers true for them and adds no record.
TEST_F(TouchLayerTest, IdsBeyondTheRecordsAreSwallowed)
{
    EXPECT_TRUE(layer->SetEvent(ui::UITouch(2, platform::Ray(), Phase::Began, ScreenOf(kGround), {}, 0.0f, 1.0f)));
    EXPECT_TRUE(layer->SetEvent(ui::UITouch(-1, platform::Ray(), Phase::Began, ScreenOf(kGround), {}, 0.0f, 1.0f)));
    EXPECT_EQ(JournalText(), "");
    EXPECT_EQ(layer->touchCount(), 0);
}

TEST_F(TouchLayerTest, FindKeepsTheControllerUntilItIsGone)
{
    EXPECT_EQ(Layer::Find(), layer);
    EXPECT_EQ(gamedata::ElementTouchLayer::Find(), layer);
    // From here the fixture's layer pointer refers to a destroyed controller, so the rest of the
    // test uses only what Find and Make return.
    platform::Destroy(layer->node());
    EXPECT_EQ(Layer::Find(), nullptr);
    Layer* next = Make<Layer>("Next Layer", nullptr, Vector3(0.0f));
    EXPECT_EQ(Layer::Find(), next) << "a new scene's controller is found again";
}

// Through the interface's own routing: the layer sits under the interface root and gets what no element took.
class RoutedTouchLayerTest : public TouchLayerTest
{
protected:
    // The camera sits at z = -5 and draws only the interface's layer, so a smaller z is nearer to
    // it. The step runs one frame with the layer in its new place before any input is injected.
    void SetUp() override
    {
        TouchLayerTest::SetUp();
        auto* ui = Make<platform::Camera>("Interface", nullptr, Vector3(0.0f, 0.0f, -5.0f), [](platform::Camera& c) {
            c.orthographicSize = ui::UIManager::SIZE;
            c.cullingMask = 1u << ui::UIElement::UI_LAYER;
        });
        ui->node()->AddComponent<ui::UIManager>()->uiCamera = ui;
        layer->SetParent(ui->node());
        platform::Engine::Step();
    }
    void Frame(platform::InputFrame frame)
    {
        platform::InputInjection::Frame(std::move(frame));
        platform::Engine::Step();
    }
    // Puts all the fingers into one input frame, so one engine step delivers them in the order
    // given. That order shows in the journal, as each finger's phase raises its own events.
    void Fingers(std::vector<std::pair<int, Step>> fingers)
    {
        platform::InputFrame frame;
        frame.touchMode = true;
        for (const auto& [id, step] : fingers) {
            platform::Touch t;
            t.fingerId = id;
            t.phase = step.phase;
            t.position = ScreenOf(step.at);
            frame.touches.push_back(t);
        }
        Frame(std::move(frame));
    }
};

TEST_F(RoutedTouchLayerTest, MouseClickReachesTheLayerUnlessAnElementInFrontTakesIt)
{
    MakeElement("A", kA);
    MakeElement("B", kB);
    // An opaque layer over the screen's left half, in front of the touch layer.
    Make<ui::UILayer>("Panel", layer->parent(), Vector3(-284.0f, 0.0f, -0.1f),
                      [](ui::UILayer& l) { l.size = Vector2(568.0f, 640.0f); });
    platform::Engine::Step();

    // The panel covers x from -568 to 0 in pixels. B is 192 pixels to the right of the centre and
    // clear of it, while the second click, at -192, lands on the panel and must add nothing.
    for (Vector2 at : {kB, Vector2(-3.0f, 0.0f)}) {
        platform::InputInjection::MouseDown(0, ScreenOf(at));
        platform::Engine::Step();
        platform::InputInjection::MouseUp(0, ScreenOf(at));
        platform::Engine::Step();
    }
    // The mouse's press frame also delivers a Stationary phase.
    EXPECT_EQ(JournalText(), "touch:B began moved tap:B ended");
}

// In the second frame the resting finger 0 gives moved before finger 1 starts the pinch. In the
// third the distance grows from 2 to 2.5 units for one finger and then to 3 for the other, hence
// two zooms of 32 and not one of 64.
TEST_F(RoutedTouchLayerTest, TwoFingersPinch)
{
    Fingers({{0, {Phase::Began, {-1.0f, 0.0f}}}});
    Fingers({{0, {Phase::Stationary, {-1.0f, 0.0f}}}, {1, {Phase::Began, {1.0f, 0.0f}}}});
    Fingers({{0, {Phase::Moved, {-1.5f, 0.0f}}}, {1, {Phase::Moved, {1.5f, 0.0f}}}});
    Fingers({{0, {Phase::Ended, {-1.5f, 0.0f}}}, {1, {Phase::Ended, {1.5f, 0.0f}}}});
    EXPECT_EQ(JournalText(), "began moved cancelled multi:2 zoom:32 zoom:32");
}

} // namespace
} // namespace touch_test
