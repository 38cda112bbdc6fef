#include "tests/adventure/AdventureFixture.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "tests/support/WorldFixtures.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/MapTile.h"

namespace adventure_testing {

worldgen::WorldMapData RecordFromRows(const std::vector<std::string>& rows, const std::vector<std::string>& fogRows)
{
    const worldgen::Array2D<uint8_t> tiles = testing_support::TilesFromRows(rows);
    worldgen::WorldMapData record;
    record.width = tiles.width();
    record.height = tiles.height();
    const size_t cells = static_cast<size_t>(record.width) * static_cast<size_t>(record.height);
    record.tilesData.resize(cells);
    record.elementsData.assign(cells, 0);
    record.fogsMap.assign(cells, 0);
    record.creepsMap.assign(cells, 0);
    for (int32_t y = 0; y < record.height; ++y) {
        for (int32_t x = 0; x < record.width; ++x) {
            const size_t index = static_cast<size_t>(x + y * record.width);
            record.tilesData[index] = tiles(x, y);
            if (!fogRows.empty() && fogRows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '~')
                record.fogsMap[index] = worldgen::WorldMapData::DEFAULT_FOG;
        }
    }
    return record;
}

namespace {

bool IsLand(const worldgen::WorldMapData& record, int32_t x, int32_t y)
{
    if (!record.Contains(x, y))
        return false;
    const uint8_t tile = record.GetTile(x, y);
    return tile != worldgen::WorldGenerator::WATER && tile != worldgen::WorldGenerator::REEF;
}

} // namespace

void TileRenderer::RenderRect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    const worldgen::WorldMapData& record = map->data();
    for (int32_t x = left; x < left + width; ++x)
        for (int32_t y = top; y < top + height; ++y) {
            if (!IsLand(record, x, y))
                continue;
            platform::Node* node = platform::Node::Create("Tile", this->node());
            node->SetPosition(map->MapToWorldPoint(x, y, false));
            auto* tile = node->AddComponent<worldmap::MapTile>();
            for (int32_t dx = -1; dx <= 1; ++dx)
                for (int32_t dy = -1; dy <= 1; ++dy)
                    tile->border = tile->border || !IsLand(record, x + dx, y + dy);
            SetTile(x, y, tile);
        }
}

namespace {

platform::Node* BuildHeroTemplate()
{
    platform::Node* root = platform::Node::Create("Knight");
    auto* hero = root->AddComponent<adventure::Hero>();
    auto* mover = root->AddComponent<grid::Movement>();
    mover->speed = 4.0f;
    platform::Node* model = platform::Node::Create("View", root);
    auto* view = model->AddComponent<adventure::HeroView>();
    auto* body = model->AddComponent<platform::MeshRenderer>();
    view->renderers.push_back(body);
    view->heroAnimator = model->AddComponent<platform::Animator>();
    view->audioSource = model->AddComponent<platform::AudioSource>();
    view->movement = mover;
    view->modelDirection = grid::Map::Direction::Right;
    for (const char* name : {"Step0", "Step1", "Step2"}) {
        auto clip = std::make_shared<platform::AudioClip>();
        clip->name = name;
        clip->length = 0.0f;
        view->steps.push_back(clip);
    }
    hero->movement = mover;
    hero->view = view;
    return root;
}

} // namespace

