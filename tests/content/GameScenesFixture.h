#pragma once

// An engine with the rules tables loaded and the game's scenes registered, as the game has them at start.

#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "gamedata/RulesTables.h"
#include "platform/Resources.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

class GameScenesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(gamedata::RulesTables::Load());
        content::RegisterScenes();
    }
    void TearDown() override
    {
        platform::Resources::ClearRegistrations();
        EngineTest::TearDown();
    }
};

} // namespace testing_support
