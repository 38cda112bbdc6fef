#pragma once

// The tab looks: a normal and a selected background, and in most a caption or an icon. V, D and S below are each
// look's own visible, disabled and selected flags. Tabs never release a press, so none of these reacts to Press.

#include <string>

#include "platform/Curve.h"
#include "ui/UIButtonView.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace ui {

// normal shows when V and not S, selected when V and S. No disabled look.
class UITabButtonView : public UIButtonView
{
    PLATFORM_COMPONENT(UITabButtonView)
public:
    platform::Ref<UIElement> normal;
    platform::Ref<UIElement> selected;

    void Show(bool visible) override;
    void Select(bool value) override;

private:
    void Redraw();

    bool isSelected = false;
    bool isVisible = false;
};

// An icon shown whenever V, over normal and selected backgrounds that both go while disabled.
class UIIconTabView : public UIButtonView
{
    PLATFORM_COMPONENT(UIIconTabView)
public:
    platform::Ref<UIElement> icon;
    platform::Ref<UIElement> normal;
    platform::Ref<UIElement> selected;

    void Show(bool visible) override;
    void Disable(bool value) override;
    void Select(bool value) override;

private:
    void Redraw();

    bool isSelected = false;
    bool isDisabled = false;
    bool isVisible = false;
};

// A caption tab. With dynamicTextColor the caption takes selectedColor while selected and normalColor otherwise
// (set by Show and Select only); the disabled element may be empty.
class UITextTabButtonView : public UIButtonView
{
    PLATFORM_COMPONENT(UITextTabButtonView)
public:
    platform::Ref<UIElement> normal;
    platform::Ref<UIElement> selected;
    platform::Ref<UIElement> disabled;
    platform::Ref<UIText> textLabel;
    bool dynamicTextColor = false;
    Color normalColor = Color::White();
    Color selectedColor = Color::White();

    using UIButtonView::SetParams;
    void Show(bool visible) override;
    void Select(bool value) override;
    void Disable(bool value) override;
    void SetParams(const std::string& text) override;

private:
    void RedrawBackgrounds();
    void RedrawColor();

    bool isSelected = false;
    bool isVisible = false;
    bool isDisabled = false;
};

// A skill tab: backgrounds as in the icon tab, plus title, level and icon that go while disabled.
class UISkillTabView : public UIButtonView
{
    PLATFORM_COMPONENT(UISkillTabView)
public:
    platform::Ref<UIElement> defaultView;
    platform::Ref<UIElement> selectedView;
    platform::Ref<UIText> titleView;
    platform::Ref<UIText> levelView;
    platform::Ref<UIView> iconView;

    // What its part layout binds.
    template <class V> void fields(V& v)
    {
        v("defaultView", defaultView);
        v("selectedView", selectedView);
        v("iconView", iconView);
        v("titleView", titleView);
        v("levelView", levelView);
    }

    void Show(bool visible) override;
    void Disable(bool value) override;
    // Redraws the two backgrounds only.
    void Select(bool value) override;
    using UIButtonView::SetParams;
    // The screens call this one directly; it is no look operation.
    void SetParams(TexturePointer icon, const std::string& title, const std::string& level);

private:
    void RedrawBackgrounds();
    void Redraw();

    bool isVisible = false;
    bool isDisabled = false;
    bool isSelected = false;
};

// A caption tab that pulses when selected: animatedElement's scale follows the curve from 0 to 1 over animationTime
// seconds of scaled time, so the pulse freezes while the game is paused.
class UIAnimatedTextTabButtonView : public UIButtonView
{
    PLATFORM_COMPONENT(UIAnimatedTextTabButtonView)
public:
    platform::Ref<UIElement> normal;
    platform::Ref<UIElement> selected;
    platform::Ref<UIText> textLabel;
    platform::Ref<platform::Node> animatedElement;
    platform::AnimationCurve scaleAnimationCurve;
    float animationTime = 0.1f;

    // Stops a pulse and puts the scale back to one.
    void Show(bool visible) override;
    // Starts a pulse when selected.
    void Select(bool value) override;
    void Disable(bool value) override;
    void Animate() { animationTimer = animationTime; }
    using UIButtonView::SetParams;
    void SetParams(const std::string& text) override;

    float timer() const { return animationTimer; }

    PLATFORM_METHODS(UIButtonView, PLATFORM_METHOD(Animate))

protected:
    void Update() override;

private:
    void Redraw();

    bool isSelected = false;
    bool isVisible = false;
    bool isDisabled = false;
    float animationTimer = 0.0f;
};

} // namespace ui
