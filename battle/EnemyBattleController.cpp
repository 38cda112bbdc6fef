/*
 * Plays the computer's side of a battle. Init takes the leader's skills and spells from the
 * character that the battle's target names. On its turn StartTurn remembers the squad and, after a
 * delay, CastSpell tries to cast at most one spell and then hands over to CalculateTurn, which
 * picks the enemy squad that threatens most and lets Order attack, walk or defend. Because these
 * steps run later, they fetch the squad through actingSquad, which gives none once the battle is
 * over or the squad destroyed. At the end OnBattleFinished writes the outcome into the scenario's
 * records.
 */
#include "battle/EnemyBattleController.h"

#include <algorithm>

#include "battle/BattleMap.h"
#include "battle/MagicSpells.h"
#include "battle/SquadController.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace battle {

using gamedata::BattleData;
using gamedata::Creature;

void EnemyBattleController::Init(BattleScenario* value)
{
    BattleCommander::Init(value);
    spellsList.clear();
    const MagicController* magic = magicController.get();
    if (!value || value->debug()) {
        if (magic)
            for (MagicSpell::Type type : debugSpells)
                if (MagicSpell* spell = magic->GetSpellByType(type))
                    spellsList.emplace_back(spell);
        return;
    }
    gamedata::ScenarioResources* records = value->resources();
    if (!records)
        return;
    const BattleData& battle = records->battleData;
    gamedata::ScenarioData& data = records->scenarioData;
    // The catalogue set on this component wins over the one in the records. One of another type,
    // or none, leaves persons null, and a side that needs a leader then ends at the log below.
    platform::Component* catalogue = personsCatalogue ? personsCatalogue.get() : records->personsManager.get();
    const auto* persons = dynamic_cast<const BattlePersons*>(catalogue);
    const BattlePerson* person = nullptr;
    switch (battle.targetType) {
    case BattleData::TargetType::Knight:
        if (const auto* villain = data.villains.GetPerson(battle.targetId); villain && persons)
            person = persons->GetKnight(villain->id);
        break;
    case BattleData::TargetType::Morthane:
        person = persons ? persons->morthane() : nullptr;
        break;
    case BattleData::TargetType::Capital:
        person = persons ? persons->kingdomKing() : nullptr;
        break;
    case BattleData::TargetType::Gang:
        if (const gamedata::ScenarioData::Gang* gang = data.GetGang(battle.targetId); gang && persons) {
            using Kind = gamedata::ScenarioData::Gang::Kind;
            // Pirates share one template, while warlocks and bandits are looked up by the gang's
            // person; a kind that is neither Pirate nor Warlock is taken for a bandit.
            person = gang->kind == Kind::Pirate    ? persons->pirate()
                     : gang->kind == Kind::Warlock ? persons->GetWarlock(gang->person)
                                                   : persons->GetBandit(gang->person);
        }
        break;
    case BattleData::TargetType::Castle:
    case BattleData::TargetType::Village:
    case BattleData::TargetType::Dungeon:
        // No leader: the side keeps its authored values and has no spells.
        return;
    }
    if (!person) {
        platform::Log("battle: no character template for the enemy's leader; the side fights with its own values");
        return;
    }
    SetParams(*person);
    // Comes after SetParams, so that taking over the leader's skills cannot overwrite the reduced
    // values.
    if (battle.targetType == BattleData::TargetType::Morthane && data.player.artifact) {
        attack -= ARTIFACT_POWER * SKILL_TO_RATIO;
        defense -= ARTIFACT_POWER * SKILL_TO_RATIO;
        initiative = 0.0f;
        morale = 0;
    }
}

void EnemyBattleController::SetParams(const BattlePerson& person)
{
    TakeSkills(person);
    if (const MagicController* magic = magicController.get())
        for (MagicSpell::Type type : person.spells)
            if (MagicSpell* spell = magic->GetSpellByType(type))
                spellsList.emplace_back(spell);
}

void EnemyBattleController::StartTurn(BattleTurn& turn)
{
    // The turn's element must be a SquadController, since the cast does not check. The next step
    // is started by its name, so renaming either method means changing these strings too.
    acting = static_cast<SquadController*>(turn.element);
    Invoke(castsLeft > 0 && !spellsList.empty() ? "CastSpell" : "CalculateTurn", CALCULATE_TURN_DELAY);
}

