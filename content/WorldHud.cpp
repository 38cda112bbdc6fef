#include "content/WorldHud.h"

#include <string>

#include "foundation/MeshEditor.h"
#include "platform/Renderers.h"
#include "screens/ScreensBuilder.h"
#include "screens/ScreensLayout.h"
#include "screens/interfaces/InfoIndicator.h"
#include "ui/DynamicCircleBar.h"
#include "ui/UIIndicator.h"
#include "ui/UILayer.h"
#include "ui/UIMessageDialog.h"
#include "ui/UIReportDialog.h"

namespace content {

using platform::Node;
using platform::Vector2;
using platform::Vector3;
using L = screens::ScreensLayout;

namespace {

// Behind every screen: the map gets the touches no screen takes.
constexpr float kTouchDepth = 9.9f;
// Covers any screen: the interface camera shows 640 units of height.
constexpr float kTouchArea = 8192.0f;
// The map's part of the display: left of the bar.
constexpr float kMapCentre = -L::kBarWidth * 0.5f;

Node* UiNode(const std::string& name, Node* parent, Vector3 at)
{
    Node* n = Node::Create(name, parent);
    n->SetActive(false);
    n->SetLocalPosition(at);
    n->SetLayer(ui::UIElement::UI_LAYER);
    return n;
}

ui::UIMessageDialog* MessageView(screens::ScreensBuilder& b)
{
    // Over the map's upper middle, in front of the HUD.
    Node* n = UiNode("MessageView", b.root(), Vector3(kMapCentre, 200.0f, 4.0f));
    auto* dialog = n->AddComponent<ui::UIMessageDialog>();
    dialog->minSize = Vector2(260.0f, 70.0f);
    dialog->borderSize = Vector2(28.0f, 22.0f);
    Node* view = UiNode("View", n, Vector3(0.0f));
    auto* container = view->AddComponent<ui::UIContainer>();
    ui::UIView* frame = b.Picture("panels/bubble", view, Vector3(0.0f, 0.0f, L::kStep), Vector2(260.0f, 70.0f));
    dialog->backgroundEditor = frame->node()->GetComponent<foundation::PlaneNineEditor>();
    dialog->textView = b.Label(view, Vector3(0.0f, 2.0f, 0.0f), L::kBodyText, L::kInk);
    view->SetActive(true);
    dialog->view = container;
    // Up, with its view hidden until a message comes.
    dialog->SetShow(true);
    n->SetActive(true);
    return dialog;
}

ui::UIReportDialog* ReportView(screens::ScreensBuilder& b)
{
    Node* n = UiNode("ReportView", b.root(), Vector3(kMapCentre, 150.0f, 4.0f));
    auto* report = n->AddComponent<ui::UIReportDialog>();
    report->positiveColor = L::kGold;
    report->negativeColor = L::kRed;
    report->defaultColor = L::kInk;
    Node* view = UiNode("View", n, Vector3(0.0f));
    auto* container = view->AddComponent<ui::UIContainer>();
    b.Picture("panels/dialog", view, Vector3(0.0f, 0.0f, L::kStep), Vector2(420.0f, 200.0f));
    report->headerText = b.Label(view, Vector3(0.0f, 62.0f, 0.0f), L::kBodyText, L::kGold);
    const char* rows[] = {"Income", "Expenses", "Total"};
    ui::UIParamField* params[3] = {};
    for (int i = 0; i < 3; ++i)
        params[i] = b.Param(view, rows[i], Vector3(0.0f, 20.0f - 34.0f * static_cast<float>(i), 0.0f), -150.0f, 150.0f,
                            L::kBodyText);
    report->incomeParam = params[0];
    report->expensesParam = params[1];
    report->resultParam = params[2];
    view->SetActive(true);
    report->view = container;
    report->SetShow(true);
    n->SetActive(true);
    return report;
}

ui::UIDetailsDialog* DetailsView(screens::ScreensBuilder& b)
{
    Node* n = UiNode("DetailsView", b.root(), Vector3(0.0f, 0.0f, 4.5f));
    auto* details = n->AddComponent<ui::UIDetailsDialog>();
    details->separatorOffset = 30.0f;
    details->borderOffset = 16.0f;
    details->pointerCenterOffset = 6.0f;
    details->pointerSideOffset = 30.0f;
    details->pointerTopOffset = 6.0f;
    details->pointerBottomOffset = 6.0f;
    details->layouts[0] = {120.0f, 150.0f, Vector3(0.0f, 48.0f, 0.0f), true};
    details->layouts[1] = {60.0f, 130.0f, Vector3(0.0f, 38.0f, 0.0f), true};
    details->layouts[2] = {50.0f, 60.0f, Vector3(0.0f, 0.0f, 0.0f), false};
    Node* view = UiNode("View", n, Vector3(0.0f));
    auto* container = view->AddComponent<ui::UIContainer>();
    ui::UIView* frame = b.Picture("panels/details", view, Vector3(0.0f, 0.0f, 0.5f), Vector2(200.0f, 130.0f));
    details->backgroundEditor = frame->node()->GetComponent<foundation::PlaneNineEditor>();
    details->header = b.Label(view, Vector3(0.0f), L::kBodyText, L::kGold);
    details->headerView = details->header;
    ui::UIView* separator = b.Picture("separators/horizontal", view, Vector3(0.0f, 14.0f, 0.2f), Vector2(160.0f, 6.0f));
    details->separatorRenderer = separator->node()->GetComponent<platform::Renderer>();
    details->separatorEditor = separator->node()->GetComponent<foundation::MeshEditor>();
    details->pointerView = b.Picture("pointers/details/down", view, Vector3(0.0f, 0.0f, 0.4f));
    Node* content = UiNode("Content", view, Vector3(0.0f));
    auto* states = content->AddComponent<ui::UIIndicator>();
    ui::UIContainer* units = b.Group(content, "Units", Vector3(0.0f));
    for (int i = 0; i < 5; ++i)
        details->unitsSlots.emplace_back(
            b.UnitSlot(units->node(), Vector3((static_cast<float>(i) - 2.0f) * (L::kSlot.x + 6.0f), -14.0f, 0.0f)));
    ui::UIContainer* text = b.Group(content, "Text", Vector3(0.0f));
    details->details = b.Label(text->node(), Vector3(0.0f, -22.0f, 0.0f), L::kSmallText, L::kInk,
                               platform::TextAnchor::MiddleCenter, 260.0f);
    ui::UIContainer* title = b.Group(content, "Title", Vector3(0.0f));
    states->states = {units, text, title};
    content->SetActive(true);
    details->content = states;
    view->SetActive(true);
    details->view = container;
    details->hidden = true;
    details->SetShow(true);
    n->SetActive(true);
    return details;
}

screens::InfoIndicator* Indicator(screens::ScreensBuilder& b)
{
    Node* n = UiNode("InfoIndicator", b.root(), Vector3(0.0f, 0.0f, 4.8f));
    auto* indicator = n->AddComponent<screens::InfoIndicator>();
    Node* ring = UiNode("Ring", n, Vector3(0.0f));
    ring->AddComponent<platform::MeshFilter>();
    // Drawn in its vertex colours alone.
    auto* renderer = ring->AddComponent<platform::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<platform::Material>("Unlit/Transparent"));
    auto* bar = ring->AddComponent<ui::DynamicCircleBar>();
    bar->barRenderer = renderer;
    bar->radius = 30.0f;
    bar->height = 9.0f;
    bar->segments = 48;
    bar->firstColor = L::kGold;
    bar->secondColor = platform::Color(0.0f, 0.0f, 0.0f, 0.45f);
    // Hidden until a long tap.
    renderer->SetEnabled(false);
    ring->SetActive(true);
    indicator->progressBar = bar;
    n->SetActive(true);
    return indicator;
}

} // namespace

