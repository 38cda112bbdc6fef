#include "content/WorldScenario.h"

#include "content/WorldFog.h"

#include <memory>
#include <optional>
#include <string>

#include "adventure/BuildingsTables.h"
#include "adventure/Capital.h"
#include "adventure/Castle.h"
#include "adventure/Dungeon.h"
#include "adventure/FallenKnight.h"
#include "adventure/Gang.h"
#include "adventure/Hero.h"
#include "adventure/HeroController.h"
#include "adventure/HeroView.h"
#include "adventure/LivingWorld.h"
#include "adventure/Morthane.h"
#include "adventure/PersonsManager.h"
#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "adventure/ScenarioGenerator.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Treasure.h"
#include "adventure/Village.h"
#include "content/ModelTemplates.h"
#include "content/WorldFinalAct.h"
#include "foundation/Achievement.h"
#include "foundation/Game.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/RulesTables.h"
#include "grid/Movement.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Curve.h"
#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "touch/InteractiveElementController.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/ElementsSpawner.h"
#include "worldmap/EnvironmentController.h"
#include "worldmap/MiniMap.h"
#include "worldmap/Pointer.h"
#include "worldmap/Sheep.h"
#include "worldmap/Ship.h"
#include "worldmap/ShipView.h"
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

// The built template of an element under its plain name: clones keep it, and it is their localisation tag.
Node* LoadElement(const std::string& name)
{
    Node* original = platform::Resources::Load(kPrefix + name);
    if (original)
        original->SetName(name);
    return original;
}

// The authored tunables of the buildings, read once per template build; a broken table is logged and leaves the
// classes' own defaults.
const adventure::BuildingsTables& Buildings()
{
    static platform::ContextSlot<std::optional<adventure::BuildingsTables>> tables;
    if (!*tables) {
        adventure::BuildingsTables read;
        if (const platform::LoadResult loaded = adventure::BuildingsTables::Load(read); !loaded)
            platform::Log(loaded.ToString());
        *tables = std::move(read);
    }
    return **tables;
}

std::shared_ptr<platform::Material> MaterialOf(const Node* model)
{
    // Only read: the search itself is not const.
    auto* renderer = model ? const_cast<Node*>(model)->GetComponentInChildren<platform::MeshRenderer>(true) : nullptr;
    return renderer ? renderer->sharedMaterial() : nullptr;
}

// The creep darkens a building towards the villains' purple. The models' looks are in their vertex colours, which a
// material cannot swap for the villain variant's, so the creeped material is the building's own, tinted.
std::shared_ptr<platform::Material> CreepedMaterialOf(const std::shared_ptr<platform::Material>& material)
{
    constexpr platform::Color kCreepTint{0.5f, 0.45f, 0.65f, 1.0f};
    auto creeped = material ? std::make_shared<platform::Material>(*material)
                            : std::make_shared<platform::Material>("Unlit/Texture");
    const platform::Color own = creeped->color();
    creeped->SetColor(platform::Color{own.r * kCreepTint.r, own.g * kCreepTint.g, own.b * kCreepTint.b, own.a});
    return creeped;
}

std::vector<platform::Ref<platform::Renderer>> RenderersOf(Node* model)
{
    std::vector<platform::Ref<platform::Renderer>> renderers;
    if (model)
        for (platform::MeshRenderer* renderer : model->GetComponentsInChildren<platform::MeshRenderer>(true))
            renderers.emplace_back(renderer);
    return renderers;
}

// What each building class takes from its model beyond the model itself: its looks and views.
// The flag shows who holds the castle in its own colour, creep or not; the rest of the model takes the creep.
void DressElement(adventure::Castle& castle, Node* model, const std::string&)
{
    Node* flag = model ? FindModelPart(model, "Flag") : nullptr;
    if (flag)
        castle.flagsRendere = flag->GetComponent<platform::MeshRenderer>();
    if (platform::Renderer* cloth = castle.flagsRendere.get())
        castle.defaultFlagMaterial = cloth->sharedMaterial();
    for (const platform::Ref<platform::Renderer>& renderer : RenderersOf(model))
        if (renderer.get() != castle.flagsRendere.get())
            castle.castleRenderers.push_back(renderer);
    castle.defaultMaterial = MaterialOf(model);
    castle.creepedMaterial = CreepedMaterialOf(castle.defaultMaterial);
}

void DressElement(adventure::Town& town, Node* model, const std::string&)
{
    if (model)
        town.townRenderer = model->GetComponentInChildren<platform::MeshRenderer>(true);
    town.defaultMaterial = MaterialOf(model);
    town.creepedMaterial = CreepedMaterialOf(town.defaultMaterial);
}

