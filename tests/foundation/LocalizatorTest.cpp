/*
 * Runs the localisation service inside the test engine, with a registered template that supplies a
 * small two-language table. Lookups go by tag through the static service, which takes its language
 * from Settings when it is made and then holds it itself. Settings and registrations both outlive
 * Engine::Reset, so a reset acts as a restart of the program in which the stored choice is read
 * again. The last tests need no service: they load the tables from JSON and check what is refused
 * and with which message.
 */
#include <gtest/gtest.h>

#include "foundation/Localizator.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TableExtremes.h"

using namespace foundation;
using platform::Node;
using platform::Settings;

namespace {

// Registers the template only, so a test can still change the settings or drop the registration
// before its first lookup makes the service.
class LocalizatorTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        platform::Resources::RegisterTemplate("Localizator", [] {
            Node* n = Node::Create("LocalizatorResource");
            auto* l = n->AddComponent<Localizator>();
            auto data = std::make_shared<LocalizatorData>();
            // The texts of a field stand in language order. "Week" has no entry at position 1,
            // while "Blank" has entries that are empty, and the lookup must tell these two apart.
            data->categories = {
                {"Battle", false, {{"Resist", false, {"Resist", "Сопротивление"}}, {"Week", false, {"Week"}}}},
                {"Menu", false, {{"Blank", false, {"", ""}}}},
            };
            l->data = data;
            // The ids 0 and 1 are also the positions of the texts in each field above.
            l->languages = {{"English", 0}, {"Russian", 1}};
            return n;
        });
    }
    void TearDown() override
    {
        // Registrations survive Engine::Reset, so they are dropped explicitly here, undoing SetUp
        // in reverse order.
        platform::Resources::ClearRegistrations();
        EngineTest::TearDown();
    }
    static std::string Text(const char* tag) { return Localizator::GetTextByTag(tag); }
};

