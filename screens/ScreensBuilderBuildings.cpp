// The world HUD's building and finds screens: town, castle, recruit, quest, reward, treasure and signpost.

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

constexpr float kZ1 = -L::kStep;
constexpr float kZ2 = -2.0f * L::kStep;
constexpr float kZ3 = -3.0f * L::kStep;

template <class T> T* ModalScreen(ScreensBuilder& b, const std::string& name)
{
    Node* n = ScreensBuilder::MakeNode(name, b.root(), Vector3(0.0f, 0.0f, L::kModalDepth));
    auto* layer = n->AddComponent<ui::UILayer>();
    layer->size = L::kFullScreen;
    T* screen = n->AddComponent<T>();
    screen->view = layer;
    screen->rootControler = b.states();
    // A shade over the map and the bar, then the panel.
    b.Shade(n);
    return screen;
}

// The panel with its title bar on top; the header label is returned.
ui::UIText* Panel(ScreensBuilder& b, Node* n, Vector2 size, ui::UIView** panel = nullptr,
                  Vector2 headerBar = L::kHeaderBar)
{
    ui::UIView* p = b.Picture("panels/dialog", n, Vector3(0.0f, 0.0f, kZ1), size);
    if (panel)
        *panel = p;
    const float top = size.y * 0.5f - 34.0f;
    b.Picture("bars/header", n, Vector3(0.0f, top, kZ2), headerBar);
    return b.Label(n, Vector3(0.0f, top + 2.0f, kZ3), L::kTitleText, L::kInk);
}

ui::UIButton* CloseButton(ScreensBuilder& b, Node* n, Vector2 panel)
{
    return b.IconButton(n, "Close", Vector3(panel.x * 0.5f - 44.0f, panel.y * 0.5f - 44.0f, kZ2), L::kCloseButton,
                        "controls/Close");
}

// The gold icon and its number; the icon is placed left of the number by the gold icon rule.
void Gold(ScreensBuilder& b, Node* parent, Vector3 at, platform::Ref<ui::UIText>& text, platform::Ref<ui::UIView>& icon)
{
    text = b.Label(parent, at + Vector3(L::kGoldTextShift, 0.0f, 0.0f), L::kTitleText, L::kGold);
    icon = b.Picture("icons/gold", parent, at, L::kGoldIcon);
}

// An item icon in its frame; the icon's picture is a sprite of the skin chosen by name.
ui::UIView* ItemIcon(ScreensBuilder& b, const std::shared_ptr<const ui::UISkin>& skin, Node* parent, Vector3 at,
                     const std::string& frame, Vector2 frameSize, const std::string& placeholder)
{
    b.Picture(frame, parent, at, frameSize);
    ui::UIView* icon = b.Picture(placeholder, parent, at + Vector3(0.0f, 0.0f, kZ1), L::kItemIcon);
    auto* skinIcon = icon->node()->AddComponent<SkinIcon>();
    skinIcon->skin = skin;
    return icon;
}

// Pages shown one at a time under a controller, one layer a page; the page nodes are returned.
template <size_t N>
std::array<Node*, N> SubPages(Node* n, float y, Vector2 size, const std::array<const char*, N>& names,
                              platform::Ref<ui::UISubLayerController>& controllerOut)
{
    Node* pages = ScreensBuilder::MakeNode("Pages", n, Vector3(0.0f, y, kZ2));
    auto* controller = pages->AddComponent<ui::UISubLayerController>();
    controller->size = size;
    controller->clear = true;
    std::array<Node*, N> page{};
    for (size_t i = 0; i < N; ++i) {
        Node* one = ScreensBuilder::MakeNode(names[i], pages, Vector3(0.0f));
        page[i] = one;
        auto* layer = one->AddComponent<ui::UILayer>();
        layer->size = size;
        layer->clear = true;
        controller->subLayers.emplace_back(ScreensBuilder::Finish(layer));
    }
    controllerOut = ScreensBuilder::Finish(controller);
    return page;
}

// The content of a finds dialog: one look of three shown at a time.
std::array<ui::UIContainer*, 3> ContentLooks(ScreensBuilder& b, Node* n, float y,
                                             const std::array<const char*, 3>& names,
                                             platform::Ref<ui::UIIndicator>& contentOut)
{
    Node* content = ScreensBuilder::MakeNode("Content", n, Vector3(0.0f, y, kZ2));
    auto* indicator = content->AddComponent<ui::UIIndicator>();
    std::array<ui::UIContainer*, 3> looks{};
    for (size_t i = 0; i < looks.size(); ++i)
        looks[i] = b.Group(content, names[i], Vector3(0.0f));
    indicator->states = {looks[0], looks[1], looks[2]};
    contentOut = ScreensBuilder::Finish(indicator);
    return looks;
}

