#include "content/MenuScene.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/InterfaceSounds.h"
#include "foundation/Game.h"
#include "foundation/MainScene.h"
#include "foundation/MeshEditor.h"
#include "foundation/SoundManager.h"
#include "gamedata/RulesTables.h"
#include "interfaces/ConfirmDialog.h"
#include "interfaces/LoadingScreen.h"
#include "platform/Audio.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "screens/MainMenuScreen.h"
#include "screens/StartScreen.h"
#include "ui/DynamicMenu.h"
#include "ui/RelativeLayout.h"
#include "ui/UIBuilder.h"
#include "ui/UIButton.h"
#include "ui/UIContainer.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDefaultButtonView.h"
#include "ui/UIDynamicButtonView.h"
#include "ui/UIIndicator.h"
#include "ui/UILayer.h"
#include "ui/UILinearProgressBar.h"
#include "ui/UIManager.h"
#include "ui/UIProxyLayer.h"
#include "ui/UISkin.h"
#include "ui/UIStatesController.h"
#include "ui/UITabButton.h"
#include "ui/UITabButtonView.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace content {

using namespace platform;
using L = MenuLayout;

namespace {

// Reports the menu theme the main menu has started: the one line that says whether anything is heard.
class MenuMusic final : public Component
{
    PLATFORM_COMPONENT(MenuMusic)
protected:
    void Start() override
    {
        Log(std::string("Menu: sound ") + (foundation::Game::sound() ? "on" : "off") + ", music " +
            (foundation::SoundManager::enableMusic() ? "on" : "off"));
        foundation::SoundManager* manager = foundation::SoundManager::Find();
        if (!manager)
            return;
        const AudioSource* music = manager->menuSource.get();
        if (!music || !music->isPlaying())
            return;
        // Without an output device the headless one stands in and records the play: nothing is heard.
        if (HeadlessAudioDevice())
            Log("Menu theme: " + music->clip->name + " not heard: no audio device, the game is silent");
        else
            Log("Menu theme: " + music->clip->name + " playing, listener volume " +
                FormatFloat(AudioListener::volume()));
    }
};

// What the builders share while the scene is put together.
class Kit
{
public:
    Kit()
    {
        if (const LoadResult loaded = ui::UISkin::Load("ui/skin", skin); !loaded)
            Log(loaded.ToString());
        if (const LoadResult loaded = Font::Load("fonts/DejaVuSans", font); !loaded)
            Log(loaded.ToString());
    }

    // A node on the interface layer at a local position; smaller z lies nearer the camera.
    static Node* Place(const std::string& name, Node* parent, Vector3 at)
    {
        Node* n = Node::Create(name, parent);
        n->SetLocalPosition(at);
        n->SetLayer(ui::UIElement::UI_LAYER);
        return n;
    }

    // A picture of the skin: a nine-slice panel, a three-slice bar or a plain quad, as the sprite is cut (plain
    // when forced); an empty size draws it at its own size.
    ui::UIView* Picture(const std::string& sprite, Node* parent, Vector3 at, Vector2 size = Vector2(0.0f),
                        bool plain = false)
    {
        Node* n = Place(sprite, parent, at);
        const ui::UISkinSprite* s = skin ? skin->Find(sprite) : nullptr;
        if (!s)
            Log("error content: Menu: the skin has no sprite " + sprite);
        Textured(n, s ? s->texture : std::string("ui/skin"));
        ui::AddSkinPlane(n, s, size, !plain);
        return n->AddComponent<ui::UIView>();
    }

    // A whole picture file of assets/pictures as a quad; the opaque ones draw without blending.
    ui::UIView* Artwork(const std::string& picture, Node* parent, Vector3 at, Vector2 size, int layer,
                        bool opaque = false)
    {
        Node* n = Place(picture, parent, at);
        n->SetLayer(layer);
        Textured(n, "pictures/" + picture, opaque);
        n->AddComponent<foundation::PlaneEditor>()->sizeSource = size;
        return n->AddComponent<ui::UIView>();
    }

    ui::UIText* Label(Node* parent, Vector3 at, float height, const std::string& text = std::string(),
                      Color color = L::kInk)
    {
        Node* n = Place("Label", parent, at);
        auto* mesh = n->AddComponent<TextMesh>();
        mesh->SetFont(font ? font : Font::Fallback());
        // The font's cells are a tenth of a unit per pixel at character size 1.
        mesh->characterSize = height / (0.1f * 32.0f);
        mesh->color = color;
        auto* label = n->AddComponent<ui::UIText>();
        if (!text.empty())
            label->SetText(text);
        return label;
    }

