/*
 * Builds five scenes in turn and checks that the components in them point at the objects they
 * should. For each scene one function returns a list of rows, each a field name with a check that
 * gives an error text or an empty string. The checks compare stored pointers with objects found by
 * type or node name, or stored tables with the loaded rules, so rules and models have to be loaded
 * first. Rows keep pointers into the live scene, which is why the test runs them before it loads
 * the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "adventure/Castle.h"
#include "adventure/CutScene.h"
#include "adventure/FallenKnight.h"
#include "adventure/FinalActLines.h"
#include "adventure/FinalScenario.h"
#include "adventure/Gang.h"
#include "adventure/HeroController.h"
#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Treasure.h"
#include "adventure/TutorialController.h"
#include "adventure/Village.h"
#include "battle/BattleCursor.h"
#include "battle/BattleMap.h"
#include "battle/BattleScenario.h"
#include "battle/BattleTimeEngine.h"
#include "battle/BattlefieldGenerator.h"
#include "battle/Catapult.h"
#include "battle/CreatureSpawner.h"
#include "battle/EnemyBattleController.h"
#include "battle/MagicSpell.h"
#include "battle/PlayerBattleController.h"
#include "battle/SquadController.h"
#include "battle/TutorialBattleController.h"
#include "content/FinalScene.h"
#include "content/ModelTemplates.h"
#include "foundation/Achievement.h"
#include "foundation/Game.h"
#include "foundation/MainScene.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/PopulationController.h"
#include "gamedata/RulesTables.h"
#include "grid/Movement.h"
#include "interfaces/ConfirmDialog.h"
#include "interfaces/ControlBar.h"
#include "interfaces/FinalScreen.h"
#include "interfaces/HUD.h"
#include "interfaces/HeroScreen.h"
#include "interfaces/InfoIndicator.h"
#include "interfaces/LoadingScreen.h"
#include "interfaces/MessageDialog.h"
#include "interfaces/PlayerBattleScreen.h"
#include "interfaces/PromotionScreen.h"
#include "interfaces/QuestScreen.h"
#include "interfaces/SettingsScreen.h"
#include "interfaces/StatisticsScreen.h"
#include "interfaces/TownScreen.h"
#include "interfaces/WorldMapScreen.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "screens/MainMenuScreen.h"
#include "screens/StartScreen.h"
#include "tests/content/GameScenesFixture.h"
#include "touch/InteractiveElementController.h"
#include "ui/DynamicMenu.h"
#include "ui/UIDetailsDialog.h"
#include "ui/UIManager.h"
#include "ui/UIMessageDialog.h"
#include "ui/UIReportDialog.h"
#include "worldgen/LandscapeGenerator.h"
#include "worldgen/WorldGenerator.h"
#include "worldmap/CreepRenderer.h"
#include "worldmap/DynamicCamera.h"
#include "worldmap/ElementsSpawner.h"
#include "worldmap/EnvironmentController.h"
#include "worldmap/MapRenderer.h"
#include "worldmap/MiniMap.h"
#include "worldmap/PathRenderer.h"
#include "worldmap/Pointer.h"
#include "worldmap/Road.h"
#include "worldmap/Sheep.h"
#include "worldmap/Ship.h"
#include "worldmap/ShipView.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldTimeEngine.h"
#include "worldmap/WorldView.h"

// Every reference that a scene's builder must set, checked on the scenes the game registers, built as the game
// builds them and looked at before their first frame, when nothing has had a chance to find what it lacks.

namespace {

using platform::Component;

// One reference of one scene: what is wrong with it, or nothing.
struct Row
{
    // Printed in front of the problem, so it names both the owner and the member, as in
    // HUD::heroScreen.
    std::string field;
    // Returns an empty string when the reference is right. The closures made below hold plain
    // pointers or references to live components, so they may be called only while the scene they
    // were built from is still loaded.
    std::function<std::string()> problem;
};

// Builds the path from the node up to its root by putting each parent's name in front: a node
// Button under Panel under Canvas gives /Canvas/Panel/Button. A null component gives "nothing", so
// it can be used in a message without a check.
std::string PathOf(const Component* component)
{
    std::string path;
    // The cast only serves to call node(); nothing is changed through it.
    for (const platform::Node* n = component ? const_cast<Component*>(component)->node() : nullptr; n; n = n->parent())
        path = "/" + std::string(n->name()) + path;
    return path.empty() ? "nothing" : path;
}

// The scene's only live T; none when it has none or several.
template <class T> T* The()
{
    // Several objects give null just as none does, so a stray second copy shows up as a problem
    // instead of one of the two being picked by chance.
    const std::vector<T*> all = platform::FindAll<T>();
    return all.size() == 1 ? all.front() : nullptr;
}

// The live T on the node of that name.
template <class T> T* Named(const std::string& name)
{
    // Serves the types that a scene holds more than once, where The would give null. The first
    // match wins, so a second node of the same name goes unnoticed.
    for (T* each : platform::FindAll<T>())
        if (each->node()->name() == name)
            return each;
    return nullptr;
}

// Compares by identity and puts the outcome into words; an empty string means the reference is
// right.
std::string Points(const Component* actual, const Component* expected)
{
    // Has to come before the test of actual. If both are null, the fault lies in the scene, which
    // lacks the object or has several, and two nulls must not pass as equal.
    if (!expected)
        return "the scene holds no single object for it to point at";
    if (!actual)
        return "unset";
    if (actual != expected)
        return "points at " + PathOf(actual) + ", not at " + PathOf(expected);
    return {};
}

// Compares the shared pointers and not what they hold, so a copy of the table fails even when its
// contents are equal. That keeps a component from working on rules of its own.
template <class T> std::string Table(const std::shared_ptr<const T>& actual, const std::shared_ptr<const T>& loaded)
{
    if (!actual)
        return "unset";
    return actual == loaded ? std::string() : "not the loaded rules table";
}

// For references where it is enough that they are set, or where the caller has already worked out
// the condition. In the second case a wrong target is reported as "unset" too.
std::string Set(bool set)
{
    return set ? std::string() : "unset";
}

// The row for a reference to the scene's one object of its type.
template <class T, class R> Row To(const std::string& field, const R& reference)
{
    // Captures the reference itself and not its value, so the argument has to be a field of a live
    // component; a temporary would be gone when the row runs. The expected object is looked up at
    // that time too. It suits only types of which the scene has exactly one.
    return {field, [&reference] { return Points(reference.get(), The<T>()); }};
}

// Dereferences without a check, so the tables must have been loaded before this is first called.
const gamedata::RulesTables& Rules()
{
    return *gamedata::RulesTables::current();
}

std::vector<Row> BootRows()
{
    const foundation::Boot* boot = The<foundation::Boot>();
    // Without its main component the scene gets a single row that always fails, so the gap is
    // reported instead of being followed through a null pointer.
    if (!boot)
        return {{"Boot", [] { return std::string("the scene has no Boot"); }}};
    // This scene has one field to check: the name of the scene that follows it, which must be
    // Menu.
    return {{"Boot::sceneName", [boot] { return boot->sceneName == "Menu" ? "" : "names " + boot->sceneName; }}};
}

std::vector<Row> MenuRows()
{
    const screens::MainMenuScreen* menu = The<screens::MainMenuScreen>();
    const screens::StartScreen* start = The<screens::StartScreen>();
    const foundation::MainScene* backdrop = The<foundation::MainScene>();
    const ui::UIManager* manager = The<ui::UIManager>();
    // The rows below read through these four pointers as soon as they are built or run, so none
    // may be null. A second copy of one of them ends up here as well, because The gives null for
    // it.
    if (!menu || !start || !backdrop || !manager)
        return {{"MainMenuScreen, StartScreen, MainScene, UIManager",
                 [] { return std::string("the scene lacks one of them"); }}};
    // The camera row takes its expected value from the UIManager and not from a search by type, so
    // the backdrop and the interface must share one camera. If the manager's camera is unset, the
    // row fails even when the backdrop's is unset too. Buttons are only checked for being set.
    return {
        To<screens::StartScreen>("MainMenuScreen::startScreen", menu->startScreen),
        To<interfaces::LoadingScreen>("MainMenuScreen::loadingScreen", menu->loadingScreen),
        To<interfaces::ConfirmDialog>("MainMenuScreen::rateDialog", menu->rateDialog),
        To<ui::DynamicMenu>("MainMenuScreen::languageMenu", menu->languageMenu),
        {"MainMenuScreen::resumeGameButton", [menu] { return Set(bool(menu->resumeGameButton)); }},
        {"MainMenuScreen::newGameButton", [menu] { return Set(bool(menu->newGameButton)); }},
        {"MainMenuScreen::soundButton", [menu] { return Set(bool(menu->soundButton)); }},
        {"MainMenuScreen::moreGamesButton", [menu] { return Set(bool(menu->moreGamesButton)); }},
        {"StartScreen::heroesSystem", [start] { return Table(start->heroesSystem, Rules().heroes); }},
        {"StartScreen::progressSystem", [start] { return Table(start->progressSystem, Rules().progress); }},
        {"MainScene::uiCamera",
         [backdrop, manager] { return Points(backdrop->uiCamera.get(), manager->uiCamera.get()); }},
        {"MainScene::backgroundEditor", [backdrop] { return Set(bool(backdrop->backgroundEditor)); }},
    };
}

// A land gang's template walks through the view on its model, which follows the gang's own mover.
template <class G> std::string GangView(const worldmap::ElementsSpawner& spawner)
{
    // The template is recognised by its class, since the elements hold it through a common base.
    // The first match decides, and later elements of the same class are not looked at.
    for (const worldmap::ElementsSpawner::Element& element : spawner.elements)
        if (const auto* gang = dynamic_cast<const G*>(element.elementTemplate.get())) {
            if (!gang->view)
                return "unset";
            // The view must hold the mover of its own gang. With another one it would be set and
            // still follow something else.
            return gang->view->movement == gang->movement ? "" : "its view follows another mover";
        }
    return "the spawner has no such template";
}

// Gives the first template that is a T or derives from it, or null. The rows below call it when
// they run and deal with null themselves.
template <class T> const T* Template(const worldmap::ElementsSpawner& spawner)
{
    for (const worldmap::ElementsSpawner::Element& element : spawner.elements)
        if (const auto* found = dynamic_cast<const T*>(element.elementTemplate.get()))
            return found;
    return nullptr;
}

std::vector<Row> WorldRows()
{
    const adventure::Scenario* scenario = The<adventure::Scenario>();
    const adventure::PlayerController* player = The<adventure::PlayerController>();
    const interfaces::HUD* hud = The<interfaces::HUD>();
    const worldmap::WorldMap* map = The<worldmap::WorldMap>();
    const worldmap::ElementsSpawner* spawner = The<worldmap::ElementsSpawner>();
    const adventure::CSMorthaneAppear* appear = The<adventure::CSMorthaneAppear>();
    // Only these six are needed before any row can be made, because the rows read their fields
    // directly or pass them on. Missing any one of them replaces the whole list with this single
    // row.
    if (!scenario || !player || !hud || !map || !spawner || !appear)
        return {{"Scenario, PlayerController, HUD, WorldMap, ElementsSpawner, CSMorthaneAppear",
                 [] { return std::string("the scene lacks one of them"); }}};
    // These nine may be null without stopping the list. The rows that use them test for it and
    // report the gap, so one missing component costs its own rows and leaves the others to be
    // checked.
    const auto* provider = The<gamedata::PlayerDataProvider>();
    const auto* heroes = The<adventure::HeroController>();
    const auto* population = The<gamedata::PopulationController>();
    const auto* tutorial = The<adventure::TutorialController>();
    const auto* generator = The<worldgen::WorldGenerator>();
    const auto* renderer = The<worldmap::MapRenderer>();
    const auto* roads = The<worldmap::RoadManager>();
    const auto* camera = The<worldmap::DynamicCamera>();
    const auto* movers = The<grid::MovementManager>();
    // Rows made with To expect the scene's one object of the type. The loading screens, confirm
    // dialogs and message dialogs are found by node name instead, since this scene uses more than
    // one of each. The player's elementsController is compared with the HUD's, and the HUD's with
    // the scene's only one, so together the two rows tie both to the same object.
    return {
        {"Scenario::map", [scenario] { return Points(scenario->map.get(), The<worldmap::WorldMap>()); }},
        {"Scenario::timeEngine",
         [scenario] { return Points(scenario->timeEngine.get(), The<worldmap::WorldTimeEngine>()); }},
        To<adventure::PlayerController>("Scenario::playerController", scenario->playerController),
        To<worldmap::ElementsSpawner>("Scenario::elementsSpawner", scenario->elementsSpawner),
        To<adventure::VillainsController>("Scenario::villainsController", scenario->villainsController),
        To<gamedata::PopulationController>("Scenario::populationController", scenario->populationController),
        To<adventure::RewardController>("Scenario::rewardController", scenario->rewardController),
        To<adventure::QuestsController>("Scenario::questsController", scenario->questsController),
        To<adventure::NewsController>("Scenario::newsController", scenario->newsController),
        To<worldmap::EnvironmentController>("Scenario::environmentController", scenario->environmentController),
        {"Scenario::achievementsController",
         [scenario] {
             // The expected object is the one that AchievementsController::Load() returns, and not
             // one searched for in the scene by type.
             return Points(scenario->achievementsController.get(), foundation::AchievementsController::Load());
         }},
        To<worldmap::TreasureMap>("Scenario::treasureMap", scenario->treasureMap),
        To<worldmap::MiniMap>("Scenario::miniMap", scenario->miniMap),
        To<worldmap::WorldMiniMap>("Scenario::worldMiniMap", scenario->worldMiniMap),
        To<foundation::GameplaySetting>("Scenario::gameplaySetting", scenario->gameplaySetting),
        {"Scenario::loadingScreen",
         [scenario] {
             // Two loading screens are referenced by the scenario, so the node name tells which
             // one belongs here. Swapping them would be caught, as each row expects its own name.
             return Points(scenario->loadingScreen.get(), Named<interfaces::LoadingScreen>("LoadingScreen"));
         }},
        {"Scenario::localLoadingScreen",
         [scenario] {
             return Points(scenario->localLoadingScreen.get(), Named<interfaces::LoadingScreen>("LocalLoadingScreen"));
         }},
        To<adventure::SucceedScenarioLine>("Scenario::successLine", scenario->successLine),
        To<adventure::FailedScenarioLine>("Scenario::failedLine", scenario->failedLine),
        {"Scenario::configuration", [scenario] { return Table(scenario->configuration, Rules().configuration); }},

        To<gamedata::PlayerDataProvider>("PlayerController::dataProvider", player->dataProvider),
        To<worldmap::DynamicCamera>("PlayerController::dynamicCamera", player->dynamicCamera),
        To<adventure::HeroController>("PlayerController::heroController", player->heroController),
        To<interfaces::InfoIndicator>("PlayerController::infoIndicator", player->infoIndicator),
        To<interfaces::HUD>("PlayerController::hud", player->hud),
        {"PlayerController::elementsController",
         [player, hud] { return Points(player->elementsController.get(), hud->elementsController.get()); }},
        {"PlayerDataProvider::playerProgressSystem",
         [provider] { return provider ? Table(provider->playerProgressSystem, Rules().progress) : "no provider"; }},
        {"PopulationController::creatures",
         [population] {
             // Null and a different table share one message, because both fail the same condition.
             return population && population->creatures == Rules().population.creatures ? ""
                                                                                        : "not the population table's";
         }},
        {"PopulationController::tavernsFactions",
         [population] {
             return population && population->tavernsFactions == Rules().population.tavernsFactions
                        ? ""
                        : "not the population table's";
         }},
        {"HeroController::pathRenderer",
         [heroes] { return heroes ? Points(heroes->pathRenderer.get(), The<worldmap::PathRenderer>()) : "no hero"; }},
        {"HeroController::heroTemplates",
         [heroes] {
             const auto& characters = Rules().heroes->characters;
             // The sizes are compared first, so that the loop can index both lists with i.
             if (!heroes || heroes->heroTemplates.size() != characters.size())
                 return std::string("not one per character");
             // Order matters as well as number: template i must sit on a node with the name of
             // character i. The same templates in another order fail at the first entry out of
             // place, and the message gives its index.
             for (size_t i = 0; i < characters.size(); ++i)
                 if (!heroes->heroTemplates[i] || heroes->heroTemplates[i]->node()->name() != characters[i].name)
                     return "entry " + std::to_string(i) + " is not the " + characters[i].name;
             // Spelled as a std::string because a lambda without a declared return type needs the
             // same type from every return; a bare "" would not compile beside the others.
             return std::string();
         }},
        {"TutorialController::hud",
         [tutorial, hud] { return tutorial ? Points(tutorial->hud.get(), hud) : "no tutorial"; }},

        To<interfaces::HeroScreen>("HUD::heroScreen", hud->heroScreen),
        To<interfaces::ArtifactMapScreen>("HUD::artifactMapScreen", hud->artifactMapScreen),
        {"HUD::menuConfirmDialog",
         [hud] { return Points(hud->menuConfirmDialog.get(), Named<interfaces::ConfirmDialog>("MenuConfirmDialog")); }},
        To<interfaces::WorldMapScreen>("HUD::worldMapScreen", hud->worldMapScreen),
        To<interfaces::SettingsScreen>("HUD::settingsScreen", hud->settingsScreen),
        To<interfaces::TreasureScreen>("HUD::treasureScreen", hud->treasureScreen),
        To<interfaces::RewardScreen>("HUD::rewardScreen", hud->rewardScreen),
        To<interfaces::TownScreen>("HUD::townScreen", hud->townScreen),
        To<interfaces::RecruitScreen>("HUD::recruitScreen", hud->recruitScreen),
        To<interfaces::PointerScreen>("HUD::pointerScreen", hud->pointerScreen),
        To<interfaces::CastleScreen>("HUD::castleScreen", hud->castleScreen),
        To<interfaces::QuestScreen>("HUD::questScreen", hud->questScreen),
        To<interfaces::PromotionScreen>("HUD::promotionScreen", hud->promotionScreen),
        {"HUD::confirmDialog",
         [hud] { return Points(hud->confirmDialog.get(), Named<interfaces::ConfirmDialog>("ConfirmDialog")); }},
        {"HUD::messageDialog",
         [hud] { return Points(hud->messageDialog.get(), Named<interfaces::MessageDialog>("MessageDialog")); }},
        {"HUD::capitalScreen",
         [hud] { return Points(hud->capitalScreen.get(), Named<interfaces::MessageDialog>("CapitalScreen")); }},
        To<interfaces::ControlBar>("HUD::controlBar", hud->controlBar),
        {"HUD::elementsController",
         [hud] { return Points(hud->elementsController.get(), The<touch::InteractiveElementController>()); }},
        To<ui::UIReportDialog>("HUD::reportView", hud->reportView),
        To<ui::UIDetailsDialog>("HUD::detailsView", hud->detailsView),
        To<ui::UIMessageDialog>("HUD::messageView", hud->messageView),
        {"UIDetailsDialog::controlBar",
         [hud] {
             const ui::UIDetailsDialog* details = hud->detailsView.get();
             // A missing details view gets its own text, so it is not mistaken for a view whose
             // control bar is unset.
             return details ? Points(details->controlBar.get(), The<interfaces::ControlBar>()) : "no details view";
         }},
        {"ControlBar::gameScreenTransform",
         [hud] {
             const interfaces::ControlBar* bar = hud->controlBar.get();
             // The bar must hold the HUD's own node. Any other node is reported as "unset" too,
             // since Set is given only the outcome of the comparison.
             return bar ? Set(bar->gameScreenTransform.get() == hud->node()) : "no control bar";
         }},
        {"UIDetailsDialog::separatorEditor",
         [hud] {
             const ui::UIDetailsDialog* details = hud->detailsView.get();
             // Both parts must be set and sit on the same node, so that the editor changes the
             // separator which the renderer draws.
             return details ? Set(details->separatorEditor && details->separatorRenderer &&
                                  details->separatorEditor->node() == details->separatorRenderer->node())
                            : "no details view";
         }},

        To<worldgen::WorldGenerator>("WorldMap::generator", map->generator),
        To<worldmap::MapRenderer>("WorldMap::mapRenderer", map->mapRenderer),
        To<worldmap::WorldView>("WorldMap::worldView", map->worldView),
        {"WorldMap::mapTemplates", [map] { return map->mapTemplates.empty() ? "empty" : ""; }},
        {"WorldGenerator::landscapeGenerator",
         [generator] {
             // The conditional is settled by the Points branch, which gives a std::string, so the
             // literal in the other branch converts to it.
             return generator ? Points(generator->landscapeGenerator.get(), The<worldgen::LandscapeGenerator>())
                              : "no generator";
         }},
        {"MapRenderer::creepRenderer",
         [renderer] {
             return renderer ? Points(renderer->creepRenderer.get(), The<worldmap::CreepRenderer>()) : "no renderer";
         }},
        {"RoadManager::worldMap", [roads, map] { return roads ? Points(roads->worldMap.get(), map) : "no roads"; }},
        {"MovementManager::map", [movers, map] { return movers ? Points(movers->map.get(), map) : "no movers"; }},
        {"DynamicCamera::gameCamera",
         [camera] { return camera ? Points(camera->gameCamera.get(), platform::Camera::main()) : "no camera"; }},

        {"CSMorthaneAppear::scenario", [appear, scenario] { return Points(appear->scenario.get(), scenario); }},
        {"CSMorthaneAppear::portalEffect", [appear] { return Set(bool(appear->portalEffect)); }},
        {"SucceedScenarioLine::morthaneAppear",
         [appear] {
             // The line is looked up when the row runs, and it must share the scene's one
             // CSMorthaneAppear with the failed line checked in the next row.
             const auto* line = The<adventure::SucceedScenarioLine>();
             return line ? Points(line->morthaneAppear.get(), appear) : "no line";
         }},
        {"FailedScenarioLine::morthaneAppear",
         [appear] {
             const auto* line = The<adventure::FailedScenarioLine>();
             return line ? Points(line->morthaneAppear.get(), appear) : "no line";
         }},

        {"Bandit template: view", [spawner] { return GangView<adventure::Bandit>(*spawner); }},
        {"Barbarian template: view", [spawner] { return GangView<adventure::Barbarian>(*spawner); }},
        {"Brigand template: view", [spawner] { return GangView<adventure::Brigand>(*spawner); }},
        {"Warlock template: view", [spawner] { return GangView<adventure::Warlock>(*spawner); }},
        {"Pirate template: view, a ship on the gang's own mover",
         [spawner] {
             const auto* pirate = Template<adventure::Pirate>(*spawner);
             // The pirate sails, so its view is a ShipView. Its row looks up the template and
             // follows the steps one by one, with null passed along until the check below.
             const worldmap::ShipView* view = pirate ? pirate->view.get() : nullptr;
             if (!view)
                 return std::string("unset");
             // As with the land gangs, being set is not enough: the ship has to follow the mover
             // of the pirate that owns it.
             return view->movement == pirate->movement ? std::string() : std::string("it follows another mover");
         }},
        {"FallenKnight template: view",
         [spawner] {
             const auto* knight = Template<adventure::FallenKnight>(*spawner);
             // The chain stops at the first null, so a missing template, a missing view and a view
             // on another mover all come out as "unset".
             return knight && knight->view && knight->view->movement == knight->movement ? "" : "unset";
         }},
        {"Pointer template: defaultView and creepedView",
         [spawner] {
             const auto* pointer = Template<worldmap::Pointer>(*spawner);
             return pointer && pointer->defaultView && pointer->creepedView ? "" : "unset";
         }},
        {"Ship template: the view's rocking parts and flag",
         [spawner] {
             const auto* ship = Template<worldmap::Ship>(*spawner);
             const worldmap::ShipView* view = ship ? ship->view.get() : nullptr;
             if (!view)
                 return std::string("no view");
             // The rocking has to act on the ship's own node, while the board, shadow and sails
             // need only be set. The flag must have exactly one point; the size is tested before
             // front(), which is undefined on an empty list.
             const auto& board = view->boardAnimation;
             return Set(board.shipTransform.get() == ship->node() && board.boardTransform && board.shadowTransform &&
                        board.sailsTransform && view->flagAnimation.points.size() == 1 &&
                        view->flagAnimation.points.front());
         }},
        {"Town, Castle, Village and Tavern templates: a creeped material of their own look",
         [spawner] {
             const auto* town = Template<adventure::Town>(*spawner);
             const auto* castle = Template<adventure::Castle>(*spawner);
             const auto* village = Template<adventure::Village>(*spawner);
             const auto* tavern = Template<adventure::Tavern>(*spawner);
             // Besides the missing templates this rules out empty lists, because front() is called
             // on both of them below.
             if (!town || !castle || !village || !tavern || village->elements.empty() || tavern->views.empty())
                 return std::string("a template is missing");
             // Each pair holds a building's own material and its creeped one. For the village and
             // the tavern only the first element or view stands in the list, so any further ones
             // are not covered.
             const std::pair<const platform::Material*, const platform::Material*> pairs[] = {
                 {town->defaultMaterial.get(), town->creepedMaterial.get()},
                 {castle->defaultMaterial.get(), castle->creepedMaterial.get()},
                 {village->elements.front().defaultMaterial.get(), village->elements.front().creepedMaterial.get()},
                 {tavern->views.front().defaultMaterial.get(), tavern->views.front().creepedMaterial.get()}};
             // The null tests come first, as the colours are read through the pointers. Equal
             // colours fail even when the materials are two separate objects, since the creep
             // could not be told from the building's usual look.
             for (const auto& [own, creeped] : pairs)
                 if (!own || !creeped || creeped->color() == own->color())
                     return std::string("a creeped material is unset or looks as the building's own");
             return std::string();
         }},
        {"Castle template: flagsRendere and defaultFlagMaterial, apart from the renderers the creep takes",
         [spawner] {
             const auto* castle = Template<adventure::Castle>(*spawner);
             if (!castle || !castle->flagsRendere || !castle->defaultFlagMaterial)
                 return std::string("unset");
             // The flag's renderer must stay out of the list that the creep recolours. If it were
             // in both, the flag would lose its colour along with the walls.
             for (const platform::Ref<platform::Renderer>& each : castle->castleRenderers)
                 if (each.get() == castle->flagsRendere.get())
                     return std::string("the creep would take the flag's colour");
             // An empty list would pass the loop above without a single comparison, so it is
             // refused here.
             return castle->castleRenderers.empty() ? std::string("no renderer takes the creep") : std::string();
         }},
        {"Village template: sheepTemplate, with its model, animator and every part of the model among its renderers",
         [spawner] {
             const auto* village = Template<adventure::Village>(*spawner);
             const worldmap::Sheep* sheep = village ? village->sheepTemplate.get() : nullptr;
             // The four members are checked before use, because the steps below go through
             // sheep->model and count sheepRenderer as one of the parts.
             if (!sheep || !sheep->model || !sheep->animator || !sheep->sheepRenderer)
                 return std::string("unset");
             // Gathers the main renderer and the further ones into one list, to be matched against
             // the renderers that the model really has.
             std::vector<const platform::Renderer*> hidden{sheep->sheepRenderer.get()};
             for (const platform::Ref<platform::Renderer>& part : sheep->renderers)
                 hidden.push_back(part.get());
             const std::vector<platform::MeshRenderer*> parts =
                 sheep->model->GetComponentsInChildren<platform::MeshRenderer>(true);
             // First half of the match: a part of the model that is not in the list would stay
             // visible when the others are hidden, and the message names its node.
             for (const platform::MeshRenderer* part : parts)
                 if (std::find(hidden.begin(), hidden.end(), part) == hidden.end())
                     return "the creep leaves " + part->node()->name() + " shown";
             // Second half: with every part found, equal sizes leave no room for a renderer from
             // elsewhere or for one listed twice. A model of three parts needs sheepRenderer and
             // exactly two others.
             return hidden.size() == parts.size() ? std::string() : std::string("a renderer outside the model");
         }},
        {"Barrel template: mainRenderer and barrelTransform",
         [spawner] {
             const auto* barrel = Template<adventure::Barrel>(*spawner);
             // The barrel needs both its renderer and the node to move; a missing template is
             // reported in the same way.
             return barrel && barrel->mainRenderer && barrel->barrelTransform ? "" : "unset";
         }},
    };
}

std::vector<Row> BattleRows()
{
    const battle::BattleScenario* scenario = The<battle::BattleScenario>();
    const battle::PlayerBattleController* player = The<battle::PlayerBattleController>();
    const battle::EnemyBattleController* enemy = The<battle::EnemyBattleController>();
    const battle::CreatureSpawner* spawner = The<battle::CreatureSpawner>();
    // The two commanders, the scenario and the spawner are read directly by the rows below, so a
    // null or duplicated one ends the list here with one failing row.
    if (!scenario || !player || !enemy || !spawner)
        return {{"BattleScenario, PlayerBattleController, EnemyBattleController, CreatureSpawner",
                 [] { return std::string("the scene lacks one of them"); }}};
    // These three may be null. The rows that start from them say so, and a null map passed on as
    // the expected object makes Points report that the scene holds no single one.
    const auto* map = The<battle::BattleMap>();
    const auto* tutorial = The<battle::TutorialBattleController>();
    const auto* movers = The<grid::MovementManager>();
    // The commanders are checked in both directions: each must have the other as its opponent.
    // Both must also share the scene's one MagicController.
    return {
        To<battle::BattleMap>("BattleScenario::map", scenario->map),
        To<battle::BattleTimeEngine>("BattleScenario::timeEngine", scenario->timeEngine),
        To<battle::PlayerBattleController>("BattleScenario::playerBattleCommander", scenario->playerBattleCommander),
        To<battle::EnemyBattleController>("BattleScenario::enemyBattleCommander", scenario->enemyBattleCommander),
        To<battle::CreatureSpawner>("BattleScenario::creatureSpawner", scenario->creatureSpawner),
        To<battle::TutorialBattleController>("BattleScenario::tutorialController", scenario->tutorialController),
        {"BattleScenario::catapultTemplate", [scenario] { return Set(bool(scenario->catapultTemplate)); }},
        {"Catapult template: the view's mountPoint",
         [scenario] {
             // Goes from the scenario to the template and on to its view, passing null along, so
             // that a gap at either step ends in "no view".
             const battle::CatapultContoller* catapult = scenario->catapultTemplate.get();
             const battle::CatapultView* view = catapult ? catapult->view.get() : nullptr;
             // The node's name is checked along with the pointer, so a mount point set to some
             // other part of the model fails.
             return view ? Set(view->mountPoint && view->mountPoint->name() == "MountPoint") : "no view";
         }},
        {"BattleScenario::loadingScreen", [scenario] { return Set(bool(scenario->loadingScreen)); }},
        {"BattleScenario::configuration",
         [scenario] {
             // The scenario holds its configuration by value, so there is no shared pointer to
             // compare as in the world scene. The multipliers are compared by content instead, and
             // other fields are left unchecked.
             return scenario->configuration.multipliers == Rules().configuration->multipliers
                        ? ""
                        : "not the loaded difficulty table";
         }},
        {"BattleMap::generator",
         [map] { return map ? Points(map->generator.get(), The<battle::BattlefieldGenerator>()) : "no map"; }},
        {"MovementManager::map", [movers, map] { return movers ? Points(movers->map.get(), map) : "no movers"; }},
        {"PlayerBattleController::opponent", [player, enemy] { return Points(player->opponent.get(), enemy); }},
        {"EnemyBattleController::opponent", [player, enemy] { return Points(enemy->opponent.get(), player); }},
        To<battle::MagicController>("PlayerBattleController::magicController", player->magicController),
        To<battle::MagicController>("EnemyBattleController::magicController", enemy->magicController),
        {"EnemyBattleController::personsCatalogue", [enemy] { return Set(bool(enemy->personsCatalogue)); }},
        To<gamedata::PlayerDataProvider>("PlayerBattleController::dataProvider", player->dataProvider),
        {"PlayerDataProvider::playerProgressSystem",
         [player] {
             // Reached through the player's own reference and not by a search, so this row looks
             // at the provider the player will really use.
             const gamedata::PlayerDataProvider* provider = player->dataProvider.get();
             return provider ? Table(provider->playerProgressSystem, Rules().progress) : "no provider";
         }},
        To<battle::BattleCursor>("PlayerBattleController::battleCursor", player->battleCursor),
        To<interfaces::InfoIndicator>("PlayerBattleController::infoIndicator", player->infoIndicator),
        To<interfaces::PlayerBattleScreen>("PlayerBattleController::playerScreen", player->playerScreen),
        To<interfaces::StatisticsScreen>("PlayerBattleController::statisticsScreen", player->statisticsScreen),
        To<touch::InteractiveElementController>("PlayerBattleController::touchLayer", player->touchLayer),
        {"TutorialBattleController::battleScreen",
         [tutorial] {
             return tutorial ? Points(tutorial->battleScreen.get(), The<interfaces::PlayerBattleScreen>()) : "none";
         }},
        {"CreatureSpawner::creatures",
         [spawner] {
             const auto& creatures = Rules().creatures;
             // Must come before the loop, which uses one index for both lists.
             if (spawner->creatures.size() != creatures.size())
                 return std::string("not one per creature kind");
             // The position in the list is the creature's kind, so the templates have to stand in
             // the order of the rules table. Two of them swapped would fail at the lower of the
             // two indices.
             for (size_t kind = 0; kind < creatures.size(); ++kind) {
                 const battle::SquadController* squad = spawner->creatures[kind].get();
                 // The squad must hold the table's own record for that kind, and it needs a view.
                 // The null test stands first because the other two read through the pointer.
                 if (!squad || squad->creature != creatures[kind] || !squad->view)
                     return "the template of kind " + std::to_string(kind) + " is not the table's creature";
             }
             return std::string();
         }},
    };
}

std::vector<Row> FinalRows()
{
    const adventure::FinalScenario* final = The<adventure::FinalScenario>();
    const content::FinalFireworks* fireworks = The<content::FinalFireworks>();
    // The scenario and the fireworks are both read while the list is built, so neither may be null
    // at that point.
    if (!final || !fireworks)
        return {{"FinalScenario, FinalFireworks", [] { return std::string("the scene lacks one of them"); }}};
    // The screen is checked twice, once from the scenario and once from the fireworks. Both must
    // point at the scene's only FinalScreen, so they cannot work on different ones.
    return {
        To<worldmap::WorldMap>("FinalScenario::map", final->map),
        To<interfaces::FinalScreen>("FinalScenario::finalScreen", final->finalScreen),
        To<interfaces::LoadingScreen>("FinalScenario::loadingScreen", final->loadingScreen),
        To<worldmap::DynamicCamera>("FinalScenario::dynamicCamera", final->dynamicCamera),
        To<worldmap::ElementsSpawner>("FinalScenario::elementsSpawner", final->elementsSpawner),
        {"FinalScenario::fallenCapital", [final] { return Set(bool(final->fallenCapital)); }},
        To<interfaces::FinalScreen>("FinalFireworks::finalScreen", fireworks->finalScreen),
    };
}

// Adds the scenario resources template and the model templates to what the base fixture sets up,
// so that the builders find them when a scene is loaded.
class SceneReferencesTest : public testing_support::GameScenesTest
{
protected:
    void SetUp() override
    {
        // Comes first because the lines after it need the rules: Rules() dereferences the current
        // tables, which must exist by then.
        GameScenesTest::SetUp();
        // The rest of the game's start: the records' template and the models the templates are dressed in.
        gamedata::RulesTables::RegisterScenarioResourcesTemplate();
        // A failed load ends the set-up here and the test body is skipped, instead of every row
        // about a model failing for the same reason.
        ASSERT_TRUE(content::LoadModelTemplates(Rules()));
    }
};

// Goes through the scenes one after another and reports a failure for each row that returns a
// text.
TEST_F(SceneReferencesTest, EveryReferenceTheBuildersSetPointsAtItsObject)
{
    struct Case
    {
        const char* scene;
        // A function and not a finished list, because the rows can be made only once their scene
        // is live: they search it for its components.
        std::vector<Row> (*rows)();
    };
    const Case cases[] = {
        {"Boot", BootRows}, {"Menu", MenuRows}, {"World", WorldRows}, {"Battle", BattleRows}, {"Final", FinalRows}};
    for (const Case& c : cases) {
        // Only asks for the switch, so a step has to follow before the scene can be searched. That
        // step passes zero seconds, and no game time goes by before the references are read.
        platform::SceneManager::LoadScene(c.scene);
        // Switched in at the end of this frame; nothing of it has started yet.
        platform::Engine::Step(0.0f);
        // Fatal on purpose: with another scene active, the rows would search the wrong objects and
        // bury the real cause under misleading messages.
        ASSERT_EQ(platform::SceneManager::activeSceneName(), c.scene);
        // The rows are made and run within one pass, before the next scene replaces the objects
        // they point at. ADD_FAILURE does not end the test, so one run lists the wrong references
        // of all the scenes it reaches.
        for (const Row& row : c.rows())
            if (const std::string problem = row.problem(); !problem.empty())
                ADD_FAILURE() << c.scene << ": " << row.field << ": " << problem;
    }
}

} // namespace
