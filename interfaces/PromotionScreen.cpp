/*
 * Offers a choice of skills as a centred row of tabs and reports the chosen id. Show stores the
 * offer, lays out and fills the tabs, and starts with the first one selected; OnTab moves the
 * selection and OnDone passes it to the callback.
 */
#include "interfaces/PromotionScreen.h"

#include <utility>

#include "interfaces/HeroScreen.h"
#include "interfaces/ScreenCalls.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Numbers.h"
#include "ui/UITabButtonView.h"

namespace interfaces {

namespace {

// Levels 0, 1 and 2 have names; a level outside that range falls back to "Basic".
const char* LevelTag(int32_t level)
{
    static constexpr const char* kTags[] = {"Basic", "Advanced", "Expert"};
    return level >= 0 && level < 3 ? kTags[level] : kTags[0];
}

} // namespace

void PromotionScreen::Awake()
{
    UIScreen::Awake();
    SetText(headerText, Localizator::GetTextByTag("NewRank"));
    SetText(abilityText, Localizator::GetTextByTag("ChooseAbility"));
}

void PromotionScreen::Start()
{
    for (const auto& t : tabs)
        if (ui::UITabButton* tab = t.get())
            tab->onClicked.Add(this, &PromotionScreen::OnTab);
    if (ui::UIButton* b = doneButton.get())
        b->onClicked.Add(this, &PromotionScreen::OnDone);
    Caption(doneButton, Localizator::GetTextByTag("Done"));
}

void PromotionScreen::Show(const std::string& rank, std::vector<gamedata::PlayerDataProvider::PlayerSkillInfo> offered,
                           Callback done)
{
    ScreenCalls::Note("PromotionScreen::Show");
    skills = std::move(offered);
    callback = std::move(done);
    SetText(dialogText, platform::Format(Localizator::GetTextByTag("PromotionDialog"), {rank}));
    // Must follow the assignment of skills, because it ends in SelectTab, which reads their count.
    SetTabsCount(static_cast<int32_t>(skills.size()));
    // Stops at the shorter of the two lists, so skills beyond the last tab are not shown.
    for (size_t i = 0; i < skills.size() && i < tabs.size(); ++i)
        if (ui::UITabButton* tab = tabs[i].get())
            if (auto* look = dynamic_cast<ui::UISkillTabView*>(tab->view.get())) {
                const IconPicture icon = FindIcon(skills[i].icon);
                look->SetParams(icon.texture, Text(skills[i].tag), Text(LevelTag(skills[i].level)));
                SetIcon(look->iconView.get(), icon);
            }
    Show();
}

void PromotionScreen::SetTabsCount(int32_t n)
{
    // An even count straddles the centre by half a step.
    platform::Vector3 start = elementsLocation - elementsOffset * static_cast<float>(n / 2);
    // With 3 tabs the integer half is 1, giving offsets -1, 0 and 1 around the centre. With 4 it
    // is 2, and the half step moves the start to -1.5, giving -1.5, -0.5, 0.5 and 1.5.
    if (n % 2 == 0)
        start = start + elementsOffset / 2.0f;
    for (size_t i = 0; i < tabs.size(); ++i) {
        ui::UITabButton* tab = tabs[i].get();
        if (!tab)
            continue;
        const bool used = static_cast<int32_t>(i) < n;
        if (used)
            tab->SetLocalPosition(start + elementsOffset * static_cast<float>(i));
        // Tabs past the offer are disabled and keep their old position.
        tab->SetDisable(!used);
    }
    SelectTab(0);
}

void PromotionScreen::SelectTab(int32_t index)
{
    selected = index;
    for (size_t i = 0; i < tabs.size() && i < skills.size(); ++i)
        if (ui::UITabButton* tab = tabs[i].get())
            tab->SetSelected(static_cast<int32_t>(i) == index);
}

void PromotionScreen::OnTab(ui::UITabButton* tab)
{
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].get() == tab)
            SelectTab(static_cast<int32_t>(i));
}

void PromotionScreen::OnDone(ui::UIButton*)
{
    // Runs a copy, as the callback may call Show and replace the stored one. Without a callback
    // Done does nothing, and the screen stays up.
    Callback run = static_cast<const Callback&>(callback);
    if (!run)
        return;
    // With nothing offered the promotion completes without a skill; a selection past the offer reads none.
    const bool chosen = selected >= 0 && selected < static_cast<int32_t>(skills.size());
    run(this, chosen ? skills[static_cast<size_t>(selected)].id : NO_SKILL);
}

} // namespace interfaces
