/*
 * Tests audio playback through SDL by driving AudioSource components and looking at the voices the
 * device reports. A source's Play and Stop change the voice list, while Engine::Step brings gains
 * up to date and ends voices whose nodes are gone. Fades are timed by a clock the tests set by
 * hand, so a gain can be checked at an exact moment. The streaming test also waits in real time,
 * because its decoding goes on in another thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Audio.h"
#include "platform/Time.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

// Held outside the fixture because FakeClock is a plain function with no state of its own; SetUp
// puts it back to 0.
double fakeNow = 0.0;
double FakeClock()
{
    return fakeNow;
}

// Builds a clip whose sample count agrees with its length: 5 seconds at 8000 per second give 40000
// samples, each of value 1000.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds)
{
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->frequency = 8000;
    c->samples.assign(static_cast<size_t>(8000 * seconds), 1000);
    c->length = seconds;
    return c;
}

// SDL's audio on its dummy driver, with the real clock replaced by one the test sets.
class SdlAudioTest : public testing_support::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        auto opened = SdlAudio::Open();
        ASSERT_NE(opened, nullptr) << "SDL's dummy audio driver must open";
        // Taken before ownership moves to Devices; the pointer is good only as long as Devices
        // keeps this device.
        audio = opened.get();
        Devices::SetAudio(std::move(opened));
        fakeNow = 0.0;
        Time::SetRealClock(&FakeClock);
    }
    void TearDown() override
    {
        Time::SetRealClock(nullptr);
        EngineTest::TearDown();
        // Comes last, so the SDL device is not swapped out here until the base teardown is done.
        Devices::UseHeadless();
    }
    AudioSource* Source(const char* name, std::shared_ptr<AudioClip> clip)
    {
        auto* s = Node::Create(name)->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    std::vector<std::string> Clips() const
    {
        std::vector<std::string> out;
        for (const auto& v : audio->voices())
            out.push_back(v.clip);
        return out;
    }
    using Strings = std::vector<std::string>;
    SdlAudio* audio = nullptr;
};

TEST_F(SdlAudioTest, PlayStartsOverAndStopEnds)
{
    AudioSource* s = Source("Effect", Clip("hit", 5.0f));
    s->Play();
    s->Play();
    EXPECT_EQ(Clips(), (Strings{"hit"})) << "a second Play restarts, it does not add a voice";
    s->Stop();
    EXPECT_TRUE(Clips().empty());
    AudioSource* silent = Source("Silent", nullptr);
    silent->Play();
    EXPECT_TRUE(Clips().empty()) << "an absent clip plays nothing";
}

TEST_F(SdlAudioTest, GainIsVolumeTimesGroupTimesListenerAndFollowsFadesOnRealTime)
{
    AudioSource* s = Source("Theme", Clip("theme", 60.0f));
    s->outputGroup = "Music";
    s->volume = 0.5f;
    s->loop = true;
    s->Play();
    ASSERT_EQ(audio->voices().size(), 1u);
    EXPECT_FLOAT_EQ(audio->voices()[0].gain, 0.5f);

    AudioMixerSnapshot quiet{"Quiet", {{"Music", 0.0f}}};
    // The fade runs from clock 0 to 1. At 0.5 the group is halfway, so the gain is 0.5 * 0.5 =
    // 0.25; at 2.0 the fade is over and the group stays at 0.
    quiet.TransitionTo(1.0f);
    Time::SetTimeScale(0.0f); // the game is paused; the fade is not
    fakeNow = 0.5;
    Engine::Step();
    EXPECT_NEAR(audio->voices()[0].gain, 0.25f, 1e-5f);
    fakeNow = 2.0;
    Engine::Step();
    EXPECT_FLOAT_EQ(audio->voices()[0].gain, 0.0f);

    // A transition of zero seconds has the group back at 1 by the next step, which leaves the
    // volume alone as the gain.
    AudioMixerSnapshot{"Loud", {{"Music", 1.0f}}}.TransitionTo(0.0f);
    s->volume = 0.8f;
    Engine::Step();
    EXPECT_FLOAT_EQ(audio->voices()[0].gain, 0.8f) << "a volume written this frame is heard this frame";
    AudioListener::SetVolume(0.0f);
    Engine::Step();
    EXPECT_FLOAT_EQ(audio->voices()[0].gain, 0.0f);
    EXPECT_TRUE(audio->voices()[0].loop);
}

TEST_F(SdlAudioTest, SourcesStopWithTheirSceneButPersistentMusicPlaysOn)
{
    // The new scene is empty, so a voice still heard after the load must come from the old one.
    SceneManager::Register("Next", [](Scene&) {});
    AudioSource* effect = Source("Effect", Clip("step", 30.0f));
    AudioSource* music = Source("Music", Clip("theme", 30.0f));
    MarkPersistent(music->node());
    effect->Play();
    music->Play();
    EXPECT_EQ(audio->voices().size(), 2u);
    SceneManager::LoadScene("Next");
    Engine::Step();
    Engine::Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Next");
    EXPECT_EQ(Clips(), (Strings{"theme"}));
    // Being persistent protects the music from a scene change only; destroying its node still ends
    // the voice.
    Destroy(music->node());
    Engine::Step();
    EXPECT_TRUE(Clips().empty());
}

TEST_F(SdlAudioTest, StreamedClipDecodesOnTheCallbackThreadWhileItPlays)
{
    std::shared_ptr<AudioClip> clip;
    ASSERT_TRUE(AudioClip::LoadOgg(std::string(GAME_SOURCE_DIR) + "/tests/platform/data/tone-mono.ogg", clip).ok());
    clip->name = "tone";
    AudioSource* s = Source("Theme", clip);
    // Looping keeps the voice alive through the wait below, however short the file is.
    s->loop = true;
    s->Play();
    ASSERT_EQ(Clips(), (Strings{"tone"}));
    // The dummy driver's thread mixes on while this one waits; the voice plays on through its chunks.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Engine::Step();
    // Asserted rather than expected, because the next line indexes the first voice.
    ASSERT_EQ(audio->voices().size(), 1u);
    EXPECT_TRUE(audio->voices()[0].loop);
    s->Play();
    EXPECT_EQ(Clips(), (Strings{"tone"})) << "a restart replaces the voice and its stream";
    s->Stop();
    EXPECT_TRUE(Clips().empty());
}

} // namespace
