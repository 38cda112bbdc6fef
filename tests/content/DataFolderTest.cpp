// Games running side by side and ended from outside: the data-folder lock and the quit on SIGTERM and SIGHUP.

#include <gtest/gtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Long enough to outlast any test: these games end by a signal.
constexpr const char* kEndless = "100000000";

// The game executable with its output (stdout and stderr) read through a pipe.
class GameProcess
{
public:
    explicit GameProcess(const std::vector<std::string>& args)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        std::vector<std::string> argv = {GAME_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        if (posix_spawn(&pid, GAME_BINARY, &actions, nullptr, raw.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out = fds[0];
    }
    ~GameProcess()
    {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            close(out);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid > 0; }

    // Reads output until it contains text; false when the game ended or time ran out first.
    bool WaitFor(const std::string& text, std::chrono::seconds timeout = std::chrono::seconds(60))
    {
        const auto until = Clock::now() + timeout;
        while (output.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0 || !ReadSome(static_cast<int>(left)))
                return false;
        }
        return true;
    }

    // Waits for the end and reads the rest of the output; the raw wait status.
    int Wait()
    {
        while (ReadSome(-1)) {
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ended = true;
        return status;
    }

    void Signal(int signal) const { kill(pid, signal); }

    std::string output;

private:
    bool ReadSome(int timeoutMs)
    {
        pollfd p = {out, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = read(out, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        output.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t pid = -1;
    int out = -1;
    bool ended = false;
};

class DataFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tideholm-folder-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        root = made;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    static std::vector<std::string> Headless(const fs::path& dataDir, const char* frames)
    {
        return {"--headless", "--frames", frames, "--data-dir", dataDir.string()};
    }

    fs::path root;
};

TEST_F(DataFolderTest, ASecondGameOnTheSameFolderSaysSoAndExits)
{
    const fs::path shared = root / "shared";
    GameProcess first(Headless(shared, kEndless));
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.WaitFor("Scene loaded: Menu")) << first.output;

    GameProcess second(Headless(shared, "10"));
    const int secondStatus = second.Wait();
    ASSERT_TRUE(WIFEXITED(secondStatus)) << second.output;
    EXPECT_NE(WEXITSTATUS(secondStatus), 0);
    EXPECT_NE(second.output.find("another game is using " + shared.string()), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("Scene loaded"), std::string::npos) << "the second game must not start at all";

    GameProcess elsewhere(Headless(root / "other", "10"));
    const int elsewhereStatus = elsewhere.Wait();
    EXPECT_TRUE(WIFEXITED(elsewhereStatus) && WEXITSTATUS(elsewhereStatus) == 0) << elsewhere.output;

    first.Signal(SIGTERM);
    const int firstStatus = first.Wait();
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << first.output;

    // The lock went with the first game.
    GameProcess third(Headless(shared, "10"));
    const int thirdStatus = third.Wait();
    EXPECT_TRUE(WIFEXITED(thirdStatus) && WEXITSTATUS(thirdStatus) == 0) << third.output;
}

TEST_F(DataFolderTest, TerminateAndHangUpSaveAsAQuitDoesHeadlessAndInTheWindow)
{
    // The window runs on the offscreen driver, as every window test does.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (bool window : {false, true}) {
        for (int signal : {SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(window ? "window, " : "headless, ") + strsignal(signal));
            const fs::path dataDir = root / (std::to_string(signal) + (window ? "w" : "h"));
            std::vector<std::string> args = Headless(dataDir, kEndless);
            if (window)
                args.erase(args.begin());
            GameProcess game(args);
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

TEST_F(DataFolderTest, AGameWhoseSavesReachNoDiskSaysSoAndExitsNonZero)
{
    // A folder where the store's file should be: the store keeps everything in memory.
    const fs::path dataDir = root / "blocked";
    fs::create_directories(dataDir / "settings.db");
    GameProcess game(Headless(dataDir, "30"));
    ASSERT_TRUE(game.started());
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << game.output;
    EXPECT_NE(WEXITSTATUS(status), 0) << game.output;
    EXPECT_NE(game.output.find("Scene loaded: Menu"), std::string::npos) << "the game itself plays on\n" << game.output;
    EXPECT_NE(game.output.find("could not be saved"), std::string::npos) << game.output;
}

} // namespace
