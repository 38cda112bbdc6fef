/*
 * Feeds mouse and finger input through the UI root and checks which listener receives each phase
 * of a touch. Probes write what they receive to a shared journal, so one string shows both the
 * receiver and the order. A touch is offered to listeners from near to far until one consumes it;
 * that listener then holds the capture slot for the touch id until an ending phase or its own
 * destruction. Layers, proxies and sub-layer controllers repeat this walk for their children.
 * Tests that loop over cases must end their touches and destroy their elements, because root and
 * journal are shared by the cases.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Renderers.h"
#include "tests/ui/UiFixture.h"
#include "ui/UILayer.h"
#include "ui/UIManager.h"
#include "ui/UIProxyLayer.h"
#include "ui/UISubLayerController.h"
#include "ui/UITouchPad.h"

using namespace ui;
using namespace ui_test;
using platform::InputFrame;

namespace {

class TouchRoutingTest : public UiTest
{
protected:
    // Turns a whole depth into a z of hundredths: depth 5 becomes z 0.05. A smaller depth is
    // nearer and is asked first.
    static Vector3 AtDepth(int depth, Vector2 xy = Vector2(0.0f))
    {
        return Vector3(xy, static_cast<float>(depth) / 100.0f);
    }
    // A layer centred on its node. With the default size of 400 it covers x and y from -200 to
    // 200. The clear flag decides whether touches over its empty space pass through.
    UILayer* MakeLayer(const std::string& name, int depth, bool clear, Vector2 size = Vector2(400.0f))
    {
        return Make<UILayer>(name, nullptr, AtDepth(depth), [&](UILayer& l) {
            l.clear = clear;
            l.size = size;
        });
    }
};

TEST_F(TouchRoutingTest, NearestConsumerKeepsTheTouchAfterItLeavesItsRectangle)
{
    // The far probe is created first, so the near one cannot win by order of creation.
    MakeProbe("far", nullptr, AtDepth(10));
    MakeProbe("near", nullptr, AtDepth(5));
    MouseDown({0, 0});
    MouseHeld({300, 0}, {300, 0});
    MouseUp({300, 0});
    EXPECT_EQ(JournalText(), "near.Began near.Stationary near.Moved near.Ended");
}

TEST_F(TouchRoutingTest, ListenerThatDeclinesLetsTheNextOneInOrderHaveTheTouch)
{
    // A declined touch still reaches the handler, so "near.Began" is in the journal although far
    // ends up with the touch.
    MakeProbe("near", nullptr, AtDepth(5))->consume = false;
    MakeProbe("far", nullptr, AtDepth(10));
    Click({0, 0});
    // Once the far one captured the touch, the near one is no longer asked.
    EXPECT_EQ(JournalText(), "near.Began far.Began far.Stationary far.Ended");
}

TEST_F(TouchRoutingTest, ListenersKeepTheirPlaceAfterADepthChangeUntilTheNextAddition)
{
    Probe* a = MakeProbe("a", nullptr, AtDepth(5));
    MakeProbe("b", nullptr, AtDepth(10));
    // Moves a behind b, yet a is still asked first: a depth change alone does not sort the
    // listeners.
    a->SetDepth(20);
    Click({0, 0});
    EXPECT_EQ(Journal().front(), "a.Began");
    // Adding a listener sorts the list by current depth, giving b at 10, a at 20 and c at 30. As
    // the farthest one, c does not compete for the touch.
    MakeProbe("c", nullptr, AtDepth(30), Vector2(1.0f));
    Journal().clear();
    Click({0, 0});
    EXPECT_EQ(Journal().front(), "b.Began");
}

TEST_F(TouchRoutingTest, OpaqueLayerSwallowsTouchesOverEmptySpaceAndClearOneLetsThemThrough)
{
    struct Case
    {
        bool clear;
        const char* behind;
    };
    for (const Case& c : {Case{false, ""}, Case{true, "behind.Began behind.Stationary behind.Ended"}}) {
        SCOPED_TRACE(c.clear);
        Journal().clear();
        UILayer* layer = MakeLayer("layer", 5, c.clear);
        // The child covers x 125 to 175, so the click at x 0 lands on empty layer space.
        MakeProbe("child", layer->node(), Vector3(150, 0, 0), Vector2(50.0f));
        Probe* behind = MakeProbe("behind", nullptr, AtDepth(10));
        Click({0, 0});
        EXPECT_EQ(JournalText(), c.behind);
        platform::Destroy(layer->node());
        platform::Destroy(behind->node());
    }
}

TEST_F(TouchRoutingTest, TouchThatBeganOnEmptyLayerSpaceIsTakenByTheChildItMovesOnto)
{
    UILayer* layer = MakeLayer("layer", 5, false);
    MakeProbe("button", layer->node(), Vector3(150, 0, 0), Vector2(50.0f));
    MouseDown({0, 0});
    // The press left no entry, as the layer itself took it. Moving onto the child hands the touch
    // over, so its first phase is Moved, with no Began before it. It then keeps the touch when the
    // finger goes back to x 0.
    MouseHeld({150, 0}, {150, 0});
    MouseHeld({0, 0}, {-150, 0});
    MouseUp({0, 0});
    EXPECT_EQ(JournalText(), "button.Moved button.Moved button.Ended");
}

TEST_F(TouchRoutingTest, TouchIdsAtOrAboveTheLimitAreDropped)
{
    struct Case
    {
        const char* name;
        bool rootMultitouch;
        bool layerMultitouch;
        int id;
        const char* expected;
    };
    // Ids count from zero. A single-touch root drops id 1; with multitouch id 1 passes, but id 5
    // is over the limit.
    const Case cases[] = {
        {"second finger, root single-touch", false, true, 1, ""},
        {"second finger, multitouch", true, true, 1, "child.Began#1 child.Ended#1"},
        {"sixth finger", true, true, 5, ""},
        // A single-touch opaque layer swallows the second finger: neither its child nor the listener behind gets it.
        {"second finger, layer single-touch", true, false, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        // Set in every case, since the root outlives the loop and would carry over the previous
        // value.
        root->multitouch = c.rootMultitouch;
        UILayer* layer = MakeLayer("layer", 5, false);
        layer->multitouch = c.layerMultitouch;
        MakeProbe("child", layer->node());
        Probe* behind = MakeProbe("behind", nullptr, AtDepth(10));
        Fingers({{c.id, TouchPhase::Began, {0, 0}}});
        Fingers({{c.id, TouchPhase::Ended, {0, 0}}});
        EXPECT_EQ(JournalText(), c.expected);
        platform::Destroy(layer->node());
        platform::Destroy(behind->node());
        Step();
    }
}

TEST_F(TouchRoutingTest, RightButtonIsTouchOneAndIgnoredWithoutMultitouch)
{
    MakeProbe("p");
    // The second argument is the mouse button. Button 1 becomes touch id 1, shown as "#1"; entries
    // of touch 0 have no suffix.
    Click({0, 0}, 1);
    EXPECT_EQ(JournalText(), "p.Began#1 p.Stationary#1 p.Ended#1");
    Journal().clear();
    root->multitouch = false;
    Click({0, 0}, 1);
    EXPECT_EQ(JournalText(), "");
}

TEST_F(TouchRoutingTest, EndingPhasesEmptyTheCaptureSlot)
{
    for (TouchPhase last : {TouchPhase::Ended, TouchPhase::Canceled}) {
        SCOPED_TRACE(PhaseName(last));
        Journal().clear();
        Probe* first = MakeProbe("first", nullptr, AtDepth(5));
        Probe* second = MakeProbe("second", nullptr, AtDepth(10));
        Fingers({{0, TouchPhase::Began, {0, 0}}});
        Fingers({{0, last, {0, 0}}});
        // Hiding alone does not release a captured touch, so the second probe can get this Began
        // only if the ending phase emptied the slot.
        first->SetShow(false);
        Fingers({{0, TouchPhase::Began, {0, 0}}});
        EXPECT_EQ(JournalText(), "first.Began first." + PhaseName(last) + " second.Began");
        // Releases the second probe's touch, or the slot would still be taken in the next round.
        Fingers({{0, TouchPhase::Ended, {0, 0}}});
        platform::Destroy(first->node());
        platform::Destroy(second->node());
    }
}

TEST_F(TouchRoutingTest, TouchFirstConsumedOnItsEndedPhaseLeavesTheSlotEmpty)
{
    Probe* late = MakeProbe("late", nullptr, AtDepth(5));
    // The handler sets consume before the answer is read, so the probe declines Began and accepts
    // Ended.
    late->onEvent = [](Probe& p, const UITouch& t) { p.consume = t.phase == TouchPhase::Ended; };
    late->consume = false;
    // Sits at x 200, apart from the late probe, so its Began shows that the late one did not stay
    // in the slot after consuming an Ended.
    MakeProbe("other", nullptr, AtDepth(10), Vector2(20.0f))->SetLocalPosition(AtDepth(10, {200, 0}));
    Fingers({{0, TouchPhase::Began, {0, 0}}});
    Fingers({{0, TouchPhase::Ended, {0, 0}}});
    Fingers({{0, TouchPhase::Began, {200, 0}}});
    EXPECT_EQ(JournalText(), "late.Began late.Ended other.Began");
}

TEST_F(TouchRoutingTest, HiddenLayerTakesNoNewTouchButKeepsTheOneItCaptured)
{
    UILayer* layer = MakeLayer("layer", 5, false);
    MakeProbe("child", layer->node());
    MouseDown({0, 0});
    // Hidden in the middle of a touch: Moved and Ended still reach the child, but the second press
    // adds nothing.
    layer->SetShow(false);
    MouseHeld({10, 0}, {10, 0});
    MouseUp({10, 0});
    MouseDown({0, 0});
    EXPECT_EQ(JournalText(), "child.Began child.Stationary child.Moved child.Ended");
}

TEST_F(TouchRoutingTest, ProxyReportsEveryTouchFirstAndNeverConsumesOneByItself)
{
    auto* proxy = Make<UIProxyLayer>("proxy", nullptr, AtDepth(5), [](UIProxyLayer& p) { p.size = Vector2(400.0f); });
    MakeProbe("child", proxy->node(), Vector3(150, 0, 0), Vector2(50.0f));
    MakeProbe("behind", nullptr, AtDepth(10), Vector2(1000.0f));
    proxy->onTouchEvent.Add(
        [](UIProxyLayer*, const UITouch& t) { Journal().push_back("proxy." + PhaseName(t.phase)); });
    // The proxy is told of each phase before the child, even while the child holds the touch.
    Click({150, 0});
    EXPECT_EQ(JournalText(), "proxy.Began child.Began proxy.Stationary child.Stationary proxy.Ended child.Ended");
    Journal().clear();
    // Here no child is hit and the proxy does not consume, so the probe behind captures the touch.
    // After that the proxy is no longer asked, which is why it reports just the first phase.
    Click({0, 0});
    EXPECT_EQ(JournalText(), "proxy.Began behind.Began behind.Stationary behind.Ended");
}

TEST_F(TouchRoutingTest, SubLayerControllerReportsFocusForEveryTouchItIsOffered)
{
    auto* controller = Make<UISubLayerController>("tabs", nullptr, AtDepth(5),
                                                  [](UISubLayerController& c) { c.size = Vector2(400.0f); });
    controller->onFocused.Add(
        [](UISubLayerController*, bool focused) { Journal().push_back(focused ? "focus" : "blur"); });
    // Began reports focus, Moved reports nothing, and both Ended and Canceled report blur.
    Fingers({{0, TouchPhase::Began, {0, 0}}});
    Fingers({{0, TouchPhase::Moved, {5, 0}}});
    Fingers({{0, TouchPhase::Ended, {5, 0}}});
    Fingers({{0, TouchPhase::Began, {0, 0}}});
    Fingers({{0, TouchPhase::Canceled, {0, 0}}});
    EXPECT_EQ(JournalText(), "focus blur focus blur");
}

TEST_F(TouchRoutingTest, SubLayerControllerShowsOnlyTheSelectedSubLayerWhileShown)
{
    auto* controller = Make<UISubLayerController>("tabs");
    std::vector<UILayer*> layers;
    for (int i = 0; i < 3; ++i)
        layers.push_back(Make<UILayer>("tab" + std::to_string(i), controller->node()));
    for (UILayer* l : layers)
        controller->subLayers.emplace_back(l);
    // One digit per sub-layer in order, so "001" means the third alone is shown.
    const auto shown = [&] {
        std::string s;
        for (UILayer* l : layers)
            s += l->show() ? '1' : '0';
        return s;
    };
    controller->SetShow(true);
    controller->SetLayer(2);
    EXPECT_EQ(shown(), "001");
    controller->SetShow(false);
    // A choice made while hidden shows nothing yet. It is remembered, so the later SetShow brings
    // up whichever layer was chosen last.
    controller->SetLayer(1);
    EXPECT_EQ(shown(), "000");
    controller->SetLayer(2);
    controller->SetShow(true);
    EXPECT_EQ(shown(), "001");
    // An index past the last sub-layer is accepted and leaves all of them hidden.
    controller->SetLayer(7);
    EXPECT_EQ(shown(), "000");
}

TEST_F(TouchRoutingTest, OnlyTheSelectedSubLayerReceivesTouches)
{
    auto* controller = Make<UISubLayerController>("tabs", nullptr, AtDepth(5));
    for (int i = 0; i < 2; ++i) {
        // Layer 0 is the nearer one and both buttons share a position. Button 1 can get the touch
        // only if the unselected layer is skipped.
        UILayer* layer = Make<UILayer>("tab" + std::to_string(i), controller->node(), AtDepth(i));
        MakeProbe("button" + std::to_string(i), layer->node());
        controller->subLayers.emplace_back(layer);
    }
    controller->SetShow(true);
    controller->SetLayer(1);
    Click({0, 0});
    EXPECT_EQ(JournalText(), "button1.Began button1.Stationary button1.Ended");
}

TEST_F(TouchRoutingTest, TouchPadReportsWhereATapEndedAcrossThePad)
{
    struct Case
    {
        const char* name;
        std::vector<Vector2> path; // began, moves..., ended
        std::vector<Vector2> reported;
    };
    // The pad is 200 x 100 centred at (100, 50): its left edge is at x 0.
    const Case cases[] = {
        {"centre", {{100, 50}, {100, 50}}, {{0, 0}}},
        {"three quarters across", {{150, 50}, {150, 50}}, {{0.5f, 0}}},
        {"top right quadrant", {{100, 50}, {150, 75}}, {{0.5f, 0.5f}}},
        {"slides out and back", {{100, 50}, {300, 50}, {100, 50}}, {}},
        {"ends outside", {{100, 50}, {300, 50}}, {}},
    };
    // Reported positions are measured from the centre in half sizes. For (150, 75) that is (150 -
    // 100) / 100 = 0.5 across and (75 - 50) / 50 = 0.5 up. Leaving the pad once drops the tap,
    // even if the finger comes back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pad = Make<UITouchPad>("pad", nullptr, Vector3(100, 50, 0), [](UITouchPad& p) { p.size = {200, 100}; });
        std::vector<Vector2> reported;
        pad->onClicked.Add([&](UITouchPad*, Vector2 p) { reported.push_back(p); });
        Fingers({{0, TouchPhase::Began, c.path.front()}});
        // Sends the points between first and last as moves. A path of two points has none.
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            Fingers({{0, TouchPhase::Moved, c.path[i]}});
        Fingers({{0, TouchPhase::Ended, c.path.back()}});
        // Stops the test on a wrong count, as the loop below indexes both lists together.
        ASSERT_EQ(reported.size(), c.reported.size());
        for (size_t i = 0; i < reported.size(); ++i) {
            EXPECT_NEAR(reported[i].x, c.reported[i].x, 1e-5f);
            EXPECT_NEAR(reported[i].y, c.reported[i].y, 1e-5f);
        }
        platform::Destroy(pad->node());
    }
}

TEST_F(TouchRoutingTest, DestroyedListenerLosesItsTouchAndTheNextPhaseIsHitTestedAgain)
{
    Probe* near = MakeProbe("near", nullptr, AtDepth(5));
    MakeProbe("far", nullptr, AtDepth(10));
    MouseDown({0, 0});
    // Empties the slot, so the next phase goes looking for a listener again. The far probe's first
    // phase is therefore Moved: a listener must not count on seeing Began.
    platform::Destroy(near->node());
    MouseHeld({5, 0}, {5, 0});
    MouseUp({5, 0});
    EXPECT_EQ(JournalText(), "near.Began near.Stationary far.Moved far.Ended");
}

TEST_F(TouchRoutingTest, ListenerDestroyedInsideALayerWhileHandlingItsTouchIsNotCalledAgain)
{
    UILayer* layer = MakeLayer("layer", 5, false);
    Probe* child = MakeProbe("child", layer->node());
    // Destroys the probe inside its own handler. The Stationary that follows Began in the same
    // frame must not reach it.
    child->onEvent = [](Probe& p, const UITouch&) { p.Destroy(); };
    MakeProbe("behind", nullptr, AtDepth(10));
    MouseDown({0, 0});
    MouseHeld({5, 0}, {5, 0});
    MouseUp({5, 0});
    // The opaque layer keeps the rest of the touch once its child is gone.
    EXPECT_EQ(JournalText(), "child.Began");
    // The destroyed child has also left the layer's list of listeners.
    EXPECT_EQ(layer->listenerList().count(), 0);
}

TEST_F(TouchRoutingTest, DisabledListenerKeepsItsCurrentTouchButGetsNoNewOne)
{
    struct Case
    {
        const char* name;
        std::function<void(Probe*)> disable;
    };
    const Case cases[] = {
        {"component disabled", [](Probe* p) { p->SetEnabled(false); }},
        {"node deactivated", [](Probe* p) { p->node()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal().clear();
        Probe* near = MakeProbe("near", nullptr, AtDepth(5));
        Probe* far = MakeProbe("far", nullptr, AtDepth(10));
        // The first touch begins before the change and must end on the near probe; the second
        // begins after it and goes to the far one.
        MouseDown({0, 0});
        c.disable(near);
        MouseUp({0, 0});
        MouseDown({0, 0});
        MouseUp({0, 0});
        EXPECT_EQ(JournalText(), "near.Began near.Stationary near.Ended far.Began far.Stationary far.Ended");
        platform::Destroy(near->node());
        platform::Destroy(far->node());
    }
}

TEST_F(TouchRoutingTest, ListenerAddedMidWalkJoinsTheRootsWalkButNotALayersWalk)
{
    struct Case
    {
        bool inLayer;
        const char* expected;
    };
    // "a" declines the first touch and, while declining it, brings in "c" between itself and "b".
    for (const Case& c : {Case{false, "a.Began c.Began"}, Case{true, "a.Began b.Began"}}) {
        SCOPED_TRACE(c.inLayer);
        Journal().clear();
        // The layer is clear and larger than its probes, so it differs from the root just in how
        // it walks its children.
        Node* parent = c.inLayer ? MakeLayer("layer", 5, true, Vector2(1000.0f))->node() : rootNode;
        Probe* a = MakeProbe("a", parent, AtDepth(1));
        a->consume = false;
        MakeProbe("b", parent, AtDepth(3));
        bool added = false;
        a->onEvent = [&](Probe&, const UITouch&) {
            // The handler runs again for the second touch, and the flag keeps it from adding
            // another probe.
            if (!added)
                MakeProbe("c", parent, AtDepth(2));
            added = true;
        };
        // The root's walk reaches c as soon as it is added. A layer finishes the walk it began
        // without c and offers the touch to b.
        Fingers({{0, TouchPhase::Began, {0, 0}}});
        EXPECT_EQ(JournalText(), c.expected);
        // Frees the slot, so that the second touch is a new walk. That one finds c in both cases.
        Fingers({{0, TouchPhase::Canceled, {0, 0}}});
        Journal().clear();
        Fingers({{0, TouchPhase::Began, {0, 0}}});
        EXPECT_EQ(JournalText(), "a.Began c.Began");
        Fingers({{0, TouchPhase::Canceled, {0, 0}}});
        // Goes from last to first, so removing a child does not shift those still to be visited.
        for (int i = parent->childCount() - 1; i >= 0; --i)
            platform::Destroy(parent->child(i));
        // The root node belongs to the fixture and stays; just the layer made for this case is
        // removed.
        if (c.inLayer)
            platform::Destroy(parent);
        Step();
    }
}

TEST_F(TouchRoutingTest, ListenerRemovedMidWalkIsNotOfferedTheTouch)
{
    for (bool inLayer : {false, true}) {
        SCOPED_TRACE(inLayer);
        Journal().clear();
        Node* parent = inLayer ? MakeLayer("layer", 5, true, Vector2(1000.0f))->node() : rootNode;
        Probe* a = MakeProbe("a", parent, AtDepth(1));
        a->consume = false;
        Probe* b = MakeProbe("b", parent, AtDepth(2));
        MakeProbe("c", parent, AtDepth(3));
        // Destroys the next listener in line while the touch is being offered. The walk must pass
        // over it and go on to c.
        a->onEvent = [&](Probe&, const UITouch&) { b->Destroy(); };
        Fingers({{0, TouchPhase::Began, {0, 0}}});
        EXPECT_EQ(JournalText(), "a.Began c.Began");
        // This goes straight to c, which captured the touch, so the handler of a does not run
        // again and destroy b twice.
        Fingers({{0, TouchPhase::Canceled, {0, 0}}});
        for (int i = parent->childCount() - 1; i >= 0; --i)
            platform::Destroy(parent->child(i));
        if (inLayer)
            platform::Destroy(parent);
        Step();
    }
}

TEST_F(TouchRoutingTest, MousePressGivesBeganAndStationaryInOneFrameAndMovementGivesMoved)
{
    MakeProbe("p");
    MouseDown({0, 0});
    // No movement is given, so the held button yields Stationary. The next call passes (3, 4) and
    // yields Moved.
    MouseHeld({0, 0});
    MouseHeld({3, 4}, {3, 4});
    MouseUp({3, 4});
    EXPECT_EQ(JournalText(), "p.Began p.Stationary p.Stationary p.Moved p.Ended");
}

TEST_F(TouchRoutingTest, MouseRecordsCarryScreenPositionAxesAndUnitPressure)
{
    Probe* p = MakeProbe("p");
    std::vector<UITouch> seen;
    p->onEvent = [&](Probe&, const UITouch& t) { seen.push_back(t); };
    MouseDown({10, 20});
    // The position stays at (10, 20) while the axes report movement. The axes decide the phase and
    // the delta, so the third record is Moved with (3, -4).
    MouseHeld({10, 20}, {3, -4});
    ASSERT_EQ(seen.size(), 3u);
    const UITouch& moved = seen[2];
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.screenPosition, ScreenOf({10, 20}));
    EXPECT_EQ(moved.deltaPosition, Vector2(3, -4));
    EXPECT_FLOAT_EQ(moved.pressure, 1.0f);
    // The ray starts at the touched point, in the same coordinates that the probes are placed in.
    EXPECT_NEAR(moved.ray.origin.x, 10.0f, 1e-3f);
    EXPECT_NEAR(moved.ray.origin.y, 20.0f, 1e-3f);
}

TEST_F(TouchRoutingTest, BothButtonsPressedInOneFrameDeliverTheLeftButtonsRecordsFirst)
{
    MakeProbe("p");
    // Built by hand so that both buttons go down within one frame.
    InputFrame f;
    f.mouseDown[0] = f.mouseDown[1] = true;
    f.mouseHeld[0] = f.mouseHeld[1] = true;
    f.mousePosition = ScreenOf({0, 0});
    platform::InputInjection::Frame(f);
    Step();
    EXPECT_EQ(JournalText(), "p.Began p.Stationary p.Began#1 p.Stationary#1");
}

TEST_F(TouchRoutingTest, PhonesRouteFingersInTheirOrderAndNeverReadTheMouse)
{
    platform::Application::SetPlatform(platform::PlatformKind::Android);
    MakeProbe("left", nullptr, Vector3(-200, 0, 0));
    MakeProbe("right", nullptr, Vector3(200, 0, 0));
    // Finger 1 is listed before finger 0 and is delivered first: ids do not sort the touches.
    Fingers({{1, TouchPhase::Began, {200, 0}}, {0, TouchPhase::Began, {-200, 0}}});
    // A press over the left probe. If the mouse were read on a phone, the journal would gain a
    // second "left.Began".
    platform::InputInjection::MouseDown(0, ScreenOf({-200, 0}));
    Step();
    EXPECT_EQ(JournalText(), "right.Began#1 left.Began");
}

TEST_F(TouchRoutingTest, CreatedRootDrawsOnlyTheShownLayerAndTheMainCameraNeitherInterfaceLayer)
{
    struct Case
    {
        uint32_t mainMask;
        uint32_t expected;
    };
    const uint32_t ui = 1u << UIElement::UI_LAYER;
    const uint32_t hidden = 1u << UIElement::INVISIBLE_LAYER;
    // A full mask loses exactly the two interface bits. The mask 0x0000000F has neither of them
    // and must come out unchanged.
    for (const Case& c : {Case{0xFFFFFFFFu, ~(ui | hidden)}, Case{0x0000000Fu, 0x0000000Fu}}) {
        Node* mainNode = Node::Create("Main Camera");
        // An uncommon position, so the check that the root sits at the camera cannot pass by
        // default values.
        mainNode->SetPosition(Vector3(7, 8, -20));
        auto* main = mainNode->AddComponent<platform::Camera>();
        main->isMain = true;
        main->cullingMask = c.mainMask;
        UIManager* created = UIManager::Create();
        platform::Camera* cam = created->uiCamera.get();
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->cullingMask, ui);
        EXPECT_FLOAT_EQ(cam->orthographicSize, 320.0f);
        EXPECT_EQ(cam->clearFlags, platform::Camera::ClearFlags::Depth);
        EXPECT_EQ(main->cullingMask, c.expected);
        EXPECT_EQ(created->node()->parent(), mainNode);
        EXPECT_EQ(created->node()->position(), Vector3(7, 8, -20));
        // The created root is a child of this node and goes with it, so the next case starts with
        // a single main camera.
        platform::Destroy(mainNode);
    }
}

TEST_F(TouchRoutingTest, CurrentRootIsFoundAgainAfterTheCachedOneIsGone)
{
    EXPECT_EQ(UIManager::current(), root);
    platform::Destroy(rootNode);
    // The earlier call filled the cache, so null here means that a destroyed root is not handed
    // out.
    EXPECT_EQ(UIManager::current(), nullptr);
    UIManager* next = Node::Create("other")->AddComponent<UIManager>();
    EXPECT_EQ(UIManager::current(), next);
}

} // namespace
