/*
 * Shows the player's hero on tabs of stats, units, equipment and scrolls, and turns taps and drags
 * into info bubbles or callbacks. Start wires the widgets once; Show then stores the data provider
 * and the callbacks, fills the widgets through UpdateInfo and brings the screen up. The artifacts,
 * the scrolls and the slot scheme are kept from the last update, and later taps, page turns and
 * drags read those copies. A drag changes no player data here: it is reported through a callback,
 * and the widgets change when an update method is called again.
 */
#include "interfaces/HeroScreen.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "interfaces/ScreenCalls.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Numbers.h"
#include "platform/Resources.h"
#include "ui/UIInventorySlotButtonView.h"
#include "ui/UIScrollButtonView.h"
#include "ui/UISkillButtonView.h"
#include "ui/UISkin.h"

namespace interfaces {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

namespace {

// The title's value is the index into the table, so the table must keep the order of the enum:
// value 2 gives "Knight". A value past the end falls back to "Novice", and a negative one does
// too, because the cast to size_t makes it huge.
const char* TitleTag(gamedata::PlayerTitle title)
{
    static constexpr const char* kTags[] = {"Novice", "Squire",    "Knight",   "Baronet", "Baron",   "Viscount",
                                            "Count",  "Landgrave", "Marquess", "Duke",    "Archduke"};
    const auto i = static_cast<size_t>(title);
    return i < std::size(kTags) ? kTags[i] : kTags[0];
}

// Levels count from zero, so 1 gives "Advanced". The index stays signed here, which is why both
// ends are tested; 3 or -1 gives "Basic".
const char* LevelTag(int32_t level)
{
    static constexpr const char* kTags[] = {"Basic", "Advanced", "Expert"};
    return level >= 0 && level < static_cast<int32_t>(std::size(kTags)) ? kTags[level] : kTags[0];
}

// Indexed by the enum's value like TitleTag, so a new bonus needs its tag at the matching place,
// or it reads as "Attack".
const char* BonusTag(gamedata::PlayerBonus bonus)
{
    static constexpr const char* kTags[] = {"Attack", "Defense", "Power",  "Resistance", "Initiative",
                                            "Morale", "Speed",   "Income", "Knowledge",  "Necromancy"};
    const auto i = static_cast<size_t>(bonus);
    return i < std::size(kTags) ? kTags[i] : kTags[0];
}

// Only the plus has to be added, as a negative number brings its own minus: 5 gives "+5", 0 gives
// "0" and -3 gives "-3".
std::string Signed(int32_t value)
{
    return value > 0 ? "+" + platform::FormatInt(value) : platform::FormatInt(value);
}

// Matches by address, not by content, and gives -1 when the item is not in the list. Callers turn
// the widget that raised an event into its index this way.
template <class T> int32_t IndexOf(const std::vector<platform::Ref<T>>& list, const T* item)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item)
            return static_cast<int32_t>(i);
    return -1;
}

// One null result covers a missing panel, an index out of range and an empty reference, so callers
// need a single test.
ui::UIDraggableSlot* SlotOf(const platform::Ref<ui::UIDraggablePanel>& panel, int32_t index)
{
    ui::UIDraggablePanel* p = panel.get();
    if (!p || index < 0 || index >= static_cast<int32_t>(p->slots.size()))
        return nullptr;
    return p->slots[static_cast<size_t>(index)].get();
}

// The icon views of the looks that draw one, so the rectangle can follow the texture.
void SetLookIcon(ui::UIButtonView* look, const IconPicture& icon)
{
    // Casting a null look gives null in both tests, so a slot without a view falls through all the
    // branches. A look of neither class gets the texture alone, with no rectangle set.
    if (auto* inventory = dynamic_cast<ui::UIInventorySlotButtonView*>(look)) {
        inventory->SetParams(icon.texture);
        SetIcon(inventory->iconView.get(), icon);
        // The fade view gets the same picture as the icon, so the two keep the same shape.
        SetIcon(inventory->fadeView.get(), icon);
    } else if (auto* item = dynamic_cast<ui::UIItemSlotButtonView*>(look)) {
        item->SetParams(icon.texture);
        SetIcon(item->iconView.get(), icon);
        SetIcon(item->fadeView.get(), icon);
    } else if (look) {
        look->SetParams(icon.texture);
    }
}

} // namespace

