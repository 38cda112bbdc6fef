#pragma once

// The music's score: lines of notes and chord progressions written as short texts, patterns that turn chords into
// notes, drum grids, and a stereo mix at kMusicRate that instruments are panned into. A theme (Themes.cpp) lays its
// sections out bar by bar with these.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/synth/Synth.h"

namespace synth {

// A score text that does not read; the synth stops on it.
struct ScoreError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Beats to seconds at a tempo.
struct Tempo
{
    double bpm;
    double operator()(double beats) const { return beats * 60.0 / bpm; }
};

// Two channels at kMusicRate.
struct Stereo
{
    Buffer left{0.0, kMusicRate};
    Buffer right{0.0, kMusicRate};

    // Pan from -1 (left) to 1 (right), equal power, so a sound keeps its loudness wherever it stands.
    void Mix(const Buffer& mono, double at, float gain = 1.0f, float pan = 0.0f);
    double seconds() const { return left.seconds(); }
};

// A pitch (MIDI number, 69 = A4) from its start for its length, both in beats.
struct Note
{
    double midi;
    double beat;
    double length;
    float velocity = 1.0f;
};

// "D5:2 F5 E5:1.5 r:0.5 C#5": a pitch name with its octave, or r for a rest, each lasting the beats after its colon
// (or as long as the one before). The line starts at startBeat.
std::vector<Note> Line(std::string_view text, double startBeat = 0.0);

struct Chord
{
    int root;                   // pitch class: C = 0
    std::vector<int> intervals; // from the root, rising
    double beat;
    double length;
};

// "Dm C Bb:1.5 A7:1.5": chord names (a root, then m, 7, m7, maj7, sus2, sus4, dim, add9, 5 or nothing for major),
// each lasting a bar of beatsPerBar unless beats follow a colon.
std::vector<Chord> Progression(std::string_view text, double beatsPerBar, double startBeat = 0.0);

// Notes over each chord from a pattern of steps repeated through the chord's length: "0:0.5 2 4 2" plays the chord's
// tones 0, 2, 4 and 2 in turn (tone 0 is the root at or above lowest; tones climb the chord's intervals octave by
// octave, negative ones fall below), each for the beats after the colon; "r" rests; "c" strikes tones 0, 1 and 2
// together; "b" is the root an octave below tone 0.
std::vector<Note> OverChords(const std::vector<Chord>& chords, std::string_view pattern, int lowest);

// A grid of one character per step of stepBeats, repeated over bars of beatsPerBar from startBeat: '.' is silence,
// any other character is a hit of that drum (the theme says what each one sounds like). Upper case hits harder.
struct Hit
{
    char drum;
    double beat;
    float velocity;
};
std::vector<Hit> Drums(std::string_view grid, double stepBeats, double startBeat, double beats);

using Instrument = std::function<Buffer(Synth& s, double freq, double seconds, float velocity)>;

// Plays notes through an instrument into out, each held for legato times its length, with a little life: timing and
// loudness wander slightly from note to note (drawn from the synth's own seeded stream).
void Play(Stereo& out, Synth& s, const Tempo& tempo, const std::vector<Note>& notes, const Instrument& instrument,
          float gain, float pan, double legato = 0.92, double transpose = 0.0);

// Each chord held as a pad through its length.
void Pads(Stereo& out, Synth& s, const Tempo& tempo, const std::vector<Chord>& chords, int lowest, float gain,
          double attack = 0.4, double release = 0.8);

// Shifts every note by semitones.
std::vector<Note> Transposed(std::vector<Note> notes, double semitones);

// The checks of a rendered loop (Analysis.cpp): peaks, offset, loudness, the seam, and loudness over time.
struct LoopReport
{
    double seconds = 0.0;
    double peakDb = 0.0;
    double rmsDb = 0.0;
    double dcOffset = 0.0;
    // The step from the last sample to the first, against the steps between neighbours inside the loop: the largest
    // and the one that only a thousandth of them pass.
    double seamStep = 0.0;
    double largestStep = 0.0;
    double rareStep = 0.0;
    // Loudness of the last half second against the first, in dB: a seam that drops out or jumps shows here.
    double seamLoudnessDb = 0.0;
};
LoopReport Analyse(const std::vector<const Buffer*>& channels);
// Loudness over time in three bands (low, middle, high) and in all, one column per step seconds, with the given
// section starts marked; false when the picture cannot be written.
bool PlotLoudness(const std::vector<const Buffer*>& channels, const std::vector<double>& sections,
                  const std::string& pngPath);

} // namespace synth
