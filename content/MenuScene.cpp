#include "content/MenuScene.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/InterfaceSounds.h"
#include "foundation/Game.h"
#include "foundation/MainScene.h"
#include "foundation/MeshEditor.h"
#include "foundation/SoundManager.h"
#include "gamedata/RulesTables.h"
#include "interfaces/ScreenConventions.h"
#include "platform/Audio.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "screens/LayoutReader.h"
#include "screens/MainMenuScreen.h"
#include "screens/SaveNotice.h"
#include "screens/ScreensBuilder.h"
#include "screens/StartScreen.h"
#include "ui/UIBuilder.h"
#include "ui/UIButton.h"
#include "ui/UICreaturePreview.h"
#include "ui/UIDefaultButtonView.h"
#include "ui/UIDynamicButtonView.h"
#include "ui/UIIndicator.h"
#include "ui/UIManager.h"
#include "ui/UISkin.h"
#include "ui/UIStatesController.h"
#include "ui/UITabButton.h"
#include "ui/UITabButtonView.h"
#include "ui/UIText.h"
#include "ui/UIView.h"

namespace content {

using namespace platform;

namespace {

// The menu's own style: where each screen puts its pieces is its layout's, in assets/layouts.
struct MenuStyle
{
    static constexpr Vector2 kRoundButtonSize{72.0f, 72.0f};
    static constexpr Vector2 kHeroPictureSize{260.0f, 260.0f};
    static constexpr Color kInk{0.96f, 0.92f, 0.80f, 1.0f};
};
using L = MenuStyle;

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

    // A tab of the skin with a caption.
    ui::UITabButton* Tab(const std::string& name, Node* parent, Vector3 at, Vector2 size)
    {
        Node* t = Place(name, parent, at);
        auto* look = t->AddComponent<ui::UITextTabButtonView>();
        look->normal = Picture("tabs/normal", t, Vector3(0.0f), size);
        look->selected = Picture("tabs/selected", t, Vector3(0.0f), size);
        look->textLabel = Label(t, Vector3(0.0f, 2.0f, -0.5f), 22.0f);
        auto* tab = t->AddComponent<ui::UITabButton>();
        tab->size = size;
        tab->view = look;
        return tab;
    }

    // A language's flag: a whole texture per flag, the look is given one.
    ui::UIButton* FlagButton(const std::string& name, Node* parent, Vector3 at, Vector2 size)
    {
        Node* b = Place(name, parent, at);
        Node* flag = Place("Flag", b, Vector3(0.0f));
        Textured(flag, "ui/icons");
        flag->AddComponent<foundation::PlaneEditor>()->sizeSource = size;
        auto* look = b->AddComponent<ui::UIDynamicMenuButtonView>();
        look->elementTransform = flag;
        look->view = flag->AddComponent<ui::UIView>();
        auto* button = b->AddComponent<ui::UIButton>();
        button->size = size;
        button->view = look;
        return button;
    }

