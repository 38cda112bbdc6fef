/*
 * Builds the interface's node tree: a root with its camera and state controller, small pieces such
 * as pictures, labels and buttons, and whole screens read from their layouts. MakeInterface has to
 * run before any screen is made, since states are added to the controller it creates. Each piece
 * starts as an inactive node, gets its components and is passed to Finish. A screen is read,
 * switched on but hidden, and listed as a state under its node's name; MakeHud and
 * MakeBattleScreens later find states by that name to add a shared screen to them.
 */
#include "screens/ScreensBuilder.h"

#include <algorithm>
#include <array>

#include "foundation/MeshEditor.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/TextMesh.h"
#include "screens/LayoutReader.h"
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

} // namespace

// The node stays inactive while the caller adds components and sets their fields, so they are not
// active half set up. The position is relative to the parent, and the layer is the one the
// interface camera draws.
Node* ScreensBuilder::MakeNode(const std::string& name, Node* parent, Vector3 at)
{
    Node* n = Node::Create(name, parent);
    n->SetActive(false);
    n->SetLocalPosition(at);
    n->SetLayer(ui::UIElement::UI_LAYER);
    return n;
}

// A failed load is logged and building goes on: Picture copes with a null skin, and Label falls
// back to another font.
ScreensBuilder::ScreensBuilder()
{
    if (const platform::LoadResult loaded = ui::UISkin::Load("ui/skin", skin); !loaded)
        platform::Log(loaded.ToString());
    if (const platform::LoadResult loaded = platform::Font::Load("fonts/DejaVuSans", font); !loaded)
        platform::Log(loaded.ToString());
}

// Creates the root that the other methods build on and returns its manager. Both the manager and
// the states controller are kept in members, and AddState uses the controller without testing it.
ui::UIManager* ScreensBuilder::MakeInterface()
{
    const uint32_t interfaceLayers = (1u << ui::UIElement::UI_LAYER) | (1u << ui::UIElement::INVISIBLE_LAYER);
    // A scene that already has a main camera keeps it. The one made here leaves out both interface
    // layers, so the interface is not drawn twice.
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
    // The camera sits on this node at z -5 and clips from 0 to 10, so the plane z 0 lies in the
    // middle of its range and pieces can stand a little before or behind it.
    rootNode->SetPosition(Vector3(0.0f, 0.0f, -5.0f));
    auto* camera = rootNode->AddComponent<platform::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = ui::UIManager::SIZE;
    camera->cullingMask = 1u << ui::UIElement::UI_LAYER;
    camera->depth = 1.0f;
    // Clearing depth alone keeps the picture the main camera has drawn, and the higher depth value
    // makes this camera draw after it.
    camera->clearFlags = platform::Camera::ClearFlags::Depth;
    camera->nearClipPlane = 0.0f;
    camera->farClipPlane = 10.0f;
    manager = rootNode->AddComponent<ui::UIManager>();
    manager->uiCamera = camera;
    statesController = rootNode->AddComponent<ui::UIStatesController>();
    statesController->states.clear();
    statesController->showAtStart = false;
    rootNode->AddComponent<LayoutReport>();
    rootNode->SetActive(true);
    return manager;
}

// A state holds positions in the controllers list, not pointers, and a screen used by several
// states is listed once. Positions stay valid because screens are only appended; removing or
// reordering entries would make existing states show the wrong screens.
void ScreensBuilder::AddState(const std::string& name, const std::vector<ui::UIController*>& screens)
{
    ui::UIStatesController::State state;
    state.name = name;
    auto& list = statesController->controllers;
    for (ui::UIController* c : screens) {
        auto it = std::find(list.begin(), list.end(), c);
        if (it == list.end()) {
            list.emplace_back(c);
            // Appending may move the list's storage, so the iterator is taken afresh before the
            // position is worked out from it.
            it = list.end() - 1;
        }
        state.indexes.push_back(static_cast<int32_t>(it - list.begin()));
    }
    statesController->states.push_back(state);
}

