/*
 * Turns army levels into squads and answers what squads cost, gain, eat in upkeep and feel about
 * each other. Awake first clears creatures without a price, so the later divisions meet positive
 * prices. A level-based generator looks up its level, makes one resource draw, gathers candidates
 * from the lower tiers and then picks creatures at random without putting them back. The full
 * worth goes to each squad rather than being split between them. The generators only read the
 * catalogue, tiers and levels, but they advance the shared random source, so the order of draws
 * shapes the outcome.
 */
#include "gamedata/ArmySystem.h"

#include <algorithm>
#include <limits>

#include "foundation/Saturating.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Random.h"

namespace gamedata {

namespace {

using foundation::Saturate;
using foundation::SaturatingAdd;
using foundation::SaturatingMul;

// Whole creatures only, with the remainder dropped: a worth of 100 at price 30 buys 3, and 20 at
// price 30 buys none. The quotient is taken in 64 bits and narrowed last, so a huge worth ends at
// the int32_t limit.
int32_t Buy(int64_t worth, int32_t price)
{
    return price > 0 ? Saturate(worth / price) : 0;
}

// Shared by the village, dungeon and undead castle generators. A faction listed twice here would
// put its creatures among the candidates twice.
const std::vector<Creature::Faction> kVillainFactions = {Creature::Faction::Undead, Creature::Faction::Mercenaries};

// A building's level plus its offset into the army table; a saved level near the top of the range must not wrap
// around to a valid one.
int32_t Offset(int32_t level, int32_t offset)
{
    return SaturatingAdd(level, offset);
}

void LogUnknownLevel(int32_t level)
{
    platform::Log("ArmySystem: no army level " + platform::FormatInt(level) + "; the army stays empty");
}

} // namespace

std::vector<CreatureRef> ArmySystem::Tier::GetCreatures(const std::vector<Creature::Faction>& factions) const
{
    std::vector<CreatureRef> out;
    // Creatures are the outer loop, which keeps tier order whatever the order of factions. Empty
    // entries are passed over.
    for (const auto& c : creatures)
        for (Creature::Faction f : factions)
            if (c && c->faction == f)
                out.push_back(c);
    return out;
}

// With min 100 and max 400, the midpoint is 250 and a third of the span is 100: difficulty 0 or
// less draws between 100 and 250, 1 between 200 and 300, and 2 or more between 250 and 400.
int32_t ArmySystem::Level::GetResources(int32_t difficulty) const
{
    const int32_t min = minResources;
    const int32_t max = maxResources;
    // Widened before adding, since two large int32_t bounds could overflow their sum.
    const int32_t mid = Saturate((static_cast<int64_t>(min) + max) / 2);
    if (difficulty <= 0)
        return platform::Random::Range(min, mid);
    if (difficulty == 1) {
        const int32_t a = Saturate((static_cast<int64_t>(max) - min) / 3);
        return platform::Random::Range(Saturate(static_cast<int64_t>(min) + a),
                                       Saturate(static_cast<int64_t>(max) - a));
    }
    return platform::Random::Range(mid, max);
}

void ArmySystem::Awake()
{
    // The slot is emptied rather than erased, because a creature's index is its kind: erasing
    // would shift every later creature onto the wrong kind. Lookups therefore have to expect null
    // slots.
    for (auto& c : creatures) {
        if (c && c->price <= 0) {
            platform::Log("ArmySystem: creature " + c->name + " has price " + platform::FormatInt(c->price) +
                          " and is left out of the catalogue");
            // Tiers share ownership of the same objects, so they are searched by address. The slot
            // still holds the creature during the search, so the address stays valid until it is
            // released below.
            const Creature* gone = c.get();
            for (Tier& tier : tiers)
                std::erase_if(tier.creatures, [gone](const CreatureRef& t) { return t.get() == gone; });
            c = nullptr;
        }
    }
    // A second sweep over the tiers also removes null entries and unpriced creatures that a tier
    // lists but the catalogue does not.
    for (Tier& tier : tiers)
        std::erase_if(tier.creatures, [](const CreatureRef& t) { return !t || t->price <= 0; });
}

// The caller gets a borrowed pointer that the catalogue keeps alive. It is also null for a kind
// whose slot is empty.
const Creature* ArmySystem::GetCreatureByKind(Creature::Kind kind) const
{
    const auto index = static_cast<int64_t>(kind);
    if (index < 0 || index >= static_cast<int64_t>(creatures.size()))
        return nullptr;
    return creatures[index].get();
}

// The pointer leads into the levels vector, so it must not be kept across a change to that vector.
const ArmySystem::Level* ArmySystem::GetLevel(int32_t level) const
{
    if (level < 0 || level >= static_cast<int32_t>(levels.size()))
        return nullptr;
    return &levels[level];
}

// A maxTier beyond the table takes all tiers, and zero or less gives an empty list. A creature
// listed in two tiers comes out twice and can then fill two squads.
std::vector<CreatureRef> ArmySystem::GetCreatures(int32_t maxTier) const
{
    std::vector<CreatureRef> out;
    const int32_t count = std::min(maxTier, static_cast<int32_t>(tiers.size()));
    for (int32_t t = 0; t < count; ++t)
        for (const auto& c : tiers[t].creatures)
            if (c)
                out.push_back(c);
    return out;
}

std::vector<CreatureRef> ArmySystem::GetCreatures(int32_t maxTier, const std::vector<Creature::Faction>& factions) const
{
    std::vector<CreatureRef> out;
    const int32_t count = std::min(maxTier, static_cast<int32_t>(tiers.size()));
    for (int32_t t = 0; t < count; ++t)
        for (auto& c : tiers[t].GetCreatures(factions))
            out.push_back(std::move(c));
    return out;
}

// Picks distinct entries until the squad limit is reached or the candidates run out, so an army
// can be shorter than maxSquadsCount. With a worth of 1000, prices 50 and 300 give squads of 20
// and 3. The list is taken by value because it is used up here. Entries must not be null.
std::vector<Squad> ArmySystem::BuyArmy(std::vector<CreatureRef> candidates, int32_t maxSquadsCount, int64_t worth) const
{
    std::vector<Squad> army;
    while (static_cast<int32_t>(army.size()) < maxSquadsCount && !candidates.empty()) {
        // The result is used directly as an index, so the draw relies on the upper bound being
        // excluded.
        const int i = platform::Random::Range(0, static_cast<int>(candidates.size()));
        // A creature dearer than worth still takes a slot, with an amount of 0.
        army.emplace_back(candidates[i]->kind, Buy(worth, candidates[i]->price));
        // Removing the pick is what prevents a second squad from the same entry.
        candidates.erase(candidates.begin() + i);
    }
    return army;
}

std::vector<Squad> ArmySystem::GenerateArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const
{
    const Level* l = GetLevel(level);
    if (!l) {
        LogUnknownLevel(level);
        return {};
    }
    // The sum is 64-bit because a large draw plus a large bonus may not fit int32_t. This draw
    // comes before the creature picks.
    const int64_t worth = static_cast<int64_t>(l->GetResources(difficulty)) + bonusResources;
    return BuyArmy(GetCreatures(l->maxTier), l->maxSquadsCount, worth);
}

// Same steps as GenerateArmy by level, but the candidates are narrowed to factions. If no creature
// matches, the army is empty and nothing is logged.
std::vector<Squad> ArmySystem::GenerateCustomArmy(int32_t level, int32_t difficulty, int32_t bonusResources,
                                                  const std::vector<Creature::Faction>& factions) const
{
    const Level* l = GetLevel(level);
    if (!l) {
        LogUnknownLevel(level);
        return {};
    }
    const int64_t worth = static_cast<int64_t>(l->GetResources(difficulty)) + bonusResources;
    return BuyArmy(GetCreatures(l->maxTier, factions), l->maxSquadsCount, worth);
}

// Village level 0 uses army level 1, and level 2 uses army level 3. A sum outside the table is
// logged and gives no squads.
std::vector<Squad> ArmySystem::GenerateVillageArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const
{
    return GenerateCustomArmy(Offset(level, VILLAGE_LEVEL_OFFSET), difficulty, bonusResources, kVillainFactions);
}

std::vector<Squad> ArmySystem::GenerateDungeonArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const
{
    return GenerateCustomArmy(Offset(level, DUNGEON_LEVEL_OFFSET), difficulty, bonusResources, kVillainFactions);
}

std::vector<Squad> ArmySystem::GenerateCastleUndeadArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const
{
    return GenerateCustomArmy(Offset(level, CASTLE_LEVEL_OFFSET), difficulty, bonusResources, kVillainFactions);
}

// Shares the castle offset with the undead variant but draws from all factions.
std::vector<Squad> ArmySystem::GenerateCastleArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const
{
    return GenerateArmy(Offset(level, CASTLE_LEVEL_OFFSET), difficulty, bonusResources);
}

// No level is involved, so tiers and difficulty play no part and resources is the worth of each
// squad. A kind repeated in troops is a separate candidate each time and may give several squads.
std::vector<Squad> ArmySystem::GenerateArmy(const std::vector<Creature::Kind>& troops, int32_t maxSquadsCount,
                                            int32_t resources) const
{
    std::vector<CreatureRef> candidates;
    for (Creature::Kind kind : troops) {
        const auto index = static_cast<int64_t>(kind);
        // The null check matters as much as the range check, since Awake leaves empty slots and
        // BuyArmy dereferences its candidates.
        if (index >= 0 && index < static_cast<int64_t>(creatures.size()) && creatures[index])
            candidates.push_back(creatures[index]);
    }
    return BuyArmy(std::move(candidates), maxSquadsCount, resources);
}

// Runs its own loop instead of BuyArmy because each squad scales the worth by its own random
// factor. From a worth of 1000, shares lie between 750 and 1500, so a creature priced 100 comes in
// a squad of about 7 to 15.
std::vector<Squad> ArmySystem::GenerateBarbarianArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const
{
    const Level* l = GetLevel(level);
    if (!l) {
        LogUnknownLevel(level);
        return {};
    }
    const int64_t worth = static_cast<int64_t>(l->GetResources(difficulty)) + bonusResources;
    std::vector<CreatureRef> candidates = GetCreatures(l->maxTier);
    std::vector<Squad> army;
    while (static_cast<int32_t>(army.size()) < l->maxSquadsCount && !candidates.empty()) {
        const int i = platform::Random::Range(0, static_cast<int>(candidates.size()));
        // Drawn after the index in each round; swapping the two draws would change the armies a
        // given random sequence produces.
        const float f = platform::Random::Range(BARBARIAN_MIN_CHANCE, BARBARIAN_MAX_CHANCE);
        // 32-bit float on purpose: the share is rounded half to even from the float product.
        const int32_t share = platform::RoundToEvenInt(static_cast<float>(worth) * f);
        army.emplace_back(candidates[i]->kind, Buy(share, candidates[i]->price));
        candidates.erase(candidates.begin() + i);
    }
    return army;
}

std::vector<Squad> ArmySystem::GenerateRangedArmy(int32_t level, int32_t difficulty, int32_t bonusResources) const
{
    const Level* l = GetLevel(level);
    if (!l) {
        LogUnknownLevel(level);
        return {};
    }
    const int64_t worth = static_cast<int64_t>(l->GetResources(difficulty)) + bonusResources;
    // This starts as the full list; the split on the next line moves the ranged creatures out and
    // leaves the rest.
    std::vector<CreatureRef> melee = GetCreatures(l->maxTier);
    std::vector<CreatureRef> ranged = SplitCreaturesByAttackType(melee, Creature::AttackType::Range);
    std::vector<Squad> army;
    // The chance chooses between lists, not creatures: while both have entries, ranged is taken
    // about 70% of the time, however many each holds. Once one list is empty the other fills the
    // remaining slots, and no chance is drawn.
    while (static_cast<int32_t>(army.size()) < l->maxSquadsCount && (!melee.empty() || !ranged.empty())) {
        std::vector<CreatureRef>* list = nullptr;
        if (melee.empty())
            list = &ranged;
        else if (ranged.empty())
            list = &melee;
        else
            list = platform::Random::value() < RANGED_CREATURE_CHANCE ? &ranged : &melee;
        const int i = platform::Random::Range(0, static_cast<int>(list->size()));
        army.emplace_back((*list)[i]->kind, Buy(worth, (*list)[i]->price));
        list->erase(list->begin() + i);
    }
    return army;
}

// Takes the matching creatures out of list and returns them, with relative order preserved in both
// parts. Null entries stay in list.
std::vector<CreatureRef> ArmySystem::SplitCreaturesByAttackType(std::vector<CreatureRef>& list,
                                                                Creature::AttackType attackType)
{
    std::vector<CreatureRef> moved;
    std::vector<CreatureRef> kept;
    for (auto& c : list)
        (c && c->attackType == attackType ? moved : kept).push_back(std::move(c));
    list = std::move(kept);
    return moved;
}

// Each squad gains as if it had all the resources to itself. Empty squads stay empty, so an
// upgrade never revives one. Unlike buying, the gain is rounded, with halves going to even: 250 at
// price 100 adds 2, while 350 adds 4.
void ArmySystem::UpgradeArmy(std::vector<Squad>& squads, int32_t resources) const
{
    for (Squad& s : squads) {
        const Creature* c = GetCreatureByKind(s.kind);
        if (s.amount <= 0 || !c || c->price <= 0)
            continue;
        const int32_t gain = platform::RoundToEvenInt(static_cast<float>(resources) / static_cast<float>(c->price));
        s.amount = SaturatingAdd(s.amount, gain);
    }
}

// Squads of unknown kinds count as nothing. Both product and sum stop at the int32_t limit instead
// of wrapping.
int32_t ArmySystem::GetArmyPrice(const std::vector<Squad>& squads) const
{
    int32_t sum = 0;
    for (const Squad& s : squads)
        if (const Creature* c = GetCreatureByKind(s.kind); c && !s.isEmpty())
            sum = SaturatingAdd(sum, SaturatingMul(c->price, s.amount));
    return sum;
}

// An estimate that mirrors generation, where every squad gets the full worth: 5 squads with a draw
// of 300 and resources of 100 give 2000. It makes its own random draw, so repeated calls can
// differ and need not match a generated army.
int32_t ArmySystem::GetArmyPrice(int32_t level, int32_t difficulty, int32_t resources) const
{
    const Level* l = GetLevel(level);
    if (!l)
        return 0;
    return SaturatingMul(l->maxSquadsCount, SaturatingAdd(resources, l->GetResources(difficulty)));
}

// Upkeep follows the current scenario's difficulty through fee, so the same squads can cost
// differently in another scenario.
int32_t ArmySystem::GetArmyExpenses(const std::vector<Squad>& squads) const
{
    int32_t sum = 0;
    for (const Squad& s : squads)
        if (const Creature* c = GetCreatureByKind(s.kind); c && !s.isEmpty())
            sum = SaturatingAdd(sum, SaturatingMul(s.amount, c->fee()));
    return sum;
}

// Compares total hitpoints only. The size of the result is the stronger side's ratio and the sign
// names it: 300 against 100 gives 3, 100 against 300 gives -3. A tie gives -1.
float ArmySystem::SimulateBattle(const std::vector<Squad>& armyA, const std::vector<Squad>& armyB) const
{
    auto hitpoints = [this](const std::vector<Squad>& army) {
        float h = 0.0f;
        for (const Squad& s : army)
            if (const Creature* c = GetCreatureByKind(s.kind); c && !s.isEmpty())
                h += c->hitpoins * static_cast<float>(s.amount);
        return h;
    };
    const float hA = hitpoints(armyA);
    const float hB = hitpoints(armyB);
    // Without this check, two armies without hitpoints would divide zero by zero.
    if (hA == 0.0f && hB == 0.0f)
        return 0.0f;
    return hA > hB ? hA / hB : -(hB / hA);
}

// Averages the table over living squads of other kinds. Table entries are at most 1, so a single 0
// is enough for Low: a Human squad beside Nature and Undead averages 0.5. With no other kinds the
// answer is Med; High is never returned.
Creature::Morale ArmySystem::CalculateMorale(Creature::Kind kind, const std::vector<Squad>& squads) const
{
    int n = 0;
    float s = 0.0f;
    for (const Squad& squad : squads) {
        if (squad.amount <= 0 || squad.kind == kind)
            continue;
        ++n;
        s += GetMoraleByKinds(squad.kind, kind);
    }
    return n == 0 || s / static_cast<float>(n) >= 1.0f ? Creature::Morale::Med : Creature::Morale::Low;
}

Creature::Morale ArmySystem::CalculateMorale(const Squad& squad, const std::vector<Squad>& squads) const
{
    return CalculateMorale(squad.kind, squads);
}

float ArmySystem::GetMoraleByKinds(Creature::Kind kindA, Creature::Kind kindB) const
{
    const Creature* a = GetCreatureByKind(kindA);
    const Creature* b = GetCreatureByKind(kindB);
    // Factions index the table directly, so both are checked first. The 0 returned here pulls the
    // average down like a hostile pair.
    if (!a || !b || !IsValid(a->faction) || !IsValid(b->faction))
        return 0.0f;
    return moraleTable[static_cast<size_t>(a->faction)][static_cast<size_t>(b->faction)];
}

} // namespace gamedata
