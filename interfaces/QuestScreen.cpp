/*
 * Fills the quest, reward, treasure and signpost screens and opens them. Show chooses the look
 * from the quest's or reward's type, writes the matching texts, and calls the inherited Show last,
 * so that the panel opens already filled. The quest, reward and treasure screens keep their
 * callback from Show until Ok is pressed; the data provider is used only during the call. Ok
 * closes the treasure screen, while the quest and reward screens stay up for their callback to
 * deal with.
 */
#include "interfaces/QuestScreen.h"

#include <array>
#include <optional>
#include <utility>

#include "interfaces/ScreenCalls.h"
#include "interfaces/ScreenConventions.h"
#include "interfaces/ScreenIcons.h"
#include "platform/Numbers.h"

namespace interfaces {

namespace {

// The number goes in first because PlaceGoldIcon counts the characters of the written text. With
// the text at x 100, iconOffset 10 and charOffset 5, an amount of 250 has three digits and puts
// the icon at 100 - (10 + 15) = 75. Without dynamic the icon stays where it is.
void WriteGold(const platform::Ref<ui::UIText>& text, const platform::Ref<ui::UIView>& icon, bool dynamic,
               float iconOffset, float charOffset, int32_t amount)
{
    SetText(text, platform::FormatInt(amount));
    if (dynamic)
        PlaceGoldIcon(icon.get(), text.get(), iconOffset, charOffset);
}

// An empty reference is passed over, so a screen without a content indicator still gets its texts.
void SetState(const platform::Ref<ui::UIIndicator>& content, int32_t state)
{
    if (ui::UIIndicator* c = content.get())
        c->SetState(state);
}

} // namespace

void QuestScreen::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &QuestScreen::OnClose);
    if (ui::UIButton* b = doneButton.get())
        b->onClicked.Add(this, &QuestScreen::OnDone);
    SetText(headerText, Localizator::GetTextByTag("Quest"));
    Caption(doneButton, Localizator::GetTextByTag("Ok"));
}

// Both pointers may be null. Without a provider the scroll or creature title is blank and Done is
// disabled; without a village the quest's texts and content keep what they held before, and Done
// is disabled too.
void QuestScreen::Show(VillageModel* village, gamedata::PlayerDataProvider* dataProvider, Callback onQuestCompleted)
{
    ScreenCalls::Note("QuestScreen::Show");
    model = village;
    onQuestCompletedCallback = std::move(onQuestCompleted);
    bool completable = false;
    if (village) {
        const gamedata::QuestInfo q = village->GetQuestInfo();
        SetText(questText, Text(village->GetQuestTag()));
        // Must follow the writing of questText, since the panel's width is measured from it.
        if (dynamicBackground)
            FitBackground(view.get(), questText.get(), backgroundEditor.get(), backgroundBorder, backgroundMinWidth,
                          backgroundMaxWidth);
        // The type decides how the quest's numbers are read: option is a scroll's id or a
        // creature's kind, and level is the number of creatures or the amount of gold.
        switch (q.type) {
        case gamedata::Quest::Type::Scroll: {
            const auto scroll = dataProvider ? dataProvider->GetScrollById(q.option) : nullptr;
            SetText(titleText, scroll ? Text(scroll->tag()) : EMPTY);
            SetState(content, ITEM_STATE);
            if (scroll)
                SetIcon(itemIcon, scroll->icon);
            break;
        }
        case gamedata::Quest::Type::Units: {
            const auto kind = static_cast<gamedata::Creature::Kind>(q.option);
            const gamedata::Creature* creature = dataProvider ? dataProvider->GetCreatureByKind(kind) : nullptr;
            SetText(titleText, creature ? Text(creature->tag()) : EMPTY);
            SetState(content, UNITS_STATE);
            if (ui::UICreaturePreview* p = creaturePreview.get())
                p->SetElement(q.option);
            SetText(creatureCountText, platform::FormatInt(q.level));
            break;
        }
        case gamedata::Quest::Type::Gold:
            SetText(titleText, EMPTY);
            SetState(content, GOLD_STATE);
            WriteGold(goldTextView, goldIconView, dynamicGoldIconPosition, iconOffset, charOffset, q.level);
            break;
        }
        // Worked out once per Show, so the button does not follow what the player gains while the
        // screen is up.
        completable = dataProvider && dataProvider->CheckIsQuestCompletable(q);
    }
    if (ui::UIButton* b = doneButton.get())
        b->SetDisable(!completable);
    Show();
}

void QuestScreen::OnDone(ui::UIButton*)
{
    // Runs a copy, so that a callback which calls Show again, and so replaces the stored one, does
    // not destroy the function that is running. An empty callback tests false and is skipped.
    if (Callback run = static_cast<const Callback&>(onQuestCompletedCallback))
        run(this);
}

void FindsScreen::Start()
{
    if (ui::UIButton* b = doneButton.get())
        b->onClicked.Add(this, &FindsScreen::OnDone);
    Caption(doneButton, Localizator::GetTextByTag("Ok"));
}

void FindsScreen::SetGold(int32_t amount)
{
    WriteGold(goldTextView, goldIconView, dynamicGoldIconPosition, iconOffset, charOffset, amount);
}

