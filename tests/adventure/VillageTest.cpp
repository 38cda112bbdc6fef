#include <gtest/gtest.h>

#include "adventure/Village.h"
#include "tests/adventure/BuildingFixture.h"

using namespace adventure_testing;
using adventure::Village;

namespace {

class VillageTest : public BuildingTest
{
protected:
    void SetUp() override
    {
        BuildingTest::SetUp();
        MakeIsland();
    }

    // Villagers of a kind with the given population.
    Village* MakeVillage(int32_t level, int32_t villagers = 6)
    {
        auto creature = std::make_shared<gamedata::Creature>(*army->creatures[2]);
        creature->population = villagers;
        army->creatures[2] = creature;
        gamedata::ScenarioData::Village& record = records().AddNewVillage(4, 2, gamedata::Quest::Type::Units, 2, level);
        village = Make<Village>("Millbrook", {4, 2});
        village->creatureKind = gamedata::Creature::Kind(2);
        village->weeklyArmyGrowth = 40;
        village->Init(record, scenario);
        return village;
    }
    gamedata::ScenarioData::Village& record() { return *records().GetVillage(village->id()); }

    Village* village = nullptr;
};

TEST_F(VillageTest, TheQuestOpensAPopulationThatGrowsWeeklyUpToTheLimit)
{
    struct Case
    {
        int32_t villagers, level, afterQuest, afterWeek;
    };
    // 2 x villagers x (level + 1), then villagers more each week, at most 99; an overfull village falls to 99.
    for (const Case& c : {Case{6, 2, 36, 42}, Case{4, 4, 40, 44}, Case{12, 4, 120, 99}, Case{10, 4, 100, 99}}) {
        SCOPED_TRACE(c.afterQuest);
        MakeVillage(c.level, c.villagers);
        Week();
        EXPECT_EQ(record().population, 0) << "no villagers before the quest";
        village->CompleteQuest();
        EXPECT_TRUE(village->IsQuestCompleted());
        EXPECT_EQ(village->GetCreatureAmount(), c.afterQuest);
        Week();
        EXPECT_EQ(village->GetCreatureAmount(), c.afterWeek);
        for (int week = 0; week < 30; ++week)
            Week();
        EXPECT_EQ(village->GetCreatureAmount(), 99);
        platform::Destroy(village->node());
    }
}

TEST_F(VillageTest, RecruitsAreTakenFromThePopulationNeverBelowZero)
{
    MakeVillage(0);
    village->CompleteQuest();
    screens::BarrackModel* model = village;
    EXPECT_EQ(model->GetCreature(), army->creatures[2].get());
    village->Recruit(5);
    EXPECT_EQ(model->GetCreatureAmount(), 7);
    village->Recruit(50);
    EXPECT_EQ(model->GetCreatureAmount(), 0);
    EXPECT_EQ(village->GetDescription(), "NoAvailableUnits");
}

TEST_F(VillageTest, ACapturedVillageGrowsAGarrisonOfTheVillainsOneLevelUp)
{
    MakeVillage(2);
    village->SetCaptured(false);
    Week();
    EXPECT_FALSE(village->captured());
    EXPECT_EQ(record().resources, 0) << "a free village keeps no garrison";

    village->SetCaptured(true);
    Week();
    Week();
    EXPECT_TRUE(village->captured());
    EXPECT_EQ(record().resources, 80);
    const std::vector<gamedata::Squad> squads = village->GetSquads();
    ASSERT_EQ(squads.size(), 5u);
    EXPECT_EQ(squads[0].kind, kUndead);
    EXPECT_EQ(squads[0].amount, (Worth(3) + 80) / 10);
    Week();
    EXPECT_EQ(village->GetSquads()[0].amount, (Worth(3) + 80) / 10 + 4);

    village->SetCaptured(true);
    EXPECT_TRUE(record().squads.empty()) << "a new capture starts a new garrison";
}

TEST_F(VillageTest, TheQuestScreenReadsTheQuestOfTheRecord)
{
    MakeVillage(3);
    screens::VillageModel* model = village;
    EXPECT_EQ(model->GetQuestTag(), "QuestUnits");
    village->questSource = [](gamedata::Quest::Type type, int32_t option, int32_t level) {
        return gamedata::QuestInfo{type, option, 10 * level};
    };
    const gamedata::QuestInfo quest = model->GetQuestInfo();
    EXPECT_EQ(quest.type, gamedata::Quest::Type::Units);
    EXPECT_EQ(quest.option, 2);
    EXPECT_EQ(quest.level, 30);
}

} // namespace
