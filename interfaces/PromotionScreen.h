#pragma once

// The new rank's dialog, modal in the world HUD: the player picks one of the offered skills. It cannot be dismissed;
// Done reports the choice and the player controller closes it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/PlayerDataProvider.h"
#include "platform/Maths.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"
#include "ui/UITabButton.h"
#include "ui/UIText.h"

namespace interfaces {

class PromotionScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(PromotionScreen)
public:
    // The id Done reports when nothing was offered: the promotion completes without a skill.
    static constexpr int32_t NO_SKILL = -1;
    using Callback = std::function<void(PromotionScreen*, int32_t skillId)>;
    static constexpr const char* NEW_RANK = "NewRank";
    static constexpr const char* PROMOTION_DIALOG = "PromotionDialog";
    static constexpr const char* CHOOSE_ABILITY = "ChooseAbility";
    static constexpr const char* DONE = "Done";

    platform::Ref<ui::UIText> headerText;
    platform::Ref<ui::UIText> dialogText;
    platform::Ref<ui::UIText> abilityText;
    platform::Ref<ui::UIButton> doneButton;
    // One per offered skill at most; their looks are skill tabs.
    std::vector<platform::Ref<ui::UITabButton>> tabs;
    // The centre of the row of tabs, in the screen's local space, and the step from one tab to the next.
    platform::Vector3 elementsLocation{0.0f};
    platform::Vector3 elementsOffset{0.0f};

    template <class V> void fields(V& v)
    {
        v("headerText", headerText);
        v("dialogText", dialogText);
        v("abilityText", abilityText);
        v("doneButton", doneButton);
        v("tabs", tabs);
        v("elementsLocation", elementsLocation);
        v("elementsOffset", elementsOffset);
    }

    // rank comes localised.
    void Show(const std::string& rank, std::vector<gamedata::PlayerDataProvider::PlayerSkillInfo> skills,
              Callback callback);
    // Centres the first count tabs on elementsLocation and enables them, disables the rest, selects the first.
    void SetTabsCount(int32_t count);
    void SelectTab(int32_t index);
    int32_t selectedTab() const { return selected; }

    using ui::UIScreen::Show;

protected:
    bool handleEscapeButton() override { return false; }
    void Awake() override;
    void Start() override;

private:
    void OnDone(ui::UIButton*);
    void OnTab(ui::UITabButton* tab);

    std::vector<gamedata::PlayerDataProvider::PlayerSkillInfo> skills;
    platform::NotCloned<Callback> callback;
    int32_t selected = 0;
};

} // namespace interfaces
