/*
 * Ties a building to one nomad record in the scenario's population list, from which its creatures
 * are hired. The link has two sides: an index kept here and the building's id kept in the record.
 * FindNomad and DrawNomad set the index, HeldNomad checks both sides on every use, and recruiting
 * and releasing go through HeldNomad, so they do nothing when the link is broken.
 */
#include "adventure/Barrack.h"

#include <algorithm>

#include "adventure/Scenario.h"
#include "foundation/Localizator.h"
#include "foundation/Saturating.h"
#include "gamedata/ArmySystem.h"
#include "gamedata/PopulationController.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Numbers.h"
#include "platform/Random.h"

namespace adventure {

namespace {

std::vector<gamedata::ScenarioData::Population::Nomad>* NomadsOf(Scenario* scenario)
{
    gamedata::ScenarioResources* records = scenario ? scenario->holder() : nullptr;
    return records ? &records->scenarioData.population.nomads : nullptr;
}

} // namespace

std::string Barrack::GetDescription()
{
    const int32_t amount = GetCreatureAmount();
    const gamedata::Creature* creature = amount > 0 ? GetCreature() : nullptr;
    if (!creature)
        return foundation::Localizator::GetTextByTag("NoAvailableUnits");
    return platform::Format(foundation::Localizator::GetTextByTag("UnitsAvailable"),
                            {amount, foundation::Localizator::GetTextByTag(creature->tag())});
}

int32_t Barrack::MaxLevel(int32_t level, float progress)
{
    // With progress 0.5 the blend is 1 + 4 x 0.5 = 3, so a level 1 building hires up to 4 and a
    // level 3 building is cut from 6 to 5. At progress 0.375 the blend is 2.5, which rounds to 2.
    const float t = std::clamp(progress, 0.0f, 1.0f);
    const float blended = static_cast<float>(MIN_LEVEL_OFFSET) + static_cast<float>(MAX_LEVEL - MIN_LEVEL_OFFSET) * t;
    return std::min(platform::RoundToEvenInt(blended) + level, MAX_LEVEL);
}

Barrack::Nomad* Barrack::HeldNomad(Scenario* scenario)
{
    std::vector<Nomad>* nomads = NomadsOf(scenario);
    if (!nomads || nomadIndex < 0 || static_cast<size_t>(nomadIndex) >= nomads->size())
        return nullptr;
    Nomad& nomad = (*nomads)[static_cast<size_t>(nomadIndex)];
    // An index within the list is not enough: an entry that no longer names this building is
    // treated as not held.
    return nomad.structure == id() ? &nomad : nullptr;
}

void Barrack::Hold(Scenario* scenario, Nomad* nomad)
{
    std::vector<Nomad>* nomads = NomadsOf(scenario);
    nomadIndex = -1;
    // The index is the distance from the start of the list, so the pointer must come from the list
    // as it stands now. One taken before the list was reallocated, or null, leaves nothing held.
    if (nomads && nomad && nomad >= nomads->data() && nomad < nomads->data() + nomads->size())
        nomadIndex = static_cast<int32_t>(nomad - nomads->data());
}

void Barrack::FindNomad(Scenario* scenario, gamedata::Creature::Faction faction)
{
    gamedata::PopulationController* population = scenario ? scenario->populationController.get() : nullptr;
    Hold(scenario, population ? population->FindNomadByStructure(faction, id()) : nullptr);
}

Barrack::Nomad* Barrack::DrawNomad(Scenario* scenario, gamedata::Creature::Faction faction, int32_t maxLevel)
{
    if (Nomad* held = HeldNomad(scenario))
        return held;
    gamedata::PopulationController* population = scenario ? scenario->populationController.get() : nullptr;
    Nomad* nomad = population ? population->GetNomad(faction, maxLevel) : nullptr;
    // The record must carry this building's id before it is held, since HeldNomad on the way out
    // returns none otherwise.
    if (nomad)
        nomad->Settle(id());
    Hold(scenario, nomad);
    return HeldNomad(scenario);
}

const gamedata::Creature* Barrack::CreatureOf(Scenario* scenario, const Nomad* nomad)
{
    gamedata::ScenarioResources* records = scenario ? scenario->holder() : nullptr;
    const gamedata::ArmySystem* army = records ? records->armySystem.get() : nullptr;
    return nomad && army ? army->GetCreatureByKind(nomad->kind) : nullptr;
}

void Barrack::RecruitNomad(Scenario* scenario, int32_t count)
{
    if (Nomad* nomad = HeldNomad(scenario))
        nomad->amount = std::max(0, foundation::SaturatingSub(nomad->amount, count));
}

void Barrack::ReleaseNomad(Scenario* scenario, float chance)
{
    Nomad* nomad = HeldNomad(scenario);
    if (!nomad)
        return;
    // For a draw between 0 and 1, a counter of 2 and a chance of 0.25 release the nomad half the
    // time, and a counter of 0 never does.
    if (platform::Random::value() < static_cast<float>(nomad->counter) * chance) {
        nomad->Release();
        nomadIndex = -1;
    }
}

} // namespace adventure
