/*
 * Runs three screens opened for a building: a town's purchases, a castle's garrison and the hiring
 * of creatures. Each Show keeps the callbacks, and UpdateInfo reads the building's model and the
 * player's data to fill the widgets and decide what can be pressed. The screens change neither
 * gold nor squads themselves; a press or a drag is passed to a callback together with the screen.
 * After a change made there, the widgets show the new state only once an update is called.
 */
#include "interfaces/TownScreen.h"

#include <utility>

#include "foundation/Saturating.h"
#include "interfaces/ScreenCalls.h"
#include "interfaces/ScreenConventions.h"
#include "interfaces/ScreenIcons.h"
#include "platform/Numbers.h"

namespace interfaces {

namespace {

// The look shows the price only when it is a purchase look; others ignore a number.
void Offer(const platform::Ref<ui::UIButton>& button, int32_t price, bool enabled)
{
    ui::UIButton* b = button.get();
    if (!b)
        return;
    // The price is written even when the button is about to be disabled, so the player still sees
    // what the offer costs.
    if (b->view)
        b->view->SetParams(price);
    b->SetDisable(!enabled);
}

} // namespace

void TownScreen::Start()
{
    for (size_t i = 0; i < tabsButtons.size(); ++i)
        if (ui::UITabButton* tab = tabsButtons[i].get()) {
            // A tab past the end of the tag list keeps its own caption but still reacts to clicks.
            if (i < tabsTags.size() && tab->view)
                tab->view->SetParams(Text(tabsTags[i]));
            tab->onClicked.Add(this, &TownScreen::OnTab);
        }
    for (const auto& b : {rentShipButton, buyCatapultButton, buyScrollButton})
        if (ui::UIButton* button = b.get())
            button->onClicked.Add(this, &TownScreen::OnButton);
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &TownScreen::OnClose);
    SetText(shipText, Localizator::GetTextByTag("TownShip"));
    SetText(catapultText, Localizator::GetTextByTag("TownCatapult"));
    SetText(magicText, Localizator::GetTextByTag("TownMagic"));
}

void TownScreen::Show(TownModel* town, gamedata::PlayerDataProvider* dataProvider, Callback rentShip,
                      Callback purchaseCatapult, Callback purchaseScroll)
{
    ScreenCalls::Note("TownScreen::Show");
    model = town;
    provider = dataProvider;
    rentShipCallback = std::move(rentShip);
    purchaseCatapultCallback = std::move(purchaseCatapult);
    purchaseScrollCallback = std::move(purchaseScroll);
    // The selection outlives a closing, so the town opens on the tab used last.
    SelectTab(selected);
    if (model) {
        SetText(headerText, Text(model->GetTag()));
        // Already in the player's language.
        SetText(newsText, model->GetNews());
    }
    UpdateInfo();
    Show();
}

// Takes a new model and provider but renews only the offers; the header and the news are written
// by Show alone.
void TownScreen::UpdateInfo(TownModel* town, gamedata::PlayerDataProvider* dataProvider)
{
    ScreenCalls::Note("TownScreen::UpdateInfo");
    model = town;
    provider = dataProvider;
    UpdateInfo();
}

void TownScreen::UpdateInfo()
{
    ScreenCalls::Note("TownScreen::UpdateInfo");
    gamedata::PlayerDataProvider* player = provider.get();
    if (!model)
        return;
    // Without a player nothing can be paid for, so the three offers are disabled while their
    // prices are still shown.
    auto canPay = [player](int32_t price) { return player && player->CheckPlayerPayment(price); };
    const int32_t ship = model->shipPrice();
    // The ship needs both a free port and enough money; the money alone does not enable it.
    Offer(rentShipButton, ship, model->isPortFree() && canPay(ship));
    const int32_t catapult = model->catapultPrice();
    // A player who already has a catapult cannot buy another, whatever the money.
    Offer(buyCatapultButton, catapult, !(player && player->CheckPlayerCatapult()) && canPay(catapult));
    const auto scroll = model->GetMagicScroll();
    if (scroll) {
        SetIcon(scrollIcon, scroll->icon);
        SetText(scrollTitle, Text(scroll->tag()));
        SetText(scrollDesctiption, Text(scroll->description()));
    } else {
        // A town that sells no scroll offers nothing to buy on that tab.
        SetText(scrollTitle, "");
        SetText(scrollDesctiption, "");
    }
    // The test of scroll comes first and guards the read of its price. Without a scroll the button
    // gets a price of 0 and is disabled, although 0 could be paid.
    Offer(buyScrollButton, scroll ? scroll->price : 0, scroll && canPay(scroll->price));
}

void TownScreen::SelectTab(int32_t tab)
{
    // An index out of range falls back to the first tab: with three tabs, 5 and -1 both become 0.
    // Without tab buttons there is no range to test against, so the number goes on to the layers
    // unchanged.
    if (tab < 0 || tab >= static_cast<int32_t>(tabsButtons.size()))
        tab = tabsButtons.empty() ? tab : 0;
    selected = tab;
    for (size_t i = 0; i < tabsButtons.size(); ++i)
        if (ui::UITabButton* b = tabsButtons[i].get())
            b->SetSelected(static_cast<int32_t>(i) == selected);
    if (ui::UISubLayerController* layers = subLayerController.get())
        layers->SetLayer(selected);
}

