#pragma once

// Streamed clips: an Ogg Vorbis file kept compressed in memory and decoded in small chunks while a voice plays it, so
// a long theme costs its compressed size once plus one decoder and one chunk for each voice that plays it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct stb_vorbis;

namespace platform {

class AudioClip;

// What a loaded Ogg Vorbis file holds. Never changed once loaded, so the audio thread may decode from it while the
// main thread reads it.
struct VorbisData
{
    std::vector<unsigned char> bytes;
    // Per channel, from the stream's last page.
    size_t frames = 0;
    // The memory one decoder of this stream needs, found when the file was loaded; a stream decodes in it alone, so
    // decoding allocates nothing.
    size_t decoderBytes = 0;
};

// One playing voice's decoder: frames in order, a chunk at a time.
class AudioStream
{
public:
    static constexpr size_t kChunkFrames = 4096;

    // nullptr when the clip is not a streamed one or its decoder cannot start. Allocates everything the stream will
    // ever hold, so call it where allocating is fine (not on the audio thread).
    static std::unique_ptr<AudioStream> Open(const AudioClip& clip);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int channels() const { return channelCount; }
    size_t frames() const { return data->frames; }
    // The interleaved samples of frame index, decoding on as far as it lies. Frames go by in order: besides the
    // current chunk only the frame just before it is kept. nullptr past the end, before what is kept, or when the
    // stream cannot be decoded.
    const int16_t* Frame(size_t index);
    // Frame 0, kept aside so that a loop's last frame can blend into it without decoding the start again.
    const int16_t* FirstFrame() const { return first.data(); }
    // Back to frame 0.
    void Rewind();
    // All the memory this stream holds; the same however long the clip is.
    size_t heldBytes() const;

private:
    AudioStream() = default;
    size_t Decode();

    std::shared_ptr<const VorbisData> data;
    std::vector<char> decoderMemory;
    stb_vorbis* decoder = nullptr;
    int channelCount = 1;
    std::vector<int16_t> chunk;
    size_t chunkStart = 0;  // the frame index of chunk's first frame
    size_t chunkFrames = 0; // decoded frames in chunk
    std::array<int16_t, 2> previous{};
    bool havePrevious = false;
    std::array<int16_t, 2> first{};
    bool failed = false;
};

} // namespace platform
