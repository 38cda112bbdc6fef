/*
 * Checks how PopulationController makes, grows and hands out the wandering groups kept in the
 * scenario's saved data. The fixture joins a bare clock and scenario host to a holder with the
 * creature catalogue, and tests call Init once their settings or saved groups are in place. Weeks
 * pass only when a test raises the clock's onNextWeek event. The groups are then read from the
 * holder's saved list, and PinnedRandom fixes the draws that choose a group or a tavern faction.
 */
#include <gtest/gtest.h>

#include "gamedata/PopulationController.h"
#include "gamedata/ScenarioResources.h"
#include "tests/gamedata/GameDataFixtures.h"
#include "tests/support/EngineFixture.h"

using namespace gamedata;
using gamedata_test::PinnedRandom;
using Kind = Creature::Kind;
using Faction = Creature::Faction;

namespace {

// Adds nothing to WorldClock but makes it a component a node can hold, so that tests can raise its
// events by hand.
class TestClock final : public WorldClock
{
    PLATFORM_COMPONENT(TestClock)
};

// Carries the resources and the clock that Init is given; it has no behaviour of its own.
class TestScenario final : public ScenarioHost
{
    PLATFORM_COMPONENT(TestScenario)
};

class PopulationControllerTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        platform::Node* holderNode = platform::Node::Create("Holder");
        army = holderNode->AddComponent<ArmySystem>();
        army->creatures = gamedata_test::MakeCatalogue(); // Human 0..4, ranks 0..4, population 10, 8, 6, 4, 2
        holder = holderNode->AddComponent<ScenarioResources>();
        holder->armySystem = army;

        platform::Node* world = platform::Node::Create("World");
        clock = world->AddComponent<TestClock>();
        scenario = world->AddComponent<TestScenario>();
        scenario->resources = holder;
        scenario->timeEngine = clock;
        population = world->AddComponent<PopulationController>();
        population->creatures = army->creatures;
    }

    std::vector<ScenarioData::Population::Nomad>& nomads() { return holder->scenarioData.population.nomads; }
    // The saved groups of one kind, in saved order.
    std::vector<ScenarioData::Population::Nomad*> Groups(Kind kind)
    {
        // The pointers lead into the saved vector itself, so settling a group through them changes
        // the save. They hold only while no group is added or removed.
        std::vector<ScenarioData::Population::Nomad*> out;
        for (auto& n : nomads())
            if (n.kind == kind)
                out.push_back(&n);
        return out;
    }

    ArmySystem* army = nullptr;
    ScenarioResources* holder = nullptr;
    TestClock* clock = nullptr;
    TestScenario* scenario = nullptr;
    PopulationController* population = nullptr;
};

TEST_F(PopulationControllerTest, NewGameMakesTwoGroupsPerCreature)
{
    population->Init(scenario);
    // Twenty kinds with two groups each. The groups of a kind stand next to each other, from
    // Peasant to Vampire.
    ASSERT_EQ(nomads().size(), 40u);
    EXPECT_EQ(nomads()[0].kind, Kind::Peasant);
    EXPECT_EQ(nomads()[1].kind, Kind::Peasant);
    EXPECT_EQ(nomads()[39].kind, Kind::Vampire);
    for (const auto& n : nomads()) {
        EXPECT_EQ(n.amount, army->GetCreatureByKind(n.kind)->population);
        EXPECT_EQ(n.structure, -1);
        EXPECT_EQ(n.counter, 0);
    }
}

TEST_F(PopulationControllerTest, GroupsGrowWeeklyUpToTheCapWhetherSettledOrNot)
{
    population->maxUnitsCount = 25;
    population->Init(scenario);
    // One Peasant group is settled, while the Archers checked below are not, so both states are
    // seen growing.
    Groups(Kind::Peasant)[0]->Settle(3);
    for (int week = 0; week < 3; ++week)
        clock->onNextWeek.Raise(clock);
    EXPECT_EQ(Groups(Kind::Peasant)[0]->amount, 25) << "10 + 3 x 10, capped";
    // The amount goes 10, 20, 25 and stays there, but the counter still counts the third week.
    EXPECT_EQ(Groups(Kind::Peasant)[0]->counter, 3);
    EXPECT_EQ(Groups(Kind::Archer)[1]->amount, 25);
    EXPECT_EQ(Groups(Kind::Vampire)[0]->amount, 2 + 3 * 2);
}

