// The hero sheet and its creature dialog, the promotion, the settings and the two map screens, laid out in the skin
// beside the command bar.

#include <algorithm>
#include <array>

#include "foundation/MeshEditor.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Renderers.h"
#include "screens/ScreensBuilder.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDraggablePanel.h"
#include "ui/UIInventorySlotButtonView.h"
#include "ui/UILabelsBar.h"
#include "ui/UILayer.h"
#include "ui/UIPageIndicator.h"
#include "ui/UIParamFieldsBar.h"
#include "ui/UIScrollButtonView.h"
#include "ui/UISkillButtonView.h"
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

Vector3 At(Vector2 xy, float levels)
{
    return Vector3(xy, -levels * L::kStep);
}

} // namespace

template <class T> T* ScreensBuilder::MakeHeroLayer(const std::string& name, float depth)
{
    // Left of the bar, which keeps the right edge: the free area's centre stands still from 4:3 to 21:9. The controls
    // are the layer's own children, as touches reach only those.
    Node* n = MakeNode(name, rootNode, Vector3(L::kSheetCentre, depth));
    auto* layer = n->AddComponent<ui::UILayer>();
    layer->size = L::kFullScreen;
    layer->clear = false;
    T* screen = n->AddComponent<T>();
    screen->view = layer;
    screen->rootControler = statesController;
    return screen;
}

Node* ScreensBuilder::SheetPanel(Node* screen, Vector2 size, bool shade)
{
    if (shade)
        Shade(screen, Vector3(-L::kSheetCentre, L::kStep));
    Picture("panels/dialog", screen, Vector3(0.0f), size);
    return screen;
}

ui::UIText* ScreensBuilder::SheetHeader(Node* sheet, float y, float width)
{
    Picture("bars/header", sheet, At(Vector2(0.0f, y), 1.0f), Vector2(width, 52.0f));
    return Label(sheet, At(Vector2(0.0f, y + 2.0f), 2.0f), L::kTitleText, L::kInk);
}

ui::UIButton* ScreensBuilder::SheetClose(Node* sheet, Vector2 at)
{
    return IconButton(sheet, "Close", At(at, 1.0f), Vector2(52.0f, 52.0f), "controls/Close");
}

ui::UIPageIndicator* ScreensBuilder::PageDots(Node* parent, Vector3 at, int count)
{
    Node* dots = MakeNode("Pages", parent, at);
    auto* pages = dots->AddComponent<ui::UIPageIndicator>();
    for (int i = 0; i < count; ++i) {
        Node* dot = MakeNode("Dot", dots, Vector3(0.0f));
        auto* indicator = dot->AddComponent<ui::UIIndicator>();
        indicator->states = {Picture("dots/normal", dot, Vector3(0.0f)),
                             Picture("dots/selected", dot, Vector3(0.0f, 0.0f, -L::kStep))};
        pages->elements.emplace_back(Finish(indicator));
    }
    pages->elementOffset = Vector3(32.0f, 0.0f, 0.0f);
    return Finish(pages);
}