    // A wide button of the skin with a caption; without a disabled picture it vanishes when disabled.
    ui::UIButton* TextButton(const std::string& name, Node* parent, Vector3 at, Vector2 size, bool showDisabled)
    {
        Node* n = Place(name, parent, at);
        auto* look = n->AddComponent<ui::UITextButtonView>();
        look->states[0] = Picture("buttons/wide/normal", n, Vector3(0.0f), size);
        look->states[1] = Picture("buttons/wide/pressed", n, Vector3(0.0f), size);
        if (showDisabled)
            look->states[2] = Picture("buttons/wide/disabled", n, Vector3(0.0f), size);
        look->hideTextOnDisable = !showDisabled;
        look->label = Label(n, Vector3(0.0f, 2.0f, -0.5f), size.y * 0.42f);
        auto* button = n->AddComponent<ui::UIButton>();
        button->size = size;
        button->view = look;
        return button;
    }

    // A round button of the skin with an icon over it.
    ui::UIButton* IconButton(const std::string& name, Node* parent, Vector3 at, const std::string& icon)
    {
        Node* n = Place(name, parent, at);
        auto* look = n->AddComponent<ui::UIIconButtonView>();
        const char* states[] = {"normal", "pressed", "disabled"};
        for (int i = 0; i < ui::UIIconButtonView::STATES; ++i)
            look->states[static_cast<size_t>(i)] =
                Picture(std::string("buttons/round/") + states[i], n, Vector3(0.0f), L::kRoundButtonSize);
        look->icon = Picture(icon, n, Vector3(0.0f, 0.0f, -0.5f), L::kRoundButtonSize * 0.6f);
        auto* button = n->AddComponent<ui::UIButton>();
        button->size = L::kRoundButtonSize;
        button->view = look;
        return button;
    }

    // A full-screen screen layer under the root; opaque to touches unless clear.
    static Node* ScreenNode(const std::string& name, Node* root, float z, bool clear = false)
    {
        Node* n = Place(name, root, Vector3(0.0f, 0.0f, z));
        auto* layer = n->AddComponent<ui::UILayer>();
        // Wide enough for any screen up to 21:9 and beyond.
        layer->size = Vector2(4000.0f, 2000.0f);
        layer->clear = clear;
        return n;
    }

    // Keeps a node this far inside two screen edges.
    static void Pin(Node* n, ui::RelativeLayout::Rule::Alignment horizontal,
                    ui::RelativeLayout::Rule::Alignment vertical, float inset)
    {
        auto* layout = n->AddComponent<ui::RelativeLayout>();
        for (auto alignment : {horizontal, vertical}) {
            ui::RelativeLayout::Rule rule;
            rule.alignment = alignment;
            rule.offset = inset;
            layout->AddRule(rule);
        }
    }

    // A sprite of the skin as a texture of its own, for the looks that are given a whole texture.
    std::shared_ptr<Texture> Cut(const std::string& sprite) const
    {
        const ui::UISkinSprite* s = skin ? skin->Find(sprite) : nullptr;
        const std::shared_ptr<Texture2D> atlas = s ? Resources::LoadTexture(s->texture) : nullptr;
        if (!atlas) {
            Log("error content: Menu: the skin has no sprite " + sprite);
            return nullptr;
        }
        const int w = static_cast<int>(s->rect.width);
        const int h = static_cast<int>(s->rect.height);
        auto texture = std::make_shared<Texture2D>(w, h);
        std::vector<Color32> pixels(static_cast<size_t>(w * h));
        // The sprite's rectangle counts rows from the top; textures from the bottom.
        for (int row = 0; row < h; ++row) {
            const int from = atlas->height() - 1 - (static_cast<int>(s->rect.y) + (h - 1 - row));
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(row * w + x)] =
                    atlas->pixels32()[static_cast<size_t>(from * atlas->width() + static_cast<int>(s->rect.x) + x)];
        }
        texture->SetPixels32(std::move(pixels));
        texture->Apply();
        return texture;
    }

