#pragma once
#include <array>
#include <vector>

#include "gamedata/ArmySystem.h"
#include "gamedata/Creature.h"
#include "gamedata/Squad.h"
#include "platform/Component.h"

namespace battle {

// Morale by the factions of an army's kinds. Nothing in the battle uses it: sides take their squads' morale from
// their commander.
class MoralCalculator final : public platform::Component
{
    PLATFORM_COMPONENT(MoralCalculator)
public:
    std::vector<gamedata::CreatureRef> creatures;
    // [faction of the other squad][faction of the judged squad]: Human, Nature, Mercenaries, Undead.
    static constexpr std::array<std::array<float, 4>, 4> moraleTable = {{
        {2.0f, 1.0f, 1.0f, 0.0f},
        {1.0f, 2.0f, 1.0f, 0.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.0f, 0.0f, 1.0f, 2.0f},
    }};

    gamedata::Creature::Morale CalculateMorale(const gamedata::Squad& squad,
                                               const std::vector<gamedata::Squad>& squads) const;
    float GetMoraleByKinds(gamedata::Creature::Kind kindA, gamedata::Creature::Kind kindB) const;
    const gamedata::Creature* GetCreatureByKind(gamedata::Creature::Kind kind) const;
};

} // namespace battle
