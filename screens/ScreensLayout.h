#pragma once

// Where the screens put what, in interface units from the display's centre (640 units high, 1136 wide at 16:9; from
// 853 at 4:3 to 1493 at 21:9). Everything centred fits the 4:3 width; what belongs to an edge is pinned to it.

#include "platform/Maths.h"

namespace screens {

struct ScreensLayout
{
    using Vector2 = platform::Vector2;
    using Color = platform::Color;

    // Local z of each screen under the interface root: nearer screens are tried first by touches and drawn over
    // the others. The camera sees z 0 to 10.
    static constexpr float kBackdropDepth = 9.5f;
    static constexpr float kHudDepth = 8.0f;
    static constexpr float kBarDepth = 7.0f;
    static constexpr float kBattleDepth = 8.0f;
    static constexpr float kCommandDepth = 7.0f;
    static constexpr float kModalDepth = 5.0f;
    static constexpr float kTopDepth = 3.0f;
    static constexpr float kLoadingDepth = 2.0f;
    // Within a screen: the panel at the screen's z, its contents this much nearer per level.
    static constexpr float kStep = 0.1f;

    // Wider than 21:9, so a full-screen cover reaches every edge.
    static constexpr Vector2 kFullScreen{1600.0f, 640.0f};
    // The shade behind a modal screen reaches a little past the screen's edges.
    static constexpr Vector2 kShadeCover{kFullScreen.x + 96.0f, kFullScreen.y + 96.0f};

    static constexpr Color kInk{0.96f, 0.92f, 0.80f, 1.0f};
    static constexpr Color kDimInk{0.80f, 0.74f, 0.60f, 1.0f};
    static constexpr Color kGold{1.0f, 0.84f, 0.35f, 1.0f};
    static constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.35f};
    static constexpr Color kGreen{0.45f, 0.95f, 0.45f, 1.0f};
    static constexpr Color kRed{1.0f, 0.45f, 0.40f, 1.0f};
    // Text heights.
    static constexpr float kTitleText = 30.0f;
    static constexpr float kBodyText = 22.0f;
    static constexpr float kSmallText = 18.0f;

    static constexpr Vector2 kButton{200.0f, 64.0f};

    // Loading: a label over a bar near the bottom.
    static constexpr Vector2 kLoadingLabel{0.0f, -150.0f};
    static constexpr Vector2 kLoadingBar{0.0f, -200.0f};
    static constexpr Vector2 kLoadingBarSize{520.0f, 40.0f};

    // Dialogs: a panel whose width follows the text.
    static constexpr Vector2 kDialog{600.0f, 300.0f};
    static constexpr float kDialogBorder = 120.0f;
    static constexpr float kDialogMinWidth = 460.0f;
    static constexpr float kDialogMaxWidth = 780.0f;
    // The text wraps inside the widest panel.
    static constexpr float kDialogTextWidth = 640.0f;
    static constexpr float kDialogHeader = 112.0f;
    static constexpr float kDialogText = 10.0f;
    static constexpr float kDialogButtons = -100.0f;

    // Final screen: the title over the picture of the outcome, the score and the ladder beside it.
    static constexpr Vector2 kFinalPanel{800.0f, 560.0f};
    static constexpr Vector2 kFinalPicture{360.0f, 240.0f};
    static constexpr Vector2 kFinalPictureAt{-180.0f, 40.0f};
    // The kind of victory, a line between the title and the picture.
    static constexpr float kFinalKindY = 184.0f;
    static constexpr int kLadderRows = 5;

    // The command bar: a strip at the right edge, its buttons in a column.
    static constexpr float kBarWidth = 256.0f;
    static constexpr float kBarHeight = 640.0f;
    static constexpr Vector2 kBarButton{104.0f, 96.0f};
    static constexpr float kBarTop = 250.0f;
    static constexpr float kBarStep = 104.0f;
    // The gold along the bar's top and the day over the days left at its bottom: rows of text across the bar.
    static constexpr float kBarGoldY = 290.0f;
    static constexpr float kBarTimeY = -276.0f;
    static constexpr float kBarDayY = 14.0f;
    static constexpr float kBarDaysLeftY = -12.0f;
    // The bar's rivets stand on a lattice, kept this far from every row of text and off the buttons' faces (a
    // button's sprite leaves this much clear round its face).
    static constexpr float kRivetStep = 64.0f;
    static constexpr Vector2 kRivet{10.0f, 10.0f};
    static constexpr float kRivetClearance = 6.0f;
    static constexpr float kBarButtonMargin = 4.0f;

