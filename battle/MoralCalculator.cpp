/*
 * Rates a squad's morale by averaging how well the factions of the army's other kinds suit its
 * own, then rounding the average to a level.
 */
#include "battle/MoralCalculator.h"

#include <algorithm>

#include "platform/Numbers.h"

namespace battle {

using gamedata::Creature;

const Creature* MoralCalculator::GetCreatureByKind(Creature::Kind kind) const
{
    for (const gamedata::CreatureRef& creature : creatures)
        if (creature && creature->kind == kind)
            return creature.get();
    return nullptr;
}

float MoralCalculator::GetMoraleByKinds(Creature::Kind kindA, Creature::Kind kindB) const
{
    const Creature* a = GetCreatureByKind(kindA);
    const Creature* b = GetCreatureByKind(kindB);
    // Also guards the table's indexes. The 0 returned still counts in CalculateMorale's average
    // and pulls it down.
    if (!a || !b || !gamedata::IsValid(a->faction) || !gamedata::IsValid(b->faction))
        return 0.0f;
    return moraleTable[static_cast<size_t>(a->faction)][static_cast<size_t>(b->faction)];
}

Creature::Morale MoralCalculator::CalculateMorale(const gamedata::Squad& squad,
                                                  const std::vector<gamedata::Squad>& squads) const
{
    float sum = 0.0f;
    int32_t count = 0;
    for (const gamedata::Squad& entry : squads) {
        if (entry.amount > 0 && entry.kind != squad.kind) {
            sum += GetMoraleByKinds(entry.kind, squad.kind);
            ++count;
        }
    }
    // With no other kind present nothing lowers morale, and the division below is avoided.
    if (count == 0)
        return Creature::Morale::High;
    // Scores 2 and 1 average 1.5, which rounds to 2; scores 1 and 0 average 0.5, which rounds to
    // 0.
    const int32_t value = platform::RoundToEvenInt(sum / static_cast<float>(count));
    return static_cast<Creature::Morale>(std::clamp(value, 0, 2));
}

} // namespace battle
