/*
 * Checks how map templates, JSON descriptions of a square world and the bordered blocks in it, are
 * loaded, refused and positioned. Authored templates go through Load by name, while hand-written
 * and generated JSON is parsed first and given straight to FromJson, which has to leave its size
 * and block targets alone when it refuses. Refusals are compared with the whole message, so a
 * change of wording or field path shows up here. ManyBlocks supplies the inputs on both sides of
 * the block limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TableExtremes.h"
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
    // Only these three names are required; further templates may be added and are then covered by
    // the loop below.
    for (const char* expected : {"small", "medium", "large"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        MapTemplate* t = Template();
        ASSERT_TRUE(t->Load(name));
        for (size_t i = 0; i < t->blocks.size(); ++i) {
            const auto& a = t->blocks[i];
            // The square compared is the bordered one: a block of size 32 and border 2 has side 32
            // + 2 * 2 = 36. Each block is tested against the earlier ones only, which covers every
            // pair once.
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
    EXPECT_EQ(large->blocks.size(), 13u);
}

// A template of count blocks of side 8 (size 4, border 2) in rows of 64, inside a world of the given size.
std::string ManyBlocks(int32_t worldSize, size_t count)
{
    std::string text = "{\"size\": " + std::to_string(worldSize) + ", \"blocks\": [";
    // With i = 65 the position is x = 65 % 64 * 8 = 8 and y = 65 / 64 * 8 = 8. The squares are 8
    // wide and 8 apart, so they touch without sharing a cell.
    for (size_t i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string("{\"x\": ") + std::to_string(i % 64 * 8) +
                ", \"y\": " + std::to_string(i / 64 * 8) + ", \"size\": 4, \"border\": 2}";
    return text + "]}";
}

TEST_F(MapTemplateTest, BrokenTemplatesAreRefusedNamingTheFileAndField)
{
    // A span is reported inclusively: x = 70 with side 36 ends at 70 + 36 - 1 = 105. For x =
    // 2147483647 and side 32 + 2 * 50 = 132 the end is 2147483778, beyond int32_t, so the sum must
    // be formed in a wider type. In the three-block case the last square starts at (35, 35) and
    // shares cells with both others, yet blocks[0] is the one named. With 200000 blocks many rows
    // also lie outside the world, but the count is what gets reported.
    const struct
    {
        std::string json;
        const char* message;
    } cases[] = {
        {R"([1, 2])", "maps/t.json: expected an object"},
        {R"({"blocks": []})", "maps/t.json: size: missing"},
        {R"({"size": 0, "blocks": []})", "maps/t.json: size: 0 is outside 1..512"},
        {R"({"size": 2147483647, "blocks": [{"x": 0, "y": 0, "size": 4, "border": 2}]})",
         "maps/t.json: size: 2147483647 is outside 1..512"},
        {R"({"size": 16384, "blocks": [{"x": 0, "y": 0, "size": 4, "border": 2}]})",
         "maps/t.json: size: 16384 is outside 1..512"},
        {R"({"size": 100, "blocks": []})", "maps/t.json: blocks: a template needs at least one block"},
        {R"({"size": 100})", "maps/t.json: blocks: missing"},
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
        {R"({"size": 100, "blocks": [{"x": 2147483647, "y": 0, "size": 32, "border": 50}]})",
         "maps/t.json: blocks[0].x: the block spans columns 2147483647 to 2147483778, outside the world of size 100"},
        {R"({"size": 100, "blocks": [{"x": 0, "y": 0, "size": 32, "border": 2147483647}]})",
         "maps/t.json: blocks[0].border: 2147483647 is wider than the world of size 100"},
        {R"({"size": 100, "blocks": [{"x": 0, "y": 0, "size": 1073741824, "border": 2}]})",
         "maps/t.json: blocks[0].size: 1073741824 is larger than the world of size 100"},
        {R"({"size": 100, "blocks": [{"x": 0, "y": 0, "size": 32}]})", "maps/t.json: blocks[0].border: missing"},
        {R"({"size": 100, "blocks": [{"x": 0.5, "y": 0, "size": 32, "border": 2}]})",
         "maps/t.json: blocks[0].x: expected an integer"},
        // Bordered squares may touch but not share a cell.
        {R"({"size": 100, "blocks": [{"x": 0, "y": 0, "size": 32, "border": 2}, {"x": 36, "y": 0, "size": 32,
           "border": 2}, {"x": 35, "y": 35, "size": 32, "border": 2}]})",
         "maps/t.json: blocks[2]: overlaps blocks[0], borders included"},
        {R"({"size": 100, "blocks": [{"x": 10, "y": 10, "size": 16, "border": 2}, {"x": 0, "y": 0, "size": 64,
           "border": 2}]})",
         "maps/t.json: blocks[1]: overlaps blocks[0], borders included"},
        {ManyBlocks(512, 65), "maps/t.json: blocks: 65 blocks, at most 64"},
        {ManyBlocks(512, 200000), "maps/t.json: blocks: 200000 blocks, at most 64"},
    };
    for (const auto& c : cases) {
        // The trace is cut because the text with 200000 blocks would swamp a failure report.
        SCOPED_TRACE(c.json.substr(0, 200));
        platform::json::Document document;
        std::string parseError;
        // The text must be well-formed JSON, so that the refusal below comes from FromJson and not
        // from the parser.
        ASSERT_TRUE(document.Parse(c.json, parseError)) << parseError;
        // Recognisable starting values: neither 7 nor a single default block would survive if
        // FromJson wrote to its targets before finishing its checks.
        int32_t size = 7;
        std::vector<MapTemplate::Block> blocks(1);
        const platform::LoadResult result = MapTemplate::FromJson(document.root(), "maps/t.json", size, blocks);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.ToString(), c.message);
        EXPECT_EQ(size, 7); // a refused template leaves the target as it was
        EXPECT_EQ(blocks.size(), 1u);
    }
}

TEST_F(MapTemplateTest, EveryMemberAtAnExtremeIsRefusedNamingItOrLiesInItsRange)
{
    for (const std::string& name : MapTemplate::Names()) {
        const std::string source = "maps/" + name + ".json";
        testing_support::ExpectEveryExtremeAnswered("maps/" + name, source, [&](const platform::json::Document& table) {
            // Fresh targets for each call keep one altered table from influencing the answer to
            // the next.
            int32_t size = 0;
            std::vector<MapTemplate::Block> blocks;
            return MapTemplate::FromJson(table.root(), source, size, blocks);
        });
    }
}

// The accepted side of both limits at once: 64 blocks in a world of size 512. The last block
// starts at x = 63 * 8 = 504 and spans columns 504 to 511, the final column, while all of them lie
// in rows 0 to 7.
TEST_F(MapTemplateTest, SixtyFourTouchingBlocksFillTheLargestWorld)
{
    platform::json::Document document;
    std::string parseError;
    ASSERT_TRUE(document.Parse(ManyBlocks(512, 64), parseError)) << parseError;
    int32_t size = 0;
    std::vector<MapTemplate::Block> blocks;
    const platform::LoadResult result = MapTemplate::FromJson(document.root(), "maps/t.json", size, blocks);
    ASSERT_TRUE(result) << result.ToString();
    EXPECT_EQ(size, 512);
    EXPECT_EQ(blocks.size(), 64u);
}

TEST_F(MapTemplateTest, MissingTemplateIsRefusedNamingItsFileAndKeepsTheTemplate)
{
    MapTemplate* t = Template();
    t->size = 40;
    // Capturing starts before Load, so the check for no lines shows that the failure is reported
    // through the result alone and logging is left to the caller.
    platform::LogCapture log;
    const platform::LoadResult result = t->Load("no-such-map");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.errors()[0].source, "maps/no-such-map.json");
    EXPECT_TRUE(result.Mentions("missing")) << result.ToString();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(t->size, 40);
}

// World y points up while rows count down, hence the sign change: x = 3, y = 4 with half side 6
// gives (3 + 6, -(4 + 6)) = (9, -10). SetPosition rounds first and then takes the half side off,
// so 8.5 becomes 8 and x = 8 - 6 = 2, and -11.5 becomes -12 and y = 12 - 6 = 6.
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