void TownScreen::OnTab(ui::UITabButton* tab)
{
    // The tab is known by its place in the list, which is also the number of its layer. A button
    // not in the list changes nothing.
    for (size_t i = 0; i < tabsButtons.size(); ++i)
        if (tabsButtons[i].get() == tab)
            SelectTab(static_cast<int32_t>(i));
}

void TownScreen::OnButton(ui::UIButton* button)
{
    // The last branch takes whatever is not the ship or the catapult button. It holds because
    // Start connects this handler to just three buttons; a fourth one would need its own case
    // here.
    const Callback& run = button == rentShipButton.get()      ? rentShipCallback
                          : button == buyCatapultButton.get() ? purchaseCatapultCallback
                                                              : purchaseScrollCallback;
    // Copied because the callback gets the screen and may call Show on it, which replaces the
    // stored function while it is running.
    if (Callback copy = run)
        copy(this, model);
}

void CastleScreen::Start()
{
    if (ui::UIButton* b = doneButton.get())
        b->onClicked.Add(this, &CastleScreen::OnDone);
    Caption(doneButton, Localizator::GetTextByTag("Ok"));
    for (const auto& p : {playerUnitsPanel, castleUnitsPanel})
        if (ui::UIDraggablePanel* panel = p.get())
            panel->onSlotDragged.Add(this, &CastleScreen::OnDragged);
    SetText(castleGarrisonLabel, Localizator::GetTextByTag("CastlesGarrison"));
    SetText(playerArmyLabel, Localizator::GetTextByTag("PlayersArmy"));
    if (ui::UIParamField* income = incomeParam.get())
        income->SetTitle(ParamTitle(Localizator::GetTextByTag("Income")));
}

void CastleScreen::Show(CastleModel* castle, gamedata::PlayerDataProvider* dataProvider, Callback sendUnits,
                        Callback takeUnits)
{
    ScreenCalls::Note("CastleScreen::Show");
    sendUnitsCallback = std::move(sendUnits);
    takeUnitsCallback = std::move(takeUnits);
    if (castle)
        SetText(headerText, Text(castle->GetTag()));
    UpdateInfo(castle, dataProvider);
    Show();
}

// With no castle the garrison panel is emptied, but the income keeps its last value.
void CastleScreen::UpdateInfo(CastleModel* castle, gamedata::PlayerDataProvider* dataProvider)
{
    ScreenCalls::Note("CastleScreen::UpdateInfo");
    model = castle;
    if (castle)
        if (ui::UIParamField* income = incomeParam.get())
            income->SetValue(platform::FormatInt(castle->income()));
    std::vector<const gamedata::Squad*> army;
    // The loop has to go by reference: the addresses stored are those of the provider's own
    // squads, and a copy would be gone after each turn. They are used only within this call.
    if (const std::vector<gamedata::Squad>* squads = dataProvider ? dataProvider->GetPlayerSquads() : nullptr)
        for (const gamedata::Squad& s : *squads)
            army.push_back(&s);
    SetSquadsToPanel(army, playerUnitsPanel.get());
    SetSquadsToPanel(castle ? castle->GetSquads() : std::vector<const gamedata::Squad*>{}, castleUnitsPanel.get());
}

void CastleScreen::SetSquadsToPanel(const std::vector<const gamedata::Squad*>& squads, ui::UIDraggablePanel* panel)
{
    if (!panel)
        return;
    // Slot i stands for squad i, and gaps are kept. A squad, a nullptr and another squad on four
    // slots fill slots 0 and 2 and disable 1 and 3. Closing the gap would make the slot numbers
    // reported by a drag point at the wrong squads. Squads past the last slot are not shown.
    for (size_t i = 0; i < panel->slots.size(); ++i) {
        ui::UIDraggableSlot* slot = panel->slots[i].get();
        if (!slot)
            continue;
        const gamedata::Squad* squad = i < squads.size() ? squads[i] : nullptr;
        if (squad && !squad->isEmpty()) {
            if (slot->view)
                slot->view->SetParams(platform::FormatInt(squad->amount), static_cast<int32_t>(squad->kind));
            slot->SetDisable(false);
        } else {
            slot->SetDisable(true);
        }
    }
}

void CastleScreen::OnDragged(ui::UIDraggablePanel* panel, int32_t source, int32_t target)
{
    // The panel that reports the drag decides the direction: the player's panel sends units, the
    // other one takes them. The slot numbers are passed on unchanged.
    const Callback& run = panel == playerUnitsPanel.get() ? sendUnitsCallback : takeUnitsCallback;
    if (Callback copy = run)
        copy(this, source, target);
}