// Keeps one material per texture name, so pieces with the same texture share it and a change to it
// shows on all of them. A piece that needs its own settings has to copy it first, as
// MakeControlBar does.
std::shared_ptr<platform::Material> ScreensBuilder::MaterialOf(const std::string& texture)
{
    // Looking up an unknown name adds an empty entry, and the reference lets the new material be
    // stored straight into it.
    auto& m = materials[texture];
    if (!m) {
        m = std::make_shared<platform::Material>("Unlit/Transparent");
        m->SetMainTexture(platform::Resources::LoadTexture(texture));
    }
    return m;
}

// Draws a sprite from the skin at the given size. If the skin or the sprite is absent, the name is
// logged and the node is still built, with the "ui/skin" texture, so callers get a view either
// way.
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

// Unlike Picture, takes a texture by its own name and puts it on a plain plane, without going
// through the skin.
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
    // All shades share the one material made above, so the tint is set on each plane and not on
    // the material.
    Node* n = MakeNode("Shade", parent, at);
    n->AddComponent<platform::MeshFilter>();
    n->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(shadeMaterial);
    auto* plane = n->AddComponent<foundation::PlaneEditor>();
    plane->sizeSource = L::kShadeCover;
    plane->colorSource = L::kShade;
    plane->alphaSource = L::kShade.a;
    return Finish(n->AddComponent<ui::UIView>());
}

// Makes text of the given height by scaling the font: a height of 24 with a font size of 32 gives
// a character size of 24 * 10 / 32 = 7.5. The fallback font is taken to have size 32. A wrapWidth
// of zero or less adds no TextBox.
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
    // Lines align to the side the text is anchored on; every anchor other than the two tested here
    // gets centred lines.
    mesh->alignment = anchor == TextAnchor::MiddleLeft    ? platform::TextAlignment::Left
                      : anchor == TextAnchor::MiddleRight ? platform::TextAlignment::Right
                                                          : platform::TextAlignment::Center;
    // Rebuilt once the font, size, colour and alignment are all set, so the mesh is made from the
    // final values.
    mesh->Rebuild();
    if (wrapWidth > 0.0f)
        n->AddComponent<interfaces::TextBox>()->width = wrapWidth;
    return Finish(n->AddComponent<ui::UIText>());
}

ui::UIContainer* ScreensBuilder::Group(Node* parent, const std::string& name, Vector3 at)
{
    return Finish(MakeNode(name, parent, at)->AddComponent<ui::UIContainer>());
}

// A zero size stands for the usual button size. The same size goes to the three pictures and to
// the button itself, so the area the button takes matches what is drawn.
ui::UIButton* ScreensBuilder::TextButton(Node* parent, const std::string& name, Vector3 at, Vector2 size)
{
    const Vector2 drawn = size == Vector2(0.0f) ? L::kButton : size;
    Node* n = MakeNode(name, parent, at);
    auto* look = n->AddComponent<ui::UITextButtonView>();
    // The order is that of the view's state indexes, and STATES must not exceed the names listed
    // here.
    const char* states[] = {"normal", "pressed", "disabled"};
    for (int i = 0; i < ui::UITextButtonView::STATES; ++i)
        look->states[static_cast<size_t>(i)] =
            Picture(std::string("buttons/wide/") + states[i], n, Vector3(0.0f), drawn);
    // Stands one step in front of the pictures, so it is not hidden by them, and is shared by all
    // the states.
    look->label = Label(n, Vector3(0.0f, 2.0f, -L::kStep), L::kBodyText, L::kInk);
    auto* button = n->AddComponent<ui::UIButton>();
    button->size = drawn;
    button->view = look;
    return Finish(button);
}

