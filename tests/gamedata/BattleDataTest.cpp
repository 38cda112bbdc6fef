/*
 * Checks how a battle record is started, written to text and read back by BattleData. StartBattle
 * fills in the target, army and setting and marks the battle as in process, Save turns the record
 * into JSON, and Load returns a LoadResult whose errors mean the text was refused and whose
 * repairs list values that were corrected or missing. After a refused load the record must equal a
 * freshly built one. The last test edits one member of a valid text at a time and sorts the
 * outcomes into kept, clamped, dropped and refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gamedata/BattleData.h"
#include "gamedata/SavedLimits.h"
#include "gamedata/ScenarioData.h"
#include "platform/Log.h"
#include "tests/support/EngineFixture.h"

using namespace gamedata;
using Kind = Creature::Kind;

namespace {

class BattleDataTest : public testing_support::EngineTest
{
};

TEST_F(BattleDataTest, TextListsTheSixMembersInOrder)
{
    BattleData b;
    // The exact text is compared, so renaming or reordering a member, or changing a default, fails
    // here. Enums are written as their numbers, which makes those numbers part of the saved
    // format.
    EXPECT_EQ(b.Save(), R"({"setting":0,"targetType":0,"targetId":0,"targetSquads":[],"reward":0,"result":0})");
    b.reward = 3;
    // Dungeon is 4 both as a target type and as a setting, and Skeleton is kind 15. The reward of
    // 3 set beforehand must still be in the text afterwards, while result moves from 0 to 1.
    b.StartBattle(BattleData::TargetType::Dungeon, 2, {{Kind::Skeleton, 7}}, BattleData::Setting::Dungeon);
    EXPECT_EQ(b.Save(), R"({"setting":4,"targetType":4,"targetId":2,"targetSquads":[{"kind":15,"amount":7}],)"
                        R"("reward":3,"result":1})");
}

TEST_F(BattleDataTest, ABattleSavedInProcessStartsAgainAgainstTheSameArmy)
{
    ScenarioData world;
    auto& gang = world.AddNewGang(3, 4, 2, 100, ScenarioData::Gang::Kind::Bandit, 0);
    gang.InitSquads({{Kind::Goblin, 12}, {Kind::Rouge, 30}});
    BattleData b;
    b.StartBattle(BattleData::TargetType::Gang, gang.id, gang.squads, BattleData::Setting::Forest);

    // The record goes through text and back, so the squads compared below were rebuilt from JSON
    // and are not the gang's own list.
    BattleData loaded;
    ASSERT_TRUE(BattleData::Load(b.Save(), loaded));
    EXPECT_EQ(loaded.result, BattleData::Result::InProcess);
    EXPECT_EQ(loaded.targetSquads, gang.squads);
    EXPECT_EQ(loaded.targetId, gang.id);
}

TEST_F(BattleDataTest, StartBattleKeepsTheRewardOfAnEarlierBattle)
{
    BattleData b;
    b.reward = 125;
    b.result = BattleData::Result::Victory;
    // A new battle overwrites the old Victory but leaves the 125 alone, so code that wants the
    // reward cleared has to do it itself. An empty army is accepted.
    b.StartBattle(BattleData::TargetType::Knight, 1, {}, BattleData::Setting::Creep);
    EXPECT_EQ(b.reward, 125);
    EXPECT_EQ(b.result, BattleData::Result::InProcess);
}

TEST_F(BattleDataTest, ADamagedHandOffBecomesAnEmptyRecord)
{
    // The first three texts are one past the last valid number of their enum (5, 6 and 3), and
    // kind 20 is one past the last creature kind. Then come a negative id, a text cut off inside a
    // member name, and valid JSON whose root is an array instead of an object.
    const char* cases[] = {
        R"({"setting":6})",
        R"({"targetType":7,"result":1})",
        R"({"result":4})",
        R"({"result":1,"targetSquads":[{"kind":20,"amount":3}]})",
        R"({"result":1,"targetId":-1})",
        R"({"setting":1,"targetType":2,"targetId)",
        R"([1,2,3])",
    };
    for (const char* text : cases) {
        BattleData loaded;
        // A leftover value in the target record shows that a failed Load resets it instead of
        // leaving it untouched.
        loaded.reward = 9;
        const platform::LoadResult result = BattleData::Load(text, loaded, "scenario.0.battle.data");
        // This has to be an ASSERT, because errors()[0] is read below and exists only when the
        // load failed.
        ASSERT_FALSE(result) << text;
        EXPECT_EQ(loaded.Save(), BattleData().Save()) << text;
        EXPECT_EQ(result.errors()[0].source, "scenario.0.battle.data") << text;
    }
}

TEST_F(BattleDataTest, NegativeAmountsAndRewardsLoadAsZeroAndALongArmyIsTrimmed)
{
    platform::LogCapture log;
    BattleData loaded;
    // Six squads go in and five come out: the sixth, kind 5, is cut off. The smallest 32-bit
    // amount becomes 0 and so does the reward of -50, yet the load as a whole succeeds.
    const platform::LoadResult result =
        BattleData::Load(R"({"setting":0,"targetType":0,"result":1,"targetId":2,"targetSquads":[{"kind":3,"amount":7},)"
                         R"({"kind":4,"amount":-2147483648},{},{},{},{"kind":5,"amount":1}],"reward":-50})",
                         loaded, "scenario.0.battle.data");
    ASSERT_TRUE(result);
    EXPECT_EQ(loaded.targetSquads, (std::vector<Squad>{{Kind::Griffin, 7}, {Kind::Paladin, 0}, {}, {}, {}}));
    EXPECT_EQ(loaded.reward, 0);
    EXPECT_EQ(loaded.result, BattleData::Result::InProcess);
    std::vector<std::string> fields;
    for (const platform::LoadError& repair : result.repairs()) {
        EXPECT_EQ(repair.source, "scenario.0.battle.data");
        fields.push_back(repair.field);
    }
    // The order is part of the check: absent members first, then the trimmed list, then the
    // clamped values. Absent members are reported without an index, so three empty squads give one
    // entry per member, while a clamped amount names its squad.
    EXPECT_EQ(fields, (std::vector<std::string>{"targetSquads.kind", "targetSquads.amount", "targetSquads",
                                                "targetSquads[1].amount", "reward"}))
        << "the empty squads' members are told as absent, once each";
    EXPECT_TRUE(log.Lines().empty()) << "the caller decides what to log";
}

// Every number of the hand-off driven to what a hand-edited text can hold. A setting, target, result, creature kind
// or target id that names nothing drops the hand-off whole (the load fails and the record is empty); an amount or
// reward outside its range goes to the nearest bound with a repair naming the field; a number that is no 32-bit
// integer, or no number, refuses the text naming the field; NaN refuses the text as a whole; an absent member keeps
// its default and is told.
TEST_F(BattleDataTest, EveryNumberIsKeptHeldToItsBoundOrRefusedWithAMessage)
{
    struct Field
    {
        // The path is the name Load reports for a bad value, and member is the bare JSON key used
        // to find the value in the text. They differ for members inside a squad.
        const char* path;
        const char* member;
        int32_t lo, hi;
        bool dropsTheHandOff;
    };
    const Field fields[] = {
        {"setting", "setting", 0, 5, true},
        {"targetType", "targetType", 0, 6, true},
        {"result", "result", 0, 3, true},
        {"targetId", "targetId", 0, saved::kMaxRecordId, true},
        {"targetSquads[0].kind", "kind", 0, Creature::KINDS_COUNT - 1, true},
        {"targetSquads[0].amount", "amount", 0, saved::kMaxSquadAmount, false},
        {"reward", "reward", 0, saved::kMaxResources, false},
    };
    // Reads back the member a path stands for; whatever is not matched by name is the squad
    // amount. Using at(0) makes a lost squad throw instead of reading past the end.
    auto value = [](const BattleData& b, const std::string& path) {
        if (path == "setting")
            return static_cast<int32_t>(b.setting);
        if (path == "targetType")
            return static_cast<int32_t>(b.targetType);
        if (path == "result")
            return static_cast<int32_t>(b.result);
        if (path == "targetId")
            return b.targetId;
        if (path == "reward")
            return b.reward;
        if (path == "targetSquads[0].kind")
            return static_cast<int32_t>(b.targetSquads.at(0).kind);
        return b.targetSquads.at(0).amount;
    };
    // The entry 2147483648 is one more than a 32-bit integer can hold, "7" arrives as a JSON
    // string, and nullptr means the member is removed altogether.
    const char* extremes[] = {"0",    "-1",    "2147483647", "-2147483648", "2147483648", "NaN",
                              "1e30", "-1e30", "\"7\"",      "null",        nullptr};
    for (const Field& f : fields) {
        // A pending battle against gang 1, with the field's member marked.
        std::string text = R"({"setting":1,"targetType":0,"targetId":1,"targetSquads":[{"kind":3,"amount":7}],)"
                           R"("reward":40,"result":1})";
        // The quotes and the colon keep the search on a whole key. The range from at to end then
        // covers just the value: for reward it is the 40, ending at the comma before result.
        const std::string member = std::string("\"") + f.member + "\":";
        const size_t at = text.find(member) + member.size();
        const size_t end = text.find_first_of(",}", at);
        for (const char* extreme : extremes) {
            SCOPED_TRACE(std::string(f.path) + " = " + (extreme ? extreme : "(absent)"));
            std::string edited = text;
            if (extreme)
                edited.replace(at, end - at, extreme);
            else if (edited[end] == ',')
                edited.erase(at - member.size(), end - at + member.size() + 1);
            else
                edited.erase(at - member.size() - 1, end - at + member.size() + 1);
            BattleData loaded;
            const platform::LoadResult result = BattleData::Load(edited, loaded, "scenario.0.battle.data");
            // Even the members that drop the hand-off when out of range load when absent, since
            // their default of 0 is valid. The repair uses the bare member name, not the indexed
            // path.
            if (!extreme) {
                ASSERT_TRUE(result) << "the default names something";
                EXPECT_TRUE(result.RepairMentions(std::string(f.member) + ": absent")) << edited;
                continue;
            }
            const std::string e = extreme;
            // The value 2147483648 consists of digits but does not fit, so it is excluded by name.
            // That also keeps std::stoi below from throwing.
            const bool integer = e.find_first_not_of("-0123456789") == std::string::npos && e != "2147483648";
            if (!integer) {
                ASSERT_FALSE(result);
                // NaN is not JSON, so parsing stops before a field is known and the error's field
                // is empty. The other refused values parse or are recognised far enough to be tied
                // to their path.
                EXPECT_EQ(result.errors()[0].field, e == "NaN" ? "" : f.path);
                EXPECT_EQ(loaded.Save(), BattleData().Save());
                continue;
            }
            const int32_t v = std::stoi(e);
            if (v >= f.lo && v <= f.hi) {
                ASSERT_TRUE(result);
                // The message after << is evaluated only when the check fails, which is when
                // repairs()[0] exists.
                EXPECT_TRUE(result.repairs().empty()) << result.repairs()[0].ToString();
                EXPECT_EQ(value(loaded, f.path), v);
            } else if (f.dropsTheHandOff) {
                ASSERT_FALSE(result);
                EXPECT_EQ(loaded.Save(), BattleData().Save());
            } else {
                ASSERT_TRUE(result);
                ASSERT_EQ(result.repairs().size(), 1u);
                EXPECT_EQ(result.repairs()[0].field, f.path);
                // An amount of -1 ends up as 0, and a number above the upper limit ends up as that
                // limit.
                EXPECT_EQ(value(loaded, f.path), std::clamp(v, f.lo, f.hi));
            }
        }
    }
}

} // namespace
