/*
 * Draws a skill slot in which disabling hides the content but keeps the background. Both overrides
 * call the base first, because RedrawContent reads the flags it stores.
 */
#include "ui/UISkillButtonView.h"

namespace ui {

void UISkillButtonView::RedrawContent()
{
    SetShown(iconView, isVisible && !isDisabled);
    SetShown(titleText, isVisible && !isDisabled);
    SetShown(levelText, isVisible && !isDisabled);
}

void UISkillButtonView::Show(bool visible)
{
    UIScaleButtonView::Show(visible);
    // Follows visibility alone, so Disable has no need to redraw it.
    SetShown(backgroundView, isVisible);
    RedrawContent();
}

void UISkillButtonView::Disable(bool value)
{
    UIScaleButtonView::Disable(value);
    RedrawContent();
}

void UISkillButtonView::SetParams(TexturePointer icon, const std::string& title, const std::string& level)
{
    if (UIView* i = iconView.get())
        i->SetTexture(std::move(icon));
    if (UIText* t = titleText.get())
        t->SetText(title);
    if (UIText* l = levelText.get())
        l->SetText(level);
}

} // namespace ui
