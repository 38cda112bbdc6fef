#pragma once

// Runs the game's executables as a player or developer starts them, and gives back how they ended and what they
// printed (standard output and error together).

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace testing_support {

struct ProcessResult
{
    // The exit status, or 128 plus the signal that ended the process (as a shell reports it).
    int status = -1;
    std::string output;

    bool Printed(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// Single quotes for the shell, so that empty arguments and spaces arrive as they are.
inline std::string Quoted(const std::string& arg)
{
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs binary with args from folder (the test's own folder when empty), with environment assignments (NAME=value)
// put before it.
inline ProcessResult RunProcess(const std::string& binary, const std::vector<std::string>& args,
                                const std::string& folder = {}, const std::vector<std::string>& environment = {})
{
    std::string command;
    if (!folder.empty())
        command += "cd " + Quoted(folder) + " && ";
    for (const std::string& assignment : environment)
        command += assignment + " ";
    command += Quoted(binary);
    for (const std::string& arg : args)
        command += " " + Quoted(arg);
    command += " 2>&1";
    ProcessResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot start " << command;
        return result;
    }
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
    const int wait = pclose(pipe);
    if (wait == -1)
        result.status = -1;
    else if (WIFEXITED(wait))
        result.status = WEXITSTATUS(wait);
    else if (WIFSIGNALED(wait))
        result.status = 128 + WTERMSIG(wait);
    return result;
}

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
    bool WaitFor(const std::string& text, std::chrono::seconds timeout = std::chrono::seconds(60))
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
