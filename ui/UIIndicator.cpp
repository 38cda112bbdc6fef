/*
 * Both show and hide end in SetShow on the entries, while the stored state is left for SetState
 * alone to change.
 */
#include "ui/UIIndicator.h"

namespace ui {

void UIIndicator::SetShow(bool value)
{
    // The base runs first because SetVisible(true) leads to SetState, which reads show().
    UIElement::SetShow(value);
    SetVisible(value);
}

void UIIndicator::SetState(int32_t value)
{
    const bool shown = show();
    for (size_t i = 0; i < states.size(); ++i)
        if (UIElement* element = states[i].get())
            element->SetShow(shown && static_cast<int32_t>(i) == value);
    state = value;
}

void UIIndicator::SetVisible(bool flag)
{
    if (flag)
        SetState(state);
    else
        Hide();
}

void UIIndicator::Hide()
{
    for (auto& entry : states)
        if (UIElement* element = entry.get())
            element->SetShow(false);
}

} // namespace ui