// --- HeroInfoBar ---

void HeroInfoBar::Init()
{
    // The titles are set once, from HeroScreen::Start; later updates touch only the values. Each
    // field is optional and is skipped when it is not assigned.
    if (ui::UIParamField* f = expParam.get())
        f->SetTitle(ParamTitle(Localizator::GetTextByTag("Exp")));
    if (ui::UIParamField* f = scoreParam.get())
        f->SetTitle(ParamTitle(Localizator::GetTextByTag("Score")));
    if (ui::UIParamField* f = incomeParam.get())
        f->SetTitle(ParamTitle(Localizator::GetTextByTag("Income")));
    if (ui::UIParamField* f = expensesParam.get())
        f->SetTitle(ParamTitle(Localizator::GetTextByTag("Army")));
}

void HeroInfoBar::SetValues(int32_t exp, int32_t nextLevelExp, int32_t score, int32_t expenses)
{
    // Experience is capped at the next level's threshold, so 1200 of 1000 reads "1000\1000".
    if (ui::UIParamField* f = expParam.get())
        f->SetValue(platform::Format("{0}\\{1}", {std::min(exp, nextLevelExp), nextLevelExp}));
    if (ui::UIParamField* f = scoreParam.get())
        f->SetValue(platform::FormatInt(score));
    // Goes through the same setter as HeroScreen::UpdateArmyExpenses, so the figure is written the
    // same way whether it changes alone or with the rest.
    SetArmyExpensesValue(expenses);
}

void HeroInfoBar::SetIncomeValue(int32_t value)
{
    // The plus is put on without a test, so an income of 0 reads "+0", unlike the values that go
    // through Signed.
    if (ui::UIParamField* f = incomeParam.get())
        f->SetValue("+" + platform::FormatInt(value));
}

void HeroInfoBar::SetArmyExpensesValue(int32_t value)
{
    // Takes the cost as a positive amount and adds the minus itself: 150 reads "-150".
    if (ui::UIParamField* f = expensesParam.get())
        f->SetValue("-" + platform::FormatInt(value));
}

// --- HeroStatsBar ---

void HeroStatsBar::Init()
{
    // The table holds the addresses of the member references next to their titles, so one loop can
    // serve all seven fields; each row must pair a field with its own text.
    const std::pair<const platform::Ref<ui::UIParamField>*, std::string> titles[] = {
        {&attackParam, Localizator::GetTextByTag("Attack")},
        {&defenceParam, Localizator::GetTextByTag("Defense")},
        {&powerParam, Localizator::GetTextByTag("Power")},
        {&resistanceParam, Localizator::GetTextByTag("Resistance")},
        {&initiativeParam, Localizator::GetTextByTag("Initiative")},
        {&moraleParam, Localizator::GetTextByTag("Morale")},
        {&speedParam, Localizator::GetTextByTag("Speed")}};
    for (const auto& [field, text] : titles)
        if (ui::UIParamField* f = field->get())
            f->SetTitle(ParamTitle(text));
}

void HeroStatsBar::SetValues(const gamedata::PlayerDataProvider::PlayerStats& stats)
{
    SetParam(attackParam, stats.attack);
    SetParam(defenceParam, stats.defence);
    SetParam(powerParam, stats.power);
    SetParam(resistanceParam, stats.resistance);
    SetParam(initiativeParam, stats.initiative);
    SetParam(moraleParam, stats.morale);
    SetParam(speedParam, stats.speed);
}

std::string HeroStatsBar::GetTextParam(int32_t value)
{
    return Signed(value);
}

