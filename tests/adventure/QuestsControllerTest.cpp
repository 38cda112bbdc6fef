/*
 * Checks how village quests are read from JSON, dealt out at random and turned into the demands a
 * player must meet. QuestsController reads a catalogue into its quest list, GenerateQuest deals
 * from that list, and GetQuestInfo turns a kind, an option index and a village level into a
 * QuestInfo that PlayerDataProvider compares with the player's holdings. The catalogue keeps a
 * fixed order, gold then units then scrolls, and several tests index the list by that position.
 * The refusal tests damage a copy of the shipped JSON and expect an error that names the field.
 */
#include "adventure/QuestsController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "gamedata/Creature.h"
#include "gamedata/PlayerDataProvider.h"
#include "gamedata/ScenarioResources.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TableExtremes.h"

namespace {

using adventure::Quest;
using adventure::QuestsController;

class QuestsControllerTest : public testing_support::EngineTest
{
protected:
    // Dumps the edited tree to text and parses it again, because FromJson takes the platform's own
    // document type and not the nlohmann one the tests edit.
    static platform::LoadResult Read(const nlohmann::json& tree, std::vector<Quest>& out)
    {
        platform::json::Document document;
        std::string error;
        EXPECT_TRUE(document.Parse(tree.dump(), error)) << error;
        return QuestsController::FromJson(document, out);
    }

