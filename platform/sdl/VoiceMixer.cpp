/*
 * Keeps a list of playing voices and sums them into one stereo block on each Mix call. Start turns
 * the clip's rate, the output rate and the pitch into a read step; Mix moves each voice's position
 * on by that step, blends the two nearest clip frames and marks a voice finished when it runs out.
 * A finished voice stays in the list, silent, until Stop or RemoveFinished erases it. The setters
 * and IsActive look a voice up by id, and an id no longer listed has no effect.
 */
#include "platform/sdl/VoiceMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/AudioStream.h"

namespace platform {

VoiceMixer::VoiceMixer(int outputRate) : rate(std::max(1, outputRate)) {}

VoiceMixer::~VoiceMixer() = default;

uint64_t VoiceMixer::Start(std::shared_ptr<const AudioClip> clip, float pitch, bool loop, float gain,
                           std::unique_ptr<AudioStream> stream)
{
    Voice v;
    v.id = nextId++;
    // Clip frames read per output frame: a 22050 Hz clip mixed at 44100 Hz with pitch 1 steps by
    // 0.5. A negative pitch counts as 0, which holds the voice on its first frame.
    v.step = clip ? static_cast<double>(clip->frequency) / static_cast<double>(rate) *
                        static_cast<double>(std::max(0.0f, pitch))
                  : 0.0;
    if (clip && clip->streamed()) {
        v.stream = stream ? std::move(stream) : AudioStream::Open(*clip);
        // A voice that cannot play still gets an id, but starts out finished, so Mix skips it
        // before touching its clip.
        v.finished = !v.stream;
    } else {
        v.finished = !clip || clip->channels < 1 || clip->samples.size() < static_cast<size_t>(clip->channels);
    }
    v.clip = std::move(clip);
    v.loop = loop;
    // Both gains start equal, so the first block plays at the asked level without a ramp.
    v.gain = v.appliedGain = gain;
    voices.push_back(std::move(v));
    return voices.back().id;
}

// The pointer leads into the vector, so it holds only until a voice is added or erased.
VoiceMixer::Voice* VoiceMixer::Find(uint64_t voice)
{
    for (Voice& v : voices)
        if (v.id == voice)
            return &v;
    return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(uint64_t voice) const
{
    for (const Voice& v : voices)
        if (v.id == voice)
            return &v;
    return nullptr;
}

void VoiceMixer::Stop(uint64_t voice)
{
    std::erase_if(voices, [&](const Voice& v) { return v.id == voice; });
}

void VoiceMixer::SetGain(uint64_t voice, float gain)
{
    if (Voice* v = Find(voice))
        v->gain = gain;
}

void VoiceMixer::SetLoop(uint64_t voice, bool loop)
{
    if (Voice* v = Find(voice))
        v->loop = loop;
}

bool VoiceMixer::IsActive(uint64_t voice) const
{
    const Voice* v = Find(voice);
    return v && !v->finished;
}

void VoiceMixer::RemoveFinished()
{
    std::erase_if(voices, [](const Voice& v) { return v.finished; });
}

std::vector<VoiceMixer::VoiceView> VoiceMixer::Voices() const
{
    std::vector<VoiceView> out;
    for (const Voice& v : voices)
        out.push_back(VoiceView{v.id, v.clip.get(), v.position, v.gain, v.loop, v.finished,
                                v.stream ? v.stream->heldBytes() : 0});
    return out;
}

void VoiceMixer::Mix(float* stereo, int frames)
{
    std::fill(stereo, stereo + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
    constexpr float kScale = 1.0f / 32768.0f;
    for (Voice& v : voices) {
        if (v.finished)
            continue;
        const AudioClip& clip = *v.clip;
        const size_t channels = static_cast<size_t>(clip.channels);
        const int16_t* s = clip.samples.data();
        AudioStream* stream = v.stream.get();
        const size_t length = clip.frameCount();
        const double end = static_cast<double>(length);
        // The change of gain is spread over the block: from 0.5 to 1.0 in 250 frames adds 0.002 a
        // frame.
        const float gainStep = frames > 0 ? (v.gain - v.appliedGain) / static_cast<float>(frames) : 0.0f;
        float gain = v.appliedGain;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= end) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                // The overshoot is kept so that the loop does not drift: position 100.25 in a clip
                // of 100 frames resumes at 0.25.
                v.position = std::fmod(v.position, end);
                if (stream)
                    stream->Rewind();
            }
            const size_t i0 = static_cast<size_t>(v.position);
            // The last frame blends into the first when looping, and into itself otherwise, which
            // keeps the read inside the clip.
            const size_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
            const int16_t* f0;
            const int16_t* f1;
            if (stream) {
                // The later frame first: reaching it may decode the next chunk, which keeps the one before.
                f1 = i1 == 0 && i0 != 0 ? stream->FirstFrame() : stream->Frame(i1);
                f0 = stream->Frame(i0);
                if (!f0 || !f1) {
                    v.finished = true;
                    break;
                }
            } else {
                f0 = s + i0 * channels;
                f1 = s + i1 * channels;
            }
            const float t = static_cast<float>(v.position - static_cast<double>(i0));
            const float l0 = f0[0];
            const float l1 = f1[0];
            const float left = (l0 + (l1 - l0) * t) * kScale;
            float right = left;
            if (channels > 1) {
                const float r0 = f0[1];
                const float r1 = f1[1];
                right = (r0 + (r1 - r0) * t) * kScale;
            }
            gain += gainStep;
            stereo[2 * i] += left * gain;
            stereo[2 * i + 1] += right * gain;
            v.position += v.step;
        }
        // Set outright, so rounding in the added steps does not carry into the next block.
        v.appliedGain = v.gain;
    }
    // Clamped only once the voices are summed, as a partial sum may pass 1 and be brought back by
    // a later voice.
    for (int i = 0; i < frames * 2; ++i)
        stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

} // namespace platform
