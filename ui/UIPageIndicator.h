#pragma once

// A row of page dots centred on the indicator's origin, one of them selected. Only the first elementsCount dots take
// part; the rest stay hidden.

#include <cstdint>
#include <vector>

#include "ui/UIIndicator.h"

namespace ui {

class UIPageIndicator : public UIElement
{
    PLATFORM_COMPONENT(UIPageIndicator)
public:
    // The states of each dot.
    static constexpr int32_t NORMAL_STAGE = 0;
    static constexpr int32_t SELECTED_STAGE = 1;

    // The step from one dot to the next.
    Vector3 elementOffset{0.0f};
    std::vector<platform::Ref<UIIndicator>> elements;

    // Own layer; the dots in use follow it, the rest are hidden.
    void SetShow(bool value) override;
    // Places the first count dots centred on the origin and hides the rest; 0 hides them all.
    void SetElementsCount(int32_t count);
    // A count above the number of dots reaches only the dots there are.
    void SetSelectedElement(int32_t index);

private:
    int32_t elementsCount = 5;
};

} // namespace ui
