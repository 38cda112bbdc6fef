#pragma once
// What a squad asks of the side it fights for. The commander base implements it beside the clock's BattleSide; the
// squads see no more of it.
#include <cstdint>

#include "battle/BattleTimeEngine.h"
#include "gamedata/BattleData.h"
#include "gamedata/Creature.h"

namespace battle {

class SquadController;

class SquadOwner
{
public:
    virtual ~SquadOwner() = default;

    // The side's values, added to (or, for attack and power, used as) each squad's own at its set-up.
    float initiative = 0.0f;
    float attack = 0.0f;
    float defense = 0.0f;
    float power = 0.0f;
    float resistance = 0.0f;
    int32_t speed = 0;
    int32_t morale = 0;
    int32_t labelTheme = 0;

    virtual gamedata::BattleData::Setting battleSetting() const = 0;
    virtual gamedata::Creature::Morale GetMorale(const gamedata::Creature& creature) = 0;
    // Lists the squad among the side's squads and follows its onDestroyed: the squad leaves the list, then the side
    // raises its onSquadRemoved.
    virtual void AddSquad(SquadController* squad) = 0;
    // The side gives the orders of turn.element, which has just become Active.
    virtual void StartTurn(BattleTurn& turn) = 0;
    // No squad of the enemy stands next to squad.
    virtual bool IsAvailableRangeAttack(SquadController* squad) = 0;
    // Something stands on the line of fire from squad to target.
    virtual bool CheckObstacles(SquadController* squad, SquadController* target) = 0;
};

} // namespace battle