void RecruitScreen::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &RecruitScreen::OnClose);
    if (ui::UIButton* b = recruitButton.get())
        b->onClicked.Add(this, &RecruitScreen::OnRecruit);
    if (ui::UISlider* s = sliderBar.get())
        s->onValueUpdated.Add(this, &RecruitScreen::OnSlider);
    const std::pair<platform::Ref<ui::UIParamField>, std::string> titles[] = {
        {hitpointsParam, Localizator::GetTextByTag("Hitpoints")},
        {damageParam, Localizator::GetTextByTag("Damage")},
        {speedParam, Localizator::GetTextByTag("Speed")},
        {feeParam, Localizator::GetTextByTag("Fee")}};
    for (const auto& [param, title] : titles)
        if (ui::UIParamField* p = param.get())
            p->SetTitle(ParamTitle(title));
}

bool RecruitScreen::Show(BarrackModel* structure, gamedata::PlayerDataProvider* dataProvider, Callback recruit)
{
    ScreenCalls::Note("RecruitScreen::Show");
    // Checked before anything is stored, so a refused opening returns false and leaves the earlier
    // creature, model and callback as they were.
    const gamedata::Creature* offered = structure ? structure->GetCreature() : nullptr;
    if (!offered)
        return false;
    creatureValue = offered;
    model = structure;
    provider = dataProvider;
    recruitCallback = std::move(recruit);
    SetText(headerText, Text(structure->GetTag()));
    UpdateInfo();
    Show();
    return true;
}

// Shows the creature chosen in Show and does not ask the model for it again; only the number on
// offer is read anew, in UpdateRecruitInfo.
void RecruitScreen::UpdateInfo()
{
    const gamedata::Creature* c = creatureValue;
    if (!c)
        return;
    SetText(titleText, Text(c->tag()));
    if (ui::UICreaturePreview* p = preview.get())
        p->SetElement(static_cast<int32_t>(c->kind));
    if (ui::UIParamField* p = hitpointsParam.get())
        p->SetValue(platform::FormatInt(platform::RoundToEvenInt(c->hitpoins)));
    if (ui::UIParamField* p = damageParam.get())
        p->SetValue(
            platform::Format("{0}-{1}", {platform::FormatFloat(c->minDamage), platform::FormatFloat(c->maxDamage)}));
    if (ui::UIParamField* p = speedParam.get())
        p->SetValue(platform::FormatInt(c->speed));
    if (ui::UIParamField* p = feeParam.get())
        p->SetValue(platform::FormatInt(c->fee()));
    SetText(abilitiesText, Text(AbilityTag(c->ability)));
    UpdateRecruitInfo();
}

// Chooses between the hiring layer and a message. An empty building is tested before the player's
// slots, so when both stand in the way the player reads that no units are available. A missing
// player counts as having no free slot. The number on offer is written in each case.
void RecruitScreen::UpdateRecruitInfo()
{
    const gamedata::Creature* c = creatureValue;
    if (!c || !model)
        return;
    const int32_t n = model->GetCreatureAmount();
    gamedata::PlayerDataProvider* player = provider.get();
    int32_t layer = RECRUIT_SCREEN;
    if (n <= 0) {
        layer = INFO_SCREEN;
        SetText(infoText, Localizator::GetTextByTag("NoAvailableUnits"));
    } else if (!player || !player->CheckPlayerSquadSlot(c->kind)) {
        layer = INFO_SCREEN;
        SetText(infoText, Localizator::GetTextByTag("NoFreeSlot"));
    } else {
        // With 12 on offer the slider runs from 1 to 12 and starts at 1. It is set without the
        // animated flag, and UpdatePrice is called directly so that the amount and the button
        // match the new start even when there is no slider.
        if (ui::UISlider* s = sliderBar.get()) {
            s->minValue = 1;
            s->maxValue = n;
            s->SetValue(1, false);
        }
        UpdatePrice(1);
    }
    if (ui::UISubLayerController* layers = subLayerController.get())
        layers->SetLayer(layer);
    SetText(countText, platform::FormatInt(n));
}

void RecruitScreen::UpdatePrice(int32_t value)
{
    const gamedata::Creature* c = creatureValue;
    if (!c)
        return;
    amount = value;
    // The product stops at the limit of int32_t and does not wrap. A wrapped total could turn
    // small or negative and pass the payment check. In the plain case 3 creatures at 250 give 750.
    const int32_t total = foundation::SaturatingMul(value, c->price);
    gamedata::PlayerDataProvider* player = provider.get();
    Offer(recruitButton, total, player && player->CheckPlayerPayment(total));
}

void RecruitScreen::OnRecruit(ui::UIButton*)
{
    // The slider's own value is what counts; amount, kept by UpdatePrice, serves only when there
    // is no slider. The payment is not checked again here, since UpdatePrice disables the button
    // for a total the player cannot pay.
    const int32_t hired = sliderBar.get() ? sliderBar->currentValue : amount;
    if (Callback run = static_cast<const Callback&>(recruitCallback))
        run(this, model, hired);
}

} // namespace interfaces
