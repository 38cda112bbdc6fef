#pragma once

// The scaling looks that swap a normal element for a disabled one (and, for the toggle, a selected one). V and D
// below are the visible and disabled flags of the scale base, S the toggle's selected flag.

#include <string>

#include "ui/UIIndicator.h"
#include "ui/UIScaleButtonView.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace ui {

// normal shows when V and not D, disabled (may be empty) when V and D.
class UIDynamicButtonView : public UIScaleButtonView
{
    PLATFORM_COMPONENT(UIDynamicButtonView)
public:
    platform::Ref<UIElement> normal;
    platform::Ref<UIElement> disabled;

    void Show(bool visible) override;
    void Disable(bool value) override;

private:
    void Redraw();
};

// An icon over normal and disabled backgrounds. With a disabled element the icon stays up when disabled (Disable
// leaves it as Show set it); without one the icon itself goes with the disabled state.
class UIDynamicIconButtonView : public UIScaleButtonView
{
    PLATFORM_COMPONENT(UIDynamicIconButtonView)
public:
    platform::Ref<UIElement> icon;
    platform::Ref<UIElement> normal;
    platform::Ref<UIElement> disabled;

    void Show(bool visible) override;
    void Disable(bool value) override;

private:
    void Redraw();
};

// An indicator whose state the owner picks with SetParams (integer), as the sound switch does for on and off.
class UIDynamicIndicatorButton : public UIScaleButtonView
{
    PLATFORM_COMPONENT(UIDynamicIndicatorButton)
public:
    platform::Ref<UIIndicator> content;

    using UIButtonView::SetParams;
    void Show(bool visible) override;
    void Disable(bool value) override;
    void SetParams(int32_t value) override;
};

// A sub-button of the fold-out menu: its icon is set through SetParams (texture) and does not react to Disable.
class UIDynamicMenuButtonView : public UIScaleButtonView
{
    PLATFORM_COMPONENT(UIDynamicMenuButtonView)
public:
    // May be empty.
    platform::Ref<UIView> view;

    using UIButtonView::SetParams;
    void Show(bool visible) override;
    void SetParams(TexturePointer texture) override;
};

// A caption over normal and disabled backgrounds; hideOnDisable takes the caption away with the disabled state.
class UIDynamicTextButtonView : public UIScaleButtonView
{
    PLATFORM_COMPONENT(UIDynamicTextButtonView)
public:
    platform::Ref<UIElement> normal;
    platform::Ref<UIElement> disabled;
    platform::Ref<UIText> textView;
    bool hideOnDisable = false;

    using UIButtonView::SetParams;
    void Show(bool visible) override;
    void Disable(bool value) override;
    void SetParams(const std::string& text) override;

private:
    void Redraw();
};

// A switch with normal and selected backgrounds; while selected it does not grow on a press unless scaleOnSelected.
class UIDynamicToggleButton : public UIScaleButtonView
{
    PLATFORM_COMPONENT(UIDynamicToggleButton)
public:
    platform::Ref<UIElement> normal;
    platform::Ref<UIElement> selected;
    // May be empty.
    platform::Ref<UIElement> icon;
    bool scaleOnSelected = false;

    void Show(bool visible) override;
    void Disable(bool value) override;
    // Redraws the two backgrounds only; the icon keeps its state.
    void Select(bool value) override;
    void Press(bool pressed) override;

private:
    void RedrawBackgrounds();

    bool isSelected = false;
};

} // namespace ui