// The type selects the header, the dialog's tag and the content's child together, so a new type
// needs all three. The reward is copied into stored, because Ok hands it to the callback after
// this call has returned.
void RewardScreen::Show(const Reward& reward, gamedata::PlayerDataProvider* dataProvider, Callback done)
{
    ScreenCalls::Note("RewardScreen::Show");
    stored = reward;
    callback = std::move(done);
    const char* header = REWARD;
    const char* text = nullptr;
    switch (reward.type) {
    case Reward::Type::Gold:
    case Reward::Type::DungeonGold:
        text = reward.type == Reward::Type::Gold ? GOLD_DIALOG : DUNGEON_GOLD_DIALOG;
        SetState(content, GOLD_TYPE);
        SetGold(reward.value);
        break;
    case Reward::Type::Artifact:
    case Reward::Type::HiddenAtrifact: {
        const bool hidden = reward.type == Reward::Type::HiddenAtrifact;
        if (hidden)
            header = SUCCESS;
        text = hidden ? HIDDEN_ARTIFACT_DIALOG : ARTIFACT_DIALOG;
        SetState(content, ARTIFACT_TYPE);
        // The hidden artifact is asked for without an id, so reward.value matters only for an
        // ordinary one.
        const auto artifact = !dataProvider ? nullptr
                              : hidden      ? dataProvider->GetHiddenArtifact()
                                            : dataProvider->GetArtifactById(reward.value);
        // With no artifact found, the empty tag blanks the name, but the empty icon leaves the
        // picture as it was.
        if (artifact)
            SetItem(artifact->tag(), artifact->icon);
        else
            SetItem(std::string(), std::string());
        break;
    }
    case Reward::Type::Map:
        text = MAP_DIALOG;
        SetState(content, MAP_TYPE);
        break;
    case Reward::Type::Scroll:
    case Reward::Type::None:
        // No opener passes these; the screen shows its header over an empty content.
        SetState(content, -1);
        break;
    }
    SetText(headerText, Text(header));
    // text is still null for the types that have no dialog, and a string must not be built from a
    // null pointer.
    SetText(textView, text ? Text(text) : "");
    Show();
}

void RewardScreen::SetItem(const gamedata::MagicScroll& scroll)
{
    SetItem(scroll.tag(), scroll.icon);
}

void RewardScreen::SetItem(const std::string& tag, const std::string& icon)
{
    SetText(itemTextView, tag.empty() ? "" : Text(tag));
    if (!icon.empty())
        SetIcon(itemIconView, icon);
}

void RewardScreen::OnDone(ui::UIButton*)
{
    if (Callback run = static_cast<const Callback&>(callback))
        run(this, stored);
}

// treasureTag is both the header's tag and the end of the text's tag: "Chest" with gold looks up
// "GoldChest", with a scroll "ScrollChest". Another container therefore needs its own entries in
// the table.
void TreasureScreen::Show(const std::string& treasureTag, const Reward& reward,
                          gamedata::PlayerDataProvider* dataProvider, Callback done)
{
    ScreenCalls::Note("TreasureScreen::Show");
    stored = reward;
    callback = std::move(done);
    SetText(headerText, Text(treasureTag));
    switch (reward.type) {
    case Reward::Type::Scroll: {
        SetState(content, SCROLL_TYPE);
        SetText(textView, Text(platform::Format(SCROLL_FORMAT, {treasureTag})));
        const auto scroll = dataProvider ? dataProvider->GetScrollById(reward.value) : nullptr;
        if (scroll)
            SetItem(*scroll);
        else
            SetText(itemTextView, "");
        break;
    }
    case Reward::Type::Gold:
        SetState(content, GOLD_TYPE);
        SetText(textView, Text(platform::Format(GOLD_FORMAT, {treasureTag})));
        SetGold(reward.value);
        break;
    default:
        // Chests and barrels hold gold or a scroll only.
        SetState(content, -1);
        SetText(textView, "");
        break;
    }
    Show();
}

void TreasureScreen::SetItem(const gamedata::MagicScroll& scroll)
{
    SetText(itemTextView, Text(scroll.tag()));
    SetIcon(itemIconView, scroll.icon);
}

// The stored callback is not cleared before it runs, so it must not call Close on this screen:
// that would enter here again and run it once more.
void TreasureScreen::Close()
{
    if (Callback run = static_cast<const Callback&>(callback))
        run(this, stored);
    UIScreen::Close();
}

void PointerScreen::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &PointerScreen::OnClose);
    SetText(headerText, Localizator::GetTextByTag("Pointer"));
}

// Labels are matched to directions by index. A null pointer leaves the four titles empty, which
// disables the labels; so does an index past the four.
void PointerScreen::Show(PointerModel* pointer)
{
    ScreenCalls::Note("PointerScreen::Show");
    // Emptied before the loop because AddActiveLabel places a label by the number already in the
    // list.
    activeLabels.clear();
    std::array<std::optional<std::string>, 4> titles;
    if (pointer)
        titles = pointer->GetDirectionTitles();
    for (size_t i = 0; i < pointerLabels.size(); ++i) {
        ui::UIPointerLabel* label = pointerLabels[i].get();
        if (!label)
            continue;
        if (i < titles.size() && titles[i]) {
            label->SetDisable(false);
            label->SetText(*titles[i]);
            AddActiveLabel(label);
        } else {
            label->SetDisable(true);
        }
    }
    Show();
}

void PointerScreen::AddActiveLabel(ui::UIPointerLabel* label)
{
    if (!label)
        return;
    // The count is taken before this label joins, so the first gets step 0. With labels 2 high and
    // only the first and third directions named, they stand 0 and 2 below the start, leaving no
    // gap for the second.
    const float step = label->size.y * static_cast<float>(activeLabels.size());
    label->SetLocalPosition(startLabelLocation + platform::Vector3(0.0f, -1.0f, 0.0f) * step);
    activeLabels.emplace_back(label);
}

} // namespace interfaces