ui::UIDraggableSlot* ScreensBuilder::DragSlot(Node* parent, Vector3 at, Vector2 size, SlotLook look,
                                              const std::string& background)
{
    Node* n = MakeNode("Slot", parent, at);
    auto* slot = n->AddComponent<ui::UIDraggableSlot>();
    slot->size = size;
    switch (look) {
    case SlotLook::Unit: {
        auto* v = n->AddComponent<ui::UIUnitSlotButtonView>();
        v->elementTransform = n;
        v->backgroundView = Picture(background, n, Vector3(0.0f), size);
        v->iconView = CreaturePreview(n, Vector3(0.0f, 4.0f, -L::kStep), size * 0.8f);
        v->textView = Label(n, Vector3(size.x * 0.5f - 10.0f, -size.y * 0.5f + 15.0f, -3.0f * L::kStep), L::kSmallText,
                            L::kInk, TextAnchor::MiddleRight);
        slot->view = v;
        break;
    }
    case SlotLook::Inventory: {
        auto* v = n->AddComponent<ui::UIInventorySlotButtonView>();
        v->elementTransform = n;
        v->backgroundView = Picture(background, n, Vector3(0.0f), size);
        v->fadeView = Picture("artifacts/IronHelm", n, Vector3(0.0f, 0.0f, -L::kStep), size * 0.7f);
        v->fadeView->SetAlpha(0.35f);
        v->iconView = Picture("artifacts/IronHelm", n, Vector3(0.0f, 0.0f, -2.0f * L::kStep), size * 0.7f);
        slot->view = v;
        break;
    }
    case SlotLook::Item: {
        auto* v = n->AddComponent<ui::UIItemSlotButtonView>();
        v->elementTransform = n;
        Node* back = MakeNode("Background", n, Vector3(0.0f));
        auto* indicator = back->AddComponent<ui::UIIndicator>();
        // 1 marks a slot the dragged artifact fits.
        indicator->states = {Picture(background, back, Vector3(0.0f), size),
                             Picture("slots/focus", back, Vector3(0.0f), size)};
        v->background = Finish(indicator);
        // The caption stands under the frame, clear of its rim.
        v->titleText =
            Label(n, Vector3(0.0f, -size.y * 0.5f - L::kSlotCaptionGap, -L::kStep), L::kSmallText, L::kDimInk);
        v->fadeView = Picture("artifacts/IronHelm", n, Vector3(0.0f, 0.0f, -L::kStep), size * 0.62f);
        v->fadeView->SetAlpha(0.35f);
        v->iconView = Picture("artifacts/IronHelm", n, Vector3(0.0f, 0.0f, -2.0f * L::kStep), size * 0.62f);
        slot->view = v;
        break;
    }
    }
    return Finish(slot);
}

ui::UIDraggablePanel* ScreensBuilder::DragPanel(Node* parent, const std::string& name, Vector2 at, Vector2 size,
                                                Vector2 area, Vector2 areaCentre)
{
    Node* n = MakeNode(name, parent, At(at, 1.0f));
    auto* panel = n->AddComponent<ui::UIDraggablePanel>();
    panel->size = size;
    // The whole tab, measured from the panel, so a drag may end on the other panel of the tab.
    panel->draggableArea.center = Vector3(areaCentre - at, 0.0f);
    panel->draggableArea.extents = Vector3(area, 0.0f);
    return panel;
}

