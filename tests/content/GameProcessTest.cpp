// The game executable as a player starts it, against a data folder of its own: how it ends and what it says.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/Render.h"
#include "platform/SettingsStore.h"
#include "tests/content/Process.h"

namespace {

// The scene names that --help prints after "scenes: ", in its order.
std::vector<std::string> ListedScenes(const std::string& help)
{
    std::smatch found;
    // The dot does not match a line end, so the capture is the rest of that one line. Help text
    // without such a line gives an empty list, which the callers assert against.
    if (!std::regex_search(help, found, std::regex(R"(scenes: (.+))")))
        return {};
    std::vector<std::string> names;
    const std::string list = found[1];
    // For "Boot, Menu" the first separator is at 4, giving "Boot", and from moves to 6. The next
    // find returns npos, which min turns into the size, 10, giving "Menu"; from becomes 12 and the
    // loop ends.
    for (size_t from = 0; from < list.size();) {
        const size_t to = std::min(list.find(", ", from), list.size());
        names.push_back(list.substr(from, to - from));
        from = to + 2;
    }
    return names;
}

using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::ScratchFolder;

// Runs the game without touching its environment. The folder is the one the game is started in, so
// relative paths in args are resolved against it.
ProcessResult RunGame(const std::vector<std::string>& args, const std::string& folder = {})
{
    return RunProcess(GAME_BINARY, args, folder);
}

// The window on SDL's offscreen video driver (a real GL context on Mesa's software renderer) and the dummy audio
// driver; Mesa's own leaks are suppressed.
ProcessResult RunGameInWindow(const std::vector<std::string>& args)
{
    // The last entry is one string: adjacent literals are joined at compile time, so
    // GAME_SOURCE_DIR has to be defined as a string literal.
    return RunProcess(GAME_BINARY, args, {},
                      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                       "LSAN_OPTIONS=suppressions=" GAME_SOURCE_DIR "/tests/support/lsan-mesa.supp"});
}

