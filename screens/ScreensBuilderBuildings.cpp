// The world HUD's building and finds screens (town, castle, recruit, quest, reward, treasure and signpost), read from
// their layouts, and the pieces only they use.

#include <algorithm>
#include <array>

#include "foundation/MeshEditor.h"
#include "interfaces/ScreenConventions.h"
#include "interfaces/ScreenIcons.h"
#include "screens/ScreensBuilder.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIDraggableSlot.h"
#include "ui/UIIndicator.h"
#include "ui/UILayer.h"
#include "ui/UIPointerLabel.h"
#include "ui/UIPurchaseButtonView.h"
#include "ui/UISlider.h"
#include "ui/UISubLayerController.h"
#include "ui/UITabButton.h"
#include "ui/UITabButtonView.h"
#include "ui/UIUnitSlotButtonView.h"

namespace screens {

using L = ScreensLayout;
using platform::Node;
using platform::TextAnchor;
using platform::Vector2;
using platform::Vector3;

namespace {

// Smaller z is nearer the viewer, so the contents of a piece step forward by negative offsets:
// -0.1 here and -0.2 below. Pictures at z 0 are a piece's ground, kZ1 lies over them and kZ2 over
// both.
constexpr float kZ1 = -L::kStep;
constexpr float kZ2 = -2.0f * L::kStep;

} // namespace

// The price text and the choice of look are left to the view. This only gives it the parts to work
// with, and the node stays inactive until Finish, so nothing wakes with a reference still unset.
ui::UIButton* ScreensBuilder::PurchaseButton(Node* parent, const std::string& name, Vector3 at)
{
    Node* n = MakeNode(name, parent, at);
    auto* look = n->AddComponent<ui::UIPurchaseButtonView>();
    look->elementTransform = n;
    // Both looks take the same place and size, so changing from one to the other does not shift
    // the button's face.
    look->normal = Picture("buttons/wide/normal", n, Vector3(0.0f), L::kButton);
    look->disabled = Picture("buttons/wide/disabled", n, Vector3(0.0f), L::kButton);
    // The label stands right of the middle, at 24 * 0.6 = 14.4, to balance the coin, which starts
    // at -30 on the left.
    look->textView = Label(n, Vector3(L::kGoldTextShift * 0.6f, 2.0f, kZ1), L::kBodyText, L::kGold);
    look->iconView = Picture("icons/gold", n, Vector3(-30.0f, 0.0f, kZ1), Vector2(32.0f, 32.0f));
    look->dynamicIconPosition = true;
    look->iconOffset = L::kPriceIconOffset;
    look->charOffset = L::kPriceCharOffset;
    // The touch size is set apart from the pictures' size and has to stay equal to it, or the
    // button would answer outside its face or miss part of it.
    auto* button = n->AddComponent<ui::UIButton>();
    button->size = L::kButton;
    button->view = look;
    return Finish(button);
}

// The caller's one size goes to both looks and to the touch area, so they cannot drift apart. The
// label gets no text here.
ui::UITabButton* ScreensBuilder::TabButton(Node* parent, const std::string& name, Vector3 at, Vector2 size)
{
    Node* n = MakeNode(name, parent, at);
    auto* look = n->AddComponent<ui::UITextTabButtonView>();
    look->normal = Picture("tabs/normal", n, Vector3(0.0f), size);
    look->selected = Picture("tabs/selected", n, Vector3(0.0f), size);
    look->textLabel = Label(n, Vector3(0.0f, 2.0f, kZ1), L::kBodyText, L::kInk);
    auto* tab = n->AddComponent<ui::UITabButton>();
    tab->size = size;
    tab->view = look;
    return Finish(tab);
}

interfaces::TownScreen* ScreensBuilder::MakeTownScreen()
{
    // The screen is created before its layout fills it, so a problem in the layout ends up in
    // problems() and not as a null return. ReadScreen leaves the screen inactive, and Hide settles
    // it as a hidden one. The other screens below follow the same two steps.
    auto* s = ReadScreen(Declared<interfaces::TownScreen>("TownScreen"));
    Hide(s);
    return s;
}

ui::UIDraggableSlot* ScreensBuilder::SquadSlot(Node* parent, Vector3 at)
{
    Node* n = MakeNode("Slot", parent, at);
    auto* look = n->AddComponent<ui::UIUnitSlotButtonView>();
    look->elementTransform = n;
    look->borderView = Picture("slots/unit", n, Vector3(0.0f), L::kSlot);
    // The preview is 104 * 0.8 = 83.2 units square and raised by 4, which keeps it inside the
    // frame's border and leaves room for the amount below.
    look->iconView = CreaturePreview(n, Vector3(0.0f, 4.0f, kZ1), L::kSlot * 0.8f);
    // With a 104 unit slot the text ends at x 42 and sits at y -36, in the lower right corner. It
    // grows leftwards as digits are added, and kZ2 keeps it over the creature.
    look->textView = Label(n, Vector3(L::kSlot.x * 0.5f - 10.0f, -L::kSlot.y * 0.5f + 16.0f, kZ2), L::kSmallText,
                           L::kInk, TextAnchor::MiddleRight);
    auto* slot = n->AddComponent<ui::UIDraggableSlot>();
    slot->size = L::kSlot;
    slot->view = look;
    return Finish(slot);
}

interfaces::CastleScreen* ScreensBuilder::MakeCastleScreen()
{
    auto* s = ReadScreen(Declared<interfaces::CastleScreen>("CastleScreen"));
    Hide(s);
    return s;
}

interfaces::RecruitScreen* ScreensBuilder::MakeRecruitScreen()
{
    auto* s = ReadScreen(Declared<interfaces::RecruitScreen>("RecruitScreen"));
    Hide(s);
    return s;
}

interfaces::QuestScreen* ScreensBuilder::MakeQuestScreen()
{
    auto* s = ReadScreen(Declared<interfaces::QuestScreen>("QuestScreen"));
    Hide(s);
    return s;
}

interfaces::RewardScreen* ScreensBuilder::MakeRewardScreen()
{
    auto* s = ReadScreen(Declared<interfaces::RewardScreen>("RewardScreen"));
    Hide(s);
    return s;
}

interfaces::TreasureScreen* ScreensBuilder::MakeTreasureScreen()
{
    auto* s = ReadScreen(Declared<interfaces::TreasureScreen>("TreasureScreen"));
    Hide(s);
    return s;
}

interfaces::PointerScreen* ScreensBuilder::MakePointerScreen()
{
    auto* s = ReadScreen(Declared<interfaces::PointerScreen>("PointerScreen"));
    Hide(s);
    return s;
}

// Needs the states controller set and the HUD's command bar already among its controllers. Call it
// once: another call would put the bar into the same states again.
void ScreensBuilder::MakeBuildingScreens(interfaces::HUD* hud)
{
    hud->townScreen = MakeTownScreen();
    hud->castleScreen = MakeCastleScreen();
    hud->recruitScreen = MakeRecruitScreen();
    hud->questScreen = MakeQuestScreen();
    hud->rewardScreen = MakeRewardScreen();
    hud->treasureScreen = MakeTreasureScreen();
    hud->pointerScreen = MakePointerScreen();
    // Each stands beside the command bar, which the HUD locks while one is up.
    auto& list = statesController->controllers;
    // States refer to their screens by position in the controllers list, so the bar's pointer has
    // to be turned into an index first.
    const auto barIndex =
        static_cast<int32_t>(std::find(list.begin(), list.end(), hud->controlBar.get()) - list.begin());
    // A bar that is not listed gives an index equal to the list's size, which no state may hold.
    // The screens are then still built and referenced by the HUD, but their states go without the
    // bar.
    if (barIndex >= static_cast<int32_t>(list.size()))
        return;
    // The bar goes in front of what the state already lists: with the bar at 3, a state holding 7
    // becomes 3, 7. The names must match the states' names exactly, since a state that matches
    // none is passed over silently.
    for (auto& state : statesController->states)
        for (const char* name : {"TownScreen", "CastleScreen", "RecruitScreen", "QuestScreen", "RewardScreen",
                                 "TreasureScreen", "PointerScreen"})
            if (state.name == name)
                state.indexes.insert(state.indexes.begin(), barIndex);
}

} // namespace screens