// Builds a container for each of the four looks. Unlike TextButton, it takes the size as given, so
// zero is not replaced by a default.
ui::UIButton* ScreensBuilder::IconButton(Node* parent, const std::string& name, Vector3 at, Vector2 size,
                                         const std::string& icon)
{
    Node* n = MakeNode(name, parent, at);
    auto* look = n->AddComponent<ui::UIDefaultButtonView>();
    // Listed in the order of UIDefaultButtonView::State, since the loop uses the index both as a
    // name and as a state.
    const char* states[] = {"normal", "pressed", "disabled", "selected"};
    // Each look is the frame and the icon together, so that showing a look shows both.
    for (int i = 0; i < ui::UIDefaultButtonView::STATES; ++i) {
        ui::UIContainer* state = Group(n, states[i], Vector3(0.0f));
        Picture(std::string("buttons/square/") + states[i], state->node(), Vector3(0.0f), size);
        // The icon is 0.72 of the frame, so a frame 100 wide gets an icon 72 wide, one step in
        // front.
        ui::UIView* picture = Picture(icon, state->node(), Vector3(0.0f, 0.0f, -L::kStep), size * 0.72f);
        // The disabled look has its own copy of the icon, so fading it leaves the other looks at
        // full strength.
        if (i == static_cast<int>(ui::UIDefaultButtonView::State::Disabled))
            picture->SetAlpha(0.45f);
        look->states[static_cast<size_t>(i)] = state;
    }
    auto* button = n->AddComponent<ui::UIButton>();
    button->size = size;
    button->view = look;
    return Finish(button);
}

// The title starts at titleX and grows to the right, while the value ends at valueX and grows to
// the left, so values of different lengths line up at their right edge in a column of fields.
ui::UIParamField* ScreensBuilder::Param(Node* parent, const std::string& name, Vector3 at, float titleX, float valueX,
                                        float height)
{
    Node* n = MakeNode(name, parent, at);
    auto* field = n->AddComponent<ui::UIParamField>();
    field->titleLabel = Label(n, Vector3(titleX, 0.0f, 0.0f), height, L::kDimInk, TextAnchor::MiddleLeft);
    field->valueLabel = Label(n, Vector3(valueX, 0.0f, 0.0f), height, L::kInk, TextAnchor::MiddleRight);
    return Finish(field);
}

// Makes a picture for every creature kind up front. Elements are added in the order of kKindNames,
// so an element's index is the kind's number; a new kind needs its name at the same place there,
// as a missing one would leave a null pointer in the array.
ui::UICreaturePreview* ScreensBuilder::CreaturePreview(Node* parent, Vector3 at, Vector2 size)
{
    Node* n = MakeNode("Preview", parent, at);
    auto* preview = n->AddComponent<ui::UICreaturePreview>();
    for (const char* kind : kKindNames) {
        // Each kind gets two nodes: the outer one is the picture and fade node, and the view's own
        // node inside it is the view transform, so one can be changed without the other.
        Node* picture = MakeNode(kind, n, Vector3(0.0f));
        ui::UIView* view = TexturePicture(std::string("pictures/creatures/") + kind, picture, Vector3(0.0f), size);
        ui::UICreaturePreview::PreviewElement e;
        e.name = kind;
        e.pictureNode = picture;
        e.fadeTransform = picture;
        e.viewTransform = view->node();
        preview->elements.push_back(e);
    }
    // No element has index -1, so the preview starts without a kind chosen.
    preview->SetElement(-1);
    return Finish(preview);
}

// The count stands inside the frame's lower right corner, 10 in from the right edge and 16 up from
// the bottom. For a slot 100 wide and 120 high that is (40, -44), from 50 - 10 and -60 + 16.
ui::UIUnitSlotView* ScreensBuilder::UnitSlot(Node* parent, Vector3 at)
{
    Node* n = MakeNode("UnitSlot", parent, at);
    auto* slot = n->AddComponent<ui::UIUnitSlotView>();
    Picture("slots/unit", n, Vector3(0.0f), L::kSlot);
    // The creature takes 0.8 of the slot and stands one step before the frame; the text stands two
    // steps before it, so it is drawn over the creature.
    slot->preview = CreaturePreview(n, Vector3(0.0f, 4.0f, -L::kStep), L::kSlot * 0.8f);
    slot->textView = Label(n, Vector3(L::kSlot.x * 0.5f - 10.0f, -L::kSlot.y * 0.5f + 16.0f, -2.0f * L::kStep),
                           L::kSmallText, L::kInk, TextAnchor::MiddleRight);
    return Finish(slot);
}