TEST_F(LocalizatorTest, TextsAreLookedUpInTheStoredLanguage)
{
    struct Case
    {
        int stored;
        const char* tag;
        const char* shown;
    };
    const Case cases[] = {
        {0, "Resist", "Resist"},
        {1, "Resist", "Сопротивление"},
        // No text for the language: the tag shows.
        {1, "Week", "Week"},
        // An empty text stays empty.
        {1, "Blank", ""},
        {0, "NoSuchTag", "NoSuchTag"},
        {1, "NoSuchTag", "NoSuchTag"},
        // A stored id that no language has falls back to the default.
        {7, "Resist", "Resist"},
        {-1, "Resist", "Resist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + c.tag);
        // A running service keeps its language, so it has to go before each case. The id is then
        // stored ahead of the first lookup, which is when the new service reads it.
        platform::Engine::Reset();
        Settings().SetInt(Localizator::LANGUAGE_KEY, c.stored);
        EXPECT_EQ(Text(c.tag), c.shown);
        // The fallback is not written back.
        EXPECT_EQ(Settings().GetInt(Localizator::LANGUAGE_KEY), c.stored);
    }
}

// With nothing stored under the key, the language is 0 and the lookup works without any setup by
// the caller.
TEST_F(LocalizatorTest, FreshInstallReadsLanguageZero)
{
    EXPECT_EQ(Text("Resist"), "Resist");
    EXPECT_EQ(Localizator::Find()->language(), 0);
}

TEST_F(LocalizatorTest, ServiceIsMadeOnceAndSurvivesSceneLoads)
{
    Localizator* service = Localizator::Find();
    ASSERT_NE(service, nullptr);
    // The service sits on a node with its own name, not on the template's "LocalizatorResource"
    // node.
    EXPECT_EQ(service->node()->name(), "Localizator");
    platform::SceneManager::Register("Next", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Next");
    platform::Engine::Step();
    EXPECT_EQ(Localizator::Find(), service);
    // The pointer check alone would miss a second copy made by the scene load; counting all of
    // them does not.
    EXPECT_EQ(platform::FindAll<Localizator>().size(), 1u);
}

TEST_F(LocalizatorTest, SetLanguageSwitchesAndStoresOnlyOfferedNewIds)
{
    Localizator* service = Localizator::Find();
    // Language 0 is already in use, so the call reports no change and must not create the key
    // either.
    EXPECT_FALSE(service->SetLanguage(0));
    EXPECT_FALSE(Settings().HasKey(Localizator::LANGUAGE_KEY));
    // Id 7 is not among the offered languages and is turned down, unlike in SetLocation.
    EXPECT_FALSE(service->SetLanguage(7));
    EXPECT_TRUE(service->SetLanguage(1));
    EXPECT_EQ(Text("Resist"), "Сопротивление");
    EXPECT_EQ(Settings().GetInt(Localizator::LANGUAGE_KEY), 1);
    // With the key removed, a repeated write would become visible. The second SetLanguage(1) is
    // compared with the language the service holds, not with the setting, so it returns false and
    // the key stays absent.
    Settings().DeleteKey(Localizator::LANGUAGE_KEY);
    EXPECT_FALSE(service->SetLanguage(1));
    EXPECT_FALSE(Settings().HasKey(Localizator::LANGUAGE_KEY));
}

TEST_F(LocalizatorTest, NextRunStartsInTheChosenLanguage)
{
    Localizator::Find()->SetLanguage(1);
    // The reset discards the service, which leaves the stored id as the only carrier of the
    // choice.
    platform::Engine::Reset();
    EXPECT_EQ(Text("Resist"), "Сопротивление");
}

TEST_F(LocalizatorTest, SetLocationSwitchesWithoutStoringOrChecking)
{
    Localizator::SetLocation(1);
    EXPECT_EQ(Text("Resist"), "Сопротивление");
    EXPECT_FALSE(Settings().HasKey(Localizator::LANGUAGE_KEY));
    // An id outside the list is accepted here, and the lookup must cope with it without indexing
    // the texts at -3.
    Localizator::SetLocation(-3);
    EXPECT_EQ(Text("Resist"), "Resist");
}

TEST_F(LocalizatorTest, WithoutTheResourceTagsShowThemselvesAndThisIsLoggedOnce)
{
    platform::Resources::ClearRegistrations();
    // The registration goes first and the reset second, so that the next lookup has to look for
    // the resource again and finds none.
    platform::Engine::Reset();
    platform::LogCapture log;
    EXPECT_EQ(Text("Resist"), "Resist");
    EXPECT_EQ(Text("Week"), "Week");
    // Two lookups ran, yet the whole log is one line: the failure is remembered, not reported per
    // text.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Localizator: no resource \"Localizator\"; texts show their tags"});
}

// "Resist" has two texts and "Week" one, so only the latter is listed, written as category->tag.
TEST_F(LocalizatorTest, EditorCheckListsFieldsMissingALanguage)
{
    platform::LogCapture log;
    LocalizatorData data;
    data.categories = {{"Battle", false, {{"Resist", false, {"Resist", "Сопротивление"}}, {"Week", false, {"Week"}}}}};
    data.CheckMissingFields();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Battle->Week"});
}

// The helper hands each table it prepares to the callback, which loads it into a fresh object so
// that no load sees the results of an earlier one.
TEST_F(LocalizatorTest, EveryMemberAtAnExtremeIsRefusedNamingItOrLiesInItsRange)
{
    const std::string texts = "localization/LocalizatorData";
    testing_support::ExpectEveryExtremeAnswered(texts, texts, [&](const platform::json::Document& table) {
        LocalizatorData out;
        return LocalizatorData::FromJson(table.root(), texts, out);
    });
    const std::string languages = "localization/Localizator";
    testing_support::ExpectEveryExtremeAnswered(languages, languages, [&](const platform::json::Document& table) {
        LocalizatorResource out;
        return LocalizatorResource::FromJson(table.root(), languages, out);
    });
}

TEST_F(LocalizatorTest, ATextWithoutItsTagOrWithAnotherTextsTagIsRefused)
{
    // An empty and a null tag count as present but unset, while an absent one is "missing". A
    // repeated tag is reported at its second use, hence fields[1].
    struct Case
    {
        const char* what;
        const char* fields;
        const char* expected;
    };
    const Case cases[] = {
        {"an empty tag", R"([{"tag": "", "values": ["a", "b"]}])",
         "localization/T: categories[0].fields[0].tag: must be set"},
        {"a null tag", R"([{"tag": null, "values": ["a", "b"]}])",
         "localization/T: categories[0].fields[0].tag: must be set"},
        {"no tag", R"([{"values": ["a", "b"]}])", "localization/T: categories[0].fields[0].tag: missing"},
        {"a tag twice", R"([{"tag": "A", "values": ["a"]}, {"tag": "A", "values": ["b"]}])",
         "localization/T: categories[0].fields[1].tag: \"A\" is used twice"},
    };
    for (const Case& c : cases) {
        platform::json::Document document;
        std::string error;
        // The fields are spliced into a single category, which is why the expected paths begin
        // with categories[0]. Parsing must succeed, since the cases concern the checks made on
        // well-formed JSON.
        ASSERT_TRUE(
            document.Parse(std::string(R"({"categories": [{"name": "C", "fields": )") + c.fields + "}]}", error))
            << error;
        LocalizatorData out;
        // One category is put in beforehand so that a refused load which emptied the list would
        // show.
        out.categories.resize(1);
        const platform::LoadResult result = LocalizatorData::FromJson(document.root(), "localization/T", out);
        EXPECT_TRUE(result.Mentions(c.expected)) << c.what << ": " << result.ToString();
        EXPECT_EQ(out.categories.size(), 1u) << c.what << ": a refused table leaves the texts as they were";
    }
}

} // namespace
