#pragma once

// A world camera over a ground collider, the touch layer reading through it, and tappable elements. Points are given
// in world units: the camera (orthographic size 5 on the 1136 x 640 screen) puts 64 pixels in a unit and the world
// origin at the screen's centre. Every event of the layer is journalled as one line.

#include <functional>
#include <string>
#include <vector>

#include "gamedata/InteractiveElement.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "tests/support/EngineFixture.h"
#include "touch/InteractiveElementController.h"
#include "ui/UITouch.h"

namespace touch_test {

using platform::Node;
using platform::TouchPhase;
using platform::Vector2;
using platform::Vector3;
using testing_support::Journal;
using testing_support::JournalText;

class TestElement : public gamedata::InteractiveElement
{
    PLATFORM_COMPONENT(TestElement)
};

class TouchLayerTest : public testing_support::EngineTest
{
protected:
    static constexpr float kPixelsPerUnit = 64.0f;
    // Off the ground collider: a ray there hits nothing.
    static constexpr Vector2 kOffGround{7.5f, 0.0f};

    void SetUp() override;

    template <class T>
    static T* Make(const std::string& name, Node* parent, Vector3 local, const std::function<void(T&)>& data = {})
    {
        return testing_support::MakeComponent<T>(name, parent, local, data);
    }
    // Registered with the layer, named after tag, with a touch rectangle of size around the point.
    TestElement* MakeElement(const std::string& tag, Vector2 at, Vector2 size = Vector2(1.0f), int priority = 0,
                             bool movable = false);

    static Vector2 ScreenOf(Vector2 world) { return world * kPixelsPerUnit + Vector2(568.0f, 320.0f); }
    // One phase straight into the gesture machine, outside the interface's routing.
    void Touch(int id, TouchPhase phase, Vector2 world);
    // Steps a frame of dt seconds, then delivers a Stationary phase, as a resting finger does.
    void Rest(int id, Vector2 world, float dt);
    // Journals every event of the layer: elements by node name, zoom deltas in pixels.
    void JournalEvents();

    platform::Camera* camera = nullptr;
    touch::InteractiveElementController* layer = nullptr;
};

} // namespace touch_test