// Zero counts as neither gain nor loss and keeps the default color.
Color HeroStatsBar::GetDynamicColor(int32_t value) const
{
    return value > 0 ? positiveColor : (value < 0 ? negativeColor : defaultColor);
}

void HeroStatsBar::SetParam(const platform::Ref<ui::UIParamField>& field, int32_t value)
{
    ui::UIParamField* f = field.get();
    if (!f)
        return;
    // With dynamicColor off no color is passed at all, so the three stat colors have no effect on
    // the fields here.
    if (dynamicColor)
        f->SetValue(GetTextParam(value), GetDynamicColor(value));
    else
        f->SetValue(GetTextParam(value));
}

// --- HeroScreen ---

void HeroScreen::Start()
{
    // The bars get their titles here, before any values, because Show and UpdateInfo never set
    // them.
    SetText(headerText, Localizator::GetTextByTag("Hero"));
    if (HeroInfoBar* b = infoBar.get())
        b->Init();
    if (HeroStatsBar* b = statsBar.get())
        b->Init();
    const std::string tabTexts[] = {Localizator::GetTextByTag("Info"), Localizator::GetTextByTag("Equip"),
                                    Localizator::GetTextByTag("Scrolls")};
    for (size_t i = 0; i < tabsButtons.size(); ++i)
        if (ui::UITabButton* t = tabsButtons[i].get()) {
            // Only the label depends on the view and on there being a text for it. The
            // subscription below stands outside this test, so a tab without a label still reacts
            // to clicks.
            if (t->view && i < std::size(tabTexts))
                t->view->SetParams(tabTexts[i]);
            t->onClicked.Add(this, &HeroScreen::OnTab);
        }
    for (const auto& b : skillButtons)
        if (ui::UIButton* button = b.get())
            button->onClicked.Add(this, &HeroScreen::OnSkill);
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &HeroScreen::OnClose);
    if (ui::UISubLayerController* s = subLayerController.get())
        s->onFocused.Add(this, &HeroScreen::OnFocused);
    if (ui::UIDraggablePanel* p = unitsPanel.get()) {
        p->onSlotClicked.Add(this, &HeroScreen::OnUnitClicked);
        p->onSlotDragged.Add(this, &HeroScreen::OnUnitDragged);
    }
    // These four events work as a sequence: the drag's start collects the equipment slots that
    // fit, its end picks one of them, and a change of focus clears the collection.
    if (ui::UIDraggablePanel* p = inventoryPanel.get()) {
        p->onSlotFocused.Add(this, &HeroScreen::OnInventoryFocused);
        p->onSlotDragStarted.Add(this, &HeroScreen::OnInventoryDragStarted);
        p->onSlotClicked.Add(this, &HeroScreen::OnInventoryClicked);
        p->onSlotDragged.Add(this, &HeroScreen::OnInventoryDragged);
    }
    if (ui::UIDraggablePanel* p = equipmentPanel.get()) {
        // The texts go by slot index, and "Hand" appears twice because slots 1 and 3 are both
        // hands. The loop stops at the shorter of the two lists.
        const std::string slotTexts[] = {Localizator::GetTextByTag("Head"), Localizator::GetTextByTag("Hand"),
                                         Localizator::GetTextByTag("Body"), Localizator::GetTextByTag("Hand"),
                                         Localizator::GetTextByTag("Boots")};
        for (size_t i = 0; i < p->slots.size() && i < std::size(slotTexts); ++i)
            if (ui::UIDraggableSlot* s = p->slots[i].get(); s && s->view)
                s->view->SetParams(slotTexts[i]);
        p->onSlotClicked.Add(this, &HeroScreen::OnEquipmentClicked);
        p->onSlotDragged.Add(this, &HeroScreen::OnEquipmentDragged);
    }
    if (ui::UIButton* b = leftInventoryButton.get())
        b->onClicked.Add(this, &HeroScreen::OnLeftInventory);
    if (ui::UIButton* b = rightInventoryButton.get())
        b->onClicked.Add(this, &HeroScreen::OnRightInventory);
    if (ui::UIButton* b = leftScrollsButton.get())
        b->onClicked.Add(this, &HeroScreen::OnLeftScrolls);
    if (ui::UIButton* b = rightScrollsButton.get())
        b->onClicked.Add(this, &HeroScreen::OnRightScrolls);
    for (const auto& b : scrollButtons)
        if (ui::UIButton* button = b.get())
            button->onClicked.Add(this, &HeroScreen::OnScroll);
}