TEST(GameProcessTest, HeadlessRunBootsIntoTheMenuAndExitsCleanly)
{
    ScratchFolder data("headless-boot");
    // The test does not make the "store" subfolder; the game has to create it before its settings
    // file can appear there.
    const ProcessResult run = RunGame({"--headless", "--frames", "120", "--data-dir", data / "store"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Printed("Scene loaded: Menu")) << run.output;
    EXPECT_TRUE(run.Printed("the game is silent")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(data / "store/settings.db"));
}

TEST(GameProcessTest, TheLoggedSeedIsTheOneToReplayWith)
{
    ScratchFolder data("seed");
    // No --seed here, so the game picks a seed itself and the log line is the only way to learn
    // it.
    const ProcessResult clock = RunGame({"--headless", "--frames", "1", "--data-dir", data.path().string()});
    ASSERT_EQ(clock.status, 0) << clock.output;
    std::smatch logged;
    ASSERT_TRUE(
        std::regex_search(clock.output, logged, std::regex(R"(Random seed: (\d+) \(replay with --seed (\d+)\))")))
        << clock.output;
    // The line tells the number twice, captured separately; a player copies the second, so it must
    // equal the seed in use.
    EXPECT_EQ(logged[1], logged[2]);

    // The whole 64-bit range is taken as it is written.
    for (const std::string& seed : {std::string(logged[1]), std::string("18446744073709551615"), std::string("0")}) {
        const ProcessResult run =
            RunGame({"--headless", "--frames", "1", "--seed", seed, "--data-dir", data.path().string()});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(run.Printed("Random seed: " + seed + " (replay with --seed " + seed + ")")) << run.output;
    }
}

TEST(GameProcessTest, TheSecondRunReadsWhatTheFirstRunChanged)
{
    ScratchFolder data("two-runs");
    const std::string store = data / "settings.db";
    {
        // The inner block ends the store's life before the game opens the same file.
        auto settings = platform::SettingsStore::OpenFile(store);
        settings->SetInt("game.debug", 1);
        ASSERT_TRUE(settings->Save());
    }
    // The boot scene turns debug mode off and the quit saves it.
    const ProcessResult first = RunGame({"--headless", "--frames", "30", "--data-dir", data.path().string()});
    EXPECT_EQ(first.status, 0) << first.output;
    // The line tells the settings as they were read at start, so it still says on although the
    // boot scene turns debug mode off later in this run.
    EXPECT_TRUE(first.Printed(", 1 keys, debug mode on")) << first.output;

    const ProcessResult second = RunGame({"--headless", "--frames", "30", "--data-dir", data.path().string()});
    EXPECT_EQ(second.status, 0) << second.output;
    // Off can only come from what the first run saved, since the test wrote 1. The count is still
    // one key: the first run changed game.debug and left no other key behind.
    EXPECT_TRUE(second.Printed(", 1 keys, debug mode off")) << second.output;
}

TEST(GameProcessTest, RelativePathsAreTakenFromTheCallersFolder)
{
    ScratchFolder caller("relative");
    // Neither "saves" nor "here" exists yet, so both levels have to be made under the caller's
    // folder.
    const ProcessResult run =
        RunGame({"--headless", "--frames", "1", "--data-dir", "saves/here"}, caller.path().string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(caller / "saves/here/settings.db"));
    // The log gives the full path though the flag was relative, so a player can find the file
    // whatever folder the game was started from.
    EXPECT_TRUE(run.Printed("Settings: " + (caller / "saves/here/settings.db"))) << run.output;
}

TEST(GameProcessTest, CommandLineErrorsNameTheFlagAndTouchNoData)
{
    ScratchFolder caller("errors");
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is looked for within the output, so the scene cases can stop after "Menu"
    // though the list goes on. Some cases sit right at a limit: 18446744073709551616 is one past
    // the largest seed, and ".png" has the right ending but no name before it. A missing folder
    // and a path that exists but is no folder have messages of their own.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--headless", "-x"}, "unknown option '-x'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames takes a whole number from 0 up, not 'ten'"},
        {{"--frames", "-1"}, "--frames takes a whole number from 0 up, not '-1'"},
        {{"--seed", "-5"}, "--seed takes a whole number from 0 to 18446744073709551615, not '-5'"},
        {{"--seed", "18446744073709551616"},
         "--seed takes a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        {{"--seed", "1e3"}, "--seed takes a whole number from 0 to 18446744073709551615, not '1e3'"},
        {{"--data-dir", ""}, "--data-dir needs a folder, not an empty name"},
        {{"--scene", ""}, "--scene needs a scene name, not an empty one (scenes: Boot, Menu"},
        {{"--scene", "Harbour"}, "--scene: no scene named 'Harbour' (scenes: Boot, Menu"},
        {{"--screenshot", "shot.jpg"}, "--screenshot needs a file name ending in .png, not 'shot.jpg'"},
        {{"--screenshot", ".png"}, "--screenshot needs a file name ending in .png, not '.png'"},
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot cannot be combined with --headless"},
        {{"--frames", "1", "--screenshot", "missing/shot.png"}, "--screenshot: the folder 'missing' does not exist"},
        {{"--frames", "1", "--screenshot", "/dev/null/shot.png"}, "--screenshot: '/dev/null' is not a folder"},
        {{"--frames", "1", "--frames", "2"}, "--frames is given twice"},
        {{"--headless", "--frames", "1", "--headless"}, "--headless is given twice"},
        {{"--data-dir", "a", "--data-dir", "b"}, "--data-dir is given twice"},
    };
    for (const Case& c : cases) {
        // Many cases share the same flags, so the trace names the message whose case failed.
        SCOPED_TRACE(c.message);
        // Without --data-dir the default folder would be made under HOME, the caller's folder here.
        const ProcessResult run = RunProcess(GAME_BINARY, c.args, caller.path().string(), {"HOME=.", "XDG_DATA_HOME="});
        // Status 2 stands for a refused command line, apart from the 0 of a run that ended well.
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_TRUE(run.Printed("game: " + c.message)) << run.output;
        EXPECT_TRUE(run.Printed("game --help")) << run.output;
    }
    // Refused before the settings store was opened: neither the default folder nor a screenshot appeared.
    EXPECT_TRUE(std::filesystem::is_empty(caller.path()));
}

TEST(GameProcessTest, HelpListsEveryFlagTheGameTakesAndEveryScene)
{
    const ProcessResult help = RunGame({"--help"});
    ASSERT_EQ(help.status, 0) << help.output;
    std::set<std::string> flags;
    // With multiline the caret matches at the start of each line. The two spaces tie the match to
    // the option list, so a flag mentioned within a description is not counted.
    const std::regex flag(R"(^  (--[a-z-]+))", std::regex::multiline);
    // The iterator keeps a pointer to the regex, which is why flag is a named object that outlives
    // the loop and not a temporary.
    for (std::sregex_iterator it(help.output.begin(), help.output.end(), flag), end; it != end; ++it)
        flags.insert((*it)[1]);
    EXPECT_EQ(flags, (std::set<std::string>{"--headless", "--frames", "--scene", "--screenshot", "--seed", "--data-dir",
                                            "--help"}))
        << help.output;
    // Each listed flag is one the parser knows; what follows it is refused, so the game never starts.
    ScratchFolder caller("help");
    for (const std::string& f : flags) {
        // Something is refused whether or not the flag takes a value: --headless leaves shot.jpg
        // as a bad picture name, while --frames finds no number after it. Even --help has to end
        // with 2 here and not with its usual 0.
        const ProcessResult run = RunGame({f, "--screenshot", "shot.jpg"}, caller.path().string());
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_FALSE(run.Printed("unknown option '" + f + "'")) << run.output;
    }
    // The game's own scenes come first, in the order a player meets them; the galleries and test pictures follow.
    const std::vector<std::string> scenes = ListedScenes(help.output);
    // Five names are compared below and DeviceTest comes on top of them, so six is the least; the
    // assertion also keeps begin() + 5 inside the list.
    ASSERT_GE(scenes.size(), 6u) << help.output;
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 5),
              (std::vector<std::string>{"Boot", "Menu", "World", "Battle", "Final"}));
    // Only its presence is checked, not its place, so scenes can be added after the first five
    // without changing this test.
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "DeviceTest"), scenes.end()) << help.output;
}

