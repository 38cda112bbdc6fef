#include "content/WorldScenario.h"

#include <memory>
#include <string>

#include "adventure/Capital.h"
#include "adventure/Castle.h"
#include "adventure/Dungeon.h"
#include "adventure/FallenKnight.h"
#include "adventure/Gang.h"
#include "adventure/Hero.h"
#include "adventure/HeroController.h"
#include "adventure/HeroView.h"
#include "adventure/Morthane.h"
#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "adventure/ScenarioGenerator.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Treasure.h"
#include "adventure/Village.h"
#include "content/WorldFinalAct.h"
#include "foundation/Game.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/RulesTables.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/ElementsSpawner.h"
#include "worldmap/InteractiveElementController.h"
#include "worldmap/Pointer.h"
#include "worldmap/Ship.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldTimeEngine.h"

namespace content {

using platform::Node;
using platform::Vector3;

namespace {

// Element templates are registered apart from the models they show, which hold the plain names.
const std::string kPrefix = "WorldElement/";

// The model of that name as a child of parent; nullptr without one.
Node* AddModel(Node* parent, const std::string& model)
{
    const Node* original = platform::Resources::Load(model);
    return original ? platform::Instantiate(original, parent) : nullptr;
}

template <class T>
void RegisterElement(const std::string& name, const std::string& model,
                     grid::Movement::Type type = grid::Movement::Type::Land)
{
    platform::Resources::RegisterTemplate(kPrefix + name, [name, model, type]() {
        Node* root = Node::Create(name);
        T* element = root->AddComponent<T>();
        if constexpr (std::is_base_of_v<gamedata::Unit, T>) {
            element->movement = root->AddComponent<grid::Movement>();
            element->movement->type = type;
        }
        AddModel(root, model);
        return root;
    });
}

void RegisterShip()
{
    platform::Resources::RegisterTemplate(kPrefix + "Ship", [] {
        Node* root = Node::Create("Ship");
        auto* ship = root->AddComponent<worldmap::Ship>();
        ship->movement = root->AddComponent<grid::Movement>();
        ship->movement->speed = 2.0f;
        Node* viewNode = Node::Create("View", root);
        auto* view = viewNode->AddComponent<worldmap::ShipView>();
        view->movement = ship->movement;
        view->audioSource = viewNode->AddComponent<platform::AudioSource>();
        ship->view = view;
        if (Node* model = AddModel(viewNode, "Ship"))
            view->shipRenderer = model->GetComponentInChildren<platform::MeshRenderer>(true);
        ship->cargo = Node::Create("Cargo", root);
        return root;
    });
}

// The hero of a character: its object name is its tag. Heroes walk two cells a second, at first at the model's
// own speed.
void RegisterHero(const std::string& character)
{
    platform::Resources::RegisterTemplate(kPrefix + character, [character] {
        Node* root = Node::Create(character);
        auto* hero = root->AddComponent<adventure::Hero>();
        hero->movement = root->AddComponent<grid::Movement>();
        hero->movement->speed = 2.0f;
        hero->movement->type = grid::Movement::Type::Land;
        Node* model = AddModel(root, character);
        if (!model)
            model = Node::Create("Model", root);
        // The action's end event reaches the view on the animator's node.
        auto* view = model->AddComponent<adventure::HeroView>();
        view->movement = hero->movement;
        view->heroAnimator = model->GetComponent<platform::Animator>();
        view->audioSource = model->AddComponent<platform::AudioSource>();
        view->modelDirection = grid::Map::Direction::Right;
        for (platform::MeshRenderer* renderer : model->GetComponentsInChildren<platform::MeshRenderer>(true))
            view->renderers.emplace_back(renderer);
        hero->view = view;
        return root;
    });
}

void RegisterTemplates()
{
    RegisterElement<adventure::Capital>("Capital", "Capital");
    RegisterElement<adventure::Town>("Town", "Town");
    RegisterElement<adventure::Castle>("Castle", "Castle");
    RegisterElement<adventure::Tavern>("Tavern", "Tavern0");
    RegisterElement<adventure::Village>("Village", "Village");
    RegisterElement<adventure::Dungeon>("Dungeon", "Dungeon");
    RegisterElement<worldmap::Pointer>("Pointer", "Pointer");
    RegisterElement<adventure::Chest>("Chest", "Chest");
    RegisterElement<adventure::Barrel>("Barrel", "Barrel");
    RegisterElement<adventure::Bandit>("Bandit", "Bandit");
    RegisterElement<adventure::Barbarian>("Barbarian", "Barbarian");
    RegisterElement<adventure::Brigand>("Brigand", "Brigand");
    RegisterElement<adventure::Pirate>("Pirate", "Pirate", grid::Movement::Type::Water);
    RegisterElement<adventure::Warlock>("Warlock", "Warlock");
    RegisterElement<adventure::FallenKnight>("FallenKnight", "FallenKnight");
    RegisterElement<adventure::Morthane>("Morthane", "Morthane");
    RegisterShip();
    RegisterHero("Knight");
    RegisterHero("Wizard");
}

} // namespace

void BuildWorldScenario(worldmap::WorldMap* map, worldmap::DynamicCamera* rig,
                        worldmap::InteractiveElementController* layer)
{
    // Registrations go with an engine reset, so they are checked for each build.
    if (!platform::Resources::HasTemplate(kPrefix + "Ship"))
        RegisterTemplates();
    Node* world = Node::Create("Scenario");
    auto* setting = world->AddComponent<foundation::GameplaySetting>();
    auto* clock = world->AddComponent<worldmap::WorldTimeEngine>();
    auto* spawner = world->AddComponent<worldmap::ElementsSpawner>();
    // Subclasses before any base: the spawner takes the first template that is of the class asked for.
    for (const char* name :
         {"Capital", "Town", "Castle", "Tavern", "Village", "Dungeon", "Pointer", "Chest", "Barrel", "Bandit",
          "Barbarian", "Brigand", "Pirate", "Warlock", "FallenKnight", "Morthane", "Ship"}) {
        const Node* original = platform::Resources::Load(kPrefix + name);
        auto* element = original ? original->GetComponent<gamedata::InteractiveElement>() : nullptr;
        if (!element)
            continue;
        spawner->elements.push_back({element, Node::Create(std::string(name) + "s")});
    }

    auto* scenario = world->AddComponent<adventure::Scenario>();
    scenario->map = map;
    scenario->timeEngine = clock;
    scenario->gameplaySetting = setting;
    scenario->elementsSpawner = spawner;
    scenario->villainsController = world->AddComponent<adventure::VillainsController>();
    scenario->populationController = world->AddComponent<gamedata::PopulationController>();
    scenario->rewardController = world->AddComponent<adventure::RewardController>();
    scenario->questsController = world->AddComponent<adventure::QuestsController>();
    scenario->newsController = world->AddComponent<adventure::NewsController>();
    if (const gamedata::RulesTables* rules = gamedata::RulesTables::current())
        scenario->configuration = rules->configuration;
    adventure::Scenario::SetGenerator([](adventure::Scenario& owner) {
        const adventure::ScenarioGenerator::Tables* tables = adventure::ScenarioGenerator::Tables::current();
        gamedata::ScenarioResources* records = owner.holder();
        worldmap::WorldMap* generated = owner.worldMap();
        gamedata::PopulationController* population = owner.populationController.get();
        // Without the authored tables (a scene built outside the game) the new scenario stays empty.
        if (!tables || !records || !generated || !population || !owner.configuration)
            return true;
        const adventure::ScenarioGenerator::Setup setup{*records,
                                                        *generated,
                                                        *owner.configuration,
                                                        *population,
                                                        *tables,
                                                        adventure::Scenario::difficulty(),
                                                        adventure::Scenario::character(),
                                                        platform::Random::Source(),
                                                        &owner,
                                                        &owner};
        return adventure::ScenarioGenerator::GenerateData(setup);
    });

    Node* playerNode = Node::Create("Player");
    auto* controller = playerNode->AddComponent<adventure::PlayerController>();
    auto* heroes = playerNode->AddComponent<adventure::HeroController>();
    controller->dataProvider = playerNode->AddComponent<gamedata::PlayerDataProvider>();
    controller->dynamicCamera = rig;
    controller->heroController = heroes;
    controller->elementsController = layer;
    scenario->playerController = controller;
    for (const char* character : {"Knight", "Wizard"})
        if (const Node* original = platform::Resources::Load(kPrefix + character))
            heroes->heroTemplates.emplace_back(original->GetComponent<adventure::Hero>());
    AddWorldFinalAct(scenario);
}

} // namespace content
