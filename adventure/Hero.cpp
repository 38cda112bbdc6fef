/*
 * Lets the hero travel on foot or aboard a ship behind one set of calls. Movement questions and
 * orders go to carrier(), which is the ship's mover while aboard and the hero's own otherwise. The
 * hero relays the events of one mover at a time, remembered in hooked, so its listeners need not
 * care which one is moving. Shipping and Landing switch the mover, the parent node and the model's
 * visibility together.
 */
#include "adventure/Hero.h"

#include <algorithm>

#include "adventure/HeroController.h"
#include "foundation/Localizator.h"

namespace adventure {

void Hero::Init(HeroController* owner)
{
    controller = owner;
    Unit::Init();
    RegisterMovement(movement.get());
}

void Hero::RegisterMovement(grid::Movement* mover)
{
    // Registering the same mover again does nothing, so its events are not relayed twice. A null
    // mover leaves the current one hooked.
    if (!mover || hooked.get() == mover)
        return;
    if (grid::Movement* previous = hooked.get())
        UnregisterMovement(previous);
    mover->onTurnStart.Add(this, &Hero::RelayTurnStart);
    mover->onTurnEnded.Add(this, &Hero::RelayTurnEnded);
    mover->onPositionUpdated.Add(this, &Hero::RelayPositionUpdated);
    mover->onPathAborted.Add(this, &Hero::RelayPathAborted);
    hooked = mover;
}

void Hero::UnregisterMovement(grid::Movement* mover)
{
    if (!mover)
        return;
    mover->onTurnStart.Remove(this, &Hero::RelayTurnStart);
    mover->onTurnEnded.Remove(this, &Hero::RelayTurnEnded);
    mover->onPositionUpdated.Remove(this, &Hero::RelayPositionUpdated);
    mover->onPathAborted.Remove(this, &Hero::RelayPathAborted);
    // Cleared only when it is the mover being removed, so removing another does not lose track of
    // the current one.
    if (hooked.get() == mover)
        hooked = platform::Ref<grid::Movement>();
}

void Hero::OnDestroy()
{
    // The hooked mover may be the ship's rather than the hero's own.
    UnregisterMovement(hooked.get());
}

grid::Movement* Hero::carrier()
{
    // A ship without a mover gives null here; the hero's own mover does not step in for it.
    if (worldmap::Ship* aboard = ship.get())
        return aboard->movement.get();
    return movement.get();
}

bool Hero::isMoving()
{
    grid::Movement* mover = carrier();
    return mover && mover->isMoving();
}

bool Hero::isPathCompleted()
{
    grid::Movement* mover = carrier();
    // Without a mover there is no path left to wait for, so it counts as completed.
    return !mover || mover->isPathCompleted();
}

grid::Movement::Type Hero::movementType()
{
    grid::Movement* mover = carrier();
    return mover ? mover->type : grid::Movement::Type::Land;
}

std::shared_ptr<grid::Movement::Path> Hero::path()
{
    grid::Movement* mover = carrier();
    return mover ? mover->path() : nullptr;
}

// The hero's own type even while aboard, where movementType() gives the ship's.
grid::Movement::Type Hero::landingType()
{
    grid::Movement* own = movement.get();
    return own ? own->type : grid::Movement::Type::Land;
}

platform::Vector3 Hero::destination()
{
    grid::Movement* mover = carrier();
    // A standing hero's destination is its own position, so callers such as a chasing gang get a
    // usable cell either way.
    return mover && mover->isMoving() ? mover->destination() : position();
}

bool Hero::Move()
{
    grid::Movement* mover = carrier();
    return mover && mover->Move();
}

bool Hero::Move(std::shared_ptr<grid::Movement::Path> newPath)
{
    grid::Movement* mover = carrier();
    return mover && mover->Move(std::move(newPath));
}

void Hero::Interrupt()
{
    if (grid::Movement* mover = carrier())
        mover->Interrupt();
}

void Hero::Shipping(worldmap::Ship* newShip)
{
    if (!newShip)
        return;
    // Changing from one ship to another lets go of the old ship's mover; coming from land lets go
    // of the hero's own.
    if (worldmap::Ship* previous = ship.get()) {
        UnregisterMovement(previous->movement.get());
        previous->SetActive(false);
    } else {
        UnregisterMovement(movement.get());
    }
    ship = newShip;
    newShip->SetActive(true);
    RegisterMovement(newShip->movement.get());
    if (grid::Movement* own = movement.get())
        own->Release();
    SetPosition(newShip->position());
    // Under the cargo node, or the ship's own node when it has none, the hero is carried along as
    // the ship moves.
    SetParent(newShip->cargo ? newShip->cargo.get() : newShip->node());
    if (HeroView* model = view.get())
        model->SetVisible(false);
}

void Hero::Landing(platform::Vector3 point)
{
    worldmap::Ship* aboard = ship.get();
    if (!aboard)
        return;
    aboard->SetActive(false);
    // The ship's mover has to be unhooked while the ship is still at hand, before the reference is
    // dropped.
    UnregisterMovement(aboard->movement.get());
    ship = platform::Ref<worldmap::Ship>();
    SetParent(nullptr);
    SetPosition(point);
    if (HeroView* model = view.get())
        model->SetVisible(true);
    RegisterMovement(movement.get());
    // Comes after SetPosition, so the hero already stands at the landing point when its own mover
    // is set up again.
    if (grid::Movement* own = movement.get())
        own->Init();
}

// The callback is handed to whoever plays the action: the ship while aboard, otherwise the model,
// which is first turned towards the point. With no model it runs at once, so a caller waiting for
// it can go on.
void Hero::Attack(platform::Vector3 point, std::function<void()> callback)
{
    if (worldmap::Ship* aboard = ship.get()) {
        aboard->Action(std::move(callback));
        return;
    }
    HeroView* model = view.get();
    if (!model) {
        if (callback)
            callback();
        return;
    }
    model->Aim(point - position());
    model->Action(std::move(callback));
}

void Hero::Interact(gamedata::InteractiveElement* source)
{
    if (source)
        Attack(source->position(), nullptr);
}

void Hero::OnAttacked(gamedata::Unit* enemy)
{
    onAttacked.Raise(this, enemy);
}

void Hero::UpdateAnimationSpeed(int speed)
{
    // Speeds outside 0 to 2 use the nearest entry: 5 reads index 2 and -1 reads index 0.
    SetAnimationSpeed(animationsSpeeds[static_cast<size_t>(std::clamp(speed, 0, 2))]);
}

void Hero::SetAnimationSpeed(float value)
{
    if (HeroView* model = view.get())
        model->SetSpeed(value);
    Unit::SetAnimationSpeed(value);
}

std::vector<gamedata::Squad>* Hero::GetSquads()
{
    // The squads belong to the controller, so there are none before Init has set it.
    HeroController* owner = controller.get();
    return owner ? owner->GetPlayerSquads() : nullptr;
}

std::string Hero::GetDescription()
{
    // The node's name serves as the text tag, so renaming the node changes which description is
    // looked up.
    return foundation::Localizator::GetTextByTag(node()->name());
}

} // namespace adventure