// Opens the screen for one provider, replacing all four callbacks from the previous opening. The
// remembered tab is selected again, so the screen comes back on the tab last used and without an
// old bubble. Everything is filled before the final Show; if the provider has no player data, the
// widgets keep what they had.
void HeroScreen::Show(gamedata::PlayerDataProvider* dataProvider, UnitsCallback onUnitsSwitched,
                      EquipCallback onArtifactEquipped, SlotCallback onArtifactUnequipped, SlotCallback onUnitDismissed)
{
    ScreenCalls::Note("HeroScreen::Show");
    provider = dataProvider;
    onUnitsReplacedCallback = std::move(onUnitsSwitched);
    onArtifactEquippedCallback = std::move(onArtifactEquipped);
    onArtifactUnequippedCallback = std::move(onArtifactUnequipped);
    onUnitDismissedCallback = std::move(onUnitDismissed);
    SetSelectedTab(tab);
    UpdateInfo(dataProvider);
    Show();
}

// While the creature dialog is up, this returns false without asking the base class, so the key
// does not act on the screen beneath the dialog.
bool HeroScreen::handleEscapeButton()
{
    const CreatureDialog* dialog = creatureDialog.get();
    return !(dialog && dialog->show()) && UIScreen::handleEscapeButton();
}

void HeroScreen::UpdateInfo(gamedata::PlayerDataProvider* p)
{
    ScreenCalls::Note("HeroScreen::UpdateInfo");
    // Nothing is touched without player data, so the kept lists and the widgets stay in step with
    // each other.
    if (!p || !p->playerData())
        return;
    SetText(heroTitleText, Text(TitleTag(p->GetPlayerTitle())));
    if (ui::UIIndicator* i = heroIconIndicator.get())
        i->SetState(p->GetHeroKind());
    if (HeroInfoBar* b = infoBar.get())
        b->SetValues(p->GetPlayerExp(), p->GetPlayerNextLevelExp(), p->GetPlayerScore(), p->GetPlayerArmyExpenses());
    // Kept for OnInventoryDragStarted, which compares it slot by slot with the dragged artifact's
    // type.
    scheme = p->GetPlayerEquipmentsScheme();
    UpdateSkillsInfo(p->GetPlayerSkillsInfo());
    UpdateUnitsInfo(p->GetPlayerSquads());
    UpdateInventoryInfo(p->GetPlayerInventory());
    UpdateEquipmentsInfo(p->GetPlayerEquipments());
    UpdateScrollInfo(p->GetPlayerScrollsPacks());
    // The income is filled in here rather than by SetValues above, because it is refreshed
    // together with the stats.
    UpdateStatsInfo(p);
}

void HeroScreen::UpdateSkillsInfo(const std::vector<gamedata::PlayerDataProvider::PlayerSkillInfo>& skills)
{
    for (size_t k = 0; k < skillButtons.size(); ++k) {
        ui::UIButton* b = skillButtons[k].get();
        if (!b)
            continue;
        // Skills fill the buttons from the first one on. With 4 skills and 6 buttons, the last two
        // are disabled and keep their old look.
        const bool shown = k < skills.size();
        if (shown)
            if (auto* look = dynamic_cast<ui::UISkillButtonView*>(b->view.get())) {
                const IconPicture icon = FindIcon(skills[k].icon);
                look->SetParams(icon.texture, Text(skills[k].tag), Text(LevelTag(skills[k].level)));
                SetIcon(look->iconView.get(), icon);
            }
        b->SetDisable(!shown);
    }
}