// Like UnitSlot, but sized by the caller and with its text centred below the frame. For a height
// of 120 the text lies kSlotWordDrop under the bottom edge at -60, so the room a row needs is more
// than the slot's size.
ui::UIUnitSlotView* ScreensBuilder::WordSlot(Node* parent, Vector3 at, Vector2 size)
{
    Node* n = MakeNode("UnitSlot", parent, at);
    auto* slot = n->AddComponent<ui::UIUnitSlotView>();
    Picture("slots/unit", n, Vector3(0.0f), size);
    slot->preview = CreaturePreview(n, Vector3(0.0f, 0.0f, -L::kStep), size * 0.8f);
    slot->textView = Label(n, Vector3(0.0f, -size.y * 0.5f - L::kSlotWordDrop, -L::kStep), L::kSlotWord, L::kInk);
    return Finish(slot);
}

// Ends the making of a screen: its node is switched on, the screen is set not to show, and a state
// holding just this screen is added. The state takes the node's name, which later lookups by name
// depend on.
void ScreensBuilder::Hide(ui::UIController* screen)
{
    screen->node()->SetActive(true);
    screen->SetShow(false);
    AddState(screen->node()->name(), {screen});
}

// Takes a declaration because several loading screens share this class but differ in name or
// layout; the name also becomes the state's name.
interfaces::LoadingScreen* ScreensBuilder::MakeLoadingScreen(const ScreenDecl<interfaces::LoadingScreen>& screen)
{
    auto* s = ReadScreen(screen);
    Hide(s);
    return s;
}

interfaces::FinalScreen* ScreensBuilder::MakeFinalScreen()
{
    auto* s = ReadScreen(Declared<interfaces::FinalScreen>("FinalScreen"));
    Hide(s);
    return s;
}

// The declaration's name gives each dialog its own node and state, so one class and one layout can
// serve several dialogs. The depth is passed on for reading the layout.
interfaces::MessageDialog* ScreensBuilder::MakeMessageDialog(const ScreenDecl<interfaces::MessageDialog>& screen,
                                                             float depth)
{
    auto* d = ReadScreen(screen, depth);
    Hide(d);
    return d;
}

interfaces::ConfirmDialog* ScreensBuilder::MakeConfirmDialog(const ScreenDecl<interfaces::ConfirmDialog>& screen,
                                                             float depth)
{
    auto* d = ReadScreen(screen, depth);
    Hide(d);
    return d;
}

// Reads the bar and, if it has a background with a renderer, gives that background a separate
// material. Without the copy, later changes to the bar's material would show on every piece that
// shares it through MaterialOf.
interfaces::ControlBar* ScreensBuilder::MakeControlBar()
{
    auto* bar = ReadScreen(Declared<interfaces::ControlBar>("ControlBar"));
    if (platform::MeshRenderer* renderer =
            bar->backgroundEditor ? bar->backgroundEditor->node()->GetComponent<platform::MeshRenderer>() : nullptr) {
        // The bar's own material: its texture repeats down the bar.
        auto material = std::make_shared<platform::Material>(*renderer->sharedMaterial());
        renderer->SetSharedMaterial(material);
        // The bar keeps the same material its renderer uses, so what it changes there is what is
        // drawn.
        bar->backgroundMaterial = material;
        bar->backgroundOriginHeight = 256.0f;
        if (const auto texture = material->mainTexture())
            texture->wrapMode = platform::Texture::Wrap::Repeat;
    }
    Hide(bar);
    return bar;
}

