#include <gtest/gtest.h>

#include <cmath>

#include "platform/Audio.h"
#include "platform/sdl/VoiceMixer.h"

using namespace platform;

namespace {

std::shared_ptr<AudioClip> Clip(std::vector<int16_t> samples, int rate = 48000, int channels = 1)
{
    auto c = std::make_shared<AudioClip>();
    c->name = "test";
    c->frequency = rate;
    c->channels = channels;
    c->samples = std::move(samples);
    c->length = static_cast<float>(c->samples.size() / static_cast<size_t>(channels)) / static_cast<float>(rate);
    return c;
}

std::vector<float> Mix(VoiceMixer& mixer, int frames)
{
    std::vector<float> out(static_cast<size_t>(frames) * 2, -9.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

int SoundingFrames(const std::vector<float>& stereo)
{
    int n = 0;
    for (size_t i = 0; i < stereo.size(); i += 2)
        n += stereo[i] != 0.0f;
    return n;
}

TEST(VoiceMixerTest, MonoSoundsOnBothSidesAndStereoKeepsItsSidesAtTheVoiceGain)
{
    VoiceMixer mixer(48000);
    mixer.Start(Clip({16384, 16384}), 1.0f, false, 0.5f);
    std::vector<float> out = Mix(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);

    VoiceMixer stereo(48000);
    stereo.Start(Clip({8192, -8192, 8192, -8192}, 48000, 2), 1.0f, false, 1.0f);
    out = Mix(stereo, 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.25f);
}

TEST(VoiceMixerTest, ClipRateOutputRateAndPitchSetHowLongAClipSounds)
{
    struct Case
    {
        int clipRate;
        int outputRate;
        float pitch;
        int clipFrames;
        int soundingFrames;
    };
    const Case cases[] = {
        {48000, 48000, 1.0f, 100, 100}, {24000, 48000, 1.0f, 100, 200}, {48000, 48000, 2.0f, 100, 50},
        {44100, 48000, 1.0f, 440, 479}, {48000, 48000, 0.95f, 94, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " -> " << c.outputRate << " pitch " << c.pitch);
        VoiceMixer mixer(c.outputRate);
        const uint64_t v = mixer.Start(Clip(std::vector<int16_t>(static_cast<size_t>(c.clipFrames), 1000), c.clipRate),
                                       c.pitch, false, 1.0f);
        EXPECT_EQ(SoundingFrames(Mix(mixer, 1000)), c.soundingFrames);
        EXPECT_FALSE(mixer.IsActive(v));
    }
}

TEST(VoiceMixerTest, ResamplingInterpolatesBetweenSamples)
{
    VoiceMixer mixer(48000);
    mixer.Start(Clip({0, 16384, 0}, 24000), 1.0f, false, 1.0f);
    const std::vector<float> out = Mix(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.25f);
    EXPECT_FLOAT_EQ(out[4], 0.5f);
    EXPECT_FLOAT_EQ(out[6], 0.25f);
}

TEST(VoiceMixerTest, LoopingVoiceWrapsUntilStoppedAndAnEndedOneLetsGoOfItsClip)
{
    VoiceMixer mixer(48000);
    auto clip = Clip(std::vector<int16_t>(10, 1000));
    const uint64_t looping = mixer.Start(clip, 1.0f, true, 1.0f);
    const uint64_t once = mixer.Start(clip, 1.0f, false, 1.0f);
    EXPECT_EQ(SoundingFrames(Mix(mixer, 35)), 35);
    EXPECT_TRUE(mixer.IsActive(looping));
    EXPECT_FALSE(mixer.IsActive(once));
    mixer.RemoveFinished();
    EXPECT_EQ(mixer.Voices().size(), 1u);
    mixer.Stop(looping);
    EXPECT_EQ(SoundingFrames(Mix(mixer, 10)), 0);
    EXPECT_EQ(clip.use_count(), 1);
}

TEST(VoiceMixerTest, GainChangesRampOverOneBlockAndTheSumIsClamped)
{
    VoiceMixer mixer(48000);
    const uint64_t v = mixer.Start(Clip(std::vector<int16_t>(100, 16384)), 1.0f, false, 1.0f);
    mixer.SetGain(v, 0.0f);
    std::vector<float> out = Mix(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    EXPECT_FLOAT_EQ(out[6], 0.0f);
    EXPECT_EQ(SoundingFrames(Mix(mixer, 4)), 0);

    VoiceMixer loud(48000);
    loud.Start(Clip(std::vector<int16_t>(10, 30000)), 1.0f, false, 1.0f);
    loud.Start(Clip(std::vector<int16_t>(10, 30000)), 1.0f, false, 1.0f);
    EXPECT_FLOAT_EQ(Mix(loud, 1)[0], 1.0f);
}

} // namespace
