/*
 * Builds a small playable world in code so that tests can start, leave, kill and resume a scenario
 * without shipped scenes. SetUp only registers node templates, scene builders and a scenario
 * generator; nothing is built until LoadScene or LoadWorld asks for a scene. The World builder
 * then wires the map, clock, spawner, controllers and player to one Scenario, and the generator
 * fills its records with a capital, one treasure and one gang. The remaining methods step the
 * engine by hand until the state a test waits for is reached.
 */
#include "tests/adventure/ScenarioFixture.h"

#include "tests/adventure/PlayerControllerHud.h"
#include "ui/UIContainer.h"
#include "ui/UIProgressBar.h"
#include "ui/UIText.h"

#include <memory>

#include "adventure/Capital.h"
#include "adventure/Treasure.h"
#include "gamedata/ScenarioSettings.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "tests/support/WorldFixtures.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/ElementsSpawner.h"

namespace adventure_testing {

namespace {

// A bare loading screen: its label and bar keep what they are shown.
interfaces::LoadingScreen* LoadingScreen(const std::string& name)
{
    auto* screen = platform::Node::Create(name)->AddComponent<interfaces::LoadingScreen>();
    screen->view = screen->node()->AddComponent<ui::UIContainer>();
    screen->textLabel = BareLabel(screen->node(), "Text");
    screen->progressBar = platform::Node::Create("Bar", screen->node())->AddComponent<ui::UIProgressBar>();
    return screen;
}

} // namespace

namespace {

// Makes a node carrying one element component. Types derived from Unit also get a Movement on the
// same node; the test is if constexpr so that the assignment is not compiled for element types
// without a movement member.
template <class T> platform::Node* ElementTemplate(const char* name)
{
    platform::Node* root = platform::Node::Create(name);
    T* element = root->AddComponent<T>();
    if constexpr (std::is_base_of_v<gamedata::Unit, T>)
        element->movement = root->AddComponent<grid::Movement>();
    return root;
}

platform::Node* ShipTemplate()
{
    platform::Node* root = platform::Node::Create("Ship");
    auto* ship = root->AddComponent<worldmap::Ship>();
    ship->movement = root->AddComponent<grid::Movement>();
    // The cargo is a child node, so it can be switched or moved apart from the ship itself.
    ship->cargo = platform::Node::Create("Cargo", root);
    return root;
}

platform::Node* HeroTemplate()
{
    platform::Node* root = platform::Node::Create("Knight");
    auto* hero = root->AddComponent<adventure::Hero>();
    hero->movement = root->AddComponent<grid::Movement>();
    hero->movement->speed = 4.0f;
    // The view sits on a child node but shares the hero's Movement, so the model follows the same
    // motion as the hero and has none of its own.
    platform::Node* model = platform::Node::Create("View", root);
    auto* view = model->AddComponent<adventure::HeroView>();
    view->movement = hero->movement;
    hero->view = view;
    return root;
}

// The first ground cells of the world in row order, skipping the capital's spawn cell.
std::vector<Point> GroundCells(const worldgen::WorldMapData& world, size_t count)
{
    std::vector<Point> cells;
    const Point spawn = world.GetCapitalSpawnPoint();
    // Both loops test the count, so the scan stops as soon as enough cells are found. A small or
    // crowded world can give fewer than asked, which callers must check before indexing.
    for (int32_t y = 0; y < world.height && cells.size() < count; ++y)
        for (int32_t x = 0; x < world.width && cells.size() < count; ++x)
            if (world.GetTile(x, y) == worldgen::WorldGenerator::GROUND && world.GetElement(x, y) == 0 &&
                !(x == spawn.x && y == spawn.y))
                cells.push_back({x, y});
    return cells;
}

} // namespace

// The base class sets the engine up first, and the registrations go on top of it. Templates must
// be registered before World is loaded, since its builder loads several of them by name.
void ScenarioTest::SetUp()
{
    EngineTest::SetUp();
    platform::Resources::RegisterTemplate("ScenarioResources", [] {
        platform::Node* root = platform::Node::Create("ScenarioResources");
        root->AddComponent<gamedata::ScenarioResources>();
        return root;
    });
    platform::Resources::RegisterTemplate("Knight", HeroTemplate);
    platform::Resources::RegisterTemplate("Capital", [] { return ElementTemplate<adventure::Capital>("Capital"); });
    platform::Resources::RegisterTemplate("Chest", [] { return ElementTemplate<adventure::Chest>("Chest"); });
    platform::Resources::RegisterTemplate("Barrel", [] { return ElementTemplate<adventure::Barrel>("Barrel"); });
    platform::Resources::RegisterTemplate("Bandit", [] { return ElementTemplate<adventure::Bandit>("Bandit"); });
    platform::Resources::RegisterTemplate("ShipTemplate", ShipTemplate);
    // Empty scenes, so that the scenario can leave the world for a battle, the ending or the menu
    // and a test can see which one became active.
    for (const char* name : {"Battle", "Final", "Menu"})
        platform::SceneManager::Register(name, [](platform::Scene&) {});
    // Runs at each load of World and reads daysLimits, saveEnabled and afterScenarioStart through
    // the fixture. A test can therefore set them after SetUp, or change them between two loads.
    platform::SceneManager::Register("World", [this](platform::Scene&) {
        platform::Node* mapNode = platform::Node::Create("Map");
        auto* map = mapNode->AddComponent<worldmap::WorldMap>();
        map->mapRenderer = mapNode->AddComponent<worldmap::MapRenderer>();
        map->generator = testing_support::MakeWorldGenerator();
        map->mapTemplates = {testing_support::MakeSmallMapTemplate()};
        platform::Node* movers = platform::Node::Create("Movers");
        // The movers get the same map as the scenario below; with a different one, units would
        // walk on a grid the scenario does not know.
        movers->AddComponent<grid::MovementManager>()->map = map;

        platform::Node* world = platform::Node::Create("World");
        auto* setting = world->AddComponent<foundation::GameplaySetting>();
        auto* clock = world->AddComponent<worldmap::WorldTimeEngine>();
        auto* spawner = world->AddComponent<worldmap::ElementsSpawner>();
        // Pairs each template's element with a root node of its own, named with an added s, such
        // as Chests for Chest.
        for (const char* name : {"Capital", "Chest", "Barrel", "Bandit", "ShipTemplate"}) {
            platform::Node* root = platform::Node::Create(std::string(name) + "s");
            spawner->elements.push_back(
                {platform::Resources::Load(name)->GetComponent<gamedata::InteractiveElement>(), root});
        }
        auto* scenarioObject = world->AddComponent<adventure::Scenario>();
        scenarioObject->map = map;
        scenarioObject->timeEngine = clock;
        scenarioObject->gameplaySetting = setting;
        scenarioObject->elementsSpawner = spawner;
        scenarioObject->villainsController = world->AddComponent<adventure::VillainsController>();
        scenarioObject->rewardController = world->AddComponent<adventure::RewardController>();
        scenarioObject->newsController = world->AddComponent<adventure::NewsController>();
        scenarioObject->questsController = world->AddComponent<adventure::QuestsController>();
        scenarioObject->loadingScreen = LoadingScreen("LoadingScreen");
        scenarioObject->localLoadingScreen = LoadingScreen("LocalLoadingScreen");
        // A configuration made here gives the test control of the day limits without reading a
        // scenario asset.
        auto configuration = std::make_shared<gamedata::ScenarioConfiguration>();
        configuration->daysLimits = daysLimits;
        scenarioObject->configuration = configuration;
        scenarioObject->save = saveEnabled;

        platform::Node* playerNode = platform::Node::Create("Player");
        auto* controller = playerNode->AddComponent<adventure::PlayerController>();
        auto* heroes = playerNode->AddComponent<adventure::HeroController>();
        controller->dataProvider = playerNode->AddComponent<gamedata::PlayerDataProvider>();
        controller->heroController = heroes;
        controller->hud = BuildBareHud();
        scenarioObject->playerController = controller;
        heroes->heroTemplates.push_back(platform::Resources::Load("Knight")->GetComponent<adventure::Hero>());
        // Last, so that its first frame follows the scenario's.
        platform::Node::Create("Probe")->AddComponent<StartProbe>()->onStart = [this] {
            // Looked up when the probe starts and not when the scene is built; an empty callback
            // is skipped, as calling an empty std::function would throw.
            if (afterScenarioStart)
                afterScenarioStart();
        };
    });
    // The generator is set on the class and not on one scenario, so it also serves the new
    // Scenario object made by each later load of World.
    adventure::Scenario::SetGenerator([this](adventure::Scenario& scenario) {
        // Counted before anything can fail, so a test can tell a newly generated world from one
        // restored from its records, and failed attempts count too.
        ++generated;
        gamedata::ScenarioResources* records = scenario.holder();
        const worldgen::WorldMapData& world = records->worldMapData;
        const std::vector<Point> cells = GroundCells(world, 2);
        // Without a capital or two free cells the generator reports failure before it has added
        // anything to the scenario data.
        if (!world.capital || cells.size() < 2)
            return false;
        gamedata::ScenarioData& data = records->scenarioData;
        data.AddCapital(world.capital->x, world.capital->y, "Hingham");
        // The first free cell holds the treasure and the second the gang, so the two never share a
        // cell.
        data.AddNewTreasure(cells[0].x, cells[0].y, 1);
        data.AddNewGang(cells[1].x, cells[1].y, 1, 50, gamedata::ScenarioData::Gang::Kind::Bandit, 0);
        return true;
    });
}

bool ScenarioTest::started()
{
    // Started once the player's screens are open over the world.
    const adventure::Scenario* owner = scenario();
    // The hero alone is not enough, because it can exist while screens are still waiting to open.
    // The scenario pointer is tested before it is used, so this is also valid in scenes that have
    // no scenario.
    return hero() != nullptr && owner && !owner->screensPending();
}

void ScenarioTest::LoadScene(const std::string& name)
{
    platform::SceneManager::LoadScene(name);
    // A step of zero seconds lets the engine process the load without moving any game clock
    // forward.
    platform::Engine::Step(0.0f);
}

void ScenarioTest::LoadWorld(bool wait)
{
    LoadScene("World");
    // One ordinary frame starts the scene. With wait false the method stops here, so a test can
    // watch the rest of the start frame by frame.
    platform::Engine::Step(0.02f);
    // The wait also ends when another scene begins to load, since a scenario that leaves the world
    // straight away would never count as started.
    if (wait)
        testing_support::PumpUntil([this] { return started() || platform::SceneManager::IsLoading(); });
}

bool ScenarioTest::WaitForScene(const std::string& name, int frames)
{
    for (int i = 0; i < frames; ++i) {
        // The name must match and no load may be running, so a scene that is about to be replaced
        // is not accepted. The check comes before the step, so a scene that is already active
        // costs no frame. Each frame is 0.02 seconds, so 50 frames wait for one second of game
        // time.
        if (platform::SceneManager::activeSceneName() == name && !platform::SceneManager::IsLoading())
            return true;
        platform::Engine::Step(0.02f);
    }
    return false;
}

// Imitates the process dying and starting again. The settings store is killed before the engine is
// reset, so the teardown comes after the kill and not before it as in an orderly exit. Loading the
// Test scene leaves the world closed until the test loads it again.
void ScenarioTest::Kill()
{
    platform::Settings().SimulateKill();
    platform::Engine::Reset();
    LoadScene("Test");
}

// The keys of the map, scenario and battle records, gathered here so that tests can check or clear
// all three together.
std::vector<std::string> ScenarioTest::RecordKeys()
{
    return {gamedata::ScenarioResources::MAP_DATA_KEY(), gamedata::ScenarioResources::SCENARIO_DATA_KEY(),
            gamedata::ScenarioResources::BATTLE_DATA_KEY()};
}

} // namespace adventure_testing
