#pragma once

// A hidden window for the battle scene's tests: the battle tutorial counted as seen, so that a fight starts without
// its dialog over the field, and the pictures kept beside the temporary files for a look.

#include <cstdio>
#include <filesystem>
#include <string>

#include "battle/BattleScenario.h"
#include "platform/Image.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "tests/support/WindowFixture.h"

namespace battle_window {

class BattleWindowTest : public testing_support::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        platform::Settings().SetInt(battle::BattleScenario::TUTORIAL_KEY, 1);
    }
    void TearDown() override
    {
        platform::Resources::ClearRegistrations();
        WindowTest::TearDown();
    }

    static void Keep(const platform::Image& frame, const std::string& name)
    {
        const std::string path = (std::filesystem::temp_directory_path() / ("tideholm-" + name + ".png")).string();
        EXPECT_TRUE(frame.WritePng(path));
        std::printf("battle picture: %s\n", path.c_str());
    }
};

} // namespace battle_window