void HeroScreen::UpdateUnitsInfo(const std::vector<gamedata::Squad>* squads)
{
    ui::UIDraggablePanel* panel = unitsPanel.get();
    if (!panel)
        return;
    for (size_t i = 0; i < panel->slots.size(); ++i) {
        ui::UIDraggableSlot* slot = panel->slots[i].get();
        if (!slot)
            continue;
        // An empty squad disables its own slot instead of letting later squads move up. The slot
        // index therefore stays equal to the squad index, which the clicks and drags pass on. A
        // null list disables every slot.
        const bool shown = squads && i < squads->size() && !(*squads)[i].isEmpty();
        if (shown && slot->view)
            slot->view->SetParams(platform::FormatInt((*squads)[i].amount), static_cast<int32_t>((*squads)[i].kind));
        slot->SetDisable(!shown);
    }
}

// Takes over the new list and shows the current page again, so equipping an artifact does not
// throw the player back to the first page.
void HeroScreen::UpdateInventoryInfo(Artifacts list)
{
    inventoryArtifacts = std::move(list);
    SelectedInventoryPage(inventoryPage);
}

void HeroScreen::SelectedInventoryPage(int32_t page)
{
    ui::UIDraggablePanel* panel = inventoryPanel.get();
    // The page size is the number of slots in the panel. Without a panel it is zero, so the loop
    // below does not run and the null panel is not read.
    const auto perPage = panel ? static_cast<int32_t>(panel->slots.size()) : 0;
    const Pages p = Pages::Of(static_cast<int32_t>(inventoryArtifacts.size()), perPage);
    inventoryPages = p.count;
    // Clamped before the slots are filled, for two reasons: the list may have become shorter than
    // the page last shown, and GetInventoryArtifact reads inventoryPage to find each item.
    inventoryPage = p.Clamp(page);
    for (int32_t s = 0; s < perPage; ++s) {
        ui::UIDraggableSlot* slot = panel->slots[static_cast<size_t>(s)].get();
        if (!slot)
            continue;
        const std::shared_ptr<const gamedata::Artifact> a = GetInventoryArtifact(s);
        if (a)
            SetLookIcon(slot->view.get(), FindIcon(a->icon));
        // Slots past the end of the list are disabled, which is how a partly filled last page
        // looks.
        slot->SetDisable(!a);
    }
    p.ShowControls(inventoryPage, leftInventoryButton.get(), rightInventoryButton.get(), itemsPageIndicator.get());
}

std::shared_ptr<const gamedata::Artifact> HeroScreen::GetInventoryArtifact(int32_t slot) const
{
    const ui::UIDraggablePanel* panel = inventoryPanel.get();
    const auto perPage = panel ? static_cast<int32_t>(panel->slots.size()) : 0;
    // Turns a slot on the current page into an index in the whole list: with 10 slots to a page,
    // slot 2 on page 1 is artifact 12.
    const int32_t index = slot + inventoryPage * perPage;
    // The slot needs its own test, because a negative one can still give a valid index: slot -1 on
    // page 1 would reach artifact 9 of the page before.
    if (slot < 0 || index < 0 || index >= static_cast<int32_t>(inventoryArtifacts.size()))
        return nullptr;
    return inventoryArtifacts[static_cast<size_t>(index)];
}

void HeroScreen::UpdateEquipmentsInfo(const Equipments& list)
{
    // Stored before the panel is checked, since OnEquipmentClicked looks the tapped artifact up in
    // this copy.
    equippedArtifacts = list;
    ui::UIDraggablePanel* panel = equipmentPanel.get();
    if (!panel)
        return;
    for (size_t i = 0; i < panel->slots.size(); ++i) {
        ui::UIDraggableSlot* slot = panel->slots[i].get();
        if (!slot)
            continue;
        // The conditional makes a temporary shared pointer, and binding it to a const reference
        // keeps it alive for the whole pass. A slot beyond the list is treated as an empty one.
        const auto& a = i < list.size() ? list[i] : nullptr;
        if (a)
            SetLookIcon(slot->view.get(), FindIcon(a->icon));
        slot->SetDisable(!a);
    }
}

