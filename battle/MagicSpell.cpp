#include "battle/MagicSpell.h"

#include <utility>

#include "battle/SquadController.h"
#include "platform/Event.h"
#include "platform/Numbers.h"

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
    return platform::RoundToEvenInt(static_cast<float>(time) * (1.0f + power));
}

MagicBuff* MagicSpell::FindBuff(SquadController* controller)
{
    for (MagicBuff& buff : controller->buffs)
        if (buff.spell.get() == this)
            return &buff;
    return nullptr;
}

MagicSpell* MagicController::GetSpellByType(MagicSpell::Type type) const
{
    const auto index = static_cast<size_t>(type);
    return index < spells.size() ? spells[index].get() : nullptr;
}

} // namespace battle
