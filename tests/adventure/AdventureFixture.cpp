/*
 * Builds by hand the scene the adventure tests play in, so that a test can start from a few rows
 * of text. MakeWorld has to come first, because the other helpers use the map, scenario and
 * controllers it stores in the fixture's pointers. SpawnHero and MakeShip then put movers on that
 * map, Frames and WalkToEnd advance the engine, and MarkerCells and EndMarker read back the path
 * that the marker renderer shows.
 */
#include "tests/adventure/AdventureFixture.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Resources.h"

namespace adventure_testing {

namespace {

// Registered in MakeWorld as the factory behind the name Knight. The hero and its view share the
// one Movement on the root, while the renderer, animator and audio source sit on the child node.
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
    // The three clips differ by name alone, so the name is what tells one step sound from another.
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
    // The rig stays inactive while it is put together and is switched on once gameCamera is set,
    // so nothing that runs on activation can meet a camera that is still null.
    rig->SetActive(false);
    platform::Node* lens = platform::Node::Create("Main Camera", rig);
    lens->SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
    lens->AddComponent<platform::Camera>()->isMain = true;
    camera = rig->AddComponent<worldmap::DynamicCamera>();
    camera->gameCamera = lens->GetComponent<platform::Camera>();
    rig->SetActive(true);

    // LoadMap takes its world from resources, so worldMapData has to be filled in before this
    // call.
    const auto loaded = testing_support::LoadMap(resources);
    map = loaded.map;
    manager = loaded.manager;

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
    // Init is handed the scenario, so it waits until the scenario has its map, resources and
    // settings.
    clock->Init(scenario);

    platform::Node* player = platform::Node::Create("Player");
    playerController = player->AddComponent<adventure::PlayerController>();
    heroController = player->AddComponent<adventure::HeroController>();
    markers = player->AddComponent<worldmap::PathRenderer>();
    platform::Node* dot = platform::Node::Create("PathPoint", player);
    // The dot is only a pattern for markers; left active, it would itself stand in the scene as
    // one.
    dot->SetActive(false);
    markers->pointTemplate = dot->AddComponent<worldmap::PathPoint>();
    auto* provider = player->AddComponent<gamedata::PlayerDataProvider>();
    provider->Init(resources);
    playerController->dataProvider = provider;
    playerController->dynamicCamera = camera;
    playerController->heroController = heroController;
    playerController->scenario = scenario;
    // Scenario and player controller point at each other, so this link can be made only after both
    // exist.
    scenario->playerController = playerController;
    heroController->pathRenderer = markers;
    // The registration must precede the Load below, which asks for the template by the same name.
    platform::Resources::RegisterTemplate("Knight", BuildHeroTemplate);
    heroController->heroTemplates.push_back(platform::Resources::Load("Knight")->GetComponent<adventure::Hero>());
}

// Returns null when Init yields no hero; the cached view, animator, steps and body then keep their
// earlier values. After a second spawn they point into the new hero.
adventure::Hero* AdventureTest::SpawnHero(Point cell)
{
    player().SetMapLocation(cell);
    heroController->Init(playerController, At(cell));
    adventure::Hero* spawned = hero();
    if (spawned) {
        view = spawned->view.get();
        animator = view->heroAnimator.get();
        steps = view->audioSource.get();
        // Index 0 exists because the template pushes its mesh renderer first. The cast would give
        // null for a renderer of another kind.
        body = dynamic_cast<platform::MeshRenderer*>(view->renderers[0].get());
    }
    return spawned;
}

// The node is placed before Init, so the ship is already on its cell when it is bound to the
// scenario. Its speed of 4 equals the hero's.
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

// Needs a spawned hero. One step runs before isMoving is first asked, so a walk that begins only
// in the next frame is not mistaken for one already over.
void AdventureTest::WalkToEnd(int frames, float dt)
{
    platform::Engine::Step(dt);
    for (int i = 0; i < frames && hero()->isMoving(); ++i)
        platform::Engine::Step(dt);
}

// Cells come in path order with repeats kept; no path gives an empty list.
std::vector<Point> AdventureTest::MarkerCells()
{
    std::vector<Point> cells;
    if (const auto* path = markers->path())
        for (const Vector3& point : *path)
            cells.push_back(CellOf(point));
    return cells;
}

// Point also stands for an empty list or a null last marker, so that answer alone does not prove
// that a marker is shown.
worldmap::PathPoint::Type AdventureTest::EndMarker()
{
    const auto& shown = markers->activePoints();
    return shown.empty() || !shown.back() ? worldmap::PathPoint::Type::Point : shown.back()->type();
}

} // namespace adventure_testing
