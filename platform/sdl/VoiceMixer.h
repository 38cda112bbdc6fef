#pragma once

// The software mixer behind the audio output: playing clips ("voices") resampled to the output rate by linear
// interpolation and summed into interleaved stereo floats. Not thread-safe: the owner locks around every call.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class AudioClip;

class VoiceMixer
{
public:
    explicit VoiceMixer(int outputRate);

    // A new voice from the clip's start; its id. Pitch scales the playback rate.
    uint64_t Start(std::shared_ptr<const AudioClip> clip, float pitch, bool loop, float gain);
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
