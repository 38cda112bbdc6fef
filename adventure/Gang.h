#pragma once

// The gangs of the world map: bandits (with their barbarian and brigand looks), pirates and warlocks. A gang guards
// its spawn cell; an aggressive one that sees a weaker hero with its own kind of movement cuts the hero off without
// leaving a small area around that cell, and attacks as soon as it stands next to the hero. Its position is never
// saved: at every start of the world scene it stands on its spawn cell again.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "adventure/MapActor.h"
#include "worldmap/ShipView.h"

namespace adventure {

// The model of a land gang: walk and action animations, facing by the way it walks, footsteps.
class BanditView : public ActorView
{
    PLATFORM_COMPONENT(BanditView)
    PLATFORM_METHODS(ActorView, PLATFORM_METHOD(OnStepAnimation) PLATFORM_METHOD(OnActionComplete))
public:
    platform::Ref<platform::Renderer> banditRenderer;
    platform::Ref<platform::Animator> banditAnimator;
    platform::Ref<platform::AudioSource> audioSource;
    std::vector<std::shared_ptr<platform::AudioClip>> stepsClips;
    float minPitch = 0.95f;
    float maxPitch = 1.05f;
    int32_t stepsClipIndex = 0;

    void Action(platform::Vector3 target) { TriggerAction(target); }
    // Events of the walk and action animations.
    void OnStepAnimation();
    void OnActionComplete() {}

protected:
    platform::Animator* viewAnimator() const override { return banditAnimator.get(); }
    void LateUpdate() override { FaceMover(); }
};

class Gang : public MapActor
{
    PLATFORM_COMPONENT(Gang)
public:
    enum class State : int32_t
    {
        Passive = 0,
        Aggressive = 1
    };
    // The army estimate is not computed.
    static constexpr float UNKNOWN = -1.0f;

    // Set on the authored object. A gang that is not aggressive never moves and never attacks.
    bool aggressive = true;
    // It chases when its army's worth divided by the hero's is above this.
    float aggressiveRate = 1.5f;
    float visibleRange = 3.0f;
    // How far from its spawn cell a chase may lead (rounded distance).
    int32_t activeRange = 1;
    // Land gangs only; a pirate is shown by its ship.
    platform::Ref<BanditView> view;

    State state = State::Passive;
    float armyRate = UNKNOWN;

    // Binds the gang to its saved record, stands it on its spawn cell (or the nearest free one when that is held),
    // and, when aggressive, has it watch the hero every world turn.
    void Init(Scenario* scenario, const gamedata::ScenarioData::Gang& record);
    // The record, looked up by id each time; none once the battle removed it.
    gamedata::ScenarioData::Gang* data() const;
    platform::Vector3 spawnPoint() const { return spawn; }

    void Interact(gamedata::InteractiveElement* source) override;

    // The turn's decision: Aggressive when the hero is in sight with the gang's kind of movement and weaker than
    // the gang's threshold says.
    State Decide();
    // The world turn's work: fresh action points, the decision, then the move.
    void OnNextTurn(worldmap::WorldTimeEngine* engine, int32_t turn);
    void OnNextWeek(gamedata::WorldClock* clock);

protected:
    // The class's army generator.
    virtual std::vector<gamedata::Squad> GenerateSquads(const gamedata::ArmySystem& army, int32_t level,
                                                        int32_t difficulty, int32_t resources);
    gamedata::ScenarioData::MilitantMapElementData* armyRecord() const override { return data(); }
    std::vector<gamedata::Squad> GenerateArmy(const gamedata::ArmySystem& army, int32_t resources) override;
    ActorView* actorView() const override { return view.get(); }
    void OnDestroy() override;

private:
    void Move();
    void Attack();
    bool GetPathToHero(platform::Vector3 pivot, int32_t range);
    float ComputeArmyRate();
    void OnTurnEnded(grid::Movement* mover);
    void Unsubscribe();

    platform::Vector3 spawn{0.0f};
    platform::NotCloned<platform::Ref<worldmap::WorldTimeEngine>> subscribedClock;
};

class Bandit : public Gang
{
    PLATFORM_COMPONENT(Bandit)
};

// Every squad's worth is drawn between three quarters and one and a half of the level's.
class Barbarian : public Gang
{
    PLATFORM_COMPONENT(Barbarian)
protected:
    std::vector<gamedata::Squad> GenerateSquads(const gamedata::ArmySystem& army, int32_t level, int32_t difficulty,
                                                int32_t resources) override;
};

// Prefers ranged creatures.
class Brigand : public Gang
{
    PLATFORM_COMPONENT(Brigand)
protected:
    std::vector<gamedata::Squad> GenerateSquads(const gamedata::ArmySystem& army, int32_t level, int32_t difficulty,
                                                int32_t resources) override;
};

// Sails on water; its ship is its look, so it plays no action and only its mover's speed follows the game speed.
class Pirate : public Gang
{
    PLATFORM_COMPONENT(Pirate)
public:
    // Rocks, swells its sails and faces the way it sails on its own, from the gang's mover.
    platform::Ref<worldmap::ShipView> view;

    void Interact(gamedata::InteractiveElement*) override {}
    void SetAnimationSpeed(float value) override { Unit::SetAnimationSpeed(value); }
};

class Warlock : public Gang
{
    PLATFORM_COMPONENT(Warlock)
};

} // namespace adventure
