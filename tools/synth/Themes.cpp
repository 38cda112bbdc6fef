#include "tools/synth/Themes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace synth {

namespace {

// One theme being written: the synth, the tempo, the bar, and the sections laid out one after another.
class Arranger
{
public:
    Arranger(std::string name, uint64_t seed, double bpm, double beatsPerBar)
        : s(seed, kMusicRate), t{bpm}, bar(beatsPerBar)
    {
        theme.name = std::move(name);
    }

    // The next section's first beat.
    double Section(const char* name, int bars)
    {
        const double beat = cursor;
        theme.sections.push_back(t(beat));
        theme.sectionNames.emplace_back(name);
        cursor += bars * bar;
        return beat;
    }

    std::vector<Chord> Chords(std::string_view text, double beat) const { return Progression(text, bar, beat); }

    void Notes(const std::vector<Note>& notes, const Instrument& instrument, float gain, float pan,
               double legato = 0.92)
    {
        Play(theme.music, s, t, notes, instrument, gain, pan, legato);
    }

    void Pad(const std::vector<Chord>& chords, int lowest, float gain, double attack = 0.4, double release = 0.8)
    {
        Pads(theme.music, s, t, chords, lowest, gain, attack, release);
    }

    // One drum's grid from beat for beats.
    void Beat(std::string_view grid, double step, double beat, double beats,
              const std::function<Buffer(Synth&, float)>& drum, float gain, float pan)
    {
        for (const Hit& h : Drums(grid, step, beat, beats)) {
            const float velocity = h.velocity * static_cast<float>(s.Uniform(0.9, 1.0));
            theme.music.Mix(drum(s, velocity), std::max(0.0, t(h.beat) + s.Uniform(-0.003, 0.003)), gain, pan);
        }
    }

    // Reverb, the loop folded to its exact length, no offset, and the loudness the theme had before.
    Theme Finish(float reverbMix, double reverbSize, double rmsDb)
    {
        const double length = t(cursor);
        Stereo& m = theme.music;
        Reverb(m.left, reverbMix, reverbSize);
        // A slightly larger room on the right: the two sides' echoes differ, so the room sounds wide.
        Reverb(m.right, reverbMix, reverbSize * 1.09);
        const size_t n = std::max(m.left.data.size(), m.right.data.size());
        m.left.data.resize(n, 0.0f);
        m.right.data.resize(n, 0.0f);
        m.left.WrapLoop(length);
        m.right.WrapLoop(length);
        for (Buffer* b : {&m.left, &m.right})
            LoopHighPass(*b, 20.0);
        const LoopReport before = Analyse({&m.left, &m.right});
        const float gain = static_cast<float>(std::pow(10.0, (rmsDb - before.rmsDb) / 20.0));
        for (Buffer* b : {&m.left, &m.right})
            for (float& v : b->data)
                v *= gain;
        LoopLimit(m, 0.84f);
        return std::move(theme);
    }

    Synth s;
    const Tempo t;
    const double bar;

private:
    // A one-pole high pass run around the loop twice, so that the start carries what the end left in the filter
    // and the seam stays whole.
    static void LoopHighPass(Buffer& b, double cutoff)
    {
        const float a = static_cast<float>(1.0 - std::exp(-2.0 * 3.14159265358979 * cutoff / b.rate));
        float low = 0.0f;
        for (float v : b.data)
            low += a * (v - low);
        for (float& v : b.data) {
            low += a * (v - low);
            v -= low;
        }
    }

    // Holds the rare peaks below ceiling (about -1.5 dB, room for the encoder's own overshoot): the gain falls
    // smoothly over the 5 ms before a peak and recovers over 150 ms, both sides alike so the picture stays; run around
    // the loop so the seam sees the same gain from both ends.
    static void LoopLimit(Stereo& m, float ceiling)
    {
        const size_t n = m.left.data.size();
        const int rate = m.left.rate;
        std::vector<float> need(n);
        for (size_t i = 0; i < n; ++i) {
            const float peak = std::max(std::fabs(m.left.data[i]), std::fabs(m.right.data[i]));
            need[i] = peak > ceiling ? ceiling / peak : 1.0f;
        }
        const auto ahead = static_cast<size_t>(Samples(0.005, rate));
        const float recover = static_cast<float>(1.0 - std::exp(-1.0 / (0.15 * rate)));
        // Each sample's gain is the least that any peak within the next 5 ms needs, eased in linearly.
        std::vector<float> gain(n, 1.0f);
        for (size_t i = 0; i < n; ++i)
            if (need[i] < 1.0f)
                for (size_t k = 0; k <= ahead; ++k) {
                    const size_t j = (i + n - k) % n;
                    const float eased =
                        need[i] + (1.0f - need[i]) * static_cast<float>(k) / static_cast<float>(ahead + 1);
                    gain[j] = std::min(gain[j], eased);
                }
        float g = 1.0f;
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                g = gain[i] < g ? gain[i] : g + recover * (gain[i] - g);
                if (pass == 1) {
                    m.left.data[i] *= g;
                    m.right.data[i] *= g;
                }
            }
    }

