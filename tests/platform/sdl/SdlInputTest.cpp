/*
 * Tests how SDL events become the input state that game code reads frame by frame. Each test posts
 * events through SdlEvents, runs Frame to have them taken in, then asks Input, Application or
 * Screen what that frame shows. Several events may arrive between two frames: motion and wheel
 * turns are summed, while button and touch changes are spread over later frames so that no press
 * or release is missed. The order of posting and the number of Frame calls are therefore part of
 * what is tested.
 */
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/sdl/SdlInput.h"
#include "tests/support/WindowFixture.h"

using namespace platform;
namespace ev = platform::SdlEvents;

namespace {

class SdlInputTest : public testing_support::WindowTest
{
protected:
    // Phases and ids of this frame's touches, "id:phase" each.
    static std::vector<std::string> Touches()
    {
        // The phase is written as its number. As the tests below show, 0 is began, 1 moved, 2
        // stationary, 3 ended and 4 cancelled.
        std::vector<std::string> out;
        for (const Touch& t : Input::touches())
            out.push_back(std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)));
        return out;
    }
    using Strings = std::vector<std::string>;
};

TEST_F(SdlInputTest, MouseButtonsAreDownHeldAndUpOnTheirFrames)
{
    const std::pair<ev::MouseButton, int> buttons[] = {{ev::MouseButton::Left, 0}, {ev::MouseButton::Right, 1}};
    for (auto [button, index] : buttons) {
        SCOPED_TRACE(index);
        // Each pass releases its button and runs the Up frame out, so the second button starts
        // with nothing held.
        ev::Mouse(button, true, 10, 10);
        Frame();
        EXPECT_TRUE(Input::GetMouseButtonDown(index));
        EXPECT_TRUE(Input::GetMouseButton(index));
        EXPECT_FALSE(Input::GetMouseButton(1 - index));
        Frame();
        EXPECT_FALSE(Input::GetMouseButtonDown(index));
        EXPECT_TRUE(Input::GetMouseButton(index)) << "held while no release came";
        ev::Mouse(button, false, 10, 10);
        Frame();
        EXPECT_TRUE(Input::GetMouseButtonUp(index));
        EXPECT_FALSE(Input::GetMouseButton(index));
        Frame();
        EXPECT_FALSE(Input::GetMouseButtonUp(index));
    }
}

TEST_F(SdlInputTest, ClickBetweenTwoFramesShowsDownThenUp)
{
    // Both changes are waiting when the first frame runs. It takes the press alone and leaves the
    // release for the next, since showing only the final state would lose the click.
    ev::Mouse(ev::MouseButton::Left, true, 10, 10);
    ev::Mouse(ev::MouseButton::Left, false, 10, 10);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, ManyPressesBetweenTwoFramesShowOneChangeAButtonPerFrameInTheirOrder)
{
    using B = ev::MouseButton;
    struct Press
    {
        B button;
        bool down;
        int x;
    };
    struct Case
    {
        const char* what;
        std::vector<Press> held;   // before the frames that count
        std::vector<Press> events; // all between two frames
        Strings frames;            // per frame: "L" / "R" with Down, Up or Held, and the mouse x
    };
    // A frame takes waiting changes in order until one would change the same button twice. In the
    // third case the left press fills frame one; the left release and right press share frame two,
    // which shows the later x, 30. In the fourth both presses share frame one at x 20, and the
    // right release waits. The lone "40" in the first case is a frame with no button down or
    // changing.
    const Case cases[] = {
        {"a double click",
         {},
         {{B::Left, true, 10}, {B::Left, false, 20}, {B::Left, true, 30}, {B::Left, false, 40}},
         {"LD 10", "LU 20", "LD 30", "LU 40", "40"}},
        {"let go and pressed again while held",
         {{B::Left, true, 5}},
         {{B::Left, false, 10}, {B::Left, true, 20}},
         {"LU 10", "LD 20", "LH 20"}},
        {"one button waits for the other's earlier change",
         {},
         {{B::Left, true, 10}, {B::Left, false, 20}, {B::Right, true, 30}},
         {"LD 10", "LU RD 30", "RH 30"}},
        {"two buttons pressed together",
         {},
         {{B::Left, true, 10}, {B::Right, true, 20}, {B::Right, false, 30}},
         {"LD RD 20", "LH RU 30", "LH 30"}},
    };
    auto frame = [] {
        std::string out;
        const char* names[] = {"L", "R"};
        for (int b = 0; b < 2; ++b) {
            // Down is asked before held because a pressed button also counts as held on its first
            // frame, and would otherwise read "H".
            const char* state = Input::GetMouseButtonDown(b) ? "D"
                                : Input::GetMouseButtonUp(b) ? "U"
                                : Input::GetMouseButton(b)   ? "H"
                                                             : nullptr;
            if (state)
                out += std::string(names[b]) + state + " ";
        }
        return out + std::to_string(static_cast<int>(Input::mousePosition().x));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Press& p : c.held)
            ev::Mouse(p.button, p.down, p.x, 10);
        // Gives the held presses a frame of their own, so their Down is not among the frames
        // compared.
        Frame();
        for (const Press& p : c.events)
            ev::Mouse(p.button, p.down, p.x, 10);
        Strings seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            Frame();
            seen.push_back(frame());
        }
        EXPECT_EQ(seen, c.frames);
        // Lets go of both buttons whatever the case left behind; the two frames use up the
        // resulting Up before the next case starts.
        for (B b : {B::Left, B::Right})
            ev::Mouse(b, false, 0, 10);
        Frame();
        Frame();
    }
}

