#include "battle/MagicSpells.h"

#include "battle/SquadController.h"
#include "platform/Random.h"

namespace battle {

using gamedata::Damage;

namespace {

Damage SpellDamage(float value)
{
    Damage damage;
    damage.type = Damage::Type::Magical;
    damage.value = value;
    return damage;
}

// A delayed spell's target may have died before its timed call.
SquadController* Living(const platform::Ref<SquadController>& controller)
{
    SquadController* c = controller.get();
    return c && !c->destroyed() && c->hitpoints > 0.0f ? c : nullptr;
}

} // namespace

void MagicArmorSpell::CastSpell(SquadController* controller, float power, Callback caster)
{
    if (MagicBuff* buff = FindBuff(controller)) {
        buff->time = Duration(time, power);
    } else {
        controller->defense += defense;
        controller->AddBuff({Duration(time, power), MagicBuff::Icon::Armor, this, 0.0f});
    }
    ShowEffect(effectTemplate, controller, std::move(caster));
}

void MagicArmorSpell::RemoveSpell(SquadController* controller)
{
    controller->defense -= defense;
}

void MagicHasteSpell::CastSpell(SquadController* controller, float power, Callback caster)
{
    if (MagicBuff* buff = FindBuff(controller)) {
        buff->time = Duration(time, power);
    } else {
        controller->baseSpeed += speed;
        controller->AddBuff({Duration(time, power), MagicBuff::Icon::Haste, this, 0.0f});
    }
    ShowEffect(effectTemplate, controller, std::move(caster));
}

void MagicHasteSpell::RemoveSpell(SquadController* controller)
{
    controller->baseSpeed -= speed;
}

void MagicSlowSpell::CastSpell(SquadController* controller, float power, Callback caster)
{
    if (platform::Random::value() < controller->resistance) {
        ShowEffect(resistTemplate, controller, std::move(caster));
        return;
    }
    if (MagicBuff* buff = FindBuff(controller)) {
        buff->time = Duration(time, power);
    } else {
        controller->baseSpeed -= speed;
        controller->AddBuff({Duration(time, power), MagicBuff::Icon::Slow, this, 0.0f});
    }
    ShowEffect(effectTemplate, controller, std::move(caster));
}

void MagicSlowSpell::RemoveSpell(SquadController* controller)
{
    controller->baseSpeed += speed;
}

void MagicSleepSpell::CastSpell(SquadController* controller, float power, Callback caster)
{
    if (platform::Random::value() < controller->resistance) {
        ShowEffect(resistTemplate, controller, std::move(caster));
        return;
    }
    if (MagicBuff* buff = FindBuff(controller)) {
        buff->time = Duration(time, power);
    } else {
        controller->sleeping = true;
        controller->onDamaged.Add(this, &MagicSleepSpell::OnDamaged);
        controller->AddBuff({Duration(time, power), MagicBuff::Icon::Sleep, this, 0.0f});
    }
    ShowEffect(effectTemplate, controller, std::move(caster));
}

void MagicSleepSpell::RemoveSpell(SquadController* controller)
{
    controller->onDamaged.Remove(this, &MagicSleepSpell::OnDamaged);
    controller->sleeping = false;
}

void MagicSleepSpell::OnDamaged(SquadController* controller)
{
    controller->onDamaged.Remove(this, &MagicSleepSpell::OnDamaged);
    controller->sleeping = false;
    for (const MagicBuff& buff : controller->buffs) {
        if (buff.spell.get() == this && buff.icon == MagicBuff::Icon::Sleep) {
            controller->RemoveBuff(MagicBuff(buff));
            return;
        }
    }
}

void MagicPosionSpell::CastSpell(SquadController* controller, float power, Callback caster)
{
    if (!(platform::Random::value() > controller->resistance)) {
        ShowEffect(resistTemplate, controller, std::move(caster));
        return;
    }
    // A second poison keeps the first caster's power.
    if (MagicBuff* buff = FindBuff(controller))
        buff->time = time;
    else
        controller->AddBuff({time, MagicBuff::Icon::Poison, this, power});
    ShowEffect(effectTemplate, controller, std::move(caster));
}

float MagicPosionSpell::UpdateSpell(SquadController* controller, float power)
{
    if (foundation::Effect* effect = hitEffectTemplate.get())
        effect->Instantiate(controller->position(), platform::kIdentity);
    controller->Hit(SpellDamage(basicDamage + powerDamage * powerDamageCurve.Evaluate(power)));
    return hitEffectTime;
}

bool MagicPosionSpell::CheckSpell(SquadController* controller)
{
    return controller->creature->faction != gamedata::Creature::Faction::Undead;
}

void MagicDamageSpell::CastSpell(SquadController* target, float castPower, Callback caster)
{
    controller = target;
    power = castPower;
    ShowEffect(effectTemplate, target, std::move(caster));
    Invoke("Hit", DELAY);
}

void MagicDamageSpell::Hit()
{
    SquadController* c = Living(controller);
    controller.reset();
    if (c)
        c->Hit(SpellDamage(basicDamage + powerDamage * powerDamageCurve.Evaluate(power)));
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
    SquadController* c = Living(controller);
    controller.reset();
    if (c)
        c->Heal(basicHeal + powerHeal * powerHealCurve.Evaluate(power));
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
    SquadController* c = Living(controller);
    controller.reset();
    if (!c)
        return;
    for (size_t i = 0; i < c->buffs.size();) {
        const MagicBuff buff = c->buffs[i];
        if (!buff.negative()) {
            ++i;
            continue;
        }
        if (MagicSpell* spell = buff.spell.get())
            spell->RemoveSpell(c);
        const size_t count = c->buffs.size();
        c->RemoveBuff(buff);
        if (c->buffs.size() == count)
            ++i;
    }
}

} // namespace battle