// Like the inventory, the scrolls keep their page across an update, as far as the new list still
// reaches it.
void HeroScreen::UpdateScrollInfo(std::vector<gamedata::MagicScroll::Pack> list)
{
    scrolls = std::move(list);
    SelectedScrollsPage(scrollsPage);
}

void HeroScreen::SelectedScrollsPage(int32_t page)
{
    const auto perPage = static_cast<int32_t>(scrollButtons.size());
    const Pages p = Pages::Of(static_cast<int32_t>(scrolls.size()), perPage);
    scrollsPages = p.count;
    // The clamped page is stored because OnScroll works out the tapped scroll from it; it must
    // match what the buttons show.
    scrollsPage = p.Clamp(page);
    ShowScrollsPage(scrollButtons, scrolls, scrollsPage);
    p.ShowControls(scrollsPage, leftScrollsButton.get(), rightScrollsButton.get(), scrollsPageIndicator.get());
}

// Works on the provider it is given, not on the stored one, and so checks it again itself.
void HeroScreen::UpdateStatsInfo(gamedata::PlayerDataProvider* p)
{
    if (!p || !p->playerData())
        return;
    if (HeroStatsBar* b = statsBar.get())
        b->SetValues(p->GetPlayerStats());
    if (HeroInfoBar* b = infoBar.get())
        b->SetIncomeValue(p->GetPlayerIncome());
}

// Changes this one figure without reading the provider or refilling the lists.
void HeroScreen::UpdateArmyExpenses(int32_t value)
{
    if (HeroInfoBar* b = infoBar.get())
        b->SetArmyExpensesValue(value);
}

void HeroScreen::SetSelectedTab(int32_t value)
{
    // Remembered even while the screen is closed, so the next Show can restore it.
    tab = value;
    for (size_t i = 0; i < tabsButtons.size(); ++i)
        if (ui::UITabButton* t = tabsButtons[i].get())
            t->SetSelected(static_cast<int32_t>(i) == value);
    if (ui::UISubLayerController* s = subLayerController.get())
        s->SetLayer(value);
    // The bubble belongs to an item on the tab being left, and would otherwise hang over the new
    // one.
    HideInfo();
}

void HeroScreen::HideInfo()
{
    // The bubble's own flag is tested, not show(), which is also false whenever the element itself
    // is off.
    if (HeroInfoDialog* d = infoDialog.get(); d && !d->hidden)
        d->Hide();
}

void HeroScreen::OnTab(ui::UITabButton* button)
{
    if (const int32_t i = IndexOf(tabsButtons, button); i >= 0)
        SetSelectedTab(i);
}

// Gaining focus means the player has started to move the layers, or touched them, so the bubble
// goes; losing focus leaves it alone.
void HeroScreen::OnFocused(ui::UISubLayerController*, bool focused)
{
    if (focused)
        HideInfo();
}

void HeroScreen::ShowSkillInfo(Vector3 point, int32_t skillIndex)
{
    gamedata::PlayerDataProvider* p = provider.get();
    // A missing provider and an index without a skill end the same way, with no bubble and the
    // previous one left as it was.
    const gamedata::PlayerProgressSystem::Skill* skill = p ? p->GetPlayerSkillByIndex(skillIndex) : nullptr;
    if (!skill)
        return;
    if (HeroInfoDialog* d = infoDialog.get())
        d->Show(point, Text(skill->description()));
}

