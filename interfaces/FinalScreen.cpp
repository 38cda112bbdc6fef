/*
 * Shows the end of a scenario in one of two forms and passes on the player's Done. Both Show
 * overloads store the callback, fill their own title and switch the content before the inherited
 * Show runs. Init must be called for Done to react, while Start sets the fixed captions. Hide
 * takes a callback of its own, separate from the stored one.
 */
#include "interfaces/FinalScreen.h"

#include <algorithm>
#include <utility>

#include "interfaces/ScreenCalls.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "ui/UIManager.h"

namespace interfaces {

namespace {
// Limits the top only: 100000000 becomes 99999999, while a negative value passes unchanged.
std::string Capped(int32_t value)
{
    return platform::FormatInt(std::min(value, FinalScreen::MAX_SCORE));
}
} // namespace

void FinalScreen::Init()
{
    // A second pass would add OnDone to the button again, and one click could then run the
    // callback twice.
    if (initiated)
        return;
    initiated = true;
    if (ui::UIButton* done = doneButton.get())
        done->onClicked.Add(this, &FinalScreen::OnDone);
    ui::UIManager* manager = ui::UIManager::current();
    if (ui::UIBackgroundEffect* effect = backgroundEffect.get(); effect && manager)
        effect->Init(platform::Camera::main(), manager->uiCamera.get());
}

void FinalScreen::Start()
{
    Caption(doneButton, Localizator::GetTextByTag("Ok"));
    // Stops at the shorter list, so with two tags a third text is left as it is.
    for (size_t i = 0; i < victoryTypeTexts.size() && i < VICTORY_TYPE_TAGS.size(); ++i)
        SetText(victoryTypeTexts[i], Localizator::GetTextByTag(VICTORY_TYPE_TAGS[i]));
}

void FinalScreen::OnDone(ui::UIButton*)
{
    // A copy runs, so the callback may call Show and replace the stored one meanwhile.
    if (std::function<void()> run = static_cast<const std::function<void()>&>(callback))
        run();
}

void FinalScreen::Show(const std::string& title, std::function<void()> done)
{
    ScreenCalls::Note("FinalScreen::Show");
    callback = std::move(done);
    SetText(defaeatTitle, title);
    if (ui::UIIndicator* content = contentType.get())
        content->SetState(DEFEAT_STATE);
    Show();
}

void FinalScreen::Show(const std::string& title, int32_t type, int32_t score, const std::vector<int32_t>& scores,
                       int32_t highlight, std::function<void()> done)
{
    ScreenCalls::Note("FinalScreen::Show");
    callback = std::move(done);
    SetText(victoryTitle, title);
    if (ui::UIIndicator* content = contentType.get())
        content->SetState(VICTORY_STATE);
    if (ui::UIIndicator* kind = victoryType.get())
        kind->SetState(type);
    if (ui::UIParamField* field = scoreField.get()) {
        field->SetTitle(Localizator::GetTextByTag("YourScore"));
        field->SetValue(Capped(score));
    }
    // With five rows and three scores, rows 0 to 2 show scores and rows 3 and 4 the placeholder,
    // which also overwrites values from an earlier Show. Scores beyond the last row are not shown.
    for (size_t k = 0; k < laderFields.size(); ++k) {
        ui::UIParamField* row = laderFields[k].get();
        if (!row)
            continue;
        if (k < scores.size())
            row->SetValue(Capped(scores[k]), static_cast<int32_t>(k) == highlight ? highlightColor : defaultColor);
        else
            row->SetValue(EMPTY, defaultColor);
    }
    Show();
}

void FinalScreen::Hide(std::function<void()> done)
{
    if (ui::UIButton* button = doneButton.get())
        button->SetDisable(true);
    if (ui::UIAnimation* disappear = disappearAnimation.get()) {
        // The callback is moved away here, so the return must keep the test below from looking at
        // it.
        disappear->Play(std::move(done));
        return;
    }
    if (done)
        done();
}

} // namespace interfaces
