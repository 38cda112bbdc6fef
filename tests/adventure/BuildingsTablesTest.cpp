/*
 * Checks how the table of building settings is read from JSON, refused when a member is bad, and
 * applied to building components. Most tests start from Sound, a complete tree that loads, and
 * pass it through Read, which turns it into the platform's own document. The authored table is
 * loaded as well, but only a relation between its values is checked, so it can be retuned without
 * touching the numbers here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "adventure/BuildingsTables.h"
#include "adventure/Castle.h"
#include "adventure/Tavern.h"
#include "platform/Json.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TableExtremes.h"

using adventure::BuildingsTables;
using json = nlohmann::json;

namespace {

class BuildingsTablesTest : public testing_support::EngineTest
{
protected:
    // Parses a new tree on every call, so a test can damage its copy without spoiling the next
    // one.
    static json Sound()
    {
        return json::parse(R"({
            "castle": {"weeklyArmyGrowth": 80, "weeklyGarrisonGrowth": 40, "flagColors": [
                {"r": 1, "g": 1, "b": 1, "a": 1}, {"r": 0, "g": 0, "b": 1, "a": 1}, {"r": 1, "g": 0, "b": 0, "a": 1}]},
            "town": {"shipPrice": 100, "catapultPrice": 120},
            "village": {"creatureKind": 5, "weeklyArmyGrowth": 40, "fanRotation": {"x": 0, "y": 0, "z": 90}},
            "dungeon": {"weeklyArmyGrowth": 50},
            "tavern": {"tags": ["A", "B", "C", "D"]},
            "barrel": {"floatingVector": {"x": 0, "y": -1, "z": 0}, "animationSpeed": 1}})");
    }
    // The tree is edited with one JSON library and read with another, so it passes through text.
    // The expectation on Parse keeps a syntax error apart from a table refused for its content.
    static platform::LoadResult Read(const json& tree, BuildingsTables& out)
    {
        platform::json::Document document;
        std::string error;
        EXPECT_TRUE(document.Parse(tree.dump(), error)) << error;
        return BuildingsTables::FromJson(document.root(), out);
    }
};

TEST_F(BuildingsTablesTest, TheAuthoredTableLoadsAndReachesTheTemplates)
{
    BuildingsTables tables;
    const platform::LoadResult loaded = BuildingsTables::Load(tables);
    ASSERT_TRUE(loaded.ok()) << loaded.ToString();
    EXPECT_GT(tables.castle.weeklyArmyGrowth, tables.castle.weeklyGarrisonGrowth)
        << "a castle grows faster in enemy hands, so waiting makes it harder to take";

    // From here the fixed tree replaces the authored values, which lets the checks below name
    // exact numbers.
    ASSERT_TRUE(Read(Sound(), tables).ok());
    auto* castle = platform::Node::Create("Castle")->AddComponent<adventure::Castle>();
    tables.Apply(*castle);
    EXPECT_EQ(castle->weeklyArmyGrowth, 80);
    ASSERT_EQ(castle->flagColors.size(), 3u);
    EXPECT_EQ(castle->flagColors[2].r, 1.0f);
    auto* tavern = platform::Node::Create("Tavern")->AddComponent<adventure::Tavern>();
    // Two views against four tags: tags are handed out by position, so the second view gets B and
    // the last two tags go unused.
    tavern->views.resize(2);
    tables.Apply(*tavern);
    EXPECT_EQ(tavern->views[1].tag, "B");
}

TEST_F(BuildingsTablesTest, EveryMemberAtAnExtremeIsRefusedNamingItOrLiesInItsRange)
{
    // Each extreme is read into a new object, so no value is left over from the table before it.
    testing_support::ExpectEveryExtremeAnswered(BuildingsTables::NAME, BuildingsTables::NAME,
                                                [](const platform::json::Document& table) {
                                                    BuildingsTables out;
                                                    return BuildingsTables::FromJson(table.root(), out);
                                                });
}

// Each case spoils one member of a sound tree, so the first error must carry that member's path,
// with the index included for an array element, as in tavern.tags[3].
TEST_F(BuildingsTablesTest, ABrokenTableNamesTheFieldAndChangesNothing)
{
    struct Case
    {
        std::function<void(json&)> edit;
        std::string field;
    };
    const Case cases[] = {
        {[](json& t) { t["castle"]["flagColors"].erase(2); }, "castle.flagColors"},
        {[](json& t) { t["castle"]["weeklyArmyGrowth"] = -1; }, "castle.weeklyArmyGrowth"},
        {[](json& t) { t["town"]["shipPrice"] = 0; }, "town.shipPrice"},
        {[](json& t) { t["town"].erase("catapultPrice"); }, "town.catapultPrice"},
        {[](json& t) { t["village"]["creatureKind"] = 20; }, "village.creatureKind"},
        {[](json& t) {
             t["tavern"]["tags"] = {"A", "B", "C"};
         },
         "tavern.tags"},
        {[](json& t) { t["tavern"]["tags"][3] = ""; }, "tavern.tags[3]"},
        {[](json& t) { t["barrel"]["animationSpeed"] = 0; }, "barrel.animationSpeed"},
    };
    for (const Case& c : cases) {
        json tree = Sound();
        c.edit(tree);
        BuildingsTables tables;
        // The 7 differs from the 50 in the sound tree. The dungeon section is valid in every case,
        // so a reader that stored sections before the whole table had passed would overwrite the
        // 7.
        tables.dungeon.weeklyArmyGrowth = 7;
        const platform::LoadResult result = Read(tree, tables);
        // An assertion rather than an expectation, because the next lines read the first error and
        // there is none after a success.
        ASSERT_FALSE(result.ok()) << c.field;
        EXPECT_EQ(result.errors()[0].source, BuildingsTables::NAME);
        EXPECT_EQ(result.errors()[0].field, c.field);
        EXPECT_EQ(tables.dungeon.weeklyArmyGrowth, 7) << c.field;
    }
}

} // namespace