TEST_F(SdlInputTest, AFloodOfClicksKeepsWholeClicksUpToTheLimit)
{
    // 40 clicks make 80 changes, far more than the 24 frames below could show at one change per
    // frame.
    for (int i = 0; i < 40; ++i) {
        ev::Mouse(ev::MouseButton::Left, true, 10, 10);
        ev::Mouse(ev::MouseButton::Left, false, 10, 10);
    }
    std::string seen;
    for (int i = 0; i < 24; ++i) {
        Frame();
        seen += Input::GetMouseButtonDown(0) ? "D" : Input::GetMouseButtonUp(0) ? "U" : "-";
    }
    std::string clicks;
    // A click takes two waiting changes, so half the limit is the number of clicks kept. The limit
    // must not exceed 24, or the unsigned subtraction below would wrap round.
    for (size_t i = 0; i < SdlInput::kMaxWaitingChanges / 2; ++i)
        clicks += "DU";
    EXPECT_EQ(seen, clicks + std::string(24 - clicks.size(), '-'));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the button ends up";
}

TEST_F(SdlInputTest, TouchModeFollowsTheDeviceUsedLastButNeverCutsOneOff)
{
    Frame();
    EXPECT_FALSE(Application::isTouchMode()) << "this machine reports no touch screen";
    ev::Finger(ev::FingerAction::Down, 1, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(Application::isTouchMode());
    EXPECT_EQ(Input::touchCount(), 1) << "the first touch is read in touch mode";
    ev::Mouse(ev::MouseButton::Left, true, 10, 10);
    Frame();
    EXPECT_TRUE(Application::isTouchMode()) << "a finger is still down";
    // Both devices are let go, and two frames pass so that the ended touch is gone before the
    // mouse is pressed again.
    ev::Mouse(ev::MouseButton::Left, false, 10, 10);
    ev::Finger(ev::FingerAction::Up, 1, 0.5f, 0.5f);
    Frame();
    Frame();
    ev::Mouse(ev::MouseButton::Left, true, 10, 10);
    Frame();
    EXPECT_FALSE(Application::isTouchMode());
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the first click is read in mouse mode";
    // The mirror of the earlier step: now the held mouse button keeps a new finger from switching
    // the mode.
    ev::Finger(ev::FingerAction::Down, 2, 0.5f, 0.5f);
    Frame();
    EXPECT_FALSE(Application::isTouchMode()) << "the button is still held";
}

TEST_F(SdlInputTest, MousePositionIsFromTheBottomLeftAndMotionFeedsTheAxes)
{
    // The position comes from the last event and the axes from the sum of both: x is 5 + 10 = 15,
    // and y is 3 - 10 = -7 in window terms, turned over to 7. Window y 30 becomes 640 - 1 - 30 =
    // 609 from the bottom.
    ev::MouseMotion(100, 40, 5, 3);
    ev::MouseMotion(110, 30, 10, -10);
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(110.0f, 640.0f - 1.0f - 30.0f, 0.0f));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 15.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 7.0f) << "y up: moving up the window is positive";
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), Vector3(110.0f, 609.0f, 0.0f)) << "the position stays";
}

TEST_F(SdlInputTest, WheelTurnsBetweenTwoFramesAddUpIntoTheNextOnly)
{
    // The turns sum to 1 + 2 - 0.25 = 2.75, and the frame after starts from zero again.
    ev::MouseWheel(1.0f);
    ev::MouseWheel(2.0f);
    ev::MouseWheel(-0.25f);
    Frame();
    EXPECT_FLOAT_EQ(Input::mouseWheel(), 2.75f) << "away from the user is positive, a touchpad's fraction kept";
    Frame();
    EXPECT_FLOAT_EQ(Input::mouseWheel(), 0.0f);
    ev::MouseWheel(-1.0f);
    Frame();
    EXPECT_FLOAT_EQ(Input::mouseWheel(), -1.0f);
}