void DressElement(adventure::Village& village, Node* model, const std::string&)
{
    if (model)
        village.mainRenderer = model->GetComponentInChildren<platform::MeshRenderer>(true);
    const std::shared_ptr<platform::Material> own = MaterialOf(model);
    village.elements.push_back({RenderersOf(model), own, CreepedMaterialOf(own)});
    if (const Node* flock = LoadElement("Sheep"))
        village.sheepTemplate = flock->GetComponent<worldmap::Sheep>();
}

// One view per faction, each its own model; Init shows the tavern's.
void DressElement(adventure::Tavern& tavern, Node* model, const std::string&)
{
    Node* root = tavern.node();
    for (size_t i = 0; i < adventure::BuildingsTables::TAVERN_VIEWS_COUNT; ++i) {
        const std::string look = "Tavern" + platform::FormatInt(static_cast<int64_t>(i));
        Node* view = AddModel(root, look);
        if (!view)
            view = Node::Create(look, root);
        adventure::Tavern::View entry;
        entry.object = view;
        entry.renderer = view->GetComponentInChildren<platform::MeshRenderer>(true);
        entry.defaultMaterial = MaterialOf(view);
        entry.creepedMaterial = CreepedMaterialOf(entry.defaultMaterial);
        tavern.views.push_back(std::move(entry));
    }
}

// The intact dungeon and its ruins, once the hero has cleared it.
void DressElement(adventure::Dungeon& dungeon, Node* model, const std::string&)
{
    Node* root = dungeon.node();
    dungeon.views.emplace_back(model ? model : Node::Create("Dungeon", root));
    Node* ruins = AddModel(root, "DungeonRuins");
    if (!ruins)
        ruins = Node::Create("DungeonRuins", root);
    // Shown once the hero has cleared the dungeon.
    ruins->SetActive(false);
    dungeon.views.emplace_back(ruins);
}

// A land gang walks and gestures by its model's animations, which the view on the animator's node drives.
void DressGang(adventure::Gang& gang, Node* model)
{
    if (!model)
        return;
    auto* view = model->AddComponent<adventure::BanditView>();
    view->movement = gang.movement;
    view->banditAnimator = model->GetComponent<platform::Animator>();
    view->banditRenderer = model->GetComponentInChildren<platform::MeshRenderer>(true);
    view->audioSource = model->AddComponent<platform::AudioSource>();
    view->modelDirection = grid::Map::Direction::Right;
    gang.view = view;
}

void DressElement(adventure::Bandit& gang, Node* model, const std::string&)
{
    DressGang(gang, model);
}

void DressElement(adventure::Barbarian& gang, Node* model, const std::string&)
{
    DressGang(gang, model);
}

void DressElement(adventure::Brigand& gang, Node* model, const std::string&)
{
    DressGang(gang, model);
}

void DressElement(adventure::Warlock& gang, Node* model, const std::string&)
{
    DressGang(gang, model);
}

void DressElement(adventure::FallenKnight& knight, Node* model, const std::string&)
{
    if (!model)
        return;
    auto* view = model->AddComponent<adventure::FallenKnightView>();
    view->movement = knight.movement;
    view->knightAnimator = model->GetComponent<platform::Animator>();
    view->audioSource = model->AddComponent<platform::AudioSource>();
    view->modelDirection = grid::Map::Direction::Right;
    for (platform::MeshRenderer* renderer : model->GetComponentsInChildren<platform::MeshRenderer>(true)) {
        view->renderers.emplace_back(renderer);
        if (!view->mainRenderer)
            view->mainRenderer = renderer;
    }
    knight.view = view;
}

// The creeped signpost is its villain model, shown in place of the plain one.
void DressElement(worldmap::Pointer& pointer, Node* model, const std::string& name)
{
    pointer.defaultView = model;
    Node* creeped = AddModel(pointer.node(), name + "_villain");
    if (creeped)
        creeped->SetActive(false);
    pointer.creepedView = creeped;
}

void DressElement(adventure::Barrel& barrel, Node* model, const std::string&)
{
    if (!model)
        return;
    barrel.mainRenderer = model->GetComponentInChildren<platform::MeshRenderer>(true);
    barrel.barrelTransform = model;
    // A gentle bob on the waves, eased at both ends: a tenth of the cell at its lowest.
    barrel.floatingCurve = platform::AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.1f}, {1.0f, 0.0f}});
}

void RigShip(worldmap::ShipView& view, Node* ship, Node* model);

