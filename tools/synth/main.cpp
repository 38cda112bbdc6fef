// synth OUTDIR: writes the game's effects, ambience and interface clips as 16-bit mono WAV files (22050 Hz).
// synth --music DIR: writes the three music themes as 16-bit stereo WAV files (44100 Hz), for make-music.sh to encode,
//   with each theme's checks and a picture of its loudness over time beside it (NAME.png).
// synth --test-clips DIR: writes the short clips the engine's tests decode, as WAV, for make-music.sh to encode.
// synth --check FILE.wav...: the checks of loops already made (peak, offset, loudness, seam), and the picture of each
//   one's loudness beside it; make-music.sh runs it on the decoded Ogg files.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "tools/synth/Score.h"
#include "tools/synth/Synth.h"
#include "tools/synth/Themes.h"

using namespace synth;

namespace {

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
    // Each clip's own, so that adding or taking away a clip changes no other.
    uint64_t seed;
};

void PrintReport(const std::string& name, const LoopReport& r)
{
    std::printf("%-8s %6.2f s  peak %6.2f dB  RMS %6.2f dB  offset %.5f  seam step %.4f (rare %.4f, largest %.4f)  "
                "seam loudness %+.2f dB\n",
                name.c_str(), r.seconds, r.peakDb, r.rmsDb, r.dcOffset, r.seamStep, r.rareStep, r.largestStep,
                r.seamLoudnessDb);
}

// A loop passes when nothing clips, nothing is offset, the seam is no step the music does not make anyway, and no
// gap (a fall of tens of dB) opens at it; a phrase that ends softly and starts on a drum is no gap.
bool Passes(const LoopReport& r)
{
    return r.peakDb < -0.5 && r.dcOffset < 0.002 && r.seamStep <= r.rareStep && std::fabs(r.seamLoudnessDb) < 15.0;
}

int WriteMusic(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    bool ok = true;
    for (const auto& make : {MenuTheme, WorldTheme, BattleTheme}) {
        const Theme theme = make();
        const std::string path = (dir / (theme.name + ".wav")).string();
        if (!WriteWav(path, theme.music.left, theme.music.right)) {
            std::fprintf(stderr, "synth: cannot write %s\n", path.c_str());
            return 1;
        }
        const LoopReport r = Analyse({&theme.music.left, &theme.music.right});
        PrintReport(theme.name, r);
        ok = ok && Passes(r);
        std::string sections;
        for (size_t i = 0; i < theme.sections.size(); ++i)
            sections += " " + theme.sectionNames[i] + "@" + std::to_string(static_cast<int>(theme.sections[i]));
        std::printf("         sections:%s\n", sections.c_str());
        PlotLoudness({&theme.music.left, &theme.music.right}, theme.sections, (dir / (theme.name + ".png")).string());
    }
    return ok ? 0 : 3;
}

// Pure tones whose periods fit the clip, so each loops without a seam; left and right differ, so a swapped or lost
// channel shows.
int WriteTestClips(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    auto tone = [](double freq, double seconds, int rate, float gain) {
        Buffer b(seconds, rate);
        for (size_t i = 0; i < b.data.size(); ++i)
            b.data[i] =
                gain * static_cast<float>(std::sin(2.0 * std::numbers::pi * freq * static_cast<double>(i) / rate));
        return b;
    };
    const bool ok =
        WriteWav((dir / "tone-stereo.wav").string(), tone(440.0, 1.5, 44100, 0.5f), tone(660.0, 1.5, 44100, 0.25f)) &&
        WriteWav((dir / "tone-mono.wav").string(), tone(300.0, 30.0, 22050, 0.5f));
    return ok ? 0 : 1;
}

