#include "platform/AudioStream.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "platform/Audio.h"
#include "platform/Numbers.h"

// Header only: the implementation is built once, in StbVorbis.cpp, with these same options.
#define STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace platform {

namespace {

// The Ogg checksum, carried on from crc: CRC-32 with polynomial 0x04c11db7, not reflected, starting from 0.
uint32_t OggCrc(uint32_t crc, const unsigned char* p, size_t n)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    for (size_t i = 0; i < n; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xffu];
    return crc;
}

uint32_t ReadU32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Every page whole and intact, one logical stream from its first page to its last: the decoder reads memory
// without checksums, so a damaged or cut file is caught here, before it can play. Empty when the file is sound.
std::string CheckPages(const std::vector<unsigned char>& bytes)
{
    constexpr size_t kHeader = 27;
    constexpr unsigned char kBeginning = 0x02;
    constexpr unsigned char kEnd = 0x04;
    if (bytes.empty())
        return "not an Ogg file (empty)";
    size_t pos = 0;
    uint32_t serial = 0;
    bool ended = false;
    for (int page = 0; pos < bytes.size(); ++page) {
        const std::string where = "page " + FormatInt(page) + " (byte " + FormatInt(static_cast<int64_t>(pos)) + ")";
        if (ended)
            return where + " follows the end of the stream";
        if (bytes.size() - pos < kHeader || std::memcmp(bytes.data() + pos, "OggS", 4) != 0)
            return page == 0 ? "not an Ogg file" : where + " is not an Ogg page";
        const unsigned char* h = bytes.data() + pos;
        if (h[4] != 0)
            return where + " has an unknown version";
        const size_t segments = h[26];
        if (bytes.size() - pos < kHeader + segments)
            return where + " is cut off";
        size_t body = 0;
        for (size_t s = 0; s < segments; ++s)
            body += h[kHeader + s];
        const size_t size = kHeader + segments + body;
        if (bytes.size() - pos < size)
            return where + " is cut off";
        // The checksum is taken with its own four bytes as zeros.
        const unsigned char zeros[4] = {0, 0, 0, 0};
        const uint32_t crc = OggCrc(OggCrc(OggCrc(0, h, 22), zeros, 4), h + 26, size - 26);
        if (crc != ReadU32(h + 22))
            return where + " is damaged (bad checksum)";
        if (page == 0) {
            if (!(h[5] & kBeginning))
                return "the first page does not begin a stream";
            serial = ReadU32(h + 14);
        } else if (ReadU32(h + 14) != serial) {
            return where + " belongs to another stream (one stream per file)";
        }
        ended = (h[5] & kEnd) != 0;
        pos += size;
    }
    if (!ended)
        return "ends before its stream does (truncated)";
    return {};
}

// stb_vorbis can only say how much memory a decoder needs once one has opened with enough: open one with malloc,
// ask, and confirm the figure with a decoder that has nothing else.
size_t DecoderBytes(const VorbisData& data, int& error)
{
    const int length = static_cast<int>(data.bytes.size());
    stb_vorbis* probe = stb_vorbis_open_memory(data.bytes.data(), length, &error, nullptr);
    if (!probe)
        return 0;
    const stb_vorbis_info info = stb_vorbis_get_info(probe);
    stb_vorbis_close(probe);
    // Setup takes memory from the front and, while it runs, scratch from the back, which decoding later reuses.
    size_t bytes = info.setup_memory_required + std::max(info.setup_temp_memory_required, info.temp_memory_required);
    for (int attempt = 0; attempt < 8; ++attempt) {
        bytes = (bytes + 4095) / 4096 * 4096;
        std::vector<char> memory(bytes);
        stb_vorbis_alloc alloc{memory.data(), static_cast<int>(memory.size())};
        if (stb_vorbis* v = stb_vorbis_open_memory(data.bytes.data(), length, &error, &alloc)) {
            stb_vorbis_close(v);
            return bytes;
        }
        if (error != VORBIS_outofmem)
            return 0;
        bytes += bytes / 2;
    }
    return 0;
}

} // namespace

size_t AudioClip::frameCount() const
{
    if (vorbis)
        return vorbis->frames;
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
}