// The finds dialogs' gold follows the width of its number, and one Ok button under the panel closes them.
template <class S> void GoldAndOk(ScreensBuilder& b, S* s, Vector2 panel)
{
    s->dynamicGoldIconPosition = true;
    s->iconOffset = L::kGoldIconOffset;
    s->charOffset = L::kGoldCharOffset;
    s->doneButton = b.TextButton(s->node(), "Ok", Vector3(0.0f, -panel.y * 0.5f + 56.0f, kZ2));
}

// The reward and treasure dialogs: a title, a text over the content, gold as the content's first look.
template <class S>
std::array<ui::UIContainer*, 3> FindsDialog(ScreensBuilder& b, S* s, const std::array<const char*, 3>& looks)
{
    Node* n = s->node();
    s->headerText = Panel(b, n, L::kRewardPanel);
    s->textView = b.Label(n, Vector3(0.0f, 104.0f, kZ2), L::kBodyText, L::kInk, TextAnchor::MiddleCenter,
                          L::kRewardPanel.x - 100.0f);
    std::array<ui::UIContainer*, 3> content = ContentLooks(b, n, L::kRewardContentY, looks, s->content);
    Gold(b, content[0]->node(), Vector3(0.0f), s->goldTextView, s->goldIconView);
    return content;
}

} // namespace

ui::UIButton* ScreensBuilder::PurchaseButton(Node* parent, const std::string& name, Vector3 at)
{
    Node* n = MakeNode(name, parent, at);
    auto* look = n->AddComponent<ui::UIPurchaseButtonView>();
    look->elementTransform = n;
    look->normal = Picture("buttons/wide/normal", n, Vector3(0.0f), L::kButton);
    look->disabled = Picture("buttons/wide/disabled", n, Vector3(0.0f), L::kButton);
    look->textView = Label(n, Vector3(L::kGoldTextShift * 0.6f, 2.0f, kZ1), L::kBodyText, L::kGold);
    look->iconView = Picture("icons/gold", n, Vector3(-30.0f, 0.0f, kZ1), Vector2(32.0f, 32.0f));
    look->dynamicIconPosition = true;
    look->iconOffset = L::kPriceIconOffset;
    look->charOffset = L::kPriceCharOffset;
    auto* button = n->AddComponent<ui::UIButton>();
    button->size = L::kButton;
    button->view = look;
    return Finish(button);
}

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

TownScreen* ScreensBuilder::MakeTownScreen()
{
    auto* s = ModalScreen<TownScreen>(*this, "TownScreen");
    Node* n = s->node();
    s->headerText = Panel(*this, n, L::kTownPanel);
    s->closeButton = CloseButton(*this, n, L::kTownPanel);
    for (int i = 0; i < TownScreen::TABS; ++i) {
        const float x = (static_cast<float>(i) - (TownScreen::TABS - 1) * 0.5f) * (L::kTab.x + 10.0f);
        s->tabsButtons.emplace_back(
            TabButton(n, TownScreen::tabsTags[static_cast<size_t>(i)], Vector3(x, L::kTownTabsY, kZ2), L::kTab));
    }
    const auto page = SubPages(n, L::kTownPageY, L::kTownPage, TownScreen::tabsTags, s->subLayerController);
    const float wrap = L::kTownPage.x - 60.0f;
    // News: the town's current news.
    Picture("separators/horizontal", page[0], Vector3(0.0f, 120.0f, 0.0f), Vector2(wrap, 16.0f));
    s->newsText = Label(page[0], Vector3(0.0f, 50.0f, 0.0f), L::kBodyText, L::kInk, TextAnchor::MiddleCenter, wrap);
    // Shipyard and catapult: what the offer is, and the price button.
    s->shipText = Label(page[1], Vector3(0.0f, 50.0f, 0.0f), L::kBodyText, L::kInk, TextAnchor::MiddleCenter, wrap);
    s->rentShipButton = PurchaseButton(page[1], "RentShip", Vector3(0.0f, L::kTownBuyY, 0.0f));
    s->catapultText = Label(page[2], Vector3(0.0f, 50.0f, 0.0f), L::kBodyText, L::kInk, TextAnchor::MiddleCenter, wrap);
    s->buyCatapultButton = PurchaseButton(page[2], "BuyCatapult", Vector3(0.0f, L::kTownBuyY, 0.0f));
    // Magic: the town's scroll beside its name and description.
    s->magicText =
        Label(page[3], Vector3(0.0f, 116.0f, 0.0f), L::kBodyText, L::kDimInk, TextAnchor::MiddleCenter, wrap);
    s->scrollIcon =
        ItemIcon(*this, skin, page[3], Vector3(-250.0f, 10.0f, 0.0f), "slots/scroll", L::kScrollFrame, "scrolls/Heal");
    s->scrollTitle = Label(page[3], Vector3(-170.0f, 56.0f, 0.0f), L::kTitleText, L::kGold, TextAnchor::MiddleLeft);
    s->scrollDesctiption = Label(page[3], Vector3(-170.0f, -8.0f, 0.0f), L::kSmallText, L::kInk, TextAnchor::MiddleLeft,
                                 L::kTownPage.x * 0.5f + 110.0f);
    s->buyScrollButton = PurchaseButton(page[3], "BuyScroll", Vector3(0.0f, L::kTownBuyY, 0.0f));
    Hide(s);
    return s;
}