    Theme theme;
    double cursor = 0.0;
};

// --- Instruments ---------------------------------------------------------------------------------------------------

Buffer Harp(Synth& s, double f, double, float v)
{
    return s.Pluck(f, 2.2, 0.55f, v);
}

Buffer HarpBass(Synth& s, double f, double, float v)
{
    return s.Pluck(f, 2.6, 0.2f, v);
}

Buffer Lute(Synth& s, double f, double, float v)
{
    return s.Pluck(f, 1.1, 0.7f, v);
}

Buffer LuteBass(Synth& s, double f, double, float v)
{
    return s.Pluck(f, 1.4, 0.3f, v);
}

Buffer Flute(Synth& s, double f, double held, float v)
{
    return s.Flute(f, held, v);
}

Buffer Horn(Synth& s, double f, double held, float v)
{
    return s.Brass(f, held, v);
}

Buffer Celesta(Synth& s, double f, double, float v)
{
    return s.Bell(f, 1.6, {1.0, 2.0, 3.0, 4.1}, v);
}

Buffer Strings(Synth& s, double f, double held, float v)
{
    return s.Bowed(f, held, 0.35, 0.35f, v);
}

Buffer Fiddle(Synth& s, double f, double held, float v)
{
    return s.Bowed(f, held, 0.03, 0.85f, v);
}

Buffer Staccato(Synth& s, double f, double held, float v)
{
    return s.Bowed(f, std::min(held, 0.09), 0.008, 0.6f, v);
}

Buffer SawBass(Synth& s, double f, double held, float v)
{
    Buffer b = s.Tone(Wave::Saw, f, held, Envelope{0.005, 0.08, 0.5f, 0.05}, v);
    LowPass(b, 900.0);
    return b;
}

Buffer Timpani(Synth& s, double f, double, float v)
{
    return s.Timpani(f, v);
}

} // namespace

// --- Menu: calm and inviting -----------------------------------------------------------------------------------------