LoadResult AudioClip::LoadOgg(const std::string& path, std::shared_ptr<AudioClip>& clip)
{
    clip.reset();
    auto fail = [&](const std::string& why) { return LoadResult::Fail(path, {}, why); };
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return fail("missing or unreadable");
    const std::streamoff size = in.tellg();
    if (size < 0)
        return fail("cannot be read");
    if (size > std::numeric_limits<int>::max())
        return fail("too large");
    // Read at its size: the bytes stay for as long as the clip, and a vector grown byte by byte would keep up to
    // twice them.
    auto data = std::make_shared<VorbisData>();
    data->bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data->bytes.data()), size))
        return fail("cannot be read");
    if (std::string problem = CheckPages(data->bytes); !problem.empty())
        return fail(problem);

    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(data->bytes.data(), static_cast<int>(data->bytes.size()), &error, nullptr);
    if (!v)
        return fail("not an Ogg Vorbis stream (decoder error " + FormatInt(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    data->frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    if (info.channels < 1 || info.channels > 2)
        return fail(FormatInt(info.channels) + " channels: only mono and stereo clips play");
    if (info.sample_rate == 0 || data->frames == 0)
        return fail("holds no sound");
    data->decoderBytes = DecoderBytes(*data, error);
    if (data->decoderBytes == 0)
        return fail("its decoder cannot start (decoder error " + FormatInt(error) + ")");

    auto loaded = std::make_shared<AudioClip>();
    loaded->frequency = static_cast<int>(info.sample_rate);
    loaded->channels = info.channels;
    loaded->length = static_cast<float>(static_cast<double>(data->frames) / info.sample_rate);
    loaded->vorbis = std::move(data);
    clip = std::move(loaded);
    return {};
}

std::unique_ptr<AudioStream> AudioStream::Open(const AudioClip& clip)
{
    if (!clip.vorbis || clip.channels < 1 || clip.channels > 2)
        return nullptr;
    std::unique_ptr<AudioStream> s(new AudioStream());
    s->data = clip.vorbis;
    s->channelCount = clip.channels;
    s->decoderMemory.resize(s->data->decoderBytes);
    stb_vorbis_alloc alloc{s->decoderMemory.data(), static_cast<int>(s->decoderMemory.size())};
    int error = 0;
    s->decoder = stb_vorbis_open_memory(s->data->bytes.data(), static_cast<int>(s->data->bytes.size()), &error, &alloc);
    if (!s->decoder)
        return nullptr;
    s->chunk.resize(kChunkFrames * static_cast<size_t>(s->channelCount));
    s->chunkFrames = s->Decode();
    if (s->chunkFrames == 0)
        return nullptr;
    std::copy_n(s->chunk.begin(), s->channelCount, s->first.begin());
    return s;
}

AudioStream::~AudioStream()
{
    if (decoder)
        stb_vorbis_close(decoder);
}

size_t AudioStream::Decode()
{
    if (failed)
        return 0;
    const int got =
        stb_vorbis_get_samples_short_interleaved(decoder, channelCount, chunk.data(), static_cast<int>(chunk.size()));
    // The stream's length is what its last page says, whatever the last packet decodes to.
    const size_t left = data->frames > chunkStart ? data->frames - chunkStart : 0;
    return std::min(static_cast<size_t>(std::max(0, got)), left);
}

const int16_t* AudioStream::Frame(size_t index)
{
    if (index < chunkStart)
        return index + 1 == chunkStart && havePrevious ? previous.data() : nullptr;
    while (index >= chunkStart + chunkFrames) {
        if (chunkFrames == 0 || index >= data->frames)
            return nullptr;
        std::copy_n(chunk.begin() + static_cast<ptrdiff_t>((chunkFrames - 1) * static_cast<size_t>(channelCount)),
                    channelCount, previous.begin());
        havePrevious = true;
        chunkStart += chunkFrames;
        chunkFrames = Decode();
        if (chunkFrames == 0 && chunkStart < data->frames)
            failed = true; // a stream that stops short stays stopped rather than being read again each frame
    }
    return chunk.data() + (index - chunkStart) * static_cast<size_t>(channelCount);
}

void AudioStream::Rewind()
{
    if (failed)
        return;
    chunkStart = 0;
    havePrevious = false;
    if (stb_vorbis_seek_start(decoder) == 0) {
        failed = true;
        chunkFrames = 0;
        return;
    }
    chunkFrames = Decode();
}

size_t AudioStream::heldBytes() const
{
    return sizeof(*this) + decoderMemory.capacity() + chunk.capacity() * sizeof(int16_t);
}

} // namespace platform