    // The menu's layouts are read with its own pieces under the reader's names for them, and a few of its own.
    void AddPieces(screens::ScreensBuilder& b)
    {
        using Read = Node* (Kit::*)(screens::LayoutReader&, const json::Value&, Node*);
        const std::pair<const char*, Read> pieces[] = {{"picture", &Kit::ReadPicture},
                                                       {"artwork", &Kit::ReadArtwork},
                                                       {"face", &Kit::ReadFace},
                                                       {"label", &Kit::ReadLabel},
                                                       {"textButton", &Kit::ReadTextButton},
                                                       {"iconButton", &Kit::ReadIconButton},
                                                       {"tab", &Kit::ReadTab},
                                                       {"flagButton", &Kit::ReadFlagButton},
                                                       {"indicatorButton", &Kit::ReadIndicatorButton}};
        for (const auto& [name, read] : pieces)
            b.AddKind(name, [this, read](screens::LayoutReader& r, const json::Value& j, Node* parent) {
                return (this->*read)(r, j, parent);
            });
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
        // The atlas's pixels are read again from its file when the renderer has dropped them; they go again after
        // the cut, or the whole atlas would stay in memory beside its copy in the renderer for as long as it lives.
        const bool dropped = atlas->pixelsReleased();
        const std::vector<Color32>& source = atlas->pixels32();
        // The sprite's rectangle counts rows from the top; textures from the bottom.
        for (int row = 0; row < h; ++row) {
            const int from = atlas->height() - 1 - (static_cast<int>(s->rect.y) + (h - 1 - row));
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(row * w + x)] =
                    source[static_cast<size_t>(from * atlas->width() + static_cast<int>(s->rect.x) + x)];
        }
        if (dropped)
            atlas->ReleasePixels();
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
    // "turn" stands the picture at that many degrees about the axis towards the camera.
    Node* ReadPicture(screens::LayoutReader& r, const json::Value& j, Node* parent)
    {
        Node* n = Picture(r.Text(j, "sprite"), parent, r.At(j), r.Size(j), r.Flag(j, "plain"))->node();
        if (const float turn = r.Number(j, "turn"); turn != 0.0f)
            n->SetLocalRotation(maths::Euler(0.0f, 0.0f, turn));
        return n;
    }
    Node* ReadArtwork(screens::LayoutReader& r, const json::Value& j, Node* parent)
    {
        return Artwork(r.Text(j, "picture"), parent, r.At(j), r.Size(j), ui::UIElement::UI_LAYER, r.Flag(j, "opaque"))
            ->node();
    }
    // A sliced sprite's face alone, tinted, as one plain quad: a plain quad takes its stored colour at every build,
    // where a sliced panel built at its first wake comes out white.
    Node* ReadFace(screens::LayoutReader& r, const json::Value& j, Node* parent)
    {
        const std::string sprite = r.Text(j, "sprite");
        ui::UIView* face = Picture(sprite, parent, r.At(j), r.Size(j), true);
        if (auto* plane = face->node()->GetComponent<foundation::PlaneEditor>()) {
            if (const ui::UISkinSprite* s = skin ? skin->Find(sprite) : nullptr)
                plane->uvSource = platform::Rect{
                    s->uv.x + s->uv.width * s->borderUVRate.x, s->uv.y + s->uv.height * s->borderUVRate.y,
                    s->uv.width * (1.0f - 2.0f * s->borderUVRate.x), s->uv.height * (1.0f - 2.0f * s->borderUVRate.y)};
            plane->colorSource = r.Colour(j, "color", Color::White());
        }
        return face->node();
    }
    Node* ReadLabel(screens::LayoutReader& r, const json::Value& j, Node* parent)
    {
        Node* n = Label(parent, r.At(j), r.Height(j, "height", 22.0f), r.Text(j, "text"), r.Colour(j, "color", L::kInk))
                      ->node();
        // A text the screen sets is broken into lines of that width.
        if (const float wrap = r.Number(j, "wrap"); wrap > 0.0f)
            n->AddComponent<interfaces::TextBox>()->width = wrap;
        return n;
    }
    Node* ReadTextButton(screens::LayoutReader& r, const json::Value& j, Node* parent)
    {
        return TextButton(r.Text(j, "name", "Button"), parent, r.At(j), r.Size(j), !r.Flag(j, "hidesWhenDisabled"))
            ->node();
    }
    Node* ReadIconButton(screens::LayoutReader& r, const json::Value& j, Node* parent)
    {
        return IconButton(r.Text(j, "name", "Button"), parent, r.At(j), r.Text(j, "icon"))->node();
    }
    Node* ReadTab(screens::LayoutReader& r, const json::Value& j, Node* parent)
    {
        return Tab(r.Text(j, "name", "Tab"), parent, r.At(j), r.Size(j))->node();
    }
    Node* ReadFlagButton(screens::LayoutReader& r, const json::Value& j, Node* parent)
    {
        return FlagButton(r.Text(j, "name", "Flag"), parent, r.At(j), r.Size(j))->node();
    }
    // A round button whose looks are its first child's indicator: each state carries its own background, so only
    // the indicator's states are shown and hidden.
    Node* ReadIndicatorButton(screens::LayoutReader& r, const json::Value& j, Node* parent)
    {
        Node* n = Place(r.Text(j, "name", "Button"), parent, r.At(j));
        r.Children(r.Member(j, "children"), n);
        auto* indicator = n->childCount() > 0 ? n->child(0)->GetComponent<ui::UIIndicator>() : nullptr;
        if (!indicator)
            r.Fail("its first child is no indicator");
        auto* look = n->AddComponent<ui::UIDynamicIndicatorButton>();
        look->elementTransform = indicator ? indicator->node() : nullptr;
        look->content = indicator;
        auto* button = n->AddComponent<ui::UIButton>();
        button->size = r.Size(j);
        button->view = look;
        return n;
    }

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

// Each screen is read from its layout in assets/layouts, then given what only the scene has.
template <class S> S* ReadScreen(screens::ScreensBuilder& b, const screens::ScreenDecl<S>& declared)
{
    S* screen = b.ReadScreen(declared);
    screen->node()->SetActive(true);
    return screen;
}

screens::StartScreen* BuildStartScreen(Kit& kit, screens::ScreensBuilder& b, Camera* uiCamera)
{
    auto* screen = ReadScreen(b, screens::Declared<screens::StartScreen>("StartScreen"));
    screen->uiCamera = uiCamera;
    // A preview per hero of the rules tables.
    const gamedata::RulesTables* rules = gamedata::RulesTables::current();
    if (rules && rules->heroes && screen->previewView) {
        screen->heroesSystem = rules->heroes;
        screen->progressSystem = rules->progress;
        for (const auto& character : rules->heroes->characters) {
            ui::UIView* picture = kit.Artwork("characters/" + character.name, screen->previewView->node(),
                                              Vector3(0.0f), L::kHeroPictureSize, ui::UIElement::UI_LAYER);
            Node* p = picture->node();
            screen->previewView->elements.push_back({character.name, p, p, p, p->GetComponent<Renderer>()});
        }
    } else {
        Log("error content: Menu: the rules tables are not loaded; the start screen offers no hero");
    }
    screen->iconSource = [skin = kit.skin](ui::UIView* slot, const std::string& icon) {
        Kit::PutSkillIcon(skin.get(), slot, icon);
    };
    return screen;
}

screens::MainMenuScreen* BuildMainMenu(Kit& kit, screens::ScreensBuilder& b)
{
    auto* menu = ReadScreen(b, screens::Declared<screens::MainMenuScreen>("MainMenuScreen"));
    // By language id: 0 English, 1 Russian.
    menu->languageIcons = {kit.Cut("flags/English"), kit.Cut("flags/Russian")};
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
    screens::ScreensBuilder builder;
    builder.UseInterface(root);
    kit.AddPieces(builder);
    screens::StartScreen* start = BuildStartScreen(kit, builder, uiCamera);
    auto* rate = ReadScreen(builder, screens::Declared<interfaces::ConfirmDialog>("RateDialog"));
    auto* message =
        ReadScreen(builder, screens::Declared<interfaces::MessageDialog>("MessageDialog", "MenuMessageDialog"));
    auto* loading =
        ReadScreen(builder, screens::Declared<interfaces::LoadingScreen>("LoadingScreen", "MenuLoadingScreen"));
    screens::MainMenuScreen* menu = BuildMainMenu(kit, builder);
    menu->startScreen = start;
    menu->loadingScreen = loading;
    menu->rateDialog = rate;
    menu->messageDialog = message;
    auto* saves = menu->node()->AddComponent<screens::SaveNotice>();
    saves->message = message;
    saves->host = menu;

    // Each state is named like its screen's node; the rate prompt stands over the menu.
    const std::vector<std::pair<std::string, std::vector<ui::UIController*>>> layout = {
        {"MainMenuScreen", {menu}},
        {"StartScreen", {start}},
        {"RateDialog", {menu, rate}},
        {"MessageDialog", {menu, message}},
        {"LoadingScreen", {loading}}};
    for (ui::UIController* c : std::initializer_list<ui::UIController*>{menu, start, rate, message, loading}) {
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
    for (ui::UIController* c : std::initializer_list<ui::UIController*>{menu, start, rate, message, loading})
        c->SetShow(false);

    Node::Create("Menu Music")->AddComponent<MenuMusic>();
}

} // namespace content