HeroScreen* ScreensBuilder::MakeHeroScreen()
{
    auto* s = MakeHeroLayer<HeroScreen>("HeroScreen", L::kSheetDepth);
    Node* sheet = SheetPanel(s->node(), L::kSheetPanel, false);
    s->headerText = SheetHeader(sheet, L::kSheetHeaderY, 300.0f);
    s->closeButton = SheetClose(sheet, L::kSheetClose);

    // The three tabs over their sub-layers.
    for (int i = 0; i < 3; ++i) {
        Node* t = MakeNode("Tab", sheet, At(Vector2((static_cast<float>(i) - 1.0f) * L::kTabStep, L::kTabsY), 1.0f));
        auto* look = t->AddComponent<ui::UITextTabButtonView>();
        look->normal = Picture("tabs/normal", t, Vector3(0.0f), L::kSheetTab);
        look->selected = Picture("tabs/selected", t, Vector3(0.0f), L::kSheetTab);
        look->textLabel = Label(t, Vector3(0.0f, 2.0f, -L::kStep), L::kBodyText, L::kInk);
        look->dynamicTextColor = true;
        look->normalColor = L::kDimInk;
        look->selectedColor = L::kGold;
        auto* tab = t->AddComponent<ui::UITabButton>();
        tab->size = L::kSheetTab;
        tab->view = look;
        s->tabsButtons.emplace_back(Finish(tab));
    }
    Node* content = MakeNode("Tabs", sheet, At(L::kTabContent, 1.0f));
    auto* controller = content->AddComponent<ui::UISubLayerController>();
    controller->size = L::kTabContentSize;
    controller->clear = false;
    std::array<Node*, 3> layers{};
    for (size_t i = 0; i < layers.size(); ++i) {
        layers[i] = MakeNode("Layer", content, Vector3(0.0f));
        auto* layer = layers[i]->AddComponent<ui::UILayer>();
        layer->size = L::kTabContentSize;
        layer->clear = false;
        controller->subLayers.emplace_back(Finish(layer));
    }
    const Vector2 area = L::kTabContentSize;

    // Info: portrait and title, the values, the skills and the army.
    {
        Node* info = layers[0];
        // The frame is the layer's own, so that it hides with the tab.
        Picture("slots/unit", info, At(Vector2(-190.0f, 145.0f), 1.0f), Vector2(160.0f, 160.0f));
        Node* portrait = MakeNode("Portrait", info, At(Vector2(-190.0f, 145.0f), 2.0f));
        auto* indicator = portrait->AddComponent<ui::UIIndicator>();
        indicator->states = {TexturePicture("pictures/characters/Knight", portrait, Vector3(0.0f), L::kSheetPortrait),
                             TexturePicture("pictures/characters/Wizard", portrait, Vector3(0.0f), L::kSheetPortrait)};
        s->heroIconIndicator = Finish(indicator);
        s->heroTitleText = Label(info, At(Vector2(-190.0f, 45.0f), 1.0f), L::kBodyText, L::kGold);

        const float x = 100.0f, half = 150.0f;
        Node* infoNode = MakeNode("InfoBar", info, At(Vector2(x, 0.0f), 1.0f));
        auto* bar = infoNode->AddComponent<HeroInfoBar>();
        const std::array<platform::Ref<ui::UIParamField> HeroInfoBar::*, 4> infoFields = {
            &HeroInfoBar::expParam, &HeroInfoBar::scoreParam, &HeroInfoBar::incomeParam, &HeroInfoBar::expensesParam};
        for (size_t i = 0; i < infoFields.size(); ++i)
            bar->*infoFields[i] =
                Param(infoNode, "Info", Vector3(0.0f, 215.0f - L::kRowStep * static_cast<float>(i), 0.0f), -half, half,
                      L::kSmallText);
        s->infoBar = Finish(bar);
        Picture("separators/horizontal", info, At(Vector2(x, 215.0f - L::kRowStep * 3.5f), 1.0f),
                Vector2(2.0f * half, 4.0f));
        Node* statsNode = MakeNode("StatsBar", info, At(Vector2(x, 0.0f), 1.0f));
        auto* stats = statsNode->AddComponent<HeroStatsBar>();
        const std::array<platform::Ref<ui::UIParamField> HeroStatsBar::*, 7> statFields = {
            &HeroStatsBar::attackParam,     &HeroStatsBar::defenceParam,    &HeroStatsBar::powerParam,
            &HeroStatsBar::resistanceParam, &HeroStatsBar::initiativeParam, &HeroStatsBar::moraleParam,
            &HeroStatsBar::speedParam};
        for (size_t i = 0; i < statFields.size(); ++i)
            stats->*statFields[i] =
                Param(statsNode, "Stat", Vector3(0.0f, 111.0f - L::kRowStep * static_cast<float>(i), 0.0f), -half, half,
                      L::kSmallText);
        stats->dynamicColor = true;
        stats->defaultColor = L::kInk;
        stats->positiveColor = L::kGreen;
        stats->negativeColor = L::kRed;
        s->statsBar = Finish(stats);

        for (int k = 0; k < L::kSkillSlots; ++k) {
            const float sx = (static_cast<float>(k) - (L::kSkillSlots - 1) * 0.5f) * (L::kSkillButton.x + 8.0f);
            Node* b = MakeNode("Skill", info, At(Vector2(sx, -82.0f), 1.0f));
            auto* look = b->AddComponent<ui::UISkillButtonView>();
            look->elementTransform = b;
            look->backgroundView = Picture("slots/inventory", b, Vector3(0.0f), L::kSkillButton);
            const float textX = -L::kSkillButton.x * 0.5f + 40.0f;
            look->iconView = Picture("skills/Attack", b, Vector3(-L::kSkillButton.x * 0.5f + 21.0f, 0.0f, -L::kStep),
                                     Vector2(32.0f, 32.0f));
            look->titleText =
                Label(b, Vector3(textX, 12.0f, -L::kStep), L::kSmallText * 0.85f, L::kInk, TextAnchor::MiddleLeft);
            look->levelText =
                Label(b, Vector3(textX, -12.0f, -L::kStep), L::kSmallText * 0.75f, L::kDimInk, TextAnchor::MiddleLeft);
            auto* button = b->AddComponent<ui::UIButton>();
            button->size = L::kSkillButton;
            button->view = look;
            s->skillButtons.emplace_back(Finish(button));
        }

        const Vector2 armyAt(0.0f, -180.0f);
        ui::UIDraggablePanel* army =
            DragPanel(info, "Army", armyAt, Vector2(L::kSheetSlotStep * L::kArmySlots, L::kArmySlot.y + 4.0f), area,
                      Vector2(0.0f));
        for (int i = 0; i < L::kArmySlots; ++i) {
            const float sx = (static_cast<float>(i) - (L::kArmySlots - 1) * 0.5f) * L::kSheetSlotStep;
            army->slots.emplace_back(
                DragSlot(army->node(), Vector3(sx, 0.0f, -L::kStep), L::kArmySlot, SlotLook::Unit, "slots/unit"));
        }
        // A squad is dropped on another slot of the army, in slot order.
        army->targets = army->slots;
        s->unitsPanel = Finish(army);
    }

    // Equip: the five slots over a page of the inventory.
    {
        Node* equip = layers[1];
        const Vector2 equipmentAt(0.0f, L::kEquipY);
        ui::UIDraggablePanel* equipment =
            DragPanel(equip, "Equipment", equipmentAt, Vector2(L::kEquipStep * 5.0f, L::kEquipSlot.y + 4.0f), area,
                      Vector2(0.0f));
        for (int i = 0; i < 5; ++i) {
            const float sx = (static_cast<float>(i) - 2.0f) * L::kEquipStep;
            equipment->slots.emplace_back(
                DragSlot(equipment->node(), Vector3(sx, 0.0f, -L::kStep), L::kEquipSlot, SlotLook::Item, "slots/item"));
        }
        const Vector2 inventoryAt(0.0f, -17.0f);
        ui::UIDraggablePanel* inventory =
            DragPanel(equip, "Inventory", inventoryAt,
                      Vector2(L::kSheetSlotStep * L::kInventoryColumns, L::kSheetSlotStep * 2.0f), area, Vector2(0.0f));
        for (int i = 0; i < L::kInventoryColumns * 2; ++i) {
            const float sx =
                (static_cast<float>(i % L::kInventoryColumns) - (L::kInventoryColumns - 1) * 0.5f) * L::kSheetSlotStep;
            const float sy = (i < L::kInventoryColumns ? 0.5f : -0.5f) * L::kSheetSlotStep;
            inventory->slots.emplace_back(DragSlot(inventory->node(), Vector3(sx, sy, -L::kStep), L::kInventorySlot,
                                                   SlotLook::Inventory, "slots/inventory"));
        }
        // An equipped artifact dragged out is taken off wherever it lands on the inventory.
        equipment->targets = inventory->slots;
        s->equipmentPanel = Finish(equipment);
        s->inventoryPanel = Finish(inventory);
        s->leftInventoryButton = TextButton(equip, "Left", At(Vector2(-200.0f, L::kPagerY), 1.0f), L::kPagerButton);
        s->rightInventoryButton = TextButton(equip, "Right", At(Vector2(200.0f, L::kPagerY), 1.0f), L::kPagerButton);
        s->leftInventoryButton->view->SetParams("<");
        s->rightInventoryButton->view->SetParams(">");
        s->itemsPageIndicator = PageDots(equip, At(Vector2(0.0f, L::kPagerY), 1.0f), 5);
    }

    // Scrolls: two rows of packs.
    {
        Node* scrolls = layers[2];
        for (int i = 0; i < L::kSheetScrolls; ++i) {
            const int columns = L::kSheetScrolls / 2;
            const float sx = (static_cast<float>(i % columns) - (columns - 1) * 0.5f) * (L::kSheetScroll.x + 10.0f);
            const float sy = i < columns ? 140.0f : -25.0f;
            Node* bn = MakeNode("Scroll", scrolls, At(Vector2(sx, sy), 1.0f));
            auto* look = bn->AddComponent<ui::UIScrollButtonView>();
            look->elementTransform = bn;
            look->backgroundView = Picture("slots/scroll", bn, Vector3(0.0f), L::kSheetScroll);
            look->iconView = Picture("scrolls/Armor", bn, Vector3(0.0f, 16.0f, -L::kStep), Vector2(84.0f, 84.0f));
            look->titleText = Label(bn, Vector3(0.0f, -52.0f, -L::kStep), L::kSmallText, L::kInk);
            look->countText =
                Label(bn, Vector3(44.0f, 58.0f, -2.0f * L::kStep), L::kSmallText, L::kGold, TextAnchor::MiddleRight);
            auto* button = bn->AddComponent<ui::UIButton>();
            button->size = L::kSheetScroll;
            button->view = look;
            s->scrollButtons.emplace_back(Finish(button));
        }
        s->leftScrollsButton = TextButton(scrolls, "Left", At(Vector2(-200.0f, L::kPagerY), 1.0f), L::kPagerButton);
        s->rightScrollsButton = TextButton(scrolls, "Right", At(Vector2(200.0f, L::kPagerY), 1.0f), L::kPagerButton);
        s->leftScrollsButton->view->SetParams("<");
        s->rightScrollsButton->view->SetParams(">");
        s->scrollsPageIndicator = PageDots(scrolls, At(Vector2(0.0f, L::kPagerY), 1.0f), 5);
    }
    for (Node* layer : layers)
        layer->SetActive(true);
    s->subLayerController = Finish(controller);

    // The bubble, in front of the tabs, kept inside the sheet.
    {
        Node* d = MakeNode("InfoDialog", sheet, At(Vector2(0.0f), 8.0f));
        auto* dialog = d->AddComponent<HeroInfoDialog>();
        ui::UIContainer* view = Group(d, "View", Vector3(0.0f));
        Node* v = view->node();
        ui::UIView* panel = Picture("panels/bubble", v, Vector3(0.0f), Vector2(240.0f, 120.0f));
        dialog->backgroundEditor = panel->node()->GetComponent<foundation::PlaneNineEditor>();
        // Drawn pointing down, under a bubble that stands above the point; mirrored for the other sides.
        dialog->pointerView = Picture("pointers/bubble/down", v, Vector3(0.0f, 0.0f, -L::kStep), Vector2(36.0f, 28.0f));
        Node* c = MakeNode("Content", v, Vector3(0.0f, 0.0f, -L::kStep));
        auto* contentView = c->AddComponent<ui::UIIndicator>();
        ui::UIContainer* params = Group(c, "Params", Vector3(0.0f));
        ui::UIContainer* description = Group(c, "Description", Vector3(0.0f));
        contentView->states = {params, description};
        ui::UIContainer* header = Group(params->node(), "Header", Vector3(0.0f));
        dialog->headerView = header;
        dialog->headerText = Label(header->node(), Vector3(0.0f), L::kBodyText, L::kGold);
        Node* rows = MakeNode("Rows", params->node(), Vector3(0.0f));
        auto* bar = rows->AddComponent<ui::UIParamFieldsBar>();
        bar->elementOffset = Vector3(0.0f, -L::kBubbleRow, 0.0f);
        for (int i = 0; i < 4; ++i)
            bar->paramsFields.emplace_back(
                Param(rows, "Row", Vector3(0.0f, -L::kBubbleRow * static_cast<float>(i), 0.0f),
                      -L::kBubbleWidth * 0.5f + 20.0f, L::kBubbleWidth * 0.5f - 20.0f, L::kSmallText));
        dialog->paramsBar = Finish(bar);
        dialog->descriptionText = Label(description->node(), Vector3(0.0f), L::kSmallText, L::kInk,
                                        TextAnchor::MiddleCenter, L::kBubbleTextWidth);
        dialog->contentView = Finish(contentView);
        dialog->view = view;
        dialog->dialogArea = L::kSheetPanel - Vector2(20.0f, 20.0f);
        dialog->offset = Vector2(60.0f, 30.0f);
        // The pointer's edge reaches a little into the panel, so the two read as one outline.
        dialog->pointerOffset = Vector2(0.0f, 11.0f);
        dialog->layouts[0] = {L::kBubbleWidth, L::kBubbleRow};
        dialog->layouts[1] = {40.0f, 36.0f};
        dialog->headerHeight = 60.0f;
        dialog->headerOffset = 28.0f;
        dialog->paramsOffset = 70.0f;
        s->infoDialog = Finish(dialog);
        dialog->Hide();
    }

    s->creatureDialog = MakeCreatureDialog();
    s->node()->SetActive(true);
    s->SetShow(false);
    return s;
}

