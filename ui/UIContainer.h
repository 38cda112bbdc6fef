#pragma once

// An element whose show and hide reach the whole tree of elements below it.

#include "ui/UIElement.h"

namespace ui {

class UIContainer : public UIElement
{
    PLATFORM_COMPONENT(UIContainer)
public:
    // Sets this node's layer, then writes show on the first element of each direct child, in tree order. A child
    // without an element stops the walk there: its subtree keeps its layers.
    void SetShow(bool value) override;
};

} // namespace ui
