/*
 * Checks the game's rules tables in two ways: that broken tables are refused with errors naming
 * the asset and the field, and that the shipped figures stay within the balance note. For the
 * first, the shipped JSON files are read as editable trees, changed in one place, parsed again and
 * given to RulesTables::FromJson. For the second, the tables are loaded through RulesTables::Load
 * and applied to game components, or the raw JSON is read directly. A loading test must finish
 * LoadShipped before it uses RulesTables::current().
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamedata/Artifact.h"
#include "gamedata/PopulationController.h"
#include "gamedata/RulesTables.h"
#include "gamedata/ScenarioConfiguration.h"
#include "gamedata/ScenarioData.h"
#include "platform/Json.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TableExtremes.h"

using namespace gamedata;
using nlohmann::json;

namespace {

// The shipped tables as editable trees, read straight from the files.
std::map<std::string, json> ShippedTables()
{
    // Reads the files anew on each call, so a caller may change its trees without touching another
    // test's.
    std::map<std::string, json> tables;
    for (const std::string& name : RulesTables::Names()) {
        // A table's name already holds its folder, as in data/army, so only the extension is
        // added.
        std::ifstream in(platform::Resources::AssetPath(name + ".json"));
        tables.emplace(name, json::parse(in));
    }
    return tables;
}

RulesTables::Assets Parsed(const std::map<std::string, json>& tables)
{
    RulesTables::Assets assets;
    for (const auto& [name, tree] : tables) {
        auto document = std::make_shared<platform::json::Document>();
        std::string error;
        // Goes through text so that FromJson gets documents from the game's own parser, as it
        // would from a file. EXPECT is used because ASSERT cannot stand in a function that returns
        // a value.
        EXPECT_TRUE(document->Parse(tree.dump(), error)) << error;
        assets.emplace(name, std::move(document));
    }
    return assets;
}

class RulesTablesTest : public testing_support::EngineTest
{
protected:
    static void LoadShipped()
    {
        const platform::LoadResult loaded = RulesTables::Load();
        // ASSERT leaves only this helper, not the test that called it. Callers therefore wrap the
        // call in ASSERT_NO_FATAL_FAILURE before they use current().
        ASSERT_TRUE(loaded) << loaded.ToString();
    }
};

TEST_F(RulesTablesTest, ShippedTablesPassEveryCheck)
{
    ASSERT_NO_FATAL_FAILURE(LoadShipped());
    const RulesTables& t = *RulesTables::current();
    ASSERT_EQ(t.creatures.size(), 20u);
    // The position in the list must equal the kind's number, so that kind 15, the Skeleton, stands
    // at index 15.
    for (size_t k = 0; k < t.creatures.size(); ++k)
        EXPECT_EQ(static_cast<size_t>(t.creatures[k]->kind), k);
    EXPECT_EQ(t.creatures[15]->name, "Skeleton");
    EXPECT_EQ(t.population.creatures.size(), 20u);
}

// Each case makes its change to a fresh copy of the shipped tables, so an error can be traced to
// that change. The refusal must mention the expected text and leave the target empty.
TEST_F(RulesTablesTest, EachBrokenConstraintIsReportedByAssetAndField)
{
    struct Case
    {
        const char* table;
        // Null means that the whole table is taken out instead of changed, as in the last case.
        std::function<void(json&)> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {RulesTables::CREATURES, [](json& j) { j["creatures"][3]["price"] = 0; }, "data/creatures: creatures[3].price"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][3]["price"] = "ten"; },
         "data/creatures: creatures[3].price: expected an integer"},
        {RulesTables::CREATURES,
         [](json& j) {
             // Two fees where three are needed, one for each difficulty.
             j["creatures"][2]["fees"] = {1, 2};
         },
         "creatures[2].fees"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][5]["hiddenAttack"] = false; },
         "creatures[5].hiddenAttack"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][0]["hitpoins"] = 2.5; }, "creatures[0].hitpoins"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][4]["speed"] = 0; }, "creatures[4].speed"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][7]["rank"] = 5; }, "creatures[7].rank"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][7]["minDamage"] = 30; }, "creatures[7].maxDamage"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][8]["maxDamage"] = 1e30; }, "creatures[8].maxDamage"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][8]["hitpoins"] = 2147483647; }, "creatures[8].hitpoins"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][8]["initiative"] = 1e30; }, "creatures[8].initiative"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][6]["speed"] = 2147483647; }, "creatures[6].speed"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][6]["stamina"] = 2147483647; }, "creatures[6].stamina"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][9]["fees"][1] = -1; }, "creatures[9].fees[1]"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][0]["population"] = 0; },
         "data/creatures: creatures[0].population"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][15]["faction"] = 2; }, "data/army: creatures[15]"},
        {RulesTables::ARMY, [](json& j) { std::swap(j["creatures"][0], j["creatures"][1]); },
         "data/army: creatures[0]"},
        {RulesTables::ARMY, [](json& j) { j["levels"].erase(9); }, "data/army: levels"},
        {RulesTables::ARMY, [](json& j) { j["levels"][4]["maxSquadsCount"] = 6; }, "levels[4].maxSquadsCount"},
        {RulesTables::ARMY, [](json& j) { j["levels"][7]["minResources"] = 300; }, "levels[7].minResources"},
        {RulesTables::ARMY, [](json& j) { j["levels"][2]["maxResources"] = -5; }, "levels[2].maxResources"},
        {RulesTables::ARMY,
         [](json& j) {
             // Both members are set, so the case does not depend on the shipped values: three
             // squads at tier 1 are refused, and the error names maxTier.
             j["levels"][1]["maxTier"] = 1;
             j["levels"][1]["maxSquadsCount"] = 3;
         },
         "levels[1].maxTier"},
        {RulesTables::ARMY, [](json& j) { j["tiers"][0]["creatures"].push_back("Dragon"); }, "tiers[0].creatures[4]"},
        {RulesTables::ARTIFACTS, [](json& j) { j["artifacts"][1]["id"] = 0; }, "data/artifacts: artifacts[1].id"},
        {RulesTables::ARTIFACTS, [](json& j) { j["artifacts"][2]["effects"][0]["bonus"] = 8; },
         "artifacts[2].effects[0].bonus"},
        {RulesTables::ARTIFACTS, [](json& j) { j["hiddenArtifact"]["name"] = ""; }, "data/artifacts: hiddenArtifact"},
        {RulesTables::ARTIFACTS, [](json& j) { j["artifacts"][3]["effects"][1]["value"] = -2147483647 - 1; },
         "data/artifacts: artifacts[3].effects[1].value"},
        {RulesTables::ARTIFACTS, [](json& j) { j["hiddenArtifact"]["id"] = 3; }, "hiddenArtifact.id"},
        {RulesTables::SCROLLS, [](json& j) { j["magicScrolls"][2]["id"] = 5; }, "data/scrolls: magicScrolls[2].id"},
        {RulesTables::SCROLLS,
         [](json& j) {
             // Keeps only the first four scrolls. The fault lies in the length, so the error names
             // the list and no element.
             auto& list = j["magicScrolls"];
             list.erase(list.begin() + 4, list.end());
         },
         "data/scrolls: magicScrolls"},
        {RulesTables::SCROLLS, [](json& j) { j["magicScrolls"][1]["highlight"]["g"] = 1.5; },
         "data/scrolls: magicScrolls[1].highlight.g: must be in [0, 1]"},
        {RulesTables::SCROLLS, [](json& j) { j["magicScrolls"][6]["highlight"]["a"] = -0.1; },
         "magicScrolls[6].highlight.a"},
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
             // Two limits where there must be one for each of the three difficulties.
             j["daysLimits"] = {100, 100};
         },
         "data/difficulty: daysLimits"},
        {RulesTables::DIFFICULTY, [](json& j) { j["castlesIncomes"].erase(4); }, "castlesIncomes"},
        {RulesTables::DIFFICULTY, [](json& j) { j["multipliers"] = json::array(); }, "multipliers"},
        {RulesTables::DIFFICULTY, [](json& j) { j["treasureRate"]["curve"] = {{0}}; }, "treasureRate.curve[0]"},
        {RulesTables::DIFFICULTY,
         [](json& j) {
             // The fault is the order of the two values, and the error is put on max, the second
             // of the pair.
             j["treasureRate"]["min"] = 0.8;
             j["treasureRate"]["max"] = 0.2;
         },
         "data/difficulty: treasureRate.max: must not be below min"},
        {RulesTables::DIFFICULTY,
         [](json& j) {
             j["dungeonResources"]["min"] = 300;
             j["dungeonResources"]["max"] = 200;
         },
         "data/difficulty: dungeonResources.max: must not be below min"},
        {RulesTables::CREATURES, [](json& j) { j["creatures"][2]["fees"][2] = 2147483647; },
         "data/creatures: creatures[2].fees[2]: must be within 0..10000, found 2147483647"},
        {RulesTables::DIFFICULTY, [](json& j) { j["defaultReward"] = 2147483647; },
         "data/difficulty: defaultReward: must be within 0..1000000, found 2147483647"},
        {RulesTables::DIFFICULTY, [](json& j) { j["castleResources"]["min"] = -1; },
         "data/difficulty: castleResources.min"},
        {RulesTables::DIFFICULTY, [](json& j) { j["castleResources"]["max"] = -1; }, "castleResources.max"},
        {RulesTables::DIFFICULTY, [](json& j) { j["defaultReward"] = -50; }, "data/difficulty: defaultReward"},
        {RulesTables::DIFFICULTY, [](json& j) { j["rewardPerLevel"] = -25; }, "data/difficulty: rewardPerLevel"},
        {RulesTables::DIFFICULTY, [](json& j) { j["warlocksMinRange"] = -1; }, "warlocksMinRange"},
        {RulesTables::POPULATION,
         [](json& j) {
             // Faction 3 is the Undead, the block of kinds 15 to 19 in the creature table. The
             // error must point at the second entry and not at the whole list.
             j["tavernsFactions"] = {0, 3};
         },
         "data/population: tavernsFactions[1]"},
        {RulesTables::POPULATION, [](json& j) { j["tavernsFactions"] = json::array(); }, "tavernsFactions"},
        {RulesTables::POPULATION,
         [](json& j) {
             // Leaves kinds 0 to 14, which are the first three factions, so the Undead have no
             // creature to form groups.
             auto& list = j["creatures"];
             list.erase(list.begin() + 15, list.end());
         },
         "data/population: creatures: needs Undead"},
        {RulesTables::POPULATION, [](json& j) { j["multiplier"] = 2147483647; }, "data/population: multiplier"},
        {RulesTables::POPULATION, [](json& j) { j["maxUnitsCount"] = -99; }, "data/population: maxUnitsCount"},
        {RulesTables::HEROES, nullptr, "data/heroes: missing"},
    };
    for (const auto& tc : cases) {
        auto tables = ShippedTables();
        if (tc.breakIt)
            tc.breakIt(tables.at(tc.table));
        else
            tables.erase(tc.table);
        // Starts empty, so the last check in the loop shows whether a refused load wrote anything
        // into it.
        RulesTables out;
        const platform::LoadResult result = RulesTables::FromJson(Parsed(tables), out);
        EXPECT_FALSE(result) << tc.expected;
        EXPECT_TRUE(result.Mentions(tc.expected)) << "expected \"" << tc.expected << "\" in:\n" << result.ToString();
        EXPECT_TRUE(out.creatures.empty()) << "a refused set of tables leaves the target alone";
    }
}

// A bound out of its range is the bound's fault: the creatures it bounds are not judged by it.
TEST_F(RulesTablesTest, ABoundOutOfItsRangeIsToldAloneAndNothingIsJudgedByIt)
{
    // One value just below the range 1 to 10000, one just above it and the lowest 32-bit number.
    for (const int64_t bound : {int64_t{-2147483648LL}, int64_t{0}, int64_t{10001}}) {
        SCOPED_TRACE(bound);
        auto tables = ShippedTables();
        tables.at(RulesTables::POPULATION)["maxUnitsCount"] = bound;
        RulesTables out;
        const platform::LoadResult result = RulesTables::FromJson(Parsed(tables), out);
        // Exactly one error: if a cap of 0 were still used to judge the creatures' populations,
        // the creatures above it would add errors of their own.
        ASSERT_EQ(result.errors().size(), 1u) << result.ToString();
        EXPECT_EQ(result.errors()[0].ToString(),
                  "data/population: maxUnitsCount: must be within 1..10000, found " + std::to_string(bound))
            << result.ToString();
    }
}

// Every member path of the objects in a tree (array elements by index), with the JSON pointer that reaches it.
void MemberPaths(const json& tree, const std::string& path, const std::string& pointer,
                 std::vector<std::pair<std::string, std::string>>& out)
{
    if (tree.is_object()) {
        for (auto it = tree.begin(); it != tree.end(); ++it) {
            const std::string member = path.empty() ? it.key() : path + "." + it.key();
            // Records two forms of the same place: the price of the first creature is
            // creatures[0].price in an error message and /creatures/0/price as a pointer. Keys go
            // into the pointer as they are, so they must not contain / or ~, which a JSON pointer
            // escapes. A member is recorded before its own members.
            out.emplace_back(member, pointer + "/" + it.key());
            MemberPaths(it.value(), member, pointer + "/" + it.key(), out);
        }
    } else if (tree.is_array()) {
        // The first two elements stand for the rest: each element is bound alike.
        for (size_t i = 0; i < std::min<size_t>(tree.size(), 2); ++i)
            MemberPaths(tree[i], path + "[" + std::to_string(i) + "]", pointer + "/" + std::to_string(i), out);
    }
}

// Removes one member at a time from the shipped tables and expects an error that calls this member
// missing. The cases come from walking the files, so a new member is covered without a change
// here.
TEST_F(RulesTablesTest, EveryMemberOfEveryTableIsRequired)
{
    const auto shipped = ShippedTables();
    size_t tried = 0;
    for (const auto& [name, tree] : shipped) {
        std::vector<std::pair<std::string, std::string>> paths;
        MemberPaths(tree, "", "", paths);
        for (const auto& [member, pointer] : paths) {
            auto tables = shipped;
            // The parent pointer leads to the object that holds the member, and back() is the key
            // to erase there. For a member at the top level the parent is the empty pointer, which
            // stands for the whole table.
            tables.at(name).at(json::json_pointer(pointer).parent_pointer()).erase(json::json_pointer(pointer).back());
            RulesTables out;
            const platform::LoadResult result = RulesTables::FromJson(Parsed(tables), out);
            const std::string expected = name + ": " + member + ": missing";
            EXPECT_TRUE(result.Mentions(expected)) << "expected \"" << expected << "\" in:\n" << result.ToString();
            ++tried;
        }
    }
    // Without this, a walk that found no members would pass, having checked nothing.
    EXPECT_GT(tried, 100u) << "the walk reached the tables' members";
}

TEST_F(RulesTablesTest, EveryMemberAtAnExtremeIsRefusedNamingItOrLiesInItsRange)
{
    // Parsed once and reused for the other tables, since only the table under test changes from
    // one try to the next.
    const RulesTables::Assets shipped = Parsed(ShippedTables());
    for (const std::string& name : RulesTables::Names())
        testing_support::ExpectEveryExtremeAnswered(name, name, [&](const platform::json::Document& table) {
            RulesTables::Assets assets = shipped;
            // The document belongs to the caller, so the pointer gets a deleter that does nothing.
            // This holds because assets ends with the call; the pointer must not be kept any
            // longer.
            assets[name] = std::shared_ptr<const platform::json::Document>(&table, [](const auto*) {});
            RulesTables out;
            return RulesTables::FromJson(assets, out);
        });
}

// The shipped tables copied into a folder of their own, so that one file can be broken.
class TableFolder
{
public:
    // Points the asset root at the copy for as long as the object lives, so a test must create it
    // before it calls Load.
    TableFolder() : previous(platform::Resources::assetRoot())
    {
        // A writable array, because mkdtemp puts the folder's real name over the X's in place.
        char pattern[] = "/tmp/rules-tables-XXXXXX";
        path = mkdtemp(pattern);
        // Without the recursive option this copies the files directly inside data, but not the
        // contents of folders below it.
        std::filesystem::copy(previous + "/data", path + "/data");
        platform::Resources::SetAssetRoot(path);
    }
    ~TableFolder()
    {
        // The root goes back first, so that it does not point at a folder already removed, and
        // later tests read the shipped files again.
        platform::Resources::SetAssetRoot(previous);
        std::filesystem::remove_all(path);
    }
    void Write(const std::string& name, const std::string& text)
    {
        // Replaces the whole file. The temporary stream is closed at the end of the statement, so
        // the text is on disk before the test goes on to load it.
        std::ofstream(path + "/" + name + ".json", std::ios::binary) << text;
    }

private:
    std::string previous;
    std::string path;
};

TEST_F(RulesTablesTest, AnUnreadableTableIsNamedWithWhyAndNothingElseAboutIt)
{
    TableFolder folder;
    // A million open brackets go far beyond the 512 levels the error must name. The brackets are
    // closed again, so depth is the only fault.
    folder.Write(RulesTables::ARMY, R"({"creatures":)" + std::string(1000000, '[') + std::string(1000000, ']') + "}");
    folder.Write(RulesTables::HEROES, R"({"characters":[)");
    const RulesTables* before = RulesTables::current();
    const platform::LoadResult result = RulesTables::Load();
    ASSERT_FALSE(result);
    EXPECT_EQ(RulesTables::current(), before) << "broken tables never become the running game's";
    // Two broken files, two errors: an unreadable table must not also be reported as missing or
    // have its fields judged.
    ASSERT_EQ(result.errors().size(), 2u) << result.ToString();
    // rfind with position 0 asks whether the text starts with this, which leaves the rest of the
    // message free.
    EXPECT_EQ(result.errors()[0].ToString().rfind("data/army: parse error: nested deeper than 512", 0), 0u)
        << result.ToString();
    EXPECT_EQ(result.errors()[1].ToString().rfind("data/heroes: parse error:", 0), 0u) << result.ToString();
}

// Battle strength by the square law: hit points of the whole army times its damage per round, shooters counting
// half again for the hits they land unanswered.
double Strength(const ArmySystem& army, const std::vector<Squad>& squads)
{
    // Ten creatures with 4 hit points and damage 1 to 3 have 40 hit points and do 20 damage, a
    // strength of 800, or 1200 if they shoot. The totals are summed over the squads before they
    // are multiplied, so doubling each squad makes the army four times as strong.
    double hitpoints = 0;
    double damage = 0;
    for (const Squad& s : squads) {
        const Creature* c = army.GetCreatureByKind(s.kind);
        // An unknown kind or an empty slot adds nothing, so an army with no usable squads has
        // strength 0.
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
    // The start values are beaten by the first real army: 0 for the search for the strongest, a
    // huge number for the weakest.
    double best = strongest ? 0.0 : 1e300;
    std::vector<bool> pick(candidates.size(), false);
    // The mask starts with its true values in front, the highest order, and prev_permutation steps
    // down from there, so each choice of kinds is tried once: 3 out of 5 gives 10 armies. There
    // must be at least as many candidates as squads, or the fill runs past the end.
    std::fill(pick.begin(), pick.begin() + squads, true);
    do {
        std::vector<Squad> trial;
        // Each chosen kind gets the full worth, not a share of it, and the division drops the
        // rest: 170 buys 5 creatures at a price of 30 and leaves 20 unspent. Prices must not be 0,
        // which the table checks refuse.
        for (size_t i = 0; i < candidates.size(); ++i)
            if (pick[i])
                trial.emplace_back(candidates[i]->kind, worth / candidates[i]->price);
        const double s = Strength(army, trial);
        best = strongest ? std::max(best, s) : std::min(best, s);
    } while (std::prev_permutation(pick.begin(), pick.end()));
    return best;
}

// The figures of docs/BALANCE.md: a change to the tables that moves one out of its range fails here, and the note
// is brought up to date with it.
TEST_F(RulesTablesTest, ANewHeroMeasuresAgainstVillagesAndCastlesAsTheBalanceNoteSays)
{
    ASSERT_NO_FATAL_FAILURE(LoadShipped());
    const RulesTables& tables = *RulesTables::current();
    ArmySystem& army = *platform::Node::Create("Army")->AddComponent<ArmySystem>();
    tables.Apply(army);
    // The strength of the squads a new player starts with, the measure for the ratios below.
    const double hero = Strength(army, ScenarioData::Player(0).squads);

    // A village of level 0 fields army level 1 from Undead and Mercenaries, bought below the midpoint on Easy and
    // from the midpoint up on Hard; its strongest draw spends the most of it.
    const ArmySystem::Level& village = *army.GetLevel(1);
    const auto villagers =
        army.GetCreatures(village.maxTier, {Creature::Faction::Undead, Creature::Faction::Mercenaries});
    // Whole-number midpoint that splits the village's range: Easy spends less than this, Hard this
    // much or more.
    const int32_t villageMid = (village.minResources + village.maxResources) / 2;
    // A castle of level L fields army level L + 5 with its starting resources on top; its weakest draw spends the
    // least of it.
    auto weakestCastle = [&](int32_t level, int32_t difficulty) {
        // Castle level 4 already reaches army level 9, the last of the ten, so the level passed in
        // must stay within 0 to 4.
        const ArmySystem::Level& castle = *army.GetLevel(level + 5);
        // The difficulty is scaled to the position on the resource curve. Both cases below pass
        // Easy, which is 0, where the curve gives 0, so the castle spends just its level's lowest
        // resources.
        const int32_t worth = castle.minResources + tables.configuration->castleResources.Evaluate(
                                                        difficulty * ScenarioConfiguration::DIFFICULTY_STEP);
        return Extreme(army, army.GetCreatures(castle.maxTier), castle.maxSquadsCount, worth, false);
    };

    struct Case
    {
        const char* what;
        double ratio;
        double low;
        double high;
    };
    // The villages divide the hero's strength by theirs, while the castles divide theirs by the
    // hero's, so a higher ratio favours the hero only in the first two cases. The worths stop one
    // below the end of their range because that end is not drawn.
    const Case cases[] = {
        {"hero over the strongest level-0 village on Easy",
         hero / Extreme(army, villagers, village.maxSquadsCount, villageMid - 1, true), 16.0, 17.5},
        {"hero over the strongest level-0 village on Hard",
         hero / Extreme(army, villagers, village.maxSquadsCount, village.maxResources - 1, true), 7.0, 7.5},
        {"the weakest level-0 castle on Easy over the hero", weakestCastle(0, 0) / hero, 0.8, 1.0},
        {"the weakest level-4 castle on Easy over the hero", weakestCastle(4, 0) / hero, 250.0, 300.0},
    };
    for (const Case& c : cases) {
        // The low end belongs to the range and the high end does not.
        EXPECT_GE(c.ratio, c.low) << c.what;
        EXPECT_LT(c.ratio, c.high) << c.what;
    }
}

TEST_F(RulesTablesTest, StartingArmyWorthAndUpkeepAreAsTheBalanceNoteSays)
{
    ASSERT_NO_FATAL_FAILURE(LoadShipped());
    ArmySystem& army = *platform::Node::Create("Army")->AddComponent<ArmySystem>();
    RulesTables::current()->Apply(army);
    const auto squads = ScenarioData::Player(0).squads;
    int32_t worth = 0;
    for (const Squad& s : squads)
        if (const Creature* c = army.GetCreatureByKind(s.kind); c && !s.isEmpty())
            worth += s.amount * c->price;
    EXPECT_EQ(worth, 800);
    EXPECT_EQ(RulesTables::current()->progress->defaultSalary, 400);
    const int32_t upkeep[] = {15, 40, 60};
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
        // GetArmyExpenses takes no difficulty, so the setting carries it and must be written
        // before each call. The same squads then cost 15, 40 and 60.
        platform::Settings().SetInt("scenario.0.difficulty", difficulty);
        EXPECT_EQ(army.GetArmyExpenses(squads), upkeep[difficulty]) << "difficulty " << difficulty;
    }
}

TEST_F(RulesTablesTest, CreatureKindsWorthFeesAndPopulationAreAsTheBalanceNoteSays)
{
    // Takes the figures straight from the file, so they are checked as written there and not as
    // the loader turns them into creatures.
    const json creatures = ShippedTables().at(RulesTables::CREATURES)["creatures"];
    ASSERT_EQ(creatures.size(), 20u);
    std::set<std::string> shooters;
    std::map<int, std::vector<std::string>> withAbility;
    for (size_t k = 0; k < creatures.size(); ++k) {
        const json& c = creatures[k];
        // Kind 13, for example, must have faction 2 and rank 3, since 13 is 2 x 5 + 3.
        EXPECT_EQ(c["faction"], k / 5) << c["name"] << ": four factions in blocks of five kinds";
        EXPECT_EQ(c["rank"], k % 5) << c["name"] << ": ranks 0 to 4 inside each block";
        if (c["attackType"] == static_cast<int>(Creature::AttackType::Range))
            shooters.insert(c["name"].get<std::string>());
        withAbility[c["ability"].get<int>()].push_back(c["name"].get<std::string>());
    }
    EXPECT_EQ(shooters, (std::set<std::string>{"Archer", "Elf", "Druid", "Goblin", "Cyclops", "Ghost"}));
    // Ability 0 is not counted. For an ability that no creature has, the map gives an empty list,
    // so it fails the lower limit below with its number in the message.
    for (int ability = 1; ability < Creature::ABILITIES_COUNT; ++ability) {
        EXPECT_GE(withAbility[ability].size(), 1u) << "ability " << ability;
        EXPECT_LE(withAbility[ability].size(), 3u) << "ability " << ability;
    }
    EXPECT_EQ(withAbility[static_cast<int>(Creature::Ability::HolyAttack)], std::vector<std::string>{"Paladin"});

    // Indexed by rank: rank 0 lies between 36 and 42 and rank 4 between 3 and 6, while ranks 2 and
    // 3 have a single allowed value, 15 and 9.
    const int lowestPopulation[] = {36, 21, 15, 9, 3};
    const int highestPopulation[] = {42, 24, 15, 9, 6};
    for (const json& c : creatures) {
        SCOPED_TRACE(c["name"].get<std::string>());
        const double price = c["price"].get<double>();
        // Hit points and mean damage are taken per unit of price, so cheap and dear creatures
        // share the same limits: one that costs 100 must have 22 to 45 hit points and a mean
        // damage of 6 to 10.
        const double hitpoints = c["hitpoins"].get<double>() / price;
        const double damage = (c["minDamage"].get<double>() + c["maxDamage"].get<double>()) / 2.0 / price;
        EXPECT_GE(hitpoints, 0.22);
        EXPECT_LE(hitpoints, 0.45);
        EXPECT_GE(damage, 0.06);
        EXPECT_LE(damage, 0.10);

        const int rank = c["rank"].get<int>();
        const std::vector<int> fees = c["fees"].get<std::vector<int>>();
        // Stops here if the length is wrong, because the loop below reads three fees by index.
        ASSERT_EQ(fees.size(), 3u);
        if (rank == 0) {
            // Rank 0 has exact fees instead of a range, as its fee of 0 on Easy would fall below
            // the 1.4 per cent asked of the other ranks.
            EXPECT_EQ(fees, (std::vector<int>{0, 1, 1}));
        } else {
            // Per cent of the price on Easy, Normal and Hard.
            const double low[] = {1.4, 2.8, 5.0};
            const double high[] = {3.4, 5.0, 6.7};
            for (size_t d = 0; d < 3; ++d) {
                // At a price of 100 the Normal fee may be 3, 4 or 5, since it must lie between 2.8
                // and 5.0 per cent.
                EXPECT_GE(100.0 * fees[d] / price, low[d]) << "difficulty " << d;
                EXPECT_LE(100.0 * fees[d] / price, high[d]) << "difficulty " << d;
            }
        }
        EXPECT_GE(c["population"].get<int>(), lowestPopulation[rank]);
        EXPECT_LE(c["population"].get<int>(), highestPopulation[rank]);
    }
}

TEST_F(RulesTablesTest, ArmyLevelsAndTheEconomyAreAsTheBalanceNoteSays)
{
    const auto tables = ShippedTables();
    const json& levels = tables.at(RulesTables::ARMY)["levels"];
    ASSERT_EQ(levels.size(), 10u);
    EXPECT_EQ(levels[0]["minResources"], 30);
    EXPECT_EQ(levels[0]["maxResources"], 60);
    EXPECT_EQ(levels[9]["minResources"], 3000);
    EXPECT_EQ(levels[9]["maxResources"], 6000);
    EXPECT_EQ(levels[0]["maxSquadsCount"], 2);
    EXPECT_EQ(levels[9]["maxSquadsCount"], 5);
    // Both resource limits must rise at each level. The squad count may stay the same but never
    // fall, for it has only the values 2 to 5 to spread over ten levels.
    for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_GT(levels[i]["minResources"], levels[i - 1]["minResources"]) << "level " << i;
        EXPECT_GT(levels[i]["maxResources"], levels[i - 1]["maxResources"]) << "level " << i;
        EXPECT_GE(levels[i]["maxSquadsCount"], levels[i - 1]["maxSquadsCount"]) << "level " << i;
    }

    const json& progress = tables.at(RulesTables::PROGRESS);
    EXPECT_EQ(progress["defaultSalary"], 400);
    EXPECT_EQ(progress["levelBonus"], 100);
    EXPECT_EQ(progress["commerceBonus"], 25);

    const json& difficulty = tables.at(RulesTables::DIFFICULTY);
    // The brace list of numbers becomes a JSON array, so length, order and values are compared at
    // once.
    EXPECT_EQ(difficulty["castlesIncomes"], json({200, 300, 400, 600, 800}));
    EXPECT_EQ(difficulty["daysLimits"], json({252, 210, 175}));
    EXPECT_EQ(difficulty["multipliers"], json({0.4, 0.6, 0.7}));
    // The figures above come from the raw files, but the curves can only be evaluated once they
    // are loaded into a configuration.
    ASSERT_NO_FATAL_FAILURE(LoadShipped());
    const ScenarioConfiguration& configuration = *RulesTables::current()->configuration;
    // The argument goes from 0, which is Easy, to 1. The treasure rate falls along the way from
    // 0.7 to 0.3, while castle and dungeon resources rise from nothing to 500 and 300.
    EXPECT_FLOAT_EQ(configuration.treasureRate.Evaluate(0.0f), 0.7f);
    EXPECT_FLOAT_EQ(configuration.treasureRate.Evaluate(1.0f), 0.3f);
    EXPECT_EQ(configuration.castleResources.Evaluate(0.0f), 0);
    EXPECT_EQ(configuration.dungeonResources.Evaluate(0.0f), 0);
    EXPECT_EQ(configuration.castleResources.Evaluate(1.0f), 500);
    EXPECT_EQ(configuration.dungeonResources.Evaluate(1.0f), 300);

    for (const json& scroll : tables.at(RulesTables::SCROLLS)["magicScrolls"]) {
        EXPECT_GE(scroll["price"], 30) << scroll["name"];
        EXPECT_LE(scroll["price"], 60) << scroll["name"];
    }
    const json& artifacts = tables.at(RulesTables::ARTIFACTS)["artifacts"];
    for (const json& artifact : artifacts)
        for (const json& effect : artifact["effects"]) {
            // Income effects are amounts of money, 50 to 75, and the other bonuses are points, 1
            // or 2, so the limits depend on the bonus.
            const bool income = effect["bonus"] == static_cast<int>(PlayerBonus::Income);
            EXPECT_GE(effect["value"], income ? 50 : 1) << artifact["name"];
            EXPECT_LE(effect["value"], income ? 75 : 2) << artifact["name"];
        }
}

TEST_F(RulesTablesTest, TheHolderTemplateAndPopulationGetTheTables)
{
    ASSERT_NO_FATAL_FAILURE(LoadShipped());
    auto* population = platform::Node::Create("World")->AddComponent<PopulationController>();
    // Apply takes different targets: the balance tests give it an army, and here it fills the
    // population's creatures, tavern factions and unit cap.
    RulesTables::current()->Apply(*population);
    EXPECT_EQ(population->creatures.size(), 20u);
    EXPECT_EQ(population->tavernsFactions.size(), 3u);
    EXPECT_EQ(population->maxUnitsCount, 99);
}

} // namespace