TEST(GameProcessTest, EveryListedSceneStartsHeadless)
{
    const ProcessResult help = RunGame({"--help"});
    ASSERT_EQ(help.status, 0) << help.output;
    const std::vector<std::string> scenes = ListedScenes(help.output);
    ASSERT_FALSE(scenes.empty()) << help.output;
    ScratchFolder data("scenes");
    // The runs share one data folder, so each scene after the first starts on the settings the
    // earlier ones left.
    for (const std::string& scene : scenes) {
        const ProcessResult run =
            RunGame({"--headless", "--frames", "3", "--scene", scene, "--data-dir", data.path().string()});
        // Not fatal, so one broken scene does not hide the others; the name in the message tells
        // which it was.
        EXPECT_EQ(run.status, 0) << scene << ": " << run.output;
        EXPECT_TRUE(run.Printed("Scene loaded: " + scene)) << run.output;
    }
}

TEST(GameProcessTest, WindowRunBootsIntoTheMenuAndExitsCleanly)
{
    ScratchFolder data("window-boot");
    const ProcessResult run = RunGameInWindow({"--frames", "120", "--data-dir", data.path().string()});
    EXPECT_EQ(run.status, 0) << run.output;
    // The driver's name shows that the environment setting took effect and no real display was
    // used.
    EXPECT_TRUE(run.Printed("Window: 1136x640 on offscreen")) << run.output;
    EXPECT_TRUE(run.Printed("Scene loaded: Menu")) << run.output;
    // Unlike the headless run, which says it is silent, this one has an audio driver, so the theme
    // must be under way.
    EXPECT_TRUE(run.Printed("Menu theme: sounds/music/menu playing")) << run.output;
}

TEST(GameProcessTest, ScreenshotOfTheDeviceSceneIsAPictureOfTheWindow)
{
    ScratchFolder data("screenshot");
    const std::string shot = data / "device-test.png";
    // The path is absolute, so the very same string is expected back in the log.
    const ProcessResult run = RunGameInWindow(
        {"--scene", "DeviceTest", "--frames", "10", "--screenshot", shot, "--data-dir", data.path().string()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Printed("Screenshot: " + shot + ", 1136x640")) << run.output;
    // Decoding the file again checks the picture that was written, not just the size the log
    // claims.
    const auto picture = platform::Texture2D::LoadPng(shot);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 1136);
    EXPECT_EQ(picture->height(), 640);
    // The scene draws: the picture is not one flat colour.
    const std::vector<platform::Color> pixels = picture->GetPixels();
    // One pixel unlike the first is enough. With no pixels any_of returns false without calling
    // the lambda, so front() is not reached and the check fails.
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [&](platform::Color c) { return !(c == pixels.front()); }));
}

} // namespace
