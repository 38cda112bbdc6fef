#include "content/WorldHud.h"

#include <string>

#include "foundation/MeshEditor.h"
#include "interfaces/InfoIndicator.h"
#include "platform/Renderers.h"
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
// The HUD's pop-ups stand this much in front of the HUD, before the modal screens, whatever the HUD's own depth.
constexpr float kPopUpDepth = 4.0f - L::kHudDepth;
constexpr float kDetailsDepth = 4.5f - L::kHudDepth;
// The long-tap ring in world units (a cell is one): a little wider than a cell, and towards the camera from the
// element's point past the art of the rows in front of it, which comes 0.1 nearer a row.
constexpr float kRingRadius = 0.6f;
constexpr float kRingWidth = 0.16f;
constexpr float kRingLift = -3.0f;

Node* UiNode(const std::string& name, Node* parent, Vector3 at)
{
    Node* n = Node::Create(name, parent);
    n->SetActive(false);
    n->SetLocalPosition(at);
    n->SetLayer(ui::UIElement::UI_LAYER);
    return n;
}

// The pop-ups are the HUD's: they stand from its origin, which the bar's Init puts at the middle of the map's part of
// the display, and they show only while the HUD does.
ui::UIMessageDialog* MessageView(screens::ScreensBuilder& b, Node* hud)
{
    // Over the map's upper middle.
    Node* n = UiNode("MessageView", hud, Vector3(0.0f, 200.0f, kPopUpDepth));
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

ui::UIReportDialog* ReportView(screens::ScreensBuilder& b, Node* hud)
{
    Node* n = UiNode("ReportView", hud, Vector3(0.0f, 150.0f, kPopUpDepth));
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

// The details bubble. The title and its rule are one group that each form places: the rule keeps its distance
// under the title, and the content stands under the rule with the frame round them all.
ui::UIDetailsDialog* DetailsView(screens::ScreensBuilder& b, screens::HUD* hud)
{
    Node* n = UiNode("DetailsView", hud->node(), Vector3(0.0f, 0.0f, kDetailsDepth));
    auto* details = n->AddComponent<ui::UIDetailsDialog>();
    details->controlBar = hud->controlBar;
    details->separatorOffset = 2.0f * L::kDetailsSide;
    details->borderOffset = 16.0f;
    details->pointerCenterOffset = 6.0f;
    details->pointerSideOffset = 30.0f;
    details->pointerTopOffset = 6.0f;
    details->pointerBottomOffset = 6.0f;

    const float title = L::kBodyText;
    const float line = L::kSmallText;
    const float contentTop = L::kDetailsRule + L::kDetailsRuleToContent;
    // Frame heights: the title's top margin and half the title over its middle, the content and the bottom
    // margin under it.
    const float above = L::kDetailsTop + title * 0.5f;
    const float words = L::kSlotWordDrop + L::kSlotWord * 0.5f;
    const float unitsHeight = above + contentTop + L::kDetailsSlot.y + words + L::kDetailsBottom;
    const float textHeight = above + contentTop + line + L::kDetailsBottom;
    const float unitsTitleY = unitsHeight * 0.5f - above;
    const float textTitleY = textHeight * 0.5f - above;
    const float rowWidth = static_cast<float>(L::kDetailsSlots) * L::kDetailsSlot.x +
                           static_cast<float>(L::kDetailsSlots - 1) * L::kDetailsSlotGap;
    // The units form adds the number of its slots to the width.
    details->layouts[0] = {rowWidth + 2.0f * L::kDetailsSide - static_cast<float>(L::kDetailsSlots), unitsHeight,
                           Vector3(0.0f, unitsTitleY, 0.0f), true};
    details->layouts[1] = {2.0f * L::kDetailsTextSide, textHeight, Vector3(0.0f, textTitleY, 0.0f), true};
    details->layouts[2] = {2.0f * L::kDetailsTextSide, L::kDetailsTitleHeight, Vector3(0.0f), false};

    Node* view = UiNode("View", n, Vector3(0.0f));
    auto* container = view->AddComponent<ui::UIContainer>();
    ui::UIView* frame = b.Picture("panels/details", view, Vector3(0.0f, 0.0f, 0.5f), Vector2(200.0f, 130.0f));
    details->backgroundEditor = frame->node()->GetComponent<foundation::PlaneNineEditor>();
    ui::UIContainer* heading = b.Group(view, "Heading", Vector3(0.0f));
    details->headerView = heading;
    details->header = b.Label(heading->node(), Vector3(0.0f), title, L::kGold);
    ui::UIView* separator =
        b.Picture("separators/horizontal", heading->node(), Vector3(0.0f, -L::kDetailsRule, 0.2f), L::kDetailsRuleSize);
    details->separatorRenderer = separator->node()->GetComponent<platform::Renderer>();
    details->separatorEditor = separator->node()->GetComponent<foundation::MeshEditor>();
    details->pointerView = b.Picture("pointers/details/down", view, Vector3(0.0f, 0.0f, 0.4f));
    Node* content = UiNode("Content", view, Vector3(0.0f));
    auto* states = content->AddComponent<ui::UIIndicator>();
    const float slotsY = unitsTitleY - contentTop - L::kDetailsSlot.y * 0.5f;
    ui::UIContainer* units = b.Group(content, "Units", Vector3(0.0f, slotsY, 0.0f));
    for (int i = 0; i < L::kDetailsSlots; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(L::kDetailsSlots - 1) * 0.5f) *
                        (L::kDetailsSlot.x + L::kDetailsSlotGap);
        details->unitsSlots.emplace_back(b.WordSlot(units->node(), Vector3(x, 0.0f, 0.0f), L::kDetailsSlot));
    }
    ui::UIContainer* text = b.Group(content, "Text", Vector3(0.0f, textTitleY - contentTop - line * 0.5f, 0.0f));
    details->details = b.Label(text->node(), Vector3(0.0f), line, L::kInk);
    ui::UIContainer* titleOnly = b.Group(content, "Title", Vector3(0.0f));
    states->states = {units, text, titleOnly};
    content->SetActive(true);
    details->content = states;
    view->SetActive(true);
    details->view = container;
    details->hidden = true;
    details->SetShow(true);
    n->SetActive(true);
    return details;
}

// The ring stands in the world, drawn by the world camera, so that it stays over the element it is shown at whatever
// the camera's position and zoom: the indicator is placed at the element's world point.
screens::InfoIndicator* Indicator()
{
    Node* n = Node::Create("InfoIndicator");
    n->SetActive(false);
    auto* indicator = n->AddComponent<screens::InfoIndicator>();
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

    screens::HUD* hud = b.MakeHud();
    hud->elementsController = layer;
    platform::Ref<touch::InteractiveElementController> touches(layer);
    hud->onElementsDisable.Add([touches](screens::HUD*, bool value) {
        if (touch::InteractiveElementController* target = touches.get())
            target->disable = value;
    });
    hud->messageView = MessageView(b, hud->node());
    hud->reportView = ReportView(b, hud->node());
    hud->detailsView = DetailsView(b, hud);
    built.infoIndicator = Indicator();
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
        player->infoIndicator = built.infoIndicator;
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
