#pragma once

// An interface root with its camera on a fresh engine, touch probes that journal what reaches them, and injected
// mouse and finger input given in world units (the camera maps the 1136 x 640 screen onto x -568..568, y -320..320).

#include <functional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Renderers.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TimedAnimation.h"
#include "ui/UIElement.h"
#include "ui/UIEventListener.h"
#include "ui/UIManager.h"

namespace ui_test {

using platform::Node;
using platform::TouchPhase;
using platform::Vector2;
using platform::Vector3;
using testing_support::Journal;
using testing_support::JournalText;
using testing_support::TimedAnimation;

// A rectangle that journals "tag.Phase" (and "tag.Phase#id" for ids other than 0) for each touch it is given, and
// consumes it or not as told; onEvent runs after the journal line.
class Probe : public ui::UIElement, public ui::UIEventListener
{
    PLATFORM_COMPONENT(Probe)
public:
    std::string tag = "p";
    Vector2 size{100.0f, 100.0f};
    bool consume = true;
    std::function<void(Probe&, const ui::UITouch&)> onEvent;

    int32_t order() override { return depth(); }
    bool Contains(const platform::Ray& ray) override { return show() && ui::BoundContains(position(), size, ray); }
    bool SetEvent(const ui::UITouch& touch) override;
};

std::string PhaseName(TouchPhase phase);

class UiTest : public testing_support::EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A component of type T on a new node under parent (the root's node by default) at a local position, its scene
    // data set before the node becomes active, as a scene build would.
    template <class T>
    T* Make(const std::string& name, Node* parent = nullptr, Vector3 local = Vector3(0.0f),
            const std::function<void(T&)>& data = {})
    {
        return testing_support::MakeComponent<T>(name, parent ? parent : rootNode, local, data);
    }
    Probe* MakeProbe(const std::string& tag, Node* parent = nullptr, Vector3 local = Vector3(0.0f),
                     Vector2 size = Vector2(100.0f));

    static Vector2 ScreenOf(Vector2 world) { return world + Vector2(568.0f, 320.0f); }
    // One frame each.
    void MouseDown(Vector2 world, int button = 0);
    void MouseHeld(Vector2 world, Vector2 delta = Vector2(0.0f), int button = 0);
    void MouseUp(Vector2 world, int button = 0);
    void Click(Vector2 world, int button = 0);
    // One frame of finger touches from a touch screen; each is (id, phase, world point).
    struct Finger
    {
        int id;
        TouchPhase phase;
        Vector2 world;
    };
    void Fingers(std::vector<Finger> fingers);
    void Step() { platform::Engine::Step(); }

    ui::UIManager* root = nullptr;
    Node* rootNode = nullptr;
    platform::Camera* camera = nullptr;
};

} // namespace ui_test