// A pirate gang is its ship, which rocks and faces the way it sails as the hero's does.
void DressElement(adventure::Pirate& gang, Node* model, const std::string&)
{
    if (!model)
        return;
    auto* view = model->AddComponent<worldmap::ShipView>();
    view->movement = gang.movement;
    view->shipRenderer = model->GetComponentInChildren<platform::MeshRenderer>(true);
    RigShip(*view, gang.node(), model);
    gang.view = view;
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
        Node* shown = model.empty() ? nullptr : AddModel(root, model);
        if constexpr (requires { DressElement(*element, shown, model); })
            DressElement(*element, shown, model);
        if constexpr (requires { Buildings().Apply(*element); })
            Buildings().Apply(*element);
        return root;
    });
}

// The ship's model rocks on the waves, faster under way, its sails swell and its flag waves: the parts the view
// moves are the model's own.
void RigShip(worldmap::ShipView& view, Node* ship, Node* model)
{
    // One swing to each side per period, eased at the turns.
    const platform::AnimationCurve swing({{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.75f, -1.0f}, {1.0f, 0.0f}});
    worldmap::ShipView::BoardAnimation& board = view.boardAnimation;
    board.shipTransform = ship;
    board.boardTransform = FindModelPart(model, "Board");
    board.shadowTransform = FindModelPart(model, "Shadow");
    board.sailsTransform = FindModelPart(model, "Sails");
    board.animationCurve = swing;
    board.speedRange = foundation::Interval{0.4f, 1.2f};
    board.accelerationSpeed = 2.0f;
    board.wavingVector = Vector3(0.0f, 0.03f, 0.0f);
    board.shadowVector = Vector3(0.04f, 0.0f, 0.0f);
    board.sailsVector = Vector3(0.02f, 0.0f, 0.0f);
    worldmap::ShipView::FlagAnimation& flag = view.flagAnimation;
    if (Node* cloth = FindModelPart(model, "Flag"))
        flag.points.emplace_back(cloth);
    flag.animationCurve = swing;
    flag.vector = Vector3(0.0f, 0.015f, 0.0f);
    flag.speed = 1.5f;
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
        if (Node* model = AddModel(viewNode, "Ship")) {
            view->shipRenderer = model->GetComponentInChildren<platform::MeshRenderer>(true);
            RigShip(*view, root, model);
        }
        ship->cargo = Node::Create("Cargo", root);
        return root;
    });
}

