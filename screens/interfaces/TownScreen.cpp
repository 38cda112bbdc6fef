/*
 * Runs the town, castle and recruit screens, which store the callbacks given at opening and report
 * the player's choices through them. The town screen also derives its buttons' state from the town
 * and the player's means, at opening and again whenever UpdateInfo is called. The recruit screen
 * opens only if the building has a creature to offer.
 */
#include "screens/interfaces/TownScreen.h"

#include <utility>

#include "screens/interfaces/ScreenConventions.h"

namespace screens {

void TownScreen::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &TownScreen::OnClose);
    // One handler serves the three purchase buttons and tells them apart by the sender.
    for (const auto& b : {rentShipButton, buyCatapultButton, buyScrollButton})
        if (ui::UIButton* button = b.get())
            button->onClicked.Add(this, &TownScreen::OnButton);
}

void TownScreen::Show(TownModel* town, gamedata::PlayerDataProvider* dataProvider, Callback rentShip,
                      Callback purchaseCatapult, Callback purchaseScroll)
{
    model = town;
    provider = dataProvider;
    rentShipCallback = std::move(rentShip);
    purchaseCatapultCallback = std::move(purchaseCatapult);
    purchaseScrollCallback = std::move(purchaseScroll);
    // Needs the model and provider set above, and comes before Show so the buttons are right when
    // the screen appears.
    UpdateInfo();
    Show();
}

void TownScreen::UpdateInfo()
{
    gamedata::PlayerDataProvider* player = provider.get();
    if (!model || !player)
        return;
    // A ship needs both a free port and enough to pay for it.
    if (ui::UIButton* b = rentShipButton.get())
        b->SetDisable(!(model->isPortFree() && player->CheckPlayerPayment(model->shipPrice())));
    // A player who already has a catapult cannot buy another, whatever the funds.
    if (ui::UIButton* b = buyCatapultButton.get())
        b->SetDisable(player->CheckPlayerCatapult() || !player->CheckPlayerPayment(model->catapultPrice()));
    if (ui::UIButton* b = buyScrollButton.get()) {
        const auto scroll = model->GetMagicScroll();
        // The null test must come first, because the price is read through the scroll.
        b->SetDisable(!scroll || !player->CheckPlayerPayment(scroll->price));
    }
}

void TownScreen::OnButton(ui::UIButton* button)
{
    // Any sender other than the ship or catapult button counts as the scroll button, so a fourth
    // button wired here would need its own case.
    const Callback& run = button == rentShipButton.get()      ? rentShipCallback
                          : button == buyCatapultButton.get() ? purchaseCatapultCallback
                                                              : purchaseScrollCallback;
    // Runs a copy, so the callback may reopen this screen and replace the stored functions. An
    // empty one is skipped.
    if (Callback copy = run)
        copy(this, model);
}

void CastleScreen::Start()
{
    if (ui::UIButton* b = doneButton.get())
        b->onClicked.Add(this, &CastleScreen::OnDone);
    Caption(doneButton, Localizator::GetTextByTag("Ok"));
}

void CastleScreen::Show(CastleModel* castle, gamedata::PlayerDataProvider* dataProvider, Callback sendUnits,
                        Callback takeUnits)
{
    sendUnitsCallback = std::move(sendUnits);
    takeUnitsCallback = std::move(takeUnits);
    UpdateInfo(castle, dataProvider);
    Show();
}

void CastleScreen::UpdateInfo(CastleModel*, gamedata::PlayerDataProvider*) {}

void RecruitScreen::Start()
{
    if (ui::UIButton* b = closeButton.get())
        b->onClicked.Add(this, &RecruitScreen::OnClose);
    if (ui::UIButton* b = recruitButton.get())
        b->onClicked.Add(this, &RecruitScreen::OnRecruit);
}

bool RecruitScreen::Show(BarrackModel* structure, gamedata::PlayerDataProvider* dataProvider, Callback recruit)
{
    // Tested before anything is stored, so a refused opening leaves the earlier building, creature
    // and amount untouched.
    const gamedata::Creature* offered = structure ? structure->GetCreature() : nullptr;
    if (!offered)
        return false;
    creatureValue = offered;
    model = structure;
    provider = dataProvider;
    recruitCallback = std::move(recruit);
    // The amount is a public field that outlasts a closing, so each opening returns it to one.
    amount = 1;
    Show();
    return true;
}

void RecruitScreen::OnRecruit(ui::UIButton*)
{
    if (Callback run = static_cast<const Callback&>(recruitCallback))
        run(this, model, amount);
}

} // namespace screens
