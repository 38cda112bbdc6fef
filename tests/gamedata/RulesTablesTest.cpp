#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "gamedata/PopulationController.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioData.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "tests/support/EngineFixture.h"

using namespace gamedata;
using nlohmann::json;

namespace {

std::map<std::string, json> ShippedTables()
{
    std::map<std::string, json> tables;
    for (const std::string& name : RulesTables::Names())
        if (auto table = platform::Resources::LoadJson(name))
            tables.emplace(name, *table);
    return tables;
}

class RulesTablesTest : public testing_support::EngineTest
{
};

TEST_F(RulesTablesTest, ShippedTablesPassEveryCheck)
{
    std::string errors;
    ASSERT_TRUE(RulesTables::Load(errors)) << errors;
    const RulesTables& t = *RulesTables::current();
    ASSERT_EQ(t.creatures.size(), 20u);
    for (size_t k = 0; k < t.creatures.size(); ++k)
        EXPECT_EQ(static_cast<size_t>(t.creatures[k]->kind), k);
    EXPECT_EQ(t.creatures[15]->name, "Skeleton");
    EXPECT_EQ(t.population.creatures.size(), 20u);
}

TEST_F(RulesTablesTest, EachBrokenConstraintIsReportedByAssetAndField)
{
    struct Case
    {
        const char* table;
        std::function<void(json&)> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {RulesTables::CREATURES, [](json& j) { j["creatures"][3]["price"] = 0; }, "data/creatures: creatures[3].price"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][3]["price"] = "ten"; },
         "data/creatures: creatures[3].price: expected an integer"},
        {RulesTables::CREATURES,
         [](json& j) {
             j["creatures"][2]["fees"] = {1, 2};
         },
         "creatures[2].fees"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][5]["hiddenAttack"] = false; },
         "creatures[5].hiddenAttack"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][0]["hitpoins"] = 2.5; }, "creatures[0].hitpoins"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][4]["speed"] = 0; }, "creatures[4].speed"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][7]["rank"] = 5; }, "creatures[7].rank"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][0]["population"] = 0; },
         "data/creatures: Peasant.population"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][15]["faction"] = 2; }, "data/army: creatures[15]"},
        {RulesTables::ARMY, [](json& j) { std::swap(j["creatures"][0], j["creatures"][1]); },
         "data/army: creatures[0]"},
        {RulesTables::ARMY, [](json& j) { j["levels"].erase(9); }, "data/army: levels"},
        {RulesTables::ARMY, [](json& j) { j["levels"][4]["maxSquadsCount"] = 6; }, "levels[4].maxSquadsCount"},
        {RulesTables::ARMY, [](json& j) { j["levels"][7]["minResources"] = 300; }, "levels[7].minResources"},
        {RulesTables::ARMY,
         [](json& j) {
             j["levels"][1]["maxTier"] = 1;
             j["levels"][1]["maxSquadsCount"] = 3;
         },
         "levels[1].maxTier"},
        {RulesTables::ARMY, [](json& j) { j["tiers"][0]["creatures"].push_back("Dragon"); }, "tiers[0].creatures[4]"},
        {RulesTables::ARTIFACTS, [](json& j) { j["artifacts"][1]["id"] = 0; }, "data/artifacts: artifacts[1].id"},
        {RulesTables::ARTIFACTS, [](json& j) { j["artifacts"][2]["effects"][0]["bonus"] = 8; },
         "artifacts[2].effects[0].bonus"},
        {RulesTables::ARTIFACTS, [](json& j) { j.erase("hiddenArtifact"); }, "data/artifacts: hiddenArtifact"},
        {RulesTables::ARTIFACTS, [](json& j) { j["hiddenArtifact"]["id"] = 3; }, "hiddenArtifact.id"},
        {RulesTables::SCROLLS, [](json& j) { j["magicScrolls"][2]["id"] = 5; }, "data/scrolls: magicScrolls[2].id"},
        {RulesTables::SCROLLS,
         [](json& j) {
             auto& list = j["magicScrolls"];
             list.erase(list.begin() + 4, list.end());
         },
         "data/scrolls: magicScrolls"},
        {RulesTables::PROGRESS, [](json& j) { j["skills"][5]["bonus"] = 0; }, "data/progress: skills[5].bonus"},
        {RulesTables::PROGRESS, [](json& j) { j["skills"][7]["bonus"] = 0; }, "skills[7].bonus"},
        {RulesTables::PROGRESS, [](json& j) { j["skills"][9]["bonus"] = 6; }, "data/progress: skills: needs"},
        {RulesTables::HEROES,
         [](json& j) {
             j["characters"][1]["defaultSkills"] = {2, 4};
         },
         "data/heroes: characters[1].defaultSkills"},
        {RulesTables::HEROES, [](json& j) { j["characters"].erase(1); }, "data/heroes: characters"},
        {RulesTables::DIFFICULTY,
         [](json& j) {
             j["daysLimits"] = {100, 100};
         },
         "data/difficulty: daysLimits"},
        {RulesTables::DIFFICULTY, [](json& j) { j["castlesIncomes"].erase(4); }, "castlesIncomes"},
        {RulesTables::DIFFICULTY, [](json& j) { j["multipliers"] = json::array(); }, "multipliers"},
        {RulesTables::DIFFICULTY, [](json& j) { j["treasureRate"]["curve"] = {{0}}; }, "treasureRate.curve"},
        {RulesTables::POPULATION,
         [](json& j) {
             j["tavernsFactions"] = {0, 3};
         },
         "data/population: tavernsFactions[1]"},
        {RulesTables::POPULATION, [](json& j) { j["tavernsFactions"] = json::array(); }, "tavernsFactions"},
        {RulesTables::POPULATION,
         [](json& j) {
             auto& list = j["creatures"];
             list.erase(list.begin() + 15, list.end());
         },
         "data/population: creatures: needs Undead"},
        {RulesTables::HEROES, nullptr, "data/heroes: (asset): missing"},
    };
    for (const auto& tc : cases) {
        auto tables = ShippedTables();
        if (tc.breakIt)
            tc.breakIt(tables.at(tc.table));
        else
            tables.erase(tc.table);
        RulesTables out;
        std::string errors;
        EXPECT_FALSE(RulesTables::FromJson(tables, out, errors)) << tc.expected;
        EXPECT_NE(errors.find(tc.expected), std::string::npos) << "expected \"" << tc.expected << "\" in:\n" << errors;
    }
}