// The village's sheep: the model's root is the animal that runs among the spots, and all of its parts hide under the
// creep, the body standing for them.
void RegisterSheep()
{
    platform::Resources::RegisterTemplate(kPrefix + "Sheep", [] {
        Node* root = Node::Create("Sheep");
        auto* sheep = root->AddComponent<worldmap::Sheep>();
        Node* model = AddModel(root, "Sheep");
        if (!model)
            model = Node::Create("Model", root);
        sheep->model = model;
        sheep->animator = model->GetComponent<platform::Animator>();
        sheep->modelDirection = grid::Map::Direction::Right;
        Node* body = FindModelPart(model, "Body");
        sheep->sheepRenderer = body ? body->GetComponent<platform::MeshRenderer>() : nullptr;
        for (const platform::Ref<platform::Renderer>& part : RenderersOf(model)) {
            if (!sheep->sheepRenderer)
                sheep->sheepRenderer = part;
            else if (part.get() != sheep->sheepRenderer.get())
                sheep->renderers.push_back(part);
        }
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
    RegisterElement<adventure::Tavern>("Tavern", "");
    RegisterElement<adventure::Village>("Village", "Village");
    RegisterElement<adventure::Dungeon>("Dungeon", "Dungeon");
    RegisterElement<worldmap::Pointer>("Pointer", "Pointer");
    RegisterElement<adventure::Chest>("Chest", "Chest");
    RegisterElement<adventure::Barrel>("Barrel", "Barrel");
    RegisterElement<adventure::Bandit>("Bandit", "Bandit");
    RegisterElement<adventure::Barbarian>("Barbarian", "Barbarian");
    RegisterElement<adventure::Brigand>("Brigand", "Brigand");
    RegisterElement<adventure::Pirate>("Pirate", "PirateShip", grid::Movement::Type::Water);
    RegisterElement<adventure::Warlock>("Warlock", "Warlock");
    RegisterElement<adventure::FallenKnight>("FallenKnight", "FallenKnight");
    RegisterElement<adventure::Morthane>("Morthane", "Morthane");
    RegisterShip();
    RegisterSheep();
    RegisterHero("Knight");
    RegisterHero("Wizard");
}

} // namespace

void BuildWorldScenario(worldmap::WorldMap* map, worldmap::DynamicCamera* rig,
                        touch::InteractiveElementController* layer, const WorldFogObjects& fog)
{
    // Registrations go with an engine reset, so they are checked for each build.
    if (!platform::Resources::HasTemplate(kPrefix + "Ship"))
        RegisterTemplates();
    // One actor to a cell: the hero, the ship, the gangs, the knights and the villain hold the cells they stand on.
    Node* movers = Node::Create("Movers");
    movers->SetActive(false);
    movers->AddComponent<grid::MovementManager>()->map = map;
    movers->SetActive(true);
    Node* world = Node::Create("Scenario");
    auto* setting = world->AddComponent<foundation::GameplaySetting>();
    auto* clock = world->AddComponent<worldmap::WorldTimeEngine>();
    auto* spawner = world->AddComponent<worldmap::ElementsSpawner>();
    // Subclasses before any base: the spawner takes the first template that is of the class asked for.
    for (const char* name :
         {"Capital", "Town", "Castle", "Tavern", "Village", "Dungeon", "Pointer", "Chest", "Barrel", "Bandit",
          "Barbarian", "Brigand", "Pirate", "Warlock", "FallenKnight", "Morthane", "Ship"}) {
        const Node* original = LoadElement(name);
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
    // The fog's builder made the one with the fish's effects.
    scenario->environmentController =
        fog.environment ? fog.environment : world->AddComponent<worldmap::EnvironmentController>();
    scenario->achievementsController = foundation::AchievementsController::Load();
    scenario->treasureMap = fog.treasureMap;
    scenario->miniMap = fog.miniMap;
    scenario->worldMiniMap = fog.worldMiniMap;
    const gamedata::RulesTables* rules = gamedata::RulesTables::current();
    if (rules) {
        scenario->configuration = rules->configuration;
        rules->Apply(*scenario->populationController);
    }
    adventure::Scenario::SetGenerator([](adventure::Scenario& owner) {
        adventure::LivingWorld::Prepare(owner);
        gamedata::ScenarioResources* records = owner.holder();
        worldmap::WorldMap* generated = owner.worldMap();
        gamedata::PopulationController* population = owner.populationController.get();
        adventure::QuestsController* quests = owner.questsController.get();
        const adventure::PersonsManager* persons = adventure::PersonsManager::Find();
        // Without the authored tables (a scene built outside the game) the new scenario stays empty.
        if (!records || !generated || !population || !owner.configuration || !quests || !persons)
            return true;
        const adventure::ScenarioGenerator::Setup setup{*records,
                                                        *generated,
                                                        *owner.configuration,
                                                        *population,
                                                        *quests,
                                                        *persons,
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
    if (rules)
        controller->dataProvider->playerProgressSystem = rules->progress;
    controller->dynamicCamera = rig;
    controller->heroController = heroes;
    heroes->pathRenderer = fog.pathRenderer;
    controller->elementsController = layer;
    scenario->playerController = controller;
    for (const char* character : {"Knight", "Wizard"})
        if (const Node* original = LoadElement(character))
            heroes->heroTemplates.emplace_back(original->GetComponent<adventure::Hero>());
    auto* relay = playerNode->AddComponent<HeroSpawnRelay>();
    relay->player = controller;
    relay->fog = fog.fog;
    relay->miniMap = fog.miniMap;
    relay->environment = scenario->environmentController;
    AddWorldFinalAct(scenario);
}

void HeroSpawnRelay::Awake()
{
    if (adventure::PlayerController* p = player.get())
        p->onHeroSpawned.Add(this, &HeroSpawnRelay::OnHeroSpawned);
}

void HeroSpawnRelay::OnDestroy()
{
    if (adventure::PlayerController* p = player.get())
        p->onHeroSpawned.Remove(this, &HeroSpawnRelay::OnHeroSpawned);
    Unhook();
}

void HeroSpawnRelay::Unhook()
{
    if (adventure::Hero* h = hooked.get())
        h->onTurnStart.Remove(this, &HeroSpawnRelay::OnHeroTurnStart);
    hooked = nullptr;
}

void HeroSpawnRelay::OnHeroTurnStart(adventure::Hero* hero)
{
    if (hero && hero->movementType() == grid::Movement::Type::Water)
        if (worldmap::FogOfWar* f = fog.get())
            f->OnHeroTurnStart();
}

void HeroSpawnRelay::OnHeroSpawned(adventure::PlayerController*, adventure::Hero* hero)
{
    if (!hero)
        return;
    Unhook();
    hero->onTurnStart.Add(this, &HeroSpawnRelay::OnHeroTurnStart);
    hooked = hero;
    if (worldmap::FogOfWar* f = fog.get())
        f->OnHeroSpawned(hero);
    if (worldmap::MiniMap* m = miniMap.get())
        m->OnHeroSpawned(hero);
    if (worldmap::EnvironmentController* e = environment.get())
        e->SetHero(hero->node());
}

} // namespace content