ui::UIDraggableSlot* ScreensBuilder::SquadSlot(Node* parent, Vector3 at)
{
    Node* n = MakeNode("Slot", parent, at);
    auto* look = n->AddComponent<ui::UIUnitSlotButtonView>();
    look->elementTransform = n;
    look->borderView = Picture("slots/unit", n, Vector3(0.0f), L::kSlot);
    look->iconView = CreaturePreview(n, Vector3(0.0f, 4.0f, kZ1), L::kSlot * 0.8f);
    look->textView = Label(n, Vector3(L::kSlot.x * 0.5f - 10.0f, -L::kSlot.y * 0.5f + 16.0f, kZ2), L::kSmallText,
                           L::kInk, TextAnchor::MiddleRight);
    auto* slot = n->AddComponent<ui::UIDraggableSlot>();
    slot->size = L::kSlot;
    slot->view = look;
    return Finish(slot);
}

CastleScreen* ScreensBuilder::MakeCastleScreen()
{
    auto* s = ModalScreen<CastleScreen>(*this, "CastleScreen");
    Node* n = s->node();
    s->headerText = Panel(*this, n, L::kCastlePanel);
    Picture("bars/label", n, Vector3(0.0f, L::kCastleIncomeY, kZ2), Vector2(340.0f, 42.0f));
    s->incomeParam = Param(n, "Income", Vector3(0.0f, L::kCastleIncomeY + 1.0f, kZ3), -145.0f, 145.0f, L::kBodyText);
    s->castleGarrisonLabel = Label(n, Vector3(0.0f, L::kCastleRowY + 74.0f, kZ2), L::kBodyText, L::kDimInk);
    s->playerArmyLabel = Label(n, Vector3(0.0f, -L::kCastleRowY + 74.0f, kZ2), L::kBodyText, L::kDimInk);
    // Both panels cover both rows, so a slot can be dragged from one row to the other.
    const float rowsHeight = 2.0f * L::kCastleRowY + L::kSlot.y + 40.0f;
    auto makePanel = [&](const char* name, float y) {
        Node* p = MakeNode(name, n, Vector3(0.0f, y, kZ2));
        auto* panel = p->AddComponent<ui::UIDraggablePanel>();
        panel->size = Vector2(5.0f * (L::kSlot.x + 14.0f), L::kSlot.y);
        panel->draggableArea.center = Vector3(0.0f, -y, 0.0f);
        panel->draggableArea.extents = Vector3(L::kCastlePanel.x, rowsHeight, 0.0f);
        for (int i = 0; i < L::kCastleSlots; ++i) {
            const float x = (static_cast<float>(i) - (L::kCastleSlots - 1) * 0.5f) * (L::kSlot.x + 14.0f);
            panel->slots.emplace_back(SquadSlot(p, Vector3(x, 0.0f, kZ1)));
        }
        return panel;
    };
    ui::UIDraggablePanel* castle = makePanel("CastleUnits", L::kCastleRowY);
    ui::UIDraggablePanel* player = makePanel("PlayerUnits", -L::kCastleRowY);
    castle->targets = player->slots;
    player->targets = castle->slots;
    s->castleUnitsPanel = Finish(castle);
    s->playerUnitsPanel = Finish(player);
    s->doneButton = TextButton(n, "Ok", Vector3(0.0f, -L::kCastlePanel.y * 0.5f + 56.0f, kZ2));
    Hide(s);
    return s;
}

