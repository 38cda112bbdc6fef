/*
 * Hit-tests a rectangle and routes touches to the children, refusing ids outside the slots because
 * Route indexes by id unchecked.
 */
#include "ui/UILayer.h"

namespace ui {

bool UILayer::Contains(const Ray& ray)
{
    return show() && BoundContains(position(), size, ray);
}

bool UILayer::SetEvent(const UITouch& touch)
{
    if (touch.id < 0 || touch.id >= maxTouchs())
        return !clear;
    return listeners.Route(touch) || !clear;
}

} // namespace ui
