/*
 * Plays each source as a voice of a mixer that SDL's audio thread drives. The game's calls and the
 * output callback share that mixer, so starting, stopping and refreshing voices happens with the
 * audio device locked, which keeps the callback out. A list pairs sources with voice numbers: Play
 * adds a pair, Stop removes it, and Update drops pairs whose source or voice is gone and passes
 * the current gain and loop flag to the rest.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include "platform/Audio.h"
#include "platform/AudioStream.h"
#include "platform/Log.h"
#include "platform/sdl/VoiceMixer.h"

namespace platform {

// Stays at one heap address while the device is open, because SDL holds a raw pointer to it as the
// callback's user data.
struct SdlAudio::Impl
{
    SDL_AudioDeviceID device = 0;
    std::unique_ptr<VoiceMixer> mixer;
    struct Playing
    {
        Ref<AudioSource> source;
        uint64_t voice;
    };
    std::vector<Playing> playing;

    // Runs on SDL's audio thread. Mix counts stereo frames of two floats (8 bytes), so a buffer of
    // 8192 bytes asks for 1024 frames.
    static void Callback(void* user, Uint8* stream, int bytes)
    {
        auto* self = static_cast<Impl*>(user);
        self->mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
    }

    static float GainOf(const AudioSource& s)
    {
        return s.volume * AudioMixer::Gain(s.outputGroup) * AudioListener::volume();
    }

    // Call with the device locked, since it changes the mixer the callback reads.
    void StopVoicesOf(const AudioSource* source)
    {
        std::erase_if(playing, [&](const Playing& p) {
            if (p.source.unsafeTarget() != source)
                return false;
            mixer->Stop(p.voice);
            return true;
        });
    }
};

std::unique_ptr<SdlAudio> SdlAudio::Open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("Audio: no audio: ") + SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Impl::Callback;
    want.userdata = impl.get();
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts format and channels itself. The
    // device opens paused, which leaves time to build the mixer that the callback uses without a
    // null check.
    impl->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (impl->device == 0) {
        Log(std::string("Audio: cannot open the output: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    impl->mixer = std::make_unique<VoiceMixer>(have.freq);
    Log("Audio: " + std::string(SDL_GetCurrentAudioDriver()) + " output at " + std::to_string(have.freq) + " Hz");
    SDL_PauseAudioDevice(impl->device, 0);
    return std::unique_ptr<SdlAudio>(new SdlAudio(std::move(impl)));
}

SdlAudio::SdlAudio(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

// Closing the device ends the callback before impl, and the mixer in it, is destroyed after this
// body.
SdlAudio::~SdlAudio()
{
    SDL_CloseAudioDevice(impl->device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Play(AudioSource& source)
{
    const bool audible = source.clip && (source.clip->streamed() || !source.clip->samples.empty());
    // A streamed clip's decoder is made before the lock, so the callback never waits on its set-up.
    std::unique_ptr<AudioStream> stream =
        audible && source.clip->streamed() ? AudioStream::Open(*source.clip) : nullptr;
    SDL_LockAudioDevice(impl->device);
    // The old voice goes first, so a source has at most one, and playing a missing or empty clip
    // still silences the source.
    impl->StopVoicesOf(&source);
    if (audible) {
        const uint64_t voice =
            impl->mixer->Start(source.clip, source.pitch, source.loop, Impl::GainOf(source), std::move(stream));
        impl->playing.push_back(Impl::Playing{Ref<AudioSource>(&source), voice});
    }
    SDL_UnlockAudioDevice(impl->device);
}

void SdlAudio::Stop(AudioSource& source)
{
    SDL_LockAudioDevice(impl->device);
    impl->StopVoicesOf(&source);
    SDL_UnlockAudioDevice(impl->device);
}

void SdlAudio::Update()
{
    SDL_LockAudioDevice(impl->device);
    std::erase_if(impl->playing, [&](const Impl::Playing& p) {
        AudioSource* source = p.source.get();
        if (!source || !impl->mixer->IsActive(p.voice)) {
            impl->mixer->Stop(p.voice);
            return true;
        }
        impl->mixer->SetGain(p.voice, Impl::GainOf(*source));
        impl->mixer->SetLoop(p.voice, source->loop);
        return false;
    });
    impl->mixer->RemoveFinished();
    SDL_UnlockAudioDevice(impl->device);
}

// Copied under the lock, so the callback cannot change the mixer's list during the walk.
std::vector<SdlAudio::Voice> SdlAudio::voices() const
{
    std::vector<Voice> out;
    SDL_LockAudioDevice(impl->device);
    for (const auto& v : impl->mixer->Voices())
        if (!v.finished)
            out.push_back(Voice{v.clip ? v.clip->name : std::string(), v.gain, v.loop});
    SDL_UnlockAudioDevice(impl->device);
    return out;
}

int SdlAudio::outputRate() const
{
    return impl->mixer->outputRate();
}

void SdlAudio::SetOutputPaused(bool paused)
{
    SDL_PauseAudioDevice(impl->device, paused ? 1 : 0);
}

} // namespace platform
