#include <gtest/gtest.h>

#include <set>
#include <string>

#include "adventure/Capital.h"
#include "adventure/Dungeon.h"
#include "adventure/Gang.h"
#include "adventure/QuestsController.h"
#include "adventure/Tavern.h"
#include "adventure/Town.h"
#include "adventure/Village.h"
#include "interfaces/FinalScreen.h"
#include "platform/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LivingWorldRun.h"

namespace {

class LivingWorldRunTest : public testing_support::EngineTest
{
protected:
    static void ExpectNoFaultLogged(const platform::LogCapture& log)
    {
        for (const char* fault : {"not found", "No data for tumor", "Can't respawn", "cannot hold a scenario"})
            EXPECT_FALSE(log.Contains(fault)) << fault;
    }
    static std::string Table(const living_world::Run& run)
    {
        std::string text;
        for (const living_world::Week& week : run.weeks)
            text += week.ToString() + "\n";
        return text;
    }
};

TEST_F(LivingWorldRunTest, SkippingWeeksRunsTheScenarioToItsDaysLimit)
{
    platform::LogCapture log;
    living_world::Run run;
    ASSERT_TRUE(run.Start("small", 5)) << ::testing::PrintToString(run.problems);
    adventure::Scenario* scenario = run.scenario();
    const int32_t limit = scenario->daysLimit();
    ASSERT_EQ(limit, 210) << "Normal";
    const gamedata::ScenarioData& data = run.holder()->scenarioData;
    ASSERT_FALSE(data.castles.empty());
    ASSERT_FALSE(data.gangs.empty());
    const int32_t castleResources = data.castles.front().resources;

    for (int week = 0; week < 30 && run.clock()->days() < limit; ++week)
        run.SkipWeek();
    SCOPED_TRACE(Table(run));
    EXPECT_TRUE(run.problems.empty()) << ::testing::PrintToString(run.problems);
    EXPECT_GE(run.clock()->days(), limit);
    EXPECT_GE(scenario->progress(), 1.0f);
    // The world went on while the hero waited: the villains sent knights out, the castles' armies grew each week.
    EXPECT_GT(run.weeks.back().knights, 0);
    const int32_t weeks = run.clock()->weeks();
    EXPECT_EQ(data.castles.front().resources - castleResources, weeks * 80)
        << "weeklyArmyGrowth of the authored castles, while nobody holds the castle";
    // Each gang grew by its own class's authored growth: the clones carry their class's name, which is its tag.
    const adventure::PersonsManager* persons = adventure::PersonsManager::Find();
    ASSERT_NE(persons, nullptr);
    using Kind = gamedata::ScenarioData::Gang::Kind;
    for (const gamedata::ScenarioData::Gang& gang : data.gangs) {
        const char* name = gang.kind == Kind::Pirate    ? "Pirate"
                           : gang.kind == Kind::Warlock ? "Warlock"
                           : gang.person == 1           ? "Barbarian"
                           : gang.person == 2           ? "Brigand"
                                                        : "Bandit";
        SCOPED_TRACE(name);
        const adventure::GangTunables* tunables = persons->GetGangTunables(name);
        ASSERT_NE(tunables, nullptr);
        EXPECT_EQ(gang.resources, weeks * tunables->weeklyArmyGrowth);
    }
    const std::set<std::string> classes{"Bandit", "Barbarian", "Brigand", "Pirate", "Warlock"};
    for (adventure::Gang* gang : platform::FindAll<adventure::Gang>())
        EXPECT_TRUE(classes.count(gang->GetTag())) << gang->GetTag();
    ASSERT_NE(platform::FindFirst<adventure::Hero>(), nullptr);
    EXPECT_EQ(platform::FindFirst<adventure::Hero>()->node()->name(), "Knight");
    ExpectNoFaultLogged(log);
}

// Past the days limit the failing final act runs through the real scenes: "TimeIsOver", the king at the capital,
// the villain's battle, and the final scene with the outcome; only a won battle puts the score on the ladder.
TEST_F(LivingWorldRunTest, WhenTheDaysRunOutTheFinalActEndsOnTheFinalScreen)
{
    const struct
    {
        bool win;
        int32_t state;
    } cases[] = {{false, interfaces::FinalScreen::DEFEAT_STATE}, {true, interfaces::FinalScreen::VICTORY_STATE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.win ? "won" : "lost");
        Restart();
        platform::LogCapture log;
        const std::vector<int32_t> ladder{5000, 1000, 100};
        adventure::Scenario::SetHighscores(ladder);
        living_world::Run run;
        ASSERT_TRUE(run.Start("small", 5)) << ::testing::PrintToString(run.problems);
        const int32_t limit = run.scenario()->daysLimit();
        while (run.clock()->days() < limit && run.problems.empty())
            run.SkipWeek();
        ASSERT_TRUE(run.problems.empty()) << ::testing::PrintToString(run.problems) << Table(run);
        const int32_t score = run.holder()->scenarioData.player.score;

        ASSERT_TRUE(run.PlayFailedFinalAct(c.win)) << ::testing::PrintToString(run.problems) << Table(run);
        EXPECT_TRUE(adventure::Scenario::completed());
        interfaces::FinalScreen* screen = platform::FindFirst<interfaces::FinalScreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->contentType->state, c.state);
        if (c.win) {
            EXPECT_EQ(screen->victoryType->state, 0) << "the villain was beaten, the capital stands";
            const int32_t total = score + living_world::Run::kFinalScore;
            EXPECT_EQ(adventure::Scenario::highscores(), (std::vector<int32_t>{5000, total, 1000, 100}));
        } else {
            EXPECT_EQ(adventure::Scenario::highscores(), ladder) << "a defeat enters nothing";
        }
        ExpectNoFaultLogged(log);
    }
}

