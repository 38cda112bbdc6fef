#pragma once

// One phase of one touch as the interface routes it: a plain value, copied on every delivery.

#include <cstdint>

#include "platform/Input.h"
#include "platform/Maths.h"

namespace ui {

using platform::Ray;
using platform::TouchPhase;
using platform::Vector2;
using platform::Vector3;

struct UITouch
{
    // The finger id of a touch, or the mouse button (0 left, 1 right).
    int32_t id = 0;
    // The interface camera's ray through the touched point.
    Ray ray;
    TouchPhase phase = TouchPhase::Began;
    // Pixels from the bottom-left corner of the screen.
    Vector2 screenPosition{0.0f};
    // A touch's movement since the last frame in pixels; for the mouse, the "Mouse X" and "Mouse Y" axes.
    Vector2 deltaPosition{0.0f};
    // A touch's time since its last change; for the mouse, the frame's duration.
    float deltaTime = 0.0f;
    float pressure = 1.0f;

    UITouch() = default;
    UITouch(int32_t touchId, Ray touchRay, TouchPhase touchPhase, Vector2 screen, Vector2 delta, float seconds,
            float touchPressure)
        : id(touchId), ray(touchRay), phase(touchPhase), screenPosition(screen), deltaPosition(delta),
          deltaTime(seconds), pressure(touchPressure)
    {}
    UITouch(Ray touchRay, const platform::Touch& touch)
        : id(touch.fingerId), ray(touchRay), phase(touch.phase), screenPosition(touch.position),
          deltaPosition(touch.deltaPosition), deltaTime(touch.deltaTime), pressure(touch.pressure)
    {}

    // The phases after which the touch is over and its capture slot empties.
    bool ends() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

// The hit rectangle of a listener: size centred on its world position, in the x-y plane.
inline platform::Rect BoundAround(Vector3 worldPosition, Vector2 size)
{
    return platform::Rect{worldPosition.x - size.x * 0.5f, worldPosition.y - size.y * 0.5f, size.x, size.y};
}

inline bool BoundContains(Vector3 worldPosition, Vector2 size, const Ray& ray)
{
    return BoundAround(worldPosition, size).Contains(Vector2(ray.origin.x, ray.origin.y));
}

} // namespace ui
