/*
 * Keeps the groups of creatures that can be hosted by structures, and makes them grow each week.
 * Init must come first: it fills the saved population if it is empty, builds nomadsMap as a
 * per-faction index sorted by creature rank, and subscribes to the week event. GetNomad and
 * FindNomadByStructure search through that index, while OnNextWeek goes over the saved list
 * itself. The index holds positions in the saved list, so removing or reordering groups there
 * calls for a new Init.
 */
#include "gamedata/PopulationController.h"

#include <algorithm>
#include <limits>

#include "gamedata/ScenarioResources.h"
#include "platform/Random.h"

namespace gamedata {

// Orders by ascending creature rank. A kind that cannot be looked up counts as rank 0, and so does
// every kind when there is no army system.
int PopulationController::NomadLevelComparer::Compare(const Nomad& a, const Nomad& b) const
{
    const Creature* ca = armySystem ? armySystem->GetCreatureByKind(a.kind) : nullptr;
    const Creature* cb = armySystem ? armySystem->GetCreatureByKind(b.kind) : nullptr;
    const int32_t ra = ca ? ca->rank : 0;
    const int32_t rb = cb ? cb->rank : 0;
    return ra < rb ? -1 : ra > rb ? 1 : 0;
}

// Reversed on purpose of the sort in GetNomad: the higher counter compares as smaller and so comes
// first.
int PopulationController::NomadCounterComparer::Compare(const Nomad& a, const Nomad& b) const
{
    return a.counter > b.counter ? -1 : a.counter < b.counter ? 1 : 0;
}

ScenarioData::Population* PopulationController::data() const
{
    ScenarioHost* host = scenarioObject.get();
    ScenarioResources* holder = host ? host->resources.get() : nullptr;
    return holder ? &holder->scenarioData.population : nullptr;
}

const ArmySystem* PopulationController::armySystem() const
{
    ScenarioHost* host = scenarioObject.get();
    ScenarioResources* holder = host ? host->resources.get() : nullptr;
    return holder ? holder->armySystem.get() : nullptr;
}

const Creature* PopulationController::GetCreatureByKind(Creature::Kind kind) const
{
    const ArmySystem* army = armySystem();
    return army ? army->GetCreatureByKind(kind) : nullptr;
}

// Can be called again: the index is rebuilt from scratch and the old clock subscription is
// replaced.
void PopulationController::Init(ScenarioHost* host)
{
    scenarioObject = host;
    nomadsMap.clear();
    ScenarioData::Population* population = data();
    if (!population)
        return;
    // Seeds only an empty population, so groups from a save are kept. Each creature in the list
    // gets multiplier groups, each starting with one week's growth.
    if (population->nomads.empty()) {
        for (const auto& creature : creatures) {
            if (!creature)
                continue;
            for (int32_t i = 0; i < multiplier; ++i)
                population->nomads.emplace_back(creature->kind, creature->population);
        }
    }
    // A group whose creature the catalogue no longer knows cannot be hosted anywhere: it stays saved, unlisted.
    for (size_t i = 0; i < population->nomads.size(); ++i)
        if (const Creature* c = GetCreatureByKind(population->nomads[i].kind))
            nomadsMap[c->faction].push_back(i);
    const NomadLevelComparer levelComparer(armySystem());
    // GetNomad stops at the first rank that is too high, which works only on lists in ascending
    // rank. The stable sort keeps groups of equal rank in saved order.
    for (auto& [faction, list] : nomadsMap)
        std::stable_sort(list.begin(), list.end(), [&](size_t a, size_t b) {
            return levelComparer.Compare(population->nomads[a], population->nomads[b]) < 0;
        });

    // Leaves the previous clock before joining the new one. Without this a second Init on the same
    // clock could make the groups grow twice a week.
    if (WorldClock* clock = subscribedClock.get())
        clock->onNextWeek.Remove(this, &PopulationController::OnNextWeek);
    subscribedClock.reset();
    if (active && host && host->timeEngine) {
        host->timeEngine->onNextWeek.Add(this, &PopulationController::OnNextWeek);
        subscribedClock = host->timeEngine;
    }
}

// Picks an unsettled group of the faction up to the given rank, preferring those that have waited
// longest. The result points into the saved list and is null when no group is free; the group is
// not marked as settled here.
PopulationController::Nomad* PopulationController::GetNomad(Creature::Faction faction, int32_t level)
{
    ScenarioData::Population* population = data();
    auto it = nomadsMap.find(faction);
    if (!population || it == nomadsMap.end())
        return nullptr;
    std::vector<Nomad*> candidates;
    for (size_t index : it->second) {
        Nomad& nomad = population->nomads[index];
        if (nomad.settled())
            continue;
        const Creature* c = GetCreatureByKind(nomad.kind);
        const int32_t rank = c ? c->rank : 0;
        // If nothing fits the level, the first group above it is taken anyway and the limit rises
        // by one. For level 1 and ranks 2, 2, 3, both groups of rank 2 become candidates and rank
        // 3 ends the loop.
        if (rank > level) {
            if (!candidates.empty())
                break;
            if (level < std::numeric_limits<int32_t>::max())
                ++level;
        }
        candidates.push_back(&nomad);
    }
    if (candidates.empty())
        return nullptr;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [this](const Nomad* a, const Nomad* b) { return counterComparer.Compare(*a, *b) < 0; });
    // The longest-waiting groups go first; among equals the draw decides.
    const auto top = std::count_if(candidates.begin(), candidates.end(),
                                   [&](const Nomad* n) { return n->counter == candidates.front()->counter; });
    // After the sort the groups with the highest counter are in front. Counters 4, 4, 2 give a top
    // of 2, so the draw is between the first two.
    return candidates[platform::Random::Range(0, static_cast<int>(top))];
}

