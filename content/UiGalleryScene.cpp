#include "content/UiGalleryScene.h"

#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MeshEditor.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/TextMesh.h"
#include "ui/UIButton.h"
#include "ui/UIDefaultButtonView.h"
#include "ui/UIFont.h"
#include "ui/UIManager.h"
#include "ui/UISkin.h"
#include "ui/UISlider.h"
#include "ui/UITabButton.h"
#include "ui/UITabButtonView.h"
#include "ui/UIText.h"
#include "ui/UITextRenderer.h"
#include "ui/UIView.h"

namespace content {

using namespace platform;

namespace {

constexpr Color kInk{0.96f, 0.92f, 0.80f, 1.0f};
constexpr Color kDimInk{0.80f, 0.74f, 0.60f, 1.0f};

// What the builders share while the gallery is put together.
class Gallery
{
public:
    Node* root = nullptr;

    Gallery()
    {
        if (const LoadResult loaded = ui::UISkin::Load("ui/skin", skin); !loaded)
            Log(loaded.ToString());
        Node* fontNode = Node::Create("Gallery Font");
        font = fontNode->AddComponent<ui::UIFont>();
        if (const LoadResult loaded = font->Load("fonts/DejaVuSansGrid"); !loaded)
            Log(loaded.ToString());
        fontMaterial = std::make_shared<Material>("Unlit/Transparent");
        fontMaterial->SetMainTexture(Resources::LoadTexture("fonts/DejaVuSansGrid"));
        if (const LoadResult loaded = Font::Load("fonts/DejaVuSans", meshFont); !loaded)
            Log(loaded.ToString());
    }

    // A picture of the skin: a plain quad, a nine-slice panel or a three-slice bar, as the sprite is cut. An empty
    // size draws it at its own size. Smaller z lies nearer the camera.
    ui::UIView* Picture(const std::string& sprite, Node* parent, Vector3 at, Vector2 size = Vector2(0.0f))
    {
        Node* n = Node::Create(sprite, parent);
        n->SetActive(false);
        n->SetLocalPosition(at);
        n->SetLayer(ui::UIElement::UI_LAYER);
        n->AddComponent<MeshFilter>();
        const ui::UISkinSprite* s = skin ? skin->Find(sprite) : nullptr;
        if (!s)
            Log("Gallery: the skin has no sprite " + sprite);
        n->AddComponent<MeshRenderer>()->SetSharedMaterial(MaterialOf(s));
        const Vector2 drawn = size == Vector2(0.0f) && s ? s->size : size;
        const Rect uv = s ? s->uv : Rect{0.0f, 0.0f, 1.0f, 1.0f};
        const ui::UISkinSlice slice = s ? s->slice : ui::UISkinSlice::None;
        if (slice == ui::UISkinSlice::Nine) {
            auto* e = n->AddComponent<foundation::PlaneNineEditor>();
            e->sizeSource = drawn;
            e->borderSource = s->border;
            e->borderUVRateSource = s->borderUVRate;
            e->uvSource = uv;
        } else if (slice == ui::UISkinSlice::ThreeHorizontal || slice == ui::UISkinSlice::ThreeVertical) {
            auto* e = n->AddComponent<foundation::PlaneThreeEditor>();
            const bool vertical = slice == ui::UISkinSlice::ThreeVertical;
            e->sizeSource = drawn;
            e->verticalSorce = vertical;
            e->borderSource = vertical ? s->border.y : s->border.x;
            e->borderUVRateSource = vertical ? s->borderUVRate.y : s->borderUVRate.x;
            e->uvSource = uv;
        } else {
            auto* e = n->AddComponent<foundation::PlaneEditor>();
            e->sizeSource = drawn;
            e->uvSource = uv;
        }
        auto* view = n->AddComponent<ui::UIView>();
        n->SetActive(true);
        return view;
    }