void HeroScreen::ShowArtifactInfo(Vector3 point, const std::shared_ptr<const gamedata::Artifact>& artifact)
{
    if (!artifact)
        return;
    const HeroStatsBar* stats = statsBar.get();
    // The bubble borrows its colors from the stats bar, so a bonus looks the same in both; plain
    // green and red stand in when there is no bar.
    const Color positive = stats ? stats->positiveColor : Color{0.0f, 1.0f, 0.0f, 1.0f};
    const Color negative = stats ? stats->negativeColor : Color{1.0f, 0.0f, 0.0f, 1.0f};
    std::vector<ui::UIParamField::Data> rows;
    // Each effect becomes one row: a value of 3 reads "+3" in the positive color, and -2 reads
    // "-2" in the negative one.
    for (const gamedata::Artifact::Effect& e : artifact->effects)
        rows.emplace_back(ParamTitle(Text(BonusTag(e.bonus))), Signed(e.value), e.value > 0 ? positive : negative);
    if (HeroInfoDialog* d = infoDialog.get())
        d->Show(point, Text(artifact->tag()), rows);
}

void HeroScreen::OnSkill(ui::UIButton* button)
{
    const int32_t k = IndexOf(skillButtons, button);
    if (k < 0)
        return;
    // The button's own position is only the fallback; the bubble points at the icon when the look
    // has one.
    Vector3 at = button->position();
    if (auto* look = dynamic_cast<ui::UISkillButtonView*>(button->view.get()))
        if (ui::UIView* icon = look->iconView.get())
            at = icon->position();
    ShowSkillInfo(at, k);
}

void HeroScreen::OnScroll(ui::UIButton* button)
{
    const int32_t k = IndexOf(scrollButtons, button);
    if (k < 0)
        return;
    const auto count = static_cast<int32_t>(scrollButtons.size());
    // The button's index is moved on by the pages before it: with 6 buttons, button 1 on page 2 is
    // scroll 13. The test below catches places past the end and packs without a scroll.
    const size_t i = static_cast<size_t>(k + scrollsPage * count);
    if (i >= scrolls.size() || !scrolls[i].magicScroll)
        return;
    // The first half of the row points below its buttons, the rest above.
    const float dy = k < count / 2 ? -SCROLL_INFO_OFFSET : SCROLL_INFO_OFFSET;
    // The half is rounded down: of 5 buttons, 0 and 1 have the point moved down, and 2 to 4 have
    // it moved up.
    const Vector3 at = button->position() + Vector3(0.0f, dy, 0.0f);
    if (HeroInfoDialog* d = infoDialog.get())
        d->Show(at, Text(scrolls[i].magicScroll->description()));
}

void HeroScreen::OnUnitClicked(ui::UIDraggablePanel*, int32_t slot)
{
    gamedata::PlayerDataProvider* p = provider.get();
    CreatureDialog* dialog = creatureDialog.get();
    if (!p || !dialog)
        return;
    // No squad info for the slot means no dialog, so only a slot that holds a squad can open one.
    const std::optional<gamedata::SquadInfo> info = p->GetSquadInfo(slot);
    if (!info)
        return;
    // Both ways back show the sheet's state again without refilling it.
    dialog->Show(
        *info, [this](CreatureDialog*) { UIScreen::Show(); },
        [this, slot](CreatureDialog*) {
            // The screen comes back before the callback runs, so whatever the callback shows or
            // updates is applied to a screen that is already up. Both lambdas hold this screen's
            // bare pointer, so the screen must outlive the dialog's use of them.
            UIScreen::Show();
            if (SlotCallback run = static_cast<const SlotCallback&>(onUnitDismissedCallback))
                run(this, slot);
        });
}

void HeroScreen::OnUnitDragged(ui::UIDraggablePanel*, int32_t slot, int32_t target)
{
    // Runs a local copy of the callback, so a handler that calls Show and replaces the stored one
    // does not destroy the function it is running in. The other callbacks are run the same way.
    if (UnitsCallback run = static_cast<const UnitsCallback&>(onUnitsReplacedCallback))
        run(this, slot, target);
}

