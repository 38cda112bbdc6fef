// synth OUTDIR: writes the game's sound set (effects, music, ambience, interface clips) as 16-bit mono WAV files.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tools/synth/Synth.h"

using namespace synth;

namespace {

struct Note
{
    double midi;
    double beat;
    double length;
};

// Beats to seconds at a tempo.
struct Tempo
{
    double bpm;
    double operator()(double beats) const { return beats * 60.0 / bpm; }
};

std::vector<double> Chord(double root, std::initializer_list<double> intervals)
{
    std::vector<double> out;
    for (double i : intervals)
        out.push_back(Midi(root + i));
    return out;
}

// --- Effects: one per SoundClip value
// ---------------------------------------------------------------------------------

Buffer BattleClip(Synth& s)
{
    // War drums, then a horn call.
    Buffer b(1.8);
    b.Mix(s.Timpani(Midi(38), 0.9f), 0.0);
    b.Mix(s.Timpani(Midi(38), 0.7f), 0.18);
    b.Mix(s.Timpani(Midi(43), 1.0f), 0.36);
    b.Mix(s.Brass(Midi(57), 0.25, 0.6f), 0.4);
    b.Mix(s.Brass(Midi(62), 0.7, 0.7f), 0.7);
    b.Mix(s.Brass(Midi(57), 0.7, 0.4f), 0.7);
    Reverb(b, 0.25f);
    return b;
}

Buffer MetalClink(Synth& s, double f0, double f1)
{
    Buffer b(0.5);
    b.Mix(s.Bell(f0, 0.25, {1.0, 2.76, 5.4, 8.93}, 0.6f), 0.0);
    b.Mix(s.Bell(f1, 0.35, {1.0, 2.76, 5.4, 8.93}, 0.7f), 0.09);
    b.Mix(s.Noise(0.03, 4000.0, 0.3f), 0.0);
    return b;
}

Buffer EquipClip(Synth& s)
{
    return MetalClink(s, 1400.0, 2100.0);
}

Buffer UnequipClip(Synth& s)
{
    Buffer b = MetalClink(s, 1600.0, 1000.0);
    LowPass(b, 3500.0);
    return b;
}

Buffer ReplaceClip(Synth& s)
{
    // Boots shuffling into a new rank: a swish and a soft stamp.
    Buffer b(0.5);
    b.Mix(s.Whoosh(0.25, 500.0, 2500.0, 1.2f), 0.0);
    b.Mix(s.Timpani(Midi(45), 0.5f), 0.22);
    return b;
}

Buffer PaymentClip(Synth& s)
{
    // Coins falling on a counter.
    Buffer b(0.8);
    const double times[] = {0.0, 0.07, 0.13, 0.22, 0.3};
    const double freqs[] = {3100.0, 3600.0, 2900.0, 3400.0, 4000.0};
    for (int i = 0; i < 5; ++i)
        b.Mix(s.Bell(freqs[i], 0.3, {1.0, 1.52, 2.74, 4.1}, i == 4 ? 0.8f : 0.5f), times[i]);
    return b;
}

Buffer SetPathClip(Synth& s)
{
    Buffer b = s.Sweep(Wave::Sine, 700.0, 1300.0, 0.12, 0.05, 0.8f);
    b.Mix(s.Sweep(Wave::Triangle, 1400.0, 2600.0, 0.1, 0.03, 0.2f), 0.0);
    return b;
}

Buffer ReportClip(Synth& s)
{
    // A town crier's horn: a new week.
    Buffer b(1.6);
    b.Mix(s.Brass(Midi(60), 0.2, 0.6f), 0.0);
    b.Mix(s.Brass(Midi(67), 0.2, 0.6f), 0.25);
    b.Mix(s.Brass(Midi(72), 0.6, 0.7f), 0.5);
    Reverb(b, 0.3f);
    return b;
}

Buffer ShippingClip(Synth& s)
{
    // Timber creaks and water against the hull.
    Buffer b(1.6);
    Buffer creak = s.Sweep(Wave::Saw, 90.0, 130.0, 0.5, 0.3, 0.4f);
    LowPass(creak, 800.0);
    b.Mix(creak, 0.0);
    b.Mix(s.Whoosh(1.2, 300.0, 1500.0, 1.5f), 0.2);
    b.Mix(s.Whoosh(0.8, 800.0, 300.0, 1.0f), 0.7);
    return b;
}

Buffer LandingClip(Synth& s)
{
    // A keel on sand, then a step ashore.
    Buffer b(0.9);
    b.Mix(s.Whoosh(0.5, 2000.0, 400.0, 1.2f), 0.0);
    b.Mix(s.Kick(0.8f), 0.35);
    b.Mix(s.Noise(0.15, 2500.0, 0.3f), 0.35);
    return b;
}

Buffer VictoryClip(Synth& s)
{
    // A fanfare up the major triad to a held chord.
    const Tempo t{160};
    Buffer b(3.0);
    const double notes[] = {60, 64, 67, 72};
    for (int i = 0; i < 3; ++i)
        b.Mix(s.Brass(Midi(notes[i]), t(0.7), 0.6f), t(i));
    for (double n : {60.0, 64.0, 67.0, 72.0})
        b.Mix(s.Brass(Midi(n), t(4.0), 0.35f), t(3));
    b.Mix(s.Timpani(Midi(36), 0.8f), t(3));
    b.Mix(s.Timpani(Midi(36), 0.5f), t(3.5));
    Reverb(b, 0.3f);
    return b;
}

Buffer DefeatClip(Synth& s)
{
    // Slow, falling, minor.
    const Tempo t{70};
    Buffer b(3.2);
    const double notes[] = {67, 63, 62, 55};
    for (int i = 0; i < 4; ++i)
        b.Mix(s.Brass(Midi(notes[i] - 5), t(i < 3 ? 0.8 : 1.8), 0.5f), t(i));
    b.Mix(s.Pad(Chord(43, {0, 3, 7}), t(2.0), 0.3, 1.0, 0.3f), t(2.5));
    b.Mix(s.Timpani(Midi(31), 0.7f), t(3));
    Reverb(b, 0.35f);
    return b;
}

Buffer NotificationClip(Synth& s)
{
    Buffer b(0.8);
    b.Mix(s.Bell(Midi(81), 0.5, {1.0, 2.0, 3.01}, 0.6f), 0.0);
    b.Mix(s.Bell(Midi(88), 0.6, {1.0, 2.0, 3.01}, 0.6f), 0.12);
    return b;
}

Buffer CongratsClip(Synth& s)
{
    // A sparkling run up the major scale.
    Buffer b(1.6);
    const double run[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i)
        b.Mix(s.Bell(Midi(run[i]), 0.7, {1.0, 2.0, 3.0, 4.2}, 0.45f), 0.07 * i);
    b.Mix(s.Pad(Chord(60, {0, 4, 7, 12}), 0.6, 0.05, 0.5, 0.25f), 0.35);
    Reverb(b, 0.3f);
    return b;
}

Buffer QuestClip(Synth& s)
{
    // A resolved cadence on a lute.
    Buffer b(1.6);
    for (double n : {55.0, 62.0, 67.0, 71.0})
        b.Mix(s.Pluck(Midi(n), 0.8, 0.6f, 0.5f), 0.02 * (n - 55.0) / 4.0);
    for (double n : {48.0, 55.0, 64.0, 72.0})
        b.Mix(s.Pluck(Midi(n), 1.2, 0.6f, 0.6f), 0.4 + 0.03 * (n - 48.0) / 6.0);
    Reverb(b, 0.25f);
    return b;
}

Buffer TimeOutClip(Synth& s)
{
    // The clock runs out, then a gong.
    Buffer b(2.6);
    for (int i = 0; i < 4; ++i) {
        Buffer tick = s.Bell(i % 2 == 0 ? 2400.0 : 2000.0, 0.05, {1.0, 2.3}, 0.5f);
        b.Mix(tick, 0.25 * i);
    }
    b.Mix(s.Bell(Midi(40), 2.2, {1.0, 1.41, 2.15, 2.8, 3.6, 4.9}, 0.9f), 1.0);
    return b;
}

Buffer GameOverClip(Synth& s)
{
    // A low, dark drone that sinks away.
    Buffer b(4.5);
    Buffer drone = s.Pad(Chord(31, {0, 7, 12, 15}), 3.0, 0.8, 1.5, 0.7f);
    LowPass(drone, 700.0);
    b.Mix(drone, 0.0);
    b.Mix(s.Timpani(Midi(28), 0.6f), 0.0);
    b.Mix(s.Brass(Midi(43), 2.0, 0.25f), 0.8);
    Reverb(b, 0.4f, 1.5);
    return b;
}

Buffer TheEndClip(Synth& s)
{
    // A grand closing chord over drums.
    const Tempo t{90};
    Buffer b(4.8);
    b.Mix(s.Timpani(Midi(36), 0.7f), 0.0);
    b.Mix(s.Timpani(Midi(43), 0.7f), t(0.5));
    for (double n : {48.0, 55.0, 60.0, 64.0, 67.0, 72.0})
        b.Mix(s.Brass(Midi(n), t(4.0), 0.3f), t(1));
    b.Mix(s.Pad(Chord(48, {0, 7, 12, 16, 19}), t(4.5), 0.4, 1.2, 0.35f), t(1));
    b.Mix(s.Timpani(Midi(36), 1.0f), t(1));
    for (int i = 0; i < 6; ++i)
        b.Mix(s.Bell(Midi(84 + (i % 3) * 4), 0.8, {1.0, 2.0, 3.0}, 0.15f), t(1) + 0.1 * i);
    Reverb(b, 0.35f, 1.3);
    return b;
}

// --- Music: seamless loops
// --------------------------------------------------------------------------------------------

Buffer MenuTheme(Synth& s)
{
    // A harp waltz in D dorian under a flute.
    const Tempo t{96};
    const int bars = 8;
    const double bar = 3.0;
    const double roots[bars] = {50, 48, 46, 48, 50, 53, 43, 45};
    const bool minor[bars] = {true, false, false, false, true, false, true, false};
    Buffer b(t(bars * bar));
    for (int i = 0; i < bars; ++i) {
        const double r = roots[i];
        const double third = minor[i] ? 3 : 4;
        const double start = i * bar;
        const double arpeggio[6] = {0, 7, 12, 12 + third, 19, 12};
        for (int k = 0; k < 6; ++k)
            b.Mix(s.Pluck(Midi(r + arpeggio[k]), 1.4, 0.55f, 0.32f), t(start + 0.5 * k));
        b.Mix(s.Pluck(Midi(r - 12), 2.0, 0.2f, 0.45f), t(start));
        b.Mix(s.Pad(Chord(r + 12, {0, third, 7}), t(bar), 0.4, 0.6, 0.1f), t(start));
    }
    const Note melody[] = {{74, 0, 2},     {77, 2, 1},  {76, 3, 2},  {72, 5, 1},  {74, 6, 1.5},
                           {70, 7.5, 1.5}, {72, 9, 3},  {74, 12, 2}, {77, 14, 1}, {81, 15, 2},
                           {79, 17, 1},    {79, 18, 1}, {77, 19, 1}, {74, 20, 1}, {73, 21, 3}};
    for (const Note& n : melody)
        b.Mix(s.Flute(Midi(n.midi), t(n.length) * 0.92, 0.22f), t(n.beat));
    Reverb(b, 0.3f, 1.2);
    b.WrapLoop(t(bars * bar));
    return b;
}

Buffer WorldTheme(Synth& s)
{
    // A lute and a flute on the road, in G, with a hand drum.
    const Tempo t{112};
    const int bars = 8;
    const double roots[bars] = {55, 50, 52, 48, 55, 50, 48, 50};
    const bool minor[bars] = {false, false, true, false, false, false, false, false};
    Buffer b(t(bars * 4.0));
    for (int i = 0; i < bars; ++i) {
        const double r = roots[i];
        const double third = minor[i] ? 3 : 4;
        const double start = i * 4.0;
        const double pattern[8] = {0, 7, 12, 12 + third, 19, 12 + third, 12, 7};
        for (int k = 0; k < 8; ++k)
            b.Mix(s.Pluck(Midi(r + pattern[k]), 0.9, 0.7f, 0.25f), t(start + 0.5 * k));
        b.Mix(s.Pluck(Midi(r - 12), 1.2, 0.3f, 0.45f), t(start));
        b.Mix(s.Pluck(Midi(r - 5), 1.0, 0.3f, 0.35f), t(start + 2));
        b.Mix(s.Timpani(Midi(45), 0.35f), t(start));
        b.Mix(s.Timpani(Midi(50), 0.2f), t(start + 1.5));
        b.Mix(s.Timpani(Midi(45), 0.3f), t(start + 2));
        for (int k = 0; k < 4; ++k)
            b.Mix(s.HiHat(0.08f), t(start + k + 0.5));
    }
    const Note melody[] = {{79, 0, 1},  {81, 1, 1},  {83, 2, 2},  {81, 4, 1.5}, {78, 5.5, 0.5}, {74, 6, 2},
                           {76, 8, 1},  {79, 9, 1},  {83, 10, 1}, {81, 11, 1},  {79, 12, 3},    {76, 15, 1},
                           {74, 16, 1}, {79, 17, 1}, {83, 18, 1}, {86, 19, 1},  {86, 20, 2},    {81, 22, 2},
                           {79, 24, 1}, {76, 25, 1}, {72, 26, 1}, {76, 27, 1},  {78, 28, 4}};
    for (const Note& n : melody)
        b.Mix(s.Flute(Midi(n.midi), t(n.length) * 0.9, 0.2f), t(n.beat));
    Reverb(b, 0.22f);
    b.WrapLoop(t(bars * 4.0));
    return b;
}

Buffer BattleTheme(Synth& s)
{
    // Drums, a driving bass and horns, in A minor.
    const Tempo t{140};
    const int bars = 8;
    const double roots[bars] = {45, 45, 41, 43, 45, 45, 41, 40};
    const bool minor[bars] = {true, true, false, false, true, true, false, false};
    Buffer b(t(bars * 4.0));
    for (int i = 0; i < bars; ++i) {
        const double r = roots[i];
        const double third = minor[i] ? 3 : 4;
        const double start = i * 4.0;
        for (int k = 0; k < 8; ++k) {
            Buffer bass = s.Tone(Wave::Saw, Midi(r - 12 + (k == 3 || k == 7 ? 12 : 0)), t(0.4),
                                 Envelope{0.005, 0.08, 0.5f, 0.05}, 0.35f);
            LowPass(bass, 900.0);
            b.Mix(bass, t(start + 0.5 * k));
        }
        b.Mix(s.Timpani(Midi(r - 12), 0.7f), t(start));
        for (double beat : {0.0, 1.5, 2.0})
            b.Mix(s.Kick(0.6f), t(start + beat));
        for (double beat : {1.0, 3.0})
            b.Mix(s.Snare(0.45f), t(start + beat));
        for (int k = 0; k < 8; ++k)
            b.Mix(s.HiHat(0.12f), t(start + 0.5 * k));
        for (double n : {0.0, third, 7.0})
            b.Mix(s.Brass(Midi(r + 12 + n), t(0.6), 0.14f), t(start));
        for (double n : {0.0, third, 7.0})
            b.Mix(s.Brass(Midi(r + 12 + n), t(0.3), 0.1f), t(start + 3.5));
    }
    const Note melody[] = {{64, 0, 1},    {69, 1, 1},      {72, 2, 2},  {71, 4, 1},  {69, 5, 1},
                           {64, 6, 2},    {65, 8, 2},      {69, 10, 2}, {67, 12, 2}, {71, 14, 2},
                           {69, 16, 1.5}, {72, 17.5, 0.5}, {76, 18, 2}, {74, 20, 1}, {72, 21, 1},
                           {71, 22, 2},   {72, 24, 2},     {69, 26, 2}, {68, 28, 4}};
    for (const Note& n : melody)
        b.Mix(s.Brass(Midi(n.midi), t(n.length) * 0.85, 0.3f), t(n.beat));
    Reverb(b, 0.18f);
    b.WrapLoop(t(bars * 4.0));
    return b;
}

// --- Ambience: seamless loops
// -----------------------------------------------------------------------------------------

constexpr double kAmbienceLength = 10.0;
constexpr double kCrossfade = 0.5;

Buffer ForestAmbience(Synth& s)
{
    // Wind in the leaves and birds.
    Buffer b(kAmbienceLength);
    Buffer wind = s.Noise(kAmbienceLength + kCrossfade, 500.0, 1.0f);
    for (size_t i = 0; i < wind.data.size(); ++i) {
        const double x = static_cast<double>(i) / kRate / kAmbienceLength;
        wind.data[i] *= static_cast<float>(0.6 + 0.25 * std::sin(2.0 * std::numbers::pi * x) +
                                           0.15 * std::sin(6.0 * std::numbers::pi * x));
    }
    wind.CrossfadeLoop(kAmbienceLength, kCrossfade);
    b.Mix(wind, 0.0, 0.8f);
    for (int bird = 0; bird < 9; ++bird) {
        const double at = s.Uniform(0.0, kAmbienceLength);
        const double pitch = s.Uniform(2200.0, 3800.0);
        const int chirps = 2 + static_cast<int>(s.Uniform(0.0, 3.0));
        for (int c = 0; c < chirps; ++c)
            b.Mix(s.Sweep(Wave::Sine, pitch, pitch * s.Uniform(1.15, 1.4), 0.07, 0.04, 0.25f), at + 0.11 * c);
    }
    b.WrapLoop(kAmbienceLength);
    return b;
}

Buffer SeaAmbience(Synth& s)
{
    // Swells that break and draw back.
    Buffer b(kAmbienceLength);
    Buffer surf(kAmbienceLength + kCrossfade);
    float lp = 0.0f;
    for (size_t i = 0; i < surf.data.size(); ++i) {
        const double x = static_cast<double>(i) / kRate / kAmbienceLength;
        // Two waves per loop, so the loop is seamless.
        const double swell = 0.5 - 0.5 * std::cos(4.0 * std::numbers::pi * x);
        const double cutoff = 250.0 + 1400.0 * swell * swell;
        const float a = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / kRate));
        lp += a * (s.NextFloat() - lp);
        surf.data[i] = lp * static_cast<float>(0.25 + 0.75 * swell);
    }
    surf.CrossfadeLoop(kAmbienceLength, kCrossfade);
    Buffer rumble = s.Noise(kAmbienceLength + kCrossfade, 120.0, 0.6f);
    rumble.CrossfadeLoop(kAmbienceLength, kCrossfade);
    b.Mix(surf, 0.0);
    b.Mix(rumble, 0.0);
    return b;
}