CreatureDialog* ScreensBuilder::MakeCreatureDialog()
{
    auto* d = MakeHeroLayer<CreatureDialog>("CreatureDialog", L::kModalDepth);
    Node* sheet = SheetPanel(d->node(), L::kCreaturePanel, true);
    const float top = L::kCreaturePanel.y * 0.5f;
    d->titleText = SheetHeader(sheet, top - 34.0f, 320.0f);
    d->closeButton = SheetClose(sheet, Vector2(L::kCreaturePanel.x * 0.5f - 34.0f, top - 34.0f));
    Picture("slots/unit", sheet, At(Vector2(-120.0f, 40.0f), 1.0f), Vector2(170.0f, 170.0f));
    d->creaturePreview = CreaturePreview(sheet, At(Vector2(-120.0f, 44.0f), 2.0f), Vector2(150.0f, 150.0f));
    d->countText = Label(sheet, At(Vector2(-120.0f, -62.0f), 2.0f), L::kBodyText, L::kGold);
    const std::array<platform::Ref<ui::UIParamField> CreatureDialog::*, 5> fields = {
        &CreatureDialog::hitpointsParam, &CreatureDialog::damageParam, &CreatureDialog::speedParam,
        &CreatureDialog::moraleParam, &CreatureDialog::feeParam};
    for (size_t i = 0; i < fields.size(); ++i)
        d->*fields[i] = Param(sheet, "Param", At(Vector2(95.0f, 100.0f - 30.0f * static_cast<float>(i)), 2.0f), -105.0f,
                              105.0f, L::kSmallText);
    d->abilitiesText =
        Label(sheet, At(Vector2(95.0f, -62.0f), 2.0f), L::kSmallText, L::kGreen, TextAnchor::MiddleCenter, 220.0f);
    d->dismissButton = TextButton(sheet, "Dismiss", At(Vector2(0.0f, -top + 50.0f), 1.0f));
    d->defaultColor = L::kInk;
    d->positiveColor = L::kGreen;
    d->negativeColor = L::kRed;
    d->node()->SetActive(true);
    d->SetShow(false);
    return d;
}

