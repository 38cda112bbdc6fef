#pragma once
// One creature squad on the hex field: the battle form of one army slot. Its strength is a pool of hit points; the
// number of creatures is derived from it. A turn is a chain of animation callbacks and movement events, and every
// path through it ends the turn exactly once.
#include <array>
#include <cstdint>
#include <vector>

#include "battle/BattleSquadOwner.h"
#include "battle/BattleTimeEngine.h"
#include "battle/CreatureView.h"
#include "battle/MagicSpell.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/Creature.h"
#include "gamedata/InteractiveElement.h"
#include "grid/Map.h"
#include "grid/Movement.h"

namespace battle {

class SquadController : public gamedata::Unit, public BattleSquad
{
    PLATFORM_COMPONENT(SquadController)
public:
    enum class State : int32_t
    {
        Passive = 0,
        Active = 1
    };

    // Higher initiative first; 0 for equal ones.
    struct InitiativeComparer
    {
        int32_t Compare(const SquadController* a, const SquadController* b) const;
    };

    static constexpr float MIN_DAMAGE = 0.1f;
    static constexpr std::array<float, 3> animationsSpeeds{1.0f, 1.25f, 1.5f};

    // Raised after a hit the squad survives.
    platform::Event<SquadController*> onDamaged;
    platform::Event<SquadController*> onDestroyed;

    gamedata::CreatureRef creature;
    platform::Ref<CreatureView> view;
    // Never below 0.
    float hitpoints = 0.0f;
    float attack = 0.0f;
    float defense = 0.0f;
    float resistance = 0.0f;
    // Retaliations left until the next turn start.
    int32_t stamina = 0;
    bool sleeping = false;
    int32_t baseSpeed = 0;
    gamedata::Creature::Morale morale = gamedata::Creature::Morale::Med;
    std::vector<MagicBuff> buffs;
    // The army slot the squad was spawned from, for the side's losses; -1 when it stands for none.
    int32_t slot = -1;

    void Init(SquadOwner* owner, int32_t amount, grid::Map::Direction direction);
    void StartRound(int32_t round, float& delay) override;
    void StartTurn(BattleTurn& turn) override;
    int32_t initiative() const override { return static_cast<int32_t>(initiativeValue); }
    float initiativeRating() const { return initiativeValue; }

    SquadOwner* commander() const { return owner; }
    State state() const { return squadState; }
    int32_t amount() const;
    // The hit points of the top creature.
    float health() const;
    float injury() const { return hitpointsLimit - hitpoints; }
    int32_t speed() const { return baseSpeed > 1 ? baseSpeed : 1; }
    grid::Movement::Type movementType() const;
    // Read afresh each time: a shooter with an enemy next to it fights in melee.
    gamedata::Creature::AttackType attackType() const;
    float animationSpeed() const { return animationSpeedValue; }
    bool defensePose() const { return defensePoseValue; }
    bool destroyed() const { return isDestroyed; }

    // Orders.
    void Move(Vector3 point);
    void Attack(SquadController* squad);
    void Attack(SquadController* squad, Vector3 attackPoint);
    void Defense();
    void CounterAttack(SquadController* squad);
    void OnAttackSkipped(SquadController* target);
    void Focus(SquadController* squad);

    // Effects.
    void Hit(const gamedata::Damage& damage);
    float CalculateDamage(const gamedata::Damage& damage) const;
    int32_t Heal(float value);
    void Divide(float rate);
    void AddBuff(const MagicBuff& buff);
    void RemoveBuff(const MagicBuff& buff);
    int32_t GetBuffTime(const MagicSpell* spell) const;
    float GetApproximateDamage() const;
    void Destroy();

private:
    void CompleteTurn();
    void OnPathCompleted(grid::Movement* mover);
    void OnPathAborted(grid::Movement* mover);
    void OnStrike();
    void OnAttackFinished();
    void OnDieAnimation();
    bool IsNextTo(SquadController* squad) const;

    // The side that set the squad up (Init): an interface, which a Ref cannot hold. Safe between frames because the
    // side holds the squad's node under its own (AddSquad), so the squad goes with it and never outlives it.
    SquadOwner* owner = nullptr;
    State squadState = State::Passive;
    platform::Ref<SquadController> target;
    float initiativeValue = 0.0f;
    float animationSpeedValue = 1.0f;
    float hitpointsLimit = 0.0f;
    bool defensePoseValue = false;
    bool isDestroyed = false;
};

} // namespace battle