void HeroScreen::OnInventoryFocused(ui::UIDraggablePanel*, int32_t, bool focused)
{
    // Cleared on gaining and on losing focus, because each drag appends to this list and old
    // entries would shift the target numbers. The panel has to report the drop before the loss of
    // focus, or OnInventoryDragged finds the list empty and does nothing.
    if (ui::UIDraggablePanel* p = inventoryPanel.get())
        p->targets.clear();
    if (!focused)
        if (ui::UIDraggablePanel* e = equipmentPanel.get())
            for (const auto& s : e->slots)
                if (ui::UIDraggableSlot* slot = s.get())
                    slot->SetSelected(false);
}

void HeroScreen::OnInventoryDragStarted(ui::UIDraggablePanel*, int32_t slot)
{
    const std::shared_ptr<const gamedata::Artifact> a = GetInventoryArtifact(slot);
    ui::UIDraggablePanel* inventory = inventoryPanel.get();
    ui::UIDraggablePanel* equipment = equipmentPanel.get();
    if (!a || !inventory || !equipment)
        return;
    // The scheme and the equipment slots share one index; slots beyond the shorter of the two are
    // never offered as targets.
    for (size_t i = 0; i < equipment->slots.size() && i < scheme.size(); ++i) {
        ui::UIDraggableSlot* s = equipment->slots[i].get();
        if (!s)
            continue;
        const bool fits = scheme[i] == a->type;
        if (fits)
            inventory->targets.emplace_back(s);
        // Set for the slots that do not fit as well, which removes any mark left from an earlier
        // drag.
        s->SetSelected(fits);
    }
}

void HeroScreen::OnInventoryClicked(ui::UIDraggablePanel*, int32_t slot)
{
    // A tap on an empty place passes a null artifact, which ShowArtifactInfo ignores.
    if (ui::UIDraggableSlot* s = SlotOf(inventoryPanel, slot))
        ShowArtifactInfo(s->position(), GetInventoryArtifact(slot));
}

void HeroScreen::OnInventoryDragged(ui::UIDraggablePanel*, int32_t slot, int32_t target)
{
    ui::UIDraggablePanel* inventory = inventoryPanel.get();
    ui::UIDraggablePanel* equipment = equipmentPanel.get();
    // Rejects a drop that has no matching entry among the targets collected when the drag began.
    if (!inventory || !equipment || target < 0 || target >= static_cast<int32_t>(inventory->targets.size()))
        return;
    // The target counts in the inventory's target list; the callback takes the equipment slot's own index.
    const int32_t equipmentSlot = IndexOf(equipment->slots, inventory->targets[static_cast<size_t>(target)].get());
    if (equipmentSlot < 0)
        return;
    // If slots 1 and 3 fit, the targets are those two, and target 1 arrives here as equipment slot
    // 3. The artifact is looked up on the current page, so the page must not change between the
    // start of the drag and the drop.
    if (EquipCallback run = static_cast<const EquipCallback&>(onArtifactEquippedCallback))
        run(this, GetInventoryArtifact(slot), equipmentSlot);
}

void HeroScreen::OnEquipmentClicked(ui::UIDraggablePanel*, int32_t slot)
{
    // SlotOf has already ruled out a negative index, so only the upper end of the stored list is
    // left to test; it may be shorter than the panel.
    if (ui::UIDraggableSlot* s = SlotOf(equipmentPanel, slot);
        s && slot < static_cast<int32_t>(equippedArtifacts.size()))
        ShowArtifactInfo(s->position(), equippedArtifacts[static_cast<size_t>(slot)]);
}

// The target is ignored: wherever the panel reports the drop, the result is a request to take off
// the artifact in this slot.
void HeroScreen::OnEquipmentDragged(ui::UIDraggablePanel*, int32_t slot, int32_t)
{
    if (SlotCallback run = static_cast<const SlotCallback&>(onArtifactUnequippedCallback))
        run(this, slot);
}

} // namespace interfaces