int Check(int count, char** paths)
{
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        const auto clip = platform::AudioClip::LoadWav(paths[i]);
        if (!clip)
            return 1;
        std::vector<Buffer> channels(static_cast<size_t>(clip->channels), Buffer(0.0, clip->frequency));
        for (size_t k = 0; k < clip->samples.size(); ++k)
            channels[k % channels.size()].data.push_back(clip->samples[k] / 32768.0f);
        std::vector<const Buffer*> views;
        for (const Buffer& b : channels)
            views.push_back(&b);
        const LoopReport r = Analyse(views);
        PrintReport(std::filesystem::path(paths[i]).stem().string(), r);
        PlotLoudness(views, {}, std::filesystem::path(paths[i]).replace_extension(".png").string());
        ok = ok && Passes(r);
    }
    return ok ? 0 : 3;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "--music" && argc == 3)
            return WriteMusic(argv[2]);
        if (mode == "--test-clips" && argc == 3)
            return WriteTestClips(argv[2]);
        if (mode == "--check" && argc > 2)
            return Check(argc - 2, argv + 2);
    } catch (const ScoreError& e) {
        std::fprintf(stderr, "synth: %s\n", e.what());
        return 1;
    }
    if (argc != 2 || mode.starts_with("--")) {
        std::fputs(
            "usage: synth OUTDIR (for example assets/sounds) | --music DIR | --test-clips DIR | --check WAV...\n",
            stderr);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Loops keep their exact length; one-shot clips lose their silent tails.
    const auto isLoop = [](const std::string& name) { return name.starts_with("ambience/"); };
    const std::vector<Clip> clips = {
        {"effects/battle", BattleClip, 0.9f, 1},
        {"effects/equip", EquipClip, 0.8f, 2},
        {"effects/unequip", UnequipClip, 0.8f, 3},
        {"effects/replace", ReplaceClip, 0.8f, 4},
        {"effects/payment", PaymentClip, 0.8f, 5},
        {"effects/set_path", SetPathClip, 0.6f, 6},
        {"effects/report", ReportClip, 0.8f, 7},
        {"effects/shipping", ShippingClip, 0.8f, 8},
        {"effects/landing", LandingClip, 0.8f, 9},
        {"effects/victory", VictoryClip, 0.9f, 10},
        {"effects/defeat", DefeatClip, 0.9f, 11},
        {"effects/notification", NotificationClip, 0.7f, 12},
        {"effects/congrats", CongratsClip, 0.85f, 13},
        {"effects/quest", QuestClip, 0.85f, 14},
        {"effects/time_out", TimeOutClip, 0.9f, 15},
        {"effects/game_over", GameOverClip, 0.9f, 16},
        {"effects/the_end", TheEndClip, 0.9f, 17},
        {"ambience/forest", ForestAmbience, 0.5f, 21},
        {"ambience/sea", SeaAmbience, 0.55f, 22},
        {"ui/screen_appear", [](Synth& s) { return s.Whoosh(0.22, 600.0, 3500.0, 1.0f); }, 0.45f, 23},
        {"ui/screen_disappear", [](Synth& s) { return s.Whoosh(0.22, 3500.0, 600.0, 1.0f); }, 0.45f, 24},
        {"ui/view_appear", [](Synth& s) { return s.Sweep(Wave::Sine, 500.0, 900.0, 0.12, 0.05, 1.0f); }, 0.4f, 25},
        {"ui/view_disappear", [](Synth& s) { return s.Sweep(Wave::Sine, 900.0, 500.0, 0.12, 0.05, 1.0f); }, 0.4f, 26},
        {"ui/tab_click", [](Synth& s) { return Click(s, 1800.0, 0.05, 1.0f); }, 0.5f, 27},
        {"ui/button_focus", [](Synth& s) { return Click(s, 2600.0, 0.04, 1.0f); }, 0.35f, 28},
        {"ui/slot_focus", [](Synth& s) { return Knock(s); }, 0.4f, 29},
        {"ui/slider_click", [](Synth& s) { return Click(s, 3200.0, 0.03, 1.0f); }, 0.35f, 30},
    };
    size_t bytes = 0;
    for (const Clip& clip : clips) {
        Synth s(clip.seed);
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
    std::printf("%zu clips, %.2f MB (the music: --music)\n", clips.size(),
                static_cast<double>(bytes) / (1024.0 * 1024.0));
    return 0;
}
