/*
 * Carries out the spells on a squad. Armor, Haste, Slow and Sleep change the squad's state as
 * their buff lands and reverse that change in RemoveSpell, while Poison changes nothing on landing
 * and hits the squad from UpdateSpell. Fireball, Heal and Dispel store their target on the spell
 * object, start the effect and act in a timed call. There is room for one target, so a second cast
 * before that call replaces the first.
 */
#include "battle/MagicSpells.h"

#include "battle/SquadController.h"
#include "foundation/Saturating.h"

namespace battle {

using gamedata::Damage;

namespace {

// A strike or a cure: the basic value plus the power's share through its curve.
float Strength(float basic, float byPower, const platform::AnimationCurve& curve, float power)
{
    // Basic 10 and byPower 4 with a curve value of 0.5 give 12.
    return basic + byPower * curve.Evaluate(power);
}

Damage SpellDamage(float value)
{
    Damage damage;
    damage.type = Damage::Type::Magical;
    damage.value = value;
    return damage;
}

// The target of a delayed spell, taken once by its timed call: none when it died meanwhile.
SquadController* TakeLiving(platform::Ref<SquadController>& controller)
{
    SquadController* c = controller.get();
    // Emptied before the checks, so a repeated timed call finds no target.
    controller.reset();
    return c && !c->destroyed() && c->hitpoints > 0.0f ? c : nullptr;
}

} // namespace

void MagicArmorSpell::CastSpell(SquadController* controller, float power, Callback caster)
{
    // Power lengthens the buff but leaves the defence added as it is, so RemoveSpell can subtract
    // the same field without knowing the caster's power.
    LandBuff(controller, {Duration(time, power), MagicBuff::Icon::Armor, this, 0.0f},
             [&] { controller->defense += defense; }, std::move(caster));
}

void MagicArmorSpell::RemoveSpell(SquadController* controller)
{
    controller->defense -= defense;
}

void MagicHasteSpell::CastSpell(SquadController* controller, float power, Callback caster)
{
    LandBuff(
        controller, {Duration(time, power), MagicBuff::Icon::Haste, this, 0.0f},
        [&] { controller->baseSpeed = foundation::SaturatingAdd(controller->baseSpeed, speed); }, std::move(caster));
}

void MagicHasteSpell::RemoveSpell(SquadController* controller)
{
    controller->baseSpeed = foundation::SaturatingSub(controller->baseSpeed, speed);
}

void MagicSlowSpell::CastSpell(SquadController* controller, float power, Callback caster)
{
    // When this returns true, caster has been moved into the effect and must not be used again;
    // when false, it is still whole for LandBuff.
    if (Resisted(resistTemplate, controller, caster, true))
        return;
    LandBuff(
        controller, {Duration(time, power), MagicBuff::Icon::Slow, this, 0.0f},
        [&] { controller->baseSpeed = foundation::SaturatingSub(controller->baseSpeed, speed); }, std::move(caster));
}

void MagicSlowSpell::RemoveSpell(SquadController* controller)
{
    controller->baseSpeed = foundation::SaturatingAdd(controller->baseSpeed, speed);
}

void MagicSleepSpell::CastSpell(SquadController* controller, float power, Callback caster)
{
    if (Resisted(resistTemplate, controller, caster, true))
        return;
    LandBuff(controller, {Duration(time, power), MagicBuff::Icon::Sleep, this, 0.0f},
             [&] {
                 // Runs on a first landing only. A recast skips it, so OnDamaged is not subscribed
                 // a second time.
                 controller->sleeping = true;
                 controller->onDamaged.Add(this, &MagicSleepSpell::OnDamaged);
             },
             std::move(caster));
}

void MagicSleepSpell::RemoveSpell(SquadController* controller)
{
    controller->onDamaged.Remove(this, &MagicSleepSpell::OnDamaged);
    controller->sleeping = false;
}

void MagicSleepSpell::OnDamaged(SquadController* controller)
{
    // Waking by damage does the work of RemoveSpell itself, then takes the buff off so that it no
    // longer counts down on a squad that is awake.
    controller->onDamaged.Remove(this, &MagicSleepSpell::OnDamaged);
    controller->sleeping = false;
    for (const MagicBuff& buff : controller->buffs) {
        if (buff.spell.get() == this && buff.icon == MagicBuff::Icon::Sleep) {
            // The buff is copied because the reference points into the list being changed. The
            // loop has to end here for the same reason.
            controller->RemoveBuff(MagicBuff(buff));
            return;
        }
    }
}

void MagicPosionSpell::CastSpell(SquadController* controller, float power, Callback caster)
{
    // Stricter than Slow and Sleep: a draw equal to the resistance is resisted. Power goes into
    // the later hits and does not lengthen the time.
    if (Resisted(resistTemplate, controller, caster, false))
        return;
    // A second poison only renews the time: it keeps the first caster's power.
    LandBuff(controller, {time, MagicBuff::Icon::Poison, this, power}, nullptr, std::move(caster));
}

float MagicPosionSpell::UpdateSpell(SquadController* controller, float power)
{
    if (foundation::Effect* effect = hitEffectTemplate.get())
        effect->Instantiate(controller->position(), platform::kIdentity);
    controller->Hit(SpellDamage(Strength(basicDamage, powerDamage, powerDamageCurve, power)));
    return hitEffectTime;
}

bool MagicPosionSpell::CheckSpell(SquadController* controller)
{
    // CastSpell does not repeat this test, so whoever casts has to ask first to keep Poison off
    // the undead.
    return controller->creature->faction != gamedata::Creature::Faction::Undead;
}

void MagicDamageSpell::CastSpell(SquadController* target, float castPower, Callback caster)
{
    controller = target;
    power = castPower;
    ShowEffect(effectTemplate, target, std::move(caster));
    // The delay does not wait for the effect. Without one, the caster's callback has already run
    // by now, ahead of the damage.
    Invoke("Hit", DELAY);
}

void MagicDamageSpell::Hit()
{
    if (SquadController* c = TakeLiving(controller))
        c->Hit(SpellDamage(Strength(basicDamage, powerDamage, powerDamageCurve, power)));
}

void MagicHealSpell::CastSpell(SquadController* target, float castPower, Callback caster)
{
    controller = target;
    power = castPower;
    ShowEffect(effectTemplate, target, std::move(caster));
    Invoke("Heal", DELAY);
}

bool MagicHealSpell::CheckSpell(SquadController* target)
{
    return target->injury() > 0.0f;
}

void MagicHealSpell::Heal()
{
    if (SquadController* c = TakeLiving(controller))
        c->Heal(Strength(basicHeal, powerHeal, powerHealCurve, power));
}

void MagicDispelSpell::CastSpell(SquadController* target, float, Callback caster)
{
    controller = target;
    ShowEffect(effectTemplate, target, std::move(caster));
    Invoke("Dispel", DELAY);
}

bool MagicDispelSpell::CheckSpell(SquadController* target)
{
    for (const MagicBuff& buff : target->buffs)
        if (buff.negative())
            return true;
    return false;
}

void MagicDispelSpell::Dispel()
{
    SquadController* c = TakeLiving(controller);
    if (!c)
        return;
    for (size_t i = 0; i < c->buffs.size();) {
        // A copy, since the slot may hold another buff after the removal.
        const MagicBuff buff = c->buffs[i];
        if (!buff.negative()) {
            ++i;
            continue;
        }
        // Gives back what the buff took: Slow returns the speed, Sleep wakes the squad and unhooks
        // its damage handler.
        if (MagicSpell* spell = buff.spell.get())
            spell->RemoveSpell(c);
        const size_t count = c->buffs.size();
        c->RemoveBuff(buff);
        // After a removal the next buff sits at i, so i stays. If the list did not shrink, i moves
        // on, or the loop would never end.
        if (c->buffs.size() == count)
            ++i;
    }
}

} // namespace battle