SquadController* EnemyBattleController::actingSquad() const
{
    const BattleScenario* s = battleScenario();
    if (s && s->finished())
        return nullptr;
    SquadController* squad = acting.get();
    return squad && !squad->destroyed() ? squad : nullptr;
}

void EnemyBattleController::CastSpell()
{
    if (!actingSquad())
        return;
    // Works on a copy from which failed spells are removed, so an entry is tried at most once and
    // the loop ends. castsLeft drops only when a spell was really cast.
    activeSpells = spellsList;
    while (!activeSpells.empty()) {
        const auto index = static_cast<size_t>(platform::Random::Range(0, static_cast<int>(activeSpells.size())));
        MagicSpell* spell = activeSpells[index].get();
        if (spell && TryCastSpell(spell)) {
            activeSpells.clear();
            --castsLeft;
            // A cast does not use up the squad's turn: it still gets its order after the delay.
            Invoke("CalculateTurn", SPELL_CAST_DELAY);
            return;
        }
        activeSpells.erase(activeSpells.begin() + static_cast<std::ptrdiff_t>(index));
    }
    CalculateTurn();
}

std::vector<SquadController*> EnemyBattleController::GetTargetsForMagicSpell(MagicSpell* spell,
                                                                             const std::vector<SquadController*>& list)
{
    std::vector<SquadController*> targets;
    for (SquadController* squad : list)
        if (spell->CheckSpell(squad))
            targets.push_back(squad);
    return targets;
}

bool EnemyBattleController::TryCastSpell(MagicSpell* spell)
{
    const bool hostile = spell->target == MagicSpell::Target::Enemy;
    const std::vector<SquadController*> candidates =
        GetTargetsForMagicSpell(spell, hostile ? enemySquads() : squadsControllers());
    if (candidates.empty())
        return false;

    SquadController* choice = nullptr;
    // The first candidate scoring strictly above every earlier one, over a bar of 0.
    auto best = [&](auto&& eligible, auto&& score) {
        // Since the bar starts at 0 and must be exceeded, scores of 0, 4 and 4 choose the second
        // squad, and scores that are all 0 leave choice null, so the spell is not cast.
        float bar = 0.0f;
        for (SquadController* c : candidates) {
            if (!eligible(c))
                continue;
            if (const float value = score(c); value > bar) {
                bar = value;
                choice = c;
            }
        }
    };
    auto any = [](SquadController*) { return true; };
    auto unbuffed = [spell](SquadController* c) { return c->GetBuffTime(spell) <= 0; };
    auto danger = [this](SquadController* c) { return GetDamagePerTurn(c, SPELL_DISTANCE); };
    auto melee = [](const SquadController* c) {
        return c->creature && c->creature->attackType == Creature::AttackType::Melee;
    };

    // A hostile spell of another class finds no choice here and is given up. Slow goes only to
    // melee squads faster than 1, as the threat of a shooter does not depend on its speed in
    // GetDamagePerTurn.
    if (hostile) {
        if (dynamic_cast<MagicDamageSpell*>(spell))
            best(any, danger);
        else if (dynamic_cast<MagicPosionSpell*>(spell) || dynamic_cast<MagicSleepSpell*>(spell))
            best(unbuffed, danger);
        else if (dynamic_cast<MagicSlowSpell*>(spell))
            best([&](SquadController* c) { return melee(c) && c->speed() > 1 && unbuffed(c); }, danger);
    } else if (dynamic_cast<MagicHasteSpell*>(spell)) {
        // The slowest, strictly below every earlier choice and below the bound.
        int32_t bar = MAX_SPEED;
        // With speeds 4, 3 and 3 under the bound the second squad is chosen; a squad at MAX_SPEED
        // or above never is.
        for (SquadController* c : candidates)
            if (melee(c) && unbuffed(c) && c->speed() < bar) {
                bar = c->speed();
                choice = c;
            }
    } else if (dynamic_cast<MagicHealSpell*>(spell)) {
        best(any, [](SquadController* c) { return c->injury(); });
    } else if (dynamic_cast<MagicArmorSpell*>(spell)) {
        best(unbuffed, danger);
    } else {
        // The remaining friendly spells go to the squad with the heaviest hostile buffs, and are
        // held back while there are none.
        best(any, [this](SquadController* c) { return GetNegativeBuffsRatio(c); });
    }
    if (!choice)
        return false;
    spell->CastSpell(choice, power, nullptr);
    return true;
}

