/*
 * Reads 16-bit PCM WAV files into clips, starts and stops sources on the audio device, and fades
 * the mixer's group gains towards a snapshot. A source stores only a flag and its start time;
 * position and end are worked out from the real clock and the current pitch when asked. The mixer
 * holds one fade at a time in shared state, and Update has to be called repeatedly to move it on.
 * The headless device appends what it is told to a list of events.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace platform {

namespace {
// Little-endian: 44 AC 00 00 gives 44100. The top byte is widened to unsigned first, because
// shifting a promoted int by 24 could reach the sign bit.
uint32_t ReadU32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
} // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fail = [&](const char* why) {
        Log("AudioClip: cannot read " + path + ": " + why);
        return nullptr;
    };
    // The size test comes first so that the comparisons never read past a short file.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    auto clip = std::make_shared<AudioClip>();
    int bits = 0;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        uint32_t size = ReadU32(chunk + 4);
        size_t body = pos + 8;
        // A chunk that claims more bytes than remain is cut to the file's end, which keeps the
        // copy below in bounds.
        if (body + size > bytes.size())
            size = static_cast<uint32_t>(bytes.size() - body);
        // The fields read here end at chunk + 23, the last of the 16 body bytes required.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (ReadU16(chunk + 8) != 1)
                return fail("only PCM is supported");
            clip->channels = ReadU16(chunk + 10);
            clip->frequency = static_cast<int>(ReadU32(chunk + 12));
            bits = ReadU16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format chunk must come before the data, since the samples cannot be checked
            // without it.
            if (!haveFormat || bits != 16 || clip->channels < 1 || clip->frequency <= 0)
                return fail("only 16-bit PCM is supported");
            // An odd last byte is dropped: 5 bytes give 2 samples. They are copied unswapped,
            // which needs a little-endian host.
            clip->samples.resize(size / 2);
            std::memcpy(clip->samples.data(), bytes.data() + body, clip->samples.size() * 2);
        }
        // RIFF pads odd chunks to an even size: a 5-byte body at 20 puts the next chunk at 26.
        pos = body + size + (size & 1u);
    }
    if (!haveFormat)
        return fail("no format chunk");
    // Samples are interleaved, so 88200 stereo samples are 44100 frames, one second at 44100 Hz.
    clip->length = static_cast<float>(clip->samples.size() / static_cast<size_t>(clip->channels)) /
                   static_cast<float>(clip->frequency);
    return clip;
}

void AudioSource::Awake()
{
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::Play()
{
    playback.playing = true;
    playback.startedAt = static_cast<double>(Time::realtimeSinceStartup());
    Devices::audio().Play(*this);
}

void AudioSource::Stop()
{
    // The flag stays set when a clip runs out, so the first Stop after that still reaches the
    // device; a repeated one does not.
    if (!playback.playing)
        return;
    playback.playing = false;
    Devices::audio().Stop(*this);
}

float AudioSource::time() const
{
    if (!playback.playing || !clip)
        return 0.0f;
    // Three real seconds at pitch 2 is 6 seconds in; a looping 4-second clip wraps that to 2.
    double t = (static_cast<double>(Time::realtimeSinceStartup()) - playback.startedAt) * static_cast<double>(pitch);
    if (loop && clip->length > 0.0f)
        t = std::fmod(t, static_cast<double>(clip->length));
    return static_cast<float>(t);
}

bool AudioSource::isPlaying() const
{
    if (!playback.playing || !clip)
        return false;
    if (loop)
        return true;
    double elapsed =
        (static_cast<double>(Time::realtimeSinceStartup()) - playback.startedAt) * static_cast<double>(pitch);
    return elapsed < static_cast<double>(clip->length);
}

// --- Mixer ----------------------------------------------------------------------------------------------------------

namespace {
struct Fade
{
    std::map<std::string, float> from;
    std::map<std::string, float> to;
    double start = 0.0;
    double duration = 0.0;
};

struct MixerState
{
    std::map<std::string, float> gains{{"Music", 1.0f}, {"Ambience", 1.0f}, {"Effects", 1.0f}, {"UI", 1.0f}};
    std::string snapshot;
    Fade fade;
    bool fading = false;
    float listenerVolume = 1.0f;
};

MixerState& M()
{
    static ContextSlot<MixerState> state;
    return *state;
}
} // namespace

float AudioListener::volume() { return M().listenerVolume; }
void AudioListener::SetVolume(float v) { M().listenerVolume = std::clamp(v, 0.0f, 1.0f); }

void AudioMixerSnapshot::TransitionTo(float seconds) const { AudioMixer::TransitionTo(*this, seconds); }

void AudioMixer::SetGroups(std::vector<std::string> groups)
{
    // emplace leaves a known group's gain as it is, so registering it again does not disturb a
    // fade.
    for (const auto& g : groups)
        M().gains.emplace(g, 1.0f);
}

float AudioMixer::Gain(const std::string& group)
{
    auto it = M().gains.find(group);
    return it == M().gains.end() ? 1.0f : it->second;
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds)
{
    MixerState& m = M();
    m.snapshot = snapshot.name;
    // Starting from the present gains lets a transition interrupt another without a jump. The
    // target starts as the same copy, so groups the snapshot leaves out hold their level.
    m.fade.from = m.gains;
    m.fade.to = m.gains;
    for (const auto& [group, gain] : snapshot.gains)
        m.fade.to[group] = gain;
    m.fade.start = static_cast<double>(Time::realtimeSinceStartup());
    m.fade.duration = std::max(0.0, static_cast<double>(seconds));
    m.fading = true;
    RecordAudioTransition(snapshot.name, seconds);
    // Applied at once, so a transition of zero seconds is complete on return.
    Update();
}

std::string AudioMixer::currentSnapshot() { return M().snapshot; }

void AudioMixer::Update()
{
    MixerState& m = M();
    if (!m.fading)
        return;
    // Zero duration counts as finished, which also avoids dividing by zero.
    double t = m.fade.duration <= 0.0
                   ? 1.0
                   : (static_cast<double>(Time::realtimeSinceStartup()) - m.fade.start) / m.fade.duration;
    t = std::clamp(t, 0.0, 1.0);
    for (auto& [group, gain] : m.gains) {
        // A group registered after the fade began is in neither map and keeps its gain. Otherwise,
        // 1.0 to 0.2 at half time gives 0.6.
        float a = m.fade.from.count(group) ? m.fade.from[group] : gain;
        float b = m.fade.to.count(group) ? m.fade.to[group] : gain;
        gain = static_cast<float>(a + (b - a) * t);
    }
    if (t >= 1.0)
        m.fading = false;
}

void AudioMixer::Reset()
{
    // Also drops added groups and restores the listener volume to 1.
    M() = MixerState();
}

// --- Headless device ------------------------------------------------------------------------------------------------

void HeadlessAudio::Play(AudioSource& source)
{
    events.push_back(AudioEvent{AudioEvent::Kind::Play, source.clip ? source.clip->name : std::string(),
                                Time::realtimeSinceStartup(), source.volume, source.pitch});
}

void HeadlessAudio::Stop(AudioSource& source)
{
    events.push_back(AudioEvent{AudioEvent::Kind::Stop, source.clip ? source.clip->name : std::string(),
                                Time::realtimeSinceStartup(), source.volume, source.pitch});
}

HeadlessAudio* HeadlessAudioDevice() { return dynamic_cast<HeadlessAudio*>(&Devices::audio()); }

void RecordAudioTransition(const std::string& snapshot, float seconds)
{
    // A transition's length in seconds goes into the event's volume field.
    if (HeadlessAudio* a = HeadlessAudioDevice())
        a->events.push_back(AudioEvent{AudioEvent::Kind::Transition, snapshot, Time::realtimeSinceStartup(), seconds});
}

} // namespace platform