    // The skin's picture for a skill's icon name ("textures/skills/Attack" is the skin's "skills/Attack").
    static void PutSkillIcon(const ui::UISkin* skin, ui::UIView* slot, const std::string& icon)
    {
        const size_t cut = icon.rfind('/');
        const std::string sprite = "skills/" + (cut == std::string::npos ? icon : icon.substr(cut + 1));
        const ui::UISkinSprite* s = skin ? skin->Find(sprite) : nullptr;
        auto* editor = slot->node()->GetComponent<foundation::PlaneEditor>();
        if (!s || !editor) {
            Log("error content: Menu: no skill icon " + sprite);
            return;
        }
        editor->SetUV(s->uv);
    }

    std::shared_ptr<const ui::UISkin> skin;

    void Textured(Node* n, const std::string& texture, bool opaque = false)
    {
        n->AddComponent<MeshFilter>();
        auto& m = materials[texture + (opaque ? "#opaque" : "")];
        if (!m) {
            m = std::make_shared<Material>(opaque ? "Unlit/Texture" : "Unlit/Transparent");
            m->SetMainTexture(Resources::LoadTexture(texture));
        }
        n->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    }

private:
    std::shared_ptr<const Font> font;
    std::map<std::string, std::shared_ptr<Material>> materials;
};

Camera* MakeCamera(Node* n, float size, uint32_t mask, float depth)
{
    auto* c = n->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = size;
    c->cullingMask = mask;
    c->depth = depth;
    return c;
}

constexpr uint32_t kInterfaceLayers = (1u << ui::UIElement::UI_LAYER) | (1u << ui::UIElement::INVISIBLE_LAYER);

// The backdrop and its hills, drawn by the main camera behind the interface.
void BuildBackdrop(Kit& kit, Camera* uiCamera)
{
    Node* backdrop = Node::Create("Backdrop");
    // The backdrop picture is 16:9; the main scene fits it to the view.
    ui::UIView* picture =
        kit.Artwork("MenuBackdrop", backdrop, Vector3(0.0f, 0.0f, 2.0f), Vector2(1138.0f, 640.0f), 0, true);
    auto* fit = backdrop->AddComponent<foundation::MainScene>();
    fit->uiCamera = uiCamera;
    fit->backgroundEditor = picture->node()->GetComponent<foundation::PlaneEditor>();
    // Each hill hangs from the backdrop's bottom corner and leans inwards.
    const Vector2 hill(520.0f, 260.0f);
    Node* left = Node::Create("Left Hill", backdrop);
    kit.Artwork("MenuHillLeft", left, Vector3(hill.x * 0.5f, hill.y * 0.5f, 1.0f), hill, 0);
    Node* right = Node::Create("Right Hill", backdrop);
    kit.Artwork("MenuHillRight", right, Vector3(-hill.x * 0.5f, hill.y * 0.5f, 1.0f), hill, 0);
    fit->leftHill = left;
    fit->rightHill = right;
}

