/*
 * Drives world generation through engine frames and checks what comes out. A test puts a
 * MapTemplate on a node, passes it to Generate with a completion callback and steps the engine
 * until that callback sets a local flag or counter; the results are read from the generator only
 * afterwards. The platform::Random stream is shared by gameplay and by the seeding of a run, so
 * the seed tests reset it before creating a generator. The last test leaves the generator out and
 * runs a single ProjectVarnek block by itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WorldFixtures.h"
#include "worldgen/MapTemplate.h"
#include "worldgen/ProjectVarnek.h"
#include "worldgen/WorldGenerator.h"

using worldgen::MapTemplate;
using worldgen::WorldGenerator;
using G = worldgen::WorldGenerator;

namespace {

class WorldGeneratorTest : public testing_support::EngineTest
{
protected:
    // The template component sits on a node of its own and callers get a plain pointer to it. The
    // block list is taken by value and moved in, so a braced list can be passed directly.
    MapTemplate* Template(int32_t size, std::vector<MapTemplate::Block> blocks)
    {
        auto* t = platform::Node::Create("Template")->AddComponent<MapTemplate>();
        t->size = size;
        t->blocks = std::move(blocks);
        return t;
    }
    // A failed load is recorded as a test failure but does not stop the test, which goes on with
    // the template as Load left it.
    MapTemplate* Authored(const std::string& name)
    {
        auto* t = platform::Node::Create("Template")->AddComponent<MapTemplate>();
        EXPECT_TRUE(t->Load(name));
        return t;
    }
    static MapTemplate::Block TemplateBlock(int32_t x, int32_t y, int32_t size, int32_t border)
    {
        MapTemplate::Block b;
        b.x = x;
        b.y = y;
        b.size = size;
        b.border = border;
        return b;
    }
};

// Both callbacks only count, so a report arriving in any of the 30 frames after the call would
// show. The log has to hold exactly one message, which also rules out a failure repeated on each
// frame.
TEST_F(WorldGeneratorTest, TemplateWithoutBlocksFailsOnceAndNeverReports)
{
    WorldGenerator* generator = testing_support::MakeWorldGenerator();
    int progress = 0;
    int completed = 0;
    generator->onProgressUpdated.Add([&](WorldGenerator*, float) { ++progress; });
    // The capture has to exist before Generate is called, or a message logged inside the call
    // itself would be missed.
    platform::LogCapture log;
    generator->Generate(*Template(50, {}), [&](WorldGenerator*) { ++completed; });
    platform::Engine::StepFrames(30);
    EXPECT_EQ(log.Count("On generation failed."), 1);
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(completed, 0);
}

// Each report is stored with the number of blocks finished at that moment, because the expected
// value depends on both. With 4 blocks in the template, one finished and the next half done (k =
// 6), the value is 1/4 + 6/12 * 1/4 = 0.375.
TEST_F(WorldGeneratorTest, ProgressRisesInTwelfthsOfABlockAndIsSilentWhenABlockFinishes)
{
    WorldGenerator* generator = testing_support::MakeWorldGenerator();
    generator->seed = 5;
    MapTemplate* t = Authored("small");
    const size_t n = t->blocks.size();
    struct Report
    {
        float value;
        size_t blocks;
    };
    std::vector<Report> reports;
    generator->onProgressUpdated.Add([&](WorldGenerator* g, float p) { reports.push_back({p, g->blocks().size()}); });
    int completed = 0;
    generator->Generate(*t, [&](WorldGenerator* g) {
        EXPECT_EQ(g, generator);
        ++completed;
    });

    // Both counts are taken around one engine step. A step that adds a block and also brings a
    // report clears the flag.
    bool silentWhenFinishing = true;
    ASSERT_TRUE(testing_support::PumpUntil([&] {
        const size_t before = generator->blocks().size();
        const size_t reported = reports.size();
        platform::Engine::Step();
        if (generator->blocks().size() != before && reports.size() != reported)
            silentWhenFinishing = false;
        return completed > 0;
    }));
    EXPECT_TRUE(silentWhenFinishing);
    EXPECT_EQ(completed, 1);
    ASSERT_FALSE(reports.empty());
    for (size_t i = 0; i < reports.size(); ++i) {
        const Report& r = reports[i];
        bool formed = false;
        for (int k = 0; k <= 12; ++k) {
            // The comparison is exact, so the order of the float operations matters: another
            // grouping could round differently. k runs up to 12 because a block may report itself
            // complete before it is counted among the finished ones.
            const float expected = static_cast<float>(r.blocks) / static_cast<float>(n) +
                                   (static_cast<float>(k) / 12.0f) * (1.0f / static_cast<float>(n));
            formed = formed || r.value == expected;
        }
        EXPECT_TRUE(formed) << r.value << " with " << r.blocks << " blocks done";
        if (i > 0) {
            // Strictly greater: repeating the same value counts as a failure too.
            EXPECT_GT(r.value, reports[i - 1].value);
        }
    }
    // Ten more frames after completion show that neither callback fires again.
    const size_t count = reports.size();
    platform::Engine::StepFrames(10);
    EXPECT_EQ(reports.size(), count);
    EXPECT_EQ(completed, 1);
}

// The second block starts at (20, 20), inside the first, so the two share cells. Each world tile
// is compared with a merge recomputed here from the finished blocks.
TEST_F(WorldGeneratorTest, LaterBlocksOverwriteEarlierOnesExceptWithWater)
{
    WorldGenerator* generator = testing_support::MakeWorldGenerator();
    generator->seed = 3;
    bool done = false;
    generator->Generate(*Template(70, {TemplateBlock(0, 0, 32, 4), TemplateBlock(20, 20, 32, 4)}),
                        [&](WorldGenerator*) { done = true; });
    ASSERT_TRUE(testing_support::PumpUntil([&] { return done; }));
    ASSERT_EQ(generator->blocks().size(), 2u);
    EXPECT_EQ(generator->worldSize(), 70);
    int overlapLand = 0;
    for (int32_t x = 0; x < 70; ++x)
        for (int32_t y = 0; y < 70; ++y) {
            // Blocks are visited in list order and the last one with something other than water on
            // the cell wins. Water never replaces what an earlier block put there, and a cell no
            // block covers stays water.
            uint8_t expected = G::WATER;
            for (const G::Block& b : generator->blocks())
                if (b.LocalContains(x - b.x, y - b.y) && b.GetType(x - b.x, y - b.y) != G::WATER)
                    expected = b.GetType(x - b.x, y - b.y);
            EXPECT_EQ(generator->GetTile(x, y), expected) << x << ", " << y;
            overlapLand += x >= 20 && y >= 20 && x < 40 && y < 40 && expected != G::WATER ? 1 : 0;
        }
    // Without land in the shared square the overwrite rule would go untested, however well the
    // tiles agreed.
    EXPECT_GT(overlapLand, 0);
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {70, 5}, {5, 70}})
        EXPECT_EQ(generator->GetTile(x, y), G::WATER);
}

// Both the random stream and the generator's own seed are set from the same number, so two runs
// with 21 start alike in everything the test controls.
TEST_F(WorldGeneratorTest, SeededGenerationIsReproducible)
{
    auto generate = [this](uint64_t seed) {
        platform::Random::Seed(seed);
        WorldGenerator* generator = testing_support::MakeWorldGenerator();
        generator->seed = seed;
        bool done = false;
        generator->Generate(*Authored("small"), [&](WorldGenerator*) { done = true; });
        EXPECT_TRUE(testing_support::PumpUntil([&] { return done; }));
        std::vector<uint8_t> tiles = generator->tilesmap().data();
        // The tiles alone would not show a moved town, so each town adds a byte made from the sum
        // of its coordinates; the sum wraps at 256, so a town at (200, 100) adds 300 - 256 = 44.
        for (const G::Block& b : generator->blocks())
            for (const G::Tile& t : b.towns)
                tiles.push_back(static_cast<uint8_t>(t.x + t.y));
        return tiles;
    };
    const std::vector<uint8_t> first = generate(21);
    EXPECT_EQ(generate(21), first);
    EXPECT_NE(generate(22), first);
}

// The run's seed, as the log prints it and --seed takes it: above 2^63, so every bit of it counts.
constexpr uint64_t kRunSeed = 18446744073709551557ull;

// Drawing advances the shared stream by eight values, so two calls give the same list only if the
// stream stands at the same position before each.
std::vector<int> GameplayDraws()
{
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(platform::Random::Range(0, 1 << 30));
    return draws;
}

// No seed is assigned to the generator here, unlike in the tests above, so the world has to follow
// from the seed of the run alone.
TEST_F(WorldGeneratorTest, TheRunSeedReplaysTheWorldWhateverTheGameplayDraws)
{
    platform::Random::Seed(kRunSeed);
    // The reference is drawn straight after seeding, before any generation could have touched the
    // stream.
    const std::vector<int> gameplay = GameplayDraws();

    struct Case
    {
        const char* name;
        int drawsBefore;
        int drawsPerFrame;
    };
    // Filled by the first case and compared with in the later ones.
    std::vector<uint8_t> world;
    for (const Case& c :
         {Case{"no gameplay draws", 0, 0}, Case{"a look-ahead first", 3, 0}, Case{"draws on every frame", 1, 5}}) {
        SCOPED_TRACE(c.name);
        platform::Random::Seed(kRunSeed);
        for (int i = 0; i < c.drawsBefore; ++i)
            platform::Random::value();
        WorldGenerator* generator = testing_support::MakeWorldGenerator();
        bool done = false;
        generator->Generate(*Authored("small"), [&](WorldGenerator*) { done = true; });
        ASSERT_TRUE(testing_support::PumpUntil([&] {
            // The draws sit in the wait condition, so they fall between the steps of the running
            // generation and would disturb it if it used the same stream.
            for (int i = 0; i < c.drawsPerFrame; ++i)
                platform::Random::value();
            return done;
        }));
        if (world.empty())
            world = generator->tilesmap().data();
        else
            EXPECT_EQ(generator->tilesmap().data(), world);
        // The generation took nothing from the gameplay stream.
        if (c.drawsBefore == 0 && c.drawsPerFrame == 0) {
            // The check fits only the case without draws of its own; in the others the test itself
            // has already moved the stream on.
            EXPECT_EQ(GameplayDraws(), gameplay);
        }
        platform::Destroy(generator->node());
    }

    // The run seed is odd, so subtracting one changes just its lowest bit. Both numbers lie within
    // 60 of 2^64, where neighbouring doubles are 2048 apart, so a seed passed through a double
    // would give the same world twice.
    platform::Random::Seed(kRunSeed - 1);
    WorldGenerator* other = testing_support::MakeWorldGenerator();
    bool done = false;
    other->Generate(*Authored("small"), [&](WorldGenerator*) { done = true; });
    ASSERT_TRUE(testing_support::PumpUntil([&] { return done; }));
    EXPECT_NE(other->tilesmap().data(), world) << "another run seed, another world";
}

TEST_F(WorldGeneratorTest, GenerateWhileProcessingIsRefused)
{
    WorldGenerator* generator = testing_support::MakeWorldGenerator();
    generator->seed = 1;
    int first = 0;
    int second = 0;
    MapTemplate* t = Authored("small");
    generator->Generate(*t, [&](WorldGenerator*) { ++first; });
    // Capturing starts after the first call, so the count covers the second call and the frames
    // that follow.
    platform::LogCapture log;
    generator->Generate(*t, [&](WorldGenerator*) { ++second; });
    EXPECT_EQ(log.Count("in progress"), 1);
    ASSERT_TRUE(testing_support::PumpUntil([&] { return first > 0; }));
    // The refused callback must not be held back and run later, so the test keeps stepping after
    // the first one has finished.
    platform::Engine::StepFrames(20);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Once finished it may generate again.
    generator->Generate(*t, [&](WorldGenerator*) { ++second; });
    EXPECT_TRUE(testing_support::PumpUntil([&] { return second > 0; }));
}

// One step gets the large template under way, then the node goes while work is left. The flag must
// still be false after five more frames: a destroyed generator does not report completion.
TEST_F(WorldGeneratorTest, DestroyingTheGeneratorDuringABlockStopsItsWorker)
{
    WorldGenerator* generator = testing_support::MakeWorldGenerator();
    bool done = false;
    generator->Generate(*Authored("large"), [&](WorldGenerator*) { done = true; });
    platform::Engine::Step();
    platform::Destroy(generator->node());
    platform::Engine::StepFrames(5);
    EXPECT_FALSE(done);
}

// The block is 10 cells wide but the height map is 8 by 8. The done flag has to rise on failure as
// well, or a caller polling it would wait forever; the failed flag tells the two outcomes apart.
TEST_F(WorldGeneratorTest, FailedBlockLayoutIsReportedThroughTheDoneFlag)
{
    worldgen::ProjectVarnek varnek(1);
    platform::LogCapture log;
    varnek.GenerateBlock(0, 0, 10, worldgen::Array2D<float>(8, 8, 0.0f));
    ASSERT_TRUE(testing_support::PumpUntil([&] { return varnek.isGenerationDone(); }));
    EXPECT_TRUE(varnek.isGenerationFailed());
    EXPECT_EQ(varnek.progress(), 0.0f);
    EXPECT_EQ(log.Count("block layout failed"), 1);
}

} // namespace
