/*
 * Two kinds of slot share the file-local helpers that move and texture the icon and its faded
 * copy. Show and Disable call the base first and then work out which parts appear from isVisible
 * and isDisabled. Drag moves the icon and brings up the copy; Release undoes both.
 */
#include "ui/UIInventorySlotButtonView.h"

namespace ui {

namespace {

void DragIcon(UIView* icon, UIView* fade, Vector3 point, float offset)
{
    // Both views are needed, since the icon's depth is taken from the faded copy; without either
    // the icon stays where it is.
    if (!icon || !fade)
        return;
    // World coordinates: with the copy at z 2 and an offset of -0.05 the icon goes to z 1.95 at
    // the point's x and y.
    icon->SetPosition(Vector3(point.x, point.y, fade->position().z + offset));
}

void ReturnIcon(UIView* icon, UIView* fade)
{
    if (!icon || !fade)
        return;
    // Local coordinates this time, so the icon's resting place has to be x 0, y 0 under its
    // parent.
    icon->SetLocalPosition(Vector3(0.0f, 0.0f, fade->localPosition().z));
}

void SetTextures(UIView* icon, UIView* fade, const TexturePointer& texture)
{
    if (icon)
        icon->SetTexture(texture);
    if (fade)
        fade->SetTexture(texture);
}

} // namespace

void UIInventorySlotButtonView::Show(bool visible)
{
    UIScaleButtonView::Show(visible);
    SetShown(backgroundView, isVisible);
    SetShown(iconView, isVisible && !isDisabled);
    SetShown(fadeView, false);
}

void UIInventorySlotButtonView::Disable(bool value)
{
    UIScaleButtonView::Disable(value);
    SetShown(iconView, isVisible && !isDisabled);
    // The copy goes whether the slot is being disabled or enabled; only Drag brings it up.
    SetShown(fadeView, false);
}

void UIInventorySlotButtonView::Drag(Vector3 point)
{
    DragIcon(iconView.get(), fadeView.get(), point, OFFSET_DEPTH);
    SetShown(fadeView, isVisible);
}

void UIInventorySlotButtonView::Release()
{
    ReturnIcon(iconView.get(), fadeView.get());
    SetShown(fadeView, false);
}

void UIInventorySlotButtonView::SetParams(TexturePointer texture)
{
    SetTextures(iconView.get(), fadeView.get(), texture);
}

void UIItemSlotButtonView::Show(bool visible)
{
    UIScaleButtonView::Show(visible);
    SetShown(background, isVisible);
    SetShown(titleText, isVisible);
    SetShown(iconView, isVisible && !isDisabled);
    SetShown(fadeView, false);
}

void UIItemSlotButtonView::Disable(bool value)
{
    UIScaleButtonView::Disable(value);
    SetShown(iconView, isVisible && !isDisabled);
    SetShown(fadeView, false);
}

void UIItemSlotButtonView::Select(bool selected)
{
    // The indicator stores the state even while it is not shown, so a selection made then appears
    // at the next show.
    if (UIIndicator* b = background.get())
        b->SetState(selected ? 1 : 0);
}

void UIItemSlotButtonView::Drag(Vector3 point)
{
    DragIcon(iconView.get(), fadeView.get(), point, OFFSET_DEPTH);
    SetShown(fadeView, isVisible);
}

void UIItemSlotButtonView::Release()
{
    ReturnIcon(iconView.get(), fadeView.get());
    SetShown(fadeView, false);
}

void UIItemSlotButtonView::SetParams(TexturePointer texture)
{
    SetTextures(iconView.get(), fadeView.get(), texture);
}

void UIItemSlotButtonView::SetParams(const std::string& text)
{
    if (UIText* t = titleText.get())
        t->SetText(text);
}

} // namespace ui
