/*
 * Copies the template of a creature kind onto the field and gives the copy its army slot,
 * headcount and facing. The kind's number is used directly as the index into the template list, so
 * that list must keep the order of the enum.
 */
#include "battle/CreatureSpawner.h"

#include "battle/BattleSquadOwner.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Numbers.h"

namespace battle {

SquadController* CreatureSpawner::SpawnCreature(int32_t index, platform::Vector3 position)
{
    if (index < 0 || index >= static_cast<int32_t>(creatures.size()))
        return nullptr;
    const SquadController* original = creatures[static_cast<size_t>(index)].get();
    return original ? platform::Instantiate(original, position, platform::kIdentity) : nullptr;
}

SquadController* CreatureSpawner::SpawnCreature(gamedata::Creature::Kind kind, platform::Vector3 position)
{
    return SpawnCreature(static_cast<int32_t>(kind), position);
}

void CreatureSpawner::SpawnSquad(BattleScenarioCommander& commander, int32_t slot, const gamedata::Squad& squad,
                                 platform::Vector3 position, grid::Map::Direction direction)
{
    SquadController* made = SpawnCreature(squad.kind, position);
    if (!made) {
        platform::Log("battle: no squad template for creature kind " +
                      platform::FormatInt(static_cast<int32_t>(squad.kind)));
        return;
    }
    // The slot is set before Init, so Init and whatever it calls can already rely on it.
    made->slot = slot;
    if (auto* owner = dynamic_cast<SquadOwner*>(&commander))
        made->Init(owner, squad.amount, direction);
}

} // namespace battle
