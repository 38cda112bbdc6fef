#pragma once

// A layer whose children include sub-layers of which one is shown at a time (the tabs of a screen). It routes as an
// opaque or clear layer does and reports, for every touch it is offered, when one begins and when one ends.

#include <cstdint>
#include <vector>

#include "platform/Event.h"
#include "ui/UIContainer.h"
#include "ui/UIEventListener.h"
#include "ui/UILayer.h"
#include "ui/UIListenerList.h"

namespace ui {

class UISubLayerController : public UIContainer, public UIEventSource, public UIEventListener
{
    PLATFORM_COMPONENT(UISubLayerController)
public:
    // True on a touch's Began, false on its Ended or Canceled, whether or not a sub-layer consumed it.
    platform::Event<UISubLayerController*, bool> onFocused;
    Vector2 size{1920.0f, 1080.0f};
    bool multitouch = true;
    bool clear = false;
    std::vector<platform::Ref<UILayer>> subLayers;

    // Sets this node's layer and shows only the selected sub-layer, and only with the value; other children are left
    // alone.
    void SetShow(bool value) override;
    // Shows sub-layer value while the controller is shown and hides the others; an index outside the list hides all.
    void SetLayer(int32_t value);
    int32_t selectedLayer() const { return selected; }

    void AddListener(UIEventListener* listener) override { listeners.Add(listener); }
    void RemoveListener(UIEventListener* listener) override { listeners.Remove(listener); }
    int32_t order() override { return depth(); }
    bool Contains(const Ray& ray) override;
    bool SetEvent(const UITouch& touch) override;

    const UIListenerList& listenerList() const { return listeners; }

private:
    int32_t maxTouchs() const { return multitouch ? UIListenerList::kSlots : 1; }
    void ShowSubLayers(bool value);

    int32_t selected = 0;
    UIListenerList listeners{UIListenerList::Walk::Frozen};
};

} // namespace ui