screens::StartScreen* BuildStartScreen(Kit& kit, Node* root, Camera* uiCamera)
{
    Node* n = Kit::ScreenNode("StartScreen", root, 6.0f);
    auto* screen = n->AddComponent<screens::StartScreen>();
    screen->view = n->GetComponent<ui::UILayer>();
    screen->uiCamera = uiCamera;
    ui::UIView* background = kit.Artwork("StartBackground", n, Vector3(0.0f, 0.0f, 3.0f), Vector2(1024.0f, 576.0f),
                                         ui::UIElement::UI_LAYER, true);
    screen->backgroundEditor = background->node()->GetComponent<foundation::PlaneEditor>();

    // The frame around the visible area: bars along the edges, studs on the corners.
    auto& border = screen->screenBorder;
    border.cornerOffset = -14.0f;
    border.borderOffset = -14.0f;
    const struct
    {
        Ref<ui::UIElement>* edge;
        Ref<foundation::PlaneEditor>* editor;
        const char* sprite;
    } edges[] = {{&border.borderTop, &border.borderTopEditor, "separators/horizontal"},
                 {&border.borderBottom, &border.borderBottomEditor, "separators/horizontal"},
                 {&border.borderLeft, &border.borderLeftEditor, "separators/vertical"},
                 {&border.borderRight, &border.borderRightEditor, "separators/vertical"}};
    // The side bars are the top bar's picture turned upright: an edge's editor sizes its length along x.
    for (const auto& e : edges) {
        const bool horizontal = std::string(e.sprite) == "separators/horizontal";
        ui::UIView* bar = kit.Picture("separators/horizontal", n, Vector3(0.0f, 0.0f, 0.1f),
                                      horizontal ? Vector2(1136.0f, 8.0f) : Vector2(640.0f, 8.0f), true);
        if (!horizontal)
            bar->node()->SetLocalRotation(maths::Euler(0.0f, 0.0f, 90.0f));
        *e.edge = bar;
        *e.editor = bar->node()->GetComponent<foundation::PlaneEditor>();
    }
    for (Ref<ui::UIElement>* corner :
         {&border.cornerTopLeft, &border.cornerTopRight, &border.cornerBottomRight, &border.cornerBottomLeft})
        *corner = kit.Picture("dots/selected", n, Vector3(0.0f, 0.0f, -0.1f), Vector2(22.0f, 22.0f));

    Node* tabs = Kit::Place("Difficulty", n, Vector3(0.0f, 0.0f, -1.0f));
    auto* tabsLayer = tabs->AddComponent<ui::UILayer>();
    tabsLayer->size = Vector2(3.0f * L::kTabSize.x + 40.0f, L::kDifficultyLayerHeight);
    tabsLayer->clear = true;
    screen->difficultyLayer = tabsLayer;
    for (int i = 0; i < 3; ++i) {
        Node* t = Kit::Place("Tab" + std::to_string(i), tabs,
                             Vector3((static_cast<float>(i) - 1.0f) * (L::kTabSize.x + 10.0f), -6.0f, -0.5f));
        auto* look = t->AddComponent<ui::UITextTabButtonView>();
        look->normal = kit.Picture("tabs/normal", t, Vector3(0.0f), L::kTabSize);
        look->selected = kit.Picture("tabs/selected", t, Vector3(0.0f), L::kTabSize);
        look->textLabel = kit.Label(t, Vector3(0.0f, 2.0f, -0.5f), 22.0f);
        auto* tab = t->AddComponent<ui::UITabButton>();
        tab->size = L::kTabSize;
        tab->view = look;
        screen->difficultyTabs.emplace_back(tab);
    }

    screen->titleLabel = kit.Label(n, Vector3(0.0f, L::kHeroNameY, -1.0f), 34.0f);
    Node* previewNode = Kit::Place("Preview", n, Vector3(0.0f, L::kHeroPictureY, -0.5f));
    auto* preview = previewNode->AddComponent<ui::UICreaturePreview>();
    const gamedata::RulesTables* rules = gamedata::RulesTables::current();
    if (rules && rules->heroes) {
        screen->heroesSystem = rules->heroes;
        screen->progressSystem = rules->progress;
        for (const auto& character : rules->heroes->characters) {
            ui::UIView* picture = kit.Artwork("characters/" + character.name, previewNode, Vector3(0.0f),
                                              L::kHeroPictureSize, ui::UIElement::UI_LAYER);
            Node* p = picture->node();
            preview->elements.push_back({character.name, p, p, p, p->GetComponent<Renderer>()});
        }
    } else {
        Log("error content: Menu: the rules tables are not loaded; the start screen offers no hero");
    }
    screen->previewView = preview;
    screen->leftButton =
        kit.IconButton("Left", n, Vector3(-L::kArrowX, L::kHeroPictureY, -1.0f), "pointers/bubble/left");
    screen->rightButton =
        kit.IconButton("Right", n, Vector3(L::kArrowX, L::kHeroPictureY, -1.0f), "pointers/bubble/right");
    for (int i = 0; i < 2; ++i) {
        const Vector3 at((static_cast<float>(i) - 0.5f) * 96.0f, L::kSkillsY, -1.0f);
        kit.Picture("slots/skill", n, at, Vector2(84.0f, 84.0f));
        screen->slotIcons.emplace_back(
            kit.Picture("skills/Attack", n, at + Vector3(0.0f, 0.0f, -0.5f), Vector2(60.0f, 60.0f), true));
    }
    screen->iconSource = [skin = kit.skin](ui::UIView* slot, const std::string& icon) {
        Kit::PutSkillIcon(skin.get(), slot, icon);
    };
    screen->startButton = kit.TextButton("Start", n, Vector3(0.0f, L::kStartY, -1.0f), L::kGameButtonSize, true);
    screen->backButton = kit.IconButton("Back", n, Vector3(0.0f, 0.0f, -1.0f), "pointers/details/left");
    Kit::Pin(screen->backButton->node(), ui::RelativeLayout::Rule::Alignment::Left,
             ui::RelativeLayout::Rule::Alignment::Bottom, L::kCornerInset);
    return screen;
}

