/*
 * Pins down the saved text of a scenario record and the rules of its operations. Save writes the
 * record as JSON; Load either refuses a text as a whole, with an error naming key and field, or
 * accepts it and lists what it had to mend. The middle tests work on records in memory: ids,
 * armies, scrolls, money, artifacts and captures. The last test brings both sides together by
 * driving saved numbers through extreme values, so a change to a member, its bounds or its place
 * in the text shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "gamedata/SavedLimits.h"
#include "gamedata/ScenarioData.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "tests/support/EngineFixture.h"
#include "worldgen/WorldMapData.h"

using namespace gamedata;
using Kind = Creature::Kind;
using Player = ScenarioData::Player;

namespace {

class ScenarioDataTest : public testing_support::EngineTest
{
protected:
    // Lets a test write an army as nested braces, where {} stands for an empty slot.
    static std::vector<Squad> Squads(std::initializer_list<Squad> squads) { return squads; }

    // Sets just the two fields that the artifact tests depend on: the id, which the player's lists
    // hold, and the type, which decides the slots it fits.
    static Artifact MakeArtifact(int32_t id, Artifact::Type type)
    {
        Artifact a;
        a.id = id;
        a.type = type;
        return a;
    }

    // The fields the load mended, leaving out the members it only found absent and the arrays it padded.
    static std::vector<std::string> Mended(const platform::LoadResult& result)
    {
        std::vector<std::string> fields;
        // rfind with position 0 is a prefix test, while find looks through the whole message. The
        // filter hangs on the wording of the repairs: if "absent" or " entries, made " were
        // reworded, those repairs would join the list and the exact comparison in
        // LoadHoldsHandEditedNumbersToTheirRanges would fail.
        for (const platform::LoadError& repair : result.repairs())
            if (repair.message.rfind("absent", 0) != 0 && repair.message.find(" entries, made ") == std::string::npos)
                fields.push_back(repair.field);
        return fields;
    }
};

// --- Saved text ------------------------------------------------------------------------------------------------------

TEST_F(ScenarioDataTest, NewRecordTextListsEveryMemberInOrder)
{
    // The text is compared as one string, so a new, renamed or moved member has to be entered here
    // at its exact place. It also fixes the starting state: three squads and two empty slots, two
    // skills at level 0 and two free skill slots with id -1, and -1 in the equipment slots that
    // hold nothing.
    const std::string expected =
        R"({"phase":0,"turn":0,"initiated":false,)"
        R"("player":{"kind":0,"x":0,"y":0,"exp":0,"money":100,"level":0,"score":0,"ship":false,"catapult":false,)"
        R"("artifact":false,"squads":[{"kind":0,"amount":20},{"kind":1,"amount":10},{"kind":2,"amount":5},)"
        R"({"kind":0,"amount":0},{"kind":0,"amount":0}],"skills":[{"id":0,"level":0},{"id":1,"level":0},)"
        R"({"id":-1,"level":0},{"id":-1,"level":0}],"equipments":[-1,-1,-1,-1,-1],"artifacts":[],"scrolls":[],)"
        R"("map":[]},"ship":{"x":0,"y":0,"rented":false},)"
        R"("villains":{"spots":[],"knights":[],"tumors":[],"persons":[],"tumorIndex":0,"personIndex":0,"weekIndex":0},)"
        R"("population":{"nomads":[]},"capital":{"id":0,"x":0,"y":0,"name":""},"towns":[],"treasures":[],"gangs":[],)"
        R"("castles":[],"taverns":[],"villages":[],"dungeons":[],"pointers":[],"artifact":{"id":0,"x":0,"y":0},)"
        R"("generation":0})";
    EXPECT_EQ(ScenarioData().Save(), expected);
}

TEST_F(ScenarioDataTest, NewWizardStartsWithFiveScrollsAndHisSkills)
{
    // A new record looks its character up in the settings: scenario.id gives the number 3, which
    // is then part of the key scenario.3.character. Both values have to be in place before the
    // record is constructed.
    platform::Settings().SetInt("scenario.id", 3);
    platform::Settings().SetInt("scenario.3.character", 1);
    const ScenarioData wizard;
    EXPECT_EQ(wizard.player.kind, 1);
    EXPECT_EQ(wizard.player.scrolls, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(wizard.player.skills, (std::vector<Player::SkillData>{{2, 0}, {5, 0}, {-1, 0}, {-1, 0}}));
    // The settings still say character 1 here, yet a player built with 0 starts without scrolls.
    EXPECT_TRUE(Player(0).scrolls.empty());
}

TEST_F(ScenarioDataTest, EveryRecordKindWritesItsBaseMembersFirst)
{
    // The cases share this record. Each adds to a different list, so the first id of that list is
    // expected whatever ran before; a second case for the same list would have to expect the next
    // id.
    ScenarioData d;
    // The write step is a function, so a record is added and written when the loop reaches its
    // case, not while the table is being built.
    struct Case
    {
        const char* name;
        std::function<std::string()> write;
        const char* expected;
    };
    // The shared members come first: id, x and y, then squads, resources and reward where the
    // record has an army, then its own. The distinct arguments also show which parameter lands in
    // which member: for the castle, 2, 300 and 150 become level, resources and income.
    // Enumerations are written as numbers, so Goblin appears as 11 and the faction Nature as 1.
    const Case cases[] = {
        {"capital",
         [&] {
             d.AddCapital(4, 5, "Crownhold");
             return platform::json::Write(d.capital);
         },
         R"({"id":0,"x":4,"y":5,"name":"Crownhold"})"},
        {"town", [&] { return platform::json::Write(d.AddNewTown(1, 2, "Ashford")); },
         R"({"id":0,"x":1,"y":2,"name":"Ashford","news":0,"scrolls":[]})"},
        {"tavern", [&] { return platform::json::Write(d.AddNewTavern(3, 4, Creature::Faction::Nature, 2)); },
         R"({"id":0,"x":3,"y":4,"level":2,"faction":1})"},
        {"village", [&] { return platform::json::Write(d.AddNewVillage(1, 2, Quest::Type::Units, 11, 3)); },
         R"({"id":0,"x":1,"y":2,"squads":[],"resources":0,"reward":0,"level":3,"captured":false,"population":0,)"
         R"("sheep":false,"sheepLocation":{"x":0,"y":0},"questType":1,"questOption":11,"questCompleted":false})"},
        {"castle", [&] { return platform::json::Write(d.AddNewCastle(9, 8, "Eastwatch", 2, 300, 150)); },
         R"({"id":0,"x":9,"y":8,"squads":[],"resources":300,"reward":0,"name":"Eastwatch","level":2,"income":150,)"
         R"("faction":0})"},
        {"dungeon", [&] { return platform::json::Write(d.AddNewDungeon(4, 4, 1, 200, 325)); },
         R"({"id":0,"x":4,"y":4,"squads":[],"resources":200,"reward":325,"level":1,"cooldown":0,"captured":false})"},
        {"artifact spot",
         [&] {
             d.SetArtifact(6, 7);
             return platform::json::Write(d.artifact);
         },
         R"({"id":0,"x":6,"y":7})"},
        {"treasure", [&] { return platform::json::Write(d.AddNewTreasure(2, 3, 4)); },
         R"({"id":0,"x":2,"y":3,"level":4})"},
        {"signpost", [&] { return platform::json::Write(d.AddNewPointer(7, 8)); },
         R"({"id":0,"x":7,"y":8,"text":"","elementsTypes":[0,0,0,0],"elementsIds":[0,0,0,0]})"},
        {"gang",
         [&] { return platform::json::Write(d.AddNewGang(5, 6, 3, 125, ScenarioData::Gang::Kind::Warlock, 1)); },
         R"({"id":0,"x":5,"y":6,"squads":[],"resources":0,"reward":125,"person":1,"level":3,"kind":2})"},
        {"knight", [&] { return platform::json::Write(d.villains.AddKnight(3, 3, 2)); },
         R"({"id":0,"x":3,"y":3,"squads":[],"resources":0,"reward":0,"spot":2})"},
        {"tumour", [&] { return platform::json::Write(d.villains.AddTumor(8, 9)); },
         R"({"id":1,"x":8,"y":9,"stage":1,"turn":0})"},
        {"spot",
         [&] {
             return platform::json::Write(d.villains.AddSpot(2, {0, 3}));
         },
         R"({"id":0,"island":2,"dungeons":[0,3]})"},
        {"person",
         [&] {
             d.villains.AddPerson(4, "SirOdo");
             return platform::json::Write(d.villains.persons[0]);
         },
         R"({"id":4,"name":"SirOdo"})"},
        {"nomad", [&] { return platform::json::Write(ScenarioData::Population::Nomad(Kind::Goblin, 8)); },
         R"({"kind":11,"amount":8,"structure":-1,"counter":0})"},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(tc.write(), tc.expected) << tc.name;
}

TEST_F(ScenarioDataTest, SavedRecordLoadsBackEqual)
{
    ScenarioData d;
    d.phase = ScenarioData::Phase::Final;
    // The highest turn that may be saved has to come back without a repair, which guards the upper
    // bound against being off by one.
    d.turn = saved::kMaxTurn;
    d.initiated = true;
    d.player.equipments[2] = 7;
    d.player.artifacts = {7, 3};
    d.player.map = {2, 0};
    d.AddCapital(4, 5, "Crownhold");
    // This castle has a generated army, while the gang added next gets none. The two states are
    // saved differently, as a list of slots and as an empty list, and both must survive the trip.
    d.AddNewCastle(1, 1, "Eastwatch", 0, 10, 100).InitSquads({{Kind::Vampire, 3}});
    d.AddNewGang(2, 2, 1, 75, ScenarioData::Gang::Kind::Pirate, 0);
    auto& post = d.AddNewPointer(3, 3);
    post.elementsTypes = {255, 11, 0, 6};
    // The lowest 32-bit integer is written as a subtraction because 2147483648 does not fit an int
    // before the minus applies. These ids take the full range, so the value must come back as it
    // is.
    post.elementsIds = {-2147483647 - 1, 1, 2, 3};
    d.villains.AddTumor(5, 5).stage = ScenarioData::CreepTumor::Stage::Remove;
    d.population.nomads.emplace_back(Kind::Vampire, 1).Settle(4);

    const std::string text = d.Save();
    ScenarioData loaded;
    const platform::LoadResult result = ScenarioData::Load(text, loaded);
    ASSERT_TRUE(result);
    // The streamed part is evaluated only when the expectation fails, that is when there is a
    // repair to print, so indexing the list does not touch an empty one.
    EXPECT_TRUE(result.repairs().empty()) << result.repairs()[0].ToString();
    // Comparing the two texts covers every saved member at once, including those added later,
    // without an equality operator on the record.
    EXPECT_EQ(loaded.Save(), text);
    EXPECT_TRUE(loaded.gangs[0].squads.empty()) << "an ungenerated army stays ungenerated";
    EXPECT_EQ(loaded.pointers[0].elementsTypes[0], 255);
}

TEST_F(ScenarioDataTest, BrokenTextsFailTheWholeLoadNamingTheKeyAndField)
{
    const std::string good = ScenarioData().Save();
    // Each text is paired with the field its first error must name. An empty field means that the
    // text is not valid JSON and no member can be blamed; a nested member is named with its path,
    // as in player.money.
    const std::pair<std::string, const char*> cases[] = {
        {good.substr(0, good.size() / 2), ""},              // truncated
        {R"({"turn":2147483648})", "turn"},                 // beyond 32 bits
        {R"({"player":{"money":"lots"}})", "player.money"}, // wrong type
        {R"({"towns":[{"id":0}],})", ""},                   // trailing comma
        {"", ""},
    };
    for (const auto& [text, field] : cases) {
        platform::LogCapture log;
        ScenarioData loaded;
        // The record starts with a value that no new record has, so the check below can tell a
        // record that was reset from one that was merely left alone.
        loaded.turn = 9;
        const platform::LoadResult result = ScenarioData::Load(text, loaded, "scenario.0.data");
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(result.errors()[0].source, "scenario.0.data");
        EXPECT_EQ(result.errors()[0].field, field) << result.ToString();
        EXPECT_EQ(loaded.turn, 0) << "a failed load leaves a new record";
        // Load hands its findings back in the result and logs nothing itself, so a caller that
        // drops the result drops the messages too.
        EXPECT_TRUE(log.Lines().empty()) << "the caller decides what to log";
    }
}

TEST_F(ScenarioDataTest, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored)
{
    ScenarioData loaded;
    // The player object is present but holds only money. Defaults therefore have to work member by
    // member: squads and equipments keep their starting values although their parent was read from
    // the text.
    ASSERT_TRUE(ScenarioData::Load(R"({"turn":12,"weather":"rain","player":{"money":7}})", loaded));
    EXPECT_EQ(loaded.turn, 12);
    EXPECT_EQ(loaded.player.money, 7);
    EXPECT_EQ(loaded.player.squads[0], Squad(Kind::Peasant, 20));
    EXPECT_EQ(loaded.player.equipments, (std::vector<int32_t>(5, -1)));
}

TEST_F(ScenarioDataTest, LoadRepairsFixedArraysAndOutOfRangeEnumerations)
{
    // A case is a text, a check of the loaded record, and whether mending must be reported. The
    // flag is false for the ungenerated army alone, whose empty list is a valid state and not a
    // short array to be filled.
    struct Case
    {
        const char* name;
        const char* text;
        std::function<void(const ScenarioData&)> check;
        bool repaired = true;
    };
    // Arrays of fixed length are filled up or cut at the end. An enumeration outside its range
    // goes to its default and not to the nearest value: a gang kind of 3 becomes Bandit, although
    // Warlock, saved as 2, would be nearer.
    const Case cases[] = {
        {"short squads padded", R"({"player":{"squads":[{"kind":3,"amount":4}]}})",
         [](const ScenarioData& d) {
             // A failed ASSERT returns from this lambda only. That keeps the access to squads[4]
             // below off a short list, while the loop over the cases goes on.
             ASSERT_EQ(d.player.squads.size(), 5u);
             EXPECT_EQ(d.player.squads[0], Squad(Kind::Griffin, 4));
             EXPECT_TRUE(d.player.squads[4].isEmpty());
         }},
        {"long squads trimmed",
         R"({"player":{"squads":[{"amount":1},{"amount":2},{"amount":3},{"amount":4},{"amount":5},{"amount":6}]}})",
         [](const ScenarioData& d) { EXPECT_EQ(d.player.squads.size(), 5u); }},
        {"equipments padded with empty slots", R"({"player":{"equipments":[3]}})",
         [](const ScenarioData& d) {
             // The filling is -1 and not 0, because 0 is a valid artifact id and would put an
             // artifact into the slot.
             EXPECT_EQ(d.player.equipments, (std::vector<int32_t>{3, -1, -1, -1, -1}));
         }},
        {"skills trimmed", R"({"player":{"skills":[{},{},{},{},{},{}]}})",
         [](const ScenarioData& d) { EXPECT_EQ(d.player.skills.size(), 4u); }},
        {"unknown creature empties its slot", R"({"player":{"squads":[{"kind":40,"amount":9}]}})",
         [](const ScenarioData& d) { EXPECT_EQ(d.player.squads[0], Squad()); }},
        {"generated army gets all slots", R"({"gangs":[{"squads":[{"kind":1,"amount":2}]}]})",
         [](const ScenarioData& d) { EXPECT_EQ(d.gangs[0].squads.size(), 5u); }},
        {"ungenerated army stays empty", R"({"castles":[{"squads":[]}]})",
         [](const ScenarioData& d) { EXPECT_TRUE(d.castles[0].squads.empty()); }, false},
        {"signpost arrays", R"({"pointers":[{"elementsTypes":[11],"elementsIds":[1,2,3,4,5]}]})",
         [](const ScenarioData& d) {
             // Both arrays of a signpost end up with four entries: the single type gets three
             // zeros behind it, and the fifth id is cut off.
             EXPECT_EQ(d.pointers[0].elementsTypes, (std::vector<uint8_t>{11, 0, 0, 0}));
             EXPECT_EQ(d.pointers[0].elementsIds.size(), 4u);
         }},
        {"quest type", R"({"villages":[{"questType":7}]})",
         [](const ScenarioData& d) { EXPECT_EQ(d.villages[0].questType, Quest::Type::Gold); }},
        {"castle faction", R"({"castles":[{"faction":-1}]})",
         [](const ScenarioData& d) { EXPECT_EQ(d.castles[0].faction, ScenarioData::Castle::Faction::None); }},
        {"gang kind and tavern faction", R"({"gangs":[{"kind":3}],"taverns":[{"faction":4}]})",
         [](const ScenarioData& d) {
             EXPECT_EQ(d.gangs[0].kind, ScenarioData::Gang::Kind::Bandit);
             EXPECT_EQ(d.taverns[0].faction, Creature::Faction::Human);
         }},
        {"phase, tumour stage and nomad kind",
         R"({"phase":2,"villains":{"tumors":[{"id":1,"stage":5}]},"population":{"nomads":[{"kind":20}]}})",
         [](const ScenarioData& d) {
             EXPECT_EQ(d.phase, ScenarioData::Phase::Default);
             // The stage falls back to Expand, which is saved as 1. Its default is thus not the
             // zero that the other enumerations checked here return to.
             EXPECT_EQ(d.villains.tumors[0].stage, ScenarioData::CreepTumor::Stage::Expand);
             EXPECT_EQ(d.population.nomads[0].kind, Kind::Peasant);
         }},
    };
    for (const auto& tc : cases) {
        platform::LogCapture log;
        ScenarioData loaded;
        const platform::LoadResult result = ScenarioData::Load(tc.text, loaded, "scenario.0.data");
        ASSERT_TRUE(result) << tc.name;
        tc.check(loaded);
        // Members these short texts leave out are reported as absent and do not count. Unlike
        // Mended, this keeps the repairs of padded arrays, since padding is what several of the
        // cases are about. The source must be the key given to Load.
        const bool repaired = std::any_of(result.repairs().begin(), result.repairs().end(), [](const auto& repair) {
            return repair.source == "scenario.0.data" && repair.message.rfind("absent", 0) != 0;
        });
        EXPECT_EQ(repaired, tc.repaired) << tc.name << ": a repair is told under the key";
        EXPECT_TRUE(log.Lines().empty()) << tc.name << ": the caller decides what to log";
    }
}

TEST_F(ScenarioDataTest, LoadHoldsHandEditedNumbersToTheirRanges)
{
    // A case lists the exact set of fields to be mended, so an extra repair fails the test just as
    // a missing one does.
    struct Case
    {
        const char* text;
        std::vector<std::string> fields; // each repair names its field under the key
        std::function<void(const ScenarioData&)> check;
    };
    const Case cases[] = {
        {R"({"player":{"skills":[{"id":0,"level":2147483647},{"id":1,"level":-1}]}})",
         {"player.skills[0].level", "player.skills[1].level"},
         [](const ScenarioData& d) {
             // Skill levels run from 0 to 2: the huge level stops at 2, the negative one at 0, and
             // the ids stay untouched.
             EXPECT_EQ(d.player.skills[0], (Player::SkillData{0, 2}));
             EXPECT_EQ(d.player.skills[1], (Player::SkillData{1, 0}));
         }},
        {R"({"player":{"skills":[{"id":3,"level":1},{"id":-7},{"id":3,"level":2}]}})",
         {"player.skills[1].id", "player.skills[2].id"},
         [](const ScenarioData& d) {
             // The first holder of an id keeps it, even though the later duplicate has the higher
             // level. The duplicate and the unknown id -7 both become a free slot, with id -1 and
             // level 0.
             EXPECT_EQ(d.player.skills[0], (Player::SkillData{3, 1}));
             EXPECT_EQ(d.player.skills[1], Player::SkillData());
             EXPECT_EQ(d.player.skills[2], Player::SkillData()) << "a skill held twice would count twice";
         }},
        {R"({"castles":[{"level":2147483647}],"villages":[{"level":5}],"dungeons":[{"level":-2147483648}],)"
         R"("taverns":[{"level":-1}]})",
         {"castles[0].level", "villages[0].level", "dungeons[0].level", "taverns[0].level"},
         [](const ScenarioData& d) {
             // Castles, villages, dungeons and taverns share the level range 0 to 4, so one text
             // can probe it from both sides.
             EXPECT_EQ(d.castles[0].level, 4);
             EXPECT_EQ(d.villages[0].level, 4);
             EXPECT_EQ(d.dungeons[0].level, 0);
             EXPECT_EQ(d.taverns[0].level, 0);
         }},
        {R"({"gangs":[{"level":10}],"treasures":[{"level":-3}]})",
         {"gangs[0].level", "treasures[0].level"},
         [](const ScenarioData& d) {
             // Gangs and treasures reach up to level 9, not 4 as the buildings do.
             EXPECT_EQ(d.gangs[0].level, 9);
             EXPECT_EQ(d.treasures[0].level, 0);
         }},
        {R"({"player":{"squads":[{"kind":1,"amount":4},{"kind":2,"amount":-5}]},)"
         R"("gangs":[{"squads":[{"kind":3,"amount":-2147483648}],"resources":-1,"reward":-9}]})",
         {"player.squads[1].amount", "gangs[0].squads[0].amount", "gangs[0].resources", "gangs[0].reward"},
         [](const ScenarioData& d) {
             EXPECT_EQ(d.player.squads[0], Squad(Kind::Archer, 4));
             // A negative amount becomes 0 and takes nothing else with it: the repair names the
             // amount alone, and the other squad keeps its 4 archers.
             EXPECT_EQ(d.player.squads[1].amount, 0);
             EXPECT_EQ(d.gangs[0].squads[0].amount, 0);
             EXPECT_EQ(d.gangs[0].resources, 0);
             EXPECT_EQ(d.gangs[0].reward, 0);
         }},
        {R"({"player":{"kind":7,"level":99,"money":-1,"exp":-20,"equipments":[-3,4],"artifacts":[4,-1,2]}})",
         {"player.kind", "player.level", "player.money", "player.exp", "player.equipments[0]", "player.artifacts"},
         [](const ScenarioData& d) {
             // The kind goes back to 0, not to the nearer 1, because it is a choice and not a
             // quantity. The level next to it is a quantity and stops at its bound, 99 becoming
             // 10.
             EXPECT_EQ(d.player.kind, 0);
             EXPECT_EQ(d.player.level, 10);
             EXPECT_EQ(d.player.money, 0);
             EXPECT_EQ(d.player.exp, 0);
             EXPECT_EQ(d.player.equipments, (std::vector<int32_t>{-1, 4, -1, -1, -1}));
             // The artifact list has no fixed length, so a bad entry is taken out instead of being
             // replaced, and the rest keep their order. The repair names the list, as the entry no
             // longer exists; for equipments it names the slot.
             EXPECT_EQ(d.player.artifacts, (std::vector<int32_t>{4, 2}));
         }},
        {R"({"population":{"nomads":[{"kind":3,"amount":-2,"structure":-9,"counter":-1}]},)"
         R"("villages":[{"questType":1,"questOption":99},{"questType":2,"questOption":-4}]})",
         {"population.nomads[0].amount", "population.nomads[0].structure", "population.nomads[0].counter",
          "villages[0].questOption", "villages[1].questOption"},
         [](const ScenarioData& d) {
             const auto& nomad = d.population.nomads[0];
             EXPECT_EQ(nomad.amount, 0);
             // The structure goes to -1, the value of a nomad without a home. Had it gone to 0,
             // the nomad would count as living in the structure with that id.
             EXPECT_FALSE(nomad.settled());
             EXPECT_EQ(nomad.counter, 0);
             // What questOption may hold depends on questType. With type 1 it is a creature kind,
             // so 99 is outside; the last test of this file uses a scroll quest and accepts
             // options up to saved::kMaxRecordId.
             EXPECT_EQ(d.villages[0].questOption, 0) << "an unknown creature kind";
             EXPECT_EQ(d.villages[1].questOption, 0);
         }},
        // The bounds themselves are valid.
        {R"({"player":{"level":10,"skills":[{"id":0,"level":2}],"squads":[{"kind":0,"amount":100000}]},)"
         R"("castles":[{"level":4,"resources":10000000}],"gangs":[{"level":9}],)"
         R"("population":{"nomads":[{"structure":-1}]}})",
         {},
         [](const ScenarioData& d) {
             EXPECT_EQ(d.player.level, 10);
             // The text spells the bound out as 100000, and the castle's resources as 10000000. If
             // the constants change, the text has to follow, or it no longer sits on the bound.
             EXPECT_EQ(d.player.squads[0].amount, saved::kMaxSquadAmount);
             EXPECT_EQ(d.castles[0].resources, saved::kMaxResources);
             EXPECT_EQ(d.castles[0].level, 4);
         }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.text);
        ScenarioData loaded;
        const platform::LoadResult result = ScenarioData::Load(tc.text, loaded, "scenario.0.data");
        ASSERT_TRUE(result);
        tc.check(loaded);
        // Each once, in any order; the short arrays of these texts are padded as well, which is told apart.
        std::vector<std::string> mended = Mended(result);
        // The table is const, so the list is copied before it is sorted.
        std::vector<std::string> expected = tc.fields;
        std::sort(mended.begin(), mended.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(mended, expected);
    }
}

// --- Record operations -----------------------------------------------------------------------------------------------

TEST_F(ScenarioDataTest, RecordIdsAreTheListCountAtAdding)
{
    ScenarioData d;
    EXPECT_EQ(d.AddNewTown(0, 0, "a").id, 0);
    EXPECT_EQ(d.AddNewTown(0, 0, "b").id, 1);
    // Each list counts for itself: the first tavern gets id 0 although two towns exist already.
    EXPECT_EQ(d.AddNewTavern(0, 0, Creature::Faction::Human, 0).id, 0);
    EXPECT_EQ(d.AddNewGang(0, 0, 0, 0, ScenarioData::Gang::Kind::Bandit, 0).id, 0);
    EXPECT_EQ(d.AddNewGang(1, 0, 0, 0, ScenarioData::Gang::Kind::Bandit, 0).id, 1);
    d.RemoveGang(0);
    EXPECT_EQ(d.GetGang(0), nullptr);
    // Lookup goes by id and not by position. After the removal the gang with id 1 sits at index 0
    // and is still found under 1.
    EXPECT_EQ(d.GetGang(1)->x, 1);
    d.RemoveGang(7); // nothing matches: nothing happens
    EXPECT_EQ(d.gangs.size(), 1u);
}

TEST_F(ScenarioDataTest, TumourIdsStartAtOneAndKnightIdsNeverRepeat)
{
    ScenarioData::Villains v;
    EXPECT_EQ(v.AddTumor(0, 0).id, 1);
    EXPECT_EQ(v.AddTumor(0, 0).id, 2);
    v.RemoveTumor(v.tumors[0]);
    ASSERT_EQ(v.tumors.size(), 1u);
    EXPECT_EQ(v.tumors[0].id, 2);
    EXPECT_EQ(v.AddKnight(0, 0, 0).id, 0);
    EXPECT_EQ(v.AddKnight(0, 0, 1).id, 1);
    // One knight remains, so an id taken from the list's length would be 1 again and clash with
    // him. The ids come from a running counter instead, which gives 2. The tumours above show the
    // same from the other side: removing id 1 leaves id 2 unchanged.
    v.knights.erase(v.knights.begin());
    EXPECT_EQ(v.AddKnight(0, 0, 0).id, 2);
}

TEST_F(ScenarioDataTest, CountersAndMoneyStopAtTheEndsOfTheirRange)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    ScenarioData::Villains v;
    // A tumour's id is the creep value of its cells: it never reaches the permanent dungeon creep.
    v.tumorIndex = kMax;
    // The counter sticks at the last value below DUNGEON_CREEP, so at this end two tumours do
    // share an id. Passing the limit would make their cells look like dungeon creep.
    EXPECT_EQ(v.AddTumor(0, 0).id, worldgen::WorldMapData::DUNGEON_CREEP - 1);
    EXPECT_EQ(v.AddTumor(0, 0).id, worldgen::WorldMapData::DUNGEON_CREEP - 1);
    // Knights draw their ids from personIndex. At the end of the range the last id is handed out
    // and the counter stays where it is instead of overflowing into negative numbers.
    v.personIndex = kMax;
    EXPECT_EQ(v.AddKnight(0, 0, 0).id, kMax);
    EXPECT_EQ(v.personIndex, kMax);

    Player p;
    p.money = kMax;
    // The sum would be twice the maximum, which does not fit 32 bits. Income and AddExp stop at
    // the maximum, and the experience check starts one below it to cover the step that just
    // crosses over.
    p.Income(kMax);
    EXPECT_EQ(p.money, kMax);
    p.exp = kMax - 1;
    p.AddExp(kMax);
    EXPECT_EQ(p.exp, kMax);
    p.money = 0;
    int32_t debts = 0;
    // With no money at all the debt is the whole price, the largest value the out parameter can
    // hold.
    EXPECT_FALSE(p.Payment(kMax, debts));
    EXPECT_EQ(debts, kMax);
    p.squads[0] = Squad(Creature::Kind::Peasant, kMax);
    // The units count as taken in, although the full squad cannot grow: the result says that a
    // matching slot was found, not that the amount rose.
    EXPECT_TRUE(p.AddUnits(Creature::Kind::Peasant, kMax));
    EXPECT_EQ(p.squads[0].amount, kMax);
}

TEST_F(ScenarioDataTest, VillainSpotsAndPersons)
{
    ScenarioData::Villains v;
    // Having at least one spot is what makes the villains count as initiated; the knights and
    // persons come later.
    EXPECT_FALSE(v.initiated());
    v.AddSpot(1, {4});
    v.AddSpot(2, {});
    EXPECT_TRUE(v.initiated());
    v.AddKnight(0, 0, 0);
    EXPECT_FALSE(v.IsSpotFree(v.spots[0]));
    // The knight was placed on spot 0, so the search passes over it. The result points into the
    // spots list itself, which is why addresses are compared; adding a spot may move the list and
    // leave such a pointer dangling.
    EXPECT_EQ(v.GetFreeSpot(), &v.spots[1]);
    // This spot was added without dungeons, so there is nothing to draw from and -1 is returned.
    EXPECT_EQ(v.spots[1].randomDungeon(), -1);
    v.AddPerson(3, "a");
    v.AddPerson(5, "b");
    EXPECT_EQ(v.availableKnighs(), 1);
    // The argument is a position in the list, not the person's id: position 1 holds the person
    // with id 5. Positions below 0 or past the end give nullptr.
    EXPECT_EQ(v.GetPerson(1)->id, 5);
    EXPECT_EQ(v.GetPerson(2), nullptr);
    EXPECT_EQ(v.GetPerson(-1), nullptr);
}

TEST_F(ScenarioDataTest, AddUnitsPrefersTheSquadOfThatKindOverAnEarlierEmptySlot)
{
    Player p;
    // An empty slot lies before the archers on purpose. A search that took the first usable slot
    // would put the new archers there and split them over two squads.
    p.squads = Squads({{Kind::Peasant, 20}, {}, {Kind::Archer, 10}, {Kind::Dwarf, 1}, {Kind::Elf, 1}});
    EXPECT_TRUE(p.AddUnits(Kind::Archer, 5));
    EXPECT_EQ(p.squads[2].amount, 15);
    EXPECT_TRUE(p.squads[1].isEmpty());
    EXPECT_TRUE(p.AddUnits(Kind::Pikeman, 5));
    EXPECT_EQ(p.squads[1], Squad(Kind::Pikeman, 5));

    const auto full = p.squads;
    // With five squads of other kinds there is neither a matching squad nor an empty slot. The
    // call reports failure and must leave the army exactly as it was.
    EXPECT_FALSE(p.AddUnits(Kind::Vampire, 1));
    EXPECT_EQ(p.squads, full);
}

TEST_F(ScenarioDataTest, RemoveAndDismissUnits)
{
    Player p;
    // Two squads of the same kind separate "enough in one squad" from "enough in total": 30 is
    // below the total of 40 but above each squad's 20, so the removal fails and changes nothing.
    p.squads = Squads({{Kind::Peasant, 20}, {Kind::Peasant, 20}, {}, {}, {}});
    EXPECT_FALSE(p.RemoveUnits(Kind::Peasant, 30)) << "amounts of two squads are not combined";
    EXPECT_EQ(p.squads[0].amount, 20);
    EXPECT_TRUE(p.RemoveUnits(Kind::Peasant, 20));
    // Taking the full 20 leaves slot 0 in place with amount 0. From here on slot 1 is the only
    // squad with units, which the next expectations rely on.
    EXPECT_EQ(p.squads[0].amount, 0);
    EXPECT_FALSE(p.DismissSquad(1)) << "the last squad stays";
    EXPECT_FALSE(p.DismissSquad(0)) << "an empty slot";
    EXPECT_FALSE(p.DismissSquad(5));
    // With a second squad present, dismissing is allowed again. It works because another squad
    // remains, not because of the slot chosen.
    p.squads[3] = Squad(Kind::Elf, 2);
    EXPECT_TRUE(p.DismissSquad(3));
    EXPECT_EQ(p.squadsCount(), 1);
}

// The walk removes matches from the back until the count is reached or the list ends. From {5, 3,
// 5, 5} two fives go and the one in front stays. Asking for three out of {3, 5, 5} returns false,
// yet both fives are gone: a failed call does not restore the scrolls. A count of 0 succeeds even
// on an empty list, and -1 fails without removing anything.
TEST_F(ScenarioDataTest, RemoveScrollWalksFromTheEndAndStillTakesWhatItFinds)
{
    struct Case
    {
        std::vector<int32_t> scrolls;
        int32_t id, count;
        bool result;
        std::vector<int32_t> left;
    };
    const Case cases[] = {
        {{3, 5, 5}, 5, 2, true, {3}},       {{3, 5, 5}, 5, 3, false, {3}}, {{5, 3, 5, 5}, 5, 2, true, {5, 3}},
        {{3, 5, 5}, 5, 0, true, {3, 5, 5}}, {{}, 5, 0, true, {}},          {{}, 5, 1, false, {}},
        {{3}, 3, -1, false, {3}},
    };
    for (const auto& tc : cases) {
        Player p;
        p.scrolls = tc.scrolls;
        EXPECT_EQ(p.RemoveScroll(tc.id, tc.count), tc.result) << tc.count;
        EXPECT_EQ(p.scrolls, tc.left) << tc.count;
    }
}

TEST_F(ScenarioDataTest, PaymentsAndDebts)
{
    Player p;
    // The starting value is one that no payment produces, so it shows whether the call wrote its
    // out parameter.
    int32_t debts = -1;
    // The form without debts is all or nothing: 100 does not cover 150, so the money stays.
    EXPECT_FALSE(p.Payment(150));
    EXPECT_EQ(p.money, 100);
    // The form with debts takes what is there and reports the rest, 150 - 100 = 50, while still
    // returning false. A payment covered in full sets debts back to 0, so an old debt does not
    // linger in the variable.
    EXPECT_FALSE(p.Payment(150, debts));
    EXPECT_EQ(p.money, 0);
    EXPECT_EQ(debts, 50);
    p.Income(80);
    EXPECT_TRUE(p.Payment(30, debts));
    EXPECT_EQ(p.money, 50);
    EXPECT_EQ(debts, 0);
}

TEST_F(ScenarioDataTest, ArtifactsGoToTheFirstFreeMatchingSlot)
{
    Player p;
    p.AddArtifact(MakeArtifact(10, Artifact::Type::Hand));
    p.AddArtifact(MakeArtifact(11, Artifact::Type::Hand));
    p.AddArtifact(MakeArtifact(12, Artifact::Type::Hand));
    p.AddArtifact(MakeArtifact(13, Artifact::Type::Other));
    // Slots 1 and 3 are the ones that take a hand artifact, filled in that order. The third hand
    // artifact finds both taken, and the one of type Other gets no slot.
    EXPECT_EQ(p.equipments, (std::vector<int32_t>{-1, 10, -1, 11, -1}));
    EXPECT_EQ(p.GetInventory(), (std::vector<int32_t>{12, 13}));
    // The artifacts list holds whatever the player owns, worn or not; equipments refers into it by
    // id, and the inventory is what remains after leaving out the worn ones. Wearing something
    // therefore does not remove it from this list.
    EXPECT_EQ(p.artifacts, (std::vector<int32_t>{10, 11, 12, 13}));
}

TEST_F(ScenarioDataTest, EquippingIntoAnOccupiedSlotSwapsTheIdsPositions)
{
    Player p;
    const Artifact sword = MakeArtifact(10, Artifact::Type::Hand);
    const Artifact shield = MakeArtifact(11, Artifact::Type::Hand);
    const Artifact axe = MakeArtifact(12, Artifact::Type::Hand);
    p.AddArtifact(sword);
    p.AddArtifact(shield);
    p.AddArtifact(axe);
    // Before the call the player owns {10, 11, 12} and wears 10 in slot 1 and 11 in slot 3. The
    // axe takes slot 1, and ids 12 and 10 trade places in the list, so the sword appears in the
    // inventory where the axe was.
    EXPECT_TRUE(p.EquipArtifact(axe, 1));
    EXPECT_EQ(p.artifacts, (std::vector<int32_t>{12, 11, 10}));
    EXPECT_EQ(p.equipments[1], 12);
    EXPECT_EQ(p.GetInventory(), (std::vector<int32_t>{10}));

    // Taking an artifact off moves its id to the end of the list, so {12, 11, 10} becomes {11, 10,
    // 12}, and it shows up last in the inventory. Doing it again on the emptied slot fails.
    EXPECT_TRUE(p.UnequipArtifact(1));
    EXPECT_EQ(p.artifacts, (std::vector<int32_t>{11, 10, 12}));
    EXPECT_EQ(p.equipments[1], -1);
    EXPECT_FALSE(p.UnequipArtifact(1));

    // Refusals come from three separate checks: the type must fit the slot, the id must be in the
    // artifacts list, and the slot must be one of 0 to 4.
    EXPECT_FALSE(p.EquipArtifact(axe, 0)) << "a hand artifact does not fit the head";
    EXPECT_FALSE(p.EquipArtifact(MakeArtifact(99, Artifact::Type::Hand), 1)) << "not owned";
    EXPECT_FALSE(p.EquipArtifact(axe, 5));
}

TEST_F(ScenarioDataTest, SkillsRiseOrFillAFreeSlot)
{
    Player p; // skills 0 and 1
    // A skill already held rises by one level, here from 0 to 1. A new one takes a free slot, and
    // two were free, so 6 and 7 fill the list.
    p.AddSkill(1);
    EXPECT_EQ(p.GetSkillLevel(1), 1);
    p.AddSkill(6);
    p.AddSkill(7);
    EXPECT_EQ(p.skillsCount(), 4);
    const auto before = p.skills;
    // With four skills held, a fifth is dropped without a message. GetSkillLevel answers -1 for a
    // skill not held, because 0 is the level of one just learned.
    p.AddSkill(8);
    EXPECT_EQ(p.skills, before);
    EXPECT_EQ(p.GetSkillLevel(8), -1);
    EXPECT_TRUE(p.CheckSkill(7));
}

TEST_F(ScenarioDataTest, RespawnKeepsSquadsOrGivesTenPeasants)
{
    Player p;
    p.catapult = true;
    // A squad with amount 0 has a kind but no units and counts as empty. The three elves alone are
    // what keeps the army from being replaced.
    p.squads = Squads({{}, {Kind::Archer, 0}, {}, {}, {Kind::Elf, 3}});
    p.Respawn({4, 5});
    EXPECT_FALSE(p.catapult);
    EXPECT_EQ(p.mapPoint(), MapPoint(4, 5));
    EXPECT_EQ(p.squads[4], Squad(Kind::Elf, 3));
    EXPECT_TRUE(p.squads[0].isEmpty());

    // Once the last units are gone, the respawn fills slot 0 with 10 peasants, fewer than the 20 a
    // new player starts with.
    p.squads[4].Dismiss();
    p.Respawn({1, 1});
    EXPECT_EQ(p.squads[0], Squad(Kind::Peasant, 10));
}

TEST_F(ScenarioDataTest, ArmiesOfRecords)
{
    ScenarioData::MilitantMapElementData r;
    EXPECT_TRUE(r.isSquadsEmpty());
    // Six squads are given and five are kept, the sixth being ignored.
    r.InitSquads({{Kind::Elf, 1}, {Kind::Elf, 2}, {Kind::Elf, 3}, {Kind::Elf, 4}, {Kind::Elf, 5}, {Kind::Elf, 6}});
    EXPECT_EQ(r.squads.size(), 5u);
    EXPECT_EQ(r.squads[4].amount, 5);
    // A second call replaces the army instead of merging into it: the slots not named become empty
    // and do not keep the elves from before.
    r.InitSquads({{Kind::Elf, 1}});
    EXPECT_EQ(r.squads[1], Squad());
    r.AddResources(30);
    r.AddResources(20);
    // AddResources raises reward and resources together, 30 + 20 = 50.
    EXPECT_EQ(r.reward, 50);
    // GetResources is not a plain getter: it hands the amount out and sets it to 0, so a second
    // call would give nothing. The reward is a separate number.
    EXPECT_EQ(r.GetResources(), 50);
    EXPECT_EQ(r.resources, 0);
    // Dismissing leaves five empty slots, a defeated army. ResetSquads removes the slots
    // themselves, which marks the army as not generated yet. The saved text keeps this difference,
    // and loading does not fill an empty list.
    r.DismissSquads();
    EXPECT_EQ(r.squads.size(), 5u);
    EXPECT_TRUE(r.isSquadsEmpty());
    r.ResetSquads();
    EXPECT_TRUE(r.squads.empty());
}

TEST_F(ScenarioDataTest, CapturesActOnTheFirstRecordWithTheId)
{
    ScenarioData d;
    d.AddNewCastle(0, 0, "c", 0, 0, 100).InitSquads({{Kind::Elf, 4}});
    d.AddNewVillage(0, 0, Quest::Type::Gold, 0, 0).captured = true;
    d.AddNewDungeon(0, 0, 0, 0, 0).InitSquads({{Kind::Elf, 4}});
    d.SetCastleCaptured(0);
    d.SetVillageCaptured(0);
    d.SetDungenCaptured(0);
    // No castle has id 3, so this call finds nothing to change.
    d.SetCastleCaptured(3);
    EXPECT_EQ(d.castles[0].faction, ScenarioData::Castle::Faction::Hero);
    EXPECT_TRUE(d.castles[0].isSquadsEmpty());
    // A captured castle keeps its five slots, now empty. It thus reads as a beaten army and not as
    // one still to be generated.
    EXPECT_EQ(d.castles[0].squads.size(), 5u);
    EXPECT_FALSE(d.villages[0].captured);
    EXPECT_TRUE(d.dungeons[0].captured);
    EXPECT_TRUE(d.dungeons[0].isSquadsEmpty());
}

TEST_F(ScenarioDataTest, GangRangeIsStrictlyCloserAndByKind)
{
    ScenarioData d;
    d.AddNewGang(10, 10, 0, 0, ScenarioData::Gang::Kind::Warlock, 0);
    // The distance is a straight line and has to be below the range: 3 is below 3.5, while the
    // offset (3, 4) gives exactly 5 and is refused at range 5.
    EXPECT_TRUE(d.CheckGangRange(13, 10, ScenarioData::Gang::Kind::Warlock, 3.5f));
    EXPECT_FALSE(d.CheckGangRange(13, 14, ScenarioData::Gang::Kind::Warlock, 5.0f)) << "exactly 5 away";
    EXPECT_FALSE(d.CheckGangRange(11, 10, ScenarioData::Gang::Kind::Bandit, 5.0f));
}

// --- Hand-edited numbers ---------------------------------------------------------------------------------------------

// A record with one of everything, each army generated.
ScenarioData EveryRecordKind()
{
    // The last test addresses element 0 of these lists and squads[0] of the knight, gang and
    // castle, so removing one of them or leaving its army out would have it index an empty list.
    // With one record per list, dropping a record also leaves the list empty.
    ScenarioData d;
    d.AddCapital(4, 5, "Crownhold");
    d.AddNewTown(1, 1, "Ashford");
    d.AddNewTreasure(2, 2, 3);
    d.AddNewGang(3, 3, 2, 75, ScenarioData::Gang::Kind::Bandit, 0).InitSquads({{Kind::Goblin, 4}});
    d.AddNewCastle(4, 4, "Eastwatch", 1, 300, 150).InitSquads({{Kind::Elf, 5}});
    d.AddNewTavern(5, 5, Creature::Faction::Nature, 2);
    d.AddNewVillage(6, 6, Quest::Type::Scroll, 1, 2).InitSquads({{Kind::Peasant, 9}});
    d.AddNewDungeon(7, 7, 1, 200, 300).InitSquads({{Kind::Ghost, 2}});
    d.villains.AddSpot(1, {0});
    // Adding the knight and the tumour moves both id counters to 1, which is where the lower
    // bounds of personIndex and tumorIndex in the table below come from.
    d.villains.AddKnight(8, 8, 0).InitSquads({{Kind::Zombie, 6}});
    d.villains.AddTumor(9, 9);
    d.villains.AddPerson(2, "SirOdo");
    d.population.nomads.emplace_back(Kind::Goblin, 8);
    return d;
}

// Every saved number of the scenario record driven to what a hand-edited text can hold. A value in the field's
// range is kept without a word; one outside it goes to the nearest bound, takes the field's default, or takes
// its record out of the list, each with a repair naming the field; a number that is no 32-bit integer, or no
// number at all, refuses the text naming the field; NaN is no JSON and refuses the text as a whole; an absent member
// keeps its default and is told.
TEST_F(ScenarioDataTest, EveryNumberIsKeptHeldToItsBoundOrRefusedWithAMessage)
{
    // How a number outside its range is expected to be treated. Quantities are clamped, choices
    // and references are reset to a default, and a bad id of a listed record costs the whole
    // record.
    enum class Outside
    {
        Clamp,
        Reset,
        Drop
    };
    // One saved number: its path exactly as a repair names it, a way to reach it in a record, and
    // its inclusive bounds. The reset value matters for Outside::Reset alone.
    struct Field
    {
        std::string path;
        std::function<int32_t*(ScenarioData&)> at; // nullptr once its record left the list
        int32_t lo, hi;
        Outside outside = Outside::Clamp;
        int32_t reset = 0;
        bool element = false; // an element of an array of numbers, which cannot be absent
    };
    using D = ScenarioData;
    // Turns a pointer to one of the record's lists into a function that returns the first element,
    // or nullptr if the list is empty. The null result is how the test sees that a record was
    // dropped.
    auto first = [](auto list) {
        return [list](D & d) -> auto*
        {
            return (d.*list).empty() ? nullptr : &(d.*list)[0];
        };
    };
    auto gang = first(&D::gangs);
    auto castle = first(&D::castles);
    auto village = first(&D::villages);
    auto knight = [](D& d) { return d.villains.knights.empty() ? nullptr : &d.villains.knights[0]; };
    auto tumor = [](D& d) { return d.villains.tumors.empty() ? nullptr : &d.villains.tumors[0]; };
    auto nomad = [](D& d) { return &d.population.nomads[0]; };
    // Joins a record lookup with a field of that record and passes nullptr on when the record is
    // gone. The cast lets enumeration members be handled like plain numbers, so a field used here
    // must be 32 bits wide.
    auto member = [](auto record, auto field) {
        return [record, field](D& d) -> int32_t* {
            auto* r = record(d);
            return r ? reinterpret_cast<int32_t*>(&(r->*field)) : nullptr;
        };
    };
    // For fields whose record stays in its list. There is no check for an empty list here, so an
    // entry with Outside::Drop has to go through member instead.
    auto plain = [](auto get) { return std::function<int32_t*(D&)>([get](D& d) { return get(d); }); };
    const int32_t ids = saved::kMaxRecordId;
    // A new saved number needs its line here to be covered. The path must use the name as saved,
    // because it is also used to find the member in the text. personIndex begins at 1 because the
    // knight in the record already holds id 0, so a lower counter would hand that id out again.
    const Field fields[] = {
        {"turn", plain([](D& d) { return &d.turn; }), 0, saved::kMaxTurn},
        {"phase", plain([](D& d) { return reinterpret_cast<int32_t*>(&d.phase); }), 0, 1, Outside::Reset},
        {"player.kind", plain([](D& d) { return &d.player.kind; }), 0, 1, Outside::Reset},
        {"player.exp", plain([](D& d) { return &d.player.exp; }), 0, saved::kMaxExperience},
        {"player.money", plain([](D& d) { return &d.player.money; }), 0, saved::kMaxGold},
        {"player.level", plain([](D& d) { return &d.player.level; }), 0, 10},
        {"player.score", plain([](D& d) { return &d.player.score; }), 0, saved::kMaxScore},
        {"player.squads[0].amount", plain([](D& d) { return &d.player.squads[0].amount; }), 0, saved::kMaxSquadAmount},
        {"player.squads[0].kind", plain([](D& d) { return reinterpret_cast<int32_t*>(&d.player.squads[0].kind); }), 0,
         Creature::KINDS_COUNT - 1, Outside::Reset},
        {"player.skills[0].id", plain([](D& d) { return &d.player.skills[0].id; }), -1, ids, Outside::Reset, -1},
        {"player.skills[0].level", plain([](D& d) { return &d.player.skills[0].level; }), 0, 2},
        {"player.equipments[0]", plain([](D& d) { return &d.player.equipments[0]; }), -1, ids, Outside::Reset, -1,
         true},
        // Out of range it takes the last living tumour's id, 1 here, so that the next ids stay in range.
        {"villains.tumorIndex", plain([](D& d) { return &d.villains.tumorIndex; }), 1, saved::kMaxTumorId,
         Outside::Reset, 1},
        {"villains.personIndex", plain([](D& d) { return &d.villains.personIndex; }), 1, ids},
        {"villains.weekIndex", plain([](D& d) { return &d.villains.weekIndex; }), 0, saved::kMaxWeeks},
        {"villains.tumors[0].id", member(tumor, &D::CreepTumor::id), 1, saved::kMaxTumorId, Outside::Drop},
        {"villains.tumors[0].turn", member(tumor, &D::CreepTumor::turn), 0, saved::kMaxTurn},
        {"villains.tumors[0].stage", member(tumor, &D::CreepTumor::stage), 0, 2, Outside::Reset, 1},
        {"villains.knights[0].id", member(knight, &D::FallenKnight::id), 0, ids, Outside::Drop},
        {"villains.knights[0].spot", member(knight, &D::FallenKnight::spot), 0, ids},
        {"villains.knights[0].squads[0].amount", plain([](D& d) { return &d.villains.knights[0].squads[0].amount; }), 0,
         saved::kMaxSquadAmount},
        {"villains.persons[0].id", plain([](D& d) { return &d.villains.persons[0].id; }), 0, ids},
        {"villains.spots[0].island", plain([](D& d) { return &d.villains.spots[0].island; }), 0, ids},
        {"population.nomads[0].kind", member(nomad, &D::Population::Nomad::kind), 0, Creature::KINDS_COUNT - 1,
         Outside::Reset},
        {"population.nomads[0].amount", member(nomad, &D::Population::Nomad::amount), 0, saved::kMaxSquadAmount},
        {"population.nomads[0].structure", member(nomad, &D::Population::Nomad::structure), -1, ids},
        {"population.nomads[0].counter", member(nomad, &D::Population::Nomad::counter), 0, saved::kMaxWeeks},
        {"towns[0].news", plain([](D& d) { return &d.towns[0].news; }), 0, ids},
        {"treasures[0].id", member(first(&D::treasures), &D::Treasure::id), 0, ids, Outside::Drop},
        {"treasures[0].level", member(first(&D::treasures), &D::Treasure::level), 0, 9},
        {"gangs[0].id", member(gang, &D::Gang::id), 0, ids, Outside::Drop},
        {"gangs[0].level", member(gang, &D::Gang::level), 0, 9},
        {"gangs[0].person", member(gang, &D::Gang::person), 0, ids},
        {"gangs[0].kind", member(gang, &D::Gang::kind), 0, 2, Outside::Reset},
        {"gangs[0].resources", member(gang, &D::Gang::resources), 0, saved::kMaxResources},
        {"gangs[0].reward", member(gang, &D::Gang::reward), 0, saved::kMaxResources},
        {"gangs[0].squads[0].amount", plain([](D& d) { return &d.gangs[0].squads[0].amount; }), 0,
         saved::kMaxSquadAmount},
        {"castles[0].level", member(castle, &D::Castle::level), 0, 4},
        {"castles[0].income", member(castle, &D::Castle::income), 0, saved::kMaxIncome},
        {"castles[0].faction", member(castle, &D::Castle::faction), 0, 2, Outside::Reset},
        {"castles[0].squads[0].amount", plain([](D& d) { return &d.castles[0].squads[0].amount; }), 0,
         saved::kMaxSquadAmount},
        {"taverns[0].level", plain([](D& d) { return &d.taverns[0].level; }), 0, 4},
        {"taverns[0].faction", plain([](D& d) { return reinterpret_cast<int32_t*>(&d.taverns[0].faction); }), 0,
         Creature::FACTIONS_COUNT - 1, Outside::Reset},
        {"villages[0].level", member(village, &D::Village::level), 0, 4},
        {"villages[0].population", member(village, &D::Village::population), 0, saved::kMaxSquadAmount},
        {"villages[0].questOption", member(village, &D::Village::questOption), 0, ids},
        {"villages[0].questType", member(village, &D::Village::questType), 0, Quest::TYPES_COUNT - 1, Outside::Reset},
        {"dungeons[0].level", plain([](D& d) { return &d.dungeons[0].level; }), 0, 4},
        {"dungeons[0].cooldown", plain([](D& d) { return &d.dungeons[0].cooldown; }), 0, saved::kMaxWeeks},
    };
    // The extremes, as the text writes them; nullopt stands for the member left out.
    const std::optional<std::string> extremes[] = {"0",    "-1",    "2147483647", "-2147483648", "2147483648", "NaN",
                                                   "1e30", "-1e30", "\"7\"",      "null",        std::nullopt};
    // A number that must not occur anywhere else in the saved text, so that searching for its
    // digits finds the field under test. Save writes it even where it is out of range; the bounds
    // are applied on loading.
    constexpr int32_t kMarker = 987654321;
    for (const Field& f : fields) {
        // A fresh record for each field, so the marker of the previous one is gone.
        ScenarioData base = EveryRecordKind();
        *f.at(base) = kMarker;
        const std::string marked = base.Save();
        const size_t at = marked.find(std::to_string(kMarker));
        ASSERT_NE(at, std::string::npos) << f.path;
        ASSERT_EQ(marked.find(std::to_string(kMarker), at + 1), std::string::npos) << f.path;
        // The member's name as the text writes it, for leaving it out.
        const std::string name = "\"" + f.path.substr(f.path.find_last_of('.') + 1) + "\":";
        // Absent members are reported under a path without indices. The loop cuts out one bracket
        // pair at a time: "player.squads[0].amount" becomes "player.squads.amount".
        std::string indexFree = f.path;
        for (size_t open; (open = indexFree.find('[')) != std::string::npos;)
            indexFree.erase(open, indexFree.find(']', open) - open + 1);
        for (const std::optional<std::string>& extreme : extremes) {
            if (!extreme && f.element)
                continue;
            SCOPED_TRACE(f.path + " = " + extreme.value_or("(absent)"));
            // Each extreme starts from the untouched marked text, so the position found above
            // stays valid.
            std::string text = marked;
            if (extreme) {
                text.replace(at, std::to_string(kMarker).size(), *extreme);
            } else {
                // The member's name ends right where its value begins, so its start is counted
                // back from the marker. Exactly one comma has to go with the member:
                // ,"turn":987654321 is cut with the comma in front, while a first member such as
                // "id":987654321, is cut with the one behind. Otherwise the text would be no valid
                // JSON and be refused for the wrong reason.
                const size_t begin = at - name.size();
                ASSERT_EQ(text.compare(begin, name.size(), name), 0);
                size_t end = at + std::to_string(kMarker).size();
                // The comma before the member, or after it when it comes first.
                if (text[begin - 1] == ',')
                    text.erase(begin - 1, end - begin + 1);
                else
                    text.erase(begin, end - begin + (text[end] == ',' ? 1 : 0));
            }
            ScenarioData loaded;
            const platform::LoadResult result = ScenarioData::Load(text, loaded, "scenario.0.data");
            auto told = [&](const std::string& field) {
                return std::count_if(result.repairs().begin(), result.repairs().end(),
                                     [&](const platform::LoadError& r) { return r.field == field; });
            };
            if (!extreme) {
                ASSERT_TRUE(result);
                EXPECT_TRUE(std::any_of(result.repairs().begin(), result.repairs().end(), [&](const auto& r) {
                    return r.field == indexFree && r.message.rfind("absent", 0) == 0;
                })) << "an absent member is told";
                continue;
            }
            int64_t value = 0;
            // The character test has to come first: "NaN", "null" and the quoted 7 would make
            // stoll throw, and the short circuit keeps them away from it. 1e30 is ruled out by its
            // letter. 2147483648 passes, is parsed into 64 bits and then fails the range check.
            const bool integer = extreme->find_first_not_of("-0123456789") == std::string::npos &&
                                 (value = std::stoll(*extreme)) >= INT32_MIN && value <= INT32_MAX;
            if (!integer) {
                ASSERT_FALSE(result);
                // Exactly one error is expected, naming the member with its indices. NaN breaks
                // the JSON itself, so no member can be named for it.
                ASSERT_EQ(result.errors().size(), 1u);
                EXPECT_EQ(result.errors()[0].source, "scenario.0.data");
                EXPECT_EQ(result.errors()[0].field, *extreme == "NaN" ? "" : f.path) << result.ToString();
                continue;
            }
            ASSERT_TRUE(result) << result.ToString();
            const auto v = static_cast<int32_t>(value);
            // Looked up only now, since it points into the loaded record, and it is nullptr if
            // that record was dropped.
            int32_t* kept = f.at(loaded);
            if (v >= f.lo && v <= f.hi) {
                EXPECT_EQ(told(f.path), 0) << "a value in range is kept without a word";
                ASSERT_NE(kept, nullptr);
                EXPECT_EQ(*kept, v);
                continue;
            }
            // Cuts the path after its first closing bracket, so "villains.tumors[0].id" gives
            // "villains.tumors[0]". A dropped record is reported under its own name and not under
            // that of the id. For a path without brackets this is empty, but such fields are not
            // dropped.
            const std::string record = f.path.substr(0, f.path.find(']') + 1);
            EXPECT_GE(told(f.outside == Outside::Drop ? record : f.path), 1) << testing::PrintToString(Mended(result));
            switch (f.outside) {
            case Outside::Clamp:
                ASSERT_NE(kept, nullptr);
                // For player.level this expects 10 from 2147483647 and 0 from -1.
                EXPECT_EQ(*kept, std::clamp(v, f.lo, f.hi));
                break;
            case Outside::Reset:
                ASSERT_NE(kept, nullptr);
                // The fixed default is expected from either side: a tumour stage of -1 and one of
                // 2147483647 both give 1.
                EXPECT_EQ(*kept, f.reset);
                break;
            case Outside::Drop:
                // This holds because the list had a single record; with a second one the lookup
                // would return that one instead.
                EXPECT_EQ(kept, nullptr) << "the record leaves its list";
                break;
            }
        }
    }
}

} // namespace
