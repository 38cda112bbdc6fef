#include "content/WorldHud.h"

#include <functional>
#include <string>

#include "foundation/MeshEditor.h"
#include "interfaces/InfoIndicator.h"
#include "platform/Renderers.h"
#include "screens/SaveNotice.h"
#include "screens/ScreensBuilder.h"
#include "screens/ScreensLayout.h"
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
// The long-tap ring in world units (a cell is one): a little wider than a cell, and towards the camera from the
// element's point past the art of the rows in front of it, which comes 0.1 nearer a row.
constexpr float kRingRadius = 0.6f;
constexpr float kRingWidth = 0.16f;
constexpr float kRingLift = -3.0f;

Node* UiNode(const std::string& name, Node* parent, Vector3 at)
{
    return screens::ScreensBuilder::MakeNode(name, parent, at);
}

// The pop-ups are the HUD's: they stand from its origin, which the bar's Init puts at the middle of the map's part of
// the display, in front of the HUD and before the modal screens, and they show only while the HUD does. Each is up,
// with its view hidden until something comes.
template <class T>
T* PopUp(screens::ScreensBuilder& b, const std::string& layout, Node* hud, const std::function<void(T&)>& before = {})
{
    Node* n = b.ReadPart(layout, hud, [&](Node* made) {
        if (T* popUp = made->GetComponent<T>()) {
            if (before)
                before(*popUp);
            popUp->SetShow(true);
        }
    });
    return n ? n->GetComponent<T>() : nullptr;
}

// The ring stands in the world, drawn by the world camera, so that it stays over the element it is shown at whatever
// the camera's position and zoom: the indicator is placed at the element's world point.
interfaces::InfoIndicator* Indicator()
{
    Node* n = Node::Create("InfoIndicator");
    n->SetActive(false);
    auto* indicator = n->AddComponent<interfaces::InfoIndicator>();
    Node* ring = Node::Create("Ring", n);
    ring->SetLocalPosition(Vector3(0.0f, 0.0f, kRingLift));
    ring->AddComponent<platform::MeshFilter>();
    // Drawn in its vertex colours alone.
    auto* renderer = ring->AddComponent<platform::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<platform::Material>("Unlit/Transparent"));
    auto* bar = ring->AddComponent<ui::DynamicCircleBar>();
    bar->barRenderer = renderer;
    bar->radius = kRingRadius;
    bar->height = kRingWidth;
    bar->segments = 48;
    // Gold fills a dark ring from the top, as over the battle's squads.
    bar->firstColor = platform::Color(0.0f, 0.0f, 0.0f, 0.45f);
    bar->secondColor = L::kGold;
    // Hidden until a long tap.
    renderer->SetEnabled(false);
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
                      ->AddComponent<touch::InteractiveElementController>();
    layer->size = Vector2(kTouchArea);
    layer->enableLongTap = true;
    layer->node()->SetActive(true);
    built.touchLayer = layer;

    interfaces::HUD* hud = b.MakeHud();
    hud->elementsController = layer;
    platform::Ref<touch::InteractiveElementController> touches(layer);
    hud->onElementsDisable.Add([touches](interfaces::HUD*, bool value) {
        if (touch::InteractiveElementController* target = touches.get())
            target->disable = value;
    });
    hud->messageView = PopUp<ui::UIMessageDialog>(b, "HudMessageView", hud->node());
    // A save that fails, or lands again, is told over the map.
    auto* saves = hud->node()->AddComponent<screens::SaveNotice>();
    saves->message = hud->messageDialog;
    saves->notice = hud->messageView;
    saves->host = hud;
    hud->reportView = PopUp<ui::UIReportDialog>(b, "HudReportView", hud->node());
    // The details bubble keeps out of the bar.
    hud->detailsView = PopUp<ui::UIDetailsDialog>(b, "HudDetailsView", hud->node(), [hud](ui::UIDetailsDialog& d) {
        d.controlBar = hud->controlBar;
        d.hidden = true;
    });
    built.infoIndicator = Indicator();
    b.MakeLoadingScreen();
    b.MakeLoadingScreen(screens::Declared<interfaces::LoadingScreen>("LocalLoadingScreen"));
    built.hud = hud;
    return built;
}

void ConnectWorldHud(const WorldHud& built, platform::Scene& scene)
{
    adventure::Scenario* scenario = FindInScene<adventure::Scenario>(scene);
    adventure::PlayerController* player = FindInScene<adventure::PlayerController>(scene);
    interfaces::HUD* hud = built.hud;
    if (!hud)
        return;
    Node* root = hud->node()->parent();
    if (scenario && root) {
        for (int i = 0; i < root->childCount(); ++i) {
            Node* child = root->child(i);
            if (child->name() == "LoadingScreen")
                scenario->loadingScreen = child->GetComponent<interfaces::LoadingScreen>();
            else if (child->name() == "LocalLoadingScreen")
                scenario->localLoadingScreen = child->GetComponent<interfaces::LoadingScreen>();
        }
    }
    if (player) {
        player->hud = hud;
        player->elementsController = built.touchLayer;
        player->infoIndicator = built.infoIndicator;
    }
}

} // namespace content

namespace content {

void ShowWorldMiniMap(const WorldHud& built, worldmap::WorldMiniMap* miniMap)
{
    interfaces::WorldMapScreen* screen = built.hud ? built.hud->worldMapScreen.get() : nullptr;
    if (!screen || !miniMap)
        return;
    platform::Ref<worldmap::WorldMiniMap> source(miniMap);
    platform::Ref<interfaces::WorldMapScreen> shown(screen);
    // The mini map makes its material when the world is drawn, after the scene is built.
    screen->renderMiniMap = [source, shown] {
        worldmap::WorldMiniMap* map = source.get();
        if (!map)
            return;
        if (interfaces::WorldMapScreen* target = shown.get())
            target->SetMapMaterial(map->mapMaterial);
        map->Render();
    };
}

void ShowTreasureMap(const WorldHud& built, worldmap::TreasureMap* treasureMap)
{
    interfaces::ArtifactMapScreen* screen = built.hud ? built.hud->artifactMapScreen.get() : nullptr;
    // The material is the treasure map's from its creation; its picture and mask come when the scenario starts it.
    if (screen && treasureMap)
        screen->SetMapMaterial(treasureMap->mapMaterial);
}

} // namespace content
