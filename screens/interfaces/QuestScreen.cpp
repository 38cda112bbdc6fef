/*
 * Drives the quest, reward, treasure and signpost dialogs, the first three of which answer through
 * a callback stored by Show. The quest and reward dialogs run it from the button and stay up, so
 * closing is left to others. The treasure dialog runs it from Close instead, so whatever closes it
 * through that method also delivers the reward.
 */
#include "screens/interfaces/QuestScreen.h"

#include <utility>

#include "screens/interfaces/ScreenConventions.h"

namespace screens {

void QuestScreen::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &QuestScreen::OnClose);
    if (ui::UIButton* b = doneButton.get())
        b->onClicked.Add(this, &QuestScreen::OnDone);
    Caption(doneButton, Localizator::GetTextByTag("Ok"));
}

void QuestScreen::Show(VillageModel* village, gamedata::PlayerDataProvider*, Callback onQuestCompleted)
{
    model = village;
    onQuestCompletedCallback = std::move(onQuestCompleted);
    Show();
}

void QuestScreen::OnDone(ui::UIButton*)
{
    if (Callback run = static_cast<const Callback&>(onQuestCompletedCallback))
        run(this);
}

void RewardScreen::Start()
{
    if (ui::UIButton* b = doneButton.get())
        b->onClicked.Add(this, &RewardScreen::OnDone);
    Caption(doneButton, Localizator::GetTextByTag("Ok"));
}

void RewardScreen::Show(const Reward& reward, gamedata::PlayerDataProvider*, Callback done)
{
    // The reward is kept by value, so the caller's object need not outlive this call.
    stored = reward;
    callback = std::move(done);
    Show();
}

void RewardScreen::OnDone(ui::UIButton*)
{
    // The callback receives a reference to the stored reward, so showing this screen again from
    // inside it changes what that reference reads.
    if (Callback run = static_cast<const Callback&>(callback))
        run(this, stored);
}

void TreasureScreen::Start()
{
    if (ui::UIButton* b = doneButton.get())
        b->onClicked.Add(this, &TreasureScreen::OnDone);
    Caption(doneButton, Localizator::GetTextByTag("Ok"));
}

void TreasureScreen::Show(const std::string&, const Reward& reward, gamedata::PlayerDataProvider*, Callback done)
{
    stored = reward;
    callback = std::move(done);
    Show();
}

void TreasureScreen::Close()
{
    // The callback comes first, so the reward is handed over before the close is reported.
    if (Callback run = static_cast<const Callback&>(callback))
        run(this, stored);
    UIScreen::Close();
}

void PointerScreen::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &PointerScreen::OnClose);
}

void PointerScreen::Show(PointerModel*)
{
    Show();
}

} // namespace screens
