/*
 * Checks a village's two sides: the numbers in its saved record, and the sheep that grazes next to
 * it. The record tests create a record and a village on the same cell, let weeks pass, and compare
 * population, garrison and quest with hand-worked values. The sheep tests script the random draw
 * so that the starting spot is known, then walk a hero past and watch where the sheep runs. A
 * village's fields have to be set before Init ties it to its record.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "adventure/Village.h"
#include "platform/Engine.h"
#include "tests/adventure/BuildingFixture.h"
#include "worldmap/MapTile.h"
#include "worldmap/Sheep.h"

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
        // The creature is copied, changed and put back rather than edited in place, so anything
        // still holding the old object keeps the old population.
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
    // Looked up by id at each call, so it follows the village made last, also when a test makes
    // several.
    gamedata::ScenarioData::Village& record() { return *records().GetVillage(village->id()); }

    // A sheep of two parts, kept out of the scene as the game keeps its templates.
    worldmap::Sheep* SheepTemplate()
    {
        platform::Node* templates = platform::Node::Create("Templates");
        // The inactive parent keeps the template inactive too, so a search for sheep in the scene
        // finds copies but not this one.
        templates->SetActive(false);
        platform::Node* root = platform::Node::Create("Sheep", templates);
        auto* sheep = root->AddComponent<worldmap::Sheep>();
        sheep->model = platform::Node::Create("Model", root);
        sheep->animator = sheep->model->AddComponent<platform::Animator>();
        sheep->sheepRenderer =
            platform::Node::Create("Body", sheep->model.get())->AddComponent<platform::MeshRenderer>();
        sheep->renderers.emplace_back(
            platform::Node::Create("Head", sheep->model.get())->AddComponent<platform::MeshRenderer>());
        return sheep;
    }
    // A village at (4, 2) under a root of villages; its sheep, when the record has one, starts on the first spot.
    Village* MakeVillageWithSheep(bool sheep, Point location)
    {
        gamedata::ScenarioData::Village& entry = records().AddNewVillage(4, 2, gamedata::Quest::Type::Gold, 0, 0);
        entry.sheep = sheep;
        entry.sheepLocation = {location.x, location.y};
        village = Make<Village>("Millbrook", {4, 2});
        // The sheep is placed under the village's parent, so that parent has to exist before Init.
        village->node()->SetParent(platform::Node::Create("Villages"));
        village->sheepTemplate = SheepTemplate();
        // Replaces the random source until this method returns. The one scripted draw answers 0,
        // the first spot, and the check that nothing remains proves Init really drew it. Without a
        // sheep nothing is scripted.
        platform::ScriptedRandom random;
        platform::Random::ScopedSource scoped(random);
        if (sheep)
            random.PushInt(0, 4, 0);
        village->Init(entry, scenario);
        EXPECT_EQ(random.Remaining(), 0u);
        return village;
    }
    static std::vector<platform::Renderer*> PartsOf(const worldmap::Sheep& sheep)
    {
        std::vector<platform::Renderer*> parts{sheep.sheepRenderer.get()};
        for (const platform::Ref<platform::Renderer>& part : sheep.renderers)
            parts.push_back(part.get());
        return parts;
    }
    // The hero from its cell to the end cell, a tap to plan and a tap to go.
    void Walk(Point end)
    {
        heroController->OnTap(At(end));
        heroController->OnTap(At(end));
        WalkToEnd();
    }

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
        // The limit applies at the week, not at the quest: 12 villagers at level 4 open with 2 x
        // 12 x 5 = 120, and the next week brings 99 instead of 132.
        EXPECT_EQ(village->GetCreatureAmount(), c.afterWeek);
        // Enough for the slowest case: from 44, at 4 a week, the limit is reached after 14 weeks.
        for (int week = 0; week < 30; ++week)
            Week();
        EXPECT_EQ(village->GetCreatureAmount(), 99);
        // The next case makes its own village, and its weeks should not reach this one as well.
        platform::Destroy(village->node());
    }
}

TEST_F(VillageTest, RecruitsAreTakenFromThePopulationNeverBelowZero)
{
    MakeVillage(0);
    village->CompleteQuest();
    interfaces::BarrackModel* model = village;
    EXPECT_EQ(model->GetCreature(), army->creatures[2].get());
    // Six villagers at level 0 open with 2 x 6 x 1 = 12, so 5 recruits leave 7. Asking for 50 then
    // empties the village instead of going below zero.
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
    // The village is of level 2, hence Worth(3), and two weeks at a growth of 40 add 80. One more
    // week adds another 40, which raises the integer quotient by exactly 4 whatever the remainder
    // was.
    EXPECT_EQ(squads[0].amount, (Worth(3) + 80) / 10);
    Week();
    EXPECT_EQ(village->GetSquads()[0].amount, (Worth(3) + 80) / 10 + 4);

    village->SetCaptured(true);
    EXPECT_TRUE(record().squads.empty()) << "a new capture starts a new garrison";
}

TEST_F(VillageTest, TheQuestScreenReadsTheQuestOfTheRecord)
{
    MakeVillage(3);
    interfaces::VillageModel* model = village;
    EXPECT_EQ(model->GetQuestTag(), "QuestUnits");
    village->questSource = [](gamedata::Quest::Type type, int32_t option, int32_t level) {
        return gamedata::QuestInfo{type, option, 10 * level};
    };
    const gamedata::QuestInfo quest = model->GetQuestInfo();
    EXPECT_EQ(quest.type, gamedata::Quest::Type::Units);
    EXPECT_EQ(quest.option, 2);
    EXPECT_EQ(quest.level, 30);
}

TEST_F(VillageTest, ItsSheepGrazesBesideItOnlyWhenTheRecordHasOne)
{
    MakeVillageWithSheep(false, {6, 2});
    // The template made for this village exists by now, but it is inactive and does not count.
    EXPECT_TRUE(platform::FindAll<worldmap::Sheep>().empty());
    MakeVillageWithSheep(true, {6, 2});
    const std::vector<worldmap::Sheep*> flock = platform::FindAll<worldmap::Sheep>();
    ASSERT_EQ(flock.size(), 1u);
    EXPECT_EQ(CellOf(flock[0]->position()), Point(6, 2));
    EXPECT_EQ(flock[0]->parent(), village->parent());
    EXPECT_EQ(flock[0]->node()->name(), "Sheep");
}

TEST_F(VillageTest, ItsSheepRunsFromTheHerosStepsAndHidesWholeUnderTheCreep)
{
    MakeVillageWithSheep(true, {6, 2});
    worldmap::Sheep* sheep = platform::FindFirst<worldmap::Sheep>();
    ASSERT_NE(sheep, nullptr);
    // The hero comes into the world after the buildings, as the scene starts them.
    SpawnHero({1, 1});
    playerController->onHeroSpawned.Raise(playerController, hero());
    std::vector<std::pair<Point, Vector3>> steps;
    // Notes at the start of each step which cell the hero is entering and where the sheep is bound
    // at that moment, so the test can tell at which step the sheep decided to run.
    hero()->onTurnStart.Add(
        [&](adventure::Hero* walker) { steps.emplace_back(CellOf(walker->destination()), sheep->destination); });

    // Along the row above it: two cells away it grazes on; at the step onto the cell diagonal to its own it runs
    // from the upper-left spot to the lower-right one, the farthest from that cell.
    Walk({8, 1});
    ASSERT_GE(steps.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(steps[i].first, Point(static_cast<int32_t>(i) + 2, 1));
        EXPECT_EQ(steps[i].second, sheep->points[0]) << "the step onto " << steps[i].first.x;
    }
    EXPECT_EQ(steps[3].first, Point(5, 1));
    EXPECT_EQ(steps[3].second, sheep->points[2]);
    EXPECT_EQ(CellOf(hero()->position()), Point(8, 1));
    platform::Engine::Step(2.0f);
    EXPECT_EQ(sheep->state, worldmap::Sheep::State::Idle);
    EXPECT_EQ(sheep->model->localPosition(), sheep->destination) << "it stands still on the spot it ran to";

    worldmap::MapTile* tile = map->GetMapTile(At(6, 2));
    ASSERT_NE(tile, nullptr);
    tile->onCreepSet(tile, true);
    for (platform::Renderer* part : PartsOf(*sheep))
        EXPECT_FALSE(part->enabled()) << part->node()->name() << " shows on the creep";
    const Vector3 standing = sheep->destination;
    // The cell (5, 3) is diagonal to the sheep's cell just as (5, 1) was, so a visible sheep would
    // have a reason to run here.
    Walk({5, 3});
    EXPECT_EQ(sheep->state, worldmap::Sheep::State::Idle) << "a hidden sheep fears nothing";
    EXPECT_EQ(sheep->destination, standing);
    tile->onCreepSet(tile, false);
    for (platform::Renderer* part : PartsOf(*sheep))
        EXPECT_TRUE(part->enabled()) << part->node()->name();
}

} // namespace
