/*
 * Ties the ship in the scene to its scenario record, its water mover and the game speed setting.
 * Init makes these links; after that, each finished turn of the mover and each SetLocation writes
 * the current cell back through StoreLocation. OnDestroy takes the listeners off again.
 */
#include "worldmap/Ship.h"

#include <algorithm>

#include "platform/Engine.h"

namespace worldmap {

Ship::Ship(const Ship& other)
    : gamedata::InteractiveElement(other), view(other.view), movement(other.movement), cargo(other.cargo),
      map(other.map), animationsSpeeds(other.animationsSpeeds)
{}

Ship* Ship::Find()
{
    if (!*shipReference)
        *shipReference = platform::FindFirst<Ship>();
    return shipReference->get();
}

Ship* Ship::Instantiate(const Ship* original, platform::Vector3 position, platform::Quaternion rotation)
{
    return platform::Instantiate(original, position, rotation, nullptr);
}

gamedata::ScenarioData::Ship* Ship::data() const
{
    gamedata::ScenarioResources* holder = resources.get();
    return holder ? &holder->scenarioData.ship : nullptr;
}

void Ship::Init(gamedata::ScenarioHost* scenario)
{
    if (!scenario)
        return;
    map = dynamic_cast<WorldMap*>(scenario->map.get());
    resources = scenario->resources;
    // StoreLocation reads both map and resources, so it can run only after the two assignments
    // above.
    if (gamedata::ScenarioData::Ship* record = data()) {
        record->rented = true;
        StoreLocation();
    }
    // The listener is added only when a setting is first found, so a second Init does not
    // subscribe twice; the same holds for the mover below.
    if (!speedSetting)
        if ((speedSetting = platform::FindFirst<foundation::GameplaySetting>()))
            speedSetting->AddSpeedListener(this, &Ship::OnSpeedUpdated);
    ApplySpeed(foundation::GameplaySetting::speed());
    if (grid::Movement* mover = movement.get()) {
        mover->type = grid::Movement::Type::Water;
        if (!subscribedMovement) {
            mover->onTurnEnded.Add(this, &Ship::OnTurnEnded);
            subscribedMovement = mover;
        }
        mover->Init();
    }
    RegisterElement();
}

void Ship::ApplySpeed(int value)
{
    // The clamp keeps the index inside the three factors: a game speed of 5 uses entry 2, which is
    // 1.5 by default.
    if (grid::Movement* mover = movement.get())
        mover->multiplier = animationsSpeeds[static_cast<size_t>(std::clamp(value, 0, 2))];
}

void Ship::OnSpeedUpdated(foundation::GameplaySetting*, int value)
{
    ApplySpeed(value);
}

void Ship::OnTurnEnded(grid::Movement*)
{
    StoreLocation();
}

void Ship::StoreLocation()
{
    gamedata::ScenarioData::Ship* record = data();
    WorldMap* worldMap = map.get();
    if (record && worldMap)
        record->SetMapLocation(worldMap->WorldToMapPoint(position()));
}

void Ship::SetActive(bool value)
{
    if (ShipView* shipView = view.get())
        shipView->audible = value;
    disable = value;
}

void Ship::SetLocation(platform::Vector3 point)
{
    if (grid::Movement* mover = movement.get())
        mover->SetLocation(point);
    // Records where the ship really stands, not the point asked for, since the mover may have
    // refused the move.
    StoreLocation();
}

void Ship::Action(std::function<void()> callback)
{
    actionCallback = std::move(callback);
    Invoke("OnActionComplete", ACTION_DELAY);
}

void Ship::OnActionComplete()
{
    // The callback is moved out and the field cleared before the call, so a callback that starts
    // another Action does not have it wiped afterwards.
    std::function<void()> callback = std::move(actionCallback);
    actionCallback = nullptr;
    if (callback)
        callback();
}

void Ship::OnDestroy()
{
    if (foundation::GameplaySetting* setting = speedSetting.get())
        setting->RemoveSpeedListener(this, &Ship::OnSpeedUpdated);
    // Uses the mover that was subscribed, because the public movement field may point to another
    // by now.
    if (grid::Movement* mover = subscribedMovement.get())
        mover->onTurnEnded.Remove(this, &Ship::OnTurnEnded);
}

} // namespace worldmap
