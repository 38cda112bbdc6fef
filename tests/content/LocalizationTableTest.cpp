#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "content/FoundationResources.h"
#include "platform/Json.h"
#include "platform/Resources.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Tags whose text the code formats with one argument: only these may carry "{0}".
const std::set<std::string> kPlaceholderTags = {};

// Every literal tag handed to the localiser in the game's code.
std::set<std::string> TagsUsedInCode()
{
    const std::regex call(R"(GetTextByTag\(\s*"([^"]+)\")");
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
        ASSERT_NE(it, fields.end());
        ASSERT_EQ(it->second.size(), 1u) << "tags are unique across categories";
        const auto& values = it->second.front()->values;
        ASSERT_GE(values.size(), 2u);
        EXPECT_FALSE(values[0].empty());
        EXPECT_FALSE(values[1].empty());
    }
}

TEST_F(LocalizationTableTest, OnlyPlaceholderTagsCarryBracesAndNoTextBreaksItsLine)
{
    for (const auto& [tag, entries] : fields) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(entries.size(), 1u);
        for (const std::string& text : entries.front()->values) {
            EXPECT_EQ(text.find('#'), std::string::npos) << text;
            if (kPlaceholderTags.count(tag)) {
                EXPECT_NE(text.find("{0}"), std::string::npos) << text;
                std::string rest = text;
                rest.erase(rest.find("{0}"), 3);
                EXPECT_EQ(rest.find_first_of("{}"), std::string::npos) << text;
            } else {
                EXPECT_EQ(text.find_first_of("{}"), std::string::npos) << text;
            }
        }
    }
}

} // namespace