// A harp waltz in D dorian under a flute, at 96 beats a minute in three. Intro, the tune (A), the tune answered (A'),
// a brighter turn to F with a celesta (B), a flowing middle with strings over a quiet drum (C), a bridge that rests on
// the dominant, the tune again in full (A''), and a close whose last chord leads back into the intro.
Theme MenuTheme()
{
    Arranger a("menu", 101, 96.0, 3.0);
    const auto Drum = [](Synth& s, float v) { return s.Timpani(Midi(45), v); };
    const std::string waltz = "0:0.5 2 3 4 5 3";
    const std::string tune = "D5:2 F5:1 E5:2 C5:1 D5:1.5 Bb4:1.5 C5:3 D5:2 F5:1 A5:2 G5:1 G5:1 F5:1 D5:1 C#5:3";

    double b = a.Section("intro", 4);
    auto chords = a.Chords("Dm C Bb A", b);
    a.Notes(OverChords(chords, "0:1 2 3", 50), Harp, 0.3f, -0.3f);
    a.Notes(OverChords(chords, "0:3", 38), HarpBass, 0.35f, 0.0f);
    a.Pad(chords, 60, 0.07f, 1.2, 1.2);
    a.Notes(Line("A5:3 r:9", b), Celesta, 0.12f, 0.4f);

    b = a.Section("A", 8);
    chords = a.Chords("Dm C Bb C Dm F Gm A", b);
    a.Notes(OverChords(chords, waltz, 50), Harp, 0.3f, -0.3f);
    a.Notes(OverChords(chords, "0:3", 38), HarpBass, 0.42f, 0.0f);
    a.Pad(chords, 60, 0.09f);
    a.Notes(Line(tune, b), Flute, 0.22f, 0.2f);

    b = a.Section("A'", 8);
    chords = a.Chords("Dm C Bb C Dm F Gm A", b);
    a.Notes(OverChords(chords, "0:0.5 1 2 3 2 1", 50), Harp, 0.3f, -0.3f);
    a.Notes(OverChords(chords, "0:2 -1:1", 38), HarpBass, 0.42f, 0.0f);
    a.Pad(chords, 60, 0.09f);
    a.Notes(Line("D5:2 F5:1 E5:2 C5:1 D5:1.5 Bb4:1.5 C5:3 D5:2 F5:1 A5:2 Bb5:1 A5:1.5 G5:1.5 E5:1.5 C#5:1.5", b), Flute,
            0.22f, 0.2f);
    // An answer an octave down, entering where the flute holds.
    a.Notes(Line("r:6 F4:3 E4:3 r:6 D4:3 E4:3", b), Strings, 0.1f, -0.45f);

    b = a.Section("B", 8);
    chords = a.Chords("F C Dm Bb F C Bb C", b);
    a.Notes(OverChords(chords, "r:1 c:1 c:1", 53), Harp, 0.22f, -0.3f);
    a.Notes(OverChords(chords, "0:1 r:2", 41), HarpBass, 0.45f, 0.0f);
    a.Pad(chords, 60, 0.07f);
    const auto bright =
        Line("A5:2 C6:1 G5:2 E5:1 F5:1 A5:1 D6:1 C6:2 Bb5:1 A5:2 F5:1 G5:1 E5:1 C5:1 D5:1.5 F5:1.5 E5:3", b);
    a.Notes(bright, Celesta, 0.2f, 0.35f);
    a.Notes(Transposed(bright, -12), Flute, 0.12f, 0.1f);

    b = a.Section("C", 8);
    chords = a.Chords("Gm C F Bb Gm A Dm A", b);
    a.Notes(OverChords(chords, "0:0.5 2 4 5 4 2", 43), Harp, 0.28f, -0.35f);
    a.Notes(OverChords(chords, "0:3", 31), HarpBass, 0.4f, 0.0f);
    a.Notes(Line("G5:3 E5:3 F5:3 D5:3 D5:3 C#5:3 D5:3 E5:3", b), Strings, 0.16f, 0.25f, 0.98);
    a.Beat("D.....", 0.5, b, 8 * a.bar, Drum, 0.12f, 0.1f);

    b = a.Section("bridge", 4);
    chords = a.Chords("Bb Gm C A", b);
    a.Notes(OverChords(chords, "0:1.5 2:1.5", 46), Harp, 0.26f, -0.3f);
    a.Pad(chords, 58, 0.12f, 0.8, 1.0);
    a.Notes(Line("F5:3 D5:3 E5:3 C#5:3", b), Flute, 0.2f, 0.2f, 0.97);

    b = a.Section("A''", 8);
    chords = a.Chords("Dm C Bb C Dm F Gm A", b);
    a.Notes(OverChords(chords, waltz, 50), Harp, 0.3f, -0.3f);
    a.Notes(OverChords(chords, "0:2 -1:1", 38), HarpBass, 0.42f, 0.0f);
    a.Pad(chords, 60, 0.09f);
    a.Notes(Line(tune, b), Flute, 0.22f, 0.2f);
    a.Notes(Line(tune, b), Celesta, 0.08f, 0.45f);
    a.Notes(Line("D4:6 C4:6 D4:6 E4:6", b), Strings, 0.08f, -0.4f, 0.98);

    b = a.Section("close", 4);
    chords = a.Chords("Dm Bb Gm A", b);
    a.Notes(OverChords(chords, waltz, 50), Harp, 0.28f, -0.3f);
    a.Notes(OverChords(chords, "0:3", 38), HarpBass, 0.4f, 0.0f);
    a.Pad(chords, 60, 0.09f);
    a.Notes(Line("A5:3 F5:3 G5:3 E5:3", b), Flute, 0.2f, 0.2f, 0.97);

    return a.Finish(0.3f, 1.2, -15.0);
}

// --- World: an adventurous travelling tune ---------------------------------------------------------------------------

