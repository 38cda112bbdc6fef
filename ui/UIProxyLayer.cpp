/*
 * Offers a touch to the event and then to the listeners, once its id is in range.
 */
#include "ui/UIProxyLayer.h"

namespace ui {

bool UIProxyLayer::Contains(const Ray& ray)
{
    return show() && BoundContains(position(), size, ray);
}

bool UIProxyLayer::SetEvent(const UITouch& touch)
{
    // With multitouch off, id 0 alone passes.
    if (touch.id < 0 || touch.id >= maxTouchs())
        return false;
    onTouchEvent.Raise(this, touch);
    return listeners.Route(touch);
}

} // namespace ui
