/*
 * Draws each look by walking its state array and showing the entry whose index equals the current
 * state. Input calls are turned into a state and go through SetState, which stores it even while
 * the look is hidden, so that Show can replay it later. The icon and text looks add one element
 * that follows the same visibility and can also hide in the disabled state.
 */
#include "ui/UIDefaultButtonView.h"

namespace ui {

namespace {

template <class Array, class State> void ShowState(const Array& states, bool visible, State s)
{
    // With visible true and state 2, entry 2 is shown and the others are hidden; with visible
    // false all are hidden.
    for (size_t i = 0; i < states.size(); ++i)
        if (UIElement* e = states[i].get())
            e->SetShow(visible && static_cast<int32_t>(i) == static_cast<int32_t>(s));
}

template <class Array> void HideStates(const Array& states)
{
    for (const auto& entry : states)
        if (UIElement* e = entry.get())
            e->SetShow(false);
}

} // namespace

void UIDefaultButtonView::SetState(State s)
{
    state = s;
    ShowState(states, visible, s);
}

void UIDefaultButtonView::Show(bool value)
{
    // Written first because SetState reads it; in the other order the elements would follow the
    // old visibility.
    visible = value;
    if (value)
        SetState(state);
    else
        HideStates(states);
}

void UIDefaultButtonView::Press(bool pressed)
{
    SetState(pressed ? State::Pressed : State::Normal);
}

void UIDefaultButtonView::Disable(bool disabled)
{
    SetState(disabled ? State::Disabled : State::Normal);
}

void UIDefaultButtonView::Select(bool selected)
{
    SetState(selected ? State::Selected : State::Normal);
}

void UIIconButtonView::SetState(State s)
{
    state = s;
    ShowState(states, visible, s);
    // With hideIconOnDisable set, entering Disabled hides the icon and any other state brings it
    // back.
    SetShown(icon, visible && (!hideIconOnDisable || s != State::Disabled));
}

void UIIconButtonView::Show(bool value)
{
    visible = value;
    if (value) {
        SetState(state);
        return;
    }
    HideStates(states);
    SetShown(icon, false);
}

void UIIconButtonView::Press(bool pressed)
{
    SetState(pressed ? State::Pressed : State::Normal);
}

void UIIconButtonView::Disable(bool disabled)
{
    SetState(disabled ? State::Disabled : State::Normal);
}

std::string UITextButtonView::text()
{
    UIText* l = label.get();
    return l ? l->text() : std::string();
}

void UITextButtonView::SetText(const std::string& value)
{
    if (UIText* l = label.get())
        l->SetText(value);
}

void UITextButtonView::SetColor(Color value)
{
    if (UIText* l = label.get())
        l->SetColor(value);
}

void UITextButtonView::SetState(State s)
{
    state = s;
    ShowState(states, visible, s);
    SetShown(label, visible && (!hideTextOnDisable || s != State::Disabled));
}

void UITextButtonView::Show(bool value)
{
    visible = value;
    if (value) {
        SetState(state);
        return;
    }
    HideStates(states);
    SetShown(label, false);
}

void UITextButtonView::Press(bool pressed)
{
    SetState(pressed ? State::Pressed : State::Normal);
}

void UITextButtonView::Disable(bool disabled)
{
    // Repeating the current setting does nothing, so the elements are not written again.
    if (disabled && state != State::Disabled)
        SetState(State::Disabled);
    else if (!disabled && state == State::Disabled)
        SetState(State::Normal);
}

} // namespace ui