PromotionScreen* ScreensBuilder::MakePromotionScreen()
{
    auto* s = MakeHeroLayer<PromotionScreen>("PromotionScreen", L::kModalDepth);
    Node* sheet = SheetPanel(s->node(), L::kPromotionPanel, true);
    const float top = L::kPromotionPanel.y * 0.5f;
    s->headerText = SheetHeader(sheet, top - 34.0f, 320.0f);
    s->dialogText = Label(sheet, At(Vector2(0.0f, 110.0f), 1.0f), L::kBodyText, L::kInk, TextAnchor::MiddleCenter,
                          L::kPromotionPanel.x - 80.0f);
    s->abilityText = Label(sheet, At(Vector2(0.0f, 58.0f), 1.0f), L::kSmallText, L::kDimInk);
    for (int i = 0; i < 3; ++i) {
        Node* t = MakeNode("Skill", sheet, At(Vector2(0.0f, L::kPromotionTabsY), 1.0f));
        auto* look = t->AddComponent<ui::UISkillTabView>();
        look->defaultView = Picture("tabs/normal", t, Vector3(0.0f), L::kPromotionTab);
        look->selectedView = Picture("tabs/selected", t, Vector3(0.0f), L::kPromotionTab);
        look->iconView = Picture("skills/Attack", t, Vector3(0.0f, 22.0f, -L::kStep), Vector2(56.0f, 56.0f));
        look->titleView = Label(t, Vector3(0.0f, -22.0f, -L::kStep), L::kSmallText, L::kInk);
        look->levelView = Label(t, Vector3(0.0f, -44.0f, -L::kStep), L::kSmallText * 0.85f, L::kGold);
        auto* tab = t->AddComponent<ui::UITabButton>();
        tab->size = L::kPromotionTab;
        tab->view = look;
        s->tabs.emplace_back(Finish(tab));
    }
    s->elementsLocation = At(Vector2(0.0f, L::kPromotionTabsY), 1.0f);
    s->elementsOffset = Vector3(L::kPromotionTab.x + 14.0f, 0.0f, 0.0f);
    s->doneButton = TextButton(sheet, "Done", At(Vector2(0.0f, -top + 50.0f), 1.0f));
    s->node()->SetActive(true);
    s->SetShow(false);
    return s;
}