// A lute and a flute on the road, in G, at 112 beats a minute, with a hand drum. Drum and lute set off (intro), the
// tune (A), the tune over a horn (A'), a wider turn to E minor with the horn leading over strummed chords (B), a
// galloping fiddle in D (C), a rest in the hills (bridge), the whole band (A''), and a turn that leads back.
Theme WorldTheme()
{
    Arranger a("world", 102, 112.0, 4.0);
    const auto Low = [](Synth& s, float v) { return s.Timpani(Midi(45), v * 0.5f); };
    const auto High = [](Synth& s, float v) { return s.Timpani(Midi(50), v * 0.32f); };
    const auto Shaker = [](Synth& s, float v) { return s.HiHat(v); };
    const auto Big = [](Synth& s, float v) { return s.Timpani(Midi(38), v); };
    const std::string walk = "0:0.5 2 3 4 5 4 3 2";
    const std::string tune =
        "G5:1 A5 B5:2 A5:1.5 F#5:0.5 D5:2 E5:1 G5 B5 A5 G5:3 E5:1 D5 G5 B5 D6 D6:2 A5:2 G5:1 E5 C5 E5 F#5:4";
    const std::string drum = "D..eD...";
    const double bars8 = 8 * a.bar;

    double b = a.Section("intro", 2);
    auto chords = a.Chords("G D", b);
    a.Notes(OverChords(chords, walk, 48), Lute, 0.24f, -0.25f);
    a.Notes(OverChords(chords, "b:2 -1:2", 48), LuteBass, 0.4f, 0.0f);
    a.Beat(drum, 0.5, b, 2 * a.bar, Low, 0.7f, 0.1f);
    a.Beat("...e...e", 0.5, b, 2 * a.bar, High, 0.7f, 0.15f);

    b = a.Section("A", 8);
    chords = a.Chords("G D Em C G D C D", b);
    a.Notes(OverChords(chords, walk, 48), Lute, 0.24f, -0.25f);
    a.Notes(OverChords(chords, "b:2 -1:2", 48), LuteBass, 0.42f, 0.0f);
    a.Beat(drum, 0.5, b, bars8, Low, 0.7f, 0.1f);
    a.Beat("...e...e", 0.5, b, bars8, High, 0.7f, 0.15f);
    a.Beat(".h.h.h.h", 0.5, b, bars8, Shaker, 0.08f, 0.3f);
    a.Notes(Line(tune, b), Flute, 0.2f, 0.2f, 0.9);

    b = a.Section("A'", 8);
    chords = a.Chords("G D Em C G D C D", b);
    a.Notes(OverChords(chords, "0:0.5 2 3 2 4 3 5 3", 48), Lute, 0.24f, -0.25f);
    a.Notes(OverChords(chords, "b:1.5 b:0.5 -1:2", 48), LuteBass, 0.42f, 0.0f);
    a.Beat(drum, 0.5, b, bars8, Low, 0.7f, 0.1f);
    a.Beat("...e.e.e", 0.5, b, bars8, High, 0.7f, 0.15f);
    a.Beat("hhHhhhHh", 0.25, b, bars8, Shaker, 0.06f, 0.3f);
    a.Notes(Line(tune, b), Flute, 0.2f, 0.2f, 0.9);
    a.Notes(Line("B4:4 A4 B4 C5 D5 F#5 E5 D5", b), Horn, 0.1f, -0.35f, 0.95);

    b = a.Section("B", 8);
    chords = a.Chords("Em C G D Em C A D", b);
    a.Notes(OverChords(chords, "c:1.5 c:1 c:0.5 c:1", 52), Lute, 0.16f, -0.3f);
    a.Notes(OverChords(chords, "b:1.5 b:1 0:1.5", 40), LuteBass, 0.42f, 0.0f);
    a.Pad(chords, 55, 0.06f);
    a.Beat("D..eD.eD", 0.5, b, bars8, Low, 0.75f, 0.1f);
    a.Beat("B...............", 0.25, b, bars8, Big, 0.45f, -0.1f);
    a.Beat(".h.h.h.h", 0.5, b, bars8, Shaker, 0.08f, 0.3f);
    a.Notes(Line("E5:3 F#5:1 G5:2 E5:2 D5:3 B4:1 A4:2 F#4:2 E5:3 F#5:1 G5:2 A5:2 A5:2 E5:2 F#5:4", b), Horn, 0.24f,
            0.15f, 0.95);

    b = a.Section("C", 8);
    chords = a.Chords("D C G D Bm C D D", b);
    a.Notes(OverChords(chords, "0:0.75 2:0.25 3:0.5 2:0.5", 50), Lute, 0.22f, -0.3f);
    a.Notes(OverChords(chords, "b:0.75 b:0.25 -1:1", 50), LuteBass, 0.4f, 0.0f);
    a.Beat("D.eeD.ee", 0.25, b, bars8, Low, 0.65f, 0.1f);
    a.Beat("h.hhh.hh", 0.25, b, bars8, Shaker, 0.05f, 0.3f);
    a.Notes(Line("A5:0.75 F#5:0.25 A5:0.75 D6:0.25 C6:1 A5:1 G5:0.75 E5:0.25 G5:0.75 C6:0.25 B5:1 G5:1 "
                 "D5:0.75 G5:0.25 B5:0.75 D6:0.25 C6:1 B5:1 A5:3 r:1 "
                 "F#5:0.75 D5:0.25 F#5:0.75 B5:0.25 A5:1 F#5:1 E5:0.75 C5:0.25 E5:0.75 G5:0.25 A5:1 B5:1 "
                 "C6:1 B5:1 A5:1 F#5:1 A5:2 r:2",
                 b),
            Fiddle, 0.16f, 0.25f, 0.85);

    b = a.Section("bridge", 4);
    chords = a.Chords("Am Em C D", b);
    a.Pad(chords, 57, 0.12f, 0.8, 1.0);
    a.Notes(OverChords(chords, "0:1 2 3 2", 45), Lute, 0.18f, -0.3f);
    a.Beat("d.......", 0.5, b, 4 * a.bar, Low, 0.45f, 0.1f);
    a.Notes(Line("E5:4 B4:4 C5:4 D5:2 F#5:2", b), Flute, 0.2f, 0.2f, 0.97);

    b = a.Section("A''", 8);
    chords = a.Chords("G D Em C G D C D", b);
    a.Notes(OverChords(chords, walk, 48), Lute, 0.24f, -0.25f);
    a.Notes(OverChords(chords, "b:1.5 b:0.5 -1:2", 48), LuteBass, 0.42f, 0.0f);
    a.Beat(drum, 0.5, b, bars8, Low, 0.75f, 0.1f);
    a.Beat("...e.e.e", 0.5, b, bars8, High, 0.75f, 0.15f);
    a.Beat("B...............", 0.25, b, bars8, Big, 0.3f, -0.1f);
    a.Beat("hhHhhhHh", 0.25, b, bars8, Shaker, 0.06f, 0.3f);
    a.Notes(Line(tune, b), Flute, 0.2f, 0.2f, 0.9);
    a.Notes(Line(tune, b), Fiddle, 0.06f, 0.4f, 0.9);
    a.Notes(Line("B4:4 A4 B4 C5 D5 F#5 E5 D5", b), Horn, 0.12f, -0.35f, 0.95);

    b = a.Section("turn", 2);
    chords = a.Chords("C D7", b);
    a.Notes(OverChords(chords, walk, 48), Lute, 0.24f, -0.25f);
    a.Notes(OverChords(chords, "b:2 -1:2", 48), LuteBass, 0.4f, 0.0f);
    a.Beat("D..eD.ee", 0.5, b, 2 * a.bar, Low, 0.7f, 0.1f);
    a.Notes(Line("G5:2 F#5:2 E5:2 D5:2", b), Fiddle, 0.12f, 0.25f, 0.9);

    return a.Finish(0.22f, 1.0, -18.0);
}

