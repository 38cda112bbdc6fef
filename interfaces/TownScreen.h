#pragma once

// The building screens, modal in the world HUD: the town (news, ship, catapult, the town's scroll), the castle
// (squads moved between the hero's army and the garrison) and the recruit screen of barracks, villages and taverns.
// They change no game state: every purchase, recruit and transfer is a callback of the player controller, which then
// refreshes the screen.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "gamedata/PlayerDataProvider.h"
#include "interfaces/ScreenModels.h"
#include "ui/UIButton.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIParamField.h"
#include "ui/UIScreen.h"
#include "ui/UISlider.h"
#include "ui/UISubLayerController.h"
#include "ui/UITabButton.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace interfaces {

class TownScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(TownScreen)
public:
    using Callback = std::function<void(TownScreen*, TownModel*)>;
    static constexpr int32_t TABS = 4;

    // One per tab, in the order of tabsTags; each shows the sub-layer of its index.
    std::vector<platform::Ref<ui::UITabButton>> tabsButtons;
    platform::Ref<ui::UISubLayerController> subLayerController;
    platform::Ref<ui::UIText> headerText;
    platform::Ref<ui::UIButton> closeButton;
    platform::Ref<ui::UIButton> rentShipButton;
    platform::Ref<ui::UIButton> buyCatapultButton;
    platform::Ref<ui::UIButton> buyScrollButton;
    platform::Ref<ui::UIText> newsText;
    platform::Ref<ui::UIText> shipText;
    platform::Ref<ui::UIText> catapultText;
    platform::Ref<ui::UIText> magicText;
    platform::Ref<ui::UIText> scrollTitle;
    platform::Ref<ui::UIView> scrollIcon;
    // Spelled so in the design.
    platform::Ref<ui::UIText> scrollDesctiption;

    template <class V> void fields(V& v)
    {
        v("tabsButtons", tabsButtons);
        v("subLayerController", subLayerController);
        v("headerText", headerText);
        v("closeButton", closeButton);
        v("rentShipButton", rentShipButton);
        v("buyCatapultButton", buyCatapultButton);
        v("buyScrollButton", buyScrollButton);
        v("newsText", newsText);
        v("shipText", shipText);
        v("catapultText", catapultText);
        v("magicText", magicText);
        v("scrollTitle", scrollTitle);
        v("scrollIcon", scrollIcon);
        v("scrollDesctiption", scrollDesctiption);
    }

    static constexpr std::array<const char*, TABS> tabsTags = {"News", "Shipyard", "Catapult", "Magic"};

    // All three callbacks are required: the buttons call them without a test.
    void Show(TownModel* town, gamedata::PlayerDataProvider* dataProvider, Callback rentShipCallback,
              Callback purchaseCatapultCallback, Callback purchaseScrollCallback);
    // After a purchase: the buttons follow what the player can pay now.
    void UpdateInfo();
    void UpdateInfo(TownModel* town, gamedata::PlayerDataProvider* dataProvider);
    // Marks tab i selected and the others not, and shows its sub-layer; kept for the next opening.
    void SelectTab(int32_t tab);
    int32_t selectedTab() const { return selected; }

    TownModel* town() const { return model; }

    using ui::UIScreen::Show;

protected:
    void Start() override;

private:
    void OnClose(ui::UIButton*) { Close(); }
    void OnButton(ui::UIButton* button);
    void OnTab(ui::UITabButton* tab);

    // Both outlive the screen's opening: the town is a map element of the running world.
    TownModel* model = nullptr;
    platform::Ref<gamedata::PlayerDataProvider> provider;
    int32_t selected = 0;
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
    platform::Ref<ui::UIText> headerText;
    platform::Ref<ui::UIParamField> incomeParam;
    platform::Ref<ui::UIText> castleGarrisonLabel;
    platform::Ref<ui::UIText> playerArmyLabel;
    // Each panel's drop targets are the other panel's slots in order, so that a drop's target index is a slot of
    // the other side.
    platform::Ref<ui::UIDraggablePanel> castleUnitsPanel;
    platform::Ref<ui::UIDraggablePanel> playerUnitsPanel;

    template <class V> void fields(V& v)
    {
        v("doneButton", doneButton);
        v("headerText", headerText);
        v("incomeParam", incomeParam);
        v("castleGarrisonLabel", castleGarrisonLabel);
        v("playerArmyLabel", playerArmyLabel);
        v("castleUnitsPanel", castleUnitsPanel);
        v("playerUnitsPanel", playerUnitsPanel);
    }

    void Show(CastleModel* castle, gamedata::PlayerDataProvider* dataProvider, Callback sendUnitsCallback,
              Callback takeUnitsCallback);
    // After each transfer.
    void UpdateInfo(CastleModel* castle, gamedata::PlayerDataProvider* dataProvider);
    // Slot i shows squad i when there is one and it is not empty, and is disabled otherwise.
    static void SetSquadsToPanel(const std::vector<const gamedata::Squad*>& squads, ui::UIDraggablePanel* panel);

    CastleModel* castle() const { return model; }

    using ui::UIScreen::Show;

