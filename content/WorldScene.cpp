#include "content/WorldScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "adventure/Hero.h"
#include "adventure/Scenario.h"
#include "content/InterfaceSounds.h"
#include "content/WorldArt.h"
#include "content/WorldFog.h"
#include "content/WorldHud.h"
#include "content/WorldScenario.h"
#include "content/WorldTutorial.h"
#include "foundation/SceneResources.h"
#include "foundation/Utils.h"
#include "gamedata/ScenarioResources.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"
#include "touch/InteractiveElementController.h"
#include "ui/UILayer.h"
#include "ui/UIManager.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/CameraBorder.h"
#include "worldmap/CreepRenderer.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/Road.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldView.h"

namespace content {

using platform::Node;
using platform::Vector2;
using platform::Vector3;

namespace {

// The creation values are for a view of 40 to 60 cells; what is measured in world units on the screen scales with the
// view at the default zoom, about a quarter of theirs: following clings to the hero over as much of the view.
constexpr float kGluingRange = 3.0f;
// A drag moves the map as far as the pointer, at every zoom: the world units a pixel stands for already follow the
// zoom. The pinch keeps the pace it had at the default zoom, where the drag's sensitivity was twice this.
const foundation::Interval kDragSensitivity{1.0f, 1.0f};
constexpr float kZoomSensitivityRate = 0.5f;
// A release glides only when its last step was a fling's, some five pixels a frame at the default zoom: the few
// pixels a finger or a mouse wanders during a tap must not carry the map off under the next one.
constexpr float kMinAcceleration = 0.1f;
// The HUD's mini map spans 30 cells across, as wide as the farthest view and half as wide again as the default one:
// the hero's surroundings, the sight round it a third of them.
constexpr float kMiniMapReach = 30.0f;
// Beyond the farthest view (orthographic size 11 on a 19.5:9 screen: 24 cells each way) past the border's edge.
constexpr float kGroundMargin = 32.0f;
constexpr platform::Color kSea{0.06f, 0.1f, 0.2f, 1.0f};

std::shared_ptr<platform::Mesh> UnitQuad()
{
    auto m = std::make_shared<platform::Mesh>();
    m->SetVertices({{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}});
    m->SetUVs({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

worldmap::DynamicCamera* BuildRig()
{
    Node* rig = Node::Create("Camera Rig");
    Node* lens = Node::Create("Main Camera", rig);
    // Before the nearest row: the world's art comes 0.1 towards the camera per row, and the fog in front of it all.
    lens->SetLocalPosition(Vector3(0.0f, 0.0f, -40.0f));
    auto* camera = lens->AddComponent<platform::Camera>();
    camera->isMain = true;
    camera->backgroundColor = kSea;
    camera->farClipPlane = 200.0f;
    camera->cullingMask = ~((1u << ui::UIElement::UI_LAYER) | (1u << ui::UIElement::INVISIBLE_LAYER));
    auto* dynamic = rig->AddComponent<worldmap::DynamicCamera>();
    dynamic->gameCamera = camera;
    dynamic->zoomRange = kWorldZoomRange;
    dynamic->sensitivityRange = kDragSensitivity;
    dynamic->zoomSensitivityRate = kZoomSensitivityRate;
    dynamic->minAcceleration = kMinAcceleration;
    dynamic->gluingRange = kGluingRange;
    dynamic->visionRange = kMiniMapReach;
    return dynamic;
}

// The desktop's right-button drags, in front of the map's touch layer.
void AddMousePinch(touch::InteractiveElementController* layer, worldmap::DynamicCamera* rig)
{
    Node* pinch = Node::Create("Mouse Pinch", layer->node()->parent());
    auto* mouse = pinch->AddComponent<MousePinch>();
    mouse->touchLayer = layer;
    mouse->rig = rig;
    pinch->SetLocalPosition(layer->node()->localPosition() + Vector3(0.0f, 0.0f, -0.01f));
}

// Where a touch at the ray would end, walking the listeners as the interface routes it: a clear layer lets pass what
// none of its own listeners takes, every other listener that contains the ray takes it.
enum class Reach
{
    Passes,
    Taken,
    Target
};

Reach Reaches(const ui::UIListenerList& listeners, const platform::Ray& ray, const ui::UIEventListener* target)
{
    for (int i = 0; i < listeners.count(); ++i) {
        ui::UIEventListener* listener = listeners.at(i);
        if (!listener->Contains(ray))
            continue;
        if (listener == target)
            return Reach::Target;
        auto* layer = dynamic_cast<ui::UILayer*>(listener);
        if (!layer)
            return Reach::Taken;
        const Reach inside = Reaches(layer->listenerList(), ray, target);
        if (inside != Reach::Passes || !layer->clear)
            return inside == Reach::Passes ? Reach::Taken : inside;
    }
    return Reach::Passes;
}

worldmap::WorldView* BuildView(Node* parent)
{
    Node* node = Node::Create("World View", parent);
    auto* view = node->AddComponent<worldmap::WorldView>();
    Node* plane = Node::Create("Plane View", node);
    plane->AddComponent<platform::MeshFilter>()->SetSharedMesh(UnitQuad());
    view->viewMaterial = std::make_shared<platform::Material>("Unlit/Texture");
    plane->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(view->viewMaterial);
    plane->SetActive(false);
    view->planeView = plane;
    return view;
}

worldmap::WorldMap* BuildMap(worldmap::WorldView*& view)
{
    Node* node = Node::Create("World Map");
    auto* landscape = node->AddComponent<worldgen::LandscapeGenerator>();
    if (const platform::LoadResult loaded = landscape->Load("data/landscape"); !loaded)
        for (const platform::LoadError& error : loaded.errors())
            platform::Log(error.ToString());
    auto* generator = node->AddComponent<worldgen::WorldGenerator>();
    generator->landscapeGenerator = landscape;
    auto* map = node->AddComponent<worldmap::WorldMap>();
    map->generator = generator;
    Node* art = Node::Create("Map Renderer", node);
    auto* renderer = art->AddComponent<worldmap::MapRenderer>();
    auto* creep = art->AddComponent<worldmap::CreepRenderer>();
    auto* roads = art->AddComponent<worldmap::RoadManager>();
    roads->worldMap = map;
    renderer->creepRenderer = creep;
    renderer->batchRegions = true;
    SetUpWorldArt(*renderer, *creep, *roads);
    map->mapRenderer = renderer;
    for (const std::string& name : worldgen::MapTemplate::Names()) {
        auto* mapTemplate = Node::Create("Map Template " + name, node)->AddComponent<worldgen::MapTemplate>();
        if (const platform::LoadResult loaded = mapTemplate->Load(name); !loaded) {
            for (const platform::LoadError& error : loaded.errors())
                platform::Log(error.ToString());
            continue;
        }
        map->mapTemplates.emplace_back(mapTemplate);
    }
    view = BuildView(node);
    map->worldView = view;
    // The demonstration picture stays for development; the renderer draws the world.
    map->demoView = false;
    return map;
}

} // namespace

std::vector<platform::SceneManager::BuildStep> WorldSceneSteps()
{
    // What one step leaves for the next; the first step of each load starts afresh.
    struct Built
    {
        worldmap::DynamicCamera* rig = nullptr;
        WorldHud interface;
        worldmap::WorldView* view = nullptr;
        worldmap::WorldMap* map = nullptr;
    };
    auto built = std::make_shared<Built>();
    return {
        [built](platform::Scene& scene) {
            *built = Built();
            // Only the way back from a battle is spread, behind the battle's loading screen: from the menu the world
            // comes in the frame it always did, so that a new game's scenario starts where it did on the rules' stream.
            if (platform::SceneManager::activeSceneName() != "Battle")
                scene.BuildTheRestAtOnce();
            // A battle comes back to this world: its pictures and sounds stay on the device meanwhile.
            scene.KeepAssetsThrough("Battle");
            // The pool the fog's dispersal, the splashes and the portal come from.
            Node::Create("SceneResources")->AddComponent<foundation::SceneResources>();
            // Before the rig, which looks for it as it wakes.
            Node::Create("Camera Border")->AddComponent<worldmap::CameraBorder>();
            built->rig = BuildRig();
            built->interface = BuildWorldHud(scene);
        },
        [built](platform::Scene&) {
            AddMousePinch(built->interface.touchLayer, built->rig);
            built->map = BuildMap(built->view);
        },
        [built](platform::Scene&) {
            touch::InteractiveElementController* layer = built->interface.touchLayer;
            const WorldFogObjects fog = AddWorldFog(built->map, built->rig, layer);
            ShowWorldMiniMap(built->interface, fog.worldMiniMap);
            ShowTreasureMap(built->interface, fog.treasureMap);
            auto* ground = Node::Create("Ground")->AddComponent<platform::RectCollider>();
            ground->node()->SetLocalPosition(Vector3(0.0f, 0.0f, 1.0f));

            auto* demo = Node::Create("World")->AddComponent<WorldDemo>();
            demo->map = built->map;
            demo->view = built->view;
            demo->rig = built->rig;
            demo->touchLayer = layer;
            demo->ground = ground;
            BuildWorldScenario(built->map, built->rig, layer, fog);
        },
        [built](platform::Scene& scene) {
            ConnectWorldHud(built->interface, scene);
            AddWorldTutorial(built->interface.hud);
            AddInterfaceSounds(built->interface.hud ? built->interface.hud->node()->parent() : nullptr);
            *built = Built();
        },
    };
}

void BuildWorldScene(platform::Scene& scene)
{
    for (const platform::SceneManager::BuildStep& step : WorldSceneSteps())
        step(scene);
}

void WorldDemo::Start()
{
    worldmap::WorldMap* worldMap = map.get();
    if (!worldMap)
        return;
    // The scenario starts the world; the demonstration only fits the ground and the camera's reach to it.
    if (platform::FindFirst<adventure::Scenario>()) {
        followsScenario = true;
        const gamedata::ScenarioResources* held = gamedata::ScenarioResources::Find();
        platform::Log(held || gamedata::ScenarioResources::CheckSavedData(gamedata::ScenarioSettings::id())
                          ? "World: the saved world"
                          : "World: generating a new world");
        return;
    }
    gamedata::ScenarioResources* held = gamedata::ScenarioResources::Find();
    if (!held)
        held = gamedata::ScenarioResources::Instantiate();
    if (!held)
        held = Node::Create(gamedata::ScenarioResources::TEMPLATE_NAME)->AddComponent<gamedata::ScenarioResources>();
    resources = held;
    if (worldmap::DynamicCamera* camera = rig.get())
        camera->SetElementController(touchLayer.get());

    if (held->hasSavedData() && held->Load()) {
        platform::Log("World: the saved world");
        worldMap->Load(held);
        OnWorldReady();
        return;
    }
    platform::Log("World: generating a new world");
    if (worldgen::WorldGenerator* generator = worldMap->generator.get())
        generator->onProgressUpdated.Add(this, [this](worldgen::WorldGenerator*, float p) { OnProgress(p); });
    platform::Ref<WorldDemo> self(this);
    worldMap->Generate(held, [self] {
        if (WorldDemo* demo = self.get())
            demo->OnWorldReady();
    });
}

// After the updates, so that the ground and the camera are fitted in the frame the scenario puts the hero in.
void WorldDemo::LateUpdate()
{
    worldmap::WorldMap* worldMap = map.get();
    if (!followsScenario || isReady || !worldMap || !worldMap->pathfinder() || !worldMap->resources)
        return;
    // The map is ready a frame before the scenario puts the hero in it, whom the camera must find.
    if (const adventure::Scenario* scenario = adventure::Scenario::Find(); scenario && scenario->startPending())
        return;
    resources = worldMap->resources;
    OnWorldReady();
}

void WorldDemo::OnProgress(float progress)
{
    const int32_t quarter = static_cast<int32_t>(std::floor(progress * 4.0f));
    if (quarter <= reportedQuarter)
        return;
    reportedQuarter = quarter;
    platform::Log("World: generated " + platform::FormatInt(quarter * 25) + "%");
}

void WorldDemo::OnWorldReady()
{
    const worldgen::WorldMapData& data = resources->worldMapData;
    if (worldmap::WorldMap* worldMap = map.get()) {
        // The scenario renders the world it starts.
        if (!followsScenario)
            worldMap->RenderWorld();
        worldmap::MapRenderer* renderer = worldMap->mapRenderer.get();
        LaySea(worldMap->node(), data.width, data.height, kGroundMargin,
               renderer ? BorderMaterial(*renderer) : nullptr);
    }
    const float w = static_cast<float>(data.width);
    const float h = static_cast<float>(data.height);
    // The cells' squares: cell (x, y) spans x - 0.5 .. x + 0.5 and -y - 0.5 .. -y + 0.5.
    const platform::Rect cells{-0.5f, 0.5f - h, w, h};
    const Vector3 centre(cells.center(), 0.0f);
    if (worldmap::DynamicCamera* camera = rig.get()) {
        if (worldmap::CameraBorder* border = camera->border())
            border->worldRect = cells;
        // A hero in the world has had the border fitted round the cells its fog revealed, which the view, a dozen
        // cells across, must not leave; without one, the whole map until the hero's fog narrows it.
        const adventure::Hero* hero = followsScenario ? platform::FindFirst<adventure::Hero>() : nullptr;
        if (!hero)
            camera->SetBorderRect(platform::Rect{cells.x, cells.yMax(), w, h});
        camera->MoveTo(hero ? const_cast<adventure::Hero*>(hero)->position() : centre, false);
    }
    if (platform::RectCollider* collider = ground.get()) {
        collider->node()->SetLocalPosition(Vector3(centre.x, centre.y, 1.0f));
        collider->size = Vector2(w + 2.0f * kGroundMargin, h + 2.0f * kGroundMargin);
    }
    isReady = true;
    platform::Log("World: " + platform::FormatInt(data.width) + " x " + platform::FormatInt(data.height) +
                  " cells shown");
}

void MousePinch::Update()
{
    const float notches = platform::Input::mouseWheel();
    if (notches == 0.0f || platform::Application::isTouchMode() || !show())
        return;
    touch::InteractiveElementController* layer = touchLayer.get();
    if (!layer || layer->disable || !PointerOnTheMap())
        return;
    const Vector3 pointer = platform::Input::mousePosition();
    worldmap::DynamicCamera* camera = rig.get();
    platform::Camera* lens = camera ? camera->gameCamera.get() : nullptr;
    const Vector3 under = lens ? lens->ScreenToWorldPoint(pointer) : Vector3(0.0f);
    layer->OnZoom(notches * kWheelNotch * static_cast<float>(platform::Screen::height()));
    // About the pointer: what was under it stays there.
    if (lens)
        camera->HoldUnder(Vector2(pointer.x, pointer.y), under);
}

bool MousePinch::PointerOnTheMap() const
{
    const platform::Camera* world = platform::Camera::main();
    ui::UIManager* manager = ui::UIManager::current();
    platform::Camera* interface = manager ? manager->uiCamera.get() : nullptr;
    if (!world || !interface)
        return false;
    const Vector3 pointer = platform::Input::mousePosition();
    if (!world->pixelRect().Contains(Vector2(pointer.x, pointer.y)))
        return false;
    return Reaches(manager->listenerList(), interface->ScreenPointToRay(pointer), this) == Reach::Target;
}

bool MousePinch::SetEvent(const ui::UITouch& touch)
{
    if (platform::Application::isTouchMode() || touch.id != kRightButton)
        return false;
    touch::InteractiveElementController* layer = touchLayer.get();
    if (touch.phase != platform::TouchPhase::Began && layer && !layer->disable)
        layer->OnZoom(touch.screenPosition.y - last.y);
    last = touch.screenPosition;
    return true;
}

} // namespace content