    // Bitmap-font text, laid out by the toolkit.
    ui::UITextRenderer* Text(const std::string& value, Node* parent, Vector3 at, float size, Color color,
                             ui::TextParser::Alignment alignment = ui::TextParser::Center, float wrap = 0.0f)
    {
        Node* n = Node::Create("Text", parent);
        n->SetActive(false);
        n->SetLocalPosition(at);
        n->SetLayer(ui::UIElement::UI_LAYER);
        n->AddComponent<MeshFilter>();
        n->AddComponent<MeshRenderer>()->SetSharedMaterial(fontMaterial);
        auto* text = n->AddComponent<ui::UITextRenderer>();
        text->font = font;
        text->fontSize = size;
        text->lineSpace = size * 1.25f;
        text->spaceWidth = size * 0.32f; // interface units, not a share of the size
        text->anchor = ui::TextParser::Middle;
        text->alignment = alignment;
        text->colorSource = color;
        if (wrap > 0.0f) {
            text->rect = Vector2(wrap, 0.0f);
            text->wrapWords = true;
        }
        text->textSource = value;
        n->SetActive(true);
        return text;
    }

    // A look of four pictures (normal, pressed, disabled, selected) on a button of the toolkit.
    template <class Control> Control* WideButton(const std::string& name, Vector2 at, const std::string& label)
    {
        using L = UiGalleryLayout;
        Node* n = Node::Create(name, root);
        n->SetActive(false);
        n->SetLocalPosition(Vector3(at, UiGalleryLayout::kControlDepth));
        n->SetLayer(ui::UIElement::UI_LAYER);
        auto* look = n->AddComponent<ui::UIDefaultButtonView>();
        const char* states[] = {"normal", "pressed", "disabled", "selected"};
        for (int i = 0; i < ui::UIDefaultButtonView::STATES; ++i)
            look->states[static_cast<size_t>(i)] =
                Picture(std::string("buttons/wide/") + states[i], n, Vector3(0.0f), L::kButtonSize);
        Text(label, n, Vector3(0.0f, 2.0f, -0.5f), 22.0f, kInk);
        auto* control = n->AddComponent<Control>();
        control->size = L::kButtonSize;
        control->view = look;
        n->SetActive(true);
        control->SetShow(true);
        return control;
    }

    // The toolkit's own text (an engine text mesh), which the slider's label is.
    ui::UIText* MeshText(Node* parent, Vector3 at)
    {
        Node* n = Node::Create("Label", parent);
        n->SetActive(false);
        n->SetLocalPosition(at);
        n->SetLayer(ui::UIElement::UI_LAYER);
        auto* mesh = n->AddComponent<TextMesh>();
        mesh->SetFont(meshFont ? meshFont : Font::Fallback());
        mesh->characterSize = 7.0f;
        mesh->color = kInk;
        auto* text = n->AddComponent<ui::UIText>();
        n->SetActive(true);
        return text;
    }

private:
    std::shared_ptr<Material> MaterialOf(const ui::UISkinSprite* s)
    {
        const std::string texture = s ? s->texture : std::string("ui/skin");
        auto& m = materials[texture];
        if (!m) {
            m = std::make_shared<Material>("Unlit/Transparent");
            m->SetMainTexture(Resources::LoadTexture(texture));
        }
        return m;
    }

