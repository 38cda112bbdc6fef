#include "screens/ScreensBuilder.h"

#include <algorithm>
#include <array>

#include "foundation/MeshEditor.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/TextMesh.h"
#include "ui/DynamicCircleBar.h"
#include "ui/RelativeLayout.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDefaultButtonView.h"
#include "ui/UILayer.h"
#include "ui/UILinearProgressBar.h"
#include "ui/UIPageIndicator.h"
#include "ui/UIResourcesBar.h"
#include "ui/UIScrollButtonView.h"
#include "ui/UITimeBar.h"

namespace screens {

using L = ScreensLayout;
using platform::Node;
using platform::TextAnchor;
using platform::Vector2;
using platform::Vector3;

namespace {

// The creature kinds in their order, as their pictures are named.
constexpr std::array<const char*, gamedata::Creature::KINDS_COUNT> kKindNames = {
    "Peasant", "Archer", "Pikeman", "Griffin",  "Paladin", "Sprite",   "Dwarf",  "Elf",   "Druid", "Unicorn",
    "Rouge",   "Goblin", "Pirate",  "Minotaur", "Cyclops", "Skeleton", "Zombie", "Ghost", "Mummy", "Vampire"};

constexpr std::array<const char*, 4> kScrollSprites = {"scrolls/Armor", "scrolls/Fireball", "scrolls/Haste",
                                                       "scrolls/Heal"};

} // namespace

Node* ScreensBuilder::MakeNode(const std::string& name, Node* parent, Vector3 at)
{
    Node* n = Node::Create(name, parent);
    n->SetActive(false);
    n->SetLocalPosition(at);
    n->SetLayer(ui::UIElement::UI_LAYER);
    return n;
}

ScreensBuilder::ScreensBuilder()
{
    if (const platform::LoadResult loaded = ui::UISkin::Load("ui/skin", skin); !loaded)
        platform::Log(loaded.ToString());
    if (const platform::LoadResult loaded = platform::Font::Load("fonts/DejaVuSans", font); !loaded)
        platform::Log(loaded.ToString());
}

ui::UIManager* ScreensBuilder::MakeInterface()
{
    const uint32_t interfaceLayers = (1u << ui::UIElement::UI_LAYER) | (1u << ui::UIElement::INVISIBLE_LAYER);
    if (!platform::Camera::main()) {
        Node* mainNode = Node::Create("Main Camera");
        mainNode->SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
        auto* main = mainNode->AddComponent<platform::Camera>();
        main->isMain = true;
        main->orthographic = true;
        main->orthographicSize = 5.0f;
        main->cullingMask = ~interfaceLayers;
        main->backgroundColor = Color(0.09f, 0.13f, 0.17f, 1.0f);
    }
    rootNode = Node::Create("UIRoot");
    rootNode->SetActive(false);
    rootNode->SetPosition(Vector3(0.0f, 0.0f, -5.0f));
    auto* camera = rootNode->AddComponent<platform::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = ui::UIManager::SIZE;
    camera->cullingMask = 1u << ui::UIElement::UI_LAYER;
    camera->depth = 1.0f;
    camera->clearFlags = platform::Camera::ClearFlags::Depth;
    camera->nearClipPlane = 0.0f;
    camera->farClipPlane = 10.0f;
    manager = rootNode->AddComponent<ui::UIManager>();
    manager->uiCamera = camera;
    statesController = rootNode->AddComponent<ui::UIStatesController>();
    statesController->states.clear();
    statesController->showAtStart = false;
    rootNode->SetActive(true);
    return manager;
}

void ScreensBuilder::AddState(const std::string& name, const std::vector<ui::UIController*>& screens)
{
    ui::UIStatesController::State state;
    state.name = name;
    auto& list = statesController->controllers;
    for (ui::UIController* c : screens) {
        auto it = std::find(list.begin(), list.end(), c);
        if (it == list.end()) {
            list.emplace_back(c);
            it = list.end() - 1;
        }
        state.indexes.push_back(static_cast<int32_t>(it - list.begin()));
    }
    statesController->states.push_back(state);
}

std::shared_ptr<platform::Material> ScreensBuilder::MaterialOf(const std::string& texture)
{
    auto& m = materials[texture];
    if (!m) {
        m = std::make_shared<platform::Material>("Unlit/Transparent");
        m->SetMainTexture(platform::Resources::LoadTexture(texture));
    }
    return m;
}

ui::UIView* ScreensBuilder::Picture(const std::string& sprite, Node* parent, Vector3 at, Vector2 size)
{
    Node* n = MakeNode(sprite, parent, at);
    n->AddComponent<platform::MeshFilter>();
    const ui::UISkinSprite* s = skin ? skin->Find(sprite) : nullptr;
    if (!s)
        platform::Log("Screens: the skin has no sprite " + sprite);
    n->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(MaterialOf(s ? s->texture : "ui/skin"));
    ui::AddSkinPlane(n, s, size);
    return Finish(n->AddComponent<ui::UIView>());
}

ui::UIView* ScreensBuilder::TexturePicture(const std::string& texture, Node* parent, Vector3 at, Vector2 size)
{
    Node* n = MakeNode(texture, parent, at);
    n->AddComponent<platform::MeshFilter>();
    n->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(MaterialOf(texture));
    n->AddComponent<foundation::PlaneEditor>()->sizeSource = size;
    return Finish(n->AddComponent<ui::UIView>());
}

ui::UIView* ScreensBuilder::Shade(Node* parent, Vector3 at)
{
    // Untextured, so the tint alone says how much shows through; and a plain quad, since every build of a plain
    // quad takes the stored colour and alpha again where a sliced panel's comes out white and opaque.
    if (!shadeMaterial)
        shadeMaterial = std::make_shared<platform::Material>("Unlit/Transparent");
    Node* n = MakeNode("Shade", parent, at);
    n->AddComponent<platform::MeshFilter>();
    n->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(shadeMaterial);
    auto* plane = n->AddComponent<foundation::PlaneEditor>();
    plane->sizeSource = L::kShadeCover;
    plane->colorSource = L::kShade;
    plane->alphaSource = L::kShade.a;
    return Finish(n->AddComponent<ui::UIView>());
}

ui::UIText* ScreensBuilder::Label(Node* parent, Vector3 at, float height, Color color, TextAnchor anchor,
                                  float wrapWidth)
{
    Node* n = MakeNode("Label", parent, at);
    auto* mesh = n->AddComponent<platform::TextMesh>();
    mesh->SetFont(font ? font : platform::Font::Fallback());
    // A font unit is a tenth of a world unit at character size 1.
    mesh->characterSize = height * 10.0f / (font ? font->size : 32.0f);
    mesh->color = color;
    mesh->anchor = anchor;
    mesh->alignment = anchor == TextAnchor::MiddleLeft    ? platform::TextAlignment::Left
                      : anchor == TextAnchor::MiddleRight ? platform::TextAlignment::Right
                                                          : platform::TextAlignment::Center;
    mesh->Rebuild();
    if (wrapWidth > 0.0f)
        n->AddComponent<TextBox>()->width = wrapWidth;
    return Finish(n->AddComponent<ui::UIText>());
}

ui::UIContainer* ScreensBuilder::Group(Node* parent, const std::string& name, Vector3 at)
{
    return Finish(MakeNode(name, parent, at)->AddComponent<ui::UIContainer>());
}

ui::UIButton* ScreensBuilder::TextButton(Node* parent, const std::string& name, Vector3 at, Vector2 size)
{
    const Vector2 drawn = size == Vector2(0.0f) ? L::kButton : size;
    Node* n = MakeNode(name, parent, at);
    auto* look = n->AddComponent<ui::UITextButtonView>();
    const char* states[] = {"normal", "pressed", "disabled"};
    for (int i = 0; i < ui::UITextButtonView::STATES; ++i)
        look->states[static_cast<size_t>(i)] =
            Picture(std::string("buttons/wide/") + states[i], n, Vector3(0.0f), drawn);
    look->label = Label(n, Vector3(0.0f, 2.0f, -L::kStep), L::kBodyText, L::kInk);
    auto* button = n->AddComponent<ui::UIButton>();
    button->size = drawn;
    button->view = look;
    return Finish(button);
}

ui::UIButton* ScreensBuilder::IconButton(Node* parent, const std::string& name, Vector3 at, Vector2 size,
                                         const std::string& icon)
{
    Node* n = MakeNode(name, parent, at);
    auto* look = n->AddComponent<ui::UIDefaultButtonView>();
    const char* states[] = {"normal", "pressed", "disabled", "selected"};
    // Each look is the frame and the icon together, so that showing a look shows both.
    for (int i = 0; i < ui::UIDefaultButtonView::STATES; ++i) {
        ui::UIContainer* state = Group(n, states[i], Vector3(0.0f));
        Picture(std::string("buttons/square/") + states[i], state->node(), Vector3(0.0f), size);
        ui::UIView* picture = Picture(icon, state->node(), Vector3(0.0f, 0.0f, -L::kStep), size * 0.72f);
        if (i == static_cast<int>(ui::UIDefaultButtonView::State::Disabled))
            picture->SetAlpha(0.45f);
        look->states[static_cast<size_t>(i)] = state;
    }
    auto* button = n->AddComponent<ui::UIButton>();
    button->size = size;
    button->view = look;
    return Finish(button);
}

ui::UIParamField* ScreensBuilder::Param(Node* parent, const std::string& name, Vector3 at, float titleX, float valueX,
                                        float height)
{
    Node* n = MakeNode(name, parent, at);
    auto* field = n->AddComponent<ui::UIParamField>();
    field->titleLabel = Label(n, Vector3(titleX, 0.0f, 0.0f), height, L::kDimInk, TextAnchor::MiddleLeft);
    field->valueLabel = Label(n, Vector3(valueX, 0.0f, 0.0f), height, L::kInk, TextAnchor::MiddleRight);
    return Finish(field);
}

ui::UICreaturePreview* ScreensBuilder::CreaturePreview(Node* parent, Vector3 at, Vector2 size)
{
    Node* n = MakeNode("Preview", parent, at);
    auto* preview = n->AddComponent<ui::UICreaturePreview>();
    for (const char* kind : kKindNames) {
        Node* picture = MakeNode(kind, n, Vector3(0.0f));
        ui::UIView* view = TexturePicture(std::string("pictures/creatures/") + kind, picture, Vector3(0.0f), size);
        ui::UICreaturePreview::PreviewElement e;
        e.name = kind;
        e.pictureNode = picture;
        e.fadeTransform = picture;
        e.viewTransform = view->node();
        preview->elements.push_back(e);
    }
    preview->SetElement(-1);
    return Finish(preview);
}

ui::UIUnitSlotView* ScreensBuilder::UnitSlot(Node* parent, Vector3 at)
{
    Node* n = MakeNode("UnitSlot", parent, at);
    auto* slot = n->AddComponent<ui::UIUnitSlotView>();
    Picture("slots/unit", n, Vector3(0.0f), L::kSlot);
    slot->preview = CreaturePreview(n, Vector3(0.0f, 4.0f, -L::kStep), L::kSlot * 0.8f);
    slot->textView = Label(n, Vector3(L::kSlot.x * 0.5f - 10.0f, -L::kSlot.y * 0.5f + 16.0f, -2.0f * L::kStep),
                           L::kSmallText, L::kInk, TextAnchor::MiddleRight);
    return Finish(slot);
}

ui::UIUnitSlotView* ScreensBuilder::WordSlot(Node* parent, Vector3 at, Vector2 size)
{
    Node* n = MakeNode("UnitSlot", parent, at);
    auto* slot = n->AddComponent<ui::UIUnitSlotView>();
    Picture("slots/unit", n, Vector3(0.0f), size);
    slot->preview = CreaturePreview(n, Vector3(0.0f, 0.0f, -L::kStep), size * 0.8f);
    slot->textView = Label(n, Vector3(0.0f, -size.y * 0.5f - L::kSlotWordDrop, -L::kStep), L::kSlotWord, L::kInk);
    return Finish(slot);
}

template <class T> T* ScreensBuilder::MakeScreen(const std::string& name, float depth, Vector2 size, bool clear)
{
    Node* n = MakeNode(name, rootNode, Vector3(0.0f, 0.0f, depth));
    auto* layer = n->AddComponent<ui::UILayer>();
    layer->size = size;
    layer->clear = clear;
    T* screen = n->AddComponent<T>();
    screen->view = layer;
    screen->rootControler = statesController;
    return screen;
}

void ScreensBuilder::Hide(ui::UIController* screen)
{
    screen->node()->SetActive(true);
    screen->SetShow(false);
    AddState(screen->node()->name(), {screen});
}

LoadingScreen* ScreensBuilder::MakeLoadingScreen(const std::string& name)
{
    auto* s = MakeScreen<LoadingScreen>(name, L::kLoadingDepth, L::kFullScreen);
    Node* n = s->node();
    TexturePicture("pictures/MenuBackdrop", n, Vector3(0.0f, 0.0f, 0.0f), Vector2(1600.0f, 900.0f));
    Picture("bars/header", n, Vector3(L::kLoadingLabel, -L::kStep), Vector2(440.0f, 56.0f));
    s->textLabel = Label(n, Vector3(L::kLoadingLabel + Vector2(0.0f, 2.0f), -2.0f * L::kStep), L::kTitleText, L::kInk);
    Picture("progress/frame", n, Vector3(L::kLoadingBar, -L::kStep), L::kLoadingBarSize);
    // The fill is cut from its left edge: its node stands at the bar's centre.
    Node* fill = MakeNode("Fill", n, Vector3(L::kLoadingBar, -2.0f * L::kStep));
    fill->AddComponent<platform::MeshFilter>();
    const ui::UISkinSprite* sprite = skin ? skin->Find("progress/fill") : nullptr;
    fill->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(MaterialOf(sprite ? sprite->texture : "ui/skin"));
    auto* editor = fill->AddComponent<foundation::MutablePlaneEditor>();
    editor->sizeSource = L::kLoadingBarSize - Vector2(16.0f, 12.0f);
    if (sprite)
        editor->uvSource = sprite->uv;
    auto* bar = fill->AddComponent<ui::UILinearProgressBar>();
    s->progressBar = Finish(bar);
    Hide(s);
    return s;
}

FinalScreen* ScreensBuilder::MakeFinalScreen()
{
    auto* s = MakeScreen<FinalScreen>("FinalScreen", L::kTopDepth, L::kFullScreen);
    Node* n = s->node();
    Picture("panels/dialog", n, Vector3(0.0f, 0.0f, 0.0f), L::kFinalPanel);
    s->doneButton = TextButton(n, "Done", Vector3(0.0f, -L::kFinalPanel.y * 0.5f + 60.0f, -L::kStep));
    // Content 0 is the victory, 1 the defeat.
    Node* content = MakeNode("Content", n, Vector3(0.0f, 0.0f, -L::kStep));
    auto* contentType = content->AddComponent<ui::UIIndicator>();
    ui::UIContainer* victory = Group(content, "Victory", Vector3(0.0f));
    ui::UIContainer* defeat = Group(content, "Defeat", Vector3(0.0f));
    contentType->states = {victory, defeat};
    s->contentType = Finish(contentType);

    Picture("bars/header", victory->node(), Vector3(0.0f, 236.0f, 0.0f), Vector2(420.0f, 60.0f));
    s->victoryTitle = Label(victory->node(), Vector3(0.0f, 238.0f, -L::kStep), L::kTitleText, L::kGold);
    // Each kind of victory shows its own picture and its own line under the title.
    Node* kind = MakeNode("VictoryType", victory->node(), Vector3(0.0f));
    auto* victoryType = kind->AddComponent<ui::UIIndicator>();
    const char* pictures[] = {"pictures/FinalVictory", "pictures/FinalCapitalFallen"};
    for (size_t i = 0; i < FinalScreen::VICTORY_TYPE_TAGS.size(); ++i) {
        ui::UIContainer* state = Group(kind, FinalScreen::VICTORY_TYPE_TAGS[i], Vector3(0.0f));
        TexturePicture(pictures[i], state->node(), Vector3(L::kFinalPictureAt, 0.0f), L::kFinalPicture);
        s->victoryTypeTexts.emplace_back(
            Label(state->node(), Vector3(0.0f, L::kFinalKindY, 0.0f), L::kBodyText, L::kInk));
        victoryType->states.emplace_back(state);
    }
    s->victoryType = Finish(victoryType);
    s->scoreField = Param(victory->node(), "Score", Vector3(-180.0f, -120.0f, 0.0f), -170.0f, 170.0f, L::kBodyText);
    for (int k = 0; k < L::kLadderRows; ++k) {
        const float y = 120.0f - 48.0f * static_cast<float>(k);
        Picture("bars/label", victory->node(), Vector3(200.0f, y, 0.0f), Vector2(300.0f, 42.0f));
        ui::UIParamField* row =
            Param(victory->node(), "Row", Vector3(200.0f, y + 1.0f, -L::kStep), -130.0f, 130.0f, L::kBodyText);
        row->SetTitle(platform::FormatInt(k + 1) + ".");
        s->laderFields.emplace_back(row);
    }
    s->defaultColor = L::kInk;
    s->highlightColor = L::kGold;

    Picture("bars/header", defeat->node(), Vector3(0.0f, 236.0f, 0.0f), Vector2(420.0f, 60.0f));
    s->defaeatTitle = Label(defeat->node(), Vector3(0.0f, 238.0f, -L::kStep), L::kTitleText, L::kRed);
    TexturePicture("pictures/FinalDefeat", defeat->node(), Vector3(0.0f, 20.0f, 0.0f), L::kFinalPicture * 1.4f);
    Hide(s);
    return s;
}

template <class D> static void DialogLayout(ScreensBuilder& b, D* d, Node* n)
{
    d->dynamicBackground = true;
    d->backgroundBorder = L::kDialogBorder;
    d->backgroundMinWidth = L::kDialogMinWidth;
    d->backgroundMaxWidth = L::kDialogMaxWidth;
    // A shade over what is behind, then the panel.
    b.Shade(n);
    ui::UIView* panel = b.Picture("panels/dialog", n, Vector3(0.0f, 0.0f, -L::kStep), L::kDialog);
    d->backgroundEditor = panel->node()->GetComponent<foundation::MeshEditor>();
    b.Picture("bars/header", n, Vector3(0.0f, L::kDialogHeader, -2.0f * L::kStep), Vector2(360.0f, 56.0f));
    d->headerText = b.Label(n, Vector3(0.0f, L::kDialogHeader + 2.0f, -3.0f * L::kStep), L::kBodyText, L::kInk);
}

MessageDialog* ScreensBuilder::MakeMessageDialog(const std::string& name, float depth)
{
    auto* d = MakeScreen<MessageDialog>(name, depth, L::kFullScreen);
    Node* n = d->node();
    DialogLayout(*this, d, n);
    d->dialogText = Label(n, Vector3(0.0f, L::kDialogText, -2.0f * L::kStep), L::kBodyText, L::kInk,
                          TextAnchor::MiddleCenter, L::kDialogTextWidth);
    d->doneButton = TextButton(n, "Ok", Vector3(0.0f, L::kDialogButtons, -2.0f * L::kStep));
    Hide(d);
    return d;
}

ConfirmDialog* ScreensBuilder::MakeConfirmDialog(const std::string& name, float depth)
{
    auto* d = MakeScreen<ConfirmDialog>(name, depth, L::kFullScreen);
    Node* n = d->node();
    DialogLayout(*this, d, n);
    d->textView = Label(n, Vector3(0.0f, L::kDialogText, -2.0f * L::kStep), L::kBodyText, L::kInk,
                        TextAnchor::MiddleCenter, L::kDialogTextWidth);
    d->confirmButton = TextButton(n, "Yes", Vector3(-120.0f, L::kDialogButtons, -2.0f * L::kStep));
    d->cancelButton = TextButton(n, "No", Vector3(120.0f, L::kDialogButtons, -2.0f * L::kStep));
    Hide(d);
    return d;
}

ControlBar* ScreensBuilder::MakeControlBar()
{
    auto* bar = MakeScreen<ControlBar>("ControlBar", L::kBarDepth, Vector2(L::kBarWidth, L::kBarHeight));
    Node* n = bar->node();
    // Pinned to the right edge whatever the display's width.
    auto* pin = n->AddComponent<ui::RelativeLayout>();
    ui::RelativeLayout::Rule rule;
    rule.alignment = ui::RelativeLayout::Rule::Alignment::Right;
    rule.offset = L::kBarWidth * 0.5f;
    pin->AddRule(rule);
    bar->size = L::kBarWidth;
    ui::UIView* background = Picture("controlbar/background", n, Vector3(0.0f), Vector2(L::kBarWidth, L::kBarHeight));
    bar->backgroundEditor = background->node()->GetComponent<foundation::PlaneEditor>();
    if (auto* renderer = background->node()->GetComponent<platform::MeshRenderer>()) {
        // The bar's own material: its texture repeats down the bar.
        auto material = std::make_shared<platform::Material>(*renderer->sharedMaterial());
        renderer->SetSharedMaterial(material);
        bar->backgroundMaterial = material;
        bar->backgroundOriginHeight = 256.0f;
        if (const auto texture = material->mainTexture())
            texture->wrapMode = platform::Texture::Wrap::Repeat;
    }
    Picture("controlbar/edge", n, Vector3(-L::kBarWidth * 0.5f + 12.0f, 0.0f, -L::kStep),
            Vector2(24.0f, L::kBarHeight));
    // Two columns of four; the date with the days beside it at the bottom.
    struct Entry
    {
        platform::Ref<ui::UIButton> ControlBar::*field;
        const char* name;
        const char* icon;
    };
    const Entry entries[] = {{&ControlBar::heroButton, "Hero", "controls/Hero"},
                             {&ControlBar::findButton, "Find", "controls/Find"},
                             {&ControlBar::artifactMapButton, "Map", "controls/Map"},
                             {&ControlBar::digButton, "Dig", "controls/Dig"},
                             {&ControlBar::settingsButton, "Settings", "controls/Settings"},
                             {&ControlBar::menuButton, "Menu", "controls/Menu"},
                             {&ControlBar::worldMapButton, "WorldMap", "controls/WorldMap"},
                             {&ControlBar::dateButton, "Date", "controls/Date"}};
    // What the rivets keep out of: the buttons' faces, and the rows of text across the whole bar, since the gold
    // and the days change their texts' widths.
    struct Area
    {
        Vector2 lo, hi;
        bool Overlaps(const Area& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
    };
    const float half = L::kBarWidth * 0.5f;
    std::vector<Area> taken = {{{-half, L::kBarGoldY - L::kBodyText * 0.5f - L::kRivetClearance},
                                {half, L::kBarGoldY + L::kBodyText * 0.5f + L::kRivetClearance}},
                               {{-half, L::kBarTimeY + L::kBarDaysLeftY - L::kSmallText * 0.5f - L::kRivetClearance},
                                {half, L::kBarTimeY + L::kBarDayY + L::kSmallText * 0.5f + L::kRivetClearance}}};
    for (int i = 0; i < ControlBar::BUTTONS; ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (L::kBarButton.x * 0.5f + 6.0f) + 8.0f;
        const float y = L::kBarTop - L::kBarStep * static_cast<float>(i / 2) - 40.0f;
        bar->*entries[i].field =
            IconButton(n, entries[i].name, Vector3(x, y, -2.0f * L::kStep), L::kBarButton, entries[i].icon);
        const Vector2 face = L::kBarButton * 0.5f - Vector2(L::kBarButtonMargin);
        taken.push_back({Vector2(x, y) - face, Vector2(x, y) + face});
    }
    ui::UIContainer* rivets = Group(n, "Rivets", Vector3(0.0f, 0.0f, -L::kStep));
    const int columns = static_cast<int>(L::kBarWidth / L::kRivetStep);
    const int rows = static_cast<int>(L::kBarHeight / L::kRivetStep);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const Vector2 at((static_cast<float>(column) + 0.5f) * L::kRivetStep - half,
                             (static_cast<float>(row) + 0.5f) * L::kRivetStep - L::kBarHeight * 0.5f);
            const Area rivet{at - L::kRivet * 0.5f, at + L::kRivet * 0.5f};
            if (std::none_of(taken.begin(), taken.end(), [&](const Area& a) { return a.Overlaps(rivet); }))
                Picture("controlbar/rivet", rivets->node(), Vector3(at, 0.0f), L::kRivet);
        }
    // Gold along the top, the days at the bottom.
    Node* gold = MakeNode("Resources", n, Vector3(8.0f, L::kBarGoldY, -2.0f * L::kStep));
    auto* resources = gold->AddComponent<ui::UIResourcesBar>();
    resources->iconView = Picture("icons/gold", gold, Vector3(-70.0f, 0.0f, 0.0f), Vector2(32.0f, 32.0f));
    resources->textView = Label(gold, Vector3(10.0f, 0.0f, 0.0f), L::kBodyText, L::kGold);
    bar->resourcesBar = Finish(resources);
    Node* time = MakeNode("Time", n, Vector3(8.0f, L::kBarTimeY, -2.0f * L::kStep));
    auto* timeBar = time->AddComponent<ui::UITimeBar>();
    timeBar->dayText = Label(time, Vector3(0.0f, L::kBarDayY, 0.0f), L::kSmallText, L::kInk);
    timeBar->daysLeftText = Label(time, Vector3(0.0f, L::kBarDaysLeftY, 0.0f), L::kSmallText, L::kDimInk);
    bar->timeBar = Finish(timeBar);
    Hide(bar);
    return bar;
}

HUD* ScreensBuilder::MakeHud()
{
    ControlBar* bar = MakeControlBar();
    MessageDialog* message = MakeMessageDialog("MessageDialog");
    MessageDialog* capital = MakeMessageDialog("CapitalScreen");
    ConfirmDialog* confirm = MakeConfirmDialog("ConfirmDialog");
    ConfirmDialog* menuConfirm = MakeConfirmDialog("MenuConfirmDialog");
    // The HUD itself lets every touch through to the map.
    auto* hud = MakeScreen<HUD>("HUD", L::kHudDepth, L::kFullScreen, true);
    hud->controlBar = bar;
    // The HUD is the map's part of the display: the bar's Init stands its origin at the middle of what the bar
    // leaves, so what the HUD holds is placed from there and the world maps into that same frame.
    bar->gameScreenTransform = hud->node();
    hud->messageDialog = message;
    hud->capitalScreen = capital;
    hud->confirmDialog = confirm;
    hud->menuConfirmDialog = menuConfirm;
    MakeBuildingScreens(hud);
    hud->node()->SetActive(true);
    hud->SetShow(false);
    AddState("HUD", {hud, bar});
    // The bar stands beside every screen the HUD holds.
    const auto barIndex = static_cast<int32_t>(
        std::find(statesController->controllers.begin(), statesController->controllers.end(), bar) -
        statesController->controllers.begin());
    for (auto& state : statesController->states)
        for (ui::UIController* held :
             {static_cast<ui::UIController*>(message), static_cast<ui::UIController*>(capital),
              static_cast<ui::UIController*>(confirm), static_cast<ui::UIController*>(menuConfirm)})
            if (state.name == held->node()->name())
                state.indexes.insert(state.indexes.begin(), barIndex);
    MakeHeroScreens(hud);
    return hud;
}

PlayerBattleScreen* ScreensBuilder::MakeBattleScreens()
{
    auto* passive = MakeScreen<BattleScreen>("BattleScreen", L::kBattleDepth, L::kFullScreen, true);
    Hide(passive);

    // The spell picker.
    auto* magic = MakeScreen<MagicScreen>("MagicScreen", L::kModalDepth, L::kFullScreen);
    {
        Node* n = magic->node();
        Shade(n);
        Picture("panels/dialog", n, Vector3(0.0f, 0.0f, -L::kStep), L::kPickerPanel);
        Picture("bars/header", n, Vector3(0.0f, 196.0f, -2.0f * L::kStep), Vector2(360.0f, 56.0f));
        magic->headerText = Label(n, Vector3(0.0f, 198.0f, -3.0f * L::kStep), L::kTitleText, L::kInk);
        magic->closeButton =
            IconButton(n, "Close", Vector3(340.0f, 186.0f, -2.0f * L::kStep), Vector2(64.0f, 64.0f), "controls/Close");
        for (int i = 0; i < L::kScrollButtons; ++i) {
            const float x = (static_cast<float>(i) - (L::kScrollButtons - 1) * 0.5f) * (L::kScrollButton.x + 16.0f);
            Node* bn = MakeNode("Scroll", n, Vector3(x, 0.0f, -2.0f * L::kStep));
            auto* look = bn->AddComponent<ui::UIScrollButtonView>();
            look->elementTransform = bn;
            look->backgroundView = Picture("slots/scroll", bn, Vector3(0.0f), L::kScrollButton);
            // The picture frame takes the scroll's icon texture; until one is set it shows a scroll of the skin.
            look->iconView = Picture(kScrollSprites[static_cast<size_t>(i) % kScrollSprites.size()], bn,
                                     Vector3(0.0f, 22.0f, -L::kStep), Vector2(88.0f, 88.0f));
            look->titleText = Label(bn, Vector3(0.0f, -52.0f, -L::kStep), L::kSmallText, L::kInk);
            look->countText =
                Label(bn, Vector3(44.0f, 66.0f, -2.0f * L::kStep), L::kSmallText, L::kGold, TextAnchor::MiddleRight);
            auto* button = bn->AddComponent<ui::UIButton>();
            button->size = L::kScrollButton;
            button->view = look;
            magic->scrollsButtons.emplace_back(Finish(button));
        }
        magic->leftButton = TextButton(n, "Left", Vector3(-300.0f, -170.0f, -2.0f * L::kStep), Vector2(96.0f, 56.0f));
        magic->rightButton = TextButton(n, "Right", Vector3(300.0f, -170.0f, -2.0f * L::kStep), Vector2(96.0f, 56.0f));
        magic->leftButton->view->SetParams("<");
        magic->rightButton->view->SetParams(">");
        Node* dots = MakeNode("Pages", n, Vector3(0.0f, -170.0f, -2.0f * L::kStep));
        auto* pages = dots->AddComponent<ui::UIPageIndicator>();
        for (int i = 0; i < 5; ++i) {
            Node* dot = MakeNode("Dot", dots, Vector3(0.0f));
            auto* indicator = dot->AddComponent<ui::UIIndicator>();
            indicator->states = {Picture("dots/normal", dot, Vector3(0.0f)),
                                 Picture("dots/selected", dot, Vector3(0.0f, 0.0f, -L::kStep))};
            pages->elements.emplace_back(Finish(indicator));
        }
        pages->elementOffset = Vector3(36.0f, 0.0f, 0.0f);
        magic->pageIndicator = Finish(pages);
    }
    Hide(magic);

    auto* surrender = MakeScreen<SurrenderScreen>("SurrenderScreen", L::kModalDepth, L::kFullScreen);
    {
        Node* n = surrender->node();
        Shade(n);
        Picture("panels/dialog", n, Vector3(0.0f, 0.0f, -L::kStep), Vector2(640.0f, 340.0f));
        Picture("bars/header", n, Vector3(0.0f, 132.0f, -2.0f * L::kStep), Vector2(360.0f, 56.0f));
        surrender->headerText = Label(n, Vector3(0.0f, 134.0f, -3.0f * L::kStep), L::kTitleText, L::kInk);
        Node* content = MakeNode("Content", n, Vector3(0.0f, 0.0f, -2.0f * L::kStep));
        auto* indicator = content->AddComponent<ui::UIIndicator>();
        ui::UIContainer* money = Group(content, "Money", Vector3(0.0f));
        ui::UIContainer* noMoney = Group(content, "NoMoney", Vector3(0.0f));
        indicator->states = {money, noMoney};
        surrender->content = Finish(indicator);
        surrender->texts[0] =
            Label(money->node(), Vector3(0.0f, 40.0f, 0.0f), L::kBodyText, L::kInk, TextAnchor::MiddleCenter, 540.0f);
        surrender->moneyText =
            Label(money->node(), Vector3(30.0f, -30.0f, 0.0f), L::kTitleText, L::kGold, TextAnchor::MiddleLeft);
        surrender->iconView = Picture("icons/gold", money->node(), Vector3(0.0f, -30.0f, 0.0f), Vector2(40.0f, 40.0f));
        surrender->iconOffset = 26.0f;
        surrender->charOffset = 0.0f;
        surrender->texts[1] =
            Label(noMoney->node(), Vector3(0.0f, 20.0f, 0.0f), L::kBodyText, L::kInk, TextAnchor::MiddleCenter, 540.0f);
        surrender->confirmButton = TextButton(n, "Yes", Vector3(-120.0f, -110.0f, -2.0f * L::kStep));
        surrender->cancelButton = TextButton(n, "No", Vector3(120.0f, -110.0f, -2.0f * L::kStep));
    }
    Hide(surrender);

    MessageDialog* tutorial = MakeMessageDialog("TutorialScreen", L::kTopDepth);

    auto* command = MakeScreen<PlayerBattleScreen>("PlayerBattleScreen", L::kCommandDepth, L::kFullScreen, true);
    {
        Node* n = command->node();
        // Along the bottom edge, centred.
        Node* strip = MakeNode("Commands", n, Vector3(0.0f, 0.0f, -L::kStep));
        auto* pin = strip->AddComponent<ui::RelativeLayout>();
        ui::RelativeLayout::Rule rule;
        rule.alignment = ui::RelativeLayout::Rule::Alignment::Bottom;
        rule.offset = L::kCommandBottom;
        pin->AddRule(rule);
        auto* group = strip->AddComponent<ui::UIContainer>();
        Picture("bars/header", strip, Vector3(0.0f, -6.0f, 0.0f), Vector2(3.0f * L::kCommandStep + 60.0f, 72.0f));
        command->defenceButton = IconButton(strip, "Defence", Vector3(-L::kCommandStep, 0.0f, -L::kStep),
                                            L::kCommandButton, "commands/Defence");
        command->magicButton =
            IconButton(strip, "Magic", Vector3(0.0f, 0.0f, -L::kStep), L::kCommandButton, "commands/Magic");
        command->surrenderButton = IconButton(strip, "Surrender", Vector3(L::kCommandStep, 0.0f, -L::kStep),
                                              L::kCommandButton, "commands/Surrender");
        Finish(group);
        command->battleScreen = passive;
        command->magicScreen = magic;
        command->surrenderScreen = surrender;
        command->tutorialScreen = tutorial;
    }
    Hide(command);
    // Every battle state but the statistics stands over the passive one.
    const auto& list = statesController->controllers;
    const auto passiveIndex = static_cast<int32_t>(std::find(list.begin(), list.end(), passive) - list.begin());
    for (auto& state : statesController->states)
        if (state.name == "PlayerBattleScreen" || state.name == "MagicScreen" || state.name == "SurrenderScreen" ||
            state.name == "TutorialScreen")
            state.indexes.insert(state.indexes.begin(), passiveIndex);

    // The bubble and the message pop-up live under the passive state, which every battle state shows.
    Node* bubbleNode = MakeNode("SquadInfoView", passive->node(), Vector3(0.0f, 0.0f, -2.0f * L::kStep));
    auto* bubble = bubbleNode->AddComponent<SquadInfoView>();
    {
        ui::UIContainer* view = Group(bubbleNode, "View", Vector3(0.0f));
        bubble->view = view;
        Node* v = view->node();
        ui::UIView* panel = Picture("panels/bubble", v, Vector3(0.0f), L::kBubble);
        bubble->backgroundEditor = panel->node()->GetComponent<foundation::PlaneNineEditor>();
        // Turned a quarter: the bubble mirrors the pointer's y axis to face the squad's side.
        ui::UIContainer* pointer = Group(v, "Pointer", Vector3(0.0f, 0.0f, -L::kStep));
        pointer->node()->SetLocalRotation(platform::maths::AngleAxis(90.0f, Vector3(0.0f, 0.0f, 1.0f)));
        Picture("pointers/bubble/up", pointer->node(), Vector3(0.0f));
        bubble->pointerView = pointer;
        ui::UIContainer* header = Group(v, "Header", Vector3(0.0f, 0.0f, -L::kStep));
        bubble->headerView = header;
        bubble->titleText = Label(header->node(), Vector3(0.0f), L::kBodyText, L::kGold);
        ui::UIContainer* params = Group(v, "Params", Vector3(0.0f, 0.0f, -L::kStep));
        bubble->paramsView = params;
        const float w = L::kBubble.x * 0.5f - 22.0f;
        bubble->hitpointsParam = Param(params->node(), "Hitpoints", Vector3(0.0f, 36.0f, 0.0f), -w, w, L::kSmallText);
        bubble->damageParam = Param(params->node(), "Damage", Vector3(0.0f, 12.0f, 0.0f), -w, w, L::kSmallText);
        bubble->speedParam = Param(params->node(), "Speed", Vector3(0.0f, -12.0f, 0.0f), -w, w, L::kSmallText);
        bubble->moraleParam = Param(params->node(), "Morale", Vector3(0.0f, -36.0f, 0.0f), -w, w, L::kSmallText);
        Node* ability = MakeNode("Ability", v, Vector3(0.0f, 0.0f, -L::kStep));
        auto* abilityView = ability->AddComponent<ui::UIIndicator>();
        ui::UIContainer* none = Group(ability, "None", Vector3(0.0f));
        ui::UIContainer* some = Group(ability, "Some", Vector3(0.0f));
        abilityView->states = {none, some};
        bubble->abilitiesText = Label(some->node(), Vector3(0.0f), L::kSmallText, L::kGreen);
        bubble->abilityView = Finish(abilityView);
        bubble->layouts[0] = {L::kBubble.x, L::kBubble.y, Vector3(0.0f, 60.0f, 0.0f), Vector3(0.0f, -12.0f, 0.0f),
                              Vector3(0.0f, -80.0f, 0.0f)};
        bubble->layouts[1] = {L::kBubbleWithAbility.x, L::kBubbleWithAbility.y, Vector3(0.0f, 78.0f, 0.0f),
                              Vector3(0.0f, 6.0f, 0.0f), Vector3(0.0f, -78.0f, 0.0f)};
        bubble->offset = Vector2(36.0f, 20.0f);
        bubble->pointerOffset = Vector2(L::kBubble.x * 0.5f + 10.0f, 0.0f);
        bubble->defaultColor = L::kInk;
        bubble->positiveColor = L::kGreen;
        bubble->negativeColor = L::kRed;
    }
    command->squadInfoView = Finish(bubble);
    bubble->Hide();
    return command;
}

StatisticsScreen* ScreensBuilder::MakeStatisticsScreen()
{
    auto* s = MakeScreen<StatisticsScreen>("StatisticsScreen", L::kTopDepth, L::kFullScreen);
    Node* n = s->node();
    Shade(n);
    Picture("panels/dialog", n, Vector3(0.0f, 0.0f, -L::kStep), L::kStatisticsPanel);
    Node* banner = MakeNode("Banner", n, Vector3(0.0f, 236.0f, -2.0f * L::kStep));
    auto* bannerView = banner->AddComponent<ui::UIIndicator>();
    bannerView->states = {
        TexturePicture("pictures/StatisticsBannerVictory", banner, Vector3(0.0f), Vector2(480.0f, 120.0f)),
        TexturePicture("pictures/StatisticsBannerDefeat", banner, Vector3(0.0f), Vector2(480.0f, 120.0f))};
    s->bannerView = Finish(bannerView);
    s->headerLabel = Label(n, Vector3(0.0f, 232.0f, -3.0f * L::kStep), L::kTitleText, L::kInk);
    s->playerLossesLabel = Label(n, Vector3(0.0f, 150.0f, -2.0f * L::kStep), L::kBodyText, L::kDimInk);
    s->emenyLossesLabel = Label(n, Vector3(0.0f, 10.0f, -2.0f * L::kStep), L::kBodyText, L::kDimInk);
    for (int i = 0; i < L::kLossSlots; ++i) {
        const float x = (static_cast<float>(i) - (L::kLossSlots - 1) * 0.5f) * (L::kSlot.x + 14.0f);
        s->playerUnitsSlots.emplace_back(UnitSlot(n, Vector3(x, 84.0f, -2.0f * L::kStep)));
        s->enemyUnitsSlots.emplace_back(UnitSlot(n, Vector3(x, -56.0f, -2.0f * L::kStep)));
    }
    s->scoreParam = Param(n, "Score", Vector3(-170.0f, -150.0f, -2.0f * L::kStep), -140.0f, 140.0f, L::kBodyText);
    s->expParam = Param(n, "Exp", Vector3(170.0f, -150.0f, -2.0f * L::kStep), -140.0f, 140.0f, L::kBodyText);
    s->doneButton = TextButton(n, "Done", Vector3(0.0f, -236.0f, -2.0f * L::kStep));
    Hide(s);
    return s;
}

} // namespace screens