screens::ConfirmDialog* BuildRateDialog(Kit& kit, Node* root)
{
    Node* n = Kit::ScreenNode("RateDialog", root, 2.0f);
    auto* dialog = n->AddComponent<screens::ConfirmDialog>();
    dialog->view = n->GetComponent<ui::UILayer>();
    // The panel widens to the question, up to what a 4:3 screen shows.
    ui::UIView* panel = kit.Picture("panels/dialog", n, Vector3(0.0f, 0.0f, 1.0f), L::kDialogSize);
    dialog->dynamicBackground = true;
    dialog->backgroundEditor = panel->node()->GetComponent<foundation::MeshEditor>();
    dialog->backgroundBorder = 60.0f;
    dialog->backgroundMinWidth = L::kDialogSize.x;
    dialog->backgroundMaxWidth = L::kDialogMaxWidth;
    kit.Picture("bars/header", n, Vector3(0.0f, L::kDialogSize.y * 0.5f - 10.0f, 0.5f), Vector2(360.0f, 48.0f));
    dialog->headerText = kit.Label(n, Vector3(0.0f, L::kDialogSize.y * 0.5f - 8.0f, -0.5f), 24.0f);
    dialog->textView = kit.Label(n, Vector3(0.0f, 20.0f, -0.5f), 16.0f);
    const Vector2 button(200.0f, 56.0f);
    dialog->confirmButton = kit.TextButton("Yes", n, Vector3(-120.0f, -90.0f, -0.5f), button, true);
    dialog->cancelButton = kit.TextButton("No", n, Vector3(120.0f, -90.0f, -0.5f), button, true);
    return dialog;
}

screens::LoadingScreen* BuildLoadingScreen(Kit& kit, Node* root)
{
    Node* n = Kit::ScreenNode("LoadingScreen", root, 1.0f);
    auto* screen = n->AddComponent<screens::LoadingScreen>();
    screen->view = n->GetComponent<ui::UILayer>();
    // The dialog's face, darkened, past every edge: a plain quad of the face alone, since a plain quad takes its
    // stored colour at every build, where a sliced panel built at its first wake comes out white.
    ui::UIView* shade = kit.Picture("panels/dialog", n, Vector3(0.0f, 0.0f, 1.0f), Vector2(4000.0f, 2000.0f), true);
    if (auto* face = shade->node()->GetComponent<foundation::PlaneEditor>()) {
        if (const ui::UISkinSprite* s = kit.skin ? kit.skin->Find("panels/dialog") : nullptr)
            face->uvSource = platform::Rect{
                s->uv.x + s->uv.width * s->borderUVRate.x, s->uv.y + s->uv.height * s->borderUVRate.y,
                s->uv.width * (1.0f - 2.0f * s->borderUVRate.x), s->uv.height * (1.0f - 2.0f * s->borderUVRate.y)};
        face->colorSource = L::kLoadingShade;
    }
    screen->textLabel = kit.Label(n, Vector3(0.0f, 40.0f, -0.5f), 30.0f);
    kit.Picture("progress/frame", n, Vector3(L::kLoadingBar, 0.0f), L::kLoadingBarSize);
    // The fill is cut from its left edge: its node stands at the frame's centre, and the cut quad keeps its left edge
    // where the whole one has it, inside the frame's groove.
    Node* fill = Kit::Place("Fill", n, Vector3(L::kLoadingBar, -0.2f));
    const ui::UISkinSprite* sprite = kit.skin ? kit.skin->Find("progress/fill") : nullptr;
    kit.Textured(fill, sprite ? sprite->texture : std::string("ui/skin"));
    auto* editor = fill->AddComponent<foundation::MutablePlaneEditor>();
    editor->sizeSource = L::kLoadingBarSize;
    // The skin's fill is near white for a bar to tint.
    editor->colorSource = L::kLoadingFill;
    if (sprite)
        editor->uvSource = sprite->uv;
    auto* bar = fill->AddComponent<ui::UILinearProgressBar>();
    bar->progressValue = 0.0f;
    screen->progressBar = bar;
    return screen;
}

