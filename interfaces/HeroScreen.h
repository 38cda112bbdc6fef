/*
 * Declares the hero sheet and its two bars, which turn plain numbers into labelled fields. Show
 * takes a data provider and four callbacks; after that each section has an Update method of its
 * own, fed either from the provider or with the values themselves, so one section can be refreshed
 * without the rest. The artifact and scroll lists are kept in members together with the current
 * page and page count, because a page turn passes nothing but a page number. Input arrives in the
 * private handlers, one set for each draggable panel and one for the buttons.
 */
#pragma once

// The hero sheet, a full screen of the world HUD, with its bars; its bubble (HeroInfoDialog) and its creature dialog
// (CreatureDialog) are screens of their own. The sheet changes no data: the player's
// drags and dismissals go back through its four callbacks, and the player controller refreshes what changed.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MeshEditor.h"
#include "gamedata/Artifact.h"
#include "gamedata/MagicScroll.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/SquadInfo.h"
#include "interfaces/CreatureDialog.h"
#include "interfaces/HeroInfoDialog.h"
#include "interfaces/ScreenIcons.h"
#include "ui/UIButton.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIIndicator.h"
#include "ui/UIPageIndicator.h"
#include "ui/UIParamField.h"
#include "ui/UIParamFieldsBar.h"
#include "ui/UIScreen.h"
#include "ui/UISubLayerController.h"
#include "ui/UITabButton.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace interfaces {

// Experience, score, income and upkeep.
class HeroInfoBar : public ui::UIContainer
{
    PLATFORM_COMPONENT(HeroInfoBar)
public:
    platform::Ref<ui::UIParamField> expParam;
    platform::Ref<ui::UIParamField> scoreParam;
    platform::Ref<ui::UIParamField> incomeParam;
    platform::Ref<ui::UIParamField> expensesParam;

    // Hands the visitor each member by reference next to its name as a string, so a visitor can
    // read the member or fill it. V needs only to be callable with those two arguments.
    template <class V> void fields(V& v)
    {
        v("expParam", expParam);
        v("scoreParam", scoreParam);
        v("incomeParam", incomeParam);
        v("expensesParam", expensesParam);
    }

    void Init();
    // Experience past the next threshold shows the threshold on both sides.
    void SetValues(int32_t exp, int32_t nextLevelExp, int32_t score, int32_t expenses);
    // SetValues has no income argument, so income needs this call of its own.
    void SetIncomeValue(int32_t value);
    // Lets the upkeep change alone, without the experience, threshold and score that SetValues
    // asks for at the same time.
    void SetArmyExpensesValue(int32_t value);
};

// The seven combat stats, signed, optionally coloured by their sign.
class HeroStatsBar : public ui::UIContainer
{
    PLATFORM_COMPONENT(HeroStatsBar)
public:
    platform::Ref<ui::UIParamField> attackParam;
    platform::Ref<ui::UIParamField> defenceParam;
    platform::Ref<ui::UIParamField> powerParam;
    platform::Ref<ui::UIParamField> resistanceParam;
    platform::Ref<ui::UIParamField> initiativeParam;
    platform::Ref<ui::UIParamField> moraleParam;
    platform::Ref<ui::UIParamField> speedParam;
    // Off by default; the sign then has no say in the colour, and the two sign colours below
    // matter only when this is on.
    bool dynamicColor = false;
    platform::Color defaultColor = platform::Color::White();
    // The components run from 0 to 1 in the order red, green, blue, alpha, so this is opaque green
    // and the next one opaque red.
    platform::Color positiveColor{0.0f, 1.0f, 0.0f, 1.0f};
    platform::Color negativeColor{1.0f, 0.0f, 0.0f, 1.0f};

    // Besides the fields this passes a bool and three colours, so the visitor must accept those
    // types as well.
    template <class V> void fields(V& v)
    {
        v("attackParam", attackParam);
        v("defenceParam", defenceParam);
        v("powerParam", powerParam);
        v("resistanceParam", resistanceParam);
        v("initiativeParam", initiativeParam);
        v("moraleParam", moraleParam);
        v("speedParam", speedParam);
        v("dynamicColor", dynamicColor);
        v("defaultColor", defaultColor);
        v("positiveColor", positiveColor);
        v("negativeColor", negativeColor);
    }

    void Init();
    void SetValues(const gamedata::PlayerDataProvider::PlayerStats& stats);
    // "+3" above zero, else the plain number.
    static std::string GetTextParam(int32_t value);
    // A member rather than a static like GetTextParam, since the answer depends on the colours set
    // on this bar.
    platform::Color GetDynamicColor(int32_t value) const;

private:
    void SetParam(const platform::Ref<ui::UIParamField>& field, int32_t value);
};

