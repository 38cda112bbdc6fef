/*
 * Assembles the Battle scene in code, with both public builders ending in BuildScene and differing
 * in the debug setting and the first battle's dialog. Templates are registered first; then the
 * camera, field, cursor, pools, scenario, battle screens, two sides and squads are built in that
 * order, because each step takes pointers the earlier ones returned. The scenario is the meeting
 * point: the map, clock, commanders, spawner and configuration are all hung on it. The rules come
 * from gamedata::RulesTables::current(), and where that gives nothing the steps that need it are
 * skipped while the rest of the scene is still built.
 */
#include "content/BattleScene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleCastle.h"
#include "battle/BattleCursor.h"
#include "battle/BattleMap.h"
#include "battle/BattleScenario.h"
#include "battle/BattleTimeEngine.h"
#include "battle/BattlefieldGenerator.h"
#include "battle/Catapult.h"
#include "battle/CreatureSpawner.h"
#include "battle/EnemyBattleController.h"
#include "battle/Mount.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadLabel.h"
#include "battle/TutorialBattleController.h"
#include "content/BattleHud.h"
#include "content/BattlePersons.h"
#include "content/BattleSquads.h"
#include "content/BattleTemplates.h"
#include "content/InterfaceSounds.h"
#include "content/ModelTemplates.h"
#include "foundation/Effect.h"
#include "foundation/SceneResources.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/RulesTables.h"
#include "grid/Movement.h"
#include "interfaces/InfoIndicator.h"
#include "interfaces/LoadingScreen.h"
#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/StatisticsScreen.h"
#include "platform/Animator.h"
#include "platform/Font.h"
#include "platform/Gltf.h"
#include "platform/Log.h"
#include "platform/ModelAnimation.h"
#include "platform/Node.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "touch/InteractiveElementController.h"
#include "ui/UIController.h"
#include "ui/UISkin.h"

namespace content {

using gamedata::BattleData;
using platform::Node;
using platform::Vector2;
using platform::Vector3;

namespace {

// Both layers are bit numbers, not masks; BuildCamera shifts 1 by them to leave them out of the
// battle's view.
constexpr int kInterfaceLayer = 30;
constexpr int kHiddenLayer = 31;

// The scene's loading screen, found when the battle quits; without one the world loads at once.
class BattleLoading final : public platform::Component, public battle::BattleLoadingScreen
{
    PLATFORM_COMPONENT(BattleLoading)
public:
    BattleLoading() = default;
    // Copies the base alone, so a copy starts without a screen and looks up its own when asked to
    // show one.
    BattleLoading(const BattleLoading& other) : Component(other) {}

