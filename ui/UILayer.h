#pragma once

// A rectangle of the interface that is a listener of its parent's source and a source for its own children. A touch
// inside it is offered to its children in order; an opaque layer (clear false) consumes a touch that none of them
// takes, so the listeners behind it get nothing, while a clear one lets it pass. Since the parent then captures the
// layer, every later phase of a touch it swallowed is offered to its children again, and the first that consumes one
// captures the rest.

#include <cstdint>

#include "ui/UIContainer.h"
#include "ui/UIEventListener.h"
#include "ui/UIListenerList.h"

namespace ui {

class UILayer : public UIContainer, public UIEventSource, public UIEventListener
{
    PLATFORM_COMPONENT(UILayer)
public:
    // Width and height of the hit rectangle in world units; the y is the layer's height for the screens' layouts.
    Vector2 size{1920.0f, 1080.0f};
    bool multitouch = true;
    bool clear = false;

    template <class V> void fields(V& v)
    {
        v("size", size);
        v("clear", clear);
    }

    void AddListener(UIEventListener* listener) override { listeners.Add(listener); }
    void RemoveListener(UIEventListener* listener) override { listeners.Remove(listener); }
    int32_t order() override { return depth(); }
    // Shown, and the ray's origin inside the rectangle.
    bool Contains(const Ray& ray) override;
    bool SetEvent(const UITouch& touch) override;

    const UIListenerList& listenerList() const { return listeners; }

private:
    int32_t maxTouchs() const { return multitouch ? UIListenerList::kSlots : 1; }

    UIListenerList listeners{UIListenerList::Walk::Frozen};
};

} // namespace ui