// A page turn, a tab change and an info bubble each have an entry point that outside code can call
// too; the button handlers for paging go through the same public methods, so both routes meet the
// same limits.
class HeroScreen : public ui::UIScreen
{
    PLATFORM_COMPONENT(HeroScreen)
public:
    using UnitsCallback = std::function<void(HeroScreen*, int32_t fromSlot, int32_t toSlot)>;
    using EquipCallback = std::function<void(HeroScreen*, std::shared_ptr<const gamedata::Artifact>, int32_t slot)>;
    using SlotCallback = std::function<void(HeroScreen*, int32_t slot)>;
    using Artifacts = std::vector<std::shared_ptr<const gamedata::Artifact>>;
    using Equipments = std::array<std::shared_ptr<const gamedata::Artifact>, 5>;

    static constexpr const char* HERO = "Hero";
    // How far below (or above) a scroll button its description bubble points.
    static constexpr float SCROLL_INFO_OFFSET = 24.0f;
    // Five entries, the same count as Equipments and the scheme. "Hand" stands at index 1 and
    // again at index 3, so a tag does not identify a slot; only the index does.
    static constexpr std::array<const char*, 5> equipmentSlotsTags = {"Head", "Hand", "Body", "Hand", "Boots"};
    // In tab order: 0 is Info, 1 is Equip, 2 is Scrolls. The tab member starts at 0.
    static constexpr std::array<const char*, 3> tabsTags = {"Info", "Equip", "Scrolls"};

    platform::Ref<ui::UIButton> closeButton;
    std::vector<platform::Ref<ui::UITabButton>> tabsButtons;
    platform::Ref<ui::UISubLayerController> subLayerController;
    platform::Ref<ui::UIText> headerText;
    platform::Ref<ui::UIText> heroTitleText;
    platform::Ref<ui::UIIndicator> heroIconIndicator;
    platform::Ref<HeroInfoBar> infoBar;
    platform::Ref<HeroStatsBar> statsBar;
    platform::Ref<HeroInfoDialog> infoDialog;
    platform::Ref<CreatureDialog> creatureDialog;
    // The three panels have separate handlers, so a slot number means something only together with
    // the panel it came from: slot 2 of the squads is unrelated to slot 2 of the inventory.
    platform::Ref<ui::UIDraggablePanel> unitsPanel;
    platform::Ref<ui::UIDraggablePanel> equipmentPanel;
    platform::Ref<ui::UIDraggablePanel> inventoryPanel;
    std::vector<platform::Ref<ui::UIButton>> skillButtons;
    platform::Ref<ui::UIPageIndicator> itemsPageIndicator;
    platform::Ref<ui::UIButton> leftInventoryButton;
    platform::Ref<ui::UIButton> rightInventoryButton;
    std::vector<platform::Ref<ui::UIButton>> scrollButtons;
    platform::Ref<ui::UIButton> leftScrollsButton;
    platform::Ref<ui::UIButton> rightScrollsButton;
    platform::Ref<ui::UIPageIndicator> scrollsPageIndicator;

    // The visitor is also given vectors of references here, so it has to handle a list as well as
    // a single reference.
    template <class V> void fields(V& v)
    {
        v("closeButton", closeButton);
        v("tabsButtons", tabsButtons);
        v("subLayerController", subLayerController);
        v("headerText", headerText);
        v("heroTitleText", heroTitleText);
        v("heroIconIndicator", heroIconIndicator);
        v("infoBar", infoBar);
        v("statsBar", statsBar);
        v("infoDialog", infoDialog);
        v("unitsPanel", unitsPanel);
        v("equipmentPanel", equipmentPanel);
        v("inventoryPanel", inventoryPanel);
        v("skillButtons", skillButtons);
        v("itemsPageIndicator", itemsPageIndicator);
        v("leftInventoryButton", leftInventoryButton);
        v("rightInventoryButton", rightInventoryButton);
        v("scrollButtons", scrollButtons);
        v("leftScrollsButton", leftScrollsButton);
        v("rightScrollsButton", rightScrollsButton);
        v("scrollsPageIndicator", scrollsPageIndicator);
    }

    // The last two callbacks share the type SlotCallback, so swapping them still compiles. The
    // order is unequip first, then dismiss. This overload would hide the inherited Show, which is
    // why the class brings that one back with a using declaration.
    void Show(gamedata::PlayerDataProvider* dataProvider, UnitsCallback onUnitsSwitchedCallback,
              EquipCallback onArtifactEquippedCallback, SlotCallback onArtifactUnequippedCallback,
              SlotCallback onUnitDismissedCallback);

    // Null while no provider is held, so a caller has to test the result.
    gamedata::PlayerDataProvider* dataProvider() const { return provider.get(); }

