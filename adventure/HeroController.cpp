/*
 * Taps work in two stages. The first plans a route, writes it into the path of the mover carrying
 * the hero and remembers the aim in heroActionSample; a matching second tap starts the walk and
 * copies the sample into heroAction. From then on the hero's turn-end events drive the action: the
 * cell is stored, the world turn advances, and the walk goes on, is re-planned or finishes. A tap
 * while heroAction is set only cancels it. Init must run first, because the player record, the map
 * and the camera are all reached through the owner it stores.
 */
#include "adventure/HeroController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "adventure/FallenKnight.h"
#include "adventure/Gang.h"
#include "adventure/PlayerController.h"
#include "adventure/Scenario.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "worldgen/WorldGenerator.h"

namespace adventure {

using Point = grid::Pathfinder::Point;
using Type = HeroController::HeroAction::Type;

bool HeroController::HeroAction::IsConfirmAction(platform::Vector3 p) const
{
    // The test is a square, and its limit is excluded: with a sample at (4, 7), a tap at (4.4,
    // 6.6) confirms and one at (4.5, 7) does not.
    return (type == Type::Follow || type == Type::Land) && std::fabs(p.x - point.x) < POINT_RADIUS &&
           std::fabs(p.y - point.y) < POINT_RADIUS;
}

bool HeroController::HeroAction::IsConfirmAction(gamedata::InteractiveElement* e) const
{
    // e is tested first because a null e would otherwise equal the empty element of a sample that
    // has none.
    return type == Type::Interact && e && element.get() == e;
}

void HeroController::HeroAction::Init(Type t, gamedata::InteractiveElement* e)
{
    type = t;
    element = e;
    point = platform::Vector3(0.0f);
}

void HeroController::HeroAction::Init(Type t, platform::Vector3 p)
{
    type = t;
    point = p;
    element = platform::Ref<gamedata::InteractiveElement>();
}

void HeroController::HeroAction::Init(gamedata::InteractiveElement* e)
{
    type = Type::Interact;
    element = e;
    // The position is kept as the place the target had at planning time; OnHeroTurnEnded compares
    // it with where the target is heading to decide whether to re-plan.
    point = e ? e->position() : platform::Vector3(0.0f);
}

void HeroController::HeroAction::Reset()
{
    type = Type::None;
    element = platform::Ref<gamedata::InteractiveElement>();
}

// Null without an owner, as are map() and dynamicCamera(); callers test the result instead of
// assuming Init has run.
gamedata::ScenarioData::Player* HeroController::playerData() const
{
    PlayerController* owner = controller.get();
    return owner ? owner->playerData() : nullptr;
}

worldmap::WorldMap* HeroController::map() const
{
    PlayerController* owner = controller.get();
    return owner ? owner->map() : nullptr;
}

worldmap::DynamicCamera* HeroController::dynamicCamera() const
{
    PlayerController* owner = controller.get();
    return owner ? owner->dynamicCamera.get() : nullptr;
}

std::vector<gamedata::Squad>* HeroController::GetPlayerSquads()
{
    PlayerController* owner = controller.get();
    gamedata::PlayerDataProvider* provider = owner ? owner->dataProvider.get() : nullptr;
    return provider ? provider->GetPlayerSquads() : nullptr;
}

// The owner is stored before anything else, since playerData() and map() read it. Without
// templates, a player record or a usable template the method ends with no hero, and hero() stays
// null.
void HeroController::Init(PlayerController* owner, platform::Vector3 spawnPoint)
{
    controller = owner;
    gamedata::ScenarioData::Player* player = playerData();
    // An empty list has to be ruled out before the clamp below, whose upper bound would be -1 and
    // so lie under its lower bound of 0.
    if (heroTemplates.empty() || !player)
        return;
    // A stored character outside the templates takes the nearest one.
    const size_t kind =
        static_cast<size_t>(std::clamp<int32_t>(player->kind, 0, static_cast<int32_t>(heroTemplates.size()) - 1));
    // kind is a valid index by now: with three templates a stored 7 became 2 and a stored -1
    // became 0. The slot itself may still be empty.
    const Hero* original = heroTemplates[kind].get();
    if (!original)
        return;
    Hero* spawned = gamedata::Unit::Instantiate(original, spawnPoint, platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    heroObject = spawned;
    if (worldmap::WorldMap* worldMap = map()) {
        worldMap->onFogUpdated.Add(this, &HeroController::OnMapFogUpdated);
        // The map is remembered so that OnDestroy unsubscribes from this very object without going
        // through the owner. speedSetting serves the same end.
        fogMap = worldMap;
    }
    spawned->Init(this);
    spawned->onTurnEnded.Add(this, &HeroController::OnHeroTurnEnded);
    spawned->onPathAborted.Add(this, &HeroController::OnHeroPathAborted);
    spawned->onAttacked.Add(this, &HeroController::OnHeroAttacked);
    // With nothing revealed the edges are still inverted and would give a rectangle of negative
    // size, so the border waits for the first fog update.
    if (CalculateFogEdges())
        UpdateCameraBorder();
    Scenario* scenario = owner->scenario.get();
    if (foundation::GameplaySetting* setting = scenario ? scenario->gameplaySetting.get() : nullptr) {
        setting->AddSpeedListener(this, &HeroController::OnGameplaySpeedUpdated);
        speedSetting = setting;
    }
    // Applied once by hand, so the hero starts at the current speed without waiting for the
    // listener to report a change.
    spawned->UpdateAnimationSpeed(foundation::GameplaySetting::speed());
    // The record already holds the ship flag, so the hero is only put aboard here; MoveHeroToShip
    // would write flag and cell again. If no ship is found the hero stays as it was spawned.
    if (player->ship)
        if (worldmap::Ship* ship = worldmap::Ship::Find())
            spawned->Shipping(ship);
    // The markers are the scene's; a scene that wires none still gets them.
    if (!pathRenderer)
        pathRenderer = platform::FindFirst<worldmap::PathRenderer>();
    if (worldmap::PathRenderer* markers = pathRenderer.get()) {
        markers->SetPawn(spawned);
        // A test set earlier is kept; otherwise gangs and fallen knights are the elements marked
        // as attack targets.
        if (!markers->isAttackTarget)
            markers->isAttackTarget = [](gamedata::InteractiveElement* element) {
                return dynamic_cast<Gang*>(element) || dynamic_cast<FallenKnight*>(element);
            };
    }
}

// Each reference may be empty, because Init can end before a subscription is made or the other
// object may be gone first.
void HeroController::OnDestroy()
{
    if (worldmap::WorldMap* worldMap = fogMap.get())
        worldMap->onFogUpdated.Remove(this, &HeroController::OnMapFogUpdated);
    if (foundation::GameplaySetting* setting = speedSetting.get())
        setting->RemoveSpeedListener(this, &HeroController::OnGameplaySpeedUpdated);
    if (Hero* spawned = heroObject.get()) {
        spawned->onTurnEnded.Remove(this, &HeroController::OnHeroTurnEnded);
        spawned->onPathAborted.Remove(this, &HeroController::OnHeroPathAborted);
        spawned->onAttacked.Remove(this, &HeroController::OnHeroAttacked);
    }
}

void HeroController::ClearMarkers()
{
    if (worldmap::PathRenderer* markers = pathRenderer.get())
        markers->Clear();
}

// The smoothed route is written straight into the path of the current carrier, replacing what was
// there. Callers can therefore hand walker->path() to the markers right afterwards, and Move()
// needs no argument.
bool HeroController::SetHeroPath(const worldmap::WorldMap::Path& plan)
{
    Hero* walker = hero();
    std::shared_ptr<grid::Movement::Path> path = walker ? walker->path() : nullptr;
    if (!path)
        return false;
    return worldmap::WorldMap::GetOptimizedPath(walker->position(), plan, *path);
}

// Following suits a walk that has just been confirmed; the single move is used where the hero
// stays put, for an attack or after a landing.
void HeroController::CameraToHero(bool follow)
{
    worldmap::DynamicCamera* camera = dynamicCamera();
    Hero* walker = hero();
    if (!camera || !walker)
        return;
    if (follow)
        camera->Follow(walker);
    else
        camera->MoveTo(walker->position(), true);
}

// The order of the tests matters: a running action is cancelled first, then a preview may be
// confirmed, and only then is a new one planned. None is returned for a cancel and an immediate
// landing as well as for a tap that leads nowhere.
HeroController::ActionResult HeroController::OnTap(platform::Vector3 point)
{
    if (InterruptAction())
        return ActionResult::None;
    Hero* walker = hero();
    worldmap::WorldMap* worldMap = map();
    if (!walker || !worldMap)
        return ActionResult::None;
    if (heroActionSample.IsConfirmAction(point)) {
        // heroAction is set only if the hero really starts; otherwise the next tap would be taken
        // as a cancel.
        if (walker->Move()) {
            heroAction = heroActionSample;
            CameraToHero(true);
            heroActionSample.Reset();
            return ActionResult::ConfirmPath;
        }
        // Move() refuses when there is nothing left to sail, which for a landing means the shore
        // is already at hand.
        if (heroActionSample.type == Type::Land)
            MoveHeroToLand(heroActionSample.point);
        ClearMarkers();
        heroActionSample.Reset();
        return ActionResult::None;
    }
    // A tap into the fog leaves the sample and the markers alone, so an earlier preview can still
    // be confirmed.
    if (!worldMap->CheckFogVisibility(point))
        return ActionResult::None;
    const platform::Vector3 from = walker->position();
    if (walker->ship) {
        // Aboard, the point is tried first as a place the ship can go to and then as a place to
        // land. If it is neither, the present preview stays.
        if (worldMap->CheckPoint(point, walker->movementType())) {
            const worldmap::WorldMap::Path plan = worldMap->GetAvailablePath(from, point, walker->movementType());
            if (!SetHeroPath(plan)) {
                ClearMarkers();
                heroActionSample.Reset();
                return ActionResult::None;
            }
            if (worldmap::PathRenderer* markers = pathRenderer.get())
                markers->SetPath(walker->path().get());
            heroActionSample.Init(Type::Follow, plan.back());
            return ActionResult::SetPath;
        }
        if (worldMap->CheckPoint(point, walker->landingType())) {
            worldmap::WorldMap::Path route;
            // The route covers the sailing part only; false means there is no way to dock for this
            // point, and the old preview is dropped.
            if (!worldMap->GetDockPath(from, point, route)) {
                ClearMarkers();
                heroActionSample.Reset();
                return ActionResult::None;
            }
            const platform::Vector3 confirm = worldMap->GetMapPosition(point);
            // Next to the ship the route is empty, and so is the hero's path: the confirming tap lands at once.
            SetHeroPath(route);
            if (worldmap::PathRenderer* markers = pathRenderer.get())
                markers->SetPath(walker->path().get(), confirm);
            // The sample holds the land position, not the end of the route: the confirming tap is
            // measured against it, and MoveHeroToLand receives it when the sailing is done.
            heroActionSample.Init(Type::Land, confirm);
            return ActionResult::SetPath;
        }
        return ActionResult::None;
    }
    const worldmap::WorldMap::Path plan = worldMap->GetAvailablePath(from, point, walker->movementType());
    if (!SetHeroPath(plan)) {
        heroActionSample.Reset();
        ClearMarkers();
        return ActionResult::None;
    }
    if (worldmap::PathRenderer* markers = pathRenderer.get())
        markers->SetPath(walker->path().get());
    // The end of the plan is stored instead of the tapped point, so the second tap has to fall
    // where the path ends.
    heroActionSample.Init(Type::Follow, worldMap->GetMapPosition(plan.back()));
    return ActionResult::SetPath;
}

HeroController::ActionResult HeroController::OnElementTap(gamedata::InteractiveElement* element)
{
    if (InterruptAction())
        return ActionResult::None;
    Hero* walker = hero();
    worldmap::WorldMap* worldMap = map();
    if (!walker || !worldMap || !element)
        return ActionResult::None;
    // An element already within reach needs neither a walk nor a second tap, and any preview is
    // discarded.
    if (element->IsEnableInteract(walker->position())) {
        heroActionSample.Reset();
        heroAction.Init(Type::Interact, element);
        Interact(element);
        return ActionResult::None;
    }
    // Confirming needs the same element again; tapping a different one falls through and plans a
    // new preview to it.
    if (heroActionSample.IsConfirmAction(element)) {
        heroAction = heroActionSample;
        heroActionSample.Reset();
        walker->Move();
        CameraToHero(true);
        return ActionResult::ConfirmPath;
    }
    const worldmap::WorldMap::Path plan = worldMap->GetPath(walker->position(), element, walker->movementType());
    if (SetHeroPath(plan)) {
        if (worldmap::PathRenderer* markers = pathRenderer.get())
            markers->SetPath(walker->path().get(), element);
        heroActionSample.Init(element);
        return ActionResult::SetPath;
    }
    heroActionSample.Reset();
    ClearMarkers();
    return ActionResult::None;
}

bool HeroController::InterruptAction()
{
    if (heroAction.type == Type::None)
        return false;
    // Cleared before the hero is stopped, so a turn end raised by or after Interrupt finds no
    // action to carry on. heroActionSample is not touched.
    heroAction = HeroAction();
    if (Hero* walker = hero(); walker && walker->isMoving())
        walker->Interrupt();
    ClearMarkers();
    return true;
}

void HeroController::StoreHeroCell(platform::Vector3 point)
{
    gamedata::ScenarioData::Player* player = playerData();
    worldmap::WorldMap* worldMap = map();
    if (player && worldMap)
        player->SetMapLocation(worldMap->WorldToMapPoint(point));
}

// The cell is stored before NextTurn, so whatever runs in the world turn reads the hero's new
// place from the record. heroAction is examined only afterwards, so changes made during that turn
// count.
void HeroController::OnHeroTurnEnded(Hero* walker)
{
    StoreHeroCell(walker->position());
    if (PlayerController* owner = controller.get())
        owner->NextTurn();
    worldmap::WorldMap* worldMap = map();
    switch (heroAction.type) {
    case Type::Interact: {
        gamedata::InteractiveElement* target = heroAction.element.get();
        if (!walker->isPathCompleted()) {
            auto* unit = dynamic_cast<gamedata::Unit*>(target);
            // A target that is gone or is not a Unit cannot be chased, so the hero walks its path
            // to the end. The same holds for a unit still bound for the place the path was planned
            // to; if it was planned to (10, 4) and the unit now heads for (11, 4), the code below
            // reacts.
            if (!unit || !worldMap || worldmap::WorldMap::CheckLocation(unit->destination(), heroAction.point))
                break;
            // The unit is coming to a point already connected with the hero's cell, so walking on
            // is pointless. The action stays set, and a later turn end with the path completed can
            // still interact.
            if (worldMap->IsPointsConnected(walker->position(), unit->destination())) {
                walker->Interrupt();
                ClearMarkers();
                break;
            }
            const worldmap::WorldMap::Path plan = worldMap->GetPath(walker->position(), unit, walker->movementType());
            if (SetHeroPath(plan)) {
                // The new position becomes the reference for the next turn's comparison; with the
                // old one the path would be planned again each turn.
                heroAction.point = unit->position();
                if (worldmap::PathRenderer* markers = pathRenderer.get())
                    markers->SetPath(walker->path().get(), unit);
                walker->Move();
            } else {
                walker->Interrupt();
                ClearMarkers();
            }
            break;
        }
        // Reach is tested again on arrival because the target may have moved or vanished; the
        // action is then dropped without interacting.
        if (target && target->IsEnableInteract(walker->position()))
            Interact(target);
        else
            heroAction.Reset();
        break;
    }
    case Type::Land:
        // Turn ends along the way change nothing; the landing waits for the one that completes the
        // path.
        if (walker->isPathCompleted()) {
            MoveHeroToLand(heroAction.point);
            heroAction.Reset();
        }
        break;
    case Type::Follow:
        if (walker->isPathCompleted())
            heroAction.Reset();
        break;
    case Type::None:
    case Type::Attack:
        break;
    }
}

void HeroController::OnHeroPathAborted(Hero*)
{
    ClearMarkers();
}

void HeroController::Interact(gamedata::InteractiveElement* element)
{
    ClearMarkers();
    // Reset before the owner is called, so an action begun while it handles the element, such as
    // Attack, is not wiped afterwards.
    heroAction.Reset();
    if (PlayerController* owner = controller.get())
        owner->Interact(element);
}

void HeroController::Attack(gamedata::InteractiveElement* target, std::function<void()> callback)
{
    InterruptAction();
    // While this type is set, availableForAttack() is false and OnHeroAttacked stays silent. It
    // lasts until FinishAction or a cancel replaces the action, since turn ends ignore it.
    heroAction.SetType(Type::Attack);
    CameraToHero(false);
    Hero* walker = hero();
    if (!target || !walker)
        return;
    target->Interact(walker);
    walker->Attack(target->position(), std::move(callback));
}

// Hero::Landing does not test whether a cell is taken, so it is done here. The point comes back
// unchanged if no agent stands on it or if the search finds nothing.
platform::Vector3 HeroController::FreeLandingPoint(platform::Vector3 point)
{
    worldmap::WorldMap* worldMap = map();
    grid::MovementManager* movers = grid::MovementManager::Find();
    Hero* walker = hero();
    if (!worldMap || !movers || !walker || !movers->GetAgent(worldMap->WorldToMapPoint(point)))
        return point;
    // Two actors on one cell would never meet: the nearest free cell of the hero's own kind of ground instead.
    const std::vector<platform::Vector3> around = worldMap->GetPointsAround(point, walker->landingType(), 2);
    // For a taken (5, 5), a candidate at (6, 5) is 1 away and beats (6, 6) at about 1.41; among
    // equals the first in the list wins.
    const auto nearest = std::min_element(around.begin(), around.end(), [point](const auto& a, const auto& b) {
        return glm::distance(a, point) < glm::distance(b, point);
    });
    return nearest != around.end() ? *nearest : point;
}

// The adjusted point, not the requested one, goes to both the hero and the record. The camera
// moves after Landing because it reads the hero's position, and onHeroLanded comes last so that
// listeners find everything in place.
void HeroController::MoveHeroToLand(platform::Vector3 target)
{
    const platform::Vector3 point = FreeLandingPoint(target);
    if (gamedata::ScenarioData::Player* player = playerData())
        player->ship = false;
    if (Hero* walker = hero())
        walker->Landing(point);
    StoreHeroCell(point);
    CameraToHero(false);
    onHeroLanded.Raise(this);
}

void HeroController::MoveHeroToShip(worldmap::Ship* ship)
{
    Hero* walker = hero();
    if (!ship || !walker)
        return;
    if (gamedata::ScenarioData::Player* player = playerData())
        player->ship = true;
    walker->Shipping(ship);
    // Aboard, the hero's stored cell is the ship's cell.
    StoreHeroCell(ship->position());
    if (worldmap::DynamicCamera* camera = dynamicCamera())
        camera->MoveTo(ship->position(), true);
}

void HeroController::Respawn(Point cell)
{
    worldmap::WorldMap* worldMap = map();
    Hero* walker = hero();
    if (!worldMap || !walker)
        return;
    const platform::Vector3 point = worldMap->MapToWorldPoint(cell, true);
    // Water is refused before anything is moved, so the hero stays where it was.
    if (worldMap->CheckTileType(cell.x, cell.y, worldgen::WorldGenerator::WATER)) {
        platform::Log("Can't respawn in water");
        return;
    }
    // A hero aboard has to leave the ship to get to the point; on land its own mover is simply
    // placed there.
    if (walker->ship)
        walker->Landing(point);
    else if (grid::Movement* own = walker->movement.get())
        own->SetLocation(point);
}

void HeroController::OnHeroAttacked(Hero*, gamedata::Unit* enemy)
{
    // During an attack further enemies are not reported, so listeners do not begin a second fight
    // on top of the first.
    if (heroAction.type == Type::Attack)
        return;
    onHeroAttacked.Raise(this, enemy);
}

bool HeroController::CalculateFogEdges()
{
    worldmap::WorldMap* worldMap = map();
    if (!worldMap)
        return false;
    const int32_t width = worldMap->width();
    const int32_t height = worldMap->height();
    // The box starts inverted so that the first revealed cell sets both corners: on a 20 by 20
    // map, cell (5, 7) turns (20, 20) and (0, 0) into (5, 7) twice.
    edgeA = Point(width, height);
    edgeB = Point(0, 0);
    bool revealed = false;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (worldMap->GetFog(x, y) == 0) {
                edgeA = Point(std::min(edgeA.x, x), std::min(edgeA.y, y));
                edgeB = Point(std::max(edgeB.x, x), std::max(edgeB.y, y));
                revealed = true;
            }
    return revealed;
}

void HeroController::OnMapFogUpdated(worldmap::WorldMap*, uint8_t, const std::vector<Point>& cells)
{
    // The box can only grow here: with corners (3, 4) and (6, 8), cell (8, 2) gives (3, 2) and (8,
    // 8). No full scan of the map is needed.
    for (const Point& cell : cells) {
        edgeA = Point(std::min(edgeA.x, cell.x), std::min(edgeA.y, cell.y));
        edgeB = Point(std::max(edgeB.x, cell.x), std::max(edgeB.y, cell.y));
    }
    UpdateCameraBorder();
}

void HeroController::UpdateCameraBorder()
{
    worldmap::WorldMap* worldMap = map();
    worldmap::DynamicCamera* camera = dynamicCamera();
    if (!worldMap || !camera)
        return;
    const platform::Vector3 origin = worldMap->MapToWorldPoint(edgeA, false);
    // The size is the difference between the corner cells, used directly as a length: columns 3 to
    // 8 give a width of 5.
    camera->SetBorderRect(platform::Rect{origin.x, origin.y, static_cast<float>(edgeB.x - edgeA.x),
                                         static_cast<float>(edgeB.y - edgeA.y)});
}

void HeroController::OnGameplaySpeedUpdated(foundation::GameplaySetting*, int speed)
{
    if (Hero* walker = hero())
        walker->UpdateAnimationSpeed(speed);
}

} // namespace adventure
