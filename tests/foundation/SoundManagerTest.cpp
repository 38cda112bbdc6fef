/*
 * Drives a SoundManager on a hand-built node tree and checks which sources start, stop and fade,
 * and at what time. A test switches themes or plays effects, advances the engine in fixed frames
 * and reads back what the audio device recorded. Reading that record also empties it, so an
 * expectation covers only what happened since the previous read, and a bare read serves to discard
 * events. The sources themselves are asked separately for what is playing at the moment.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/SoundManager.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "tests/support/EngineFixture.h"

using namespace foundation;
using platform::AudioEvent;
using platform::AudioSource;
using platform::Engine;
using platform::Node;
using Clip = SoundManager::SoundClip;

namespace {

std::shared_ptr<platform::AudioClip> MakeClip(const std::string& name, float length)
{
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

class SoundManagerTest : public testing_support::EngineTest
{
protected:
    // The names given to clips and snapshots here are the words the tests later expect in the
    // event strings, so renaming one breaks the expectations.
    void SetUp() override
    {
        EngineTest::SetUp();
        Node* root = Node::Create("SoundManager");
        manager = root->AddComponent<SoundManager>();
        auto source = [&](const std::string& name) {
            auto* s = Node::Create(name, root)->AddComponent<AudioSource>();
            // Thirty seconds and looping, so no theme source runs out by itself during the waits
            // of the tests that use these clips; a stop in the record comes from the manager.
            s->clip = MakeClip(name, 30.0f);
            s->loop = true;
            return s;
        };
        manager->battleSource = source("battle");
        manager->menuSource = source("menu");
        manager->worldSource = source("world");
        manager->forestSource = source("forest");
        manager->seaSource = source("sea");
        // The number of sources matters to the rotation test, which expects the fourth effect to
        // land on the first source again.
        for (const char* name : {"fx0", "fx1", "fx2"})
            manager->effectsSources.emplace_back(Node::Create(name, root)->AddComponent<AudioSource>());
        // The clip's name carries its index, which shows a test what an enum value looked up. The
        // length of 1 s is what the single-instance test waits out.
        for (int i = 0; i < SoundManager::SOUND_CLIP_COUNT; ++i)
            manager->effectsClips.push_back(MakeClip("clip" + std::to_string(i), 1.0f));
        for (auto* snapshot : {&manager->menuSnapshot, &manager->forestSnapshot, &manager->seaSnapshot,
                               &manager->battleSnapshot, &manager->statisticsSnapshot, &manager->finalSnapshot})
            snapshot->name = snapshot == &manager->menuSnapshot         ? "Menu"
                             : snapshot == &manager->forestSnapshot     ? "Forest"
                             : snapshot == &manager->seaSnapshot        ? "Sea"
                             : snapshot == &manager->battleSnapshot     ? "Battle"
                             : snapshot == &manager->statisticsSnapshot ? "Statistics"
                                                                        : "Final";
        // Discards whatever building the scene recorded, so that a test's first reading starts
        // from nothing.
        Heard();
    }

    // What the audio device was told since the last call: "play menu", "stop sea", "fade Sea".
    std::vector<std::string> Heard()
    {
        // Held by reference because clear() below must empty the device's own list; on a copy, the
        // next call would report the same events again.
        auto& events = platform::HeadlessAudioDevice()->events;
        std::vector<std::string> out;
        for (const AudioEvent& e : events) {
            const char* kind = e.kind == AudioEvent::Kind::Play   ? "play "
                               : e.kind == AudioEvent::Kind::Stop ? "stop "
                                                                  : "fade ";
            out.push_back(kind + e.name);
        }
        events.clear();
        return out;
    }
    // Names come in the order of this list, not in the order the sources were started, and the
    // effects sources are left out.
    std::vector<std::string> Playing()
    {
        std::vector<std::string> out;
        for (AudioSource* s : {manager->menuSource.get(), manager->worldSource.get(), manager->battleSource.get(),
                               manager->forestSource.get(), manager->seaSource.get()})
            if (s->isPlaying())
                out.push_back(s->clip->name);
        return out;
    }
    // Steps in 0.1 s frames.
    static void Wait(int tenths) { Engine::StepFrames(tenths, 0.1f); }

    // The fixture never deletes it. The component hangs on the "SoundManager" node, so the pointer
    // must not be used once a test has destroyed that node.
    SoundManager* manager = nullptr;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST_F(SoundManagerTest, ThemeStartsItsMusicFadesAndStopsTheOldSourcesOneFadeLater)
{
    manager->SetMenuTheme();
    EXPECT_EQ(manager->stage(), SoundManager::Stage::Menu);
    EXPECT_THAT(Heard(), ElementsAre("play menu", "fade Menu"));
    Wait(9);
    manager->SetForestTheme();
    EXPECT_THAT(Heard(), ElementsAre("play world", "play forest", "fade Forest"));
    // The old menu music still sounds beside the new sources, because its stop is put off until
    // the mixer has had time to fade.
    EXPECT_THAT(Playing(), UnorderedElementsAre("menu", "world", "forest"));
    // Eleven frames make 1.1 s, a tenth more than a fade, so the stop falls inside the wait
    // however the frame times add up.
    Wait(11);
    EXPECT_THAT(Heard(), ElementsAre("stop menu"));
    EXPECT_THAT(Playing(), UnorderedElementsAre("world", "forest"));
}

TEST_F(SoundManagerTest, MovingBetweenSeaAndLandKeepsTheWorldMusicRunning)
{
    manager->SetSeaTheme();
    Wait(15);
    Heard();
    manager->SetForestTheme();
    // There is no "play world" here: the sea theme had already started that source and it runs on
    // unbroken, so only the ambience changes over.
    EXPECT_THAT(Heard(), ElementsAre("play forest", "fade Forest"));
    Wait(11);
    EXPECT_THAT(Heard(), ElementsAre("stop sea"));
    EXPECT_THAT(Playing(), UnorderedElementsAre("world", "forest"));
}

TEST_F(SoundManagerTest, SecondThemeWithinAFadeHasItsStopsRunAtTheFirstThemesTime)
{
    manager->SetSeaTheme();
    Wait(4);
    manager->SetBattleTheme();
    Heard();
    // 0.4 s and 0.5 s bring the clock to 0.9 s, one frame before the call left behind by the sea
    // theme is due.
    Wait(5);
    EXPECT_THAT(Heard(), IsEmpty());
    // At 1.0 s the battle theme's stops run: the music and ambience of the world stop at once.
    Wait(1);
    EXPECT_THAT(Heard(), UnorderedElementsAre("stop world", "stop sea"));
    EXPECT_THAT(Playing(), ElementsAre("battle"));
    // At 1.4 s the battle theme's own call finds nothing to do.
    Wait(10);
    EXPECT_THAT(Heard(), IsEmpty());
}

TEST_F(SoundManagerTest, MusicSwitchOffStillFadesStartsAmbienceAndStops)
{
    SoundManager::SetEnableMusicValue(false);
    manager->SetMenuTheme();
    EXPECT_THAT(Heard(), ElementsAre("fade Menu"));
    manager->SetSeaTheme();
    // With the switch on, the sea theme also starts the world music. Here only its ambience
    // sounds, since the switch does not cover ambience.
    EXPECT_THAT(Heard(), ElementsAre("play sea", "fade Sea"));
}

TEST_F(SoundManagerTest, MusicSwitchActsOnTheCurrentStagesMusicOnly)
{
    // No theme has been set yet, so there is no music to stop or start: the flag changes and the
    // device hears nothing.
    manager->SetEnableMusic(false);
    EXPECT_FALSE(SoundManager::enableMusic());
    EXPECT_THAT(Heard(), IsEmpty());

    manager->SetEnableMusic(true);
    manager->SetMenuTheme();
    Wait(3);
    Heard();
    // The menu music starts again from its beginning.
    manager->SetEnableMusic(true);
    EXPECT_THAT(Heard(), ElementsAre("play menu"));
    EXPECT_FLOAT_EQ(manager->menuSource->time(), 0.0f);

    manager->SetSeaTheme();
    Heard();
    manager->SetEnableMusic(false);
    // Only the world music stops. The menu source was started earlier and no frame has passed
    // since the theme changed, so it is still waiting for its delayed stop, and the switch leaves
    // it to that.
    EXPECT_THAT(Heard(), ElementsAre("stop world"));
    EXPECT_TRUE(manager->seaSource->isPlaying());
    EXPECT_EQ(platform::Settings().GetInt(SoundManager::MUSIC_KEY), 0);
}

TEST_F(SoundManagerTest, StatisticsAndFinalThemesChangeOnlyTheMixer)
{
    manager->SetBattleTheme();
    Wait(15);
    Heard();
    manager->SetStatisticsTheme();
    manager->SetFinalTheme();
    Wait(15);
    EXPECT_THAT(Heard(), ElementsAre("fade Statistics", "fade Final"));
    // These two themes take no stage of their own. The stage stays at Battle, so the battle music
    // is neither stopped nor started again.
    EXPECT_EQ(manager->stage(), SoundManager::Stage::Battle);
    EXPECT_THAT(Playing(), ElementsAre("battle"));
}

TEST_F(SoundManagerTest, EffectsRotateOverTheSourcesAndCutTheOldestOne)
{
    manager->PlaySound(Clip::Payment);
    manager->PlaySound(Clip::Payment);
    manager->PlaySound(Clip::Equip);
    // The enum value is the index into the clips: Payment is 4, and Victory further down is 9.
    EXPECT_EQ(manager->effectsSources[0]->clip->name, "clip4");
    EXPECT_EQ(manager->effectsSources[1]->clip->name, "clip4");
    Heard();
    // The three earlier effects have used all three sources, so this one returns to the first. No
    // frame has passed and clip4 is still playing there, hence a stop before the play.
    manager->PlaySound(Clip::Victory);
    EXPECT_THAT(Heard(), ElementsAre("stop clip4", "play clip9"));
    EXPECT_EQ(manager->effectsSources[0]->clip->name, "clip9");
}

TEST_F(SoundManagerTest, SingleInstanceEffectWaitsUntilTheSameClipHasEnded)
{
    auto clip = manager->effectsClips[11];
    manager->PlaySound(clip, true);
    // Dropped, because the clip from the line above is still playing. After 1.1 s the 1 s clip has
    // ended and the same call plays again.
    manager->PlaySound(clip, true);
    EXPECT_THAT(Heard(), ElementsAre("play clip11"));
    Wait(11);
    manager->PlaySound(clip, true);
    EXPECT_THAT(Heard(), ElementsAre("play clip11"));
}

TEST_F(SoundManagerTest, EffectsWithoutSourcesOrClipsPlayNothing)
{
    platform::LogCapture log;
    manager->PlaySound(static_cast<Clip>(17));
    manager->PlaySound(static_cast<Clip>(-1));
    // The two values without a clip leave one matching log line between them, not one each.
    EXPECT_EQ(log.Count("no effect clip"), 1);
    manager->effectsSources.clear();
    manager->PlaySound(Clip::Battle);
    EXPECT_THAT(Heard(), IsEmpty());
    // One source: every effect goes to it.
    manager->effectsSources.emplace_back(Node::Create("only")->AddComponent<AudioSource>());
    for (int i = 0; i < 3; ++i)
        manager->PlaySound(Clip::Quest);
    // Three plays and two stops: the first effect finds the source idle, and each of the next two
    // cuts off the one before it.
    EXPECT_EQ(Heard().size(), 5u);
}

TEST_F(SoundManagerTest, WithoutItsResourceThereIsNoServiceAndThisIsLoggedOnce)
{
    platform::Destroy(manager->node());
    platform::LogCapture log;
    EXPECT_EQ(SoundManager::Find(), nullptr);
    // The second lookup must fail without logging, as the comparison below takes the complete list
    // of lines and a repeated one would break it.
    EXPECT_EQ(SoundManager::Find(), nullptr);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"SoundManager: no resource \"SoundManager\"; the game stays silent"});
}

TEST_F(SoundManagerTest, TheGamesThemesAreStreamedLongLoopsThatCrossFadeAsBefore)
{
    // The clips assets/sounds/SoundManager.json gives the three music sources.
    const std::pair<AudioSource*, const char*> themes[] = {
        {manager->menuSource.get(), "sounds/music/menu"},
        {manager->worldSource.get(), "sounds/music/world"},
        {manager->battleSource.get(), "sounds/music/battle"},
    };
    for (const auto& [source, name] : themes) {
        SCOPED_TRACE(name);
        std::shared_ptr<platform::AudioClip> clip;
        const platform::LoadResult result = platform::Resources::LoadClip(name, clip);
        // An assertion and not an expectation, since the lines below read the clip and a failed
        // load leaves nothing to read.
        ASSERT_TRUE(result.ok()) << result.ToString();
        EXPECT_TRUE(clip->streamed());
        EXPECT_GE(clip->length, 90.0f);
        EXPECT_EQ(clip->frequency, 44100);
        EXPECT_EQ(clip->channels, 2);
        // Replaces the fixture's short clip, so the events below carry resource names in place of
        // "menu" and "battle".
        source->clip = clip;
    }
    manager->SetMenuTheme();
    Wait(20);
    manager->SetBattleTheme();
    EXPECT_THAT(Heard(), ElementsAre("play sounds/music/menu", "fade Menu", "play sounds/music/battle", "fade Battle"));
    // Past the length of the short loops the themes replace, the music still plays, and the menu's stops one fade on.
    Wait(200);
    EXPECT_THAT(Heard(), ElementsAre("stop sounds/music/menu"));
    EXPECT_THAT(Playing(), ElementsAre("sounds/music/battle"));
}

} // namespace
