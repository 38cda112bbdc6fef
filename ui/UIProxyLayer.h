#pragma once

// A layer that never consumes a touch by itself: one that none of its children takes goes on to the listeners
// behind it. Every touch it is offered is reported first, before any child sees it.

#include <cstdint>

#include "platform/Event.h"
#include "ui/UIContainer.h"
#include "ui/UIEventListener.h"
#include "ui/UIListenerList.h"

namespace ui {

class UIProxyLayer : public UIContainer, public UIEventSource, public UIEventListener
{
    PLATFORM_COMPONENT(UIProxyLayer)
public:
    platform::Event<UIProxyLayer*, const UITouch&> onTouchEvent;
    Vector2 size{1920.0f, 1080.0f};

    template <class V> void fields(V& v) { v("size", size); }

    bool multitouch = true;

    void AddListener(UIEventListener* listener) override { listeners.Add(listener); }
    void RemoveListener(UIEventListener* listener) override { listeners.Remove(listener); }
    int32_t order() override { return depth(); }
    bool Contains(const Ray& ray) override;
    bool SetEvent(const UITouch& touch) override;

    const UIListenerList& listenerList() const { return listeners; }

private:
    int32_t maxTouchs() const { return multitouch ? UIListenerList::kSlots : 1; }

    UIListenerList listeners{UIListenerList::Walk::Frozen};
};

} // namespace ui
