#pragma once
// The battle's spells: one component per spell type under the MagicSpell base, kept by the scene's MagicController
// in type order. A buff spell leaves a MagicBuff in the squad's buff list, which the squad counts down at every
// round start.
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/AObject.h"
#include "foundation/Effect.h"
#include "platform/Component.h"

namespace battle {

class SquadController;
class MagicSpell;

struct MagicBuff
{
    enum class Icon : int32_t
    {
        Armor = 0,
        Haste = 1,
        Poison = 2,
        Sleep = 3,
        Slow = 4
    };

    // Round starts left.
    int32_t time = 0;
    Icon icon = Icon::Armor;
    platform::Ref<MagicSpell> spell;
    // The caster's power, for the spells that act later; 0 for the rest.
    float power = 0.0f;

    // Made by an Enemy spell.
    bool negative() const;
    friend bool operator==(const MagicBuff&, const MagicBuff&) = default;
};

class MagicSpell : public foundation::AObject
{
    PLATFORM_COMPONENT(MagicSpell)
public:
    enum class Type : int32_t
    {
        Armor = 0,
        Dispel = 1,
        Fireball = 2,
        Haste = 3,
        Heal = 4,
        Poison = 5,
        Sleep = 6,
        Slow = 7
    };
    static constexpr int32_t TYPES_COUNT = 8;

    enum class Target : int32_t
    {
        Ally = 0,
        Enemy = 1
    };

    using Callback = std::function<void(MagicSpell*)>;

    Target target = Target::Ally;
    // Shown on the squad the spell lands on; when absent the caster's callback runs at once.
    platform::Ref<foundation::Effect> effectTemplate;

    // The callback runs when the effect shown for the cast removes itself.
    virtual void CastSpell(SquadController* controller, float power, Callback callback) {}
    // Undoes the buff's change when the buff ends.
    virtual void RemoveSpell(SquadController* controller) {}
    // At each round start, for each buff of the spell; returns the seconds its effect takes.
    virtual float UpdateSpell(SquadController* controller, float power) { return 0.0f; }
    virtual bool CheckSpell(SquadController* controller) { return true; }

protected:
    // Shows effect on the squad and runs callback when the effect is done, or at once without an effect.
    void ShowEffect(const platform::Ref<foundation::Effect>& effect, SquadController* controller, Callback callback);
    // round(time x (1 + power)), half to even.
    static int32_t Duration(int32_t time, float power);
    // The squad's buff of this spell, or nullptr.
    MagicBuff* FindBuff(SquadController* controller);
    // A buff spell landing: a buff of this spell already on the squad only takes buff's time; otherwise apply makes
    // the spell's change and buff is added. The cast's effect is shown either way.
    void LandBuff(SquadController* controller, const MagicBuff& buff, const std::function<void()>& apply,
                  Callback callback);
    // One draw against the squad's resistance. A spell that does not land shows resistEffect (the callback runs when
    // it is done) and true is returned. landsOnEqual: a draw equal to the resistance still lands.
    bool Resisted(const platform::Ref<foundation::Effect>& resistEffect, SquadController* controller,
                  Callback& callback, bool landsOnEqual);

    // The caster's, while the effect plays: a clone starts without one.
    platform::NotCloned<Callback> callback;
};

class MagicController : public platform::Component
{
    PLATFORM_COMPONENT(MagicController)
public:
    // One per type, in type order.
    std::vector<platform::Ref<MagicSpell>> spells;

    MagicSpell* GetSpellByType(MagicSpell::Type type) const;
};

} // namespace battle
