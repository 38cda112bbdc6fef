#pragma once

// The player's rented ship: a map element with its own water mover, whose cell is kept in the scenario record after
// every step so that it reappears there after a scene change.

#include <array>
#include <functional>

#include "foundation/Game.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "gamedata/ScenarioHost.h"
#include "gamedata/ScenarioResources.h"
#include "grid/Movement.h"
#include "platform/EngineContext.h"
#include "platform/Node.h"
#include "worldmap/ShipView.h"
#include "worldmap/WorldMap.h"

namespace worldmap {

class Ship : public gamedata::InteractiveElement
{
    PLATFORM_COMPONENT(Ship)
    PLATFORM_METHODS(gamedata::InteractiveElement, PLATFORM_METHOD(OnActionComplete))
public:
    // Seconds before a delayed action runs.
    static constexpr float ACTION_DELAY = 1.0f;

    platform::Ref<ShipView> view;
    platform::Ref<grid::Movement> movement;
    // Where the hero is attached while aboard.
    platform::Ref<platform::Node> cargo;
    platform::Ref<WorldMap> map;
    // The mover's speed factor by game speed 0, 1, 2.
    std::array<float, 3> animationsSpeeds{1.0f, 1.25f, 1.5f};

    Ship() = default;
    // A clone keeps the settings only: it is not bound, subscribed or waiting on an action.
    Ship(const Ship& other);

    // The scene's ship, looked up again once the kept one is gone; nullptr while there is none.
    static Ship* Find();
    // A clone of the template at the pose, named like it.
    static Ship* Instantiate(const Ship* original, platform::Vector3 position, platform::Quaternion rotation);

    // The saved ship record; nullptr before Init.
    gamedata::ScenarioData::Ship* data() const;

    // Binds a ship just spawned: rented, at its cell, following the game speed, placed with the movers and
    // registered with the touch layer.
    void Init(gamedata::ScenarioHost* scenario);
    // While the hero is aboard the ship plays its step sounds and cannot be tapped.
    void SetActive(bool value);
    // To the point at once when its cell is free (else it stays), then records the ship's cell.
    void SetLocation(platform::Vector3 point);
    // Runs callback after ACTION_DELAY seconds of game time.
    void Action(std::function<void()> callback);

protected:
    void OnDestroy() override;

private:
    void OnActionComplete();
    void OnSpeedUpdated(foundation::GameplaySetting* setting, int value);
    void OnTurnEnded(grid::Movement* mover);
    void ApplySpeed(int value);
    void StoreLocation();

    platform::Ref<gamedata::ScenarioResources> resources;
    platform::Ref<foundation::GameplaySetting> speedSetting;
    platform::Ref<grid::Movement> subscribedMovement;
    std::function<void()> actionCallback;
    static inline platform::ContextSlot<platform::Ref<Ship>> shipReference;
};

} // namespace worldmap