SettingsScreen* ScreensBuilder::MakeSettingsScreen()
{
    auto* s = MakeHeroLayer<SettingsScreen>("SettingsScreen", L::kSheetDepth);
    Node* sheet = SheetPanel(s->node(), L::kSettingsPanel, false);
    const Vector2 half = L::kSettingsPanel * 0.5f;
    s->headerText = SheetHeader(sheet, half.y - 34.0f, 300.0f);
    s->closeButton = SheetClose(sheet, Vector2(half.x - 34.0f, half.y - 34.0f));
    auto slider = [&](float y, platform::Ref<ui::UIText>& title, platform::Ref<ui::UISlider>& field,
                      platform::Ref<ui::UILabelsBar>& labels) {
        title = Label(sheet, At(Vector2(0.0f, y + 48.0f), 1.0f), L::kBodyText, L::kInk);
        Node* n = MakeNode("Slider", sheet, At(Vector2(0.0f, y), 1.0f));
        Picture("sliders/track", n, Vector3(0.0f), Vector2(L::kSliderLength + 48.0f, 24.0f));
        auto* sl = n->AddComponent<ui::UISlider>();
        sl->slider = Picture("sliders/knob", n, Vector3(0.0f, 0.0f, -L::kStep), Vector2(44.0f, 44.0f));
        sl->size = Vector2(L::kSliderLength + 60.0f, 56.0f);
        sl->length = L::kSliderLength;
        sl->minValue = 0;
        sl->maxValue = 2;
        field = Finish(sl);
        Node* row = MakeNode("Labels", sheet, At(Vector2(0.0f, y - 40.0f), 1.0f));
        auto* bar = row->AddComponent<ui::UILabelsBar>();
        for (int i = 0; i < 3; ++i)
            bar->labels.emplace_back(
                Label(row, Vector3((static_cast<float>(i) - 1.0f) * L::kSliderLength * 0.5f, 0.0f, 0.0f), L::kSmallText,
                      L::kDimInk));
        labels = Finish(bar);
    };
    slider(60.0f, s->soundTitle, s->soundsSlider, s->soundsLabels);
    slider(-110.0f, s->speedTitle, s->speedSlider, s->speedsLabels);
    s->node()->SetActive(true);
    s->SetShow(false);
    return s;
}

