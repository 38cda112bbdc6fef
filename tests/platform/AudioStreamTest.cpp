/*
 * Streams Ogg clips through AudioClip::LoadOgg and AudioStream::Open, then pulls frames by rising
 * index until the stream returns null. The decoded samples are measured against tones of known
 * level and pitch, replayed after Rewind, and weighed against the memory the stream reports. A
 * stream only moves forward within its clip, so a test has to rewind before it reads from frame 0
 * again. Damaged copies of a good clip are written to a scratch directory to check that loading
 * refuses them with a fitting reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/Audio.h"
#include "platform/AudioStream.h"
#include "platform/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

// Made by tools/synth/make-music.sh: a 440 Hz tone on the left and a quieter 660 Hz one on the right for 1.5 s at
// 44100 Hz, and a 300 Hz mono tone for 30 s at 22050 Hz.
std::string TestClip(const std::string& name)
{
    return std::string(GAME_SOURCE_DIR) + "/tests/platform/data/" + name + ".ogg";
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, which the caller catches with its size
    // check.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<AudioClip> Load(const std::string& path)
{
    std::shared_ptr<AudioClip> clip;
    const LoadResult result = AudioClip::LoadOgg(path, clip);
    // ASSERT macros need a void function, so a failed load is only recorded here. Callers check
    // the returned pointer before they use it.
    EXPECT_TRUE(result.ok()) << result.ToString();
    return clip;
}

// Every frame the stream gives, in order, interleaved.
std::vector<int16_t> DecodeStraight(AudioStream& stream)
{
    std::vector<int16_t> out;
    // The loop has no bound of its own: a null frame marks the end. The stream must stand at its
    // start, because once the first chunk has been passed Frame(0) is null and the result would be
    // empty.
    for (size_t i = 0;; ++i) {
        const int16_t* frame = stream.Frame(i);
        if (!frame)
            break;
        out.insert(out.end(), frame, frame + stream.channels());
    }
    return out;
}

class AudioStreamTest : public testing_support::EngineTest
{
protected:
    void TearDown() override
    {
        // Removing a directory that does not exist is no error, so tests that write nothing can
        // share this teardown.
        std::filesystem::remove_all(scratch);
        EngineTest::TearDown();
    }
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        std::filesystem::create_directories(scratch);
        const std::string path = (scratch / name).string();
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // can reach a loader.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // The running test's name is part of the path, so tests of this fixture do not share files and
    // each can delete its directory whole.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() /
        ("audio-stream-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(AudioStreamTest, DecodingGivesTheClipsRateChannelsLengthAndSound)
{
    struct Case
    {
        const char* name;
        int rate;
        int channels;
        double seconds;
        // RMS of each channel in full scale: a sine's amplitude over the square root of two.
        std::vector<double> rms;
        // Tone of each channel in Hz, in the same order as rms.
        std::vector<double> freqs;
    };
    const Case cases[] = {
        {"tone-stereo", 44100, 2, 1.5, {0.5 / std::sqrt(2.0), 0.25 / std::sqrt(2.0)}, {440.0, 660.0}},
        {"tone-mono", 22050, 1, 30.0, {0.5 / std::sqrt(2.0)}, {300.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = Load(TestClip(c.name));
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->streamed());
        EXPECT_TRUE(clip->samples.empty()) << "a streamed clip is not decoded when it loads";
        EXPECT_EQ(clip->frequency, c.rate);
        EXPECT_EQ(clip->channels, c.channels);
        // 44100 * 1.5 gives 66150 frames and 22050 * 30 gives 661500. Rounding keeps a product
        // just under a whole number from losing a frame.
        const auto frames = static_cast<size_t>(std::lround(c.rate * c.seconds));
        EXPECT_EQ(clip->frameCount(), frames);
        EXPECT_NEAR(clip->length, c.seconds, 1e-6);

        auto stream = AudioStream::Open(*clip);
        ASSERT_NE(stream, nullptr);
        const std::vector<int16_t> pcm = DecodeStraight(*stream);
        ASSERT_EQ(pcm.size(), frames * static_cast<size_t>(c.channels)) << "every frame, and none past the end";
        for (int ch = 0; ch < c.channels; ++ch) {
            SCOPED_TRACE(ch);
            double sum = 0.0;
            int crossings = 0;
            for (size_t i = 0; i < frames; ++i) {
                // Samples are interleaved, so channel ch of frame i sits at i * channels + ch.
                // Dividing by 32768 brings 16-bit values into [-1, 1).
                const double v = pcm[i * static_cast<size_t>(c.channels) + static_cast<size_t>(ch)] / 32768.0;
                sum += v * v;
                // Zero counts as positive on both sides of the comparison, so a sample of exactly
                // zero cannot add a second crossing.
                if (i > 0 && (pcm[(i - 1) * static_cast<size_t>(c.channels) + static_cast<size_t>(ch)] < 0) != (v < 0))
                    ++crossings;
            }
            EXPECT_NEAR(std::sqrt(sum / static_cast<double>(frames)), c.rms[static_cast<size_t>(ch)], 0.01);
            // A sine crosses zero twice per cycle: 2 * 440 * 1.5 = 1320 on the left and 2 * 660 *
            // 1.5 = 1980 on the right, so swapped channels would fail.
            EXPECT_NEAR(crossings, 2.0 * c.freqs[static_cast<size_t>(ch)] * c.seconds, 4.0);
        }
        // The stream has run to its end by now, so the first frame must stay available apart from
        // the current chunk.
        EXPECT_EQ(stream->FirstFrame()[0], pcm[0]);
    }
}

TEST_F(AudioStreamTest, RewindPlaysTheSameFramesAgain)
{
    auto clip = Load(TestClip("tone-stereo"));
    ASSERT_NE(clip, nullptr);
    auto stream = AudioStream::Open(*clip);
    ASSERT_NE(stream, nullptr);
    const std::vector<int16_t> first = DecodeStraight(*stream);
    stream->Rewind();
    EXPECT_EQ(DecodeStraight(*stream), first);
    // Part-way, too: a loop can wrap at any frame.
    stream->Rewind();
    // This frame lies past the first chunk, so the rewind has to bring back data the stream has
    // already dropped.
    ASSERT_NE(stream->Frame(AudioStream::kChunkFrames + 17), nullptr);
    stream->Rewind();
    EXPECT_EQ(DecodeStraight(*stream), first);
}

TEST_F(AudioStreamTest, AStreamHoldsOneDecoderAndOneChunkHoweverLongItsClip)
{
    auto clip = Load(TestClip("tone-mono"));
    ASSERT_NE(clip, nullptr);
    auto stream = AudioStream::Open(*clip);
    ASSERT_NE(stream, nullptr);
    const size_t held = stream->heldBytes();
    const size_t decoded = clip->frameCount() * sizeof(int16_t);
    // The clip decodes to 661500 * 2 = 1323000 bytes, so the stream must hold less than 264600.
    EXPECT_LT(held, decoded / 5) << "held " << held << " bytes of a clip that decodes to " << decoded;
    // Two laps show that neither decoding nor rewinding makes the stream grow. Each lap ends
    // rewound, which the Frame(0) call below relies on.
    for (int lap = 0; lap < 2; ++lap) {
        DecodeStraight(*stream);
        EXPECT_EQ(stream->heldBytes(), held);
        stream->Rewind();
    }
    EXPECT_EQ(stream->Frame(0)[0], stream->FirstFrame()[0]);
    // This compares addresses: asking again for the current frame must not move the stream. It
    // also leaves the first chunk behind for the next check.
    EXPECT_EQ(stream->Frame(AudioStream::kChunkFrames * 3), stream->Frame(AudioStream::kChunkFrames * 3));
    EXPECT_EQ(stream->Frame(0), nullptr) << "frames behind the chunk are gone; only a rewind goes back";
}

TEST_F(AudioStreamTest, BrokenOrTruncatedOggFilesAreRefusedNamingTheFile)
{
    const std::vector<unsigned char> good = ReadBytes(TestClip("tone-stereo"));
    ASSERT_GT(good.size(), 1000u);
    // The last page starts at the last "OggS".
    size_t lastPage = good.size() - 4;
    // The search runs backwards from the last place where four bytes fit. Reaching 0 would mean a
    // single page, which the assertion below rejects.
    while (lastPage > 0 && std::string(good.begin() + static_cast<ptrdiff_t>(lastPage),
                                       good.begin() + static_cast<ptrdiff_t>(lastPage) + 4) != "OggS")
        --lastPage;
    ASSERT_GT(lastPage, 0u);
    auto flipped = good;
    // One bit changes and the length stays the same, so the damage has to show in the checksum.
    flipped[good.size() / 2] ^= 0x40;
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* why;
    };
    // The two cuts differ: half the file ends inside a page, while a cut at lastPage leaves whole
    // pages but no ending.
    const Case cases[] = {
        {"empty", {}, "not an Ogg file"},
        {"text",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', ' ', 't', 'h', 'i', 's',
          ' ', 'i', 's', ' ', 'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o', '.', '.', '.'},
         "not an Ogg file"},
        {"cut mid-page", {good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2)}, "cut off"},
        {"cut before its last page", {good.begin(), good.begin() + static_cast<ptrdiff_t>(lastPage)}, "truncated"},
        {"a byte flipped", flipped, "bad checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(std::string(c.name) + ".ogg", c.bytes);
        std::shared_ptr<AudioClip> clip;
        const LoadResult result = AudioClip::LoadOgg(path, clip);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.Mentions(path)) << result.ToString();
        EXPECT_TRUE(result.Mentions(c.why)) << result.ToString();
        EXPECT_EQ(clip, nullptr);
    }
    std::shared_ptr<AudioClip> clip;
    EXPECT_TRUE(AudioClip::LoadOgg((scratch / "absent.ogg").string(), clip).Mentions("absent.ogg"));

    // By name, as the game asks: the broken file is named, and the clip is simply missing.
    Write("sounds/music/broken.ogg", {good.begin(), good.begin() + static_cast<ptrdiff_t>(lastPage)});
    Resources::SetAssetRoot(scratch.string());
    const LoadResult byName = Resources::LoadClip("sounds/music/broken", clip);
    EXPECT_TRUE(byName.Mentions((scratch / "sounds/music/broken.ogg").string())) << byName.ToString();
    EXPECT_EQ(Resources::LoadClip("sounds/music/broken"), nullptr);
}

} // namespace
