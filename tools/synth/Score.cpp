/*
 * Turns short score texts into timed notes, chords and drum hits, and renders notes and chords
 * into a stereo mix. Line, Progression and OverChords cut their text with Tokens and take the
 * length off a token with Split; a token that does not read throws ScoreError. Chords go either
 * through OverChords, whose notes Play can perform, or straight to Pads. Times stay in beats until
 * Play and Pads convert them with Tempo. Drums just returns its hits, and sounding them is left to
 * the caller.
 */
#include "tools/synth/Score.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

// Bar lines separate tokens like spaces do and carry no timing, so a misplaced one changes
// nothing. The views point into text, which must outlive them.
std::vector<std::string_view> Tokens(std::string_view text)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '|' || text[i] == '\n'))
            ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '|' && text[j] != '\n')
            ++j;
        if (j > i)
            out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

double Number(std::string_view text, std::string_view token)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "1.5x" fails at the x, and an empty length as in "C4:" fails
    // too.
    if (error != std::errc() || end != text.data() + text.size() || value < 0.0)
        throw ScoreError("bad length in \"" + std::string(token) + "\"");
    return value;
}

// Splits "NAME:BEATS"; the beats stay as they were when the token has none.
std::string_view Split(std::string_view token, double& beats)
{
    const size_t colon = token.find(':');
    if (colon == std::string_view::npos)
        return token;
    beats = Number(token.substr(colon + 1), token);
    return token.substr(0, colon);
}

// "C", "F#", "Bb": the pitch class, and how many characters it took.
int PitchClass(std::string_view name, size_t& used, std::string_view token)
{
    static constexpr int kNatural[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        throw ScoreError("bad pitch in \"" + std::string(token) + "\"");
    int pc = kNatural[name[0] - 'A'];
    used = 1;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b')) {
        pc += name[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Wraps both ways: Cb is -1 and becomes 11, B# is 12 and becomes 0. Line puts back the octave
    // lost here.
    return (pc + 12) % 12;
}

} // namespace

void Stereo::Mix(const Buffer& mono, double at, float gain, float pan)
{
    // Maps pan to an angle from 0 to a quarter turn. The factor of root two makes the centre come
    // out at exactly gain on both sides; hard left gives 1.41 times gain on the left and nothing
    // on the right.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    left.Mix(mono, at, gain * static_cast<float>(std::cos(angle) * std::numbers::sqrt2));
    right.Mix(mono, at, gain * static_cast<float>(std::sin(angle) * std::numbers::sqrt2));
    // Both sides keep one length, so that they loop together.
    const size_t n = std::max(left.data.size(), right.data.size());
    left.data.resize(n, 0.0f);
    right.data.resize(n, 0.0f);
}

// Reads "D5:2 F5 E5:1.5 r:0.5 C#5" as D5 at beat 0, F5 at 2, E5 at 4 and C#5 at 6. F5 inherits 2
// beats, and C#5 inherits 0.5 from the rest, since beats lives outside the loop.
std::vector<Note> Line(std::string_view text, double startBeat)
{
    std::vector<Note> notes;
    double beat = startBeat;
    double beats = 1.0;
    for (std::string_view token : Tokens(text)) {
        const std::string_view name = Split(token, beats);
        if (name != "r") {
            size_t used = 0;
            const int pc = PitchClass(name, used, token);
            const std::string_view octave = name.substr(used);
            int o = 0;
            const auto [end, error] = std::from_chars(octave.data(), octave.data() + octave.size(), o);
            if (octave.empty() || error != std::errc() || end != octave.data() + octave.size())
                throw ScoreError("bad octave in \"" + std::string(token) + "\"");
            // B#4 and Cb5 are written as they sound: the octave goes with the letter.
            const int letter = name[0] == 'C' && name.substr(1, 1) == "b" ? -12 : (name[0] == 'B' && pc == 0 ? 12 : 0);
            // Octave 4 begins at 60, so D5 is 12 * 6 + 2 = 74. Cb5 gets pitch class 11 and letter
            // -12, giving 71, the same key as B4.
            notes.push_back(Note{static_cast<double>(12 * (o + 1) + pc + letter), beat, beats});
        }
        beat += beats;
    }
    return notes;
}

std::vector<Chord> Progression(std::string_view text, double beatsPerBar, double startBeat)
{
    struct Quality
    {
        std::string_view name;
        std::vector<int> intervals;
    };
    static const Quality kQualities[] = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}}, {"sus4", {0, 5, 7}},  {"dim", {0, 3, 6}},
        {"add9", {0, 4, 7, 14}}, {"5", {0, 7, 12}},
    };
    std::vector<Chord> chords;
    double beat = startBeat;
    for (std::string_view token : Tokens(text)) {
        // Set afresh for every chord, unlike in Line, so a length after a colon holds for that
        // chord alone. With 4 beats to the bar, "Dm C Bb:1.5 A7:1.5" starts its chords at 0, 4, 8
        // and 9.5.
        double beats = beatsPerBar;
        const std::string_view name = Split(token, beats);
        size_t used = 0;
        const int root = PitchClass(name, used, token);
        const std::string_view quality = name.substr(used);
        // The rest of the name must match a quality exactly; an empty rest finds the major triad.
        const auto it = std::find_if(std::begin(kQualities), std::end(kQualities),
                                     [&](const Quality& q) { return q.name == quality; });
        if (it == std::end(kQualities))
            throw ScoreError("unknown chord \"" + std::string(token) + "\"");
        chords.push_back(Chord{root, it->intervals, beat, beats});
        beat += beats;
    }
    return chords;
}

