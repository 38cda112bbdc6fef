#pragma once

// The result of a battle: the banner, both sides' losses, the score and the experience won. Done closes it once; the
// commander leaves the scene when it closes. The back key does nothing.

#include <cstdint>
#include <vector>

#include "gamedata/SquadInfo.h"
#include "ui/UIButton.h"
#include "ui/UIIndicator.h"
#include "ui/UIParamField.h"
#include "ui/UIScreen.h"
#include "ui/UIText.h"
#include "ui/UIUnitSlotView.h"

namespace interfaces {

class StatisticsScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(StatisticsScreen)
public:
    static constexpr int32_t MAX_VALUE = 99999;
    static constexpr int32_t VICTORY_STATE = 0;
    static constexpr int32_t DEFEAT_STATE = 1;
    static constexpr const char* VICTORY = "Victory";
    static constexpr const char* DEFEAT = "Defeat";

    platform::Ref<ui::UIText> headerLabel;
    platform::Ref<ui::UIIndicator> bannerView;
    platform::Ref<ui::UIText> playerLossesLabel;
    std::vector<platform::Ref<ui::UIUnitSlotView>> playerUnitsSlots;
    // Spelled so in the design.
    platform::Ref<ui::UIText> emenyLossesLabel;
    std::vector<platform::Ref<ui::UIUnitSlotView>> enemyUnitsSlots;
    platform::Ref<ui::UIParamField> scoreParam;
    platform::Ref<ui::UIParamField> expParam;
    platform::Ref<ui::UIButton> doneButton;

    template <class V> void fields(V& v)
    {
        v("bannerView", bannerView);
        v("headerLabel", headerLabel);
        v("playerLossesLabel", playerLossesLabel);
        v("emenyLossesLabel", emenyLossesLabel);
        v("playerUnitsSlots", playerUnitsSlots);
        v("enemyUnitsSlots", enemyUnitsSlots);
        v("scoreParam", scoreParam);
        v("expParam", expParam);
        v("doneButton", doneButton);
    }

    // Fills the screen; the commander shows it.
    void SetStatistics(bool victory, int32_t score, int32_t exp, const std::vector<gamedata::SquadInfo>& playerLosses,
                       const std::vector<gamedata::SquadInfo>& enemyLosses);
    // Slot i shows entry i; slots past the list are emptied and entries past the slots left out.
    static void SetUnitsSlotsInfo(const std::vector<platform::Ref<ui::UIUnitSlotView>>& slots,
                                  const std::vector<gamedata::SquadInfo>& info);

    using ui::UIScreen::Show;

protected:
    bool handleEscapeButton() override { return false; }
    void Start() override;

private:
    void OnDone(ui::UIButton* button);
};

} // namespace interfaces
