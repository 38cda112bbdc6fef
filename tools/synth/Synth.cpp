/*
 * Generates sounds sample by sample into Buffers, then shapes, mixes and saves them. A Synth voice
 * sizes a buffer at the synth's rate, fills it from an oscillator or noise under an envelope, and
 * may filter the result or mix in other voices. Noise and random starting phases come from one
 * stream, so the order of calls decides the exact output, and an extra draw changes the random
 * sounds after it. Mixed buffers must share a rate. WriteWav comes last and turns the floats into
 * clamped 16-bit samples.
 */
#include "tools/synth/Synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>
#include <numbers>

namespace synth {

namespace {
constexpr double kTau = 2.0 * std::numbers::pi;

// Phase counts cycles, not radians, and just its fraction matters. Sine starts at 0, but triangle
// and saw start at -1, so they rely on the caller's envelope for a soft start. Noise returns the
// sample passed in.
double WaveAt(Wave wave, double phase, float noise)
{
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTau * p);
    case Wave::Triangle:
        return 1.0 - 4.0 * std::fabs(p - 0.5);
    case Wave::Saw:
        return 2.0 * p - 1.0;
    case Wave::Square:
        return p < 0.5 ? 1.0 : -1.0;
    case Wave::Noise:
        return noise;
    }
    return 0.0;
}
} // namespace

// Rounds to the nearest sample and turns negative times into 0, which makes the casts to size_t in
// the callers valid.
int Samples(double seconds, int rate)
{
    return std::max(0, static_cast<int>(std::lround(seconds * rate)));
}

// Adds other on top from the time at, growing this buffer with silence where needed. A negative
// time lands at the start.
void Buffer::Mix(const Buffer& other, double at, float gain)
{
    assert(other.rate == rate);
    const size_t start = static_cast<size_t>(Samples(at, rate));
    if (data.size() < start + other.data.size())
        data.resize(start + other.data.size(), 0.0f);
    for (size_t i = 0; i < other.data.size(); ++i)
        data[start + i] += other.data[i] * gain;
}

// Folds whatever rings past the loop's end back onto its beginning, as it would sound when
// repeating. A shorter buffer is padded with silence.
void Buffer::WrapLoop(double length)
{
    const size_t n = static_cast<size_t>(Samples(length, rate));
    if (data.size() < n) {
        data.resize(n, 0.0f);
        return;
    }
    for (size_t i = n; i < data.size(); ++i)
        data[i % n] += data[i];
    data.resize(n);
}

// Needs material beyond length to work with: the fade is cut to what is there, and with no surplus
// there is no blend. A buffer shorter than length is padded.
void Buffer::CrossfadeLoop(double length, double fade)
{
    const size_t n = static_cast<size_t>(Samples(length, rate));
    const size_t x = std::min(static_cast<size_t>(Samples(fade, rate)), data.size() > n ? data.size() - n : 0);
    for (size_t i = 0; i < x; ++i) {
        // Equal power: the blend keeps the loudness of uncorrelated noise.
        const double w = std::sin(0.5 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(x));
        // At i = 0 the weight w is 0, so the first sample becomes data[n], the natural successor
        // of the last sample kept. From there the original start fades in.
        data[i] = static_cast<float>(data[i] * w + data[n + i] * std::sqrt(1.0 - w * w));
    }
    data.resize(n, 0.0f);
}

void Buffer::Normalize(float peak)
{
    float m = 0.0f;
    for (float s : data)
        m = std::max(m, std::fabs(s));
    // A silent buffer is left alone, which avoids dividing by zero.
    if (m > 0.0f)
        for (float& s : data)
            s *= peak / m;
}

