#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/FoundationResources.h"
#include "platform/Json.h"
#include "platform/Resources.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Every literal tag handed to the localiser in the game's code, or only those whose text is handed straight to
// platform::Format.
std::set<std::string> TagsUsedInCode(bool formattedOnly = false)
{
    const std::regex call(formattedOnly ? R"(Format\(\s*(?:\w+::)*GetTextByTag\(\s*"([^"]+)\")"
                                        : R"(GetTextByTag\(\s*"([^"]+)\")");
    std::set<std::string> tags;
    for (const char* folder : {"foundation", "ui", "grid", "worldgen", "gamedata", "worldmap", "adventure", "battle",
                               "screens", "content"}) {
        const fs::path dir = fs::path(GAME_SOURCE_DIR) / folder;
        if (!fs::exists(dir))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
                tags.insert((*it)[1].str());
        }
    }
    return tags;
}

// Tags named by the content: the language names of the localiser resource.
std::set<std::string> TagsUsedInContent()
{
    std::set<std::string> tags;
    std::shared_ptr<const platform::json::Document> resource;
    if (platform::Resources::LoadJson("localization/Localizator", resource)) {
        platform::json::Value languages;
        if (resource->root().Find("languages", languages))
            for (const platform::json::Value language : languages)
                if (platform::json::Value tag; language.Find("tag", tag))
                    tags.insert(std::string(tag.GetString()));
    }
    return tags;
}

class LocalizationTableTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        data = content::LoadLocalizatorData("localization/LocalizatorData");
        ASSERT_NE(data, nullptr);
        for (const auto& category : data->categories)
            for (const auto& field : category.fields)
                fields[field.tag].push_back(&field);
    }
    std::shared_ptr<const foundation::LocalizatorData> data;
    std::map<std::string, std::vector<const foundation::LocalizatorData::Field*>> fields;
};

TEST_F(LocalizationTableTest, EveryTagInUseHasOneEntryInBothLanguages)
{
    std::set<std::string> used = TagsUsedInCode();
    ASSERT_TRUE(used.count("Resist")) << "the scan of the code found nothing";
    const std::set<std::string> content = TagsUsedInContent();
    ASSERT_FALSE(content.empty());
    used.insert(content.begin(), content.end());
    for (const std::string& tag : used) {
        SCOPED_TRACE(tag);
        auto it = fields.find(tag);
        if (it == fields.end()) {
            ADD_FAILURE() << "no entry";
            continue;
        }
        ASSERT_EQ(it->second.size(), 1u) << "tags are unique across categories";
        const auto& values = it->second.front()->values;
        ASSERT_GE(values.size(), 2u);
        EXPECT_FALSE(values[0].empty());
        EXPECT_FALSE(values[1].empty());
    }
}

// What is wrong with one tag's texts. Placeholders are {0} to {n-1}, each language has the same ones (a translation
// may reorder them), and a text has them exactly when the code formats it; no other brace, and no '#', which
// breaks a line of the table's source format.
std::vector<std::string> TextProblems(const std::vector<std::string>& texts, bool formatted)
{
    std::vector<std::string> problems;
    std::optional<std::set<int>> first;
    for (size_t language = 0; language < texts.size(); ++language) {
        const std::string& text = texts[language];
        const std::string where = "language " + std::to_string(language) + " \"" + text + "\": ";
        if (text.find('#') != std::string::npos)
            problems.push_back(where + "'#' breaks the line");
        std::set<int> placeholders;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '{' && text[i] != '}')
                continue;
            const size_t close = text.find('}', i);
            const std::string inside =
                text[i] == '{' && close != std::string::npos ? text.substr(i + 1, close - i - 1) : std::string();
            if (inside.empty() || inside.size() > 2 || inside.find_first_not_of("0123456789") != std::string::npos) {
                problems.push_back(where + "a brace that is no placeholder");
                continue;
            }
            placeholders.insert(std::stoi(inside));
            i = close;
        }
        if (!placeholders.empty() && *placeholders.rbegin() != static_cast<int>(placeholders.size()) - 1)
            problems.push_back(where + "placeholders must be {0} to {n-1}");
        if (formatted && placeholders.empty())
            problems.push_back(where + "the code formats this text but it has no placeholder");
        if (!formatted && !placeholders.empty())
            problems.push_back(where + "a placeholder in a text the code does not format");
        if (!first)
            first = placeholders;
        else if (placeholders != *first)
            problems.push_back(where + "other placeholders than language 0");
    }
    return problems;
}

TEST(LocalizationTextRules, PlaceholdersAndBracesAreCheckedInEveryLanguage)
{
    struct Case
    {
        std::vector<std::string> texts;
        bool formatted;
        const char* problem; // nullptr: the texts are good
    };
    const Case cases[] = {
        {{"Day {0}", "День {0}"}, true, nullptr},
        {{"{0} of {1}", "{1} из {0}"}, true, nullptr},
        {{"Rate the game", "Оцените игру"}, false, nullptr},
        {{"Day {0}", "День"}, true, "language 1 \"День\": the code formats this text but it has no placeholder"},
        {{"{0} gold", "{0} золота за {1}"},
         true,
         "language 1 \"{0} золота за {1}\": other placeholders than language 0"},
        {{"{0} gold", "{1} золота"}, true, "placeholders must be {0} to {n-1}"},
        {{"Week {0}", "Неделя {0}"}, false, "a placeholder in a text the code does not format"},
        {{"Resist", "Сопротивление"}, true, "the code formats this text but it has no placeholder"},
        {{"Day {0", "День {0}"}, true, "a brace that is no placeholder"},
        {{"Gold {x}", "Золото {x}"}, true, "a brace that is no placeholder"},
        {{"a } b", "а } б"}, false, "a brace that is no placeholder"},
        {{"Day {0}", "День {0} {0}"}, true, nullptr},
        {{"#1", "№1"}, false, "'#' breaks the line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.front() + " / " + c.texts.back());
        const std::vector<std::string> problems = TextProblems(c.texts, c.formatted);
        std::string all;
        for (const std::string& p : problems)
            all += p + "\n";
        if (!c.problem)
            EXPECT_TRUE(problems.empty()) << all;
        else
            EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    }
}

TEST_F(LocalizationTableTest, EveryTextKeepsThePlaceholderRules)
{
    const std::set<std::string> formatted = TagsUsedInCode(true);
    for (const auto& [tag, entries] : fields) {
        SCOPED_TRACE(tag);
        ASSERT_EQ(entries.size(), 1u);
        for (const std::string& problem : TextProblems(entries.front()->values, formatted.count(tag) > 0))
            ADD_FAILURE() << problem;
    }
    for (const std::string& tag : formatted)
        EXPECT_TRUE(fields.count(tag)) << tag << " is formatted by the code but has no entry";
}

} // namespace