    // On false the callback has been dropped uncalled, so the caller has to carry on by itself; on
    // true the loading screen has taken it over.
    bool ShowLoadingScreen(std::function<void()> appeared) override
    {
        // Looked up on each call rather than when the scene is built, so the result follows
        // whatever screen exists at that moment.
        screen = ui::UIController::Find<interfaces::LoadingScreen>();
        if (!screen)
            return false;
        screen->ShowLoadingScreen(std::move(appeared), 0.0f);
        return true;
    }
    // Does nothing until ShowLoadingScreen has found a screen, so progress may be reported either
    // way.
    void SetProgress(float progress) override
    {
        if (screen)
            screen->SetProgress(progress);
    }

private:
    platform::Ref<interfaces::LoadingScreen> screen;
};

} // namespace

// The names also serve as scene names: RegisterBattleDebugScenes puts "Battle." before them, so
// changing one here renames its debug scene.
const char* BattleSceneLayout::SettingName(BattleData::Setting setting)
{
    switch (setting) {
    case BattleData::Setting::Forest:
        return "Forest";
    case BattleData::Setting::Creep:
        return "Creep";
    case BattleData::Setting::Castle:
        return "Castle";
    case BattleData::Setting::CastleCreep:
        return "CastleCreep";
    case BattleData::Setting::Dungeon:
        return "Dungeon";
    case BattleData::Setting::Ship:
        return "Ship";
    }
    // Reached by a value outside the six cases, such as a number cast to the enum; it is then
    // named as Forest.
    return "Forest";
}

namespace {

platform::Camera* BuildCamera()
{
    using L = BattleSceneLayout;
    Node* eye = Node::Create("Main Camera");
    // Smaller z is nearer the eye: the cursor stands at -0.5, the field at 0 and the landscape at
    // 2, all well inside the far plane of 100.
    eye->SetLocalPosition(Vector3(0.0f, L::kCameraHeight, -20.0f));
    auto* camera = eye->AddComponent<platform::Camera>();
    camera->isMain = true;
    camera->orthographicSize = L::kCameraSize;
    camera->farClipPlane = 100.0f;
    camera->backgroundColor = L::kBackground;
    // Clears bits 30 and 31 and keeps layers 0 to 29, giving 0x3FFFFFFF. The 1u matters: shifting
    // into bit 31 needs an unsigned value.
    camera->cullingMask = ~((1u << kInterfaceLayer) | (1u << kHiddenLayer));
    return camera;
}

battle::BattleMap* BuildField()
{
    using L = BattleSceneLayout;
    Node* field = Node::Create("BattleMap");
    field->SetLocalPosition(L::kMapPosition);
    auto* map = field->AddComponent<battle::BattleMap>();
    auto* generator = field->AddComponent<battle::BattlefieldGenerator>();
    map->generator = generator;
    // A child of the field, so the grid moves with kMapPosition.
    generator->gridRootTransform = Node::Create("Grid", field);
    // Also a child of the field, so its offset adds to the map's: -3.85 - 7.45 and 2.14 + 3.6 put
    // it at (-11.3, 5.74) in the world, at depth 2.
    Node* landscape = Node::Create("Landscape", field);
    // Behind the cells and the scenery, centred on the view; the tiles reach past the ring on every side.
    landscape->SetLocalPosition(Vector3(-7.45f, 3.6f, 2.0f));
    generator->landscapeRootTransform = landscape;
    generator->landscapeWidth = L::kLandscapeWidth;
    generator->landscapeHeight = L::kLandscapeHeight;
    // The loaded node is used directly, so "Battle.Cell" has to be registered by now; BuildScene
    // registers the battle templates before it builds the field.
    generator->cellTemplate = platform::Resources::Load("Battle.Cell")->GetComponent<battle::BattlefieldCell>();
    // Sized before the loop because each setting is dressed in place at the index of its enum
    // value; those values must therefore run from 0 without gaps.
    generator->settings.resize(kBattleSettings.size());
    for (BattleData::Setting setting : kBattleSettings)
        DressBattleSetting(generator->settings[static_cast<size_t>(setting)], setting);
    return map;
}

battle::BattleCursor* BuildCursor()
{
    // The cursor: one mesh per type, in type order, drawn in front of the squads.
    Node* cursorNode = Node::Create("BattleCursor");
    Node* cursorView = Node::Create("View", cursorNode);
    cursorView->SetLocalPosition(Vector3(0.0f, 0.0f, -0.5f));
    auto* cursor = cursorNode->AddComponent<battle::BattleCursor>();
    cursor->viewTransform = cursorView;
    cursor->meshFilter = cursorView->AddComponent<platform::MeshFilter>();
    cursor->cursorRenderer = cursorView->AddComponent<platform::MeshRenderer>();
    // The position in this list is the cursor type's index. A mesh is pushed even when the piece
    // has none, so that the later types keep their places.
    for (const char* name : {"CursorSword", "CursorArrow", "CursorBrokenArrow", "CursorWand"}) {
        BattlePiece piece = FirstBattlePiece(name);
        cursor->meshes.push_back(piece.mesh);
        // One renderer draws all four meshes, so the first piece that has a material supplies it
        // for the others as well.
        if (piece.material && !cursor->cursorRenderer->sharedMaterial())
            cursor->cursorRenderer->SetSharedMaterial(piece.material);
    }
    cursor->Hide();
    return cursor;
}

void BuildPools(battle::BattleMap* map)
{
    // The pool the fall effects and the catapult's stones come from.
    Node::Create("SceneResources")->AddComponent<foundation::SceneResources>();
    // One squad to a cell: built when the map is generated.
    Node* movers = Node::Create("Movers");
    // Switched off while the manager is added and given its map, so that by the time the node is
    // activated the map is already set.
    movers->SetActive(false);
    movers->AddComponent<grid::MovementManager>()->map = map;
    movers->SetActive(true);
}

battle::BattleScenario* BuildScenario(battle::BattleMap* map, BattleData::Setting debugSetting)
{
    // This node collects the scenario's helpers: the clock and loading component here, then the
    // tutorial and the spawner, which later steps add through scenario.node().
    Node* root = Node::Create("BattleScenario");
    auto* clock = root->AddComponent<battle::BattleTimeEngine>();
    auto* scenario = root->AddComponent<battle::BattleScenario>();
    scenario->map = map;
    scenario->timeEngine = clock;
    scenario->catapultTemplate =
        platform::Resources::Load("Battle.Catapult")->GetComponent<battle::CatapultContoller>();
    scenario->debugSetting = debugSetting;
    scenario->loadingScreen = root->AddComponent<BattleLoading>();
    return scenario;
}

// The two sides: the player's by touch (the mouse on a desktop) and the battle screens, the computer's by its own
// choice.
struct Sides
{
    battle::PlayerBattleController* player;
    battle::EnemyBattleController* enemy;
};

// Needs the finished battle screens and cursor, whose pointers it copies into the player's
// controller. Both controllers are created before either is wired, since each holds the other as
// its opponent.
Sides BuildSides(battle::BattleScenario& scenario, const BattleHud& hud, battle::BattleCursor* cursor,
                 bool firstBattleDialog)
{
    Node* root = scenario.node();
    // Lies at depth 1, between the field at 0 and the landscape at 2, and at 64 units a side
    // reaches far beyond the view.
    auto* ground = Node::Create("Ground")->AddComponent<platform::RectCollider>();
    ground->size = Vector2(64.0f);
    ground->node()->SetLocalPosition(Vector3(0.0f, 0.0f, 1.0f));
    auto* player = Node::Create("PlayerBattleController")->AddComponent<battle::PlayerBattleController>();
    auto* enemy = Node::Create("EnemyBattleController")->AddComponent<battle::EnemyBattleController>();
    player->opponent = enemy;
    enemy->opponent = player;
    // Different theme numbers let the squad labels tell the two sides apart.
    player->labelTheme = 0;
    enemy->labelTheme = 1;
    player->battleCursor = cursor;
    player->touchLayer = hud.touchLayer;
    player->playerScreen = hud.command;
    player->statisticsScreen = hud.statistics;
    player->infoIndicator = hud.infoIndicator;
    // Without the dialog no tutorial component is created and the scenario's tutorialController is
    // left as it was.
    if (firstBattleDialog) {
        auto* tutorial = root->AddComponent<battle::TutorialBattleController>();
        tutorial->battleScreen = hud.command;
        scenario.tutorialController = tutorial;
    }
    player->dataProvider = Node::Create("PlayerDataProvider")->AddComponent<gamedata::PlayerDataProvider>();
    // Without rules tables the provider still exists, but no progress system is assigned to it.
    if (const gamedata::RulesTables* rules = gamedata::RulesTables::current())
        player->dataProvider->playerProgressSystem = rules->progress;
    // Placed on the enemy's own node, so the catalogue, and with it the answers it hands out,
    // lasts as long as that node.
    enemy->personsCatalogue = enemy->node()->AddComponent<BattlePersonsCatalogue>();
    enemy->debugSpells = {battle::MagicSpell::Type::Fireball, battle::MagicSpell::Type::Heal,
                          battle::MagicSpell::Type::Slow};
    scenario.playerBattleCommander = player;
    scenario.enemyBattleCommander = enemy;
    return {player, enemy};
}

// The squads by creature kind, wearing the squad label, and the rules' configuration.
void BuildSquads(battle::BattleScenario& scenario, const Sides& sides)
{
    Node* root = scenario.node();
    // Without rules tables there are no squads to build: the scenario gets no spawner and neither
    // side a magic controller.
    if (const gamedata::RulesTables* rules = gamedata::RulesTables::current()) {
        const BattleSquads squads = BuildBattleSquads(*rules, root, platform::Resources::Load("Battle.SquadLabel"));
        auto* spawner = root->AddComponent<battle::CreatureSpawner>();
        spawner->creatures = squads.creatures;
        scenario.creatureSpawner = spawner;
        // Both sides share one controller, so a change to a spell's figures there affects player
        // and enemy alike.
        sides.player->magicController = squads.magicController;
        sides.enemy->magicController = squads.magicController;
        // Empty entries in the table are passed over, so the player's list holds real scrolls
        // alone.
        for (const auto& scroll : rules->magicScrolls)
            if (scroll)
                sides.player->debugScrolls.push_back(scroll);
    }
    // When the tables carry no configuration the scenario keeps the one it already has.
    if (const gamedata::RulesTables* rules = gamedata::RulesTables::current(); rules && rules->configuration)
        scenario.configuration = *rules->configuration;
}

// The order is binding: the pools and scenario take the map, the screens take the camera, the
// sides take the scenario, screens and cursor, and the squads are handed to sides that must
// already exist.
void BuildScene(platform::Scene& scene, BattleData::Setting debugSetting, bool firstBattleDialog)
{
    RegisterBattleTemplates();
    platform::Camera* camera = BuildCamera();
    battle::BattleMap* map = BuildField();
    battle::BattleCursor* cursor = BuildCursor();
    BuildPools(map);
    battle::BattleScenario* scenario = BuildScenario(map, debugSetting);
    const BattleHud hud = BuildBattleHud(scene, camera);
    const Sides sides = BuildSides(*scenario, hud, cursor, firstBattleDialog);
    BuildSquads(*scenario, sides);
    // Comes after the battle screens are built, since it works from their root.
    AddInterfaceSounds(hud.root);
}

} // namespace

void BuildBattleScene(platform::Scene& scene)
{
    // Forest is just the setting of the debug battle, used when no scenario has been initiated.
    BuildScene(scene, BattleData::Setting::Forest, true);
}

void BuildDebugBattleScene(platform::Scene& scene, BattleData::Setting debugSetting)
{
    BuildScene(scene, debugSetting, false);
}

void RegisterBattleDebugScenes()
{
    // The setting is captured by value because the builder runs later, when the loop variable is
    // gone. CastleCreep, for example, becomes "Battle.CastleCreep".
    for (BattleData::Setting setting : kBattleSettings)
        platform::SceneManager::Register(std::string("Battle.") + BattleSceneLayout::SettingName(setting),
                                         [setting](platform::Scene& scene) { BuildDebugBattleScene(scene, setting); });
}

} // namespace content
