/*
 * Boots the menu under three stored combinations of the sound and music settings and checks the
 * theme's source, the listener volume and the mixer snapshot each time. Each pass resets the
 * engine, writes the two settings and only then loads the scene, so that the menu starts with the
 * values of that case already in place.
 */
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "foundation/SoundManager.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "tests/support/EngineFixture.h"

namespace {

class MenuThemeTest : public testing_support::EngineTest
{
protected:
    void TearDown() override
    {
        platform::Resources::ClearRegistrations();
        EngineTest::TearDown();
    }
    // Boots the game into the menu and lets its first frames run.
    foundation::SoundManager* StartMenu()
    {
        content::RegisterScenes();
        platform::SceneManager::LoadScene("Menu");
        platform::Engine::StepFrames(3);
        return foundation::SoundManager::Find();
    }
};

TEST_F(MenuThemeTest, MenuStartsItsThemeUnderTheStoredSoundSettings)
{
    struct Case
    {
        int sound;
        int music;
        float volume;
        bool musicPlays;
    };
    // Sound off takes the listener volume to 0 while the theme still counts as playing; music off
    // leaves the volume at 1 and the theme's source stopped.
    for (Case c : {Case{1, 1, 1.0f, true}, Case{0, 1, 0.0f, true}, Case{1, 0, 1.0f, false}}) {
        SCOPED_TRACE(std::to_string(c.sound) + " " + std::to_string(c.music));
        platform::Engine::Reset();
        platform::Settings().SetInt("game.sound", c.sound);
        platform::Settings().SetInt(foundation::SoundManager::MUSIC_KEY, c.music);
        foundation::SoundManager* manager = StartMenu();
        // Ends the test on null, because the checks below read through the pointer.
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->stage(), foundation::SoundManager::Stage::Menu);
        EXPECT_EQ(manager->menuSource->isPlaying(), c.musicPlays);
        EXPECT_EQ(platform::AudioListener::volume(), c.volume);
        EXPECT_EQ(platform::AudioMixer::currentSnapshot(), "Menu");
    }
}

} // namespace