    // Battle: the command bar along the bottom edge.
    static constexpr Vector2 kCommandButton{112.0f, 112.0f};
    static constexpr float kCommandStep = 136.0f;
    static constexpr float kCommandBottom = 72.0f;
    static constexpr Vector2 kPickerPanel{780.0f, 460.0f};
    static constexpr int kScrollButtons = 4;
    static constexpr Vector2 kScrollButton{130.0f, 176.0f};
    static constexpr Vector2 kStatisticsPanel{800.0f, 600.0f};
    static constexpr int kLossSlots = 5;
    static constexpr Vector2 kSlot{104.0f, 104.0f};
    static constexpr Vector2 kBubble{260.0f, 176.0f};
    static constexpr Vector2 kBubbleWithAbility{260.0f, 212.0f};

    // The world's details bubble: its title over a rule, and under the rule a row of unit slots, a line of text or
    // nothing. Five slots with the frame's margins fit the map's part of a 4:3 display (565 units less the
    // bubble's own margin to its edges).
    static constexpr int kDetailsSlots = 5;
    static constexpr Vector2 kDetailsSlot{96.0f, 96.0f};
    static constexpr float kDetailsSlotGap = 6.0f;
    // A slot's amount word stands under its frame, its middle this far below the frame's edge (the slot's picture
    // leaves a clear rim round its face).
    static constexpr float kSlotWord = 16.0f;
    static constexpr float kSlotWordDrop = 6.0f;
    // From the frame's outer edge to what it holds: across, above the title, below the content.
    static constexpr float kDetailsSide = 22.0f;
    static constexpr float kDetailsTop = 20.0f;
    static constexpr float kDetailsBottom = 16.0f;
    // From the title's middle down to the rule's, and from the rule's middle to the top of the content.
    static constexpr float kDetailsRule = 26.0f;
    static constexpr float kDetailsRuleToContent = 13.0f;
    static constexpr Vector2 kDetailsRuleSize{160.0f, 6.0f};
    // A line of text or a title alone keeps more room at its sides than the slots, whose rims stand in for it.
    static constexpr float kDetailsTextSide = 28.0f;
    // The title alone.
    static constexpr float kDetailsTitleHeight = 60.0f;