// Makes the bar and the dialogs first, then the HUD, and links them. The HUD does not go through
// Hide, because its state has to hold the bar as well.
interfaces::HUD* ScreensBuilder::MakeHud()
{
    interfaces::ControlBar* bar = MakeControlBar();
    interfaces::MessageDialog* message =
        MakeMessageDialog(Declared<interfaces::MessageDialog>("MessageDialog", "MessageDialog"));
    interfaces::MessageDialog* capital =
        MakeMessageDialog(Declared<interfaces::MessageDialog>("CapitalScreen", "MessageDialog"));
    interfaces::ConfirmDialog* confirm = MakeConfirmDialog(Declared<interfaces::ConfirmDialog>("ConfirmDialog"));
    interfaces::ConfirmDialog* menuConfirm =
        MakeConfirmDialog(Declared<interfaces::ConfirmDialog>("MenuConfirmDialog"));
    // The HUD itself lets every touch through to the map.
    auto* hud = ReadScreen(Declared<interfaces::HUD>("HUD"));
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
    // Each dialog's state so far holds only the dialog. With the bar at index 0 and the message at
    // 1, the state "MessageDialog" goes from {1} to {0, 1}. This relies on Hide having named the
    // states after the nodes, and on the bar being in the controllers list already.
    for (auto& state : statesController->states)
        for (ui::UIController* held :
             {static_cast<ui::UIController*>(message), static_cast<ui::UIController*>(capital),
              static_cast<ui::UIController*>(confirm), static_cast<ui::UIController*>(menuConfirm)})
            if (state.name == held->node()->name())
                state.indexes.insert(state.indexes.begin(), barIndex);
    MakeHeroScreens(hud);
    return hud;
}

// Builds the screens of a battle and hands them to the player's battle screen, which is returned.
// The passive screen comes first, as the others are shown together with it.
interfaces::PlayerBattleScreen* ScreensBuilder::MakeBattleScreens()
{
    auto* passive = ReadScreen(Declared<interfaces::BattleScreen>("BattleScreen"));
    Hide(passive);
    auto* magic = ReadScreen(Declared<interfaces::MagicScreen>("MagicScreen"));
    Hide(magic);
    auto* surrender = ReadScreen(Declared<interfaces::SurrenderScreen>("SurrenderScreen"));
    Hide(surrender);
    // Placed at kTopDepth rather than at the default depth the HUD's message dialogs use.
    interfaces::MessageDialog* tutorial =
        MakeMessageDialog(Declared<interfaces::MessageDialog>("TutorialScreen", "MessageDialog"), L::kTopDepth);
    auto* command = ReadScreen(Declared<interfaces::PlayerBattleScreen>("PlayerBattleScreen"));
    command->battleScreen = passive;
    command->magicScreen = magic;
    command->surrenderScreen = surrender;
    command->tutorialScreen = tutorial;
    Hide(command);
    // Every battle state but the statistics stands over the passive one.
    const auto& list = statesController->controllers;
    // Hide has already listed the passive screen, so the search finds it. With it at index 0 and
    // the magic screen at 1, the state "MagicScreen" goes from {1} to {0, 1}.
    const auto passiveIndex = static_cast<int32_t>(std::find(list.begin(), list.end(), passive) - list.begin());
    // The states are matched by name, so a new battle screen that should stand over the passive
    // one has to be added to this condition, and the loop must run after its state is made.
    for (auto& state : statesController->states)
        if (state.name == "PlayerBattleScreen" || state.name == "MagicScreen" || state.name == "SurrenderScreen" ||
            state.name == "TutorialScreen")
            state.indexes.insert(state.indexes.begin(), passiveIndex);
    // The bubble and the message pop-up live under the passive state, which every battle state shows.
    if (Node* bubble = ReadPart("SquadInfoView", passive->node())) {
        // Hidden at once, since it would otherwise show whenever the passive screen does. If the
        // part could not be read, the command screen's squadInfoView is left as it was.
        command->squadInfoView = bubble->GetComponent<interfaces::SquadInfoView>();
        command->squadInfoView->Hide();
    }
    return command;
}

// Its state holds this screen alone, without the passive battle screen behind it.
interfaces::StatisticsScreen* ScreensBuilder::MakeStatisticsScreen()
{
    auto* s = ReadScreen(Declared<interfaces::StatisticsScreen>("StatisticsScreen"));
    Hide(s);
    return s;
}

} // namespace screens
