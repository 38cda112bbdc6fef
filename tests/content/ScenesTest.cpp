#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "foundation/Game.h"
#include "platform/Engine.h"
#include "platform/Render.h"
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

TEST_F(ScenesTest, EveryShaderTheLayersDrawWithIsKnownOnceTheScenesAre)
{
    content::RegisterScenes();
    for (const char* name : {"Game/Water", "Game/Creep", "Game/Road", "Game/Fog", "Game/Treasure"}) {
        SCOPED_TRACE(name);
        const Shader* shader = Shader::Find(name);
        ASSERT_NE(shader, nullptr);
        EXPECT_FALSE(shader->fragment.empty());
        EXPECT_EQ(Material(name).shader().name, name);
    }
}

} // namespace