    std::shared_ptr<const ui::UISkin> skin;
    ui::UIFont* font = nullptr;
    std::shared_ptr<Material> fontMaterial;
    std::shared_ptr<const Font> meshFont;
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

} // namespace

Vector2 UiGalleryLayout::ScreenPoint(Vector2 ui, int screenWidth, int screenHeight)
{
    const float unit = static_cast<float>(screenHeight) / (2.0f * ui::UIManager::SIZE);
    return Vector2(static_cast<float>(screenWidth) * 0.5f + ui.x * unit,
                   static_cast<float>(screenHeight) * 0.5f + ui.y * unit);
}

void BuildUiGalleryScene(Scene&)
{
    using L = UiGalleryLayout;
    Node* mainNode = Node::Create("Main Camera");
    mainNode->SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
    Camera* main =
        MakeCamera(mainNode, 5.0f, ~((1u << ui::UIElement::UI_LAYER) | (1u << ui::UIElement::INVISIBLE_LAYER)), 0.0f);
    main->isMain = true;
    main->backgroundColor = L::kBackground;

    Gallery g;
    g.root = Node::Create("UIRoot");
    g.root->SetActive(false);
    g.root->SetPosition(Vector3(0.0f, 0.0f, -5.0f));
    Camera* uiCamera = MakeCamera(g.root, ui::UIManager::SIZE, 1u << ui::UIElement::UI_LAYER, 1.0f);
    uiCamera->clearFlags = Camera::ClearFlags::Depth;
    uiCamera->nearClipPlane = 0.0f;
    uiCamera->farClipPlane = 10.0f;
    auto* manager = g.root->AddComponent<ui::UIManager>();
    manager->uiCamera = uiCamera;
    g.root->SetActive(true);

    // The interface camera sits at the root with its near plane there: everything drawn lies at z 0 to 10 under
    // the root, the panel furthest back.
    Node* backdrop = Node::Create("Backdrop", g.root);
    backdrop->SetLocalPosition(Vector3(0.0f, 0.0f, 4.0f));
    g.Picture("panels/dialog", backdrop, Vector3(0.0f), L::kPanelSize);
    g.Picture("bars/header", backdrop, Vector3(L::kTitle, -0.5f), L::kTitleBar);
    g.Text("Widget gallery", backdrop, Vector3(L::kTitle + Vector2(0.0f, 2.0f), -1.0f), 26.0f, kInk);

    // Buttons in each of their states; the first answers the mouse and counts its clicks.
    auto* live = g.WideButton<ui::UIButton>("Live Button", L::Button(0), "Press me");
    g.WideButton<ui::UIButton>("Pressed Button", L::Button(1), "Pressed")->view->Press(true);
    g.WideButton<ui::UIButton>("Disabled Button", L::Button(2), "Disabled")->SetDisable(true);
    g.WideButton<ui::UIButton>("Selected Button", L::Button(3), "Selected")->SetSelected(true);
    ui::UITextRenderer* clicks =
        g.Text("Clicks: 0", backdrop, Vector3(L::Button(0) + Vector2(0.0f, -48.0f), -1.0f), 18.0f, kDimInk);
    auto count = std::make_shared<int>(0);
    live->onClicked.Add(clicks, [clicks, count](ui::UIButton*) {
        ++*count;
        clicks->SetText("Clicks: " + FormatInt(*count));
    });

    // Three tabs of which one is selected at a time.
    std::vector<ui::UITabButton*> tabs;
    const char* tabNames[] = {"Army", "Items", "Skills"};
    for (int i = 0; i < 3; ++i) {
        const Vector2 at = L::Tab(i);
        Node* n = Node::Create(std::string("Tab ") + tabNames[i], g.root);
        n->SetActive(false);
        n->SetLocalPosition(Vector3(at, UiGalleryLayout::kControlDepth));
        n->SetLayer(ui::UIElement::UI_LAYER);
        auto* look = n->AddComponent<ui::UITabButtonView>();
        look->normal = g.Picture("tabs/normal", n, Vector3(0.0f), L::kTabSize);
        look->selected = g.Picture("tabs/selected", n, Vector3(0.0f), L::kTabSize);
        g.Text(tabNames[i], n, Vector3(0.0f, 2.0f, -0.5f), 20.0f, kInk);
        auto* tab = n->AddComponent<ui::UITabButton>();
        tab->size = L::kTabSize;
        tab->view = look;
        n->SetActive(true);
        tab->SetShow(true);
        tabs.push_back(tab);
    }
    for (ui::UITabButton* tab : tabs)
        tab->onClicked.Add(tab, [tabs](ui::UITabButton* clicked) {
            for (ui::UITabButton* t : tabs)
                t->SetSelected(t == clicked);
        });
    tabs[0]->SetSelected(true);

    // A slider of eleven steps with its value beside it.
    {
        const Vector2 at(160.0f, L::kControlRow);
        Node* n = Node::Create("Slider", g.root);
        n->SetActive(false);
        n->SetLocalPosition(Vector3(at, UiGalleryLayout::kControlDepth));
        n->SetLayer(ui::UIElement::UI_LAYER);
        g.Picture("sliders/track", n, Vector3(0.0f, 0.0f, 0.5f), Vector2(360.0f, 24.0f));
        ui::UIView* knob = g.Picture("sliders/knob", n, Vector3(0.0f, 0.0f, -0.5f));
        auto* slider = n->AddComponent<ui::UISlider>();
        slider->slider = knob;
        slider->label = g.MeshText(g.root, Vector3(at + Vector2(220.0f, -8.0f), L::kControlDepth));
        slider->size = Vector2(380.0f, 56.0f);
        slider->length = 330.0f;
        slider->minValue = 0;
        slider->maxValue = 10;
        n->SetActive(true);
        slider->SetValue(4, false);
    }

    // Slot frames, each with what it holds.
    const char* slots[][2] = {{"slots/unit", "skills/Attack"},
                              {"slots/item", "artifacts/IronHelm"},
                              {"slots/inventory", "artifacts/Longsword"},
                              {"slots/skill", "skills/Knowledge"},
                              {"slots/scroll", "scrolls/Fireball"},
                              {"slots/focus", ""}};
    for (int i = 0; i < 6; ++i) {
        const Vector3 at(-400.0f + 120.0f * static_cast<float>(i), L::kSlotRow, 0.0f);
        g.Picture(slots[i][0], backdrop, at + Vector3(0.0f, 0.0f, -1.0f), Vector2(96.0f, 96.0f));
        if (*slots[i][1])
            g.Picture(slots[i][1], backdrop, at + Vector3(0.0f, 0.0f, -1.5f), Vector2(64.0f, 64.0f));
    }
    // Page dots and the progress bar beside the slots.
    for (int i = 0; i < 5; ++i)
        g.Picture(i == 1 ? "dots/selected" : "dots/normal", backdrop,
                  Vector3(330.0f + 24.0f * static_cast<float>(i), L::kSlotRow + 30.0f, -1.0f), Vector2(16.0f, 16.0f));
    g.Picture("progress/frame", backdrop, Vector3(378.0f, L::kSlotRow - 20.0f, -1.0f), Vector2(200.0f, 28.0f));
    g.Picture("progress/fill", backdrop, Vector3(348.0f, L::kSlotRow - 20.0f, -1.5f), Vector2(132.0f, 18.0f));

    // The icon families.
    const char* icons[] = {"icons/gold",       "buffs/Armor",       "buffs/Haste",   "buffs/Poison",   "buffs/Sleep",
                           "buffs/Slow",       "controls/Hero",     "controls/Map",  "controls/Find",  "controls/Dig",
                           "controls/Menu",    "controls/Settings", "icons/soundOn", "icons/soundOff", "commands/Magic",
                           "commands/Defence", "flags/English",     "flags/Russian"};
    const int iconCount = static_cast<int>(std::size(icons));
    for (int i = 0; i < iconCount; ++i)
        g.Picture(icons[i], backdrop, Vector3(-475.0f + 56.0f * static_cast<float>(i), L::kIconRow, -1.0f),
                  Vector2(44.0f, 44.0f));
    g.Picture("separators/horizontal", backdrop, Vector3(0.0f, L::kIconRow - 34.0f, -1.0f), Vector2(960.0f, 6.0f));

    g.Text("Bitmap text wraps at its box and keeps both alphabets: Съешь же ещё этих мягких французских булок.#"
           "A hash sign breaks the line.",
           backdrop, Vector3(0.0f, L::kTextRow - 28.0f, -1.0f), 17.0f, kDimInk, ui::TextParser::Center, 960.0f);
}

} // namespace content
