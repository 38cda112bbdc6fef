/*
 * Runs one squad through a battle: its strength as a single pool of hit points, its buffs, and its
 * turn from StartTurn to CompleteTurn. An order to walk ends in OnPathCompleted, which strikes if
 * a target is set and ends the turn if not. A strike is played by the view, which calls OnStrike
 * to land the damage through the target's Hit. The striker then stays Active until the target's
 * reaction, retaliation or death ends its turn, so these callbacks must run for the battle to go
 * on. Callbacks hold Refs and check them, as a squad may be gone by the time they fire.
 */
#include "battle/SquadController.h"

#include <algorithm>
#include <cmath>

#include "foundation/Game.h"
#include "foundation/Saturating.h"
#include "grid/Map.h"
#include "platform/Numbers.h"

namespace battle {

using gamedata::Creature;
using gamedata::Damage;

// Sorts the higher rating first: 7 against 5 gives -1, and equal ratings give 0.
int32_t SquadController::InitiativeComparer::Compare(const SquadController* a, const SquadController* b) const
{
    const float ia = a->initiativeRating();
    const float ib = b->initiativeRating();
    return ia == ib ? 0 : (ia > ib ? -1 : 1);
}

void SquadController::Init(SquadOwner* side, int32_t amountValue, grid::Map::Direction direction)
{
    owner = side;
    const Creature& c = *creature;
    // Magical creatures scale with the owner's power and the others with its attack, so later
    // damage formulas read a single field.
    attack = c.damageType == Damage::Type::Magical ? owner->power : owner->attack;
    if (c.ability == Creature::Ability::SeaWolf && owner->battleSetting() == gamedata::BattleData::Setting::Ship)
        attack += c.attackBonus();
    hitpoints = static_cast<float>(amountValue) * c.hitpoins;
    // The starting total is also the ceiling for Heal, so healing cannot grow a squad beyond its
    // first size.
    hitpointsLimit = hitpoints;
    initiativeValue = owner->initiative + c.initiative;
    baseSpeed = foundation::SaturatingAdd(owner->speed, c.speed);
    defense = owner->defense + c.physicalResistance();
    resistance = owner->resistance + c.magicResistance();
    morale = owner->GetMorale(c);
    stamina = c.stamina;
    owner->AddSquad(this);

    // Read once: a change of the setting during the battle leaves the squads on the field as they are.
    const int32_t gameSpeed = std::clamp(foundation::GameplaySetting::speed(), 0, 2);
    // The clamp to 0..2 above keeps this index valid whatever the stored setting holds.
    animationSpeedValue = animationsSpeeds[static_cast<size_t>(gameSpeed)];
    if (grid::Movement* m = movement.get()) {
        m->multiplier = animationSpeedValue;
        m->onPathCompleted.Add(this, &SquadController::OnPathCompleted);
        m->onPathAborted.Add(this, &SquadController::OnPathAborted);
    }
    if (CreatureView* v = view.get()) {
        v->Init(direction, owner->labelTheme, amountValue);
        v->SetSpeed(animationSpeedValue);
    }
    buffs.clear();
    Unit::Init();
}

// Rounds up, so a wounded creature still counts: 95 hit points at 10 each make 10 creatures. The
// first test also keeps a creature with no hit points from causing a division by zero.
int32_t SquadController::amount() const
{
    if (!creature || creature->hitpoins <= 0.0f || hitpoints <= 0.0f)
        return 0;
    // Saturating: the hit points of a huge squad are a float that may round past the largest amount.
    return platform::TruncToInt(std::ceil(hitpoints / creature->hitpoins));
}

// Hit points of the one creature that may be wounded: with 95 left at 10 each, 95 - 10 * 9 gives
// 5, and with 100 it gives a full 10. Meant for a living squad, since it counts on at least one
// creature.
float SquadController::health() const
{
    return hitpoints - creature->hitpoins * static_cast<float>(amount() - 1);
}

grid::Movement::Type SquadController::movementType() const
{
    const grid::Movement* m = movement.get();
    return m ? m->type : grid::Movement::Type::Land;
}

// A ranged creature counts as Range only while the owner allows it a shot. Compare with
// creature->attackType to tell a shooter forced into melee from a true melee creature, as OnStrike
// does.
Creature::AttackType SquadController::attackType() const
{
    if (creature->attackType == Creature::AttackType::Range && owner &&
        owner->IsAvailableRangeAttack(const_cast<SquadController*>(this)))
        return Creature::AttackType::Range;
    return Creature::AttackType::Melee;
}

void SquadController::StartRound(int32_t, float& delay)
{
    if (isDestroyed)
        return;
    if (creature->ability == Creature::Ability::Regeneration)
        hitpoints = creature->hitpoins * static_cast<float>(amount());
    // Walked over a copy: a poison tick can wake a sleeper, which takes the sleep buff out of the list meanwhile.
    const std::vector<MagicBuff> walk = buffs;
    for (const MagicBuff& entry : walk) {
        // Looked up afresh for each entry, because an earlier tick may have removed it from the
        // live list.
        auto it = std::find(buffs.begin(), buffs.end(), entry);
        if (it == buffs.end())
            continue;
        MagicSpell* spell = entry.spell.get();
        // A buff of time 3 ticks in three rounds: it drops to 2, then to 1, and the third tick is
        // its last. The delay keeps the longest effect, so the caller can wait for all of them at
        // once.
        if (entry.time >= 2) {
            it->time = entry.time - 1;
            if (spell)
                delay = std::max(delay, spell->UpdateSpell(this, entry.power));
        } else {
            // Erased before the spell runs, because the spell may change the list and leave the
            // iterator invalid.
            buffs.erase(it);
            if (spell) {
                delay = std::max(delay, spell->UpdateSpell(this, entry.power));
                spell->RemoveSpell(this);
            }
            if (CreatureView* v = view.get())
                v->RemoveBuffIcon(entry.icon);
        }
        // The tick may have killed the squad, and a dead squad takes no further ticks.
        if (isDestroyed)
            return;
    }
}

void SquadController::StartTurn(BattleTurn& turn)
{
    // Stamina pays for retaliations and is refilled on the squad's own turn, even one it sleeps
    // through.
    if (creature)
        stamina = creature->stamina;
    if (sleeping || isDestroyed) {
        turn.Finish();
        return;
    }
    target.reset();
    defensePoseValue = false;
    // Set before the owner is told, since the owner may give an order at once and CompleteTurn
    // ignores a squad that is not Active.
    squadState = State::Active;
    owner->StartTurn(turn);
}

void SquadController::Move(Vector3 point)
{
    // A target left here would make OnPathCompleted strike instead of ending the turn.
    target.reset();
    grid::Movement* m = movement.get();
    // A walk that cannot start reports nothing, so it ends here.
    if (!m || !m->Move(point))
        OnPathCompleted(m);
}

// Remembers the target first, because the end of the walk reads it to know that a strike follows.
void SquadController::Attack(SquadController* squad, Vector3 attackPoint)
{
    target = squad;
    grid::Movement* m = movement.get();
    if (!m || !m->Move(attackPoint))
        OnPathCompleted(m);
}

void SquadController::OnPathCompleted(grid::Movement*)
{
    if (SquadController* t = target.get())
        Attack(t);
    else
        CompleteTurn();
}

void SquadController::OnPathAborted(grid::Movement*)
{
    // A flyer's walk that ran into a held cell: strike when it stopped next to the target, else the turn is over.
    SquadController* t = target.get();
    if (t && !t->destroyed() && IsNextTo(t))
        Attack(t);
    else
        CompleteTurn();
}

bool SquadController::IsNextTo(SquadController* squad) const
{
    grid::Map* map = grid::Map::Find();
    auto* self = const_cast<SquadController*>(this);
    return map && map->IsPointsConnected(self->position(), squad->position());
}

// Only starts the animation; the damage lands later, in OnStrike. The target is set again here
// because a retaliation comes straight to this overload without a walk.
void SquadController::Attack(SquadController* squad)
{
    target = squad;
    platform::Ref<SquadController> self(this);
    if (CreatureView* v = view.get()) {
        v->Aim(squad->position() - position());
        v->Attack(
            squad->position(),
            [self](CreatureView*) {
                if (SquadController* s = self.get())
                    s->OnStrike();
            },
            [self](CreatureView*) {
                if (SquadController* s = self.get())
                    s->OnAttackFinished();
            });
    }
    squad->Focus(this);
}

void SquadController::Focus(SquadController* squad)
{
    if (CreatureView* v = view.get())
        v->Aim(squad->position() - position());
}

void SquadController::OnStrike()
{
    // A strike that a death cut short lands nothing; the death callback ends the turn instead.
    if (isDestroyed)
        return;
    SquadController* t = target.get();
    if (!t || t->destroyed()) {
        // No reaction can come from a target that is gone, so an acting striker ends its turn here.
        target.reset();
        if (squadState == State::Active)
            CompleteTurn();
        return;
    }
    const Creature& c = *creature;
    Damage damage;
    damage.type = c.damageType;
    damage.value = c.GetDamage(t->creature.get(), attack, amount(), morale);
    if (attackType() == Creature::AttackType::Range) {
        // An obstructed shot is weakened, not refused.
        if (owner->CheckObstacles(this, t))
            damage.value *= c.rangeAttackPenalty();
        // Hidden damage draws no retaliation in Hit, so a shot is never answered.
        damage.hidden = true;
    } else {
        // A shooter forced to fight hand to hand pays the same penalty, unless its ability spares
        // it.
        if (c.attackType == Creature::AttackType::Range && c.ability != Creature::Ability::NoMeleePenalty)
            damage.value *= c.rangeAttackPenalty();
        damage.hidden = c.hiddenAttack;
    }
    damage.source = this;
    // Drained before the hit, because CalculateDamage is capped by the hit points the target still
    // has. A blow of 50 on a target with 30 left drains from 30; after the hit it would find 0.
    if (c.ability == Creature::Ability::LifeDrain && t->creature->faction != Creature::Faction::Undead)
        Heal(t->CalculateDamage(damage) * Creature::lifeDrainRate);
    t->Hit(damage);
    target.reset();
}

// An Active squad is skipped because CompleteTurn resets its pose.
void SquadController::OnAttackFinished()
{
    if (squadState == State::Passive)
        if (CreatureView* v = view.get())
            v->SetDefaultPose();
}

// The pose outlasts this turn: it adds to absorption until the squad's next active turn begins.
void SquadController::Defense()
{
    defensePoseValue = true;
    CompleteTurn();
}

// Spends stamina without checking it, so the caller must know that some is left.
void SquadController::CounterAttack(SquadController* squad)
{
    stamina -= 1;
    Attack(squad);
}

void SquadController::OnAttackSkipped(SquadController*)
{
    if (squadState == State::Active)
        CompleteTurn();
}

// Absorption is a fraction: 40 at 0.25 gives 30, or 20 if only 20 hit points are left. At 1 or
// more nothing gets through, while a negative value raises the damage.
float SquadController::CalculateDamage(const Damage& damage) const
{
    float absorption = damage.type == Damage::Type::Magical ? resistance : defense;
    if (defensePoseValue)
        absorption += Creature::defenseBonus;
    return std::min(damage.value * std::max(1.0f - absorption, 0.0f), hitpoints);
}

void SquadController::Hit(const Damage& damage)
{
    // A squad already dead takes no second death.
    if (isDestroyed || hitpoints <= 0.0f)
        return;
    // Taken before the loss, so that the view can be told how many creatures fell.
    const int32_t before = amount();
    hitpoints = std::max(hitpoints - CalculateDamage(damage), 0.0f);
    auto* source = dynamic_cast<SquadController*>(damage.source.get());
    CreatureView* v = view.get();
    platform::Ref<SquadController> self(this);
    if (hitpoints <= 0.0f) {
        // A spell that kills a squad winding up a retaliation leaves it its target, whose turn waits for it.
        if (squadState == State::Passive && source)
            target = source;
        CreatureView::Callback onDie = [self](CreatureView*) {
            if (SquadController* s = self.get())
                s->OnDieAnimation();
        };
        if (v)
            v->Die(before, std::move(onDie));
        else
            onDie(nullptr);
        // Hit points are already zero here, so a further Hit is refused even before the squad is
        // marked destroyed.
        Destroy();
        return;
    }
    CreatureView::Callback reaction;
    platform::Ref<SquadController> striker(source);
    if (squadState == State::Active) {
        // Only a retaliation reaches an acting squad; a spell never targets the squad whose turn it is.
        if (source)
            reaction = [self](CreatureView*) {
                if (SquadController* s = self.get())
                    s->CompleteTurn();
            };
    } else if (source) {
        // No retaliation follows, so the striker's turn ends as soon as the hit animation does.
        if (damage.hidden || stamina < 1) {
            reaction = [self, striker](CreatureView*) {
                if (SquadController* s = striker.get(); s && s->state() == State::Active)
                    s->CompleteTurn();
                if (SquadController* h = self.get())
                    if (CreatureView* hv = h->view.get())
                        hv->SetDefaultPose();
            };
        } else {
            reaction = [self, striker](CreatureView*) {
                SquadController* h = self.get();
                SquadController* s = striker.get();
                if (!h)
                    return;
                // Either side may have died during the animation. Otherwise the retaliation
                // strikes the still Active squad, whose own reaction then ends its turn.
                if (s && !s->destroyed() && !h->destroyed()) {
                    h->stamina -= 1;
                    h->Attack(s);
                } else if (CreatureView* hv = h->view.get()) {
                    hv->SetDefaultPose();
                }
            };
        }
    }
    if (v)
        v->Hit(before - amount(), std::move(reaction));
    else if (reaction)
        reaction(nullptr);
    if (v)
        v->SetAmount(amount());
    // Raised only for survivors; a death is reported through onDestroyed.
    onDamaged(this);
}

// A squad killed by a retaliation ends its own turn; a squad killed while Passive ends that of its
// striker, kept in target by Hit.
void SquadController::OnDieAnimation()
{
    if (squadState == State::Active) {
        CompleteTurn();
        return;
    }
    if (SquadController* t = target.get(); t && t->state() == State::Active)
        t->CompleteTurn();
}

void SquadController::CompleteTurn()
{
    // Once per turn: a second call finds the squad Passive already.
    if (squadState != State::Active)
        return;
    // Changed before the event, so a listener that calls back in cannot complete the same turn
    // again.
    squadState = State::Passive;
    if (CreatureView* v = view.get())
        v->SetDefaultPose();
    onTurnCompleted(this);
}

// Returns how many creatures came back: at 10 each, 42 healed by 25 becomes 67, so 5 creatures
// become 7 and the result is 2. The dead cannot be healed.
int32_t SquadController::Heal(float value)
{
    if (isDestroyed || hitpoints <= 0.0f)
        return 0;
    const int32_t before = amount();
    hitpoints = std::min(hitpoints + value, hitpointsLimit);
    if (CreatureView* v = view.get())
        v->SetAmount(amount());
    return amount() - before;
}

// Scales only the current hit points; the healing ceiling stays, so a halved squad can be healed
// back up.
void SquadController::Divide(float rate)
{
    hitpoints *= std::clamp(rate, 0.0f, 1.0f);
}

void SquadController::AddBuff(const MagicBuff& buff)
{
    buffs.push_back(buff);
    if (CreatureView* v = view.get())
        v->AddBuffIcon(buff.icon);
}

void SquadController::RemoveBuff(const MagicBuff& buff)
{
    // The icon is read before the erase, because buff may refer to the very entry being removed.
    if (CreatureView* v = view.get())
        v->RemoveBuffIcon(buff.icon);
    if (auto it = std::find(buffs.begin(), buffs.end(), buff); it != buffs.end())
        buffs.erase(it);
}

// Gives 0 when the spell is not on the squad, and the first match when it was added twice.
int32_t SquadController::GetBuffTime(const MagicSpell* spell) const
{
    for (const MagicBuff& buff : buffs)
        if (buff.spell.get() == spell)
            return buff.time;
    return 0;
}

// An average without attack, morale or the target's absorption: 2 to 4 damage with 10 creatures
// gives 30.
float SquadController::GetApproximateDamage() const
{
    if (sleeping)
        return MIN_DAMAGE;
    return (creature->minDamage + creature->maxDamage) * 0.5f * static_cast<float>(amount());
}

void SquadController::Destroy()
{
    if (isDestroyed)
        return;
    // Set first, so that a listener calling Destroy again returns at once and the event is raised
    // only once.
    isDestroyed = true;
    if (grid::Movement* m = movement.get())
        m->Release();
    UnregisterElement();
    onDestroyed(this);
}

} // namespace battle