screens::MainMenuScreen* BuildMainMenu(Kit& kit, Node* root)
{
    Node* n = Kit::ScreenNode("MainMenuScreen", root, 8.0f, true);
    auto* menu = n->AddComponent<screens::MainMenuScreen>();
    menu->view = n->GetComponent<ui::UILayer>();
    kit.Picture("bars/header", n, Vector3(0.0f, L::kTitleY, 0.5f), Vector2(460.0f, 72.0f));
    kit.Label(n, Vector3(0.0f, L::kTitleY + 3.0f, -0.5f), 44.0f, "TIDEHOLM");
    // The menu places the two game buttons about their group's centre, which sits below the backdrop's castle.
    Node* group = Kit::Place("GameButtons", n, Vector3(0.0f, L::kGameButtonsY, -1.0f));
    // A clear layer, not a bare container: the buttons register with the component above them, and without a
    // source there they would hear no touch.
    auto* groupLayer = group->AddComponent<ui::UILayer>();
    groupLayer->size = Vector2(L::kGameButtonSize.x, 2.0f * (menu->buttonsOffset + L::kGameButtonSize.y));
    groupLayer->clear = true;
    menu->resumeGameButton = kit.TextButton("ResumeGame", group, Vector3(0.0f), L::kGameButtonSize, false);
    menu->newGameButton = kit.TextButton("NewGame", group, Vector3(0.0f), L::kGameButtonSize, true);

    // Sound: an indicator of two icons over a round button, on first.
    {
        Node* s = Kit::Place("Sound", n, Vector3(0.0f, 0.0f, -1.0f));
        Node* body = Kit::Place("Body", s, Vector3(0.0f));
        auto* indicator = body->AddComponent<ui::UIIndicator>();
        // Each state carries its own round background: only the indicator's states are shown and hidden.
        for (const char* icon : {"icons/soundOn", "icons/soundOff"}) {
            Node* state = Kit::Place(icon, body, Vector3(0.0f));
            kit.Picture("buttons/round/normal", state, Vector3(0.0f), L::kRoundButtonSize);
            kit.Picture(icon, state, Vector3(0.0f, 0.0f, -0.5f), L::kRoundButtonSize * 0.6f);
            indicator->states.emplace_back(state->AddComponent<ui::UIContainer>());
        }
        auto* look = s->AddComponent<ui::UIDynamicIndicatorButton>();
        look->elementTransform = body;
        look->content = indicator;
        auto* button = s->AddComponent<ui::UIButton>();
        button->size = L::kRoundButtonSize;
        button->view = look;
        menu->soundButton = button;
        Kit::Pin(s, ui::RelativeLayout::Rule::Alignment::Right, ui::RelativeLayout::Rule::Alignment::Bottom,
                 L::kCornerInset);
    }
    menu->moreGamesButton = kit.IconButton("MoreGames", n, Vector3(0.0f, 0.0f, -1.0f), "controls/WorldMap");
    Kit::Pin(menu->moreGamesButton->node(), ui::RelativeLayout::Rule::Alignment::Left,
             ui::RelativeLayout::Rule::Alignment::Bottom, L::kCornerInset);

    // Languages: the flag in use; unfolded, a column of both flags drops from above the screen's top edge, where
    // it waits folded. A proxy layer behind the menu hears a touch elsewhere and folds it.
    {
        Node* proxyNode = Kit::Place("LanguageProxy", n, Vector3(0.0f, 0.0f, -0.5f));
        auto* proxy = proxyNode->AddComponent<ui::UIProxyLayer>();
        proxy->size = Vector2(4000.0f, 2000.0f);
        Node* m = Kit::Place("LanguageMenu", proxyNode, Vector3(0.0f, 0.0f, -1.0f));
        auto* languageMenu = m->AddComponent<ui::DynamicMenu>();
        languageMenu->size = Vector2(120.0f, 2.0f * L::kLanguageDrop);
        languageMenu->clear = true;
        languageMenu->proxyLayer = proxy;
        auto flagButton = [&kit](const std::string& name, Node* parent, Vector3 at) {
            Node* b = Kit::Place(name, parent, at);
            // A whole texture per flag: the look is given one.
            Node* flag = Kit::Place("Flag", b, Vector3(0.0f));
            kit.Textured(flag, "ui/icons");
            flag->AddComponent<foundation::PlaneEditor>()->sizeSource = L::kFlagSize;
            auto* look = b->AddComponent<ui::UIDynamicMenuButtonView>();
            look->elementTransform = flag;
            look->view = flag->AddComponent<ui::UIView>();
            auto* button = b->AddComponent<ui::UIButton>();
            button->size = L::kFlagSize;
            button->view = look;
            return button;
        };
        languageMenu->mainButton = flagButton("Main", m, Vector3(0.0f, 0.0f, -0.5f));
        Node* view = Kit::Place("View", m, Vector3(0.0f));
        auto* viewLayer = view->AddComponent<ui::UILayer>();
        viewLayer->size = Vector2(120.0f, 2.0f * L::kLanguageDrop);
        viewLayer->clear = true;
        languageMenu->view = viewLayer;
        languageMenu->viewUnfoldPosition = Vector3(0.0f, -L::kLanguageDrop, 0.0f);
        for (int i = 0; i < 2; ++i)
            languageMenu->subButtons.emplace_back(
                flagButton("Language" + std::to_string(i), view,
                           Vector3(0.0f, L::kLanguageDrop - L::kLanguageStep * static_cast<float>(i + 1), 0.0f)));
        languageMenu->animationTime = 0.25f;
        menu->languageMenu = languageMenu;
        Kit::Pin(proxyNode, ui::RelativeLayout::Rule::Alignment::Right, ui::RelativeLayout::Rule::Alignment::Top,
                 L::kCornerInset);
        // By language id: 0 English, 1 Russian.
        menu->languageIcons = {kit.Cut("flags/English"), kit.Cut("flags/Russian")};
    }
    return menu;
}

} // namespace

