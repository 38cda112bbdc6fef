/*
 * Keeps the two flags and one scale: Show and Disable store their flag and drop a pressed scale,
 * while Press changes the scale alone, whatever the flags say.
 */
#include "ui/UIScaleButtonView.h"

namespace ui {

void UIScaleButtonView::SetScale(float value)
{
    if (platform::Node* t = elementTransform.get())
        t->SetLocalScale(Vector3(value));
}

void UIScaleButtonView::Show(bool visible)
{
    isVisible = visible;
    SetScale(defaultScale);
}

void UIScaleButtonView::Disable(bool disabled)
{
    isDisabled = disabled;
    SetScale(defaultScale);
}

void UIScaleButtonView::Press(bool pressed)
{
    SetScale(pressed ? pressedScale : defaultScale);
}

} // namespace ui
