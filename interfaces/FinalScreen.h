#pragma once

// The last screen of a scenario: the defeat content with its title, or the victory content with the kind of victory,
// the score and the highscore ladder with the new entry marked. Done runs the stored callback; the back key does
// nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Maths.h"
#include "ui/UIBackgroundEffect.h"
#include "ui/UIButton.h"
#include "ui/UIIndicator.h"
#include "ui/UIParamField.h"
#include "ui/UIScreen.h"
#include "ui/UIText.h"

namespace interfaces {

class FinalScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(FinalScreen)
public:
    static constexpr int32_t VICTORY_STATE = 0;
    static constexpr int32_t DEFEAT_STATE = 1;
    static constexpr int32_t MAX_SCORE = 99999999;
    static constexpr const char* EMPTY = "...";

    platform::Ref<ui::UIButton> doneButton;
    platform::Ref<ui::UIIndicator> contentType;
    // Spelled so in the design.
    platform::Ref<ui::UIText> defaeatTitle;
    platform::Ref<ui::UIText> victoryTitle;
    // 0 the villain was beaten, 1 the capital fell.
    platform::Ref<ui::UIIndicator> victoryType;
    // The line each kind of victory shows in its state of victoryType, captioned with its tag at the first frame.
    static constexpr std::array<const char*, 2> VICTORY_TYPE_TAGS = {"VictoryMorthaneBeaten", "VictoryCapitalTaken"};
    std::vector<platform::Ref<ui::UIText>> victoryTypeTexts;
    platform::Ref<ui::UIParamField> scoreField;
    // One row per ladder place, top first. Spelled so in the design.
    std::vector<platform::Ref<ui::UIParamField>> laderFields;
    platform::Color defaultColor = platform::Color::White();
    platform::Color highlightColor{1.0f, 0.85f, 0.3f, 1.0f};

    template <class V> void fields(V& v)
    {
        v("doneButton", doneButton);
        v("contentType", contentType);
        v("victoryTitle", victoryTitle);
        v("victoryType", victoryType);
        v("victoryTypeTexts", victoryTypeTexts);
        v("scoreField", scoreField);
        v("laderFields", laderFields);
        v("defaeatTitle", defaeatTitle);
        v("defaultColor", defaultColor);
        v("highlightColor", highlightColor);
    }

    platform::Ref<ui::UIBackgroundEffect> backgroundEffect;

    // Once, by the final scene.
    void Init();
    // Defeat.
    void Show(const std::string& title, std::function<void()> callback);
    // Victory; highlight is the ladder row of the new score, -1 for none.
    void Show(const std::string& title, int32_t type, int32_t score, const std::vector<int32_t>& scores,
              int32_t highlight, std::function<void()> callback);
    // Disables Done; the callback runs when the disappear animation ends, or at once without one.
    void Hide(std::function<void()> callback);

    using ui::UIScreen::Show;

protected:
    bool handleEscapeButton() override { return false; }
    void Start() override;

private:
    void OnDone(ui::UIButton*);

    platform::NotCloned<std::function<void()>> callback;
    bool initiated = false;
};

} // namespace interfaces
