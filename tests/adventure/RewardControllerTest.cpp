/*
 * Checks what knights, dungeons and treasures hand out and how the reward tables are read. Load
 * fills the gold tables, scroll rate and map pieces, then Init prepares the rewards for a scenario
 * from what the player already holds, so tests set the player's map or artifacts before calling
 * it. Knight rewards use up a queue of map pieces, dungeons give artifacts until none are left and
 * then gold by level, and treasures roll between a scroll and gold.
 */
#include "adventure/RewardController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "gamedata/ItemsManager.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "tests/adventure/AdventureFixture.h"
#include "tests/support/TableExtremes.h"

namespace adventure_testing {
namespace {

using adventure::Reward;
using adventure::RewardController;

class RewardControllerTest : public AdventureTest
{
protected:
    // Loads the tables but leaves Init to each test, which first has to decide what the player
    // owns.
    void SetUp() override
    {
        AdventureTest::SetUp();
        MakeWorld({"....", ".gg.", "...."});
        items = platform::Node::Create("Items")->AddComponent<gamedata::ItemsManager>();
        // Three artifacts are few enough for a test to use up the whole supply: with one owned,
        // two dungeon rewards exhaust it.
        for (int32_t id : {10, 11, 12}) {
            auto artifact = std::make_shared<gamedata::Artifact>();
            artifact->id = id;
            items->artifacts.push_back(artifact);
        }
        // Only the number of scrolls matters here: it sets the range of the treasure's scroll
        // draw, 0 to 8, which the scripted random source must match.
        items->magicScrolls.resize(8);
        resources->itemsManager = items;
        rewards = platform::Node::Create("Rewards")->AddComponent<RewardController>();
        ASSERT_TRUE(rewards->Load());
    }

    static platform::LoadResult Read(const nlohmann::json& tree, RewardController& out)
    {
        platform::json::Document document;
        std::string error;
        EXPECT_TRUE(document.Parse(tree.dump(), error)) << error;
        return RewardController::FromJson(document, out);
    }