// --- Battle: driving and tense ---------------------------------------------------------------------------------------

// Drums, a driving bass and horns, in A minor, at 140 beats a minute. The drums gather (intro), the horns' call
// (A), strings hammer under low brass in D minor (B), the call an octave up (A'), a half-time war march on timpani
// (C), a drum build on the dominant (bridge), the call in full (A''), and an ostinato close that falls back onto the
// intro's A.
Theme BattleTheme()
{
    Arranger a("battle", 103, 140.0, 4.0);
    const auto Kick = [](Synth& s, float v) { return s.Kick(v); };
    const auto Snare = [](Synth& s, float v) { return s.Snare(v); };
    const auto Hat = [](Synth& s, float v) { return s.HiHat(v); };
    const auto Crash = [](Synth& s, float v) { return s.Cymbal(2.0, v); };
    const auto Tom = [](Synth& s, float v) { return s.Timpani(Midi(40), v); };
    const std::string call = "E4:1 A4 C5:2 B4:1 A4 E4:2 F4:2 A4 G4 B4 A4:1.5 C5:0.5 E5:2 D5:1 C5 B4:2 C5:2 A4 G#4:4";
    const std::string drive = "0:0.5 0 0 3 0 0 0 3";
    const std::string stabs = "c:0.6 r:2.9 c:0.5";
    const double bars8 = 8 * a.bar;
    auto backbeat = [&](double b, double beats, float gain) {
        a.Beat("k..kk...", 0.5, b, beats, Kick, 0.6f * gain, 0.0f);
        a.Beat("..s...s.", 0.5, b, beats, Snare, 0.45f * gain, 0.05f);
    };

    double b = a.Section("intro", 4);
    auto chords = a.Chords("Am Am F E", b);
    a.Notes(OverChords(chords, "0:0.5", 33), SawBass, 0.3f, 0.0f, 0.8);
    a.Beat("k...k...k...k.k.", 0.25, b, 4 * a.bar, Kick, 0.55f, 0.0f);
    a.Beat("....t.......t.tt", 0.25, b, 4 * a.bar, Tom, 0.35f, -0.2f);
    a.Notes(OverChords(chords, "0:4", 33), Timpani, 0.6f, 0.1f);
    a.Beat("..h...h...h.h.hh", 0.25, b + 2 * a.bar, 2 * a.bar, Hat, 0.1f, 0.3f);

    b = a.Section("A", 8);
    chords = a.Chords("Am Am F G Am Am F E", b);
    a.Notes(OverChords(chords, drive, 33), SawBass, 0.35f, 0.0f, 0.8);
    a.Notes(OverChords(chords, "0:4", 33), Timpani, 0.7f, 0.1f);
    backbeat(b, bars8, 1.0f);
    a.Beat("h", 0.5, b, bars8, Hat, 0.12f, 0.3f);
    a.Beat("C", 4.0, b, 4.0, Crash, 0.12f, -0.3f);
    a.Notes(OverChords(chords, stabs, 57), Horn, 0.13f, -0.3f, 0.9);
    a.Notes(Line(call, b), Horn, 0.3f, 0.15f, 0.85);

    b = a.Section("B", 8);
    chords = a.Chords("Dm Dm Am Am Bb Bb E E", b);
    a.Notes(OverChords(chords, "0:0.25 2 1 2", 50), Staccato, 0.14f, -0.35f, 0.6);
    a.Notes(OverChords(chords, "0:0.5 0 3 0", 38), SawBass, 0.32f, 0.0f, 0.8);
    backbeat(b, bars8, 0.9f);
    a.Beat("h.hh", 0.25, b, bars8, Hat, 0.08f, 0.3f);
    a.Beat("................|..............ss|................|......ssssssSSSS", 0.25, b, bars8, Snare, 0.3f, 0.05f);
    a.Notes(Line("D4:1.5 F4:0.5 A4:2 G4:1 F4:1 E4:1 D4:1 E4:1.5 A4:0.5 C5:2 B4:1 A4:1 G#4:1 A4:1 "
                 "F4:1.5 Bb4:0.5 D5:2 C5:1 Bb4:1 A4:1 F4:1 G#4:2 B4:2 E5:4",
                 b),
            Horn, 0.28f, 0.15f, 0.85);

    b = a.Section("A'", 8);
    chords = a.Chords("Am Am F G Am Am F E", b);
    a.Notes(OverChords(chords, drive, 33), SawBass, 0.35f, 0.0f, 0.8);
    a.Notes(OverChords(chords, "0:2", 33), Timpani, 0.55f, 0.1f);
    backbeat(b, bars8, 1.0f);
    a.Beat("hHhh", 0.25, b, bars8, Hat, 0.09f, 0.3f);
    a.Beat("C", 4.0, b, 4.0, Crash, 0.12f, -0.3f);
    a.Notes(OverChords(chords, "0:0.25 2 1 2", 57), Staccato, 0.1f, -0.35f, 0.6);
    a.Notes(Transposed(Line(call, b), 12), Horn, 0.24f, 0.15f, 0.85);
    a.Notes(Line(call, b), Horn, 0.16f, -0.15f, 0.85);

    b = a.Section("C", 8);
    chords = a.Chords("F G Em Am F G E E", b);
    a.Notes(OverChords(chords, "0:4", 29), SawBass, 0.3f, 0.0f, 0.95);
    a.Pad(chords, 53, 0.06f, 0.3, 0.6);
    a.Notes(OverChords(chords, "c:4", 53), Horn, 0.09f, -0.25f, 0.97);
    a.Beat("t.....t.t.......", 0.25, b, bars8, Tom, 0.55f, -0.15f);
    a.Notes(OverChords(chords, "0:2", 29), Timpani, 0.55f, 0.15f);
    a.Beat("k.......k.......", 0.25, b, bars8, Kick, 0.45f, 0.0f);
    a.Beat("........s.......", 0.25, b, bars8, Snare, 0.35f, 0.05f);
    a.Notes(Line("A4:4 B4:4 G4:4 E4:4 C5:4 D5:4 B4:4 G#4:4", b), Strings, 0.24f, 0.2f, 0.97);

    b = a.Section("bridge", 4);
    chords = a.Chords("E E E E", b);
    a.Notes(OverChords(chords, "0:0.5 0 3 0", 40), SawBass, 0.3f, 0.0f, 0.8);
    a.Notes(OverChords(chords, "0:0.25 1 2 1", 52), Staccato, 0.1f, -0.35f, 0.6);
    a.Beat("k...k...k...k...", 0.25, b, 4 * a.bar, Kick, 0.55f, 0.0f);
    a.Beat("s.s.s.s.s.s.s.s.|s.s.s.s.s.s.s.s.|ssssssssssssssss|ssssssssSSSSSSSS", 0.25, b, 4 * a.bar, Snare, 0.28f,
           0.05f);
    a.Notes(OverChords(chords, "c:1 r:3", 52), Horn, 0.12f, -0.25f, 0.8);

    b = a.Section("A''", 8);
    chords = a.Chords("Am Am F G Am Am F E", b);
    a.Notes(OverChords(chords, drive, 33), SawBass, 0.35f, 0.0f, 0.8);
    a.Notes(OverChords(chords, "0:4", 33), Timpani, 0.7f, 0.1f);
    backbeat(b, bars8, 1.0f);
    a.Beat("h", 0.5, b, bars8, Hat, 0.12f, 0.3f);
    a.Beat("C...............................", 0.5, b, bars8, Crash, 0.12f, -0.3f);
    a.Notes(OverChords(chords, stabs, 57), Horn, 0.13f, -0.3f, 0.9);
    a.Notes(OverChords(chords, "0:0.25 2 1 2", 57), Staccato, 0.08f, -0.4f, 0.6);
    a.Notes(Line(call, b), Horn, 0.3f, 0.15f, 0.85);
    // The call in thirds above, within the key.
    a.Notes(Line("G4:1 C5 E5:2 D5:1 C5 G4:2 A4:2 C5 B4 D5 C5:1.5 E5:0.5 G5:2 F5:1 E5 D5:2 E5:2 C5 B4:4", b), Horn, 0.1f,
            0.35f, 0.85);

    b = a.Section("close", 8);
    chords = a.Chords("Am F G E Am F E E", b);
    a.Notes(OverChords(chords, drive, 33), SawBass, 0.33f, 0.0f, 0.8);
    a.Notes(OverChords(chords, "0:0.25 2 1 2", 57), Staccato, 0.12f, -0.35f, 0.6);
    a.Notes(OverChords(chords, "0:4", 33), Timpani, 0.6f, 0.1f);
    backbeat(b, bars8, 0.85f);
    a.Beat("h.hh", 0.25, b, bars8, Hat, 0.08f, 0.3f);
    a.Notes(Line("A4:4 C5:4 B4:4 G#4:4 A4:4 F4:4 E4:8", b), Strings, 0.2f, 0.2f, 0.97);
    // A fill that throws the last bar into the intro's first beat.
    a.Beat("....s.s.ssssSSSS", 0.25, b + 7 * a.bar, a.bar, Snare, 0.3f, 0.05f);

    return a.Finish(0.18f, 1.0, -18.5);
}

} // namespace synth