void Buffer::FadeOut(double seconds)
{
    const size_t n = std::min(data.size(), static_cast<size_t>(Samples(seconds, rate)));
    // Counts back from the end, so the last sample becomes exactly 0. With n = 4 the last four are
    // scaled by 0.75, 0.5, 0.25 and 0.
    for (size_t i = 0; i < n; ++i)
        data[data.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// The threshold is a fraction of the buffer's own peak, so quiet sounds are not cut harder than
// loud ones. An entirely silent buffer keeps its length, since 0 < 0 is false.
void Buffer::TrimSilence(float threshold)
{
    float peak = 0.0f;
    for (float v : data)
        peak = std::max(peak, std::fabs(v));
    size_t end = data.size();
    while (end > 0 && std::fabs(data[end - 1]) < peak * threshold)
        --end;
    // Keeps 10 ms after the last loud sample but fades over 50 ms, so the fade reaches 40 ms into
    // the audible part.
    data.resize(std::min(data.size(), end + static_cast<size_t>(Samples(0.01, rate))));
    FadeOut(0.05);
}

// An attack or decay of zero is skipped by its comparison before it can divide.
float Envelope::At(double t, double held) const
{
    double level;
    if (t < attack)
        level = t / attack;
    else if (t < attack + decay)
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    else
        level = sustain;
    // The release scales the level the envelope would have had, so a note let go during its attack
    // fades without a jump. The curve is squared: halfway through the release a quarter remains.
    if (t > held) {
        const double r = (t - held) / release;
        level *= r >= 1.0 ? 0.0 : (1.0 - r) * (1.0 - r);
    }
    return static_cast<float>(level);
}

float Synth::NextFloat()
{
    // Maps a draw of 0 to -1 and 4294967295 to 1, so noise is centred on zero.
    return static_cast<float>(random.NextUInt() / 2147483647.5 - 1.0);
}

double Synth::Uniform(double a, double b)
{
    return a + (b - a) * (random.NextUInt() / 4294967295.0);
}

Buffer Synth::Tone(Wave wave, double freq, double held, const Envelope& env, float gain)
{
    Buffer b(held + env.release, rate);
    double phase = 0.0;
    for (size_t i = 0; i < b.data.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // NextFloat is called for every sample whatever the wave, so changing the wave does not
        // shift the random stream for later sounds.
        b.data[i] = static_cast<float>(WaveAt(wave, phase, NextFloat()) * env.At(t, held) * gain);
        phase += freq / rate;
    }
    return b;
}

// Glides by equal ratios, so pitch moves evenly to the ear; f0 and f1 must both be above zero. The
// level falls by a factor of e every decay seconds, after a 2 ms ramp that prevents a click.
Buffer Synth::Sweep(Wave wave, double f0, double f1, double seconds, double decay, float gain)
{
    Buffer b(seconds, rate);
    double phase = 0.0;
    for (size_t i = 0; i < b.data.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = f0 * std::pow(f1 / f0, t / seconds);
        const double env = std::exp(-t / decay) * std::min(1.0, t / 0.002);
        b.data[i] = static_cast<float>(WaveAt(wave, phase, NextFloat()) * env * gain);
        // Adding up the current frequency keeps the wave continuous; computing f * t would bend
        // the glide away from f.
        phase += f / rate;
    }
    return b;
}

// A plucked string: a ring of noise one period long is read round and round and smoothed a little
// on every visit, so it settles from a bright burst into a tone.
Buffer Synth::Pluck(double freq, double seconds, float brightness, float gain)
{
    Buffer b(seconds, rate);
    // The pitch comes from the ring's length, in whole samples: 441 Hz at a rate of 44100 takes
    // 100. At least two are needed to average neighbours.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(rate / freq)));
    std::vector<float> ring(period);
    for (float& s : ring)
        s = NextFloat();
    // Soften the initial burst: darker strings lose their highs at once.
    for (int pass = 0; pass < static_cast<int>((1.0f - brightness) * 4.0f); ++pass)
        for (size_t i = 1; i < period; ++i)
            ring[i] = 0.5f * (ring[i] + ring[i - 1]);
    // The string loses as much per second at any rate.
    const float loss = rate == kRate ? 0.996f : static_cast<float>(std::pow(0.996, static_cast<double>(kRate) / rate));
    size_t k = 0;
    for (size_t i = 0; i < b.data.size(); ++i) {
        const size_t next = (k + 1) % period;
        const float out = ring[k];
        // Averaging with the next sample wears down high overtones faster than low ones. At the
        // end of the ring, next is 0, which already holds the new lap's value, exactly the sample
        // to be played next.
        ring[k] = loss * 0.5f * (ring[k] + ring[next]);
        k = next;
        b.data[i] = out * gain;
    }
    // The string may still be ringing when the buffer ends, and a bare cut would click.
    b.FadeOut(0.02);
    return b;
}

Buffer Synth::Bell(double freq, double seconds, const std::vector<double>& ratios, float gain)
{
    Buffer b(seconds, rate);
    for (size_t p = 0; p < ratios.size(); ++p) {
        const double f = freq * ratios[p];
        // A partial at or above half the rate would fold back as a false lower tone.
        if (f >= rate / 2.0)
            continue;
        // Higher partials are weaker and die sooner: the second has half the first's amplitude and
        // 1 / 1.8 of its decay time.
        const double decay = seconds / (1.0 + static_cast<double>(p) * 0.8);
        const double amp = 1.0 / (1.0 + static_cast<double>(p));
        for (size_t i = 0; i < b.data.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            b.data[i] += static_cast<float>(std::sin(kTau * f * t) * amp * std::exp(-t / decay) *
                                            std::min(1.0, t / 0.001) * gain);
        }
    }
    return b;
}

// Two saws 0.3% apart beat slowly against each other, which thickens the tone. Their sum is halved
// before the filter.
Buffer Synth::Brass(double freq, double held, float gain)
{
    const Envelope env{0.04, 0.15, 0.75f, 0.25};
    Buffer b(held + env.release, rate);
    double phase = 0.0;
    double phase2 = 0.0;
    float lp = 0.0f;
    for (size_t i = 0; i < b.data.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float e = env.At(t, held);
        const double saw = WaveAt(Wave::Saw, phase, 0.0f) + WaveAt(Wave::Saw, phase2, 0.0f);
        // The brighter the louder, as a horn is.
        const double cutoff = 300.0 + 3200.0 * e;
        const float a = static_cast<float>(1.0 - std::exp(-kTau * cutoff / rate));
        lp += a * (static_cast<float>(saw * 0.5) - lp);
        b.data[i] = lp * e * gain;
        // Vibrato eases in over the first 0.3 s, so short notes stay nearly straight.
        const double vibrato = 1.0 + 0.004 * std::sin(kTau * 5.0 * t) * std::min(1.0, t / 0.3);
        phase += freq * vibrato / rate;
        phase2 += freq * 1.003 * vibrato / rate;
    }
    return b;
}

Buffer Synth::Flute(double freq, double held, float gain)
{
    const Envelope env{0.08, 0.1, 0.85f, 0.2};
    Buffer b(held + env.release, rate);
    double phase = 0.0;
    float breath = 0.0f;
    for (size_t i = 0; i < b.data.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float e = env.At(t, held);
        // A heavily smoothed noise gives the breath; it keeps its state from sample to sample, so
        // it must live outside the loop.
        breath += 0.05f * (NextFloat() - breath);
        const double tone = std::sin(kTau * phase) + 0.2 * std::sin(2.0 * kTau * phase);
        b.data[i] = static_cast<float>((tone + breath * 0.6) * e * gain);
        const double vibrato = 1.0 + 0.006 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.4);
        phase += freq * vibrato / rate;
    }
    return b;
}

Buffer Synth::Bowed(double freq, double held, double attack, float brightness, float gain)
{
    const Envelope env{attack, 0.2, 0.85f, 0.18};
    Buffer b(held + env.release, rate);
    // Random starting phases keep repeated notes from sounding identical. They cost two draws per
    // note.
    double phase = Uniform(0.0, 1.0);
    double phase2 = Uniform(0.0, 1.0);
    float lp = 0.0f;
    float lp2 = 0.0f;
    for (size_t i = 0; i < b.data.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float e = env.At(t, held);
        const double saw = WaveAt(Wave::Saw, phase, 0.0f) + WaveAt(Wave::Saw, phase2, 0.0f);
        // Brightness sets the ceiling and the envelope opens the filter towards it: at 0.5 the
        // cutoff runs from 700 Hz to 2000 Hz.
        const double cutoff = (500.0 + 3000.0 * brightness) * (0.35 + 0.65 * e);
        const float a = static_cast<float>(1.0 - std::exp(-kTau * cutoff / rate));
        lp += a * (static_cast<float>(saw * 0.5) - lp);
        // The second pass through the same filter makes the highs fall off twice as steeply as in
        // Brass.
        lp2 += a * (lp - lp2);
        b.data[i] = lp2 * e * gain;
        const double vibrato = 1.0 + 0.005 * std::sin(kTau * 5.2 * t) * std::min(1.0, t / 0.6);
        phase += freq * vibrato / rate;
        phase2 += freq * 1.004 * vibrato / rate;
    }
    return b;
}

// Sums three slightly detuned copies of each frequency. The gain is shared among the three copies
// but not among the frequencies, so a chord of more notes comes out louder.
Buffer Synth::Pad(const std::vector<double>& freqs, double held, double attack, double release, float gain)
{
    // With sustain at 1 the decay changes nothing: the pad holds full level from the end of its
    // attack to its release.
    const Envelope env{attack, 0.01, 1.0f, release};
    Buffer b(held + release, rate);
    for (double f : freqs) {
        for (double detune : {0.997, 1.0, 1.004}) {
            double phase = Uniform(0.0, 1.0);
            for (size_t i = 0; i < b.data.size(); ++i) {
                const double t = static_cast<double>(i) / rate;
                // Doubling the phase puts the triangle an octave above the sine.
                const double tone = std::sin(kTau * phase) + 0.3 * WaveAt(Wave::Triangle, phase * 2.0, 0.0f);
                b.data[i] += static_cast<float>(tone * env.At(t, held) * gain / 3.0);
                phase += f * detune / rate;
            }
        }
    }
    LowPass(b, 2500.0);
    return b;
}

Buffer Synth::Kick(float gain)
{
    // The glide passes about 79 Hz, the geometric mean of its ends, at half time.
    Buffer b = Sweep(Wave::Sine, 140.0, 45.0, 0.35, 0.12, gain);
    return b;
}

Buffer Synth::Snare(float gain)
{
    Buffer tone = Sweep(Wave::Triangle, 220.0, 160.0, 0.2, 0.05, gain * 0.6f);
    Buffer noise(0.25, rate);
    for (size_t i = 0; i < noise.data.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        noise.data[i] = NextFloat() * static_cast<float>(std::exp(-t / 0.06)) * gain;
    }
    HighPass(noise, 1200.0);
    // The noise lasts 0.25 s against the tone's 0.2 s, so this mix lengthens the buffer to 0.25 s.
    tone.Mix(noise, 0.0);
    return tone;
}

Buffer Synth::Timpani(double freq, float gain)
{
    // The bell body is the longest part at 1.2 s. The falling sweep adds the strike, and the
    // filtered noise the thud of the mallet.
    Buffer b = Bell(freq, 1.2, {1.0, 1.5, 1.98, 2.44}, gain);
    b.Mix(Sweep(Wave::Sine, freq * 1.6, freq * 0.9, 0.3, 0.08, gain * 0.8f), 0.0);
    Buffer thump(0.08, rate);
    for (size_t i = 0; i < thump.data.size(); ++i)
        thump.data[i] = NextFloat() * static_cast<float>(std::exp(-static_cast<double>(i) / rate / 0.015)) * gain;
    LowPass(thump, 900.0);
    b.Mix(thump, 0.0, 0.6f);
    return b;
}

Buffer Synth::HiHat(float gain)
{
    Buffer b(0.08, rate);
    // The noise falls by e every 20 ms, so under 2% is left when the 80 ms end.
    for (size_t i = 0; i < b.data.size(); ++i)
        b.data[i] = NextFloat() * static_cast<float>(std::exp(-static_cast<double>(i) / rate / 0.02)) * gain;
    HighPass(b, 6000.0);
    return b;
}

Buffer Synth::Cymbal(double seconds, float gain)
{
    Buffer b(seconds, rate);
    for (size_t i = 0; i < b.data.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        b.data[i] = NextFloat() * static_cast<float>(std::exp(-t / (seconds * 0.3)) * std::min(1.0, t / 0.002)) * gain;
    }
    // The two filters together leave a band between about 3.5 and 9 kHz.
    HighPass(b, 3500.0);
    LowPass(b, 9000.0);
    return b;
}

Buffer Synth::Whoosh(double seconds, double cutoffStart, double cutoffEnd, float gain)
{
    Buffer b(seconds, rate);
    float lp = 0.0f;
    float lp2 = 0.0f;
    for (size_t i = 0; i < b.data.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double x = t / seconds;
        // Moves by equal ratios like Sweep, so both cutoffs must be above zero: from 400 to 1600
        // Hz it passes 800 halfway.
        const double cutoff = cutoffStart * std::pow(cutoffEnd / cutoffStart, x);
        const float a = static_cast<float>(1.0 - std::exp(-kTau * cutoff / rate));
        lp += a * (NextFloat() - lp);
        lp2 += a * (lp - lp2);
        // Half a sine over the whole length starts and ends at silence and is loudest in the
        // middle.
        b.data[i] = lp2 * static_cast<float>(std::sin(std::numbers::pi * x)) * gain;
    }
    return b;
}

// Steady noise without an envelope. The gain is applied before the filter, so a lower cutoff also
// makes the result quieter.
Buffer Synth::Noise(double seconds, double cutoff, float gain)
{
    Buffer b(seconds, rate);
    for (float& s : b.data)
        s = NextFloat() * gain;
    LowPass(b, cutoff);
    return b;
}

// Filters in place with one pole. The state starts at 0, so a buffer that opens on a loud sample
// gets a brief rise.
void LowPass(Buffer& b, double cutoff)
{
    const float a = static_cast<float>(1.0 - std::exp(-kTau * cutoff / b.rate));
    float y = 0.0f;
    for (float& s : b.data) {
        y += a * (s - y);
        s = y;
    }
}

void HighPass(Buffer& b, double cutoff)
{
    const float a = static_cast<float>(1.0 - std::exp(-kTau * cutoff / b.rate));
    float y = 0.0f;
    for (float& s : b.data) {
        y += a * (s - y);
        // What the low pass would keep is taken away, so the two filters split a signal into parts
        // that add up to it.
        s -= y;
    }
}

// Four echo lines run side by side, each feeding 0.78 of its output back after its own delay.
// Their delays are unequal so that the echoes do not pile up at the same moments. The buffer grows
// by the tail.
void Reverb(Buffer& b, float mix, double size)
{
    const double delays[] = {0.0297, 0.0371, 0.0411, 0.0437};
    // Tail and delays scale together with size. Even the longest delay repeats about 27 times
    // within the tail, by which point an echo is down to roughly 0.1%.
    const size_t tail = static_cast<size_t>(Samples(1.2 * size, b.rate));
    std::vector<float> dry = b.data;
    dry.resize(dry.size() + tail, 0.0f);
    std::vector<float> wet(dry.size(), 0.0f);
    for (double d : delays) {
        const size_t n = static_cast<size_t>(Samples(d * size, b.rate));
        std::vector<float> line(dry.size(), 0.0f);
        for (size_t i = 0; i < dry.size(); ++i) {
            const float fb = i >= n ? line[i - n] : 0.0f;
            line[i] = dry[i] + 0.78f * fb;
            // Each line contributes a quarter, so the four together do not swamp the dry sound.
            wet[i] += line[i] * 0.25f;
        }
    }
    Buffer w(0.0, b.rate);
    w.data = std::move(wet);
    LowPass(w, 3000.0);
    b.data.resize(dry.size(), 0.0f);
    for (size_t i = 0; i < b.data.size(); ++i)
        b.data[i] = dry[i] * (1.0f - mix) + w.data[i] * mix;
}

// Twelve semitones double the frequency: 69 gives 440 Hz and 81 gives 880 Hz. Fractions are
// allowed and fall between the keys.
double Midi(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

namespace {
// The first channel sets the frame count and rate. Others are padded with silence or cut to fit.
bool WriteWav(const std::string& path, const std::vector<const Buffer*>& channels)
{
    std::ofstream out(path, std::ios::binary);
    if (!out)
        return false;
    // Writing byte by byte gives WAV's little-endian order on any machine.
    auto u32 = [&](uint32_t v) {
        const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                               static_cast<char>(v >> 24)};
        out.write(bytes, 4);
    };
    auto u16 = [&](uint16_t v) {
        const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(bytes, 2);
    };
    const size_t frames = channels.front()->data.size();
    const auto count = static_cast<uint16_t>(channels.size());
    const auto rate = static_cast<uint32_t>(channels.front()->rate);
    const uint32_t dataSize = static_cast<uint32_t>(frames * 2 * count);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
    // samples: 100 stereo frames give 400 + 36.
    u32(36 + dataSize);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(count);
    u32(rate);
    u32(rate * 2 * count);
    u16(static_cast<uint16_t>(2 * count));
    u16(16);
    out.write("data", 4);
    u32(dataSize);
    for (size_t i = 0; i < frames; ++i)
        for (const Buffer* b : channels) {
            // Clamped first, because a mix may pass 1.0 and would wrap to the opposite sign in 16
            // bits. Full scale becomes 32767 or -32767.
            const float c = std::clamp(i < b->data.size() ? b->data[i] : 0.0f, -1.0f, 1.0f);
            u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
        }
    return static_cast<bool>(out);
}
} // namespace

bool WriteWav(const std::string& path, const Buffer& b)
{
    // Naming the vector type selects the helper above instead of this overload.
    return WriteWav(path, std::vector<const Buffer*>{&b});
}

bool WriteWav(const std::string& path, const Buffer& left, const Buffer& right)
{
    return WriteWav(path, std::vector<const Buffer*>{&left, &right});
}

} // namespace synth
