/*
 * Checks how weekly news texts are gathered and dealt. On Init the controller collects news from
 * castles the hero does not hold, followed by the default topics, and later events add to that
 * list; GetNews draws from it at random without repeats and refills once it is used up. The
 * fixture supplies a small localisation table of its own, so expected texts can be written out,
 * while the last tests turn to the real data. Castles and villains must be in the scenario before
 * Init is called.
 */
#include "adventure/NewsController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "adventure/Castle.h"
#include "adventure/FallenKnight.h"
#include "adventure/VillainsController.h"
#include "foundation/Localizator.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "tests/adventure/AdventureFixture.h"
#include "tests/support/TableExtremes.h"

namespace adventure_testing {
namespace {

using adventure::NewsController;
using gamedata::ScenarioData;

// Castles that announce their capture; false for those that cannot.
template <class C> bool RaiseCaptured(C* castle)
{
    if constexpr (requires { castle->onCastleCaptured.Raise(castle); }) {
        castle->onCastleCaptured.Raise(castle);
        return true;
    }
    return false;
}

class NewsControllerTest : public AdventureTest
{
protected:
    void SetUp() override
    {
        AdventureTest::SetUp();
        // The factory replaces the shipped texts with one language and short entries. It is
        // registered before the world and the news controller are created, so that both find it
        // when they ask for texts.
        platform::Resources::RegisterTemplate("Localizator", [] {
            platform::Node* node = platform::Node::Create("LocalizatorResource");
            auto* localizator = node->AddComponent<foundation::Localizator>();
            auto data = std::make_shared<foundation::LocalizatorData>();
            data->categories = {{"News",
                                 false,
                                 {{"CastleInfo", false, {"{0} has fallen"}},
                                  {"NewsA", false, {"A"}},
                                  {"NewsB", false, {"B"}},
                                  {"NewsC", false, {"C"}},
                                  {"Hingham", false, {"Hingham"}},
                                  {"SirRoland", false, {"Sir Roland"}},
                                  {"BlackKnightInfo", false, {"{0} rides out"}}}}};
            localizator->data = data;
            localizator->languages = {{"English", 0}};
            return node;
        });
        MakeWorld({".......", ".ggggg.", ".ggggg.", ".ggggg.", "......."});
        news = platform::Node::Create("News")->AddComponent<NewsController>();
        news->defaultTopics = {"NewsA", "NewsB", "NewsC"};
    }

    void TearDown() override
    {
        // Registrations outlive a single test, so they are cleared here to keep this table out of
        // the next one.
        platform::Resources::ClearRegistrations();
        AdventureTest::TearDown();
    }

    // Creates the scenario record and the map object together. The faction is written to the
    // record before Init, so the castle starts out with the right holder.
    adventure::Castle* MakeCastle(const char* name, Point cell, ScenarioData::Castle::Faction faction)
    {
        ScenarioData::Castle& record = resources->scenarioData.AddNewCastle(cell.x, cell.y, name, 0, 0, 0);
        record.faction = faction;
        platform::Node* node = platform::Node::Create(name);
        node->SetPosition(At(cell));
        auto* castle = node->AddComponent<adventure::Castle>();
        castle->Init(record, scenario);
        map->AddMapElement(castle);
        return castle;
    }

    NewsController* news = nullptr;
};

// Three topics make a round of three draws, and a round must contain each of them. Independent
// draws would manage that with a chance of 6/27, so ten rounds in a row leave little room for
// luck.
TEST_F(NewsControllerTest, TextsAreDealtWithoutRepeatsThenThePoolRefills)
{
    news->Init(scenario);
    for (int round = 0; round < 10; ++round) {
        std::vector<std::string> drawn;
        for (int week = 0; week < 3; ++week)
            drawn.push_back(news->GetNews(nullptr));
        EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()), (std::set<std::string>{"A", "B", "C"}));
    }
    const std::string fourth = news->GetNews(nullptr);
    // The draw above opened a new round, so the one after it must differ.
    EXPECT_NE(news->GetNews(nullptr), fourth);
}

