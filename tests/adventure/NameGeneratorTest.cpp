/*
 * Checks that the name generator deals each tag of its four tables once, in random order, and then
 * falls back to UNNAMED. A second test reads the shipped localisation data and makes sure that the
 * tags, the fallback included, have a text in both languages. Both tests loop over kTables, so a
 * table added there is covered by each of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "adventure/NameGenerator.h"
#include "platform/Json.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "tests/support/EngineFixture.h"

namespace {

using adventure::NameGenerator;

using Draw = std::string (NameGenerator::*)();

// Pairs a shared tag list with the member function that draws from it, so one loop can test each
// kind of name. The size is written out by hand, which makes a tag added or lost by accident fail
// the test.
struct Table
{
    const char* name;
    const std::vector<std::string>* tags;
    Draw draw;
    size_t size;
};

const Table kTables[] = {
    {"persons", &NameGenerator::persons, &NameGenerator::GetNameTag, 16},
    {"towns", &NameGenerator::towns, &NameGenerator::GetTownNameTag, 59},
    {"castles", &NameGenerator::castles, &NameGenerator::GetCastleNameTag, 20},
    {"citadels", &NameGenerator::citadels, &NameGenerator::GetCitadelNameTag, 6},
};

// The localisation table as far as these tests read it.
struct Localization
{
    struct Field
    {
        std::string tag;
        std::vector<std::string> values;
        template <class V> void fields(V& v)
        {
            v("tag", tag);
            v("values", values);
        }
    };
    struct Category
    {
        std::vector<Field> entries;
        // The JSON key is "fields", but the member is called entries because a class cannot have a
        // data member and a member function of the same name.
        template <class V> void fields(V& v) { v("fields", entries); }
    };
    std::vector<Category> categories;
    template <class V> void fields(V& v) { v("categories", categories); }
};

class NameGeneratorTest : public testing_support::EngineTest
{
};

TEST_F(NameGeneratorTest, EachTableDealsEveryTagOnceThenUnnamed)
{
    // The fixed seed makes the order repeatable. With a free seed the six citadels would come out
    // in table order once in 720 runs on average, and the check below would then fail.
    platform::Pcg32 random(3);
    platform::Random::ScopedSource source(random);
    NameGenerator names;
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.name);
        ASSERT_EQ(table.tags->size(), table.size);
        std::vector<std::string> dealt;
        for (size_t i = 0; i < table.size; ++i)
            dealt.push_back((names.*table.draw)());
        EXPECT_NE(dealt, *table.tags) << "dealt at random, not in table order";
        // Comparing sorted copies proves that each tag came out exactly once, whatever the order
        // was.
        std::sort(dealt.begin(), dealt.end());
        std::vector<std::string> expected = *table.tags;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dealt, expected);
        EXPECT_EQ((names.*table.draw)(), NameGenerator::UNNAMED);
    }
    // Each generator deals from its own copy.
    EXPECT_NE(NameGenerator().GetCitadelNameTag(), NameGenerator::UNNAMED);
}

TEST_F(NameGeneratorTest, EveryTagHasATextInBothLanguages)
{
    std::shared_ptr<const platform::json::Document> document;
    ASSERT_TRUE(platform::Resources::LoadJson("localization/LocalizatorData", document));
    Localization table;
    ASSERT_TRUE(platform::json::ReadValue(document->root(), table, "localization"));
    std::map<std::string, std::vector<std::string>> texts;
    for (const Localization::Category& category : table.categories)
        for (const Localization::Field& field : category.entries)
            texts[field.tag] = field.values;
    std::vector<std::string> tags = {NameGenerator::UNNAMED};
    for (const Table& names : kTables)
        tags.insert(tags.end(), names.tags->begin(), names.tags->end());
    // 16 + 59 + 20 + 6 = 101 names, plus the fallback tag.
    EXPECT_EQ(tags.size(), 102u);
    for (const std::string& tag : tags) {
        SCOPED_TRACE(tag);
        auto it = texts.find(tag);
        // This must stop the test, since the lines below dereference the iterator.
        ASSERT_NE(it, texts.end());
        ASSERT_EQ(it->second.size(), 2u);
        // In the first language the text of a name is the tag itself, so a renamed tag must be
        // changed in the data as well.
        EXPECT_EQ(it->second[0], tag);
        EXPECT_FALSE(it->second[1].empty());
    }
}

} // namespace
