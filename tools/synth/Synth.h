#pragma once

// A small offline synthesiser for the game's sound set: oscillators, envelopes, filters, a few instruments and a
// 16-bit WAV writer. Everything is deterministic, so the committed clips can be made again bit for bit. Effects are
// made at kRate; the music at kMusicRate, in stereo (Score.h).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Random.h"

namespace synth {

constexpr int kRate = 22050;
constexpr int kMusicRate = 44100;

// Seconds to samples.
int Samples(double seconds, int rate = kRate);

struct Buffer
{
    std::vector<float> data;
    int rate = kRate;

    explicit Buffer(double seconds = 0.0, int sampleRate = kRate)
        : data(static_cast<size_t>(Samples(seconds, sampleRate)), 0.0f), rate(sampleRate)
    {}
    double seconds() const { return static_cast<double>(data.size()) / rate; }
    // Mixes other in at the given time, growing as needed.
    void Mix(const Buffer& other, double at, float gain = 1.0f);
    // Folds everything past length back onto the start, so that a loop of that length plays seamlessly.
    void WrapLoop(double length);
    // For continuous sounds made fade seconds longer than the loop: blends the overhang into the start.
    void CrossfadeLoop(double length, double fade);
    // Scales to the given peak.
    void Normalize(float peak);
    void FadeOut(double seconds);
    // Cuts the tail once it stays below threshold (relative to the peak), with a short fade.
    void TrimSilence(float threshold);
};

enum class Wave
{
    Sine,
    Triangle,
    Saw,
    Square,
    Noise
};

// Attack, decay to sustain, release after the held time.
struct Envelope
{
    double attack = 0.005;
    double decay = 0.1;
    float sustain = 0.7f;
    double release = 0.2;
    float At(double t, double held) const;
};

class Synth
{
public:
    explicit Synth(uint64_t seed, int sampleRate = kRate) : rate(sampleRate), random(seed) {}

    // One note: freq in Hz, held for seconds, then released.
    Buffer Tone(Wave wave, double freq, double held, const Envelope& env, float gain = 1.0f);
    // A tone whose frequency glides exponentially from f0 to f1 over its length.
    Buffer Sweep(Wave wave, double f0, double f1, double seconds, double decay, float gain = 1.0f);
    // Plucked string (Karplus-Strong).
    Buffer Pluck(double freq, double seconds, float brightness = 0.5f, float gain = 1.0f);
    // Inharmonic partials with exponential decay: bells, coins, chimes.
    Buffer Bell(double freq, double seconds, const std::vector<double>& ratios, float gain = 1.0f);
    // A horn: a saw through a low-pass whose opening follows the envelope.
    Buffer Brass(double freq, double held, float gain = 1.0f);
    // A breathy pure tone with vibrato.
    Buffer Flute(double freq, double held, float gain = 1.0f);
    // A bowed string: two detuned saws through a low pass that opens as the bow bites, with a vibrato that grows.
    // Brightness from 0 (viola, dark) to 1 (fiddle).
    Buffer Bowed(double freq, double held, double attack, float brightness, float gain = 1.0f);
    // Slow, detuned, soft: chords and drones.
    Buffer Pad(const std::vector<double>& freqs, double held, double attack, double release, float gain = 1.0f);
    Buffer Kick(float gain = 1.0f);
    Buffer Snare(float gain = 1.0f);
    Buffer Timpani(double freq, float gain = 1.0f);
    Buffer HiHat(float gain = 1.0f);
    // A crash cymbal: bright noise that rings for seconds.
    Buffer Cymbal(double seconds, float gain = 1.0f);
    // Band-limited noise with a smooth swell, low-passed at cutoff Hz.
    Buffer Whoosh(double seconds, double cutoffStart, double cutoffEnd, float gain = 1.0f);
    Buffer Noise(double seconds, double cutoff, float gain = 1.0f);

    float NextFloat(); // in [-1, 1]
    double Uniform(double a, double b);

    const int rate;

private:
    platform::Pcg32 random;
};

// Filters in place.
void LowPass(Buffer& b, double cutoff);
void HighPass(Buffer& b, double cutoff);
// A few feedback delays: a sense of room.
void Reverb(Buffer& b, float mix, double size = 1.0);

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
double Midi(double note);

// 16-bit PCM at the buffers' rate: one buffer is mono, two are left and right.
bool WriteWav(const std::string& path, const Buffer& b);
bool WriteWav(const std::string& path, const Buffer& left, const Buffer& right);

} // namespace synth
