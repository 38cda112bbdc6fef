/*
 * Declares the concrete spells with their settings and the MagicSpell hooks each one needs. Spells
 * that change a squad's state pair CastSpell with RemoveSpell, and both read the same fields. The
 * timed spells register a private method by name for Invoke and keep the cast's target in a member
 * until it runs.
 */
#pragma once
// The eight spells. Armor, Haste, Sleep, Slow and Poison leave a buff (a recast only refreshes its time); Fireball,
// Heal and Dispel act by a timed call DELAY seconds after the cast, whatever their effect does meanwhile.
#include <cstdint>

#include "battle/MagicSpell.h"
#include "platform/Curve.h"

namespace battle {

class MagicArmorSpell final : public MagicSpell
{
    PLATFORM_COMPONENT(MagicArmorSpell)
public:
    // Added when the buff lands and subtracted when it ends, so changing it while a squad holds
    // the buff would leave a remainder.
    float defense = 0.0f;
    // The length at power 0, in round starts; Duration scales it by the caster's power.
    int32_t time = 0;

    void CastSpell(SquadController* controller, float power, Callback callback) override;
    void RemoveSpell(SquadController* controller) override;
};

class MagicHasteSpell final : public MagicSpell
{
    PLATFORM_COMPONENT(MagicHasteSpell)
public:
    int32_t speed = 0;
    int32_t time = 0;

    void CastSpell(SquadController* controller, float power, Callback callback) override;
    void RemoveSpell(SquadController* controller) override;
};

class MagicSlowSpell final : public MagicSpell
{
    PLATFORM_COMPONENT(MagicSlowSpell)
public:
    // The amount taken off baseSpeed, so a positive value slows.
    int32_t speed = 0;
    int32_t time = 0;
    // Shown in place of effectTemplate when the squad resists.
    platform::Ref<foundation::Effect> resistTemplate;

    void CastSpell(SquadController* controller, float power, Callback callback) override;
    void RemoveSpell(SquadController* controller) override;
};

// Sleep can end by time, by damage or by Dispel. Each way has to clear the sleeping flag and drop
// the OnDamaged subscription.
class MagicSleepSpell final : public MagicSpell
{
    PLATFORM_COMPONENT(MagicSleepSpell)
public:
    int32_t time = 0;
    platform::Ref<foundation::Effect> resistTemplate;

    void CastSpell(SquadController* controller, float power, Callback callback) override;
    void RemoveSpell(SquadController* controller) override;

private:
    // A sleeper that survives a hit wakes.
    void OnDamaged(SquadController* controller);
};

class MagicPosionSpell final : public MagicSpell // spelled so: the authored class name
{
    PLATFORM_COMPONENT(MagicPosionSpell)
public:
    // Used as it stands: power does not lengthen a poison.
    int32_t time = 0;
    float basicDamage = 0.0f;
    float powerDamage = 0.0f;
    // With this flat default the whole of powerDamage is added at any power.
    platform::AnimationCurve powerDamageCurve = platform::AnimationCurve::Constant(1.0f);
    platform::Ref<foundation::Effect> resistTemplate;
    platform::Ref<foundation::Effect> hitEffectTemplate;
    // Returned by UpdateSpell after each hit, even when no hit effect is set.
    float hitEffectTime = 0.0f;

    void CastSpell(SquadController* controller, float power, Callback callback) override;
    float UpdateSpell(SquadController* controller, float power) override;
    bool CheckSpell(SquadController* controller) override;
};

class MagicDamageSpell final : public MagicSpell
{
    PLATFORM_COMPONENT(MagicDamageSpell)
    PLATFORM_METHODS(MagicSpell, PLATFORM_METHOD(Hit))
public:
    static constexpr float DELAY = 0.5f;
    float basicDamage = 0.0f;
    float powerDamage = 0.0f;
    platform::AnimationCurve powerDamageCurve = platform::AnimationCurve::Constant(1.0f);

    void CastSpell(SquadController* controller, float power, Callback callback) override;

private:
    // Invoke finds it by name, so a rename must also reach PLATFORM_METHOD and the string in
    // CastSpell.
    void Hit();

    // The target waiting for the timed call, which empties it.
    platform::Ref<SquadController> controller;
    float power = 0.0f;
};

class MagicHealSpell final : public MagicSpell
{
    PLATFORM_COMPONENT(MagicHealSpell)
    PLATFORM_METHODS(MagicSpell, PLATFORM_METHOD(Heal))
public:
    static constexpr float DELAY = 0.5f;
    float basicHeal = 0.0f;
    float powerHeal = 0.0f;
    platform::AnimationCurve powerHealCurve = platform::AnimationCurve::Constant(1.0f);

    void CastSpell(SquadController* controller, float power, Callback callback) override;
    bool CheckSpell(SquadController* controller) override;

private:
    void Heal();

    float power = 0.0f;
    platform::Ref<SquadController> controller;
};

// The caster's power plays no part. One negative buff is enough for CheckSpell, and the timed call
// then goes through the whole list.
class MagicDispelSpell final : public MagicSpell
{
    PLATFORM_COMPONENT(MagicDispelSpell)
    PLATFORM_METHODS(MagicSpell, PLATFORM_METHOD(Dispel))
public:
    static constexpr float DELAY = 0.5f;

    void CastSpell(SquadController* controller, float power, Callback callback) override;
    bool CheckSpell(SquadController* controller) override;

private:
    void Dispel();

    platform::Ref<SquadController> controller;
};

} // namespace battle