RecruitScreen* ScreensBuilder::MakeRecruitScreen()
{
    auto* s = ModalScreen<RecruitScreen>(*this, "RecruitScreen");
    Node* n = s->node();
    s->headerText = Panel(*this, n, L::kRecruitPanel);
    s->closeButton = CloseButton(*this, n, L::kRecruitPanel);
    // The creature on the left, its facts on the right.
    const Vector3 portrait(-220.0f, 40.0f, kZ2);
    Picture("slots/unit", n, portrait, L::kPortrait);
    s->preview = CreaturePreview(n, portrait + Vector3(0.0f, 6.0f, kZ1), L::kPortrait * 0.82f);
    s->titleText = Label(n, Vector3(140.0f, 150.0f, kZ2), L::kTitleText, L::kGold);
    s->countText = Label(n, portrait + Vector3(L::kPortrait.x * 0.5f - 18.0f, -L::kPortrait.y * 0.5f + 22.0f, kZ1),
                         L::kBodyText, L::kInk, TextAnchor::MiddleRight);
    platform::Ref<ui::UIParamField>* params[] = {&s->hitpointsParam, &s->damageParam, &s->speedParam, &s->feeParam};
    const char* names[] = {"Hitpoints", "Damage", "Speed", "Fee"};
    for (int i = 0; i < 4; ++i) {
        const float y = 100.0f - 40.0f * static_cast<float>(i);
        Picture("bars/label", n, Vector3(140.0f, y, kZ2), Vector2(320.0f, 38.0f));
        *params[i] = Param(n, names[i], Vector3(140.0f, y + 1.0f, kZ3), -135.0f, 135.0f, L::kBodyText);
    }
    s->abilitiesText = Label(n, Vector3(140.0f, -66.0f, kZ2), L::kBodyText, L::kGreen);
    // The hiring part, or the reason there is none.
    const auto page = SubPages(n, L::kRecruitPageY, L::kRecruitPage, std::array<const char*, 2>{"Recruit", "Info"},
                               s->subLayerController);
    {
        Node* sn = MakeNode("Slider", page[0], Vector3(-110.0f, 0.0f, 0.0f));
        Picture("sliders/track", sn, Vector3(0.0f), Vector2(L::kRecruitSlider + 40.0f, 40.0f));
        ui::UIView* knob = Picture("sliders/knob", sn, Vector3(0.0f, 0.0f, kZ1), Vector2(48.0f, 48.0f));
        auto* slider = sn->AddComponent<ui::UISlider>();
        slider->slider = knob;
        slider->size = Vector2(L::kRecruitSlider + 60.0f, 64.0f);
        slider->length = L::kRecruitSlider;
        slider->label = Label(sn, Vector3(-L::kRecruitSlider * 0.5f - 44.0f, 0.0f, kZ1), L::kBodyText, L::kInk,
                              TextAnchor::MiddleRight);
        s->sliderBar = Finish(slider);
    }
    s->recruitButton = PurchaseButton(page[0], "Recruit", Vector3(230.0f, 0.0f, 0.0f));
    s->infoText =
        Label(page[1], Vector3(0.0f), L::kBodyText, L::kInk, TextAnchor::MiddleCenter, L::kRecruitPage.x - 60.0f);
    Hide(s);
    return s;
}

QuestScreen* ScreensBuilder::MakeQuestScreen()
{
    auto* s = ModalScreen<QuestScreen>(*this, "QuestScreen");
    Node* n = s->node();
    ui::UIView* panel = nullptr;
    s->headerText = Panel(*this, n, L::kQuestPanel, &panel, L::kNarrowHeaderBar);
    s->dynamicBackground = true;
    s->backgroundEditor = panel->node()->GetComponent<foundation::MeshEditor>();
    s->backgroundBorder = L::kDialogBorder;
    s->backgroundMinWidth = L::kQuestMinWidth;
    s->backgroundMaxWidth = L::kDialogMaxWidth;
    // Inside the narrowest panel.
    s->closeButton =
        IconButton(n, "Close", Vector3(L::kQuestMinWidth * 0.5f - 44.0f, L::kQuestPanel.y * 0.5f - 44.0f, kZ2),
                   L::kCloseButton, "controls/Close");
    s->questText =
        Label(n, Vector3(0.0f, 104.0f, kZ2), L::kBodyText, L::kInk, TextAnchor::MiddleCenter, L::kDialogTextWidth);
    s->titleText = Label(n, Vector3(0.0f, 36.0f, kZ2), L::kTitleText, L::kGold);
    const auto [units, item, gold] = ContentLooks(*this, n, -44.0f, {"Units", "Item", "Gold"}, s->content);
    Picture("slots/unit", units->node(), Vector3(0.0f), L::kSlot * 1.2f);
    s->creaturePreview = CreaturePreview(units->node(), Vector3(0.0f, 4.0f, kZ1), L::kSlot);
    s->creatureCountText = Label(units->node(), Vector3(L::kSlot.x * 0.6f - 12.0f, -L::kSlot.y * 0.6f + 18.0f, kZ2),
                                 L::kBodyText, L::kInk, TextAnchor::MiddleRight);
    s->itemIcon = ItemIcon(*this, skin, item->node(), Vector3(0.0f), "slots/scroll", L::kScrollFrame, "scrolls/Heal");
    Gold(*this, gold->node(), Vector3(0.0f), s->goldTextView, s->goldIconView);
    GoldAndOk(*this, s, L::kQuestPanel);
    Hide(s);
    return s;
}

