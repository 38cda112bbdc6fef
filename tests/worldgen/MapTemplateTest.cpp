#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"
#include "platform/Node.h"
#include "tests/support/EngineFixture.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/WorldGenerator.h"

using worldgen::MapTemplate;

namespace {

class MapTemplateTest : public testing_support::EngineTest
{
protected:
    MapTemplate* Template() { return platform::Node::Create("Template")->AddComponent<MapTemplate>(); }
};

TEST_F(MapTemplateTest, AuthoredTemplatesLoadWithBlocksApartAndInsideTheWorld)
{
    const std::vector<std::string> names = MapTemplate::Names();
    for (const char* expected : {"small", "medium", "large"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        MapTemplate* t = Template();
        ASSERT_TRUE(t->Load(name));
        for (size_t i = 0; i < t->blocks.size(); ++i) {
            const auto& a = t->blocks[i];
            const worldgen::WorldGenerator::Block wa(a.x, a.y, a.size + 2 * a.border);
            for (size_t j = 0; j < i; ++j) {
                const auto& b = t->blocks[j];
                EXPECT_FALSE(wa.Overlaps(worldgen::WorldGenerator::Block(b.x, b.y, b.size + 2 * b.border)))
                    << "blocks " << j << " and " << i;
            }
        }
    }
    MapTemplate* large = Template();
    ASSERT_TRUE(large->Load("large"));
    EXPECT_EQ(large->size, 256);
    EXPECT_EQ(large->blocks.size(), 9u);
}

TEST_F(MapTemplateTest, BrokenTemplatesAreRefusedNamingTheFileAndField)
{
    const struct
    {
        const char* json;
        const char* message;
    } cases[] = {
        {R"([1, 2])", "maps/t.json: not a JSON object"},
        {R"({"blocks": []})", "maps/t.json: size: missing or not an integer"},
        {R"({"size": 0, "blocks": []})", "maps/t.json: size: 0 is not positive"},
        {R"({"size": 100, "blocks": []})", "maps/t.json: blocks: a template needs at least one block"},
        {R"({"size": 100})", "maps/t.json: blocks: a template needs at least one block"},
        {R"({"size": 100, "blocks": [{"x": 0, "y": 0, "size": 50, "border": 2}]})",
         "maps/t.json: blocks[0].size: 50 is not a power of two of at least 4"},
        {R"({"size": 100, "blocks": [{"x": 0, "y": 0, "size": 2, "border": 2}]})",
         "maps/t.json: blocks[0].size: 2 is not a power of two of at least 4"},
        {R"({"size": 100, "blocks": [{"x": 0, "y": 0, "size": 32, "border": 1}]})",
         "maps/t.json: blocks[0].border: 1 is below 2"},
        {R"({"size": 100, "blocks": [{"x": 0, "y": 0, "size": 32, "border": 2}, {"x": 70, "y": 0, "size": 32,
           "border": 2}]})",
         "maps/t.json: blocks[1].x: the block spans columns 70 to 105, outside the world of size 100"},
        {R"({"size": 100, "blocks": [{"x": 0, "y": -1, "size": 32, "border": 2}]})",
         "maps/t.json: blocks[0].y: the block spans rows -1 to 34, outside the world of size 100"},
        {R"({"size": 100, "blocks": [{"x": 0, "y": 0, "size": 32}]})",
         "maps/t.json: blocks[0].border: missing or not an integer"},
        {R"({"size": 100, "blocks": [{"x": 0.5, "y": 0, "size": 32, "border": 2}]})",
         "maps/t.json: blocks[0].x: missing or not an integer"},
    };
    for (const auto& c : cases) {
        int32_t size = 7;
        std::vector<MapTemplate::Block> blocks(1);
        std::string error;
        EXPECT_FALSE(MapTemplate::FromJson(nlohmann::json::parse(c.json), "maps/t.json", size, blocks, error))
            << c.json;
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(size, 7); // a refused template leaves the target as it was
        EXPECT_EQ(blocks.size(), 1u);
    }
}

TEST_F(MapTemplateTest, MissingTemplateLogsOnceAndKeepsTheTemplate)
{
    MapTemplate* t = Template();
    t->size = 40;
    platform::LogCapture log;
    std::string error;
    EXPECT_FALSE(t->Load("no-such-map", &error));
    EXPECT_EQ(error, "maps/no-such-map.json: missing or not valid JSON");
    EXPECT_EQ(log.Count("maps/no-such-map.json"), 1);
    EXPECT_EQ(t->size, 40);
}

TEST_F(MapTemplateTest, BlockPositionIsItsCentreRoundedHalfToEven)
{
    MapTemplate::Block block;
    block.x = 3;
    block.y = 4;
    block.size = 8;
    block.border = 2; // side 12, half 6
    EXPECT_EQ(block.position(), platform::Vector3(9, -10, 0));
    block.SetPosition({9.5f, -10.5f, 0}); // 9.5 rounds to 10, -10.5 to -10
    EXPECT_EQ(block.x, 4);
    EXPECT_EQ(block.y, 4);
    block.SetPosition({8.5f, -11.5f, 0}); // 8, -12
    EXPECT_EQ(block.x, 2);
    EXPECT_EQ(block.y, 6);
}

} // namespace
