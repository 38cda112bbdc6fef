// The game executable as a player starts it: headless, against a data folder of its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/SettingsStore.h"

namespace {

std::string RunGame(const std::string& args)
{
    std::string command = std::string(GAME_BINARY) + " " + args + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        EXPECT_EQ(pclose(pipe), 0) << output;
    }
    return output;
}

TEST(GameProcessTest, SettingsSavedByOneRunAreReadByTheNext)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tideholm-process-test";
    std::filesystem::remove_all(dir);
    const std::string args = "--headless --frames 30 --data-dir " + dir.string();

    std::string first = RunGame(args);
    EXPECT_NE(first.find("Scene loaded: Menu"), std::string::npos) << first;
    {
        auto store = platform::SettingsStore::OpenFile((dir / "settings.db").string());
        EXPECT_TRUE(store->HasKey("game.debug"));
        store->SetInt("game.sound", 0);
        ASSERT_TRUE(store->Save());
    }
    std::string second = RunGame(args);
    EXPECT_NE(second.find("Menu: sound off"), std::string::npos) << second;
    std::filesystem::remove_all(dir);
}

TEST(GameProcessTest, UnknownArgumentsAreRefused)
{
    std::string command = std::string(GAME_BINARY) + " --frobnicate 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    std::string output;
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    EXPECT_NE(pclose(pipe), 0);
    EXPECT_NE(output.find("usage"), std::string::npos);
}

} // namespace
