/*
 * Gives the spells their shared steps: a draw against resistance, the landing or renewal of a
 * buff, and the effect shown for the cast. Both a landed and a resisted buff spell end in
 * ShowEffect, which answers the caster when the effect is over or at once. The spell object keeps
 * one callback, so a second cast before the first has answered replaces it.
 */
#include "battle/MagicSpell.h"

#include <utility>

#include "battle/SquadController.h"
#include "platform/Event.h"
#include "platform/Numbers.h"
#include "platform/Random.h"

namespace battle {

bool MagicBuff::negative() const
{
    const MagicSpell* s = spell.get();
    return s && s->target == MagicSpell::Target::Enemy;
}

void MagicSpell::ShowEffect(const platform::Ref<foundation::Effect>& effect, SquadController* controller,
                            Callback caster)
{
    callback = std::move(caster);
    if (foundation::Effect* e = effect.get(); e && controller) {
        // The effect can outlast this call, so the lambda holds a Ref and checks it before use.
        platform::Ref<MagicSpell> self(this);
        if (e->Instantiate(controller->position(), [self](foundation::Effect*) {
                if (MagicSpell* s = self.get())
                    platform::InvokeOnce(s->callback, s);
            }))
            return;
    }
    platform::InvokeOnce(callback, this);
}

int32_t MagicSpell::Duration(int32_t time, float power)
{
    // Time 3 at power 0.5 makes 4.5, which goes to the even 4; at power 0.6 it makes 4.8, so 5.
    return platform::RoundToEvenInt(static_cast<float>(time) * (1.0f + power));
}

MagicBuff* MagicSpell::FindBuff(SquadController* controller)
{
    for (MagicBuff& buff : controller->buffs)
        if (buff.spell.get() == this)
            return &buff;
    return nullptr;
}

void MagicSpell::LandBuff(SquadController* controller, const MagicBuff& buff, const std::function<void()>& apply,
                          Callback caster)
{
    if (MagicBuff* held = FindBuff(controller)) {
        // The new time replaces the old even when shorter. apply is skipped, as a second change
        // would outlast the single RemoveSpell.
        held->time = buff.time;
    } else {
        if (apply)
            apply();
        controller->AddBuff(buff);
    }
    ShowEffect(effectTemplate, controller, std::move(caster));
}

bool MagicSpell::Resisted(const platform::Ref<foundation::Effect>& resistEffect, SquadController* controller,
                          Callback& caster, bool landsOnEqual)
{
    const float draw = platform::Random::value();
    // At resistance 0.3 a draw of exactly 0.3 lands only with landsOnEqual.
    const bool lands = landsOnEqual ? draw >= controller->resistance : draw > controller->resistance;
    if (lands)
        return false;
    ShowEffect(resistEffect, controller, std::move(caster));
    return true;
}

MagicSpell* MagicController::GetSpellByType(MagicSpell::Type type) const
{
    const auto index = static_cast<size_t>(type);
    return index < spells.size() ? spells[index].get() : nullptr;
}

} // namespace battle
