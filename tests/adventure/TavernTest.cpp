/*
 * Checks how a tavern picks its look, takes in a group of nomads of its own faction and loses it
 * again as weeks pass. A test fills the nomad records first, then builds the tavern on them, and
 * Week() moves time on. The tavern and the population share those records: the population counts
 * weeks and growth, while the tavern reads the counter to decide whether the group leaves. Pinned
 * random values make that decision predictable.
 */
#include <gtest/gtest.h>

#include "adventure/Tavern.h"
#include "platform/Renderers.h"
#include "tests/adventure/BuildingFixture.h"

using namespace adventure_testing;
using adventure::Tavern;
using Faction = gamedata::Creature::Faction;

namespace {

class TavernTest : public BuildingTest
{
protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        MakeIsland();
    }

    // Builds a tavern at cell (2, 3) with viewCount looks, each with its own tag and pair of
    // materials. Nomads and creep have to be in place before the call, since both the population
    // and the tavern are initialised here, the population first.
    Tavern* MakeTavern(Faction faction, size_t viewCount = 4)
    {
        gamedata::ScenarioData::Tavern& record = records().AddNewTavern(2, 3, faction, 0);
        tavern = Make<Tavern>("Tavern", {2, 3});
        for (size_t i = 0; i < viewCount; ++i) {
            Tavern::View view;
            view.tag = "Tavern" + std::to_string(i);
            view.object = platform::Node::Create(view.tag, tavern->node());
            view.renderer = view.object->AddComponent<platform::MeshRenderer>();
            view.defaultMaterial = std::make_shared<platform::Material>();
            view.creepedMaterial = std::make_shared<platform::Material>();
            tavern->views.push_back(view);
        }
        population->Init(scenario);
        tavern->Init(record, scenario);
        return tavern;
    }
    gamedata::ScenarioData::Population::Nomad& nomad(size_t i) { return records().population.nomads[i]; }

    Tavern* tavern = nullptr;
};

TEST_F(TavernTest, TheLookAndTheTagFollowTheFaction)
{
    struct Case
    {
        Faction faction;
        size_t views;
        size_t shown;
    };
    // Undead takes view 3 when there are four, but view 1 when only two exist, so a faction always
    // finds a view to show.
    for (const Case& c : {Case{Faction::Undead, 4, 3}, Case{Faction::Human, 4, 0}, Case{Faction::Mercenaries, 2, 0},
                          Case{Faction::Undead, 2, 1}}) {
        MakeTavern(c.faction, c.views);
        for (size_t i = 0; i < c.views; ++i)
            EXPECT_EQ(tavern->views[i].object->activeSelf(), i == c.shown) << static_cast<int>(c.faction) << " " << i;
        EXPECT_EQ(tavern->GetTag(), "Tavern" + std::to_string(c.shown));
        platform::Destroy(tavern->node());
    }
}

TEST_F(TavernTest, OnlyTheShownViewTakesTheCreepedLook)
{
    map->SetCreep(2, 3, 9);
    MakeTavern(Faction::Nature);
    EXPECT_EQ(tavern->views[1].renderer->sharedMaterial(), tavern->views[1].creepedMaterial);
    // The hidden view keeps no material at all: not even its default one is assigned.
    EXPECT_EQ(tavern->views[0].renderer->sharedMaterial(), nullptr);
}

TEST_F(TavernTest, HiresANomadOfItsFactionThatLeavesWithinThreeWeeks)
{
    records().population.nomads = {{kUndead, 12}, {gamedata::Creature::Kind(5), 9}};
    MakeTavern(Faction::Nature);
    interfaces::BarrackModel* model = tavern;
    EXPECT_EQ(model->GetCreature(), army->creatures[5].get());
    EXPECT_EQ(model->GetCreatureAmount(), 9);
    EXPECT_EQ(nomad(1).structure, tavern->id());
    EXPECT_FALSE(nomad(0).settled()) << "an undead group never settles in a tavern of Nature";

    struct Case
    {
        int32_t counter;
        float draw;
        bool leaves;
    };
    // counter x 0.4: 0.4 after a week, 0.8 after two, more than certain after three.
    for (const Case& c : {Case{1, 0.41f, false}, Case{2, 0.79f, true}, Case{1, 0.39f, true}, Case{3, 1.0f, true}}) {
        SCOPED_TRACE(c.counter);
        // Asking for the creature is what settles a free group, so this call brings back the
        // nomads that left in the previous case.
        tavern->GetCreature();
        ASSERT_TRUE(nomad(1).settled());
        // Set by hand because the population is not activated in this test. The group leaves when
        // the draw is below counter x 0.4: with 1, a draw of 0.41 stays and 0.39 leaves.
        nomad(1).counter = c.counter;
        PinnedRandom random;
        random->PushValue(c.draw);
        Week();
        EXPECT_EQ(nomad(1).settled(), !c.leaves);
    }
}

TEST_F(TavernTest, ThePopulationCountsTheWeekBeforeTheTavernDecides)
{
    records().population.nomads = {{gamedata::Creature::Kind(5), 9}};
    population->active = true;
    MakeTavern(Faction::Nature);
    tavern->GetCreature();
    ASSERT_EQ(nomad(0).counter, 0);
    PinnedRandom random;
    random->PushValue(0.41f);
    Week();
    EXPECT_EQ(nomad(0).counter, 1);
    EXPECT_TRUE(nomad(0).settled()) << "0.41 is above the first week's 0.4";
    EXPECT_EQ(tavern->GetCreatureAmount(), 15) << "the group grew by its population";
    // This second week proves the order. Counting first gives 2 x 0.4 = 0.8, and 0.79 leaves; had
    // the tavern decided first, it would compare with 0.4 and the group would stay.
    random->PushValue(0.79f);
    Week();
    EXPECT_FALSE(nomad(0).settled()) << "0.79 is below the second week's 0.8";
}

TEST_F(TavernTest, ATavernWithoutNomadsOffersNothing)
{
    records().population.nomads = {{kUndead, 12}};
    MakeTavern(Faction::Human);
    EXPECT_EQ(tavern->GetCreature(), nullptr);
    EXPECT_EQ(tavern->GetDescription(), "NoAvailableUnits");
    // Recruiting with no settled group must do nothing; above all it must not take from the
    // undead, whose 12 stay complete.
    tavern->Recruit(3);
    EXPECT_EQ(nomad(0).amount, 12);
    // Nothing is checked afterwards: the week only has to pass without a group to decide about.
    Week();
}

} // namespace