// Parses the pattern once, then plays it from its first step over every chord. An empty pattern
// gives no notes, and returning early also keeps the modulo by steps.size() away from zero.
std::vector<Note> OverChords(const std::vector<Chord>& chords, std::string_view pattern, int lowest)
{
    struct Step
    {
        std::vector<int> tones; // empty: a rest
        bool belowRoot = false;
        double beats;
    };
    std::vector<Step> steps;
    double beats = 1.0;
    for (std::string_view token : Tokens(pattern)) {
        const std::string_view name = Split(token, beats);
        Step step{{}, false, beats};
        if (name == "c") {
            step.tones = {0, 1, 2};
        } else if (name == "b") {
            step.tones = {0};
            step.belowRoot = true;
        } else if (name != "r") {
            int tone = 0;
            const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), tone);
            if (error != std::errc() || end != name.data() + name.size())
                throw ScoreError("bad step \"" + std::string(token) + "\"");
            step.tones = {tone};
        }
        steps.push_back(step);
    }
    if (steps.empty())
        return {};
    std::vector<Note> notes;
    for (const Chord& chord : chords) {
        // The first key at or above lowest with the chord's pitch class. The extra + 12 is needed
        // because % keeps the sign: for lowest 50 and root 0, -50 % 12 is -2, which becomes 10 and
        // gives 60.
        const int root = lowest + ((chord.root - lowest) % 12 + 12) % 12;
        const int n = static_cast<int>(chord.intervals.size());
        auto toneOf = [&](int k) {
            // Rounds down for negative tones, so the index left over stays within intervals. In a
            // triad, tone 4 is octave 1, index 1; tone -1 is octave -1, index 2, the fifth below
            // the root.
            const int octave = k >= 0 ? k / n : -((-k + n - 1) / n);
            return root + 12 * octave + chord.intervals[static_cast<size_t>(k - octave * n)];
        };
        double at = 0.0;
        // The small margin stops rounding errors in at from adding a sliver of a note at the
        // chord's end.
        for (size_t i = 0; at < chord.length - 1e-9; i = (i + 1) % steps.size()) {
            const Step& step = steps[i];
            // A step running past the chord is cut: with steps of 1.5 beats over 4, the third
            // starts at 3 and lasts 1.
            const double length = std::min(step.beats, chord.length - at);
            for (size_t k = 0; k < step.tones.size(); ++k) {
                const int midi = step.belowRoot ? root - 12 : toneOf(step.tones[k]);
                // A struck chord spreads a little, low to high, as a hand does.
                notes.push_back(
                    Note{static_cast<double>(midi), chord.beat + at + 0.02 * static_cast<double>(k), length});
            }
            at += step.beats;
        }
    }
    return notes;
}

std::vector<Hit> Drums(std::string_view grid, double stepBeats, double startBeat, double beats)
{
    std::vector<Hit> hits;
    std::string steps;
    for (char c : grid)
        if (c != ' ' && c != '|')
            steps += c;
    if (steps.empty())
        return hits;
    // Rounded, because a division such as 4 / 0.1 need not come out whole. 8 beats in steps of 0.5
    // make 16 steps, and a shorter grid repeats to fill them.
    const auto count = static_cast<size_t>(std::lround(beats / stepBeats));
    for (size_t i = 0; i < count; ++i) {
        const char c = steps[i % steps.size()];
        if (c == '.')
            continue;
        // The case is folded into velocity, so 'K' and 'k' reach the caller as the same drum at
        // 1.0 and 0.65.
        const bool accent = c >= 'A' && c <= 'Z';
        hits.push_back(Hit{static_cast<char>(accent ? c - 'A' + 'a' : c),
                           startBeat + static_cast<double>(i) * stepBeats, accent ? 1.0f : 0.65f});
    }
    return hits;
}

// Draws timing and then loudness before the instrument makes its own draws from the same stream.
// Changing that order alters the whole rendering for a given seed.
void Play(Stereo& out, Synth& s, const Tempo& tempo, const std::vector<Note>& notes, const Instrument& instrument,
          float gain, float pan, double legato, double transpose)
{
    for (const Note& n : notes) {
        const double drift = s.Uniform(-0.006, 0.006);
        const float velocity = n.velocity * static_cast<float>(s.Uniform(0.88, 1.0));
        // The drift of up to 6 ms either way must not move a note on beat 0 before the start of
        // the mix.
        const double start = std::max(0.0, tempo(n.beat) + drift);
        out.Mix(instrument(s, Midi(n.midi + transpose), tempo(n.length) * legato, velocity), start, gain, pan);
    }
}

void Pads(Stereo& out, Synth& s, const Tempo& tempo, const std::vector<Chord>& chords, int lowest, float gain,
          double attack, double release)
{
    for (const Chord& c : chords) {
        std::vector<double> freqs;
        // The same folding as in OverChords, so a pad and a pattern with equal lowest share their
        // root.
        const int root = lowest + ((c.root - lowest) % 12 + 12) % 12;
        for (int i : c.intervals)
            freqs.push_back(Midi(root + i));
        const Buffer pad = s.Pad(freqs, tempo(c.length), attack, release, 1.0f);
        // Spread wide: the pad's two sides differ by a hair of delay.
        out.left.Mix(pad, tempo(c.beat), gain);
        // One rendered pad serves both sides, 11 ms later on the right. That makes the right side
        // longer, hence the resizing below to keep the channels equal.
        out.right.Mix(pad, tempo(c.beat) + 0.011, gain);
        const size_t size = std::max(out.left.data.size(), out.right.data.size());
        out.left.data.resize(size, 0.0f);
        out.right.data.resize(size, 0.0f);
    }
}

std::vector<Note> Transposed(std::vector<Note> notes, double semitones)
{
    for (Note& n : notes)
        n.midi += semitones;
    return notes;
}

} // namespace synth
