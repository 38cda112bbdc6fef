#pragma once

// The new rank's dialog, modal in the world HUD: the player picks one of the offered skills. It cannot be dismissed;
// Done reports the choice and the player controller closes it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/PlayerDataProvider.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"

namespace screens {

class PromotionScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(PromotionScreen)
public:
    using Callback = std::function<void(PromotionScreen*, int32_t skillId)>;
    static constexpr const char* NEW_RANK = "NewRank";
    static constexpr const char* PROMOTION_DIALOG = "PromotionDialog";
    static constexpr const char* CHOOSE_ABILITY = "ChooseAbility";
    static constexpr const char* DONE = "Done";

    platform::Ref<ui::UIButton> doneButton;

    // rank comes localised.
    void Show(const std::string& rank, std::vector<gamedata::PlayerDataProvider::PlayerSkillInfo> skills,
              Callback callback);
    void SelectTab(int32_t tab);
    int32_t selectedTab() const { return selected; }

    using ui::UIScreen::Show;

protected:
    bool handleEscapeButton() override { return false; }
    void Start() override;

private:
    void OnDone(ui::UIButton*);

    std::vector<gamedata::PlayerDataProvider::PlayerSkillInfo> skills;
    platform::NotCloned<Callback> callback;
    int32_t selected = 0;
};

} // namespace screens
