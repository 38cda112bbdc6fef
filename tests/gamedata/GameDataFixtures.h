/*
 * Builds creatures whose values follow from their kind number, so tests can work out expected
 * results by hand. CreatureSpec holds what a test may choose, MakeCreature copies it into a new
 * shared Creature, and MakeCatalogue repeats that for the whole range of kinds.
 */
#pragma once

// Small hand-made catalogues and a pinned random source for the rules tests.

#include <memory>
#include <string>
#include <vector>

#include "gamedata/ArmySystem.h"
#include "gamedata/Creature.h"
#include "platform/Random.h"
#include "tests/support/PinnedRandom.h"

namespace gamedata_test {

using gamedata::Creature;
using gamedata::CreatureRef;

struct CreatureSpec
{
    Creature::Kind kind = Creature::Kind::Peasant;
    Creature::Faction faction = Creature::Faction::Human;
    int32_t price = 10;
    float hitpoins = 10.0f;
    Creature::AttackType attackType = Creature::AttackType::Melee;
    int32_t rank = 0;
    int32_t population = 5;
    std::vector<int32_t> fees = {1, 2, 3};
};

inline CreatureRef MakeCreature(const CreatureSpec& spec)
{
    auto c = std::make_shared<Creature>();
    c->kind = spec.kind;
    c->name = "Kind" + std::to_string(static_cast<int>(spec.kind));
    c->faction = spec.faction;
    c->price = spec.price;
    c->hitpoins = spec.hitpoins;
    c->attackType = spec.attackType;
    c->rank = spec.rank;
    c->population = spec.population;
    c->fees = spec.fees;
    // Damage is not part of the spec; a test that needs other bounds sets them on the returned
    // creature.
    c->minDamage = 1.0f;
    c->maxDamage = 2.0f;
    return c;
}

// All 20 kinds, factions in blocks of five, rank = position in the block, price 10 x (kind + 1).
inline std::vector<CreatureRef> MakeCatalogue()
{
    // Kind 7, for example, gets faction 1, rank 2, price 80 and population 6. Position k in the
    // list is kind k, and population falls from 10 to 2 within a block.
    std::vector<CreatureRef> out;
    for (int k = 0; k < Creature::KINDS_COUNT; ++k) {
        CreatureSpec spec;
        spec.kind = static_cast<Creature::Kind>(k);
        spec.faction = static_cast<Creature::Faction>(k / 5);
        spec.rank = k % 5;
        spec.price = 10 * (k + 1);
        spec.population = 10 - 2 * (k % 5);
        out.push_back(MakeCreature(spec));
    }
    return out;
}

using testing_support::PinnedRandom;

} // namespace gamedata_test
