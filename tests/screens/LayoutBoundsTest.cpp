// A layout is read within bounds however its includes are put together: a layout that includes itself is refused,
// and one that multiplies what it includes stops at the node and include caps, each problem naming the file.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/LoadResult.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "screens/LayoutReader.h"
#include "screens/ScreensBuilder.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Points the asset root at a temporary folder for the length of a test, so an include resolves to
// what Write() put there; Read() then takes one of those files through the builder.
class LayoutBoundsTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // mkdtemp fills in the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/layout-bounds-XXXXXX";
        folder = mkdtemp(pattern);
        fs::create_directories(folder / "layouts");
        // Taken before the root is changed, as TearDown() has to put this one back.
        oldRoot = platform::Resources::assetRoot();
        platform::Resources::SetAssetRoot(folder.string());
    }
    void TearDown() override
    {
        platform::Resources::SetAssetRoot(oldRoot);
        fs::remove_all(folder);
        EngineTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) const
    {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a Read() that follows.
        std::ofstream(folder / "layouts" / (name + ".json")) << text;
    }
    // Reads the layout as the builder reads a screen's, and returns its problems and the nodes it made.
    platform::LoadResult Read(const std::string& name, size_t& nodes)
    {
        screens::ScreensBuilder b;
        b.MakeInterface();
        std::ifstream in(folder / "layouts" / (name + ".json"));
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        b.ReadScreenText<interfaces::MessageDialog>(text, "layouts/" + name, name);
        platform::LoadResult found;
        // The report hangs on the root, so its problems are taken out before the root is
        // destroyed; with no report the result stays empty.
        if (const auto* report = b.root()->GetComponent<screens::LayoutReport>())
            found.Add(report->problems);
        nodes = Count(b.root());
        platform::Destroy(b.root());
        return found;
    }
    // Counts the node itself and everything below it, so from the root the total includes nodes
    // that no layout asked for.
    static size_t Count(platform::Node* n)
    {
        size_t count = 1;
        for (int i = 0; i < n->childCount(); ++i)
            count += Count(n->child(i));
        return count;
    }
    // The source must match exactly and the words may stand anywhere in the message, but both in
    // the same error.
    static bool Names(const platform::LoadResult& result, const std::string& source, const std::string& words)
    {
        for (const platform::LoadError& error : result.errors())
            if (error.source == source && error.message.find(words) != std::string::npos)
                return true;
        return false;
    }

    fs::path folder;
    std::string oldRoot;
};

std::string Includes(const std::string& name, int times)
{
    // The leading node lets every include start with a comma, and gives each file that is read
    // something to count.
    std::string list = "{\"children\": [{\"kind\": \"node\", \"name\": \"Here\"}";
    for (int i = 0; i < times; ++i)
        list += ", {\"include\": \"" + name + "\"}";
    return list + "]}";
}

// A refusal is charged to the file holding the include: Ping opens Pong, and Pong's include of
// Ping is the one refused.
TEST_F(LayoutBoundsTest, ALayoutThatIncludesItselfIsRefusedNamingTheFile)
{
    Write("Loop", Includes("Loop", 10));
    Write("Ping", Includes("Pong", 2));
    Write("Pong", Includes("Ping", 2));
    size_t nodes = 0;
    const platform::LoadResult loop = Read("Loop", nodes);
    EXPECT_TRUE(Names(loop, "layouts/Loop", "layouts/Loop is being read already")) << loop.ToString();
    EXPECT_LT(nodes, 20u);
    const platform::LoadResult pair = Read("Ping", nodes);
    EXPECT_TRUE(Names(pair, "layouts/Pong", "layouts/Ping is being read already")) << pair.ToString();
    EXPECT_LT(nodes, 20u);
}

TEST_F(LayoutBoundsTest, IncludesThatMultiplyStopAtTheCaps)
{
    // Eight levels of ten includes each would make a hundred million nodes.
    for (int level = 0; level < 8; ++level)
        Write("Level" + std::to_string(level), Includes("Level" + std::to_string(level + 1), 10));
    // Ends the chain with a plain node, so no include here fails for want of a file.
    Write("Level8", "{\"children\": [{\"kind\": \"node\"}]}");
    size_t nodes = 0;
    const platform::LoadResult result = Read("Level0", nodes);
    // Any level may be the one that meets the cap, so a source beginning with "layouts/Level" will
    // do.
    bool capped = false;
    for (const platform::LoadError& error : result.errors())
        capped = capped || (error.source.rfind("layouts/Level", 0) == 0 &&
                            error.message.find("more than 256 includes; the rest is not read") != std::string::npos);
    EXPECT_TRUE(capped) << result.ToString();
    // The 50 leaves room for the nodes around the layout, which Count() takes in too.
    EXPECT_LE(nodes, static_cast<size_t>(screens::LayoutReader::kMaxNodes) + 50);

    // Wide rather than deep: the node cap.
    std::string wide = "{\"children\": [";
    // No includes here, so the node cap alone can stop it: 30000 asked for against 20000.
    for (int i = 0; i < 30000; ++i)
        wide += std::string(i ? "," : "") + "{\"kind\": \"node\"}";
    Write("Wide", wide + "]}");
    const platform::LoadResult many = Read("Wide", nodes);
    EXPECT_TRUE(Names(many, "layouts/Wide", "more than 20000 nodes; the rest is not read")) << many.ToString();
    EXPECT_LE(nodes, static_cast<size_t>(screens::LayoutReader::kMaxNodes) + 50);
}

} // namespace
