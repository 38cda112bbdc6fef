#pragma once

// The two sides of touch routing: listeners say whether a ray hits them and take touches; sources (the interface
// root and every layer) keep their listeners sorted by order and route each touch to the first that consumes it.

#include <cstdint>

#include "platform/Maths.h"
#include "ui/UITouch.h"

namespace ui {

class UIEventListener
{
public:
    // The sort key under a source: lower first, that is nearer to the camera first.
    virtual int32_t order() = 0;
    // Only the x and y of the ray's origin count for the rectangles of this toolkit.
    virtual bool Contains(const Ray& ray) = 0;
    // True when the touch was consumed: the source then captures its id for this listener.
    virtual bool SetEvent(const UITouch& touch) = 0;

protected:
    ~UIEventListener() = default;
};

class UIEventSource
{
public:
    // Adding a listener already in the list does nothing; otherwise the list is sorted again by order.
    virtual void AddListener(UIEventListener* listener) = 0;
    // Leaves capture slots alone: the rest of a touch in progress still goes to the removed listener.
    virtual void RemoveListener(UIEventListener* listener) = 0;

protected:
    ~UIEventSource() = default;
};

// Ascending order.
struct UIOrderComparer
{
    static int Compare(UIEventListener& a, UIEventListener& b)
    {
        const int32_t x = a.order();
        const int32_t y = b.order();
        return x == y ? 0 : (x < y ? -1 : 1);
    }
};

} // namespace ui
