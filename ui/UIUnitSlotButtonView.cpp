/*
 * Adds a slot's content to the scaling button look. The base's Show and Disable run first because
 * RedrawContent reads the inherited flags. An iconView that is empty or not a Preview makes
 * preview() null, and dragging then does nothing.
 */
#include "ui/UIUnitSlotButtonView.h"

namespace ui {

void UIUnitSlotButtonView::RedrawContent()
{
    SetShown(textView, isVisible && !isDisabled);
    SetShown(iconView, isVisible && !isDisabled);
}

void UIUnitSlotButtonView::Show(bool visible)
{
    UIScaleButtonView::Show(visible);
    SetShown(borderView, isVisible);
    SetShown(backgroundView, isVisible);
    RedrawContent();
}

void UIUnitSlotButtonView::Disable(bool value)
{
    UIScaleButtonView::Disable(value);
    RedrawContent();
}

void UIUnitSlotButtonView::Drag(Vector3 point)
{
    UIView* border = borderView.get();
    // A border at z 2 puts the picture at 1.95; the point's own z is ignored.
    if (Preview* p = preview(); p && border)
        p->Move(Vector3(point.x, point.y, border->position().z - OFFSET_DEPTH));
}

void UIUnitSlotButtonView::Release()
{
    if (Preview* p = preview())
        p->Reset();
}

void UIUnitSlotButtonView::SetParams(const std::string& text, int32_t kind)
{
    if (UIText* t = textView.get())
        t->SetText(text);
    if (Preview* p = preview())
        p->SetElement(kind);
}

} // namespace ui