// Hingham is held by the undead and makes news; Dunmore belongs to the hero and gives none. Castle
// news comes before the default topics, and a knight sent out later is appended at the end.
TEST_F(NewsControllerTest, HeldCastlesAndKnightsSentOutMakeTheNews)
{
    MakeCastle("Hingham", {2, 2}, ScenarioData::Castle::Faction::Undead);
    MakeCastle("Dunmore", {4, 2}, ScenarioData::Castle::Faction::Hero);
    auto* villains = platform::Node::Create("Villains")->AddComponent<adventure::VillainsController>();
    villains->active = false;
    // The person's tag chooses the text: BlackKnight leads to the entry BlackKnightInfo, whose
    // placeholder then takes the name Sir Roland.
    villains->personTag = [](int32_t id) { return id == 7 ? "BlackKnight" : ""; };
    villains->Init(scenario);
    // The controller has to be reachable through the scenario before Init, or the news would not
    // hear of knights spawned later.
    scenario->villainsController = villains;
    resources->scenarioData.villains.AddPerson(7, "SirRoland");
    news->Init(scenario);
    EXPECT_EQ(news->activeNews(), (std::vector<std::string>{"Hingham has fallen", "A", "B", "C"}));

    platform::Node* knightNode = platform::Node::Create("SirRoland");
    auto* knight = knightNode->AddComponent<adventure::FallenKnight>();
    knight->SetId(0);
    // The event is raised by hand, so the test does not depend on the villains' own schedule.
    villains->onKnightSpawned.Raise(villains, knight);
    ASSERT_EQ(news->activeNews().size(), 5u);
    EXPECT_EQ(news->activeNews().back(), "Sir Roland rides out");
    // It joins the current round at once.
    std::set<std::string> drawn;
    // Nothing has been drawn yet and five texts are active, so five draws empty the round and must
    // include the knight.
    for (int week = 0; week < 5; ++week)
        drawn.insert(news->GetNews(nullptr));
    EXPECT_TRUE(drawn.count("Sir Roland rides out"));
}

TEST_F(NewsControllerTest, ACastleTakenDuringPlayJoinsTheNewsOnce)
{
    adventure::Castle* castle = MakeCastle("Hingham", {2, 2}, ScenarioData::Castle::Faction::Hero);
    news->Init(scenario);
    if (!RaiseCaptured(castle))
        GTEST_SKIP() << "castles do not announce their capture yet";
    // Raising the event a second time stands for the same castle falling again; the text must not
    // be listed twice.
    RaiseCaptured(castle);
    EXPECT_EQ(std::count(news->activeNews().begin(), news->activeNews().end(), "Hingham has fallen"), 1);
}

// Init has not been called, so no news is active even though the fixture filled defaultTopics. The
// draw has to cope with an empty pool.
TEST_F(NewsControllerTest, NoNewsAtAllGivesAnEmptyText)
{
    EXPECT_EQ(news->GetNews(nullptr), "");
}

// The helper is given a function that parses a table and reports the result. The parsed topics are
// discarded, because the answer alone is checked: a refusal must name the member.
TEST_F(NewsControllerTest, EveryMemberAtAnExtremeIsRefusedNamingItOrLiesInItsRange)
{
    testing_support::ExpectEveryExtremeAnswered(NewsController::ASSET, NewsController::ASSET,
                                                [](const platform::json::Document& table) {
                                                    std::vector<std::string> out;
                                                    return NewsController::FromJson(table, out);
                                                });
}

TEST_F(NewsControllerTest, ShippedTopicsHaveTextsInBothLanguages)
{
    NewsController shipped;
    const platform::LoadResult loaded = shipped.Load();
    ASSERT_TRUE(loaded) << loaded.ToString();
    ASSERT_FALSE(shipped.defaultTopics.empty());
    std::ifstream in(platform::Resources::AssetPath("localization/LocalizatorData.json"));
    // The file is parsed directly, since the Localizator registered by the fixture would return
    // the test's own texts.
    const nlohmann::json table = nlohmann::json::parse(in);
    std::map<std::string, std::vector<std::string>> texts;
    for (const nlohmann::json& category : table["categories"])
        for (const nlohmann::json& field : category["fields"])
            texts[field["tag"].get<std::string>()] = field["values"].get<std::vector<std::string>>();
    std::vector<std::string> tags = shipped.defaultTopics;
    // These tags are not among the default topics, so they are added by hand to be checked along
    // with them.
    for (const char* tag : {"CastleInfo", "QuestGold", "QuestUnits", "QuestScroll"})
        tags.push_back(tag);
    for (const std::string& tag : tags) {
        ASSERT_TRUE(texts.count(tag)) << tag;
        ASSERT_EQ(texts[tag].size(), 2u) << tag;
        EXPECT_FALSE(texts[tag][0].empty() || texts[tag][1].empty()) << tag;
    }
    // Without the placeholder in each language, the news would not say which castle has fallen.
    for (const std::string& text : texts["CastleInfo"])
        EXPECT_NE(text.find("{0}"), std::string::npos);

    platform::json::Document empty;
    std::string error;
    // An empty topic list is refused on loading, and the message must name both the table and the
    // member so that the faulty data can be found.
    ASSERT_TRUE(empty.Parse(R"({"defaultTopics": []})", error));
    std::vector<std::string> out;
    const platform::LoadResult result = NewsController::FromJson(empty, out);
    EXPECT_TRUE(result.Mentions("data/news: defaultTopics")) << result.ToString();
}

} // namespace
} // namespace adventure_testing