// The scene being built is not live yet, so its components are found through its roots.
template <class T> static T* FindInScene(platform::Scene& scene)
{
    for (int i = 0; i < scene.rootCount(); ++i)
        if (T* found = scene.root(i)->GetComponentInChildren<T>(true))
            return found;
    return nullptr;
}

WorldHud BuildWorldHud(platform::Scene& scene)
{
    screens::ScreensBuilder b;
    WorldHud built;
    built.manager = b.MakeInterface();
    Node* root = b.root();
    // The builder adds a main camera of its own when it sees none, and the world camera is not live yet: the world
    // camera is the one.
    for (int i = scene.rootCount() - 1; i >= 0; --i)
        if (Node* stray = scene.root(i); stray->name() == "Main Camera" && stray->GetComponent<platform::Camera>())
            platform::Destroy(stray);

    auto* layer = UiNode("Touch Layer", root, Vector3(0.0f, 0.0f, kTouchDepth))
                      ->AddComponent<worldmap::InteractiveElementController>();
    layer->size = Vector2(kTouchArea);
    layer->enableLongTap = true;
    layer->node()->SetActive(true);
    built.touchLayer = layer;

    screens::HUD* hud = b.MakeHud();
    hud->elementsController = layer;
    platform::Ref<worldmap::InteractiveElementController> touches(layer);
    hud->onElementsDisable.Add([touches](screens::HUD*, bool value) {
        if (worldmap::InteractiveElementController* target = touches.get())
            target->disable = value;
    });
    hud->messageView = MessageView(b);
    hud->reportView = ReportView(b);
    hud->detailsView = DetailsView(b);
    Indicator(b);
    b.MakeLoadingScreen("LoadingScreen");
    b.MakeLoadingScreen("LocalLoadingScreen");
    built.hud = hud;
    return built;
}

void ConnectWorldHud(const WorldHud& built, platform::Scene& scene)
{
    adventure::Scenario* scenario = FindInScene<adventure::Scenario>(scene);
    adventure::PlayerController* player = FindInScene<adventure::PlayerController>(scene);
    screens::HUD* hud = built.hud;
    if (!hud)
        return;
    Node* root = hud->node()->parent();
    if (scenario && root) {
        for (int i = 0; i < root->childCount(); ++i) {
            Node* child = root->child(i);
            if (child->name() == "LoadingScreen")
                scenario->loadingScreen = child->GetComponent<screens::LoadingScreen>();
            else if (child->name() == "LocalLoadingScreen")
                scenario->localLoadingScreen = child->GetComponent<screens::LoadingScreen>();
        }
    }
    if (player) {
        player->hud = hud;
        player->elementsController = built.touchLayer;
        if (root)
            for (int i = 0; i < root->childCount(); ++i)
                if (auto* ring = root->child(i)->GetComponent<screens::InfoIndicator>())
                    player->infoIndicator = ring;
    }
}

} // namespace content

namespace content {

void ShowWorldMiniMap(const WorldHud& built, worldmap::WorldMiniMap* miniMap)
{
    screens::WorldMapScreen* screen = built.hud ? built.hud->worldMapScreen.get() : nullptr;
    if (!screen || !miniMap)
        return;
    platform::Ref<worldmap::WorldMiniMap> source(miniMap);
    platform::Ref<screens::WorldMapScreen> shown(screen);
    // The mini map makes its material when the world is drawn, after the scene is built.
    screen->renderMiniMap = [source, shown] {
        worldmap::WorldMiniMap* map = source.get();
        if (!map)
            return;
        if (screens::WorldMapScreen* target = shown.get())
            target->SetMapMaterial(map->mapMaterial);
        map->Render();
    };
}

} // namespace content