// --- Interface
// ----------------------------------------------------------------------------------------------------------

Buffer Click(Synth& s, double freq, double seconds, float gain)
{
    Buffer b = s.Bell(freq, seconds, {1.0, 2.4}, gain);
    b.Mix(s.Noise(0.006, 5000.0, gain * 0.5f), 0.0);
    return b;
}

Buffer Knock(Synth& s)
{
    Buffer b = s.Bell(620.0, 0.09, {1.0, 2.7, 4.1}, 1.0f);
    b.Mix(s.Noise(0.01, 2500.0, 0.6f), 0.0);
    return b;
}

struct Clip
{
    std::string name;
    std::function<Buffer(Synth&)> make;
    float peak;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: synth OUTDIR (for example assets/sounds)\n", stderr);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Loops keep their exact length; one-shot clips lose their silent tails.
    const auto isLoop = [](const std::string& name) {
        return name.starts_with("music/") || name.starts_with("ambience/");
    };
    const std::vector<Clip> clips = {
        {"effects/battle", BattleClip, 0.9f},
        {"effects/equip", EquipClip, 0.8f},
        {"effects/unequip", UnequipClip, 0.8f},
        {"effects/replace", ReplaceClip, 0.8f},
        {"effects/payment", PaymentClip, 0.8f},
        {"effects/set_path", SetPathClip, 0.6f},
        {"effects/report", ReportClip, 0.8f},
        {"effects/shipping", ShippingClip, 0.8f},
        {"effects/landing", LandingClip, 0.8f},
        {"effects/victory", VictoryClip, 0.9f},
        {"effects/defeat", DefeatClip, 0.9f},
        {"effects/notification", NotificationClip, 0.7f},
        {"effects/congrats", CongratsClip, 0.85f},
        {"effects/quest", QuestClip, 0.85f},
        {"effects/time_out", TimeOutClip, 0.9f},
        {"effects/game_over", GameOverClip, 0.9f},
        {"effects/the_end", TheEndClip, 0.9f},
        {"music/menu", MenuTheme, 0.7f},
        {"music/world", WorldTheme, 0.7f},
        {"music/battle", BattleTheme, 0.75f},
        {"ambience/forest", ForestAmbience, 0.5f},
        {"ambience/sea", SeaAmbience, 0.55f},
        {"ui/screen_appear", [](Synth& s) { return s.Whoosh(0.22, 600.0, 3500.0, 1.0f); }, 0.45f},
        {"ui/screen_disappear", [](Synth& s) { return s.Whoosh(0.22, 3500.0, 600.0, 1.0f); }, 0.45f},
        {"ui/view_appear", [](Synth& s) { return s.Sweep(Wave::Sine, 500.0, 900.0, 0.12, 0.05, 1.0f); }, 0.4f},
        {"ui/view_disappear", [](Synth& s) { return s.Sweep(Wave::Sine, 900.0, 500.0, 0.12, 0.05, 1.0f); }, 0.4f},
        {"ui/tab_click", [](Synth& s) { return Click(s, 1800.0, 0.05, 1.0f); }, 0.5f},
        {"ui/button_focus", [](Synth& s) { return Click(s, 2600.0, 0.04, 1.0f); }, 0.35f},
        {"ui/slot_focus", [](Synth& s) { return Knock(s); }, 0.4f},
        {"ui/slider_click", [](Synth& s) { return Click(s, 3200.0, 0.03, 1.0f); }, 0.35f},
    };
    size_t bytes = 0;
    uint64_t seed = 1;
    for (const Clip& clip : clips) {
        Synth s(seed++);
        Buffer b = clip.make(s);
        if (!isLoop(clip.name))
            b.TrimSilence(0.002f);
        b.Normalize(clip.peak);
        const std::filesystem::path path = root / (clip.name + ".wav");
        std::filesystem::create_directories(path.parent_path());
        if (!WriteWav(path.string(), b)) {
            std::fprintf(stderr, "synth: cannot write %s\n", path.c_str());
            return 1;
        }
        bytes += 44 + b.data.size() * 2;
        std::printf("%-22s %6.2f s\n", clip.name.c_str(), b.seconds());
    }
    std::printf("%zu clips, %.2f MB\n", clips.size(), static_cast<double>(bytes) / (1024.0 * 1024.0));
    return 0;
}