RewardScreen* ScreensBuilder::MakeRewardScreen()
{
    auto* s = ModalScreen<RewardScreen>(*this, "RewardScreen");
    const auto [gold, artifact, map] = FindsDialog(*this, s, {"Gold", "Artifact", "Map"});
    s->itemIconView = ItemIcon(*this, skin, artifact->node(), Vector3(0.0f, 18.0f, 0.0f), "slots/item", L::kItemFrame,
                               "artifacts/TidesHeart");
    s->itemTextView = Label(artifact->node(), Vector3(0.0f, -60.0f, 0.0f), L::kBodyText, L::kGold);
    TexturePicture("pictures/RewardMapPiece", map->node(), Vector3(0.0f), L::kMapPiece);
    GoldAndOk(*this, s, L::kRewardPanel);
    Hide(s);
    return s;
}

TreasureScreen* ScreensBuilder::MakeTreasureScreen()
{
    auto* s = ModalScreen<TreasureScreen>(*this, "TreasureScreen");
    const auto [gold, scroll, artifact] = FindsDialog(*this, s, {"Gold", "Scroll", "Artifact"});
    // The scroll and the artifact share the item text and icon; only the frame differs.
    s->itemIconView = ItemIcon(*this, skin, scroll->node(), Vector3(0.0f, 18.0f, 0.0f), "slots/scroll", L::kScrollFrame,
                               "scrolls/Heal");
    s->itemTextView = Label(scroll->node(), Vector3(0.0f, -66.0f, 0.0f), L::kBodyText, L::kGold);
    Picture("slots/item", artifact->node(), Vector3(0.0f, 18.0f, 0.0f), L::kItemFrame);
    GoldAndOk(*this, s, L::kRewardPanel);
    Hide(s);
    return s;
}

PointerScreen* ScreensBuilder::MakePointerScreen()
{
    auto* s = ModalScreen<PointerScreen>(*this, "PointerScreen");
    Node* n = s->node();
    s->headerText = Panel(*this, n, L::kPointerPanel, nullptr, L::kNarrowHeaderBar);
    s->closeButton = CloseButton(*this, n, L::kPointerPanel);
    s->startLabelLocation = Vector3(0.0f, L::kPointerFirstY, kZ2);
    for (int i = 0; i < 4; ++i) {
        Node* ln = MakeNode("Direction", n, s->startLabelLocation);
        auto* label = ln->AddComponent<ui::UIPointerLabel>();
        label->size = Vector2(L::kPointerLabel.x, L::kPointerStep);
        Picture("bars/label", ln, Vector3(0.0f), L::kPointerLabel);
        label->textView = Label(ln, Vector3(0.0f, 1.0f, kZ1), L::kBodyText, L::kInk);
        s->pointerLabels.emplace_back(Finish(label));
    }
    Hide(s);
    return s;
}

void ScreensBuilder::MakeBuildingScreens(HUD* hud)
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
    const auto barIndex =
        static_cast<int32_t>(std::find(list.begin(), list.end(), hud->controlBar.get()) - list.begin());
    if (barIndex >= static_cast<int32_t>(list.size()))
        return;
    for (auto& state : statesController->states)
        for (const char* name : {"TownScreen", "CastleScreen", "RecruitScreen", "QuestScreen", "RewardScreen",
                                 "TreasureScreen", "PointerScreen"})
            if (state.name == name)
                state.indexes.insert(state.indexes.begin(), barIndex);
}

} // namespace screens
