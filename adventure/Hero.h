#pragma once

// The player's hero as a map actor: walks with its own mover on land and rides the rented ship's mover at sea, and
// turns the events of whichever mover carries it into its own. It keeps no saved state: its cell and ship flag live
// in the player record, written by the hero controller.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adventure/HeroView.h"
#include "gamedata/InteractiveElement.h"
#include "grid/Movement.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "worldmap/Ship.h"

namespace adventure {

class HeroController;

class Hero : public gamedata::Unit
{
    PLATFORM_COMPONENT(Hero)
public:
    platform::Event<Hero*> onTurnStart;
    platform::Event<Hero*> onTurnEnded;
    platform::Event<Hero*, platform::Vector3> onPositionUpdated;
    platform::Event<Hero*> onPathAborted;
    platform::Event<Hero*, gamedata::Unit*> onAttacked;

    platform::Ref<HeroView> view;
    // The ship the hero is aboard; none on land.
    platform::Ref<worldmap::Ship> ship;
    platform::Ref<HeroController> controller;
    // Animation and walking speed by game speed 0, 1, 2.
    std::array<float, 3> animationsSpeeds{1.0f, 1.25f, 1.5f};

    void Init(HeroController* owner);
    void RegisterMovement(grid::Movement* mover);
    void UnregisterMovement(grid::Movement* mover);

    // The ship's mover while aboard, else the hero's own.
    grid::Movement* carrier();
    std::vector<gamedata::Squad>* squads() { return GetSquads(); }
    bool isMoving();
    bool isPathCompleted();
    grid::Movement::Type movementType();
    // The carrying mover's remaining points; path queries write the planned path straight into it.
    std::shared_ptr<grid::Movement::Path> path();
    grid::Movement::Type landingType();

    bool Move();
    bool Move(std::shared_ptr<grid::Movement::Path> newPath);
    // Stops at the cell being entered.
    void Interrupt();
    void Shipping(worldmap::Ship* newShip);
    // Nothing while on land; no test is made that the cell is free.
    void Landing(platform::Vector3 point);
    // Faces the point and plays the action (aboard, the ship acts and the model stays hidden); callback runs when
    // it ends.
    void Attack(platform::Vector3 point, std::function<void()> callback);
    void OnAttacked(gamedata::Unit* enemy);
    // For game speed 0, 1 or 2 (a stored value out of range is held to it).
    void UpdateAnimationSpeed(int speed);

    std::string GetDescription() override;
    void Interact(gamedata::InteractiveElement* source) override;
    platform::Vector3 destination() override;
    std::vector<gamedata::Squad>* GetSquads() override;
    void SetAnimationSpeed(float value) override;

protected:
    void OnDestroy() override;

private:
    void RelayTurnStart(grid::Movement*) { onTurnStart.Raise(this); }
    void RelayTurnEnded(grid::Movement*) { onTurnEnded.Raise(this); }
    void RelayPositionUpdated(grid::Movement*, platform::Vector3 point) { onPositionUpdated.Raise(this, point); }
    void RelayPathAborted(grid::Movement*) { onPathAborted.Raise(this); }

    platform::NotCloned<platform::Ref<grid::Movement>> hooked;
};

} // namespace adventure
