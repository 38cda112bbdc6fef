// The worldgen developer tool: a whole large world through the real driver and worker, written as the saved world
// record that the game reads back.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/LoadResult.h"
#include "tests/content/Process.h"
#include "worldgen/WorldMapData.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::ScratchFolder;

std::string ReadText(const std::string& file)
{
    // Binary mode keeps line endings as they were written, so the comparisons in the tests see the
    // file's exact bytes. A file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WorldgenToolTest, LargeWorldReadsBackAndSavesToTheSameText)
{
    ScratchFolder out("worldgen");
    // Above 2^63: the tool takes the whole seed the game logs.
    const std::string seed = "18446744073709551557";
    const ProcessResult run =
        RunProcess(WORLDGEN_BINARY, {"--template", "large", "--seed", seed, "--out", out / "a.json"});
    ASSERT_EQ(run.status, 0) << run.output;
    // The seed is all digits, so it joins the pattern without escaping. The time differs from run
    // to run and is matched only as a number.
    EXPECT_TRUE(std::regex_search(run.output, std::regex("generated large 256x256 in [0-9]+ ms seed " + seed)))
        << run.output;

    const std::string text = ReadText(out / "a.json");
    worldgen::WorldMapData loaded;
    const platform::LoadResult result = worldgen::WorldMapData::Load(text, loaded);
    ASSERT_TRUE(result) << "the written world does not load: " << result.ToString();
    EXPECT_EQ(loaded.width, 256);
    EXPECT_EQ(loaded.height, 256);
    EXPECT_GT(loaded.islands.size(), 1u);
    // Saving what was just loaded must give back the same bytes, so a value that Load dropped or
    // changed shows up here as a difference.
    EXPECT_EQ(loaded.Save(), text);

    // The same seed makes the same world, byte for byte.
    const ProcessResult again =
        RunProcess(WORLDGEN_BINARY, {"--template", "large", "--seed", seed, "--out", out / "b.json"});
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(ReadText(out / "b.json"), text);
}

TEST(WorldgenToolTest, BadArgumentsAreRefused)
{
    ScratchFolder out("worldgen-args");
    // Each case breaks one thing: a negative seed, a seed of 2^64 (one more than 64 unsigned bits
    // hold), no seed, no template. The first vector spells out its type because the loop cannot
    // deduce it from nested braces alone.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--template", "large", "--seed", "-1", "--out", out / "w.json"},
          {"--template", "large", "--seed", "18446744073709551616", "--out", out / "w.json"},
          {"--template", "large", "--out", out / "w.json"},
          {"--seed", "1", "--out", out / "w.json"}}) {
        const ProcessResult run = RunProcess(WORLDGEN_BINARY, args);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_TRUE(run.Printed("usage: worldgen")) << run.output;
    }
    // These arguments are well formed and only the template's name is unknown, so the status is 1
    // and not the 2 of a usage error.
    const ProcessResult unknown =
        RunProcess(WORLDGEN_BINARY, {"--template", "no-such-template", "--seed", "1", "--out", out / "w.json"});
    EXPECT_EQ(unknown.status, 1) << unknown.output;
    EXPECT_TRUE(unknown.Printed("no-such-template")) << unknown.output;
    // All five runs share this folder, so one check at the end shows that no refused run left a
    // file behind.
    EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

} // namespace