protected:
    bool handleEscapeButton() override { return false; }
    void Start() override;

private:
    void OnDone(ui::UIButton*) { Close(); }
    void OnDragged(ui::UIDraggablePanel* panel, int32_t source, int32_t target);

    // Outlives the screen's opening: the castle is a map element of the running world, which stays while any of the
    // world's screens is up and goes with them when the scene does.
    CastleModel* model = nullptr;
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

    platform::Ref<ui::UIText> headerText;
    platform::Ref<ui::UIText> titleText;
    platform::Ref<ui::UISlider> sliderBar;
    platform::Ref<ui::UICreaturePreview> preview;
    platform::Ref<ui::UIButton> closeButton;
    // Its look shows the total price (a purchase look's SetParams(int)).
    platform::Ref<ui::UIButton> recruitButton;
    platform::Ref<ui::UIParamField> hitpointsParam;
    platform::Ref<ui::UIParamField> damageParam;
    platform::Ref<ui::UIParamField> speedParam;
    platform::Ref<ui::UIParamField> feeParam;
    platform::Ref<ui::UIText> countText;
    platform::Ref<ui::UIText> abilitiesText;
    platform::Ref<ui::UIText> infoText;
    // Sub-layer RECRUIT_SCREEN holds the slider and the recruit button, INFO_SCREEN the info text.
    platform::Ref<ui::UISubLayerController> subLayerController;

    template <class V> void fields(V& v)
    {
        v("headerText", headerText);
        v("titleText", titleText);
        v("sliderBar", sliderBar);
        v("preview", preview);
        v("closeButton", closeButton);
        v("recruitButton", recruitButton);
        v("hitpointsParam", hitpointsParam);
        v("damageParam", damageParam);
        v("speedParam", speedParam);
        v("feeParam", feeParam);
        v("countText", countText);
        v("abilitiesText", abilitiesText);
        v("infoText", infoText);
        v("subLayerController", subLayerController);
    }

    // False, showing nothing, when the building offers no creature; the opener then shows another message.
    bool Show(BarrackModel* structure, gamedata::PlayerDataProvider* dataProvider, Callback recruitCallback);
    // The creature's description, then the hiring part.
    void UpdateInfo();
    // The hiring part: what is left to hire and whether the player can take and pay it. After each hire.
    void UpdateRecruitInfo();

    BarrackModel* structure() const { return model; }
    const gamedata::Creature* creature() const { return creatureValue; }
    void SetCreature(const gamedata::Creature* value) { creatureValue = value; }
    // The amount the recruit button hires: the slider's value.
    int32_t amount = 1;

    using ui::UIScreen::Show;

protected:
    void Start() override;

private:
    void OnClose(ui::UIButton*) { Close(); }
    void OnRecruit(ui::UIButton*);
    void OnSlider(ui::UISlider*, int32_t value, bool) { UpdatePrice(value); }
    void UpdatePrice(int32_t value);

    // Outlives the screen's opening: the barracks, village or tavern is a map element of the running world.
    BarrackModel* model = nullptr;
    // A row of the rules tables, read once at start-up and kept for the program's life.
    const gamedata::Creature* creatureValue = nullptr;
    platform::Ref<gamedata::PlayerDataProvider> provider;
    platform::NotCloned<Callback> recruitCallback;
};

} // namespace interfaces
