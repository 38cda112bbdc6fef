#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "foundation/Game.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class ScenesTest : public testing_support::EngineTest
{
protected:
    void TearDown() override
    {
        Resources::ClearRegistrations();
        EngineTest::TearDown();
    }
};

TEST_F(ScenesTest, BootStoresTheDebugFlagAndLoadsTheMenu)
{
    SceneManager::ClearRegistrations();
    content::RegisterScenes();
    SceneManager::LoadScene(0);
    Engine::StepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_TRUE(Settings().HasKey("game.debug"));
    EXPECT_FALSE(foundation::Game::debugMode());
}

} // namespace
