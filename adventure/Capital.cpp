/*
 * Raises the capital's defenders from the king's troops, with a budget that follows the scenario's
 * progress and the difficulty. GetSquads gathers the scenario's values and GenerateSquads does the
 * sums from its arguments alone. Nothing is stored, so losses in one army do not carry over to the
 * next request.
 */
#include "adventure/Capital.h"

#include <algorithm>

#include "adventure/Scenario.h"
#include "foundation/Localizator.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Numbers.h"

namespace adventure {

int32_t Capital::King::GetResources(float progress) const
{
    const float t = std::clamp(progress, 0.0f, 1.0f);
    // Both ends become floats before the subtraction, so distant values cannot overflow an
    // integer. From 100 to 300 at progress 0.25 gives 150.
    const float blended = static_cast<float>(startResources) +
                          (static_cast<float>(endResources) - static_cast<float>(startResources)) * t;
    return platform::RoundToEvenInt(blended);
}

void Capital::Init(const gamedata::ScenarioData::Capital& record)
{
    SetId(record.id);
    RegisterElement();
}

std::vector<gamedata::Squad> Capital::GenerateSquads(const gamedata::ArmySystem& army, const King& king, float progress,
                                                     float multiplier)
{
    // The budget is rounded a second time after the multiplier: 150 x 1.25 = 187.5 becomes 188.
    const float worth = static_cast<float>(king.GetResources(progress)) * multiplier;
    return army.GenerateArmy(king.troops, king.squadsCounts, platform::RoundToEvenInt(worth));
}

std::vector<gamedata::Squad> Capital::GetSquads()
{
    Scenario* scenario = Scenario::Find();
    gamedata::ScenarioResources* records = scenario ? scenario->holder() : nullptr;
    const gamedata::ArmySystem* army = records ? records->armySystem.get() : nullptr;
    if (!army)
        return {};
    const float multiplier =
        scenario->configuration ? scenario->configuration->GetMultiplier(Scenario::difficulty()) : 1.0f;
    return GenerateSquads(*army, kingdomKing, scenario->progress(), multiplier);
}

std::string Capital::GetDirectionTitle()
{
    return foundation::Localizator::GetTextByTag("KingsCastle");
}

std::string Capital::GetDescription()
{
    return GetDirectionTitle();
}

} // namespace adventure
