#pragma once

// The software mixer behind the audio output: playing clips ("voices") resampled to the output rate by linear
// interpolation and summed into interleaved stereo floats. Not thread-safe: the owner locks around every call.
// A streamed clip's voice decodes its chunks inside Mix, from the clip's compressed bytes, which nothing changes
// while they play; each voice has a decoder and a chunk of its own, made in Start and freed in Stop or
// RemoveFinished, so Mix (on the audio thread) neither allocates nor frees.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioStream.h"

namespace platform {

class AudioClip;

class VoiceMixer
{
public:
    explicit VoiceMixer(int outputRate);
    ~VoiceMixer();
    VoiceMixer(const VoiceMixer&) = delete;
    VoiceMixer& operator=(const VoiceMixer&) = delete;

    // A new voice from the clip's start; its id. Pitch scales the playback rate. A streamed clip plays through
    // stream, or a stream opened here when none is given (the owner may open it before taking its lock).
    uint64_t Start(std::shared_ptr<const AudioClip> clip, float pitch, bool loop, float gain,
                   std::unique_ptr<AudioStream> stream = nullptr);
    void Stop(uint64_t voice);
    // The gain is reached over the next mixed block, so changes do not click.
    void SetGain(uint64_t voice, float gain);
    void SetLoop(uint64_t voice, bool loop);
    // Started, not stopped, and not past the end of its clip.
    bool IsActive(uint64_t voice) const;
    // Lets go of the clips of voices that ended.
    void RemoveFinished();

    struct VoiceView
    {
        uint64_t id;
        const AudioClip* clip;
        double position; // in clip frames
        float gain;
        bool loop;
        bool finished;
        // What the voice's own decoder and chunk hold; 0 for a clip decoded whole.
        size_t streamBytes;
    };
    std::vector<VoiceView> Voices() const;
    int outputRate() const { return rate; }

    // Overwrites frames x 2 floats with the sum of every voice, clamped to [-1, 1].
    void Mix(float* stereo, int frames);

private:
    struct Voice
    {
        uint64_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        std::unique_ptr<AudioStream> stream;
        double position = 0.0;
        double step = 1.0;
        float gain = 1.0f;
        float appliedGain = 1.0f;
        bool loop = false;
        bool finished = false;
    };
    Voice* Find(uint64_t voice);
    const Voice* Find(uint64_t voice) const;

    int rate;
    uint64_t nextId = 1;
    std::vector<Voice> voices;
};

} // namespace platform