// The world moves turn by turn around the idle hero, and each week's accounts come out as the pay and the upkeep
// make them: the starting army is paid for; one twelve times as large runs into debts that cost creatures until the
// pay covers what is left.
TEST_F(LivingWorldRunTest, TheWorldMovesForTwentyWeeksAroundAnIdleHero)
{
    for (const int32_t armyFactor : {1, 12}) {
        SCOPED_TRACE("army x" + std::to_string(armyFactor));
        Restart();
        platform::LogCapture log;
        living_world::Run run;
        ASSERT_TRUE(run.Start("small", 5)) << ::testing::PrintToString(run.problems);
        for (gamedata::Squad& squad : run.holder()->scenarioData.player.squads)
            squad.amount *= armyFactor;
        run.TakeFigures();
        for (int week = 0; week < 20 && run.problems.empty(); ++week)
            run.PlayWeek();
        SCOPED_TRACE(Table(run));
        EXPECT_TRUE(run.problems.empty()) << ::testing::PrintToString(run.problems);
        ASSERT_EQ(run.weeks.size(), 20u);
        EXPECT_EQ(run.clock()->weeks(), 20);
        const living_world::Week& last = run.weeks.back();
        EXPECT_GT(last.knights, 0);
        EXPECT_GT(last.tumors, 0) << "a knight took a building and the creep grew from it";
        EXPECT_GT(last.creepCells, last.tumors);
        if (armyFactor == 1) {
            EXPECT_EQ(run.debtWeeks, 0);
            EXPECT_GT(last.money, run.weeks.front().money);
        } else {
            EXPECT_GT(run.debtWeeks, 1) << "the debts go on while the upkeep is above the pay";
            EXPECT_LE(last.upkeep, last.salary) << "the army shrank until the pay covers it";
            EXPECT_GT(last.creatures, 0);
        }
        ExpectNoFaultLogged(log);
    }
}