    // The building and finds screens of the world HUD: a panel with its title bar on top and a close button in
    // its top right corner.
    static constexpr Vector2 kHeaderBar{420.0f, 56.0f};
    static constexpr Vector2 kCloseButton{64.0f, 64.0f};
    // A gold amount: the number right of the coin, the pair about centred for four digits.
    static constexpr Vector2 kGoldIcon{40.0f, 40.0f};
    static constexpr float kGoldTextShift = 24.0f;
    static constexpr float kGoldIconOffset = 28.0f;
    static constexpr float kGoldCharOffset = 9.5f;
    static constexpr float kPriceIconOffset = 22.0f;
    static constexpr float kPriceCharOffset = 7.0f;
    static constexpr Vector2 kItemIcon{88.0f, 88.0f};
    static constexpr Vector2 kItemFrame{112.0f, 112.0f};
    static constexpr Vector2 kScrollFrame{96.0f, 128.0f};
    static constexpr Vector2 kMapPiece{200.0f, 140.0f};
    // Town: four tabs over the page of the selected one.
    static constexpr Vector2 kTownPanel{800.0f, 540.0f};
    static constexpr Vector2 kTab{170.0f, 56.0f};
    static constexpr float kTownTabsY = 170.0f;
    static constexpr float kTownPageY = -50.0f;
    static constexpr Vector2 kTownPage{740.0f, 330.0f};
    static constexpr float kTownBuyY = -110.0f;
    // Castle: the garrison's row of five slots over the hero's.
    static constexpr Vector2 kCastlePanel{760.0f, 560.0f};
    static constexpr int kCastleSlots = 5;
    static constexpr float kCastleIncomeY = 200.0f;
    static constexpr float kCastleRowY = 80.0f;
    // Recruit: the creature left, its facts right, the hiring part below.
    static constexpr Vector2 kRecruitPanel{760.0f, 540.0f};
    static constexpr Vector2 kPortrait{220.0f, 220.0f};
    static constexpr float kRecruitPageY = -170.0f;
    static constexpr Vector2 kRecruitPage{700.0f, 120.0f};
    static constexpr float kRecruitSlider = 300.0f;
    // Quest: the panel's width follows the quest's text.
    static constexpr Vector2 kQuestPanel{600.0f, 460.0f};
    static constexpr float kQuestMinWidth = 520.0f;
    // Narrower, so that the close button of a narrow panel stands beside it.
    static constexpr Vector2 kNarrowHeaderBar{320.0f, 56.0f};
    // Reward and treasure.
    static constexpr Vector2 kRewardPanel{600.0f, 440.0f};
    static constexpr float kRewardContentY = -4.0f;
    // Signpost: one line per direction, downwards.
    static constexpr Vector2 kPointerPanel{560.0f, 340.0f};
    static constexpr Vector2 kPointerLabel{440.0f, 44.0f};
    static constexpr float kPointerFirstY = 66.0f;
    static constexpr float kPointerStep = 52.0f;
    // The hero sheet, the settings and the maps: a panel in the area left of the command bar, whose centre is the
    // same at every width. Behind the bar, so the bar keeps its touches; the modal ones stand in front.
    static constexpr Vector2 kSheetCentre{-kBarWidth * 0.5f, 0.0f};
    static constexpr float kSheetDepth = 7.5f;
    // Narrow enough for the area left of the bar at 4:3 (597 units).
    static constexpr Vector2 kSheetPanel{590.0f, 600.0f};
    static constexpr float kSheetHeaderY = 268.0f;
    static constexpr Vector2 kSheetClose{258.0f, 266.0f};
    static constexpr float kTabsY = 212.0f;
    static constexpr float kTabStep = 185.0f;
    static constexpr Vector2 kSheetTab{172.0f, 50.0f};
    // The tabs' content, from the sheet's centre.
    static constexpr Vector2 kTabContent{0.0f, -55.0f};
    static constexpr Vector2 kTabContentSize{570.0f, 470.0f};
    static constexpr Vector2 kSheetPortrait{140.0f, 140.0f};
    static constexpr float kRowStep = 24.0f;
    static constexpr int kSkillSlots = 4;
    static constexpr Vector2 kSkillButton{134.0f, 64.0f};
    static constexpr int kArmySlots = 5;
    static constexpr Vector2 kArmySlot{96.0f, 96.0f};
    static constexpr float kSheetSlotStep = 110.0f;
    // The equipment row, its captions under the frames, over the inventory's two rows.
    static constexpr Vector2 kEquipSlot{104.0f, 104.0f};
    static constexpr float kEquipStep = 114.0f;
    static constexpr float kEquipY = 172.0f;
    static constexpr float kSlotCaptionGap = 13.0f;
    static constexpr int kInventoryColumns = 5;
    static constexpr Vector2 kInventorySlot{100.0f, 100.0f};
    static constexpr int kSheetScrolls = 8;
    static constexpr Vector2 kSheetScroll{122.0f, 150.0f};
    // The page arrows and dots of the tabs, from the content's centre.
    static constexpr float kPagerY = -185.0f;
    static constexpr Vector2 kPagerButton{80.0f, 48.0f};
    static constexpr float kBubbleWidth = 250.0f;
    static constexpr float kBubbleRow = 28.0f;
    static constexpr float kBubbleTextWidth = 300.0f;
    static constexpr Vector2 kCreaturePanel{500.0f, 420.0f};
    static constexpr Vector2 kPromotionPanel{580.0f, 440.0f};
    static constexpr float kPromotionTabsY = -30.0f;
    static constexpr Vector2 kPromotionTab{170.0f, 130.0f};
    static constexpr Vector2 kSettingsPanel{560.0f, 440.0f};
    static constexpr float kSliderLength = 360.0f;
    static constexpr Vector2 kMapPanel{580.0f, 600.0f};
    static constexpr Vector2 kMapPicture{0.0f, -24.0f};
    static constexpr float kMapSize = 500.0f;
};

} // namespace screens