template <class T> T* ScreensBuilder::MakeMapSheet(const std::string& name)
{
    auto* s = MakeHeroLayer<T>(name, L::kSheetDepth);
    Node* sheet = SheetPanel(s->node(), L::kMapPanel, false);
    const Vector2 half = L::kMapPanel * 0.5f;
    s->headerText = SheetHeader(sheet, half.y - 34.0f, 300.0f);
    s->closeButton = SheetClose(sheet, Vector2(half.x - 34.0f, half.y - 34.0f));
    Picture("slots/item", sheet, At(L::kMapPicture, 1.0f), Vector2(L::kMapSize + 16.0f));
    s->mapView = TexturePicture("pictures/RewardMapPiece", sheet, At(L::kMapPicture, 2.0f), Vector2(L::kMapSize));
    s->node()->SetActive(true);
    s->SetShow(false);
    return s;
}

WorldMapScreen* ScreensBuilder::MakeWorldMapScreen()
{
    return MakeMapSheet<WorldMapScreen>("WorldMapScreen");
}

ArtifactMapScreen* ScreensBuilder::MakeArtifactMapScreen()
{
    return MakeMapSheet<ArtifactMapScreen>("ArtifactMapScreen");
}

void ScreensBuilder::MakeHeroScreens(HUD* hud)
{
    ControlBar* bar = hud ? hud->controlBar.get() : nullptr;
    HeroScreen* hero = MakeHeroScreen();
    PromotionScreen* promotion = MakePromotionScreen();
    SettingsScreen* settings = MakeSettingsScreen();
    WorldMapScreen* worldMap = MakeWorldMapScreen();
    ArtifactMapScreen* artifactMap = MakeArtifactMapScreen();
    // Each beside the bar; the creature dialog over the sheet.
    auto state = [&](ui::UIController* screen, std::vector<ui::UIController*> list) {
        if (bar)
            list.insert(list.begin(), bar);
        list.push_back(screen);
        AddState(screen->node()->name(), list);
    };
    state(hero, {});
    state(hero->creatureDialog.get(), {hero});
    state(promotion, {});
    state(settings, {});
    state(worldMap, {});
    state(artifactMap, {});
    if (!hud)
        return;
    hud->heroScreen = hero;
    hud->promotionScreen = promotion;
    hud->settingsScreen = settings;
    hud->worldMapScreen = worldMap;
    hud->artifactMapScreen = artifactMap;
    // The HUD woke before these existed; the full screens it registers at its start.
    hud->RegisterModalScreen(promotion);
}

} // namespace screens
