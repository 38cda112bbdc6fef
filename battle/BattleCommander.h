#pragma once
// The base of the battle's two sides: the side's values its squads take at set-up, its living squads, and the rules
// both sides share (melee adjacency, whether a shooter may shoot, the line of fire and the losses per army slot, the
// squads' morale, the round's spell casts and the round bound, the cells a flyer may not end on). The player's and
// the computer's sides derive from it and decide what the acting squad does.
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/BattleScenario.h"
#include "battle/BattleSquadOwner.h"
#include "battle/MagicSpell.h"
#include "foundation/AObject.h"
#include "gamedata/Squad.h"
#include "grid/Pathfinder.h"
#include "platform/Event.h"

namespace battle {

class BattleMap;
class BattlefieldCell;
class SquadController;

class BattleCommander : public foundation::AObject, public BattleScenarioCommander, public SquadOwner
{
public:
    static constexpr float SKILL_TO_RATIO = 0.1f;
    static constexpr float MAGIC_SKILL_TO_RATIO = 0.1f;
    // Spells a side may cast each round.
    static constexpr int32_t DEFAULT_CASTS_COUNT = 1;
    // Past this round the battle ends on points: squads that heal more each round than they lose could fight on for
    // ever.
    static constexpr int32_t MAX_ROUNDS = 100;

    platform::Event<BattleCommander*, SquadController*> onSquadAdded;
    platform::Ref<MagicController> magicController;
    // The opposing side, set on the scene; Init makes it the clock's enemy too.
    platform::Ref<BattleCommander> opponent;

    void Init(BattleScenario* value) override;
    void StartTurn(BattleTurn& turn) override {}
    // Past MAX_ROUNDS the battle ends on points (CheckRoundLimit); the side gets its casts for the round.
    void StartRound(int32_t round) override;
    void OnBattleFinished(bool victory) override {}
    // The army's harmony (the scenario's army system, Med without one) plus the side's morale, held to Low..High.
    gamedata::Creature::Morale GetMorale(const gamedata::Creature& creature) override;
    gamedata::BattleData::Setting battleSetting() const override;

    void AddSquad(SquadController* squad) override;
    // In the order they joined, which is slot order.
    std::vector<SquadController*> squadsControllers() const;
    // The opposing side's squads; empty without one.
    std::vector<SquadController*> enemySquads() const;

    virtual bool CheckMeleeAttack(SquadController* squadA, SquadController* squadB);
    bool IsAvailableRangeAttack(SquadController* squad) override;
    // The nearest cell on the line of fire from squad to target that holds another squad of the target's side or a
    // standing wall; nullptr when the line is free. The shooter's own side never blocks it.
    BattlefieldCell* GetObstacles(SquadController* squad, SquadController* target);
    bool CheckObstacles(SquadController* squad, SquadController* target) override;
    int32_t GetLosses(int32_t slot) override;
    // Takes each slot's losses off the army, slot by slot.
    void UpdateSquadLosses(std::vector<gamedata::Squad>& list);
    int32_t spellcastsCount() const { return castsLeft; }
    // A squad of either side other than except stands on the cell: where a flyer may not end its walk.
    bool IsHeld(grid::Pathfinder::Point cell, const SquadController* except) const;

    BattleMap* map() const;
    BattleScenario* battleScenario() const { return scenario.get(); }

protected:
    // The army the side's squads were spawned from, slot by slot: the scenario's player or enemy army, by which side
    // this is.
    virtual const std::vector<gamedata::Squad>* army() const;
    void OnSquadDestroyed(SquadController* squad);
    // Past MAX_ROUNDS the side holding more hit points wins; the player only with strictly more.
    void CheckRoundLimit(int32_t round);
    // Where the line of fire is blocked; none when it is free (also on a field without cell objects).
    std::optional<platform::Vector3> Blocker(SquadController* squad, SquadController* target);
    // A leader's whole-number skills (a character template's or the hero's) as the side's values: attack and defence
    // scaled by SKILL_TO_RATIO, power and resistance by MAGIC_SKILL_TO_RATIO, speed and morale as they are, and the
    // initiative added to the side's own.
    template <class Skills> void TakeSkills(const Skills& skills)
    {
        attack = static_cast<float>(skills.attack) * SKILL_TO_RATIO;
        defense = static_cast<float>(skills.defence) * SKILL_TO_RATIO;
        power = static_cast<float>(skills.power) * MAGIC_SKILL_TO_RATIO;
        resistance = static_cast<float>(skills.resistance) * MAGIC_SKILL_TO_RATIO;
        speed = skills.speed;
        morale = skills.morale;
        initiative += static_cast<float>(skills.initiative);
    }

    platform::Ref<BattleScenario> scenario;
    int32_t castsLeft = 0;
};

} // namespace battle
