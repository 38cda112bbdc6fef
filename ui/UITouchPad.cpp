/*
 * Follows a tap through isFocused: Began sets it, and a Moved outside the bounds clears it until
 * the next Began, so sliding back on does not restore the tap.
 */
#include "ui/UITouchPad.h"

namespace ui {

bool UITouchPad::Contains(const Ray& ray)
{
    return show() && BoundContains(position(), size, ray);
}

bool UITouchPad::SetEvent(const UITouch& touch)
{
    switch (touch.phase) {
    case TouchPhase::Began:
        isFocused = true;
        break;
    case TouchPhase::Moved:
        if (isFocused && !BoundContains(position(), size, touch.ray))
            isFocused = false;
        break;
    case TouchPhase::Ended:
        if (!isFocused)
            break;
        if (onClicked.HasSubscribers() && BoundContains(position(), size, touch.ray)) {
            const Vector3 local = node()->InverseTransformPoint(touch.ray.origin);
            // Dividing by half the size scales the offset from the centre: on a 200 by 100 pad the
            // local point (50, -25) gives (0.5, -0.5).
            onClicked.Raise(this, Vector2(local.x / (size.x * 0.5f), local.y / (size.y * 0.5f)));
        }
        isFocused = false;
        break;
    case TouchPhase::Stationary:
    case TouchPhase::Canceled:
        break;
    }
    return true;
}

} // namespace ui
