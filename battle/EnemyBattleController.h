#pragma once
// The computer's side of a battle. It takes its values and spells from the character leading the opposing army; in
// each of its squads' turns it first tries to cast one spell a round, the spell drawn at random and its target
// chosen by threat, then moves, strikes or defends with the squad against the enemy squad that threatens it most.
// At the end it writes the outcome for the opposing army back into the saved scenario.
#include <cstdint>
#include <vector>

#include "battle/BattleCommander.h"
#include "battle/MagicSpell.h"
#include "gamedata/BattleData.h"
#include "platform/Maths.h"

namespace battle {

// What a character template gives the side it leads; whole-number skills.
struct BattlePerson
{
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t power = 0;
    int32_t resistance = 0;
    int32_t initiative = 0;
    int32_t speed = 0;
    int32_t morale = 0;
    std::vector<MagicSpell::Type> spells;
};

// The catalogue of character templates, as the battle reads it: the scene hands one in (the adventure keeps the
// templates, out of the battle's reach), or else the scenario holder's personsManager may implement it. Each lookup
// returns none when the template is absent.
class BattlePersons
{
public:
    virtual ~BattlePersons() = default;
    virtual const BattlePerson* morthane() const = 0;
    virtual const BattlePerson* kingdomKing() const = 0;
    virtual const BattlePerson* pirate() const = 0;
    virtual const BattlePerson* GetBandit(int32_t id) const = 0;
    virtual const BattlePerson* GetWarlock(int32_t id) const = 0;
    virtual const BattlePerson* GetKnight(int32_t id) const = 0;
};

class EnemyBattleController : public BattleCommander
{
    PLATFORM_COMPONENT(EnemyBattleController)
    PLATFORM_METHODS(BattleCommander, PLATFORM_METHOD(CastSpell) PLATFORM_METHOD(CalculateTurn))
public:
    static constexpr int32_t MAX_SPEED = 5;
    static constexpr float CALCULATE_TURN_DELAY = 0.25f;
    static constexpr float SPELL_CAST_DELAY = 2.5f;
    static constexpr float ARTIFACT_POWER = 10.0f;
    // The cells a spell's threat assumes between the target and the caster's squads.
    static constexpr float SPELL_DISTANCE = 5.0f;
    static constexpr float SLEEPING_THREAT = 0.1f;

    // A debug battle's spells.
    std::vector<MagicSpell::Type> debugSpells;
    // A component that is BattlePersons; unset, the holder's personsManager is asked.
    platform::Ref<platform::Component> personsCatalogue;

    void Init(BattleScenario* value) override;
    void StartTurn(BattleTurn& turn) override;
    void OnBattleFinished(bool victory) override;

    void SetParams(const BattlePerson& person);
    void CastSpell();
    void CalculateTurn();
    bool TryCastSpell(MagicSpell* spell);
    std::vector<SquadController*> GetTargetsForMagicSpell(MagicSpell* spell, const std::vector<SquadController*>& list);
    // A target's danger, for the choice of a spell's target.
    float GetDamagePerTurn(SquadController* target, float distance);
    float GetNegativeBuffsRatio(SquadController* target);
    // The enemy squad that threatens squad most among those it can reach.
    SquadController* GetOptimalTarget(SquadController* squad, const std::vector<SquadController*>& targets);
    // The most damaging enemy squad next to the point.
    SquadController* GetOptimalTarget(platform::Vector3 point, const std::vector<SquadController*>& targets);
    // The threat of enemy squad e to squad s.
    float GetDamagePerTurn(SquadController* e, SquadController* s);
    bool IsMeleeAttackAvailable(SquadController* squad, SquadController* target);
    bool IsMeleeAttackAvailable(platform::Vector3 point, platform::Vector3 targetPoint);
    bool IsPathAvailable(SquadController* squad, SquadController* target);
    void FinishTurn();

    const std::vector<platform::Ref<MagicSpell>>& availableSpells() const { return spellsList; }

private:
    SquadController* actingSquad() const;
    // The squad's move and strike, once the target is chosen.
    void Order(SquadController* squad, SquadController* target);
    std::vector<platform::Ref<MagicSpell>> spellsList;
    std::vector<platform::Ref<MagicSpell>> activeSpells;
    platform::Ref<SquadController> acting;
};

} // namespace battle
