/*
 * Keeps a row of dots in step with a count and a selected index. SetElementsCount stores the count
 * that SetShow and SetSelectedElement go by, so it comes before the selection.
 */
#include "ui/UIPageIndicator.h"

#include <algorithm>

namespace ui {

void UIPageIndicator::SetShow(bool value)
{
    UIElement::SetShow(value);
    for (size_t i = 0; i < elements.size(); ++i)
        if (UIIndicator* dot = elements[i].get())
            dot->SetShow(value && static_cast<int32_t>(i) < elementsCount);
}

void UIPageIndicator::SetElementsCount(int32_t count)
{
    elementsCount = count;
    // Half the row back from the origin: with a step of 10, 5 dots start at -20, while 4 start at
    // -20 + 5 = -15 and end at 15.
    Vector3 start = -elementOffset * static_cast<float>(count / 2);
    if (count % 2 == 0)
        start += elementOffset / 2.0f;
    const bool shown = show();
    for (size_t i = 0; i < elements.size(); ++i) {
        UIIndicator* dot = elements[i].get();
        if (!dot)
            continue;
        if (static_cast<int32_t>(i) < count) {
            dot->SetShow(shown);
            dot->SetLocalPosition(start + elementOffset * static_cast<float>(i));
        } else {
            dot->SetShow(false);
        }
    }
}

void UIPageIndicator::SetSelectedElement(int32_t index)
{
    // The count comes from the pages of a list and has no cap of its own.
    const int32_t dots = std::min(elementsCount, static_cast<int32_t>(elements.size()));
    // An index outside the dots in use leaves them all normal.
    for (int32_t i = 0; i < dots; ++i)
        if (UIIndicator* dot = elements[static_cast<size_t>(i)].get())
            dot->SetState(i == index ? SELECTED_STAGE : NORMAL_STAGE);
}

} // namespace ui