// Returns the first match in rank order, searching only the given faction's groups.
PopulationController::Nomad* PopulationController::FindNomadByStructure(Creature::Faction faction, int32_t structure)
{
    ScenarioData::Population* population = data();
    auto it = nomadsMap.find(faction);
    if (!population || it == nomadsMap.end())
        return nullptr;
    for (size_t index : it->second)
        if (population->nomads[index].structure == structure)
            return &population->nomads[index];
    return nullptr;
}

// Deals factions like cards from a deck: each draw removes one entry, and the deck is refilled
// from tavernsFactions only once it is empty. Every listed faction therefore comes up before the
// list starts over. Human is the answer when there is nothing to deal.
Creature::Faction PopulationController::GenerateTavernFaction()
{
    if (factionsList.empty())
        factionsList = tavernsFactions;
    if (factionsList.empty())
        return Creature::Faction::Human;
    const int i = platform::Random::Range(0, static_cast<int>(factionsList.size()));
    const Creature::Faction faction = factionsList[i];
    factionsList.erase(factionsList.begin() + i);
    return faction;
}

void PopulationController::OnNextWeek(WorldClock*)
{
    ScenarioData::Population* population = data();
    if (!population)
        return;
    for (Nomad& nomad : population->nomads) {
        if (const Creature* c = GetCreatureByKind(nomad.kind)) {
            // The sum is made in 64 bits and capped at maxUnitsCount before it is narrowed, so
            // growth cannot overflow. Settled groups grow too.
            const int64_t grown = static_cast<int64_t>(nomad.amount) + c->population;
            nomad.amount = static_cast<int32_t>(std::min<int64_t>(grown, maxUnitsCount));
        }
        // The waiting counter rises even for a kind the catalogue does not know, and stops at the
        // integer limit instead of wrapping to a negative value, which would put the group last.
        if (nomad.counter < std::numeric_limits<int32_t>::max())
            ++nomad.counter;
    }
}

// Uses the remembered clock rather than the host's current one, since that is where the handler
// was added.
void PopulationController::OnDestroy()
{
    if (WorldClock* clock = subscribedClock.get())
        clock->onNextWeek.Remove(this, &PopulationController::OnNextWeek);
}

} // namespace gamedata
