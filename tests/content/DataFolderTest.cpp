// Games running side by side and ended from outside: the data-folder lock and the quit on SIGTERM, SIGHUP and SIGINT.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "tests/content/Process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameProcess;

// Long enough to outlast any test: these games end by a signal.
constexpr const char* kEndless = "100000000";

// Gives every test a new folder of its own, so locks and saves of one test cannot reach another.
class DataFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the six X's in place.
        char pattern[] = "/tmp/tideholm-folder-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        root = made;
    }
    void TearDown() override
    {
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The window test drops the first argument to get a window, so --headless has to stay in
    // front. The folder need not exist yet; the game creates it.
    static std::vector<std::string> Headless(const fs::path& dataDir, const char* frames)
    {
        return {"--headless", "--frames", frames, "--data-dir", dataDir.string()};
    }

    fs::path root;
};

TEST_F(DataFolderTest, ASecondGameOnTheSameFolderSaysSoAndExits)
{
    const fs::path shared = root / "shared";
    GameProcess first(GAME_BINARY, Headless(shared, kEndless));
    ASSERT_TRUE(first.started());
    // Reaching the menu shows that the first game is up and holds the folder. Starting the second
    // one earlier would leave it to chance which of them gets the lock.
    ASSERT_TRUE(first.WaitFor("Scene loaded: Menu")) << first.output;

    // Ten frames let this game end by itself if it is wrongly let in; it would then exit with 0
    // and fail the check below.
    GameProcess second(GAME_BINARY, Headless(shared, "10"));
    const int secondStatus = second.Wait();
    // The exit code means something only for a process that exited by itself, so this is asked
    // first.
    ASSERT_TRUE(WIFEXITED(secondStatus)) << second.output;
    EXPECT_NE(WEXITSTATUS(secondStatus), 0);
    EXPECT_NE(second.output.find("another game is using " + shared.string()), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("Scene loaded"), std::string::npos) << "the second game must not start at all";

    // The counter-check: a game on another folder runs beside the first, so the refusal above
    // comes from the shared folder and not from a second process as such.
    GameProcess elsewhere(GAME_BINARY, Headless(root / "other", "10"));
    const int elsewhereStatus = elsewhere.Wait();
    EXPECT_TRUE(WIFEXITED(elsewhereStatus) && WEXITSTATUS(elsewhereStatus) == 0) << elsewhere.output;

    first.Signal(SIGTERM);
    const int firstStatus = first.Wait();
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << first.output;

    // The lock went with the first game.
    GameProcess third(GAME_BINARY, Headless(shared, "10"));
    const int thirdStatus = third.Wait();
    EXPECT_TRUE(WIFEXITED(thirdStatus) && WEXITSTATUS(thirdStatus) == 0) << third.output;
}

// Deletes whatever does not belong to the store while a game runs, then expects a second game to
// be refused as before. The lock therefore cannot hang on a file that a player might clear away.
TEST_F(DataFolderTest, NoFileInTheFolderCanBeDeletedToLetASecondGameIn)
{
    const fs::path shared = root / "shared";
    GameProcess first(GAME_BINARY, Headless(shared, kEndless));
    ASSERT_TRUE(first.WaitFor("Scene loaded: Menu")) << first.output;
    // A player tidying the folder keeps only the saved games.
    for (const auto& entry : fs::directory_iterator(shared))
        if (!entry.path().filename().string().starts_with("settings.db"))
            fs::remove_all(entry.path());

    GameProcess second(GAME_BINARY, Headless(shared, "10"));
    const int secondStatus = second.Wait();
    ASSERT_TRUE(WIFEXITED(secondStatus)) << second.output;
    EXPECT_NE(WEXITSTATUS(secondStatus), 0);
    EXPECT_NE(second.output.find("another game is using " + shared.string()), std::string::npos) << second.output;
    first.Signal(SIGTERM);
    EXPECT_TRUE(WIFEXITED(first.Wait())) << first.output;
}

// As root, permissions stop nothing, so the games run as the unprivileged user there.
std::vector<std::string> AsPlayer(std::vector<std::string> args)
{
    if (geteuid() != 0)
        return args;
    // The launcher takes its own options first, then the program, then the program's arguments:
    // "--headless" ends up right behind GAME_BINARY.
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", GAME_BINARY});
    return args;
}

