/*
 * Shows at most one layer of a list, and only while the controller itself is shown; touches raise
 * focus events and go on to the listeners.
 */
#include "ui/UISubLayerController.h"

namespace ui {

void UISubLayerController::ShowSubLayers(bool value)
{
    for (size_t i = 0; i < subLayers.size(); ++i)
        if (UILayer* layer = subLayers[i].get())
            layer->SetShow(value && static_cast<int32_t>(i) == selected);
}

void UISubLayerController::SetShow(bool value)
{
    UIElement::SetShow(value);
    ShowSubLayers(value);
}

void UISubLayerController::SetLayer(int32_t value)
{
    // An index outside the list, such as -1, hides all layers.
    selected = value;
    ShowSubLayers(show());
}

bool UISubLayerController::Contains(const Ray& ray)
{
    return show() && BoundContains(position(), size, ray);
}

bool UISubLayerController::SetEvent(const UITouch& touch)
{
    if (touch.id < 0 || touch.id >= maxTouchs())
        return !clear;
    if (touch.phase == TouchPhase::Began)
        onFocused.Raise(this, true);
    else if (touch.ends())
        onFocused.Raise(this, false);
    // Route runs first, so listeners get the touch even when clear is false and it is consumed
    // regardless.
    return listeners.Route(touch) || !clear;
}

} // namespace ui
