#include "content/FinalScene.h"

#include <cmath>
#include <string>

#include "adventure/Capital.h"
#include "adventure/Castle.h"
#include "adventure/Dungeon.h"
#include "adventure/FinalScenario.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Village.h"
#include "content/FinalArt.h"
#include "content/InterfaceSounds.h"
#include "content/WorldArt.h"
#include "content/WorldScene.h"
#include "gamedata/ScenarioResources.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/Node.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "screens/ScreensBuilder.h"
#include "ui/UIElement.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/CameraBorder.h"
#include "worldmap/CreepRenderer.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/ElementsSpawner.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/Pointer.h"
#include "worldmap/Road.h"
#include "worldmap/WorldMap.h"

namespace content {

using platform::Node;
using platform::Vector3;
using worldgen::WorldGenerator;

namespace {

const std::string kPrefix = "FinalElement/";
constexpr platform::Color kSea{0.06f, 0.1f, 0.2f, 1.0f};
// The sea reaches past the drawn piece of world on every side.
constexpr float kSeaMargin = 64.0f;
constexpr int32_t kDebugSide = 40;
// The widest display the game lays out for, 21:9.
constexpr float kWidestAspect = 21.0f / 9.0f;

// A building as scenery: its class, for the spawner, over its model.
template <class T> void RegisterScenery(const std::string& name, const std::string& model)
{
    platform::Resources::RegisterTemplate(kPrefix + name, [name, model] {
        Node* root = Node::Create(name);
        root->AddComponent<T>();
        if (const Node* original = platform::Resources::Load(model))
            platform::Instantiate(original, root);
        return root;
    });
}

void RegisterTemplates()
{
    RegisterScenery<adventure::Capital>("Capital", "Capital");
    RegisterScenery<adventure::Capital>("CapitalFallen", "CapitalFallen");
    RegisterScenery<adventure::Town>("Town", "Town");
    RegisterScenery<adventure::Castle>("Castle", "Castle");
    RegisterScenery<adventure::Tavern>("Tavern", "Tavern0");
    RegisterScenery<adventure::Village>("Village", "Village");
    RegisterScenery<adventure::Dungeon>("Dungeon", "Dungeon");
    RegisterScenery<worldmap::Pointer>("Pointer", "Pointer");
}

worldmap::DynamicCamera* BuildRig()
{
    Node::Create("Camera Border")->AddComponent<worldmap::CameraBorder>()->worldRect =
        platform::Rect{-1024.0f, -1024.0f, 2048.0f, 2048.0f};
    Node* rig = Node::Create("Camera Rig");
    Node* lens = Node::Create("Main Camera", rig);
    // Before the nearest row of the world's art, as in the World scene.
    lens->SetLocalPosition(Vector3(0.0f, 0.0f, -40.0f));
    auto* camera = lens->AddComponent<platform::Camera>();
    camera->isMain = true;
    camera->backgroundColor = kSea;
    camera->farClipPlane = 200.0f;
    camera->cullingMask = ~((1u << ui::UIElement::UI_LAYER) | (1u << ui::UIElement::INVISIBLE_LAYER));
    auto* dynamic = rig->AddComponent<worldmap::DynamicCamera>();
    dynamic->gameCamera = camera;
    // The capital as large as in the world: the piece drawn round it fills the view at the default zoom.
    dynamic->zoomRange = kWorldZoomRange;
    // A still view: nothing drags it.
    dynamic->kinetic = false;
    dynamic->disableControl = true;
    return dynamic;
}

worldmap::WorldMap* BuildMap()
{
    Node* node = Node::Create("World Map");
    auto* map = node->AddComponent<worldmap::WorldMap>();
    Node* art = Node::Create("Map Renderer", node);
    auto* renderer = art->AddComponent<worldmap::MapRenderer>();
    auto* creep = art->AddComponent<worldmap::CreepRenderer>();
    auto* roads = art->AddComponent<worldmap::RoadManager>();
    roads->worldMap = map;
    renderer->creepRenderer = creep;
    SetUpWorldArt(*renderer, *creep, *roads);
    map->mapRenderer = renderer;
    return map;
}

worldmap::ElementsSpawner* BuildSpawner()
{
    auto* spawner = Node::Create("Scenery")->AddComponent<worldmap::ElementsSpawner>();
    for (const char* name : {"Capital", "Town", "Castle", "Tavern", "Village", "Dungeon", "Pointer"}) {
        Node* original = platform::Resources::Load(kPrefix + name);
        auto* element = original ? original->GetComponent<gamedata::InteractiveElement>() : nullptr;
        if (element)
            spawner->elements.push_back({element, Node::Create(std::string(name) + "s")});
    }
    return spawner;
}

// The sea under the whole map, laid once the map knows its size.
class FinalSea final : public platform::Component
{
    PLATFORM_COMPONENT(FinalSea)
public:
    platform::Ref<worldmap::WorldMap> map;

protected:
    void Start() override
    {
        if (worldmap::WorldMap* world = map.get())
            world->onInitiated.Add(this, [this](grid::Map*) { Lay(); });
    }

private:
    void Lay()
    {
        worldmap::WorldMap* world = map.get();
        if (!world || laid)
            return;
        laid = true;
        worldmap::MapRenderer* renderer = world->mapRenderer.get();
        LaySea(world->node(), world->data().width, world->data().height, kSeaMargin,
               renderer ? BorderMaterial(*renderer) : nullptr);
    }
    bool laid = false;
};

} // namespace

void FillFinalDebugRecords(gamedata::ScenarioResources& records)
{
    worldgen::WorldMapData& world = records.worldMapData;
    world = worldgen::WorldMapData();
    world.width = world.height = kDebugSide;
    const size_t cells = static_cast<size_t>(kDebugSide * kDebugSide);
    world.tilesData.assign(cells, WorldGenerator::WATER);
    world.elementsData.assign(cells, 0);
    world.fogsMap.assign(cells, 0);
    world.creepsMap.assign(cells, 0);
    auto set = [&world](int32_t x, int32_t y, uint8_t tile) {
        world.tilesData[static_cast<size_t>(x + y * kDebugSide)] = tile;
    };
    // An island round (20, 19), a little wider than high, with woods to the north-west and rocks to the east.
    for (int32_t y = 0; y < kDebugSide; ++y)
        for (int32_t x = 0; x < kDebugSide; ++x) {
            const float dx = static_cast<float>(x - 20) / 14.0f;
            const float dy = static_cast<float>(y - 19) / 12.0f;
            if (dx * dx + dy * dy > 1.0f)
                continue;
            uint8_t tile = WorldGenerator::GROUND;
            if (x < 17 && y < 17 && (x * 7 + y * 3) % 4 != 0)
                tile = WorldGenerator::FOREST;
            else if (x > 27 && (x + y) % 3 == 0)
                tile = WorldGenerator::ROCK;
            set(x, y, tile);
        }
    for (int32_t y = 19; y <= 25; ++y)
        set(20, y, WorldGenerator::ROAD);
    for (int32_t x = 15; x <= 25; ++x)
        set(x, 25, WorldGenerator::ROAD);

    gamedata::ScenarioData& scenario = records.scenarioData;
    scenario = gamedata::ScenarioData();
    scenario.initiated = true;
    scenario.phase = gamedata::ScenarioData::Phase::Final;
    scenario.AddCapital(20, 18, "KingsCastle");
    set(20, 18, WorldGenerator::CASTLE);
    world.capital = worldgen::WorldMapData::MapElement();
    world.capital->x = 20;
    world.capital->y = 18;
    world.capital->type = WorldGenerator::CASTLE;
    scenario.AddNewTown(14, 24, "Town");
    set(14, 24, WorldGenerator::TOWN);
    scenario.AddNewCastle(27, 15, "Castle", 1, 0, 0);
    set(27, 15, WorldGenerator::CASTLE);
    scenario.AddNewTavern(13, 19, gamedata::Creature::Faction(0), 0);
    set(13, 19, WorldGenerator::TAVERN);
    scenario.AddNewVillage(26, 24, gamedata::Quest::Type::Gold, 0, 0);
    set(26, 24, WorldGenerator::VILLAGE);
    scenario.AddNewPointer(21, 26);
    set(21, 26, WorldGenerator::POINTER);

    records.battleData = gamedata::BattleData();
    records.battleData.result = gamedata::BattleData::Result::Victory;
    records.battleData.targetType = gamedata::BattleData::TargetType::Morthane;
}

void FinalDebugOutcome::Awake()
{
    if (gamedata::ScenarioResources::Find() ||
        gamedata::ScenarioResources::CheckSavedData(gamedata::ScenarioSettings::id()))
        return;
    auto* records =
        Node::Create(gamedata::ScenarioResources::TEMPLATE_NAME)->AddComponent<gamedata::ScenarioResources>();
    FillFinalDebugRecords(*records);
    debugRecords = records;
}

void FinalDebugOutcome::OnDestroy()
{
    // Made up for this scene only: the menu must not offer to go on with it.
    if (gamedata::ScenarioResources* records = debugRecords.get())
        records->Remove();
}

void FinalFireworks::Update()
{
    interfaces::FinalScreen* screen = finalScreen.get();
    Node* display = fireworks.get();
    if (!screen || !display || display->activeSelf())
        return;
    if (screen->show() && screen->contentType && screen->contentType->state == interfaces::FinalScreen::VICTORY_STATE)
        display->SetActive(true);
}

void BuildFinalScene(platform::Scene& scene)
{
    if (!platform::Resources::HasTemplate(kPrefix + "Capital"))
        RegisterTemplates();
    Node::Create("Debug Outcome")->AddComponent<FinalDebugOutcome>();
    worldmap::DynamicCamera* camera = BuildRig();
    worldmap::WorldMap* map = BuildMap();
    Node::Create("Sea")->AddComponent<FinalSea>()->map = map;

    screens::ScreensBuilder b;
    b.MakeInterface();
    // The builder brings a main camera of its own when it sees none live, and the rig's is not live yet: drawn after
    // the rig's, it would cover the capital with the sea at the map's corner.
    for (int i = scene.rootCount() - 1; i >= 0; --i)
        if (Node* stray = scene.root(i);
            stray->name() == "Main Camera" && stray->GetComponent<platform::Camera>() != camera->gameCamera.get())
            platform::Destroy(stray);
    interfaces::LoadingScreen* loading = b.MakeLoadingScreen();
    interfaces::FinalScreen* screen = b.MakeFinalScreen();

    Node* root = Node::Create("Final Scenario");
    auto* final = root->AddComponent<adventure::FinalScenario>();
    final->map = map;
    final->finalScreen = screen;
    final->loadingScreen = loading;
    final->dynamicCamera = camera;
    // The piece of world drawn round the capital covers the view of the widest display at the camera's zoom; the piece
    // reaches one cell less to the right of the capital than to its left.
    final->areaSize = static_cast<int32_t>(std::ceil(kWorldZoomRange.Lerp(0.5f) * kWidestAspect)) + 1;
    final->elementsSpawner = BuildSpawner();
    if (Node* ruin = platform::Resources::Load(kPrefix + "CapitalFallen"))
        final->fallenCapital = ruin->GetComponent<adventure::Capital>();

    // Beside the final screen on either side, over the screen's still picture of the world; behind its panel, so
    // that a burst near the panel's edge never covers what the panel shows.
    Node* fireworks = Node::Create("Fireworks", b.root());
    fireworks->SetActive(false);
    const float depth = screens::ScreensLayout::kTopDepth + 0.5f;
    for (const float side : {-1.0f, 1.0f})
        MakeFireworks(fireworks, Vector3(486.0f * side, -330.0f, depth), 45.0f, ui::UIElement::UI_LAYER)
            ->node()
            ->SetActive(true);
    auto* show = root->AddComponent<FinalFireworks>();
    show->finalScreen = screen;
    show->fireworks = fireworks;
    AddInterfaceSounds(b.root());
}

} // namespace content
