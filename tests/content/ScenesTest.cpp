/*
 * Runs the registered scenes on the engine fixture and checks what they leave behind: the active
 * scene and settings after boot, the shaders found by name, and the effect pool of the world and
 * the battle. Each test registers the scenes itself, and teardown drops the resource registrations
 * before the engine's own teardown.
 */
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "foundation/Game.h"
#include "foundation/SceneResources.h"
#include "gamedata/RulesTables.h"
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
    // Loading index 0 must end in Menu within the three frames stepped below.
    SceneManager::LoadScene(0);
    Engine::StepFrames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    // The key is checked apart from its value, since a false flag alone would not show that
    // anything was stored.
    EXPECT_TRUE(Settings().HasKey("game.debug"));
    EXPECT_FALSE(foundation::Game::debugMode());
}

TEST_F(ScenesTest, EveryShaderTheLayersDrawWithIsKnownOnceTheScenesAre)
{
    content::RegisterScenes();
    for (const char* name : {"Game/Water", "Game/Creep", "Game/Road", "Game/Fog", "Game/Treasure"}) {
        SCOPED_TRACE(name);
        const Shader* shader = Shader::Find(name);
        // Fatal because the next line dereferences the pointer; names after a missing shader go
        // unchecked.
        ASSERT_NE(shader, nullptr);
        EXPECT_FALSE(shader->fragment.empty());
        EXPECT_EQ(Material(name).shader().name, name);
    }
}

// The world and the battle keep a pool of the effects they spawn, so a spent effect waits for its next use instead
// of being destroyed and built again.
TEST_F(ScenesTest, TheWorldAndTheBattleReuseWhatTheySpawn)
{
    ASSERT_TRUE(gamedata::RulesTables::Load());
    content::RegisterScenes();
    for (const char* scene : {"World", "Battle"}) {
        SCOPED_TRACE(scene);
        SceneManager::LoadScene(scene);
        Engine::StepFrames(2);
        ASSERT_NE(foundation::SceneResources::current(), nullptr);
        Node* original = Node::Create("Spark");
        original->SetActive(false);
        Node* spent = foundation::SceneResources::Pop(original, Vector3(0.0f), kIdentity);
        ASSERT_NE(spent, nullptr);
        foundation::SceneResources::Push(spent);
        // Identity is the proof of reuse: even at another position, Pop must return the very node
        // pushed above, not a new copy.
        EXPECT_EQ(foundation::SceneResources::Pop(original, Vector3(1.0f), kIdentity), spent);
    }
}

} // namespace
