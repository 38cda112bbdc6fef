#pragma once

// Runs the game's executables as a player or developer starts them, and gives back how they ended and what they
// printed (standard output and error together).

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/GameProcess.h"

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

} // namespace testing_support
