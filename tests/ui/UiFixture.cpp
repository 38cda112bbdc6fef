/*
 * Turns world-unit mouse and finger input into platform frames and records what the probes
 * receive. SetUp builds the root and camera and runs a frame. Each input helper then injects one
 * frame's input and calls Step at once, so the journal can be read as soon as it returns.
 */
#include "tests/ui/UiFixture.h"

namespace ui_test {

std::string PhaseName(TouchPhase phase)
{
    switch (phase) {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    }
    // Reached only by a value outside the listed enumerators; having no default label lets
    // compilers warn about an unhandled one.
    return "?";
}

bool Probe::SetEvent(const ui::UITouch& touch)
{
    std::string line = tag + "." + PhaseName(touch.phase);
    if (touch.id != 0)
        line += "#" + std::to_string(touch.id);
    // Journalled before the callback, so lines added by whatever onEvent triggers come after this
    // one.
    Journal().push_back(line);
    if (onEvent)
        onEvent(*this, touch);
    // Read after onEvent, which gets the probe by reference and can still change the answer.
    return consume;
}

void UiTest::SetUp()
{
    EngineTest::SetUp();
    rootNode = Node::Create("UIRoot");
    // Kept inactive until the camera and uiCamera are set, so the components first become active
    // fully configured.
    rootNode->SetActive(false);
    rootNode->SetPosition(Vector3(0.0f, 0.0f, -5.0f));
    camera = rootNode->AddComponent<platform::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = ui::UIManager::SIZE;
    // The node sits 5 units from the z = 0 plane, halfway through the 0 to 10 clip range.
    camera->nearClipPlane = 0.0f;
    camera->farClipPlane = 10.0f;
    root = rootNode->AddComponent<ui::UIManager>();
    root->uiCamera = camera;
    rootNode->SetActive(true);
    Step();
}

void UiTest::TearDown()
{
    // The platform kind is static state, so a test that changed it would otherwise pass it on to
    // the next one.
    platform::Application::SetPlatform(platform::PlatformKind::Desktop);
    EngineTest::TearDown();
}

Probe* UiTest::MakeProbe(const std::string& tag, Node* parent, Vector3 local, Vector2 size)
{
    return Make<Probe>(tag, parent, local, [&](Probe& p) {
        p.tag = tag;
        p.size = size;
    });
}

void UiTest::MouseDown(Vector2 world, int button)
{
    platform::InputInjection::MouseDown(button, ScreenOf(world));
    Step();
}

void UiTest::MouseHeld(Vector2 world, Vector2 delta, int button)
{
    // The delta is passed unconverted: ScreenOf only shifts the origin, so a world offset equals a
    // screen offset.
    platform::InputInjection::MouseHeld(button, ScreenOf(world), delta);
    Step();
}

void UiTest::MouseUp(Vector2 world, int button)
{
    platform::InputInjection::MouseUp(button, ScreenOf(world));
    Step();
}

void UiTest::Click(Vector2 world, int button)
{
    // Press and release take a frame each, with no held frame between.
    MouseDown(world, button);
    MouseUp(world, button);
}

void UiTest::Fingers(std::vector<Finger> fingers)
{
    // A desktop whose touch screen is in use reads touches as a phone does.
    platform::InputFrame frame;
    // Set even when fingers is empty, which gives a touch-mode frame without touches.
    frame.touchMode = true;
    for (const Finger& f : fingers) {
        platform::Touch t;
        t.fingerId = f.id;
        t.phase = f.phase;
        t.position = ScreenOf(f.world);
        frame.touches.push_back(t);
    }
    platform::InputInjection::Frame(std::move(frame));
    Step();
}

} // namespace ui_test
