#pragma once
// The squad templates by creature kind: makes the squad of an army slot where the scenario stands it and hands it to
// its side.
#include <cstdint>
#include <vector>

#include "battle/BattleScenario.h"
#include "battle/SquadController.h"
#include "gamedata/Creature.h"
#include "platform/Component.h"

namespace battle {

class CreatureSpawner : public platform::Component, public BattleSquadSpawner
{
    PLATFORM_COMPONENT(CreatureSpawner)
public:
    CreatureSpawner() = default;
    CreatureSpawner(const CreatureSpawner& other) : Component(other), creatures(other.creatures) {}

    // Indexed by creature kind.
    std::vector<platform::Ref<SquadController>> creatures;

    // A copy of the kind's template at position, named as the template; none for a kind without one.
    SquadController* SpawnCreature(gamedata::Creature::Kind kind, platform::Vector3 position);
    SquadController* SpawnCreature(int32_t index, platform::Vector3 position);
    // The squad remembers its slot, so that its side counts the slot's losses. A side that leads no squads (no
    // SquadOwner) gets the squad placed but not set up.
    void SpawnSquad(BattleScenarioCommander& commander, int32_t slot, const gamedata::Squad& squad,
                    platform::Vector3 position, grid::Map::Direction direction) override;
};

} // namespace battle