    gamedata::ItemsManager* items = nullptr;
    RewardController* rewards = nullptr;
};

TEST_F(RewardControllerTest, ShippedTablesCoverTheTwoByTwoTreasureMap)
{
    EXPECT_EQ(rewards->treasureMapPieces.size(), 4u);
    EXPECT_EQ(rewards->treasureMapPieces.back(), 3);
    EXPECT_EQ(rewards->goldsTable.size(), 10u);
    EXPECT_EQ(rewards->dungeonsGoldTable.size(), 5u);
}

TEST_F(RewardControllerTest, MapPiecesComeInARandomOrderWithTheCompletingOneLast)
{
    struct Case
    {
        std::vector<int32_t> held;
        size_t queued;
    };
    // The queue is the four shipped pieces less those held. Holding {2, 0} leaves 1 and 3, so two
    // are handed out; holding all four leaves nothing.
    const Case cases[] = {{{}, 4}, {{2, 0}, 2}, {{0, 1, 2}, 1}, {{0, 1, 2, 3}, 0}};
    for (const Case& c : cases) {
        player().map = c.held;
        rewards->Init(scenario);
        std::vector<int32_t> handed;
        // Takes rewards until one is not a map piece, which is how an exhausted queue shows
        // itself. The check for None after the loop proves that further calls stay empty and do
        // not start the queue again.
        for (Reward reward = rewards->GetKnightReward(); reward.type == Reward::Type::Map;
             reward = rewards->GetKnightReward())
            handed.push_back(reward.value);
        ASSERT_EQ(handed.size(), c.queued) << c.held.size();
        // The case with every piece held hands out nothing, and back() on an empty vector is
        // undefined.
        if (!handed.empty()) {
            EXPECT_EQ(handed.back(), 3);
        }
        for (int32_t piece : handed)
            EXPECT_EQ(std::count(c.held.begin(), c.held.end(), piece), 0) << piece;
        EXPECT_EQ(rewards->GetKnightReward().type, Reward::Type::None);
    }
    // The order is drawn anew at each start.
    player().map.clear();
    // Piece 3 is fixed at the end, so the other three can come in six orders. If these are equally
    // likely, ten starts all agree about once in ten million runs, so a failure here means the
    // order is not being shuffled.
    std::set<std::vector<int32_t>> orders;
    for (int start = 0; start < 10; ++start) {
        rewards->Init(scenario);
        orders.insert({rewards->availableMapsPieces().begin(), rewards->availableMapsPieces().end()});
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(RewardControllerTest, DungeonsGiveEachArtifactNotOwnedOnceThenGold)
{
    // Owning 11 leaves 10 and 12 to be found.
    player().artifacts = {11};
    rewards->Init(scenario);
    std::vector<int32_t> given;
    for (int i = 0; i < 2; ++i) {
        const Reward reward = rewards->GetDungeonReward(0);
        ASSERT_EQ(reward.type, Reward::Type::Artifact);
        given.push_back(reward.value);
    }
    // The artifacts may come in either order, so they are sorted before the comparison.
    std::sort(given.begin(), given.end());
    EXPECT_EQ(given, (std::vector<int32_t>{10, 12}));
    // Once the artifacts are gone the level picks a row of the five-row gold table, clamped at
    // both ends: 9 takes the last row, 1500, and -1 takes the first, 300.
    const std::pair<int32_t, int32_t> levels[] = {{0, 300}, {4, 1500}, {9, 1500}, {-1, 300}};
    for (const auto& [level, gold] : levels) {
        const Reward reward = rewards->GetDungeonReward(level);
        EXPECT_EQ(reward.type, Reward::Type::DungeonGold);
        EXPECT_EQ(reward.value, gold) << level;
    }
}

TEST_F(RewardControllerTest, TreasuresHoldAScrollBelowTheRateAndGoldOfTheirLevelAbove)
{
    // Init runs before the scripted source is installed because it shuffles the map pieces, and
    // those draws are not in the script.
    rewards->Init(scenario);
    platform::ScriptedRandom random;
    platform::Random::ScopedSource scoped(random);
    // A roll of 0.1 falls below the shipped scroll rate, so a second draw picks one of the eight
    // scrolls and its result, 6, becomes the reward's value. The 0.5 rolls below land above the
    // rate and lead to gold with no second draw.
    random.PushValue(0.1f);
    random.PushInt(0, 8, 6);
    const Reward scroll = rewards->GetTreasure(3);
    EXPECT_EQ(scroll.type, Reward::Type::Scroll);
    EXPECT_EQ(scroll.value, 6);
    // The gold table has ten rows, so level 12 is clamped to row 9 and gives the same 1500.
    const std::pair<int32_t, int32_t> levels[] = {{0, 150}, {3, 375}, {9, 1500}, {12, 1500}};
    for (const auto& [level, gold] : levels) {
        random.PushValue(0.5f);
        const Reward reward = rewards->GetTreasure(level);
        EXPECT_EQ(reward.type, Reward::Type::Gold);
        EXPECT_EQ(reward.value, gold) << level;
    }
    // The random gold treasure skips the scroll roll and draws only a row, here the last of the
    // ten.
    random.PushInt(0, 10, 9);
    EXPECT_EQ(rewards->GetRandomGoldTreasure().value, 1500);
    // Nothing left in the script proves that each roll was really asked for.
    EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(RewardControllerTest, EveryMemberAtAnExtremeIsRefusedNamingItOrLiesInItsRange)
{
    testing_support::ExpectEveryExtremeAnswered(
        RewardController::ASSET, RewardController::ASSET,
        [&](const platform::json::Document& table) { return RewardController::FromJson(table, *rewards); });
}

TEST_F(RewardControllerTest, BrokenTablesNameTheField)
{
    struct Case
    {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        const char* field;
    };
    // The rate is a probability and may not exceed 1. Map pieces must be numbered from 0 without
    // repeats or gaps, so three pieces have to be 0, 1 and 2: {0, 1, 1} repeats one and {0, 1, 3}
    // skips 2.
    const Case cases[] = {
        {"no gold", [](nlohmann::json& t) { t["goldsTable"] = nlohmann::json::array(); }, "goldsTable"},
        {"no dungeon gold", [](nlohmann::json& t) { t["dungeonsGoldTable"] = nlohmann::json::array(); },
         "dungeonsGoldTable"},
        {"rate above 1", [](nlohmann::json& t) { t["magicScrollsRate"] = 1.5; }, "magicScrollsRate"},
        {"a repeated piece",
         [](nlohmann::json& t) {
             t["treasureMapPieces"] = {0, 1, 1};
         },
         "treasureMapPieces"},
        {"a gap",
         [](nlohmann::json& t) {
             t["treasureMapPieces"] = {0, 1, 3};
         },
         "treasureMapPieces"},
    };
    for (const Case& c : cases) {
        std::ifstream in(platform::Resources::AssetPath(std::string(RewardController::ASSET) + ".json"));
        nlohmann::json tree = nlohmann::json::parse(in);
        c.edit(tree);
        // A new controller starts with empty tables, so the last check can tell that a refused
        // file stored no gold rows.
        RewardController out;
        const platform::LoadResult result = Read(tree, out);
        EXPECT_FALSE(result) << c.what;
        EXPECT_TRUE(result.Mentions(std::string("data/rewards: ") + c.field)) << c.what << ": " << result.ToString();
        EXPECT_TRUE(out.goldsTable.empty()) << c.what;
    }
}

} // namespace
} // namespace adventure_testing
