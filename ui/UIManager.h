#pragma once

// The interface root of a scene: it owns the interface camera, reads the frame's touches (or the two main mouse
// buttons standing in for them) once per frame, and routes each to its direct child listeners.
//
// Routing: a touch whose id holds a capture slot goes straight to that listener, with no hit test, until the phase
// that ends it; otherwise the listeners are offered it from the lowest order up, and the first that contains the ray
// and consumes it captures the id (unless this phase ends the touch). The root walks its list by index, so a listener
// that does not consume a touch may add or remove listeners and the change shows within the same walk.

#include <cstdint>

#include "platform/Component.h"
#include "platform/EngineContext.h"
#include "platform/Renderers.h"
#include "ui/UIEventListener.h"
#include "ui/UIListenerList.h"
#include "ui/UITouch.h"

namespace ui {

class UIManager : public platform::Component, public UIEventSource
{
    PLATFORM_COMPONENT(UIManager)
public:
    // Capture slots, and the touch-id limit with multitouch on.
    static constexpr int32_t TOUCHES = 5;
    // Half the interface camera's visible height in world units.
    static constexpr float SIZE = 320.0f;

    platform::Ref<platform::Camera> uiCamera;
    bool multitouch = true;

    // The scene's root: the cached one while it lives, else the first active one (empty when there is none).
    static UIManager* current();
    // A root with its own camera under the main camera, which stops drawing the two interface layers.
    static UIManager* Create();

    void AddListener(UIEventListener* listener) override { listeners.Add(listener); }
    void RemoveListener(UIEventListener* listener) override { listeners.Remove(listener); }
    void CheckTouch(const UITouch& touch);

    const UIListenerList& listenerList() const { return listeners; }

protected:
    void Update() override;

private:
    // Spelled so in the design.
    int32_t maxTouchs() const { return multitouch ? TOUCHES : 1; }
    void CheckMouseButton(int button);

    static inline platform::ContextSlot<platform::Ref<UIManager>> managerReference;
    UIListenerList listeners{UIListenerList::Walk::Live};
};

} // namespace ui
