#include "content/BattleHud.h"

#include <memory>

#include "foundation/MeshEditor.h"
#include "interfaces/InfoIndicator.h"
#include "interfaces/PlayerBattleScreen.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Render.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "screens/ScreensBuilder.h"
#include "touch/InteractiveElementController.h"
#include "ui/DynamicCircleBar.h"
#include "ui/UIContainer.h"
#include "ui/UILayer.h"
#include "ui/UIMessageDialog.h"

namespace content {

using platform::Node;
using platform::Vector2;
using platform::Vector3;
using L = screens::ScreensLayout;

namespace {

// Behind every screen: the screens try a touch first and leave the rest to the field.
constexpr float kTouchLayerDepth = 9.9f;
constexpr float kTouchArea = 8192.0f;
// The long-tap ring over a squad, in world units, in front of the squads and their labels.
constexpr float kRingRadius = 0.42f;
constexpr float kRingWidth = 0.09f;
constexpr Vector3 kRingOffset{0.0f, 0.35f, -2.0f};

// The bar's buttons stand on a strip pinned to the bottom edge. Touches reach a button only through a source on its
// parent, so the strip becomes a clear layer of the command screen when it is not one yet.
void PassTouchesToTheBar(interfaces::PlayerBattleScreen& command)
{
    ui::UIButton* defence = command.defenceButton.get();
    Node* strip = defence ? defence->node()->parent() : nullptr;
    if (!strip || strip == command.node())
        return;
    for (int i = 0; i < strip->componentCount(); ++i)
        if (dynamic_cast<ui::UIEventSource*>(strip->component(i)))
            return;
    strip->SetActive(false);
    auto* layer = strip->AddComponent<ui::UILayer>();
    layer->clear = true;
    layer->size = Vector2(3.0f * L::kCommandStep + 60.0f, L::kCommandButton.y + 16.0f);
    strip->SetActive(true);
}

interfaces::InfoIndicator* BuildInfoIndicator()
{
    Node* root = Node::Create("InfoIndicator");
    root->SetActive(false);
    auto* indicator = root->AddComponent<interfaces::InfoIndicator>();
    Node* ringNode = Node::Create("Ring", root);
    ringNode->SetLocalPosition(kRingOffset);
    ringNode->AddComponent<platform::MeshFilter>();
    auto* renderer = ringNode->AddComponent<platform::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<platform::Material>("Unlit/Transparent"));
    auto* ring = ringNode->AddComponent<ui::DynamicCircleBar>();
    ring->barRenderer = renderer;
    ring->radius = kRingRadius;
    ring->height = kRingWidth;
    ring->segments = 32;
    ring->firstColor = platform::Color{0.1f, 0.1f, 0.12f, 0.55f};
    ring->secondColor = L::kGold;
    indicator->progressBar = ring;
    indicator->autoHideDelay = 0.5f;
    root->SetActive(true);
    ring->SetVisible(false);
    return indicator;
}

} // namespace

BattleHud BuildBattleHud(platform::Scene& scene, platform::Camera* battleCamera)
{
    screens::ScreensBuilder b;
    b.MakeInterface();
    // While the scene is being built its cameras are not on yet, so the builder brings a main camera of its own: the
    // battle's is the one.
    for (int i = scene.rootCount() - 1; i >= 0; --i)
        if (Node* n = scene.root(i))
            if (auto* camera = n->GetComponent<platform::Camera>(); camera && camera != battleCamera && camera->isMain)
                platform::Destroy(n);
    BattleHud hud;
    hud.root = b.root();
    hud.loading = b.MakeLoadingScreen();
    hud.statistics = b.MakeStatisticsScreen();
    hud.command = b.MakeBattleScreens();
    PassTouchesToTheBar(*hud.command);
    if (interfaces::BattleScreen* passive = hud.command->battleScreen.get())
        // The auto-hiding notice of the command bar ("no targets for this spell"), under the passive state, which
        // every battle state shows.
        if (Node* message = b.ReadPart("BattleMessage", passive->node())) {
            hud.command->messageDialog = message->GetComponent<ui::UIMessageDialog>();
            hud.command->messageDialog->SetShow(false);
        }

    Node* layerNode = Node::Create("Touch Layer", b.root());
    layerNode->SetLocalPosition(Vector3(0.0f, 0.0f, kTouchLayerDepth));
    hud.touchLayer = layerNode->AddComponent<touch::InteractiveElementController>();
    hud.touchLayer->size = Vector2(kTouchArea);
    hud.touchLayer->enableLongTap = true;
    hud.command->elementsController = hud.touchLayer;

    hud.infoIndicator = BuildInfoIndicator();
    return hud;
}

} // namespace content