TEST_F(SdlInputTest, EventsSdlMakesUpAreDropped)
{
    // SDL can derive mouse events from touches and touches from the mouse. Taking those in beside
    // the real ones would count one action twice, so each flagged kind must leave no trace.
    ev::Mouse(ev::MouseButton::Left, true, 10, 10, /*fromTouch=*/true);
    ev::MouseMotion(50, 50, 40, 40, /*fromTouch=*/true);
    ev::MouseWheel(3.0f, /*fromTouch=*/true);
    ev::Finger(ev::FingerAction::Down, 7, 0.5f, 0.5f, 1.0f, /*fromMouse=*/true);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::mouseWheel(), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, FingersGetTheLowestFreeSmallIdAndOneRecordPerFrame)
{
    // SDL's own finger ids can be large numbers; game code sees small ones counted from 0.
    ev::Finger(ev::FingerAction::Down, 1001, 0.25f, 0.5f);
    Frame();
    EXPECT_EQ(Touches(), (Strings{"0:0"}));
    ev::Finger(ev::FingerAction::Down, 2002, 0.75f, 0.5f);
    Frame();
    EXPECT_EQ(Touches(), (Strings{"0:2", "1:0"})) << "the first is stationary, the second began";
    ev::Finger(ev::FingerAction::Motion, 1001, 0.30f, 0.25f);
    Frame();
    EXPECT_EQ(Touches(), (Strings{"0:1", "1:2"}));
    const Touch& moved = Input::GetTouch(0);
    // Finger positions are fractions of the window, scaled by its size less one: 0.30 - 0.25 =
    // 0.05 of 1135 is 56.75 pixels. Going from 0.5 to 0.25 down the window is a move up of 0.25 *
    // 639 = 159.75.
    EXPECT_NEAR(moved.deltaPosition.x, 0.05f * 1135.0f, 1e-2f);
    EXPECT_NEAR(moved.deltaPosition.y, 0.25f * 639.0f, 1e-2f) << "y up";
    EXPECT_NEAR(moved.position.y, 0.75f * 639.0f, 1e-2f);
    ev::Finger(ev::FingerAction::Up, 1001, 0.30f, 0.25f);
    Frame();
    EXPECT_EQ(Touches(), (Strings{"0:3", "1:2"}));
    // The ended touch was listed for one frame; once it leaves the list its id can be given out
    // again.
    Frame();
    EXPECT_EQ(Touches(), (Strings{"1:2"}));
    ev::Finger(ev::FingerAction::Down, 3003, 0.5f, 0.5f);
    Frame();
    // The list keeps the order in which the fingers came down, not the order of their ids.
    EXPECT_EQ(Touches(), (Strings{"1:2", "0:0"})) << "id 0 is free again";
}

TEST_F(SdlInputTest, TapBetweenTwoFramesReportsBeganThenEnded)
{
    // As with a fast click, the release waits a frame, so the touch is seen to begin before it
    // ends.
    ev::Finger(ev::FingerAction::Down, 5, 0.5f, 0.5f);
    ev::Finger(ev::FingerAction::Up, 5, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(Touches(), (Strings{"0:0"}));
    Frame();
    EXPECT_EQ(Touches(), (Strings{"0:3"}));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, LosingFocusCancelsHeldFingers)
{
    ev::Finger(ev::FingerAction::Down, 5, 0.5f, 0.5f);
    Frame();
    // No Up event is posted for the finger, so the lost focus itself must end the touch; it is
    // listed as cancelled for one frame and then dropped.
    ev::Window(ev::WindowChange::FocusLost);
    Frame();
    EXPECT_EQ(Touches(), (Strings{"0:4"}));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, EscapeAndTheBackKeyAreEscape)
{
    // Both keys report the same key code, so each pass has to release its key before the other is
    // tried.
    for (ev::Key key : {ev::Key::Escape, ev::Key::Back}) {
        ev::KeyPress(key, true);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
        // The repeat arrives while the key is down; a Down here would make one long press act many
        // times.
        ev::KeyPress(key, true, /*repeat=*/true);
        Frame();
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "a held key's repeats are not presses";
        ev::KeyPress(key, false);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    }
}

TEST_F(SdlInputTest, InjectedFramesStandInForEventsAndTheScreenIsTheWindow)
{
    EXPECT_EQ(Screen::width(), 1136);
    EXPECT_EQ(Screen::height(), 640);
    // The frame has both an injected press and a posted one, and only the injected one may show.
    // Its position is already measured from the bottom left, so (3, 4) comes back without being
    // turned over.
    InputInjection::MouseDown(1, Vector2(3.0f, 4.0f));
    ev::Mouse(ev::MouseButton::Left, true, 10, 10);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(3.0f, 4.0f, 0.0f));
    // An injected size replaces the window's 1136 by 640 in what Screen reports.
    InputInjection::ScreenSize(800, 480);
    Frame();
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 480);
}

} // namespace
