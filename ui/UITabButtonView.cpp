/*
 * Decides which elements of a tab are shown. Each look stores the flag it is given and works out
 * visibility afresh from all the flags it keeps, so Show, Select and Disable may come in any order
 * and leave the same elements shown. Since isVisible starts false, a Select or Disable that comes
 * before Show(true) hides the elements it redraws. The pulse of the animated look is the exception
 * to free ordering, because Show cancels it.
 */
#include "ui/UITabButtonView.h"

#include "platform/Time.h"

namespace ui {

void UITabButtonView::Redraw()
{
    SetShown(normal, isVisible && !isSelected);
    SetShown(selected, isVisible && isSelected);
}

void UITabButtonView::Show(bool visible)
{
    isVisible = visible;
    Redraw();
}

void UITabButtonView::Select(bool value)
{
    isSelected = value;
    Redraw();
}

void UIIconTabView::Redraw()
{
    SetShown(icon, isVisible);
    SetShown(normal, isVisible && !isDisabled && !isSelected);
    SetShown(selected, isVisible && !isDisabled && isSelected);
}

void UIIconTabView::Show(bool visible)
{
    isVisible = visible;
    Redraw();
}

void UIIconTabView::Disable(bool value)
{
    isDisabled = value;
    Redraw();
}

void UIIconTabView::Select(bool value)
{
    isSelected = value;
    Redraw();
}

void UITextTabButtonView::RedrawBackgrounds()
{
    // While the tab is visible exactly one of the three is shown, and disabled wins: a tab both
    // selected and disabled shows only the disabled element.
    SetShown(normal, isVisible && !isSelected && !isDisabled);
    SetShown(selected, isVisible && isSelected && !isDisabled);
    SetShown(disabled, isVisible && isDisabled);
}

void UITextTabButtonView::RedrawColor()
{
    // The colour depends on selection and not on isDisabled, so Disable has no need to call this.
    // A hidden label is coloured too and already has its colour when it reappears.
    if (UIText* label = textLabel.get(); label && dynamicTextColor)
        label->SetColor(isSelected ? selectedColor : normalColor);
}

void UITextTabButtonView::Show(bool visible)
{
    isVisible = visible;
    RedrawBackgrounds();
    RedrawColor();
    SetShown(textLabel, isVisible && !isDisabled);
}

void UITextTabButtonView::Select(bool value)
{
    isSelected = value;
    RedrawBackgrounds();
    RedrawColor();
}

void UITextTabButtonView::Disable(bool value)
{
    isDisabled = value;
    SetShown(textLabel, isVisible && !isDisabled);
    RedrawBackgrounds();
}

void UITextTabButtonView::SetParams(const std::string& text)
{
    if (UIText* label = textLabel.get())
        label->SetText(text);
}

void UISkillTabView::RedrawBackgrounds()
{
    SetShown(defaultView, isVisible && !isDisabled && !isSelected);
    SetShown(selectedView, isVisible && !isDisabled && isSelected);
}

void UISkillTabView::Redraw()
{
    RedrawBackgrounds();
    SetShown(titleView, isVisible && !isDisabled);
    SetShown(levelView, isVisible && !isDisabled);
    SetShown(iconView, isVisible && !isDisabled);
}

void UISkillTabView::Show(bool visible)
{
    isVisible = visible;
    Redraw();
}

void UISkillTabView::Disable(bool value)
{
    isDisabled = value;
    Redraw();
}

void UISkillTabView::Select(bool value)
{
    isSelected = value;
    // Title, level and icon do not depend on isSelected, so only the backgrounds can change here.
    RedrawBackgrounds();
}

void UISkillTabView::SetParams(TexturePointer icon, const std::string& title, const std::string& level)
{
    if (UIView* i = iconView.get())
        i->SetTexture(std::move(icon));
    if (UIText* t = titleView.get())
        t->SetText(title);
    if (UIText* l = levelView.get())
        l->SetText(level);
}

void UIAnimatedTextTabButtonView::Redraw()
{
    SetShown(textLabel, isVisible && !isDisabled);
    SetShown(normal, isVisible && !isSelected && !isDisabled);
    SetShown(selected, isVisible && isSelected && !isDisabled);
}

void UIAnimatedTextTabButtonView::Show(bool visible)
{
    isVisible = visible;
    Redraw();
    if (platform::Node* n = animatedElement.get())
        n->SetLocalScale(Vector3(1.0f));
    // This happens for Show(false) and for a repeated Show(true) as well, so a Select(true) meant
    // to pulse has to come after Show.
    animationTimer = 0.0f;
}

void UIAnimatedTextTabButtonView::Select(bool value)
{
    isSelected = value;
    SetShown(normal, isVisible && !isSelected && !isDisabled);
    SetShown(selected, isVisible && isSelected && !isDisabled);
    // There is no check for a change: selecting a selected tab restarts the pulse. Deselecting
    // leaves a running pulse to finish.
    if (isSelected)
        animationTimer = animationTime;
}

void UIAnimatedTextTabButtonView::Disable(bool value)
{
    isDisabled = value;
    Redraw();
}

void UIAnimatedTextTabButtonView::SetParams(const std::string& text)
{
    if (UIText* label = textLabel.get())
        label->SetText(text);
}

void UIAnimatedTextTabButtonView::Update()
{
    // Zero or less means that no pulse is running. A pulse started with an animationTime of 0 ends
    // here too, before the division below.
    if (animationTimer <= 0.0f)
        return;
    // With an animationTime of 0.1 and frames of 0.04 seconds the timer goes 0.06, 0.02, -0.02 and
    // the curve is read at 0.4, 0.8 and 1.2.
    animationTimer -= platform::Time::deltaTime();
    // On the last step the argument passes 1, where the curve holds its last key.
    if (platform::Node* n = animatedElement.get())
        n->SetLocalScale(Vector3(scaleAnimationCurve.Evaluate(1.0f - animationTimer / animationTime)));
}

} // namespace ui