float EnemyBattleController::GetDamagePerTurn(SquadController* target, float distance)
{
    if (target->sleeping)
        return SLEEPING_THREAT;
    const float damage = target->GetApproximateDamage();
    if (target->attackType() == Creature::AttackType::Range)
        return damage;
    // With damage 30, speed 4 and distance 10 a melee squad counts as 12. The distance must not be
    // 0.
    return damage * static_cast<float>(target->speed()) / distance;
}

float EnemyBattleController::GetNegativeBuffsRatio(SquadController* target)
{
    float ratio = 0.0f;
    for (const MagicBuff& buff : target->buffs) {
        MagicSpell* spell = buff.spell.get();
        if (!spell || spell->target != MagicSpell::Target::Enemy)
            continue;
        // Sleep weighs four times and poison twice as much as the other hostile buffs: a sleep
        // with time 2, a poison with time 3 and a slow with time 2 give 2 + 1.5 + 0.5 = 4.
        const float weight = dynamic_cast<MagicSleepSpell*>(spell)    ? 1.0f
                             : dynamic_cast<MagicPosionSpell*>(spell) ? 0.5f
                                                                      : 0.25f;
        ratio += static_cast<float>(buff.time) * weight;
    }
    return ratio;
}

void EnemyBattleController::CalculateTurn()
{
    SquadController* squad = actingSquad();
    if (!squad)
        return;
    SquadController* target = GetOptimalTarget(squad, enemySquads());
    if (!target) {
        squad->Defense();
        return;
    }
    Order(squad, target);
}

void EnemyBattleController::Order(SquadController* squad, SquadController* target)
{
    if (squad->attackType() == Creature::AttackType::Range || IsMeleeAttackAvailable(squad, target)) {
        squad->Attack(target);
        return;
    }
    const std::vector<platform::Vector3> path = map()->GetPath(squad->position(), target, squad->movementType());
    if (path.empty()) {
        squad->Defense();
        return;
    }
    const auto reach = static_cast<size_t>(squad->speed());
    const bool whole = path.size() <= reach;
    // Index of the last cell the squad can enter this turn. With speed 3 a path of 5 cells gives 2
    // and whole is false; a path of 3 cells also gives 2, but whole is true. Speed 0 gives -1 and
    // ends in defence.
    std::ptrdiff_t index = static_cast<std::ptrdiff_t>(std::min(path.size(), reach)) - 1;
    // A flyer must not end its walk on a cell another squad holds: the last free cell of the walk within reach.
    if (squad->movementType() == grid::Movement::Type::Air)
        while (index >= 0 && IsHeld(map()->WorldToMapPoint(path[static_cast<size_t>(index)]), squad))
            --index;
    if (index < 0) {
        squad->Defense();
        return;
    }
    const platform::Vector3 point = path[static_cast<size_t>(index)];
    // The index is tested again because a flyer may have been moved back from the end of a whole
    // path; from there the target is not sure to be adjacent, so it is handled as a partial walk.
    if (whole && static_cast<size_t>(index) == path.size() - 1) {
        squad->Attack(target, point);
        return;
    }
    // Stopped short of the target, the squad strikes the enemy next to this cell that deals most,
    // which need not be the one it set out for.
    if (SquadController* other = GetOptimalTarget(point, enemySquads()))
        squad->Attack(other, point);
    else
        squad->Move(point);
}

SquadController* EnemyBattleController::GetOptimalTarget(SquadController* squad,
                                                         const std::vector<SquadController*>& targets)
{
    SquadController* choice = nullptr;
    float bar = 0.0f;
    const bool shooter = squad->attackType() == Creature::AttackType::Range;
    for (SquadController* e : targets) {
        const float threat = GetDamagePerTurn(e, squad);
        // The bar is tested first, so this path search runs only for a squad that beats it and is
        // not already adjacent. Shooters skip both reach tests, and on a tie the earlier squad
        // stays.
        if (threat > bar && (shooter || IsMeleeAttackAvailable(squad, e) || IsPathAvailable(squad, e))) {
            bar = threat;
            choice = e;
        }
    }
    return choice;
}

