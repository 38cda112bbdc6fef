/*
 * Fills the battle result and lets the player close it. Start wires the button and sets the fixed
 * captions; SetStatistics writes everything that depends on the battle and can be called again for
 * another one. It does not open the screen. The done button carries state between the two: a press
 * disables it, and the next SetStatistics enables it again.
 */
#include "interfaces/StatisticsScreen.h"

#include <algorithm>

#include "interfaces/ScreenCalls.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Numbers.h"

namespace interfaces {

void StatisticsScreen::Start()
{
    if (ui::UIButton* b = doneButton.get())
        b->onClicked.Add(this, &StatisticsScreen::OnDone);
    Caption(doneButton, Localizator::GetTextByTag("Ok"));
    SetText(playerLossesLabel, Localizator::GetTextByTag("PlayersLosses"));
    SetText(emenyLossesLabel, Localizator::GetTextByTag("EnemysLosses"));
    if (ui::UIParamField* f = scoreParam.get())
        f->SetTitle(ParamTitle(Localizator::GetTextByTag("Score")));
    if (ui::UIParamField* f = expParam.get())
        f->SetTitle(ParamTitle(Localizator::GetTextByTag("Exp")));
}

void StatisticsScreen::OnDone(ui::UIButton* button)
{
    // Once: a second press would leave the scene twice.
    button->SetDisable(true);
    Close();
}

void StatisticsScreen::SetStatistics(bool victory, int32_t score, int32_t exp,
                                     const std::vector<gamedata::SquadInfo>& playerLosses,
                                     const std::vector<gamedata::SquadInfo>& enemyLosses)
{
    ScreenCalls::Note("StatisticsScreen::SetStatistics");
    // Undoes the disabling in OnDone; without it a screen used for a second battle could not be
    // closed by its button.
    if (ui::UIButton* b = doneButton.get())
        b->SetDisable(false);
    if (ui::UIIndicator* banner = bannerView.get())
        banner->SetState(victory ? VICTORY_STATE : DEFEAT_STATE);
    SetText(headerLabel, Text(victory ? VICTORY : DEFEAT));
    SetUnitsSlotsInfo(playerUnitsSlots, playerLosses);
    SetUnitsSlotsInfo(enemyUnitsSlots, enemyLosses);
    // Only the upper end is limited: 120000 is shown as 99999, while a negative score is printed
    // as it is.
    if (ui::UIParamField* f = scoreParam.get())
        f->SetValue(platform::FormatInt(std::min(score, MAX_VALUE)));
    // A gain carries a plus sign and the same limit: 250 reads +250 and 120000 reads +99999. Zero
    // and negative values both read 0.
    if (ui::UIParamField* f = expParam.get())
        f->SetValue(exp <= 0 ? std::string("0") : "+" + platform::FormatInt(std::min(exp, MAX_VALUE)));
}

void StatisticsScreen::SetUnitsSlotsInfo(const std::vector<platform::Ref<ui::UIUnitSlotView>>& slots,
                                         const std::vector<gamedata::SquadInfo>& info)
{
    for (size_t i = 0; i < slots.size(); ++i) {
        ui::UIUnitSlotView* slot = slots[i].get();
        if (!slot)
            continue;
        if (i < info.size())
            slot->SetValues(static_cast<int32_t>(info[i].kind), info[i].amount);
        else
            slot->SetEmpty();
    }
}

} // namespace interfaces