void BuildMenuScene(Scene&)
{
    Node* mainNode = Node::Create("Main Camera");
    mainNode->SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
    Camera* main = MakeCamera(mainNode, ui::UIManager::SIZE, ~kInterfaceLayers, 0.0f);
    main->isMain = true;
    main->backgroundColor = Color{0.09f, 0.13f, 0.17f, 1.0f};

    Kit kit;
    Node* root = Node::Create("UIRoot");
    root->SetActive(false);
    root->SetPosition(Vector3(0.0f, 0.0f, -5.0f));
    Camera* uiCamera = MakeCamera(root, ui::UIManager::SIZE, 1u << ui::UIElement::UI_LAYER, 1.0f);
    uiCamera->clearFlags = Camera::ClearFlags::Depth;
    uiCamera->nearClipPlane = 0.0f;
    uiCamera->farClipPlane = 10.0f;
    root->AddComponent<ui::UIManager>()->uiCamera = uiCamera;
    auto* states = root->AddComponent<ui::UIStatesController>();
    states->states.clear();

    BuildBackdrop(kit, uiCamera);
    screens::StartScreen* start = BuildStartScreen(kit, root, uiCamera);
    screens::ConfirmDialog* rate = BuildRateDialog(kit, root);
    screens::LoadingScreen* loading = BuildLoadingScreen(kit, root);
    screens::MainMenuScreen* menu = BuildMainMenu(kit, root);
    menu->startScreen = start;
    menu->loadingScreen = loading;
    menu->rateDialog = rate;

    // Each state is named like its screen's node; the rate prompt stands over the menu.
    const std::vector<std::pair<std::string, std::vector<ui::UIController*>>> layout = {{"MainMenuScreen", {menu}},
                                                                                        {"StartScreen", {start}},
                                                                                        {"RateDialog", {menu, rate}},
                                                                                        {"LoadingScreen", {loading}}};
    for (ui::UIController* c : std::initializer_list<ui::UIController*>{menu, start, rate, loading}) {
        c->rootControler = states;
        states->controllers.emplace_back(c);
    }
    for (const auto& [name, shown] : layout) {
        ui::UIStatesController::State state;
        state.name = name;
        for (ui::UIController* c : shown)
            for (size_t i = 0; i < states->controllers.size(); ++i)
                if (states->controllers[i].get() == c)
                    state.indexes.push_back(static_cast<int32_t>(i));
        states->states.push_back(state);
    }
    if (const LoadResult checked = ui::CheckInterface(root); !checked)
        Log("error content: Menu: " + checked.ToString());
    AddInterfaceSounds(root);
    root->SetActive(true);
    for (ui::UIController* c : std::initializer_list<ui::UIController*>{menu, start, rate, loading})
        c->SetShow(false);

    Node::Create("Menu Music")->AddComponent<MenuMusic>();
}

} // namespace content
