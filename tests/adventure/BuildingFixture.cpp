/*
 * Adds to the adventure world the catalogues and the population that buildings read. MakeIsland
 * builds the world and then calls MakeServices, which needs the resources and scenario to exist
 * and hooks each service into one of them.
 */
#include "tests/adventure/BuildingFixture.h"

namespace adventure_testing {

void BuildingTest::MakeIsland()
{
    MakeWorld({"..........", ".gggggggg.", ".gggggggg.", ".gggggggg.", ".gggggggg.", ".........."});
    MakeServices();
}

void BuildingTest::MakeServices()
{
    platform::Node* services = platform::Node::Create("Services");
    army = services->AddComponent<gamedata::ArmySystem>();
    // Factions in blocks of five, rank the place in the block; price 10 x (kind + 1) but for the two tier-0 kinds.
    for (int32_t k = 0; k < gamedata::Creature::KINDS_COUNT; ++k) {
        // Kind 7, for example, gets faction 1, rank 2 and price 80.
        auto creature = std::make_shared<gamedata::Creature>();
        creature->kind = static_cast<gamedata::Creature::Kind>(k);
        creature->name = "Kind" + std::to_string(k);
        creature->faction = static_cast<gamedata::Creature::Faction>(k / 5);
        creature->rank = k % 5;
        // Kind 15 would cost 160 by the rule; at 10, sums worked out for either tier-0 kind come
        // out alike.
        creature->price = creature->kind == kHuman || creature->kind == kUndead ? 10 : 10 * (k + 1);
        creature->hitpoins = 10.0f;
        creature->population = 6;
        army->creatures.push_back(creature);
    }
    army->tiers = {{"", {army->creatures[0], army->creatures[15]}}};
    for (int32_t level = 0; level < 12; ++level)
        army->levels.push_back({Worth(level), Worth(level), 1, 1});
    resources->armySystem = army;

    items = services->AddComponent<gamedata::ItemsManager>();
    for (int32_t id = 0; id < 4; ++id) {
        auto scroll = std::make_shared<gamedata::MagicScroll>();
        scroll->id = id;
        items->magicScrolls.push_back(scroll);
    }
    resources->itemsManager = items;

    population = services->AddComponent<gamedata::PopulationController>();
    // The population shares the creature objects with the army, so a change to one is seen by
    // both.
    population->creatures = army->creatures;
    population->active = false;
    scenario->populationController = population;
}

} // namespace adventure_testing
