/*
 * Checks that registering the foundation resources is enough for SoundManager::Find() to supply a
 * service with its clips loaded and its own audio sources. It then starts the menu theme and
 * changes the scene, to see that the same object lives on and still plays.
 */
#include <gtest/gtest.h>

#include "content/FoundationResources.h"
#include "foundation/SoundManager.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "tests/support/EngineFixture.h"

using foundation::SoundManager;
using platform::Engine;

namespace {

class FoundationResourcesTest : public testing_support::EngineTest
{
protected:
    void TearDown() override
    {
        platform::Resources::ClearRegistrations();
        EngineTest::TearDown();
    }
};

TEST_F(FoundationResourcesTest, SoundServiceIsMadeFromItsResourceAndKeptAcrossScenes)
{
    content::RegisterFoundationResources();
    SoundManager* service = SoundManager::Find();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->node()->name(), "SoundManager");
    // SoundClip values index effectsClips, so a short list must stop the test here, before the
    // Payment lookup below reads past its end.
    ASSERT_EQ(service->effectsClips.size(), static_cast<size_t>(SoundManager::SOUND_CLIP_COUNT));
    for (const auto& clip : service->effectsClips) {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length, 0.0f);
    }
    EXPECT_EQ(service->effectsClips[static_cast<int>(SoundManager::SoundClip::Payment)]->name,
              "sounds/effects/payment");
    EXPECT_GE(service->effectsSources.size(), 1u);
    // The copy plays through its own sources, not the resource's.
    EXPECT_EQ(service->menuSource->node()->parent(), service->node());
    service->SetMenuTheme();
    EXPECT_TRUE(service->menuSource->isPlaying());
    EXPECT_EQ(platform::AudioMixer::currentSnapshot(), "Menu");

    platform::SceneManager::Register("Next", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Next");
    Engine::Step();
    // Compared with the pointer taken before the load: a second service standing beside the first
    // would not do.
    EXPECT_EQ(SoundManager::Find(), service);
    EXPECT_TRUE(service->menuSource->isPlaying());
}

} // namespace
