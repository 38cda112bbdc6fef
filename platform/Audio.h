#pragma once

// Audio: clips, sources, the listener volume and the mixer with snapshots. Playback runs on real (unscaled) time
// times pitch, so pausing the game does not pause sound.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Devices.h"
#include "platform/LoadResult.h"

namespace platform {

struct VorbisData;

class AudioClip
{
public:
    std::string name;
    int frequency = 44100;
    int channels = 1;
    std::vector<int16_t> samples; // interleaved; may stay empty headless, and stays empty for a streamed clip
    float length = 0.0f;          // seconds
    // An Ogg Vorbis clip keeps its compressed bytes and is decoded while it plays (AudioStream).
    std::shared_ptr<const VorbisData> vorbis;

    // Frames per channel, decoded or streamed.
    size_t frameCount() const;
    bool streamed() const { return vorbis != nullptr; }

    // A WAV file (16-bit PCM); nullptr (and one log line) when it cannot be read.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    // An Ogg Vorbis file, mono or stereo, checked whole (every page's checksum, the stream's end) and its decoder
    // tried, but not decoded: it is decoded while it plays. A missing, broken or truncated file fails, naming it.
    static LoadResult LoadOgg(const std::string& path, std::shared_ptr<AudioClip>& clip);
};

class AudioSource final : public Component
{
    PLATFORM_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    std::string outputGroup = "Effects";

    // Always from the start.
    void Play();
    void Stop();
    // From Play until the clip ends or Stop; a looping clip plays until Stop.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // The device plays the original, not a clone.
    struct Playback
    {
        bool playing = false;
        double startedAt = 0.0;
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) = delete;
    };
    Playback playback;
};

class AudioListener
{
public:
    static float volume();
    static void SetVolume(float v);
};

// A set of per-group gains.
struct AudioMixerSnapshot
{
    std::string name;
    std::map<std::string, float> gains;
    // Fades every group linearly to this snapshot's gains over seconds of real time.
    void TransitionTo(float seconds) const;
};

// The global mixer; it survives scene loads.
class AudioMixer
{
public:
    static void SetGroups(std::vector<std::string> groups);
    static float Gain(const std::string& group);
    static void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
    static std::string currentSnapshot();
    // Advances fades; the engine calls it each frame.
    static void Update();
    static void Reset();
};

// What the headless device heard.
struct AudioEvent
{
    enum class Kind
    {
        Play,
        Stop,
        Transition
    };
    Kind kind;
    std::string name; // clip or snapshot
    float time;       // real seconds since start-up
    float volume = 0.0f;
    float pitch = 1.0f;
};

class HeadlessAudio final : public AudioDevice
{
public:
    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    std::vector<AudioEvent> events;
};

// The headless audio device's record, or nullptr when another device is installed.
HeadlessAudio* HeadlessAudioDevice();
void RecordAudioTransition(const std::string& snapshot, float seconds);

} // namespace platform