    // Every section, in the sheet's order.
    void UpdateInfo(gamedata::PlayerDataProvider* dataProvider);
    // The player controller's refreshes after it applied a callback.
    void UpdateUnitsInfo(const std::vector<gamedata::Squad>* squads);
    // The list comes by value so that the sheet can keep it for later page turns; a caller that is
    // done with its own can move it in.
    void UpdateInventoryInfo(Artifacts list);
    // The array has a fixed size, so an empty slot is passed as a null pointer in its place and
    // the other slots keep their indices.
    void UpdateEquipmentsInfo(const Equipments& list);
    void UpdateStatsInfo(gamedata::PlayerDataProvider* dataProvider);
    void UpdateArmyExpenses(int32_t value);
    void UpdateSkillsInfo(const std::vector<gamedata::PlayerDataProvider::PlayerSkillInfo>& skills);
    // Taken by value for the same reason as the inventory: the packs stay here while the player
    // turns pages.
    void UpdateScrollInfo(std::vector<gamedata::MagicScroll::Pack> list);

    // Pages are clamped to the pages there are.
    void SelectedInventoryPage(int32_t page);
    void SelectedScrollsPage(int32_t page);
    void SetSelectedTab(int32_t tab);
    // None outside the inventory list.
    std::shared_ptr<const gamedata::Artifact> GetInventoryArtifact(int32_t slot) const;
    // The class has no member for the skills, unlike the artifacts and scrolls, so the index has
    // to be looked up in data held elsewhere, such as the provider.
    void ShowSkillInfo(platform::Vector3 point, int32_t skillIndex);
    void ShowArtifactInfo(platform::Vector3 point, const std::shared_ptr<const gamedata::Artifact>& artifact);

    int32_t selectedTab() const { return tab; }
    // Pages count from 0, so the last one is invintoryPagesCount() - 1.
    int32_t selectedInvintoryPage() const { return inventoryPage; }
    int32_t invintoryPagesCount() const { return inventoryPages; }
    int32_t selectedScrollsPage() const { return scrollsPage; }
    int32_t scrollsPagesCount() const { return scrollsPages; }
    // Refers to the member itself, so the reference is good only while this screen exists.
    const std::array<gamedata::Artifact::Type, 5>& equipmentsScheme() const { return scheme; }

    using ui::UIScreen::Show;

protected:
    // While the creature dialog is up one press closes only the dialog.
    bool handleEscapeButton() override;
    void Start() override;

private:
    // Closes directly; none of the four callbacks reports it.
    void OnClose(ui::UIButton*) { Close(); }
    void OnTab(ui::UITabButton* button);
    void OnSkill(ui::UIButton* button);
    void OnScroll(ui::UIButton* button);
    void OnFocused(ui::UISubLayerController*, bool focused);
    void OnUnitClicked(ui::UIDraggablePanel*, int32_t slot);
    void OnUnitDragged(ui::UIDraggablePanel*, int32_t slot, int32_t target);
    void OnInventoryFocused(ui::UIDraggablePanel*, int32_t slot, bool focused);
    void OnInventoryDragStarted(ui::UIDraggablePanel*, int32_t slot);
    void OnInventoryClicked(ui::UIDraggablePanel*, int32_t slot);
    void OnInventoryDragged(ui::UIDraggablePanel*, int32_t slot, int32_t target);
    void OnEquipmentClicked(ui::UIDraggablePanel*, int32_t slot);
    void OnEquipmentDragged(ui::UIDraggablePanel*, int32_t slot, int32_t target);
    // Asks for the neighbour without testing the range. From page 0 this requests -1, and the
    // clamp in SelectedInventoryPage brings it back to 0; the right button relies on the same
    // clamp at the last page.
    void OnLeftInventory(ui::UIButton*) { SelectedInventoryPage(inventoryPage - 1); }
    void OnRightInventory(ui::UIButton*) { SelectedInventoryPage(inventoryPage + 1); }
    // The scroll pages move on their own counter, so turning them leaves the inventory page where
    // it was.
    void OnLeftScrolls(ui::UIButton*) { SelectedScrollsPage(scrollsPage - 1); }
    void OnRightScrolls(ui::UIButton*) { SelectedScrollsPage(scrollsPage + 1); }
    void HideInfo();

    platform::Ref<gamedata::PlayerDataProvider> provider;
    // The squad callback's field keeps the design's name; the Show parameter is named for the swap it reports.
    platform::NotCloned<UnitsCallback> onUnitsReplacedCallback;
    platform::NotCloned<EquipCallback> onArtifactEquippedCallback;
    platform::NotCloned<SlotCallback> onArtifactUnequippedCallback;
    platform::NotCloned<SlotCallback> onUnitDismissedCallback;

    int32_t tab = 0;
    int32_t inventoryPage = 0;
    // Starts at 1 rather than 0, so page 0 is a valid page even before a list has arrived.
    int32_t inventoryPages = 1;
    int32_t scrollsPage = 0;
    int32_t scrollsPages = 1;
    // Holds the whole list and not just the page on view, since turning a page brings no new data.
    Artifacts inventoryArtifacts;
    // The braces make all five pointers null, so the sheet starts with nothing equipped.
    Equipments equippedArtifacts{};
    // One type for each of the five slots; the braces set every entry to the enum's zero value
    // until real ones are written.
    std::array<gamedata::Artifact::Type, 5> scheme{};
    std::vector<gamedata::MagicScroll::Pack> scrolls;
};

} // namespace interfaces
