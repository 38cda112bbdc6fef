#pragma once

// The base of the map actors with a will of their own, gangs and fallen knights. Each keeps no pointer into the
// scenario record: it looks its record up by id when it needs it, so that a battle that removes the record leaves it
// reading none. It gets one action point per world turn and loses one at every step start, follows the game speed
// with its view, keeps the hero it watches, and makes its army on first need from the record.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "adventure/ActorView.h"
#include "foundation/AObject.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/InteractiveElement.h"
#include "gamedata/ScenarioData.h"
#include "grid/Map.h"
#include "grid/Movement.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Renderers.h"
#include "worldmap/WorldMap.h"

namespace foundation {
class GameplaySetting;
}
namespace gamedata {
class ScenarioResources;
class WorldClock;
} // namespace gamedata
namespace worldmap {
class WorldTimeEngine;
}

namespace adventure {

class Hero;
class PlayerController;
class Scenario;

// The point nearest to point (itself first, then by growing square rings, row by row) whose cell no mover but self
// holds and that a mover of the type can stand on; point itself when there is none within range.
platform::Vector3 NearestFreePoint(worldmap::WorldMap& map, platform::Vector3 point, grid::Movement::Type type,
                                   const grid::Movement* self = nullptr, int32_t range = 3);

class MapActor : public gamedata::Unit
{
public:
    int32_t weeklyArmyGrowth = 0;
    std::array<float, 3> animationsSpeeds{1.0f, 1.25f, 1.5f};
    int32_t actionPoints = 0;

    Hero* hero() const { return heroReference.get(); }
    void SetHero(Hero* value) { heroReference = value; }

    // The army, generated on first need from the record; resources gathered since are turned into creatures.
    std::vector<gamedata::Squad>* GetSquads() override;
    // The view's animations and the mover follow the value.
    void SetAnimationSpeed(float value) override;

protected:
    // The record the army lives in; none once a battle removed it.
    virtual gamedata::ScenarioData::MilitantMapElementData* armyRecord() const = 0;
    // The army of a record that has none yet, from the resources saved for it.
    virtual std::vector<gamedata::Squad> GenerateArmy(const gamedata::ArmySystem& army, int32_t resources) = 0;
    virtual ActorView* actorView() const = 0;

    // The scenario's map and army rules; the world map, none without one.
    worldmap::WorldMap* Bind(Scenario* owner);
    gamedata::ScenarioResources* records() const;
    // Stands the actor on point, or on the nearest free cell when another mover holds it.
    void StandNear(platform::Vector3 point);
    // The hero the player controller spawns from now on.
    void ListenForHero(PlayerController* player);
    void FollowSpeed(foundation::GameplaySetting* setting);
    void CountSteps(grid::Movement* mover);
    // The resources of a week's growth join the record.
    void GrowArmy();
    // Stops the mover at the cell it is entering.
    void StopOnNextCell(grid::Movement& mover);
    // The shortest way to meet the hero: to it when it stands, else to the point of its path that makes the way
    // there and the hero's way to it shortest, searching no farther than limit when one is given.
    std::vector<platform::Vector3> GetOptimalPathToHero(std::optional<float> limit);
    void OnSpeedUpdated(foundation::GameplaySetting* setting, int speed);
    // What ListenForHero, FollowSpeed and CountSteps subscribed.
    void UnsubscribeActor();

    platform::Ref<Scenario> scenario;
    platform::Ref<worldmap::WorldMap> map;
    platform::Ref<gamedata::ArmySystem> armySystem;
    platform::Ref<Hero> heroReference;
    std::vector<platform::Vector3> sharedPath;
    platform::NotCloned<platform::Ref<PlayerController>> subscribedPlayer;
    platform::NotCloned<platform::Ref<foundation::GameplaySetting>> subscribedSetting;
    platform::NotCloned<platform::Ref<grid::Movement>> subscribedMover;

private:
    void OnHeroSpawned(PlayerController* controller, Hero* spawned);
    void OnTurnStart(grid::Movement* mover);
};

} // namespace adventure