void AdventureTest::MakeWorld(const std::vector<std::string>& rows, const std::vector<std::string>& fogRows)
{
    resources = platform::Node::Create("ScenarioResources")->AddComponent<gamedata::ScenarioResources>();
    resources->worldMapData = RecordFromRows(rows, fogRows);

    platform::Node* borderNode = platform::Node::Create("Border");
    border = borderNode->AddComponent<worldmap::CameraBorder>();
    border->worldRect = platform::Rect{-100.0f, -100.0f, 200.0f, 200.0f};
    platform::Node* rig = platform::Node::Create("Rig");
    rig->SetActive(false);
    platform::Node* lens = platform::Node::Create("Main Camera", rig);
    lens->SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
    lens->AddComponent<platform::Camera>()->isMain = true;
    camera = rig->AddComponent<worldmap::DynamicCamera>();
    camera->gameCamera = lens->GetComponent<platform::Camera>();
    rig->SetActive(true);

    platform::Node* mapNode = platform::Node::Create("Map");
    map = mapNode->AddComponent<worldmap::WorldMap>();
    map->mapRenderer = mapNode->AddComponent<TileRenderer>();
    platform::Node* movers = platform::Node::Create("Movers");
    movers->SetActive(false);
    manager = movers->AddComponent<grid::MovementManager>();
    manager->map = map;
    movers->SetActive(true);
    map->Load(resources);
    map->RenderWorld();

    platform::Node* world = platform::Node::Create("World");
    speedSetting = world->AddComponent<foundation::GameplaySetting>();
    clock = world->AddComponent<worldmap::WorldTimeEngine>();
    scenario = world->AddComponent<adventure::Scenario>();
    scenario->resources = resources;
    scenario->map = map;
    scenario->timeEngine = clock;
    scenario->gameplaySetting = speedSetting;
    scenario->enableLog = true;
    // The world is set up by hand here; the start sequence has tests of its own.
    scenario->SetEnabled(false);
    clock->Init(scenario);

    platform::Node* player = platform::Node::Create("Player");
    playerController = player->AddComponent<adventure::PlayerController>();
    heroController = player->AddComponent<adventure::HeroController>();
    markers = player->AddComponent<worldmap::PathRenderer>();
    platform::Node* dot = platform::Node::Create("PathPoint", player);
    dot->SetActive(false);
    markers->pointTemplate = dot->AddComponent<worldmap::PathPoint>();
    auto* provider = player->AddComponent<gamedata::PlayerDataProvider>();
    provider->Init(resources);
    playerController->dataProvider = provider;
    playerController->dynamicCamera = camera;
    playerController->heroController = heroController;
    playerController->scenario = scenario;
    scenario->playerController = playerController;
    heroController->pathRenderer = markers;
    platform::Resources::RegisterTemplate("Knight", BuildHeroTemplate);
    heroController->heroTemplates.push_back(platform::Resources::Load("Knight")->GetComponent<adventure::Hero>());
}

adventure::Hero* AdventureTest::SpawnHero(Point cell)
{
    player().SetMapLocation(cell);
    heroController->Init(playerController, At(cell));
    adventure::Hero* spawned = hero();
    if (spawned) {
        view = spawned->view.get();
        animator = view->heroAnimator.get();
        steps = view->audioSource.get();
        body = dynamic_cast<platform::MeshRenderer*>(view->renderers[0].get());
    }
    return spawned;
}

worldmap::Ship* AdventureTest::MakeShip(Point cell)
{
    platform::Node* node = platform::Node::Create("Ship");
    node->SetPosition(At(cell));
    auto* ship = node->AddComponent<worldmap::Ship>();
    ship->movement = node->AddComponent<grid::Movement>();
    ship->movement->speed = 4.0f;
    ship->cargo = platform::Node::Create("Cargo", node);
    ship->Init(scenario);
    return ship;
}

void AdventureTest::Frames(int n, float dt)
{
    for (int i = 0; i < n; ++i)
        platform::Engine::Step(dt);
}

void AdventureTest::WalkToEnd(int frames, float dt)
{
    platform::Engine::Step(dt);
    for (int i = 0; i < frames && hero()->isMoving(); ++i)
        platform::Engine::Step(dt);
}

std::vector<Point> AdventureTest::MarkerCells()
{
    std::vector<Point> cells;
    if (const auto* path = markers->path())
        for (const Vector3& point : *path)
            cells.push_back(CellOf(point));
    return cells;
}

worldmap::PathPoint::Type AdventureTest::EndMarker()
{
    const auto& shown = markers->activePoints();
    return shown.empty() || !shown.back() ? worldmap::PathPoint::Type::Point : shown.back()->type();
}

} // namespace adventure_testing
