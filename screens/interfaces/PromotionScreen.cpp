/*
 * Keeps the offered skills and the index of the chosen one, and turns that index into a skill id
 * when the player confirms.
 */
#include "screens/interfaces/PromotionScreen.h"

#include <utility>

#include "screens/interfaces/ScreenConventions.h"

namespace screens {

void PromotionScreen::Start()
{
    if (ui::UIButton* b = doneButton.get())
        b->onClicked.Add(this, &PromotionScreen::OnDone);
    Caption(doneButton, Localizator::GetTextByTag("Done"));
}

void PromotionScreen::Show(const std::string& rank, std::vector<gamedata::PlayerDataProvider::PlayerSkillInfo> offered,
                           Callback done)
{
    skills = std::move(offered);
    callback = std::move(done);
    // The index must restart with each list, since the previous choice may lie beyond a shorter
    // one.
    selected = 0;
    Show();
}

void PromotionScreen::SelectTab(int32_t tab)
{
    // An index outside the list leaves the choice as it was, which keeps OnDone's lookup in range:
    // with three skills, 0 to 2 are accepted and 3 is ignored.
    if (tab >= 0 && tab < static_cast<int32_t>(skills.size()))
        selected = tab;
}

void PromotionScreen::OnDone(ui::UIButton*)
{
    Callback run = static_cast<const Callback&>(callback);
    if (!run)
        return;
    // With nothing offered the promotion completes without a skill.
    run(this, skills.empty() ? -1 : skills[static_cast<size_t>(selected)].id);
}

} // namespace screens