TEST_F(PopulationControllerTest, AnInactivePopulationNeverGrows)
{
    population->active = false;
    // Being inactive stops the weekly growth, not the making of the groups, so there is still a
    // Peasant group to look at.
    population->Init(scenario);
    clock->onNextWeek.Raise(clock);
    EXPECT_EQ(Groups(Kind::Peasant)[0]->amount, 10);
    EXPECT_EQ(Groups(Kind::Peasant)[0]->counter, 0);
}

TEST_F(PopulationControllerTest, ReInitDoesNotGrowTwicePerWeek)
{
    population->Init(scenario);
    population->Init(scenario);
    clock->onNextWeek.Raise(clock);
    // One week takes 10 to 20. If the second Init had added a second handler to the clock, the
    // amount would be 30.
    EXPECT_EQ(Groups(Kind::Peasant)[0]->amount, 20);
}

TEST_F(PopulationControllerTest, ResumedGameKeepsItsGroups)
{
    // A list that already has groups marks a resumed game, so Init must neither add to it nor
    // reset amounts and counters.
    nomads() = {{Kind::Elf, 33}, {Kind::Sprite, 4}};
    nomads()[0].Settle(2);
    nomads()[0].counter = 6;
    population->Init(scenario);
    ASSERT_EQ(nomads().size(), 2u);
    // Both faction and structure must match: the Elves in structure 2 are found for Nature and not
    // for Human. The result points at the saved entry, not at a copy.
    EXPECT_EQ(population->FindNomadByStructure(Faction::Nature, 2), &nomads()[0]);
    EXPECT_EQ(nomads()[0].amount, 33);
    EXPECT_EQ(nomads()[0].counter, 6);
    EXPECT_EQ(population->FindNomadByStructure(Faction::Human, 2), nullptr);
}

TEST_F(PopulationControllerTest, NomadForALevelRaisesTheLevelOnceWhenNothingFits)
{
    population->Init(scenario);
    for (auto* n : Groups(Kind::Peasant))
        n->Settle(0);

    // Rank 1 is the lowest free rank: both Archer groups are candidates at level 0.
    PinnedRandom random;
    random->PushInt(0, 2, 1);
    EXPECT_EQ(population->GetNomad(Faction::Human, 0), Groups(Kind::Archer)[1]);

    for (auto* n : Groups(Kind::Archer))
        n->Settle(1);
    PinnedRandom again;
    again->PushInt(0, 1, 0);
    EXPECT_EQ(population->GetNomad(Faction::Human, 0), Groups(Kind::Pikeman)[0])
        << "the raised level 1 admits only the first rank-2 group";
}

TEST_F(PopulationControllerTest, NomadCandidatesUpToTheLevelPreferTheLongestWaiting)
{
    population->Init(scenario);
    // Six Human groups have a rank of 2 or less. The others have waited 0 weeks, so the counter of
    // 4 leaves this group as the only candidate, and the draw is over a range of one.
    Groups(Kind::Archer)[1]->counter = 4;
    PinnedRandom random;
    random->PushInt(0, 1, 0);
    EXPECT_EQ(population->GetNomad(Faction::Human, 2), Groups(Kind::Archer)[1]);
}

TEST_F(PopulationControllerTest, NoNomadWhenEveryGroupOfTheFactionIsSettled)
{
    population->Init(scenario);
    for (auto& n : nomads())
        if (army->GetCreatureByKind(n.kind)->faction == Faction::Undead)
            n.Settle(5);
    // No result is scripted, since without a free group there is nothing to draw from.
    PinnedRandom none;
    EXPECT_EQ(population->GetNomad(Faction::Undead, 4), nullptr);
}

TEST_F(PopulationControllerTest, TavernFactionsAreDealtFromABag)
{
    population->tavernsFactions = {Faction::Human, Faction::Nature};
    PinnedRandom random;
    // Index 1 of {Human, Nature} deals Nature and leaves Human for the second draw. The bag is
    // then empty and is filled again, so the range goes back to 2, and index 0 deals Human before
    // Nature.
    random->PushInt(0, 2, 1);
    random->PushInt(0, 1, 0);
    random->PushInt(0, 2, 0);
    random->PushInt(0, 1, 0);
    const Faction dealt[] = {population->GenerateTavernFaction(), population->GenerateTavernFaction(),
                             population->GenerateTavernFaction(), population->GenerateTavernFaction()};
    EXPECT_EQ(dealt[0], Faction::Nature);
    EXPECT_EQ(dealt[1], Faction::Human);
    EXPECT_EQ(dealt[2], Faction::Human);
    EXPECT_EQ(dealt[3], Faction::Nature);

    // An empty list falls back to Human, with no scripted draws left over for it.
    population->tavernsFactions.clear();
    EXPECT_EQ(population->GenerateTavernFaction(), Faction::Human);
}

} // namespace