    // Reads the asset from disk on each call, so an edit made for one case cannot leak into the
    // next. A file that is absent or malformed makes parse throw, which fails the test at once.
    static nlohmann::json Shipped()
    {
        std::ifstream in(platform::Resources::AssetPath(std::string(QuestsController::ASSET) + ".json"));
        return nlohmann::json::parse(in);
    }
};

TEST_F(QuestsControllerTest, ShippedCatalogueHasOneQuestPerKindWithOptionsThePlayerCanHold)
{
    QuestsController controller;
    const platform::LoadResult loaded = controller.Load();
    ASSERT_TRUE(loaded) << loaded.ToString();
    // Has to be an ASSERT, since the loops below index quests[1] and quests[2] and would read past
    // the end of a shorter list.
    ASSERT_EQ(controller.quests.size(), 3u);
    std::ifstream in(platform::Resources::AssetPath("data/scrolls.json"));
    std::set<int32_t> scrolls;
    const nlohmann::json table = nlohmann::json::parse(in);
    for (const nlohmann::json& scroll : table["magicScrolls"])
        scrolls.insert(scroll["id"].get<int32_t>());
    // The scroll quest's options are scroll ids, so they are looked up in the ids of the scroll
    // table and not compared with its size.
    for (int32_t option : controller.quests[2].options)
        EXPECT_TRUE(scrolls.count(option)) << "scroll " << option;
    // The units quest's options are creature kinds, and GetInfo hands them on as numbers that are
    // later cast to Creature::Kind, so each must stay below the count of kinds.
    for (int32_t option : controller.quests[1].options)
        EXPECT_LT(option, gamedata::Creature::KINDS_COUNT);
}

TEST_F(QuestsControllerTest, KindsAreDealtWithoutRepeatsUntilAllWereDealt)
{
    QuestsController controller;
    ASSERT_TRUE(controller.Load());
    // The deal is random, so one pass could succeed by luck. Each round takes six quests, exactly
    // two bags of three, which means every round starts with a full bag and the positions checked
    // below keep their meaning.
    for (int round = 0; round < 20; ++round) {
        std::vector<Quest::Type> dealt;
        for (int village = 0; village < 5; ++village) {
            const Quest* quest = controller.GenerateQuest();
            ASSERT_NE(quest, nullptr);
            dealt.push_back(quest->type);
        }
        // Draws 0 to 2 empty the first bag, so they must be three different kinds. Draws 3 and 4
        // come from the refilled bag and may repeat a kind from the first one, but not each other.
        EXPECT_EQ(std::set<Quest::Type>(dealt.begin(), dealt.begin() + 3).size(), 3u);
        EXPECT_NE(dealt[3], dealt[4]);
        // The sixth village takes the bag's last kind.
        const Quest* last = controller.GenerateQuest();
        EXPECT_EQ(std::set<Quest::Type>({dealt[3], dealt[4], last->type}).size(), 3u);
    }
}

TEST_F(QuestsControllerTest, InfoTakesTheLastEntryPastTheEndOfAList)
{
    Quest quest;
    quest.type = Quest::Type::Units;
    quest.options = {3, 5};
    quest.levels = {10, 20, 30, 40, 50};
    quest.exps = {1, 2, 3, 4, 5};
    // The first two members are the arguments of GetInfo and the last three are the results
    // expected from it.
    struct Case
    {
        int32_t option;
        int32_t level;
        int32_t asked;
        int32_t exp;
        int32_t kind;
    };
    // Option and level are clamped separately. Level 7 is past the five entries and takes the
    // last, 50 asked for 5 experience; option 9 is past {3, 5} and gives kind 5, while its level 2
    // still picks 30 and 3.
    for (const Case& c : {Case{0, 0, 10, 1, 3}, Case{1, 4, 50, 5, 5}, Case{1, 7, 50, 5, 5}, Case{9, 2, 30, 3, 5}}) {
        const adventure::QuestInfo info = quest.GetInfo(c.option, c.level);
        EXPECT_EQ(info.tag, "QuestUnits");
        EXPECT_EQ(info.type, Quest::Type::Units);
        EXPECT_EQ(info.level, c.asked) << c.level;
        EXPECT_EQ(info.exp, c.exp) << c.level;
        EXPECT_EQ(info.option, c.kind) << c.option;
    }
    // With no entries there is no last one to fall back on, so the experience is 0.
    quest.exps.clear();
    EXPECT_EQ(quest.GetInfo(0, 2).exp, 0);

    QuestsController controller;
    // Only two quests are present, so asking for the scroll kind finds nothing and gives an info
    // with an empty tag instead of reading past the list.
    controller.quests = {Quest{}, quest};
    EXPECT_EQ(controller.GetQuestInfo(Quest::Type::Units, 1, 1).level, 20);
    EXPECT_EQ(controller.GetQuestInfo(Quest::Type::Gold, 0, 0).tag, "QuestGold");
    EXPECT_TRUE(controller.GetQuestInfo(Quest::Type::Scroll, 0, 0).tag.empty()) << "no such quest";
}

TEST_F(QuestsControllerTest, AVillageQuestIsCompletedWithWhatItsInfoAsks)
{
    QuestsController controller;
    ASSERT_TRUE(controller.Load());
    auto* holder = platform::Node::Create("Holder")->AddComponent<gamedata::ScenarioResources>();
    auto* provider = platform::Node::Create("Provider")->AddComponent<gamedata::PlayerDataProvider>();
    provider->Init(holder);
    // A reference into the holder's record, which the provider was initialised with, so each
    // change below is seen by the next check without another Init.
    gamedata::ScenarioData::Player& player = holder->scenarioData.player;
    // A level-2 village asking for the catalogue's second creature kind.
    const adventure::QuestInfo units = controller.GetQuestInfo(Quest::Type::Units, 1, 2);
    const auto kind = static_cast<gamedata::Creature::Kind>(units.option);
    // Exactly the amount asked for, the smallest army that should pass.
    player.squads = {{kind, units.level}, {gamedata::Creature::Kind::Peasant, 1}, {}, {}, {}};
    EXPECT_TRUE(provider->CheckIsQuestCompletable(units));
    // One creature short is refused, and the lone peasant in the second slot does not make up the
    // difference.
    player.squads[0].amount = units.level - 1;
    EXPECT_FALSE(provider->CheckIsQuestCompletable(units));

    const adventure::QuestInfo gold = controller.GetQuestInfo(Quest::Type::Gold, 0, 4);
    // The same boundary for money: the exact sum is enough and one coin less is not.
    player.money = gold.level;
    EXPECT_TRUE(provider->CheckIsQuestCompletable(gold));
    player.money = gold.level - 1;
    EXPECT_FALSE(provider->CheckIsQuestCompletable(gold));
    EXPECT_GT(gold.exp, controller.GetQuestInfo(Quest::Type::Gold, 0, 0).exp) << "a richer village pays more";
}

TEST_F(QuestsControllerTest, EveryMemberAtAnExtremeIsRefusedNamingItOrLiesInItsRange)
{
    testing_support::ExpectEveryExtremeAnswered(QuestsController::ASSET, QuestsController::ASSET,
                                                [](const platform::json::Document& table) {
                                                    // A new list for each altered table, so quests read
                                                    // from one cannot be mistaken for the result of
                                                    // another.
                                                    std::vector<Quest> out;
                                                    return QuestsController::FromJson(table, out);
                                                });
}

TEST_F(QuestsControllerTest, BrokenCataloguesNameTheField)
{
    struct Case
    {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        const char* field;
    };
    // Each edit breaks one rule: three kinds in fixed order, five levels and five exps per quest,
    // known creature kinds, and at least one scroll to ask for. Swapping the first two quests is
    // reported at quests[0].type, the first place where the order fails.
    const Case cases[] = {
        {"a kind missing", [](nlohmann::json& t) { t["quests"].erase(2); }, "quests"},
        {"kinds out of order", [](nlohmann::json& t) { std::swap(t["quests"][0], t["quests"][1]); }, "quests[0].type"},
        {"four levels", [](nlohmann::json& t) { t["quests"][1]["levels"].erase(4); }, "quests[1].levels"},
        {"six exps", [](nlohmann::json& t) { t["quests"][2]["exps"].push_back(9); }, "quests[2].exps"},
        {"unknown creature", [](nlohmann::json& t) { t["quests"][1]["options"].push_back(99); }, "quests[1].options"},
        {"no scrolls", [](nlohmann::json& t) { t["quests"][2]["options"] = nlohmann::json::array(); },
         "quests[2].options"},
    };
    for (const Case& c : cases) {
        nlohmann::json tree = Shipped();
        c.edit(tree);
        std::vector<Quest> out;
        const platform::LoadResult result = Read(tree, out);
        EXPECT_FALSE(result) << c.what;
        EXPECT_TRUE(result.Mentions(std::string("data/quests: ") + c.field)) << c.what << ": " << result.ToString();
        // A refused catalogue must leave the output empty, so a caller never sees the quests that
        // were read before the bad field.
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

} // namespace
