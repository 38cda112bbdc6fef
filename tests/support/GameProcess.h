#pragma once

// Games and tools run as separate processes, ended from outside when need be, with what they printed (standard
// output and error together) read through a pipe; and a scratch folder per run. Free of the test framework, so the
// soak tool uses them as the tests do.

#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

// A running executable with its output (stdout and stderr) read through a pipe, for games ended from outside.
class GameProcess
{
public:
    GameProcess(const std::string& binary, const std::vector<std::string>& args)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        std::vector<std::string> argv = {binary};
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
        if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, raw.data(), environ) != 0)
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
    bool WaitFor(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (output.find(text) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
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
        rusage usage = {};
        wait4(pid, &status, 0, &usage);
        peakKilobytes = usage.ru_maxrss;
        ended = true;
        return status;
    }

    void Signal(int signal) const { kill(pid, signal); }

    std::string output;
    // The most resident memory the process held, known once Wait returned.
    long peakKilobytes = 0;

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

// A fresh, empty folder for one test, removed with it.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::string& name)
        : folder(std::filesystem::temp_directory_path() /
                 ("tideholm-" + name + "-" + std::to_string(static_cast<long>(getpid()))))
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~ScratchFolder() { std::filesystem::remove_all(folder); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }
    std::string operator/(const std::string& name) const { return (folder / name).string(); }

private:
    std::filesystem::path folder;
};

} // namespace testing_support
