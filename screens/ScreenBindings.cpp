#include "screens/ScreenBindings.h"

#include "interfaces/SquadInfoView.h"
#include "screens/LayoutReader.h"
#include "ui/DynamicMenu.h"
#include "ui/UIContainer.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDetailsDialog.h"
#include "ui/UILabelsBar.h"
#include "ui/UILayer.h"
#include "ui/UIMessageDialog.h"
#include "ui/UIParamFieldsBar.h"
#include "ui/UIPointerLabel.h"
#include "ui/UIProxyLayer.h"
#include "ui/UIReportDialog.h"
#include "ui/UIResourcesBar.h"
#include "ui/UISlider.h"
#include "ui/UITimeBar.h"

namespace screens {

namespace {

// The fields a panel whose width follows its text is tuned with.
template <class S> ScreenFields<S>& GrowingPanel(ScreenFields<S>& f)
{
    return f.Value("dynamicBackground", &S::dynamicBackground)
        .Ref("backgroundEditor", &S::backgroundEditor)
        .Value("backgroundBorder", &S::backgroundBorder)
        .Value("backgroundMinWidth", &S::backgroundMinWidth)
        .Value("backgroundMaxWidth", &S::backgroundMaxWidth);
}

template <class C> LayoutComponent Component(const ScreenFields<C>& fields)
{
    return {[](platform::Node* n) { n->AddComponent<C>(); }, fields.all()};
}

} // namespace

const ScreenFields<MessageDialog>& MessageDialogFields()
{
    static const ScreenFields<MessageDialog> fields = [] {
        ScreenFields<MessageDialog> f;
        f.Ref("headerText", &MessageDialog::headerText)
            .Ref("dialogText", &MessageDialog::dialogText)
            .Ref("doneButton", &MessageDialog::doneButton);
        return GrowingPanel(f);
    }();
    return fields;
}

const ScreenFields<ConfirmDialog>& ConfirmDialogFields()
{
    static const ScreenFields<ConfirmDialog> fields = [] {
        ScreenFields<ConfirmDialog> f;
        f.Ref("headerText", &ConfirmDialog::headerText)
            .Ref("textView", &ConfirmDialog::textView)
            .Ref("confirmButton", &ConfirmDialog::confirmButton)
            .Ref("cancelButton", &ConfirmDialog::cancelButton);
        return GrowingPanel(f);
    }();
    return fields;
}

const ScreenFields<LoadingScreen>& LoadingScreenFields()
{
    static const ScreenFields<LoadingScreen> fields = ScreenFields<LoadingScreen>()
                                                          .Ref("textLabel", &LoadingScreen::textLabel)
                                                          .Ref("progressBar", &LoadingScreen::progressBar);
    return fields;
}

const ScreenFields<ControlBar>& ControlBarFields()
{
    static const ScreenFields<ControlBar> fields = ScreenFields<ControlBar>()
                                                       .Value("size", &ControlBar::size)
                                                       .Ref("backgroundEditor", &ControlBar::backgroundEditor)
                                                       .Ref("heroButton", &ControlBar::heroButton)
                                                       .Ref("findButton", &ControlBar::findButton)
                                                       .Ref("artifactMapButton", &ControlBar::artifactMapButton)
                                                       .Ref("digButton", &ControlBar::digButton)
                                                       .Ref("settingsButton", &ControlBar::settingsButton)
                                                       .Ref("menuButton", &ControlBar::menuButton)
                                                       .Ref("worldMapButton", &ControlBar::worldMapButton)
                                                       .Ref("dateButton", &ControlBar::dateButton)
                                                       .Ref("resourcesBar", &ControlBar::resourcesBar)
                                                       .Ref("timeBar", &ControlBar::timeBar);
    return fields;
}

const ScreenFields<HUD>& HudFields()
{
    static const ScreenFields<HUD> fields;
    return fields;
}

const ScreenFields<FinalScreen>& FinalScreenFields()
{
    static const ScreenFields<FinalScreen> fields = ScreenFields<FinalScreen>()
                                                        .Ref("doneButton", &FinalScreen::doneButton)
                                                        .Ref("contentType", &FinalScreen::contentType)
                                                        .Ref("victoryTitle", &FinalScreen::victoryTitle)
                                                        .Ref("victoryType", &FinalScreen::victoryType)
                                                        .List("victoryTypeTexts", &FinalScreen::victoryTypeTexts)
                                                        .Ref("scoreField", &FinalScreen::scoreField)
                                                        .List("laderFields", &FinalScreen::laderFields)
                                                        .Ref("defaeatTitle", &FinalScreen::defaeatTitle)
                                                        .Value("defaultColor", &FinalScreen::defaultColor)
                                                        .Value("highlightColor", &FinalScreen::highlightColor);
    return fields;
}

const ScreenFields<StatisticsScreen>& StatisticsScreenFields()
{
    static const ScreenFields<StatisticsScreen> fields =
        ScreenFields<StatisticsScreen>()
            .Ref("bannerView", &StatisticsScreen::bannerView)
            .Ref("headerLabel", &StatisticsScreen::headerLabel)
            .Ref("playerLossesLabel", &StatisticsScreen::playerLossesLabel)
            .Ref("emenyLossesLabel", &StatisticsScreen::emenyLossesLabel)
            .List("playerUnitsSlots", &StatisticsScreen::playerUnitsSlots)
            .List("enemyUnitsSlots", &StatisticsScreen::enemyUnitsSlots)
            .Ref("scoreParam", &StatisticsScreen::scoreParam)
            .Ref("expParam", &StatisticsScreen::expParam)
            .Ref("doneButton", &StatisticsScreen::doneButton);
    return fields;
}

const ScreenFields<BattleScreen>& BattleScreenFields()
{
    static const ScreenFields<BattleScreen> fields;
    return fields;
}

const ScreenFields<MagicScreen>& MagicScreenFields()
{
    static const ScreenFields<MagicScreen> fields = ScreenFields<MagicScreen>()
                                                        .Ref("headerText", &MagicScreen::headerText)
                                                        .Ref("closeButton", &MagicScreen::closeButton)
                                                        .List("scrollsButtons", &MagicScreen::scrollsButtons)
                                                        .Ref("leftButton", &MagicScreen::leftButton)
                                                        .Ref("rightButton", &MagicScreen::rightButton)
                                                        .Ref("pageIndicator", &MagicScreen::pageIndicator);
    return fields;
}

const ScreenFields<SurrenderScreen>& SurrenderScreenFields()
{
    static const ScreenFields<SurrenderScreen> fields = ScreenFields<SurrenderScreen>()
                                                            .Ref("headerText", &SurrenderScreen::headerText)
                                                            .Ref("content", &SurrenderScreen::content)
                                                            .Array("texts", &SurrenderScreen::texts)
                                                            .Ref("moneyText", &SurrenderScreen::moneyText)
                                                            .Ref("iconView", &SurrenderScreen::iconView)
                                                            .Value("iconOffset", &SurrenderScreen::iconOffset)
                                                            .Value("charOffset", &SurrenderScreen::charOffset)
                                                            .Ref("confirmButton", &SurrenderScreen::confirmButton)
                                                            .Ref("cancelButton", &SurrenderScreen::cancelButton);
    return fields;
}

const ScreenFields<PlayerBattleScreen>& PlayerBattleScreenFields()
{
    static const ScreenFields<PlayerBattleScreen> fields =
        ScreenFields<PlayerBattleScreen>()
            .Ref("defenceButton", &PlayerBattleScreen::defenceButton)
            .Ref("magicButton", &PlayerBattleScreen::magicButton)
            .Ref("surrenderButton", &PlayerBattleScreen::surrenderButton);
    return fields;
}

const ScreenFields<TownScreen>& TownScreenFields()
{
    using S = TownScreen;
    static const ScreenFields<S> fields = ScreenFields<S>()
                                              .List("tabsButtons", &S::tabsButtons)
                                              .Ref("subLayerController", &S::subLayerController)
                                              .Ref("headerText", &S::headerText)
                                              .Ref("closeButton", &S::closeButton)
                                              .Ref("rentShipButton", &S::rentShipButton)
                                              .Ref("buyCatapultButton", &S::buyCatapultButton)
                                              .Ref("buyScrollButton", &S::buyScrollButton)
                                              .Ref("newsText", &S::newsText)
                                              .Ref("shipText", &S::shipText)
                                              .Ref("catapultText", &S::catapultText)
                                              .Ref("magicText", &S::magicText)
                                              .Ref("scrollTitle", &S::scrollTitle)
                                              .Ref("scrollIcon", &S::scrollIcon)
                                              .Ref("scrollDesctiption", &S::scrollDesctiption);
    return fields;
}

const ScreenFields<CastleScreen>& CastleScreenFields()
{
    using S = CastleScreen;
    static const ScreenFields<S> fields = ScreenFields<S>()
                                              .Ref("doneButton", &S::doneButton)
                                              .Ref("headerText", &S::headerText)
                                              .Ref("incomeParam", &S::incomeParam)
                                              .Ref("castleGarrisonLabel", &S::castleGarrisonLabel)
                                              .Ref("playerArmyLabel", &S::playerArmyLabel)
                                              .Ref("castleUnitsPanel", &S::castleUnitsPanel)
                                              .Ref("playerUnitsPanel", &S::playerUnitsPanel);
    return fields;
}

const ScreenFields<RecruitScreen>& RecruitScreenFields()
{
    using S = RecruitScreen;
    static const ScreenFields<S> fields = ScreenFields<S>()
                                              .Ref("headerText", &S::headerText)
                                              .Ref("titleText", &S::titleText)
                                              .Ref("sliderBar", &S::sliderBar)
                                              .Ref("preview", &S::preview)
                                              .Ref("closeButton", &S::closeButton)
                                              .Ref("recruitButton", &S::recruitButton)
                                              .Ref("hitpointsParam", &S::hitpointsParam)
                                              .Ref("damageParam", &S::damageParam)
                                              .Ref("speedParam", &S::speedParam)
                                              .Ref("feeParam", &S::feeParam)
                                              .Ref("countText", &S::countText)
                                              .Ref("abilitiesText", &S::abilitiesText)
                                              .Ref("infoText", &S::infoText)
                                              .Ref("subLayerController", &S::subLayerController);
    return fields;
}

const ScreenFields<QuestScreen>& QuestScreenFields()
{
    using S = QuestScreen;
    static const ScreenFields<S> fields = [] {
        ScreenFields<S> f;
        f.Ref("closeButton", &S::closeButton)
            .Ref("doneButton", &S::doneButton)
            .Ref("headerText", &S::headerText)
            .Ref("questText", &S::questText)
            .Ref("titleText", &S::titleText)
            .Ref("content", &S::content)
            .Ref("creaturePreview", &S::creaturePreview)
            .Ref("creatureCountText", &S::creatureCountText)
            .Ref("itemIcon", &S::itemIcon)
            .Ref("goldTextView", &S::goldTextView)
            .Ref("goldIconView", &S::goldIconView)
            .Value("dynamicGoldIconPosition", &S::dynamicGoldIconPosition)
            .Value("iconOffset", &S::iconOffset)
            .Value("charOffset", &S::charOffset);
        return GrowingPanel(f);
    }();
    return fields;
}

namespace {

// The reward and the treasure show one content view.
template <class S> ScreenFields<S> FindsFields()
{
    return ScreenFields<S>()
        .template Ref<ui::UIButton>("doneButton", &S::doneButton)
        .template Ref<ui::UIText>("headerText", &S::headerText)
        .template Ref<ui::UIText>("textView", &S::textView)
        .template Ref<ui::UIIndicator>("content", &S::content)
        .template Ref<ui::UIText>("itemTextView", &S::itemTextView)
        .template Ref<ui::UIView>("itemIconView", &S::itemIconView)
        .template Ref<ui::UIText>("goldTextView", &S::goldTextView)
        .template Ref<ui::UIView>("goldIconView", &S::goldIconView)
        .template Value<bool>("dynamicGoldIconPosition", &S::dynamicGoldIconPosition)
        .template Value<float>("iconOffset", &S::iconOffset)
        .template Value<float>("charOffset", &S::charOffset);
}

} // namespace

const ScreenFields<RewardScreen>& RewardScreenFields()
{
    static const ScreenFields<RewardScreen> fields = FindsFields<RewardScreen>();
    return fields;
}

const ScreenFields<TreasureScreen>& TreasureScreenFields()
{
    static const ScreenFields<TreasureScreen> fields = FindsFields<TreasureScreen>();
    return fields;
}

const ScreenFields<PointerScreen>& PointerScreenFields()
{
    using S = PointerScreen;
    static const ScreenFields<S> fields = ScreenFields<S>()
                                              .Ref("closeButton", &S::closeButton)
                                              .Ref("headerText", &S::headerText)
                                              .Value("startLabelLocation", &S::startLabelLocation)
                                              .List("pointerLabels", &S::pointerLabels);
    return fields;
}

const ScreenFields<HeroScreen>& HeroScreenFields()
{
    using S = HeroScreen;
    static const ScreenFields<S> fields = ScreenFields<S>()
                                              .Ref("closeButton", &S::closeButton)
                                              .List("tabsButtons", &S::tabsButtons)
                                              .Ref("subLayerController", &S::subLayerController)
                                              .Ref("headerText", &S::headerText)
                                              .Ref("heroTitleText", &S::heroTitleText)
                                              .Ref("heroIconIndicator", &S::heroIconIndicator)
                                              .Ref("infoBar", &S::infoBar)
                                              .Ref("statsBar", &S::statsBar)
                                              .Ref("infoDialog", &S::infoDialog)
                                              .Ref("unitsPanel", &S::unitsPanel)
                                              .Ref("equipmentPanel", &S::equipmentPanel)
                                              .Ref("inventoryPanel", &S::inventoryPanel)
                                              .List("skillButtons", &S::skillButtons)
                                              .Ref("itemsPageIndicator", &S::itemsPageIndicator)
                                              .Ref("leftInventoryButton", &S::leftInventoryButton)
                                              .Ref("rightInventoryButton", &S::rightInventoryButton)
                                              .List("scrollButtons", &S::scrollButtons)
                                              .Ref("leftScrollsButton", &S::leftScrollsButton)
                                              .Ref("rightScrollsButton", &S::rightScrollsButton)
                                              .Ref("scrollsPageIndicator", &S::scrollsPageIndicator);
    return fields;
}

const ScreenFields<CreatureDialog>& CreatureDialogFields()
{
    using S = CreatureDialog;
    static const ScreenFields<S> fields = ScreenFields<S>()
                                              .Ref("closeButton", &S::closeButton)
                                              .Ref("dismissButton", &S::dismissButton)
                                              .Ref("creaturePreview", &S::creaturePreview)
                                              .Ref("countText", &S::countText)
                                              .Ref("titleText", &S::titleText)
                                              .Ref("hitpointsParam", &S::hitpointsParam)
                                              .Ref("damageParam", &S::damageParam)
                                              .Ref("speedParam", &S::speedParam)
                                              .Ref("moraleParam", &S::moraleParam)
                                              .Ref("feeParam", &S::feeParam)
                                              .Ref("abilitiesText", &S::abilitiesText)
                                              .Value("defaultColor", &S::defaultColor)
                                              .Value("positiveColor", &S::positiveColor)
                                              .Value("negativeColor", &S::negativeColor);
    return fields;
}

const ScreenFields<PromotionScreen>& PromotionScreenFields()
{
    using S = PromotionScreen;
    static const ScreenFields<S> fields = ScreenFields<S>()
                                              .Ref("headerText", &S::headerText)
                                              .Ref("dialogText", &S::dialogText)
                                              .Ref("abilityText", &S::abilityText)
                                              .Ref("doneButton", &S::doneButton)
                                              .List("tabs", &S::tabs)
                                              .Value("elementsLocation", &S::elementsLocation)
                                              .Value("elementsOffset", &S::elementsOffset);
    return fields;
}

const ScreenFields<SettingsScreen>& SettingsScreenFields()
{
    using S = SettingsScreen;
    static const ScreenFields<S> fields = ScreenFields<S>()
                                              .Ref("closeButton", &S::closeButton)
                                              .Ref("headerText", &S::headerText)
                                              .Ref("soundTitle", &S::soundTitle)
                                              .Ref("soundsSlider", &S::soundsSlider)
                                              .Ref("soundsLabels", &S::soundsLabels)
                                              .Ref("speedTitle", &S::speedTitle)
                                              .Ref("speedSlider", &S::speedSlider)
                                              .Ref("speedsLabels", &S::speedsLabels);
    return fields;
}

namespace {

template <class S> ScreenFields<S> MapFields()
{
    return ScreenFields<S>()
        .Ref("closeButton", &S::closeButton)
        .Ref("headerText", &S::headerText)
        .Ref("mapView", &S::mapView);
}

} // namespace

const ScreenFields<WorldMapScreen>& WorldMapScreenFields()
{
    static const ScreenFields<WorldMapScreen> fields = MapFields<WorldMapScreen>();
    return fields;
}

const ScreenFields<ArtifactMapScreen>& ArtifactMapScreenFields()
{
    static const ScreenFields<ArtifactMapScreen> fields = MapFields<ArtifactMapScreen>();
    return fields;
}

namespace {

bool ReadBubbleLayouts(const platform::json::Value& j, SquadInfoView& view)
{
    if (!j.IsArray() || j.size() != view.layouts.size())
        return false;
    size_t i = 0;
    for (const platform::json::Value one : j) {
        SquadInfoView::Layout& layout = view.layouts[i++];
        platform::json::Value width, height, header, params, ability;
        if (!one.Find("width", width) || !one.Find("height", height) || !one.Find("header", header) ||
            !one.Find("params", params) || !one.Find("ability", ability))
            return false;
        if (!ReadLayoutValue(width, layout.width) || !ReadLayoutValue(height, layout.height) ||
            !ReadLayoutValue(header, layout.headerPosition) || !ReadLayoutValue(params, layout.paramsPosition) ||
            !ReadLayoutValue(ability, layout.abilityPosition))
            return false;
    }
    return true;
}

bool ReadDialogLayouts(const platform::json::Value& j, HeroInfoDialog& dialog)
{
    if (!j.IsArray() || j.size() != dialog.layouts.size())
        return false;
    size_t i = 0;
    for (const platform::json::Value one : j) {
        HeroInfoDialog::Layout& layout = dialog.layouts[i++];
        platform::json::Value width, height;
        if (!one.Find("width", width) || !one.Find("height", height) || !ReadLayoutValue(width, layout.width) ||
            !ReadLayoutValue(height, layout.height))
            return false;
    }
    return true;
}

ScreenFields<HeroInfoDialog> HeroInfoDialogFields()
{
    using S = HeroInfoDialog;
    return ScreenFields<S>()
        .Ref("view", &S::view)
        .Ref("backgroundEditor", &S::backgroundEditor)
        .Value("dialogArea", &S::dialogArea)
        .Value("offset", &S::offset)
        .Read("layouts", ReadDialogLayouts)
        .Value("headerHeight", &S::headerHeight)
        .Value("headerOffset", &S::headerOffset)
        .Value("paramsOffset", &S::paramsOffset)
        .Ref("pointerView", &S::pointerView)
        .Value("pointerOffset", &S::pointerOffset)
        .Ref("contentView", &S::contentView)
        .Ref("headerView", &S::headerView)
        .Ref("headerText", &S::headerText)
        .Ref("paramsBar", &S::paramsBar)
        .Ref("descriptionText", &S::descriptionText);
}

bool ReadDetailsLayouts(const platform::json::Value& j, ui::UIDetailsDialog& dialog)
{
    if (!j.IsArray() || j.size() != dialog.layouts.size())
        return false;
    size_t i = 0;
    for (const platform::json::Value one : j) {
        ui::UIDetailsDialog::Layout& layout = dialog.layouts[i++];
        platform::json::Value width, height, header, separator;
        if (!one.Find("width", width) || !one.Find("height", height) || !one.Find("header", header) ||
            !one.Find("separator", separator))
            return false;
        if (!ReadLayoutValue(width, layout.width) || !ReadLayoutValue(height, layout.height) ||
            !ReadLayoutValue(header, layout.headerPosition) || !ReadLayoutValue(separator, layout.separator))
            return false;
    }
    return true;
}

ScreenFields<ui::UIDetailsDialog> DetailsDialogFields()
{
    using S = ui::UIDetailsDialog;
    return ScreenFields<S>()
        .Ref<ui::UIElement>("view", &S::view)
        .Ref("header", &S::header)
        .Ref("headerView", &S::headerView)
        .Ref("backgroundEditor", &S::backgroundEditor)
        .Ref("separatorRenderer", &S::separatorRenderer)
        .Ref("separatorEditor", &S::separatorEditor)
        .Value("separatorOffset", &S::separatorOffset)
        .Value("borderOffset", &S::borderOffset)
        .Ref("pointerView", &S::pointerView)
        .Value("pointerCenterOffset", &S::pointerCenterOffset)
        .Value("pointerSideOffset", &S::pointerSideOffset)
        .Value("pointerTopOffset", &S::pointerTopOffset)
        .Value("pointerBottomOffset", &S::pointerBottomOffset)
        .Read("layouts", ReadDetailsLayouts)
        .Ref("content", &S::content)
        .List("unitsSlots", &S::unitsSlots)
        .Ref("details", &S::details);
}

ScreenFields<SquadInfoView> SquadInfoViewFields()
{
    return ScreenFields<SquadInfoView>()
        .Ref<ui::UIElement>("view", &SquadInfoView::view)
        .Ref("backgroundEditor", &SquadInfoView::backgroundEditor)
        .Ref("pointerView", &SquadInfoView::pointerView)
        .Ref("headerView", &SquadInfoView::headerView)
        .Ref("titleText", &SquadInfoView::titleText)
        .Ref("paramsView", &SquadInfoView::paramsView)
        .Ref("hitpointsParam", &SquadInfoView::hitpointsParam)
        .Ref("damageParam", &SquadInfoView::damageParam)
        .Ref("speedParam", &SquadInfoView::speedParam)
        .Ref("moraleParam", &SquadInfoView::moraleParam)
        .Ref("abilityView", &SquadInfoView::abilityView)
        .Ref("abilitiesText", &SquadInfoView::abilitiesText)
        .Read("layouts", ReadBubbleLayouts)
        .Value("offset", &SquadInfoView::offset)
        .Value("pointerOffset", &SquadInfoView::pointerOffset)
        .Value("defaultColor", &SquadInfoView::defaultColor)
        .Value("positiveColor", &SquadInfoView::positiveColor)
        .Value("negativeColor", &SquadInfoView::negativeColor);
}

} // namespace

namespace {

ScreenFields<HeroInfoBar> HeroInfoBarFields()
{
    return ScreenFields<HeroInfoBar>()
        .Ref("expParam", &HeroInfoBar::expParam)
        .Ref("scoreParam", &HeroInfoBar::scoreParam)
        .Ref("incomeParam", &HeroInfoBar::incomeParam)
        .Ref("expensesParam", &HeroInfoBar::expensesParam);
}

ScreenFields<HeroStatsBar> HeroStatsBarFields()
{
    using S = HeroStatsBar;
    return ScreenFields<S>()
        .Ref("attackParam", &S::attackParam)
        .Ref("defenceParam", &S::defenceParam)
        .Ref("powerParam", &S::powerParam)
        .Ref("resistanceParam", &S::resistanceParam)
        .Ref("initiativeParam", &S::initiativeParam)
        .Ref("moraleParam", &S::moraleParam)
        .Ref("speedParam", &S::speedParam)
        .Value("dynamicColor", &S::dynamicColor)
        .Value("defaultColor", &S::defaultColor)
        .Value("positiveColor", &S::positiveColor)
        .Value("negativeColor", &S::negativeColor);
}

// A slider's label and range are its own when the layout gives none.
ScreenFields<ui::UISlider> SliderFields()
{
    using S = ui::UISlider;
    return ScreenFields<S>()
        .Ref("slider", &S::slider)
        .Ref("label", &S::label)
        .Optional()
        .Value("size", &S::size)
        .Value("length", &S::length)
        .Value("minValue", &S::minValue)
        .Optional()
        .Value("maxValue", &S::maxValue)
        .Optional();
}

ScreenFields<ui::UIMessageDialog> MessagePopUpFields()
{
    using S = ui::UIMessageDialog;
    return ScreenFields<S>()
        .Ref("view", &S::view)
        .Ref("textView", &S::textView)
        .Ref("backgroundEditor", &S::backgroundEditor)
        .Value("minSize", &S::minSize)
        .Value("borderSize", &S::borderSize)
        .Value("autoHideTime", &S::autoHideTime)
        .Optional();
}

ScreenFields<ui::UIReportDialog> ReportFields()
{
    using S = ui::UIReportDialog;
    return ScreenFields<S>()
        .Ref("view", &S::view)
        .Ref("headerText", &S::headerText)
        .Ref("incomeParam", &S::incomeParam)
        .Ref("expensesParam", &S::expensesParam)
        .Ref("resultParam", &S::resultParam)
        .Value("defaultColor", &S::defaultColor)
        .Value("positiveColor", &S::positiveColor)
        .Value("negativeColor", &S::negativeColor);
}

} // namespace

const ScreenFields<MainMenuScreen>& MainMenuScreenFields()
{
    static const ScreenFields<MainMenuScreen> fields = ScreenFields<MainMenuScreen>()
                                                           .Ref("resumeGameButton", &MainMenuScreen::resumeGameButton)
                                                           .Ref("newGameButton", &MainMenuScreen::newGameButton)
                                                           .Ref("soundButton", &MainMenuScreen::soundButton)
                                                           .Ref("moreGamesButton", &MainMenuScreen::moreGamesButton)
                                                           .Ref("languageMenu", &MainMenuScreen::languageMenu)
                                                           .Value("buttonsOffset", &MainMenuScreen::buttonsOffset);
    return fields;
}

const ScreenFields<StartScreen>& StartScreenFields()
{
    static const ScreenFields<StartScreen> fields = [] {
        using Border = StartScreen::ScreenBorder;
        ScreenFields<StartScreen> f;
        f.Ref("titleLabel", &StartScreen::titleLabel)
            .Ref("backButton", &StartScreen::backButton)
            .Ref("startButton", &StartScreen::startButton)
            .Ref("leftButton", &StartScreen::leftButton)
            .Ref("rightButton", &StartScreen::rightButton)
            .List("difficultyTabs", &StartScreen::difficultyTabs)
            .Ref("previewView", &StartScreen::previewView)
            .List("slotIcons", &StartScreen::slotIcons)
            .Ref("backgroundEditor", &StartScreen::backgroundEditor)
            .Ref("difficultyLayer", &StartScreen::difficultyLayer);
        // The frame round the visible area is a part of the screen's own: its pieces are set through it.
        const std::pair<const char*, platform::Ref<ui::UIElement> Border::*> pieces[] = {
            {"cornerTopLeft", &Border::cornerTopLeft},
            {"cornerTopRight", &Border::cornerTopRight},
            {"cornerBottomRight", &Border::cornerBottomRight},
            {"cornerBottomLeft", &Border::cornerBottomLeft},
            {"borderTop", &Border::borderTop},
            {"borderBottom", &Border::borderBottom},
            {"borderLeft", &Border::borderLeft},
            {"borderRight", &Border::borderRight}};
        for (const auto& [name, field] : pieces)
            f.Set<ui::UIElement>(name,
                                 [field](StartScreen& s, ui::UIElement* found) { s.screenBorder.*field = found; });
        const std::pair<const char*, platform::Ref<foundation::PlaneEditor> Border::*> editors[] = {
            {"borderTopEditor", &Border::borderTopEditor},
            {"borderBottomEditor", &Border::borderBottomEditor},
            {"borderLeftEditor", &Border::borderLeftEditor},
            {"borderRightEditor", &Border::borderRightEditor}};
        for (const auto& [name, field] : editors)
            f.Set<foundation::PlaneEditor>(
                name, [field](StartScreen& s, foundation::PlaneEditor* found) { s.screenBorder.*field = found; });
        const std::pair<const char*, float Border::*> offsets[] = {{"cornerOffset", &Border::cornerOffset},
                                                                   {"borderOffset", &Border::borderOffset}};
        for (const auto& [name, field] : offsets)
            f.Read(name, [field](const platform::json::Value& j, StartScreen& s) {
                return ReadLayoutValue(j, s.screenBorder.*field);
            });
        return f;
    }();
    return fields;
}

const std::map<std::string, LayoutComponent, std::less<>>& LayoutComponents()
{
    static const std::map<std::string, LayoutComponent, std::less<>> all = {
        {"UIContainer", Component(ScreenFields<ui::UIContainer>())},
        {"SquadInfoView", Component(SquadInfoViewFields())},
        {"HeroInfoDialog", Component(HeroInfoDialogFields())},
        {"HeroInfoBar", Component(HeroInfoBarFields())},
        {"HeroStatsBar", Component(HeroStatsBarFields())},
        {"UISlider", Component(SliderFields())},
        {"UIPointerLabel", Component(ScreenFields<ui::UIPointerLabel>()
                                         .Value("size", &ui::UIPointerLabel::size)
                                         .Ref("textView", &ui::UIPointerLabel::textView))},
        {"UILabelsBar", Component(ScreenFields<ui::UILabelsBar>().List("labels", &ui::UILabelsBar::labels))},
        {"UIParamFieldsBar", Component(ScreenFields<ui::UIParamFieldsBar>()
                                           .Value("elementOffset", &ui::UIParamFieldsBar::elementOffset)
                                           .List("paramsFields", &ui::UIParamFieldsBar::paramsFields))},
        {"UIMessageDialog", Component(MessagePopUpFields())},
        {"UIReportDialog", Component(ReportFields())},
        {"UIDetailsDialog", Component(DetailsDialogFields())},
        {"UIResourcesBar", Component(ScreenFields<ui::UIResourcesBar>()
                                         .Ref("iconView", &ui::UIResourcesBar::iconView)
                                         .Ref("textView", &ui::UIResourcesBar::textView))},
        {"UILayer",
         Component(ScreenFields<ui::UILayer>().Value("size", &ui::UILayer::size).Value("clear", &ui::UILayer::clear))},
        {"UIProxyLayer", Component(ScreenFields<ui::UIProxyLayer>().Value("size", &ui::UIProxyLayer::size))},
        {"UICreaturePreview", Component(ScreenFields<ui::UICreaturePreview>())},
        {"DynamicMenu", Component(ScreenFields<ui::DynamicMenu>()
                                      .Value<platform::Vector2>("size", &ui::DynamicMenu::size)
                                      .Value<bool>("clear", &ui::DynamicMenu::clear)
                                      .Value("viewUnfoldPosition", &ui::DynamicMenu::viewUnfoldPosition)
                                      .Value("animationTime", &ui::DynamicMenu::animationTime)
                                      .Ref("proxyLayer", &ui::DynamicMenu::proxyLayer)
                                      .Ref("mainButton", &ui::DynamicMenu::mainButton)
                                      .Ref("view", &ui::DynamicMenu::view)
                                      .List("subButtons", &ui::DynamicMenu::subButtons))},
        {"UITimeBar", Component(ScreenFields<ui::UITimeBar>()
                                    .Ref("dayText", &ui::UITimeBar::dayText)
                                    .Ref("daysLeftText", &ui::UITimeBar::daysLeftText))},
    };
    return all;
}

} // namespace screens
