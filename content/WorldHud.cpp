#include "content/WorldHud.h"

#include <string>

#include "foundation/Localizator.h"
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
// The world screens stand in front of the HUD and the bar, behind the modal dialogs.
constexpr float kScreenDepth = 6.0f;
constexpr Vector2 kScreenPanel{760.0f, 520.0f};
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

// A world screen of the HUD: a shade, a panel with its caption and a close button, hidden in a state of its own
// beside the bar. What the screen shows inside the panel is its own.
template <class T> T* WorldScreen(screens::ScreensBuilder& b, const std::string& name, const char* caption)
{
    Node* n = UiNode(name, b.root(), Vector3(0.0f, 0.0f, kScreenDepth));
    auto* layer = n->AddComponent<ui::UILayer>();
    layer->size = L::kFullScreen;
    T* screen = n->AddComponent<T>();
    screen->view = layer;
    screen->rootControler = b.states();
    b.Picture("panels/details", n, Vector3(0.0f), L::kFullScreen)->SetColor(L::kShade);
    b.Picture("panels/dialog", n, Vector3(kMapCentre, 0.0f, -L::kStep), kScreenPanel);
    const float top = kScreenPanel.y * 0.5f - 10.0f;
    b.Picture("bars/header", n, Vector3(kMapCentre, top, -2.0f * L::kStep), Vector2(380.0f, 56.0f));
    ui::UIText* title = b.Label(n, Vector3(kMapCentre, top + 2.0f, -3.0f * L::kStep), L::kTitleText, L::kInk);
    title->SetText(foundation::Localizator::GetTextByTag(caption));
    if constexpr (requires { screen->closeButton; })
        screen->closeButton = b.IconButton(n, "Close", Vector3(kMapCentre + kScreenPanel.x * 0.5f - 30.0f, top, -3.0f * L::kStep),
                                           Vector2(56.0f, 56.0f), "controls/Menu");
    else if constexpr (requires { screen->doneButton; })
        screen->doneButton = b.TextButton(n, "Ok", Vector3(kMapCentre, -kScreenPanel.y * 0.5f + 50.0f, -3.0f * L::kStep));
    n->SetActive(true);
    screen->SetShow(false);
    return screen;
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
    details->separatorEditor = separator->node()->GetComponent<foundation::PlaneEditor>();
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
    screens::ControlBar* bar = hud->controlBar.get();
    auto beside = [&](ui::UIController* screen) { b.AddState(screen->node()->name(), {bar, screen}); };

    hud->heroScreen = WorldScreen<screens::HeroScreen>(b, "HeroScreen", "HudHero");
    hud->promotionScreen = WorldScreen<screens::PromotionScreen>(b, "PromotionScreen", "HudPromotion");
    hud->settingsScreen = WorldScreen<screens::SettingsScreen>(b, "SettingsScreen", "HudSettings");
    hud->worldMapScreen = WorldScreen<screens::WorldMapScreen>(b, "WorldMapScreen", "HudWorldMap");
    hud->artifactMapScreen = WorldScreen<screens::ArtifactMapScreen>(b, "ArtifactMapScreen", "HudArtifactMap");
    hud->townScreen = WorldScreen<screens::TownScreen>(b, "TownScreen", "HudTown");
    hud->castleScreen = WorldScreen<screens::CastleScreen>(b, "CastleScreen", "HudCastle");
    hud->recruitScreen = WorldScreen<screens::RecruitScreen>(b, "RecruitScreen", "HudRecruit");
    hud->questScreen = WorldScreen<screens::QuestScreen>(b, "QuestScreen", "HudQuest");
    hud->rewardScreen = WorldScreen<screens::RewardScreen>(b, "RewardScreen", "HudReward");
    hud->treasureScreen = WorldScreen<screens::TreasureScreen>(b, "TreasureScreen", "HudTreasure");
    hud->pointerScreen = WorldScreen<screens::PointerScreen>(b, "PointerScreen", "HudSignpost");
    for (ui::UIController* screen :
         {static_cast<ui::UIController*>(hud->heroScreen.get()), static_cast<ui::UIController*>(hud->promotionScreen.get()),
          static_cast<ui::UIController*>(hud->settingsScreen.get()), static_cast<ui::UIController*>(hud->worldMapScreen.get()),
          static_cast<ui::UIController*>(hud->artifactMapScreen.get()), static_cast<ui::UIController*>(hud->townScreen.get()),
          static_cast<ui::UIController*>(hud->castleScreen.get()), static_cast<ui::UIController*>(hud->recruitScreen.get()),
          static_cast<ui::UIController*>(hud->questScreen.get()), static_cast<ui::UIController*>(hud->rewardScreen.get()),
          static_cast<ui::UIController*>(hud->treasureScreen.get()), static_cast<ui::UIController*>(hud->pointerScreen.get())})
        beside(screen);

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
    Node* n = UiNode("Map", screen->node(), Vector3(kMapCentre, -20.0f, -2.0f * L::kStep));
    n->AddComponent<platform::MeshFilter>();
    auto* renderer = n->AddComponent<platform::MeshRenderer>();
    n->AddComponent<foundation::PlaneEditor>()->sizeSource = Vector2(420.0f, 420.0f);
    n->AddComponent<ui::UIView>();
    n->SetActive(true);
    // Hidden with the screen it now belongs to.
    screen->SetShow(false);
    platform::Ref<worldmap::WorldMiniMap> source(miniMap);
    platform::Ref<platform::MeshRenderer> picture(renderer);
    // The mini map makes its material when the world is drawn, after the scene is built.
    screen->renderMiniMap = [source, picture] {
        worldmap::WorldMiniMap* map = source.get();
        if (!map)
            return;
        if (platform::MeshRenderer* shown = picture.get(); shown && shown->sharedMaterial() != map->mapMaterial)
            shown->SetSharedMaterial(map->mapMaterial);
        map->Render();
    };
}

} // namespace content