TEST_F(DataFolderTest, AFolderTheGameMayNotWriteIsStillGuardedAndToldForWhatItIs)
{
    // Must agree with AsPlayer: as root the launcher is setpriv and the game becomes an argument,
    // otherwise the game is started directly with unchanged arguments.
    const char* launcher = geteuid() == 0 ? "/usr/bin/setpriv" : GAME_BINARY;
    if (!fs::exists(launcher))
        GTEST_SKIP() << "running as root without " << launcher << " to run the games as another user";
    const fs::path dataDir = root / "read-only";
    {
        GameProcess saving(GAME_BINARY, Headless(dataDir, "10"));
        // A raw status of 0 already means a normal exit with code 0. This run, made while the
        // folder is still writable, leaves a real store behind.
        ASSERT_EQ(saving.Wait(), 0) << saving.output;
    }
    // The saved store alone, as a player copies it: the store itself could be written; the folder, where its log
    // must go, cannot.
    for (const auto& entry : fs::directory_iterator(dataDir))
        if (entry.path().filename() != "settings.db")
            fs::remove_all(entry.path());
    // mkdtemp opens the folder to its owner alone, so the unprivileged user could not even pass
    // through it to the data folder.
    fs::permissions(root, static_cast<fs::perms>(0755));
    fs::permissions(dataDir / "settings.db", static_cast<fs::perms>(0666));
    // Comes after the files are removed, since deleting them needs a writable folder. From here on
    // no file can be created in it.
    fs::permissions(dataDir, static_cast<fs::perms>(0555));

    GameProcess first(launcher, AsPlayer(Headless(dataDir, kEndless)));
    ASSERT_TRUE(first.WaitFor("Scene loaded: Menu")) << first.output;
    // The store file is open to everyone, so the message has to blame the folder and not the file.
    EXPECT_NE(first.output.find("Settings: cannot open " + (dataDir / "settings.db").string() +
                                " for writing (its folder cannot be written"),
              std::string::npos)
        << first.output;
    EXPECT_EQ(first.output.find("Data folder:"), std::string::npos) << "the lock needs no writing\n" << first.output;

    GameProcess second(launcher, AsPlayer(Headless(dataDir, "10")));
    const int secondStatus = second.Wait();
    ASSERT_TRUE(WIFEXITED(secondStatus)) << second.output;
    EXPECT_NE(second.output.find("another game is using " + dataDir.string()), std::string::npos) << second.output;
    first.Signal(SIGTERM);
    first.Wait();
    // Without write permission on the folder, an ordinary user's TearDown could not delete what is
    // in it.
    fs::permissions(dataDir, fs::perms::owner_all);
}

TEST_F(DataFolderTest, TerminateHangUpAndInterruptSaveAsAQuitDoesHeadlessAndInTheWindow)
{
    // The window runs on the offscreen driver, as every window test does.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (bool window : {false, true}) {
        for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
            SCOPED_TRACE(std::string(window ? "window, " : "headless, ") + strsignal(signal));
            // Each run has its own folder, such as "15h" for a headless SIGTERM on Linux. In a
            // shared one, the key saved by an earlier run would satisfy the check at the end.
            const fs::path dataDir = root / (std::to_string(signal) + (window ? "w" : "h"));
            std::vector<std::string> args = Headless(dataDir, kEndless);
            if (window)
                args.erase(args.begin());
            GameProcess game(GAME_BINARY, args);
            ASSERT_TRUE(game.started());
            ASSERT_TRUE(game.WaitFor("Scene loaded: Menu")) << game.output;
            game.Signal(signal);
            const int status = game.Wait();
            ASSERT_TRUE(WIFEXITED(status)) << "the game died of the signal instead of quitting\n" << game.output;
            EXPECT_EQ(WEXITSTATUS(status), 0) << game.output;
            EXPECT_NE(game.output.find("Quit on signal"), std::string::npos) << game.output;

            // The boot writes the debug flag; only the quit's save commits it.
            auto store = platform::SettingsStore::OpenFile((dataDir / "settings.db").string());
            EXPECT_TRUE(store->HasKey("game.debug"));
        }
    }
}

// A scripted run stopped from a terminal (Ctrl-C) or by its supervisor quits as the game does, its save kept.
TEST_F(DataFolderTest, AutoplayStopsOnTheSameSignalsSavingOnTheWay)
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        // Separate for each signal, so the key found below must come from this very run.
        const fs::path dataDir = root / ("autoplay" + std::to_string(signal));
        GameProcess run(AUTOPLAY_BINARY,
                        {"--headless", "--seed", "3", "--frames", kEndless, "--data-dir", dataDir.string()});
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.WaitFor("Scene loaded: Menu")) << run.output;
        run.Signal(signal);
        const int status = run.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << "the run died of the signal instead of stopping\n" << run.output;
        EXPECT_EQ(WEXITSTATUS(status), 0) << run.output;
        EXPECT_NE(run.output.find("Autoplay: stopped after"), std::string::npos) << run.output;
        auto store = platform::SettingsStore::OpenFile((dataDir / "settings.db").string());
        EXPECT_TRUE(store->HasKey("game.debug"));
    }
}

TEST_F(DataFolderTest, AGameWhoseSavesReachNoDiskSaysSoAndExitsNonZero)
{
    // A folder where the store's file should be: the store keeps everything in memory.
    const fs::path dataDir = root / "blocked";
    fs::create_directories(dataDir / "settings.db");
    // The game ends by its frame count, without a signal, so the non-zero exit code comes from the
    // failed save. Unlike a refused second game, it must still have reached the menu.
    GameProcess game(GAME_BINARY, Headless(dataDir, "30"));
    ASSERT_TRUE(game.started());
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << game.output;
    EXPECT_NE(WEXITSTATUS(status), 0) << game.output;
    EXPECT_NE(game.output.find("Scene loaded: Menu"), std::string::npos) << "the game itself plays on\n" << game.output;
    EXPECT_NE(game.output.find("could not be saved"), std::string::npos) << game.output;
}

} // namespace
