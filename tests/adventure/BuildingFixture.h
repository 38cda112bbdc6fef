#pragma once

// The hand-built world of AdventureTest with what the buildings read besides: a creature catalogue in which kind 0
// (Human) and kind 15 (Undead) cost 10 and share tier 0, every creature has 10 hit points and population 6, army levels
// worth 100 x (level + 1) with one squad each, a nomad population, and a scroll catalogue. Buildings are made on a cell
// and bound to a record of their own.

#include <string>

#include "gamedata/ArmySystem.h"
#include "gamedata/ItemsManager.h"
#include "gamedata/PopulationController.h"
#include "gamedata/ScenarioData.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "tests/adventure/AdventureFixture.h"
#include "tests/support/PinnedRandom.h"

namespace adventure_testing {

using testing_support::PinnedRandom;

class BuildingTest : public AdventureTest
{
protected:
    static constexpr gamedata::Creature::Kind kHuman = gamedata::Creature::Kind(0);
    static constexpr gamedata::Creature::Kind kUndead = gamedata::Creature::Kind(15);

    // A 10 x 6 island: water on the border, ground inside.
    void MakeIsland();
    void MakeServices();
    // The component on a new node at the cell, its node named name.
    template <class T> T* Make(const std::string& name, Point cell)
    {
        platform::Node* node = platform::Node::Create(name);
        node->SetPosition(At(cell));
        return node->AddComponent<T>();
    }
    // The week's turn as the clock announces it.
    void Week() { clock->onNextWeek.Raise(clock); }
    int32_t Worth(int32_t armyLevel) const { return 100 * (armyLevel + 1); }
    gamedata::ScenarioData& records() { return resources->scenarioData; }

    gamedata::ArmySystem* army = nullptr;
    gamedata::ItemsManager* items = nullptr;
    gamedata::PopulationController* population = nullptr;
};

} // namespace adventure_testing