SquadController* EnemyBattleController::GetOptimalTarget(platform::Vector3 point,
                                                         const std::vector<SquadController*>& targets)
{
    SquadController* choice = nullptr;
    float bar = 0.0f;
    for (SquadController* e : targets) {
        if (!IsMeleeAttackAvailable(point, e->position()))
            continue;
        if (const float damage = e->GetApproximateDamage(); damage > bar) {
            bar = damage;
            choice = e;
        }
    }
    return choice;
}

float EnemyBattleController::GetDamagePerTurn(SquadController* e, SquadController* s)
{
    if (e->sleeping)
        return SLEEPING_THREAT;
    const float damage = e->GetApproximateDamage();
    if (e->attackType() == Creature::AttackType::Range || IsMeleeAttackAvailable(e, s))
        return damage;
    // e is the attacker and s the one threatened, so the path runs from e's position with e's
    // movement type.
    const std::vector<platform::Vector3> path = map()->GetPath(e->position(), s, e->movementType());
    if (path.empty())
        return 0.0f;
    // Turns to get there, in fractions: a walk of twice the speed halves the threat.
    const float turns = static_cast<float>(path.size() - 1) / static_cast<float>(e->speed());
    // A damage of 40 with a path of 7 cells and speed 3 takes 2 turns and counts as 20; a path of
    // 4 cells takes 1 and counts in full. The floor of 1 keeps a near squad from scoring above its
    // damage.
    return damage / std::max(turns, 1.0f);
}

bool EnemyBattleController::IsMeleeAttackAvailable(SquadController* squad, SquadController* target)
{
    return IsMeleeAttackAvailable(squad->position(), target->position());
}

bool EnemyBattleController::IsMeleeAttackAvailable(platform::Vector3 point, platform::Vector3 targetPoint)
{
    return map()->IsPointsConnected(point, targetPoint);
}

bool EnemyBattleController::IsPathAvailable(SquadController* squad, SquadController* target)
{
    return !map()->GetPath(squad->position(), target, squad->movementType()).empty();
}

void EnemyBattleController::FinishTurn()
{
    if (SquadController* squad = actingSquad())
        squad->Defense();
}

void EnemyBattleController::OnBattleFinished(bool victory)
{
    BattleScenario* s = battleScenario();
    gamedata::ScenarioResources* records = s ? s->resources() : nullptr;
    if (!s || s->debug() || !records)
        return;
    BattleData& battle = records->battleData;
    gamedata::ScenarioData& data = records->scenarioData;
    const int32_t id = battle.targetId;
    auto missing = [] { platform::Log("battle: the enemy's record is gone; nothing is written back for it"); };
    switch (battle.targetType) {
    case BattleData::TargetType::Morthane:
    case BattleData::TargetType::Capital:
        return;
    case BattleData::TargetType::Gang:
        if (auto* gang = data.GetGang(id)) {
            // victory is this side's own: winning only writes down its losses, losing removes the
            // gang.
            if (victory) {
                UpdateSquadLosses(gang->squads);
            } else {
                // Read before RemoveGang, after which the pointer must not be used.
                battle.reward = gang->reward;
                data.RemoveGang(id);
            }
        } else {
            missing();
        }
        return;
    case BattleData::TargetType::Knight:
        if (auto* knight = data.villains.GetKnight(id)) {
            if (victory)
                UpdateSquadLosses(knight->squads);
            else
                data.RemoveFallenKnight(id);
        } else {
            missing();
        }
        return;
    case BattleData::TargetType::Castle:
        if (auto* castle = data.GetCastle(id)) {
            if (victory)
                UpdateSquadLosses(castle->squads);
            else
                data.SetCastleCaptured(id);
        } else {
            missing();
        }
        return;
    case BattleData::TargetType::Village:
        if (auto* village = data.GetVillage(id)) {
            if (victory)
                UpdateSquadLosses(village->squads);
            else
                data.SetVillageCaptured(id);
        } else {
            missing();
        }
        return;
    case BattleData::TargetType::Dungeon:
        if (auto* dungeon = data.GetDungeon(id)) {
            if (victory) {
                UpdateSquadLosses(dungeon->squads);
            } else {
                // For a dungeon the reward is its level; the other branches besides Gang leave
                // reward as it was.
                battle.reward = dungeon->level;
                data.SetDungenCaptured(id);
            }
        } else {
            missing();
        }
        return;
    }
}

} // namespace battle
