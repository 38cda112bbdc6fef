#pragma once

// The state-array looks: one element per state, of which the current one shows while the look is visible. Press,
// Disable and Select each replace the state outright, so a press on a disabled look shows Pressed and its release
// Normal; the text look alone keeps a press when it is enabled again.

#include <array>
#include <cstdint>
#include <string>

#include "ui/UIButtonView.h"
#include "ui/UIElement.h"
#include "ui/UIText.h"

namespace ui {

class UIDefaultButtonView : public UIButtonView
{
    PLATFORM_COMPONENT(UIDefaultButtonView)
public:
    enum class State : int32_t
    {
        Normal = 0,
        Pressed = 1,
        Disabled = 2,
        Selected = 3
    };
    static constexpr int32_t STATES = 4;

    // Entries may stay empty.
    std::array<platform::Ref<UIElement>, STATES> states{};
    State state = State::Normal;

    // Shown again, the stored state reappears.
    void Show(bool visible) override;
    void Press(bool pressed) override;
    void Disable(bool disabled) override;
    void Select(bool selected) override;

protected:
    void SetState(State s);

private:
    bool visible = false;
};

// A state array and an icon that may hide with the disabled state.
class UIIconButtonView : public UIButtonView
{
    PLATFORM_COMPONENT(UIIconButtonView)
public:
    enum class State : int32_t
    {
        Normal = 0,
        Pressed = 1,
        Disabled = 2
    };
    static constexpr int32_t STATES = 3;

    platform::Ref<UIElement> icon;
    bool hideIconOnDisable = false;
    std::array<platform::Ref<UIElement>, STATES> states{};
    State state = State::Normal;

    void Show(bool visible) override;
    void Press(bool pressed) override;
    void Disable(bool disabled) override;

protected:
    void SetState(State s);

private:
    bool visible = false;
};

// A state array and a caption. Enabling it again leaves a Pressed state alone; only Disabled returns to Normal.
class UITextButtonView : public UIButtonView
{
    PLATFORM_COMPONENT(UITextButtonView)
public:
    using State = UIIconButtonView::State;
    static constexpr int32_t STATES = 3;

    platform::Ref<UIText> label;
    bool hideTextOnDisable = false;
    std::array<platform::Ref<UIElement>, STATES> states{};
    State state = State::Normal;

    // Empty, and writes ignored, without a label.
    std::string text();
    void SetText(const std::string& value);
    void SetColor(Color value);

    using UIButtonView::SetParams;
    void Show(bool visible) override;
    void Press(bool pressed) override;
    void Disable(bool disabled) override;
    void SetParams(const std::string& value) override { SetText(value); }
    void SetParams(Color value) override { SetColor(value); }

protected:
    void SetState(State s);

private:
    bool visible = false;
};

} // namespace ui
