#pragma once

// The surrender question of the player's turn, with the ransom when the player can pay one. Yes runs the callback;
// No and the back key close the question.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/UIButton.h"
#include "ui/UIIndicator.h"
#include "ui/UIScreen.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace interfaces {

class SurrenderScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(SurrenderScreen)
public:
    using Callback = std::function<void(SurrenderScreen*)>;
    static constexpr int32_t MONEY_STATE = 0;
    static constexpr int32_t NO_MONEY_STATE = 1;

    platform::Ref<ui::UIButton> confirmButton;
    platform::Ref<ui::UIButton> cancelButton;
    platform::Ref<ui::UIText> headerText;
    // The text of the money state, then that of the no-money state.
    std::array<platform::Ref<ui::UIText>, 2> texts;
    platform::Ref<ui::UIIndicator> content;
    platform::Ref<ui::UIView> iconView;
    platform::Ref<ui::UIText> moneyText;
    float iconOffset = 0.0f;
    float charOffset = 0.0f;

    template <class V> void fields(V& v)
    {
        v("headerText", headerText);
        v("content", content);
        v("texts", texts);
        v("moneyText", moneyText);
        v("iconView", iconView);
        v("iconOffset", iconOffset);
        v("charOffset", charOffset);
        v("confirmButton", confirmButton);
        v("cancelButton", cancelButton);
    }

    // The texts come localised.
    void Show(int32_t money, const std::string& text, Callback confirmCallback);
    void Show(const std::string& text, Callback confirmCallback);
    // The ransom, with the gold icon left of it.
    void SetMoney(int32_t value);

    using ui::UIScreen::Show;

protected:
    void Start() override;

private:
    void OnConfirm(ui::UIButton*);
    void OnCancel(ui::UIButton*) { Close(); }

    platform::NotCloned<Callback> confirmCallback;
};

} // namespace interfaces
