#pragma once

// Sound through SDL's audio output, mixed by our own mixer in the output callback. A source's gain is its volume
// times its group's mixer gain times the listener volume, refreshed every frame, so mixer fades and volume curves
// are heard as they run. A voice ends with its clip, its Stop, or its source's destruction; sources on persistent
// objects play on across scene loads. A streamed (Ogg Vorbis) clip is decoded on the callback thread as it mixes,
// from compressed bytes that stay unchanged while it plays: no buffer to keep filled from the main thread, so a long
// frame on the main thread cannot starve the music.

#include <memory>
#include <string>
#include <vector>

#include "platform/Devices.h"

namespace platform {

class SdlAudio final : public AudioDevice
{
public:
    // nullptr (with one log line) when no output can be opened.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void Update() override;

    // The sounding voices, for tests.
    struct Voice
    {
        std::string clip;
        float gain;
        bool loop;
    };
    std::vector<Voice> voices() const;
    int outputRate() const;
    // Stops and restarts the output callback (tests hold it to read voices at rest).
    void SetOutputPaused(bool paused);

private:
    struct Impl;
    explicit SdlAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

} // namespace platform