// Battle strength by the square law: hit points of the whole army times its damage per round, shooters counting
// half again for the hits they land unanswered.
double Strength(const ArmySystem& army, const std::vector<Squad>& squads)
{
    double hitpoints = 0;
    double damage = 0;
    for (const Squad& s : squads) {
        const Creature* c = army.GetCreatureByKind(s.kind);
        if (!c || s.isEmpty())
            continue;
        hitpoints += s.amount * static_cast<double>(c->hitpoins);
        const double ranged = c->attackType == Creature::AttackType::Range ? 1.5 : 1.0;
        damage += s.amount * (c->minDamage + c->maxDamage) / 2.0 * ranged;
    }
    return hitpoints * damage;
}

// Every army a level can field with worth for each squad: the strongest or the weakest by Strength.
double Extreme(const ArmySystem& army, const std::vector<CreatureRef>& candidates, int32_t squads, int32_t worth,
               bool strongest)
{
    double best = strongest ? 0.0 : 1e300;
    std::vector<bool> pick(candidates.size(), false);
    std::fill(pick.begin(), pick.begin() + squads, true);
    do {
        std::vector<Squad> trial;
        for (size_t i = 0; i < candidates.size(); ++i)
            if (pick[i])
                trial.emplace_back(candidates[i]->kind, worth / candidates[i]->price);
        const double s = Strength(army, trial);
        best = strongest ? std::max(best, s) : std::min(best, s);
    } while (std::prev_permutation(pick.begin(), pick.end()));
    return best;
}

TEST_F(RulesTablesTest, ANewHeroOnEasyBeatsALevelZeroVillageAndLosesToALevelFourCastle)
{
    std::string errors;
    ASSERT_TRUE(RulesTables::Load(errors)) << errors;
    const RulesTables& tables = *RulesTables::current();
    ArmySystem& army = *platform::Node::Create("Army")->AddComponent<ArmySystem>();
    tables.Apply(army);
    const double hero = Strength(army, ScenarioData::Player(0).squads);
    const int32_t easy = 0;

    // A village of level 0 fields army level 1 from Undead and Mercenaries, bought on Easy below the midpoint.
    const ArmySystem::Level& village = *army.GetLevel(1);
    const int32_t villageWorth = (village.minResources + village.maxResources) / 2 - 1;
    const double strongestVillage =
        Extreme(army, army.GetCreatures(village.maxTier, {Creature::Faction::Undead, Creature::Faction::Mercenaries}),
                village.maxSquadsCount, villageWorth, true);
    EXPECT_GT(hero, 2.0 * strongestVillage);

    // A level-4 castle fields army level 9 with its starting resources on top.
    const ArmySystem::Level& castle = *army.GetLevel(9);
    const int32_t castleWorth = castle.minResources + tables.configuration->castleResources.Evaluate(easy * 0.5f);
    const double weakestCastle =
        Extreme(army, army.GetCreatures(castle.maxTier), castle.maxSquadsCount, castleWorth, false);
    EXPECT_GT(weakestCastle, 20.0 * hero);
}

TEST_F(RulesTablesTest, StartingUpkeepTakesAGrowingShareOfTheSalaryByDifficulty)
{
    std::string errors;
    ASSERT_TRUE(RulesTables::Load(errors)) << errors;
    ArmySystem& army = *platform::Node::Create("Army")->AddComponent<ArmySystem>();
    RulesTables::current()->Apply(army);
    const auto squads = ScenarioData::Player(0).squads;
    const int32_t salary = RulesTables::current()->progress->defaultSalary;
    int32_t previous = -1;
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
        platform::Settings().SetInt("scenario.0.difficulty", difficulty);
        const int32_t upkeep = army.GetArmyExpenses(squads);
        EXPECT_GT(upkeep, previous) << difficulty;
        EXPECT_LT(upkeep, salary) << difficulty << ": a new hero can pay his army";
        previous = upkeep;
    }
    EXPECT_GE(previous * 2, salary) << "on Hard the army eats at least half the salary";
}

TEST_F(RulesTablesTest, TheHolderTemplateAndPopulationGetTheTables)
{
    std::string errors;
    ASSERT_TRUE(RulesTables::Load(errors)) << errors;
    auto* population = platform::Node::Create("World")->AddComponent<PopulationController>();
    RulesTables::current()->Apply(*population);
    EXPECT_EQ(population->creatures.size(), 20u);
    EXPECT_EQ(population->tavernsFactions.size(), 3u);
    EXPECT_EQ(population->maxUnitsCount, 99);
}

} // namespace
