#pragma once

// The building screens, modal in the world HUD: the town (news, ship, catapult, the town's scroll), the castle
// (squads moved between the hero's army and the garrison) and the recruit screen of barracks, villages and taverns.
// They change no game state: every purchase, recruit and transfer is a callback of the player controller, which then
// refreshes the screen.

#include <cstdint>
#include <functional>

#include "gamedata/PlayerDataProvider.h"
#include "screens/interfaces/ScreenModels.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"

namespace screens {

class TownScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(TownScreen)
public:
    using Callback = std::function<void(TownScreen*, TownModel*)>;

    platform::Ref<ui::UIButton> closeButton;
    platform::Ref<ui::UIButton> rentShipButton;
    platform::Ref<ui::UIButton> buyCatapultButton;
    platform::Ref<ui::UIButton> buyScrollButton;

    // All three callbacks are required: the buttons call them without a test.
    void Show(TownModel* town, gamedata::PlayerDataProvider* dataProvider, Callback rentShipCallback,
              Callback purchaseCatapultCallback, Callback purchaseScrollCallback);
    // After a purchase: the buttons follow what the player can pay now.
    void UpdateInfo();

    TownModel* town() const { return model; }

    using ui::UIScreen::Show;

protected:
    void Start() override;

private:
    void OnClose(ui::UIButton*) { Close(); }
    void OnButton(ui::UIButton* button);

    // Both outlive the screen's opening: the town is a map element of the running world.
    TownModel* model = nullptr;
    platform::Ref<gamedata::PlayerDataProvider> provider;
    platform::NotCloned<Callback> rentShipCallback;
    platform::NotCloned<Callback> purchaseCatapultCallback;
    platform::NotCloned<Callback> purchaseScrollCallback;
};

class CastleScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(CastleScreen)
public:
    // The target index counts in the other panel's slots.
    using Callback = std::function<void(CastleScreen*, int32_t sourceSlot, int32_t targetSlot)>;

    platform::Ref<ui::UIButton> doneButton;

    void Show(CastleModel* castle, gamedata::PlayerDataProvider* dataProvider, Callback sendUnitsCallback,
              Callback takeUnitsCallback);
    // After each transfer.
    void UpdateInfo(CastleModel* castle, gamedata::PlayerDataProvider* dataProvider);

    using ui::UIScreen::Show;

protected:
    bool handleEscapeButton() override { return false; }
    void Start() override;

private:
    void OnDone(ui::UIButton*) { Close(); }

    platform::NotCloned<Callback> sendUnitsCallback;
    platform::NotCloned<Callback> takeUnitsCallback;
};

class RecruitScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(RecruitScreen)
public:
    using Callback = std::function<void(RecruitScreen*, BarrackModel*, int32_t amount)>;
    static constexpr int32_t RECRUIT_SCREEN = 0;
    static constexpr int32_t INFO_SCREEN = 1;
    static constexpr const char* NO_AVAILABLE_UNITS = "NoAvailableUnits";
    static constexpr const char* NO_FREE_SLOT = "NoFreeSlot";

    platform::Ref<ui::UIButton> closeButton;
    platform::Ref<ui::UIButton> recruitButton;

    // False, showing nothing, when the building offers no creature; the opener then shows another message.
    bool Show(BarrackModel* structure, gamedata::PlayerDataProvider* dataProvider, Callback recruitCallback);

    BarrackModel* structure() const { return model; }
    const gamedata::Creature* creature() const { return creatureValue; }
    // The amount the recruit button hires.
    int32_t amount = 1;

    using ui::UIScreen::Show;

protected:
    void Start() override;

private:
    void OnClose(ui::UIButton*) { Close(); }
    void OnRecruit(ui::UIButton*);

    BarrackModel* model = nullptr;
    const gamedata::Creature* creatureValue = nullptr;
    platform::Ref<gamedata::PlayerDataProvider> provider;
    platform::NotCloned<Callback> recruitCallback;
};

} // namespace screens
