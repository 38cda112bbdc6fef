/*
 * Checks the mixer's output without an audio device: the tests start voices on a VoiceMixer, pull
 * interleaved stereo floats out of it and compare them with hand-worked values or with a second
 * mixer. Short clips are built in memory, while streamed ones come from Ogg files in the source
 * tree. A voice lives inside its mixer and is known outside by the id that Start returns. Time
 * passes by mixing frames, so a test calls Start, then Mix, then asks what is still active.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/AudioStream.h"
#include "platform/sdl/VoiceMixer.h"

using namespace platform;

namespace {

// Samples are interleaved, so four samples in two channels make two frames. The length is computed
// from c->samples because the argument has been moved from by then.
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
    // The fill lies outside the -1 to 1 output range, so a frame the mixer failed to write shows
    // up as sound instead of passing for silence.
    std::vector<float> out(static_cast<size_t>(frames) * 2, -9.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

// Looks at the left side alone, and counts exact non-zero values, so test clips need samples that
// do not cross zero.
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
    // 16384 / 32768 is 0.5, and the gain of 0.5 brings it to 0.25.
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
    // A clip sounds for clipFrames / (clipRate / outputRate * pitch) frames, rounded up. At 44100
    // to 48000 the step is 0.91875, and 440 / 0.91875 = 478.9 gives 479; at pitch 0.95, 94 / 0.95
    // = 98.9 gives 99.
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
    // At half the output rate the read position goes 0, 0.5, 1, 1.5, so the second and fourth
    // frames fall midway between 0 and 0.5.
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
    // Three and a half laps of ten frames; the voice that plays once ends inside the same block.
    EXPECT_EQ(SoundingFrames(Mix(mixer, 35)), 35);
    EXPECT_TRUE(mixer.IsActive(looping));
    EXPECT_FALSE(mixer.IsActive(once));
    mixer.RemoveFinished();
    EXPECT_EQ(mixer.Voices().size(), 1u);
    mixer.Stop(looping);
    EXPECT_EQ(SoundingFrames(Mix(mixer, 10)), 0);
    // The test's own pointer is the last one left, so neither the removed voice nor the stopped
    // one still holds the clip.
    EXPECT_EQ(clip.use_count(), 1);
}

TEST(VoiceMixerTest, GainChangesRampOverOneBlockAndTheSumIsClamped)
{
    VoiceMixer mixer(48000);
    const uint64_t v = mixer.Start(Clip(std::vector<int16_t>(100, 16384)), 1.0f, false, 1.0f);
    mixer.SetGain(v, 0.0f);
    std::vector<float> out = Mix(mixer, 4);
    // Over four frames the gain steps 0.75, 0.5, 0.25, 0, so the first frame is 0.5 * 0.75 and the
    // last is already silent.
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    EXPECT_FLOAT_EQ(out[6], 0.0f);
    EXPECT_EQ(SoundingFrames(Mix(mixer, 4)), 0);

    VoiceMixer loud(48000);
    loud.Start(Clip(std::vector<int16_t>(10, 30000)), 1.0f, false, 1.0f);
    loud.Start(Clip(std::vector<int16_t>(10, 30000)), 1.0f, false, 1.0f);
    // Two voices at 30000 / 32768 add up to about 1.83, which is cut to 1.
    EXPECT_FLOAT_EQ(Mix(loud, 1)[0], 1.0f);
}

// A test clip made by tools/synth/make-music.sh, streamed: "tone-stereo" is 1.5 s of two tones at 44100 Hz,
// "tone-mono" 30 s of one at 22050 Hz.
std::shared_ptr<AudioClip> StreamedClip(const std::string& name = "tone-stereo")
{
    std::shared_ptr<AudioClip> clip;
    const LoadResult result =
        AudioClip::LoadOgg(std::string(GAME_SOURCE_DIR) + "/tests/platform/data/" + name + ".ogg", clip);
    // A failed load is reported here but does not stop the caller, which is why the tests assert
    // that the clip is not null.
    EXPECT_TRUE(result.ok()) << result.ToString();
    return clip;
}

// The same clip decoded whole, as a WAV clip is held.
std::shared_ptr<AudioClip> DecodedWhole(const AudioClip& streamed)
{
    auto stream = AudioStream::Open(streamed);
    auto clip = std::make_shared<AudioClip>();
    clip->frequency = streamed.frequency;
    clip->channels = streamed.channels;
    // Frame gives null past the last frame, which ends the loop. The samples are copied out before
    // the next frame is asked for.
    for (size_t i = 0; const int16_t* frame = stream->Frame(i); ++i)
        clip->samples.insert(clip->samples.end(), frame, frame + streamed.channels);
    clip->length = streamed.length;
    return clip;
}

// Mixes frames in blocks of the given size, as the device's callback asks for them.
std::vector<float> MixInBlocks(VoiceMixer& mixer, int frames, int block)
{
    std::vector<float> out;
    for (int done = 0; done < frames; done += block) {
        // The last block is cut short, so 2500 frames in blocks of 1000 come as 1000, 1000 and
        // 500.
        const std::vector<float> part = Mix(mixer, std::min(block, frames - done));
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

TEST(VoiceMixerTest, StreamedVoiceAcrossItsLoopPointSoundsAsTheClipDecodedStraight)
{
    const auto streamed = StreamedClip();
    ASSERT_NE(streamed, nullptr);
    const auto whole = DecodedWhole(*streamed);
    const size_t frames = streamed->frameCount();
    ASSERT_EQ(whole->frameCount(), frames);
    struct Case
    {
        int outputRate;
        float pitch;
        int block;
    };
    // The clip's own rate, where each output frame is one clip frame, then resampled, then faster than written.
    const Case cases[] = {{44100, 1.0f, 1024}, {48000, 1.0f, 1000}, {44100, 1.5f, 333}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outputRate << " Hz, pitch " << c.pitch);
        VoiceMixer streaming(c.outputRate);
        VoiceMixer decoded(c.outputRate);
        streaming.Start(streamed, c.pitch, true, 1.0f);
        decoded.Start(whole, c.pitch, true, 1.0f);
        // Two and a half laps, so the loop point is crossed twice at different places in a block.
        const int n =
            static_cast<int>(2.5 * static_cast<double>(frames) * c.outputRate / streamed->frequency / c.pitch);
        const std::vector<float> a = MixInBlocks(streaming, n, c.block);
        // Compared bit for bit: both mixers run the same arithmetic, so any difference comes from
        // where the samples are read.
        EXPECT_EQ(a, MixInBlocks(decoded, n, c.block));
        if (c.outputRate == streamed->frequency && c.pitch == 1.0f) {
            // No gap and no repeat: output frame k is clip frame k modulo the clip's length.
            int wrong = 0;
            for (size_t k = 0; k < static_cast<size_t>(n); ++k)
                for (size_t ch = 0; ch < 2; ++ch)
                    wrong += a[2 * k + ch] != static_cast<float>(whole->samples[(k % frames) * 2 + ch]) / 32768.0f;
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(VoiceMixerTest, StreamedVoiceHoldsAFixedBufferNotItsClipAndEndsWithIt)
{
    const auto streamed = StreamedClip("tone-mono");
    ASSERT_NE(streamed, nullptr);
    const size_t decodedBytes = streamed->frameCount() * sizeof(int16_t);
    VoiceMixer mixer(44100);
    const uint64_t looping = mixer.Start(streamed, 1.0f, true, 1.0f);
    const uint64_t once = mixer.Start(streamed, 1.0f, false, 1.0f);
    // Index 0 is the looping voice, started first; it keeps that place because RemoveFinished is
    // not called here.
    const size_t held = mixer.Voices()[0].streamBytes;
    EXPECT_GT(held, 0u);
    EXPECT_LT(held, decodedBytes / 5) << "a voice holds " << held << " bytes of a clip that decodes to "
                                      << decodedBytes;
    // Two laps and more, at twice the clip's rate.
    size_t mixed = 0;
    // At twice the clip's rate one lap takes 2 * frameCount output frames, so this mixes about two
    // and a half laps.
    while (mixed < 5 * streamed->frameCount()) {
        Mix(mixer, 4096);
        mixed += 4096;
        EXPECT_EQ(mixer.Voices()[0].streamBytes, held);
    }
    EXPECT_TRUE(mixer.IsActive(looping));
    EXPECT_FALSE(mixer.IsActive(once)) << "a voice that does not loop ends with its clip";

    // Sound up to the clip's last frame, and silence after it.
    VoiceMixer single(streamed->frequency);
    const uint64_t v = single.Start(streamed, 1.0f, false, 1.0f);
    const auto frames = static_cast<ptrdiff_t>(streamed->frameCount());
    const std::vector<float> out = MixInBlocks(single, static_cast<int>(frames) + 5000, 1024);
    EXPECT_FALSE(single.IsActive(v));
    const auto sounding = [](float x) { return x != 0.0f; };
    // The last 100 frames are 200 floats. More than half must be non-zero, which leaves room for a
    // tone's zero crossings.
    EXPECT_GT(std::count_if(out.begin() + 2 * (frames - 100), out.begin() + 2 * frames, sounding), 100);
    EXPECT_EQ(std::count_if(out.begin() + 2 * frames, out.end(), sounding), 0);
}

} // namespace