TEST_F(LivingWorldRunTest, EveryBuildingIsWiredToItsServiceAndTheCatalogueOutlivesABattle)
{
    living_world::Run run;
    ASSERT_TRUE(run.Start("small", 5)) << ::testing::PrintToString(run.problems);
    const adventure::PersonsManager* persons = adventure::PersonsManager::Find();
    ASSERT_NE(persons, nullptr) << "kept by the holder of records";
    ASSERT_FALSE(persons->knights.empty());

    // The start sequence filmed the treasure map round the hidden artifact.
    adventure::Scenario* scenario = run.scenario();
    ASSERT_NE(scenario->treasureMap.get(), nullptr);
    EXPECT_NE(run.holder()->treasureMapTexture, nullptr);
    const gamedata::ScenarioData::MapElementData& artifact = run.holder()->scenarioData.artifact;
    EXPECT_EQ(scenario->worldMap()->WorldToMapPoint(scenario->treasureMap->position()),
              grid::Pathfinder::Point(artifact.x, artifact.y));

    // Villages describe their saved quest through the catalogue, in the quest's own terms.
    adventure::QuestsController* quests = run.scenario()->questsController.get();
    const auto villages = platform::FindAll<adventure::Village>();
    ASSERT_FALSE(villages.empty());
    for (adventure::Village* village : villages) {
        const gamedata::ScenarioData::Village& record = *village->data();
        const adventure::QuestInfo expected = quests->GetQuestInfo(record.questType, record.questOption, record.level);
        const gamedata::QuestInfo info = village->GetQuestInfo();
        EXPECT_EQ(info.type, record.questType);
        EXPECT_EQ(info.option, expected.option);
        EXPECT_EQ(info.level, expected.level);
        EXPECT_GT(info.level, 0) << "a quest asks for something";
    }
    // Towns tell the news service's news; the capital is defended by the king's troops.
    const auto towns = platform::FindAll<adventure::Town>();
    ASSERT_FALSE(towns.empty());
    EXPECT_FALSE(towns.front()->GetNews().empty());
    adventure::Capital* capital = platform::FindFirst<adventure::Capital>();
    ASSERT_NE(capital, nullptr);
    EXPECT_EQ(capital->kingdomKing.troops, persons->kingdomKing.troops);
    EXPECT_EQ(capital->kingdomKing.endResources, persons->kingdomKing.endResources);
    EXPECT_FALSE(capital->GetSquads().empty());
    // A dungeon has its intact look and its ruins, a tavern a look per faction with the authored tags.
    for (adventure::Dungeon* dungeon : platform::FindAll<adventure::Dungeon>())
        EXPECT_EQ(dungeon->views.size(), 2u);
    for (adventure::Tavern* tavern : platform::FindAll<adventure::Tavern>()) {
        ASSERT_EQ(tavern->views.size(), 4u);
        EXPECT_EQ(tavern->views[3].tag, "TavernUndead");
    }

    // The villains' knights are persons of the catalogue, with its resources.
    for (int week = 0; week < 2; ++week)
        run.PlayWeek();
    const gamedata::ScenarioData& data = run.holder()->scenarioData;
    ASSERT_FALSE(data.villains.knights.empty());
    adventure::VillainsController* villains = run.scenario()->villainsController.get();
    for (const gamedata::ScenarioData::FallenKnight& knight : data.villains.knights) {
        const std::optional<int32_t> person = villains->GetPersonId(knight.id);
        ASSERT_TRUE(person.has_value());
        const adventure::Person* template_ = persons->GetKnight(*person);
        ASSERT_NE(template_, nullptr) << *person;
        EXPECT_EQ(villains->GetPersonTag(knight.id), template_->tag());
    }
    const size_t drawn = data.villains.persons.size();
    EXPECT_EQ(drawn, 16u);

    // Off to a battle and back twice: the same catalogue, and the roll of persons does not grow.
    for (int battle = 0; battle < 2; ++battle) {
        run.holder()->battleData.result = gamedata::BattleData::Result::Victory;
        platform::SceneManager::LoadScene("Battle");
        platform::Engine::Step(0.0f);
        EXPECT_EQ(adventure::PersonsManager::Find(), persons) << "the battle scene reads it too";
        run.holder()->battleData.result = gamedata::BattleData::Result::None;
        platform::SceneManager::LoadScene("World");
        platform::Engine::Step(0.0f);
        for (int frame = 0; frame < 100 && !platform::FindFirst<adventure::Hero>(); ++frame)
            platform::Engine::Step(0.02f);
        ASSERT_NE(platform::FindFirst<adventure::Hero>(), nullptr);
        EXPECT_EQ(adventure::PersonsManager::Find(), persons);
    }
    EXPECT_EQ(run.holder()->scenarioData.villains.persons.size(), drawn);
}

} // namespace
