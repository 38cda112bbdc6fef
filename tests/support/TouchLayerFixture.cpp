/*
 * Sets up a scene in which touches go straight to the touch layer and its events come back as
 * lines of text. SetUp makes the camera, the ground and the layer, runs one frame and then hooks
 * up the journal. Tests add elements and send phases through Touch and Rest, which need the layer
 * that SetUp stores.
 */
#include "tests/support/TouchLayerFixture.h"

#include "platform/Numbers.h"

namespace touch_test {

using Element = gamedata::InteractiveElement;

void TouchLayerTest::SetUp()
{
    EngineTest::SetUp();
    camera = Make<platform::Camera>("Main Camera", nullptr, Vector3(0.0f, 0.0f, -10.0f), [](platform::Camera& c) {
        c.orthographicSize = 5.0f;
        c.isMain = true;
    });
    // The ground reaches x = 6 from the origin, so kOffGround at 7.5 misses it.
    Make<platform::RectCollider>("Ground", nullptr, Vector3(0.0f),
                                 [](platform::RectCollider& c) { c.size = Vector2(12.0f, 8.0f); });
    layer = Make<touch::InteractiveElementController>(
        "Touch Layer", nullptr, Vector3(0.0f),
        [](touch::InteractiveElementController& c) { c.size = Vector2(4096.0f); });
    platform::Engine::Step();
    // Hooked up after the first frame, so events raised during that frame leave no line.
    JournalEvents();
}

TestElement* TouchLayerTest::MakeElement(const std::string& tag, Vector2 at, Vector2 size, int priority, bool movable)
{
    TestElement* e = Make<TestElement>(tag, nullptr, Vector3(at, 0.0f), [&](TestElement& t) {
        t.bounds = size;
        t.priority = priority;
        t.movable = movable;
    });
    e->RegisterElement();
    return e;
}

// Only the id, phase and position vary between calls. World (1, 0) is sent as pixel (632, 320).
void TouchLayerTest::Touch(int id, TouchPhase phase, Vector2 world)
{
    layer->SetEvent(ui::UITouch(id, platform::Ray(), phase, ScreenOf(world), Vector2(0.0f), 0.0f, 1.0f));
}

void TouchLayerTest::Rest(int id, Vector2 world, float dt)
{
    // The frame runs first, so the dt seconds have already passed when the layer gets the phase.
    platform::Engine::Step(dt);
    Touch(id, TouchPhase::Stationary, world);
}

void TouchLayerTest::JournalEvents()
{
    // The handlers outlive this method, so each copies line and name by [=]; capturing them by
    // reference would leave them dangling.
    const auto line = [](std::string text) { Journal().push_back(std::move(text)); };
    // A null element is written as none, so an assist from A without a second element reads
    // "assist:A>none".
    const auto name = [](Element* e) { return e ? e->node()->name() : std::string("none"); };
    layer->onTouchBegan.Add([=](Vector3) { line("began"); });
    layer->onTouchMoved.Add([=](Vector3, Vector2) { line("moved"); });
    layer->onTouchEnded.Add([=](Vector3) { line("ended"); });
    layer->onMultiTouch.Add([=](int32_t n) { line("multi:" + platform::FormatInt(n)); });
    layer->onZoom.Add([=](float d) { line("zoom:" + platform::FormatFloat(d)); });
    layer->onElementTouch.Add([=](Element* e) { line("touch:" + name(e)); });
    layer->onElementMoved.Add([=](Element* e, Vector3) { line("drag:" + name(e)); });
    layer->onElementTap.Add([=](Element* e) { line("tap:" + name(e)); });
    layer->onElementLongTap.Add([=](Element* e, float p) { line("long:" + name(e) + "@" + platform::FormatFloat(p)); });
    layer->onElementSwipe.Add([=](Element* e, Vector3) { line("swipe:" + name(e)); });
    layer->onElementAssist.Add([=](Element* e, Element* o) { line("assist:" + name(e) + ">" + name(o)); });
    layer->onElementSelectionCancel.Add([=](Element* e) { line("cancel:" + name(e)); });
    layer->onSelectionCancel.Add([=](touch::InteractiveElementController*) { line("cancelled"); });
    layer->onTap.Add([=](Vector3) { line("ground-tap"); });
}

} // namespace touch_test
