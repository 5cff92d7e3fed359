/*
 * Holds the music loops as text charts with layered parts, and renders them by name. Each song
 * function checks its chart, builds an Arranger from it, parses chords and tune, lays down its
 * parts one after another and returns the mix. The part helpers turn chords or notes into pitches,
 * gate times and velocities, call an instrument for each note and hand the result to the Arranger.
 * Parts of a song share the Arranger's random generator, so reordering them, or adding one in the
 * middle, changes the fine detail of those that follow.
 */
#include "songs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "instruments.hpp"
#include "sequencer.hpp"

namespace soundgen {
namespace {

// Filled by position in the songs, so the field order matters: {96, 4, 0.5, 101, ...} is tempo,
// beats per bar, swing and seed.
struct Chart {
    double bpm;
    int beatsPerBar;
    double swing;  // 0.5 = straight eighths
    std::uint64_t seed;
    std::vector<std::string> chords;  // one entry per bar
    std::vector<std::string> melody;  // one entry per bar
};

using NoteVoice = std::function<Mono(double hz, double velocity, double gateSeconds)>;
using HitVoice = std::function<Mono(double velocity)>;

// Mix settings for one part, also filled by position. Reverb and delay are multiplied by the gain
// in Arranger::add(), so turning a part down lowers its effects with it.
struct Track {
    double gain;
    double pan;
    double reverb;
    double delay;
};

// One note of a bass figure, relative to its chord, so the same figure fits any harmony.
struct BassStep {
    double beat;  // from the chord's start
    double gate;  // beats
    // Approach depends on the chord that follows; the others depend on the current chord alone.
    enum Degree { Root, Fifth, Octave, Approach } degree;
};

// Plays every event with the given voice. The transpose value is in semitones, so 12 and -12
// double a tune an octave up or down. Gates are converted at the plain tempo; swing moves only the
// starts.
void melodyTrack(Arranger& a, const char* part, const std::vector<NoteEvent>& notes, const NoteVoice& voice, int transpose,
                 const Track& t) {
    a.track(part);
    for (const NoteEvent& n : notes) {
        // Slightly stronger on the bar's first beat, as a player would.
        const bool downbeat = std::fmod(n.beat, a.beatsPerBar()) < 1e-9;
        // In four-beat bars, beat 8 leaves no remainder and gets 0.9, while beat 9.5 gets 0.78.
        // Both notes of a dyad get the same value.
        const double velocity = downbeat ? 0.9 : 0.78;
        a.add(voice(midiToHz(n.midi + transpose), velocity, n.beats * a.secondsPerBeat()), n.beat, t.gain, t.pan, t.reverb,
              t.delay);
    }
}

// Each voicing is chosen from the one before, so the held notes move in small steps. The first
// chord has no predecessor and lands near the middle of the range.
void padTrack(Arranger& a, const char* part, const std::vector<Chord>& chords, int lo, int hi, double cutoff, const Track& t) {
    a.track(part);
    std::vector<int> previous;
    for (const Chord& c : chords) {
        previous = voiceChord(c, lo, hi, previous);
        // The extra 0.05 seconds makes a chord overlap the next one slightly instead of stopping
        // right at the change.
        const double gate = c.beats * a.secondsPerBeat() + 0.05;
        // Dividing by the root of the note count keeps the overall level about even between chord
        // sizes: a gain of 0.185 gives 0.107 per note for three notes and 0.0925 for four.
        const double each = t.gain / std::sqrt(static_cast<double>(previous.size()));
        for (int n : previous) a.add(pad(midiToHz(n), 1.0, gate, cutoff, a.rng()), c.beat, each, t.reverb, t.delay);
    }
}

// Walks through order, whose entries index the chord's voicing from the bottom up. The list must
// not be empty, because the step is taken modulo its size.
void arpTrack(Arranger& a, const char* part, const std::vector<Chord>& chords, int lo, int hi, const std::vector<int>& order,
              double stepBeats, const NoteVoice& voice, double gateBeats, const Track& t) {
    a.track(part);
    std::vector<int> previous;
    // Runs on across chord changes. With eight half-beat steps to a bar, a second chord entering
    // on beat 3 starts at the fifth entry of the order, not the first.
    int step = 0;
    for (const Chord& c : chords) {
        previous = voiceChord(c, lo, hi, previous);
        std::vector<int> notes = previous;
        // Adds the lowest note an octave higher. For a triad this is index 3; for a four-note
        // chord index 3 is the top chord tone and the added note is index 4.
        notes.push_back(previous.front() + 12);
        // The small margin prevents an extra step at the chord's end when the added step lengths
        // round low.
        for (double b = 0.0; b < c.beats - 1e-9; b += stepBeats, ++step) {
            // An index beyond the voicing plays the highest note instead of reading past the end.
            const int index = std::min<int>(order[step % order.size()], static_cast<int>(notes.size()) - 1);
            const double velocity = step % 2 == 0 ? 0.8 : 0.62;
            a.add(voice(midiToHz(notes[index]), velocity, gateBeats * a.secondsPerBeat()), c.beat + b, t.gain, t.pan, t.reverb,
                  t.delay);
        }
    }
}

// Chords that last a full bar use the fullBar figure, shorter ones shortChord. Pitches start from
// the bass note, so slash chords sound their written bass.
void bassTrack(Arranger& a, const char* part, const std::vector<Chord>& chords, int lo, const std::vector<BassStep>& fullBar,
               const std::vector<BassStep>& shortChord, const NoteVoice& voice, const Track& t) {
    a.track(part);
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const Chord& c = chords[i];
        // The last chord looks ahead to the first, so an approach note also leads across the loop
        // point.
        const Chord& next = chords[(i + 1) % chords.size()];
        const int root = bassNote(c, lo);
        // A chord without the interval 7 gets a fifth of 6 semitones. Among the known qualities
        // that is only m7b5.
        const bool flatFifth = std::find(c.intervals.begin(), c.intervals.end(), 7) == c.intervals.end();
        // Drops the fifth an octave when it would lie more than 14 semitones above lo. With lo 40,
        // B at 47 keeps its fifth at 54, but C at 48 would reach 55 and takes 43.
        const int fifth = root + (flatFifth ? 6 : 7) - (root + 7 > lo + 14 ? 12 : 0);
        const int target = bassNote(next, lo);
        // One semitone short of the next bass note, coming from the side of the current one. From
        // F at 41 to D at 50 it is 49, from D at 50 down to G at 43 it is 44. A repeated bass note
        // is approached from above.
        const int approach = target > root ? target - 1 : target + 1;
        const auto& steps = c.beats >= a.beatsPerBar() ? fullBar : shortChord;
        for (const BassStep& s : steps) {
            int midi = root;
            switch (s.degree) {
                case BassStep::Root:
                    midi = root;
                    break;
                case BassStep::Fifth:
                    midi = fifth;
                    break;
                case BassStep::Octave:
                    midi = root + 12;
                    break;
                case BassStep::Approach:
                    midi = approach;
                    break;
            }
            // Figures start with a literal 0, so the exact comparison holds.
            const double velocity = s.beat == 0.0 ? 0.9 : 0.72;
            a.add(voice(midiToHz(midi), velocity, s.gate * a.secondsPerBeat()), c.beat + s.beat, t.gain, t.pan, t.reverb,
                  t.delay);
        }
    }
}

// A drum part: one step pattern for every bar, with an optional fill.
void drums(Arranger& a, const char* part, const std::string& steps, const std::string& fill, int fillEvery, const HitVoice& voice,
           const Track& t) {
    a.track(part);
    // Patterns have no delay send, so the delay value of the track has no effect for drums.
    a.pattern(steps, fill, fillEvery, voice, t.gain, t.pan, t.reverb);
}

// Both lists hold one entry per bar and the loop length comes from the chords, so a longer tune
// would run past the end and wrap onto the start. A mismatch ends the program.
Chart checked(Chart chart) {
    if (chart.chords.size() != chart.melody.size()) {
        std::fprintf(stderr, "error: song chart: chords and melody differ in length\n");
        std::exit(2);
    }
    return chart;
}

// The number of chord bars sets the length of the loop.
Arranger makeArranger(const Chart& chart) {
    return Arranger(chart.bpm, chart.beatsPerBar, static_cast<int>(chart.chords.size()), chart.swing, chart.seed);
}

// ---------------------------------------------------------------- songs

// Home screen: unhurried C major, marimba tune over pad, harp-like
// arpeggio and round bass.
Stereo mainOne() {
    // clang-format off
  const Chart chart = checked({96, 4, 0.5, 101,
      {"C", "Am", "F", "G", "C", "Am", "Dm7", "G", "F", "G", "Em7 Am", "Dm7 G7"},
      {"G4/.5 C5/.5 E5/1 D5/.5 C5/.5 E5/1",
       "A5/1.5 G5/.5 E5/1 C5/1",
       "F5/.5 E5/.5 F5/.5 A5/.5 C6/1 A5/1",
       "G5/2 D5/.5 E5/.5 F5/.5 D5/.5",
       "E5/.5 G5/.5 C6/1 B5/.5 G5/.5 E5/1",
       "C6/1 A5/.5 G5/.5 E5/1.5 r/.5",
       "F5/.5 E5/.5 D5/.5 F5/.5 A5/1 C6/1",
       "B5/1.5 A5/.5 G5/2",
       "A5/.5 G5/.5 F5/.5 G5/.5 A5/1 C6/1",
       "D6/1 B5/.5 G5/.5 D5/1 G5/1",
       "G5/.5 E5/.5 B4/1 C5/.5 E5/.5 A5/1",
       "F5/1 A5/1 G5/1 D5/.5 B4/.5"}});
    // clang-format on
    Arranger a = makeArranger(chart);
    // Chords and tune are parsed before any note is rendered, so a bar that does not add up stops
    // the song early.
    const auto chords = parseChords(chart.chords, chart.beatsPerBar);
    const auto tune = parseMelody(chart.melody, chart.beatsPerBar);

    // The third argument, the gate, is ignored: a struck bar rings for its own time however long
    // the written note is.
    melodyTrack(a, "melody", tune, [](double hz, double v, double) { return marimba(hz, v); }, 0, {0.55, 0.15, 0.35, 0.2});
    std::vector<NoteEvent> lastPhrase;
    for (const NoteEvent& n : tune) {
        // Beat 32 is the start of bar 9, so the celesta joins for the last four bars, an octave
        // above the tune.
        if (n.beat >= 32.0) lastPhrase.push_back(n);
    }
    melodyTrack(a, "celesta", lastPhrase, [](double hz, double v, double g) { return celesta(hz, v, g); }, 12,
                {0.18, -0.2, 0.5, 0.3});
    padTrack(a, "pad", chords, 53, 70, 1400.0, {0.185, 0.0, 0.6, 0.0});
    // Each note is held for 1.5 beats but a new one starts every half beat, so about three
    // overlap. The voice captures the arranger by reference to use its random generator.
    arpTrack(a, "arpeggio", chords, 48, 64, {0, 1, 2, 1, 3, 1, 2, 1}, 0.5,
             [&a](double hz, double v, double g) { return pluck(hz, v, g, 0.45, 1.2, a.rng()); }, 1.5, {0.54, -0.35, 0.3, 0.1});
    // Bars with two chords play just one root per chord; the fifth and the repeated root need a
    // whole bar.
    bassTrack(a, "bass", chords, 40, {{0, 1.8, BassStep::Root}, {2, 0.9, BassStep::Fifth}, {3, 0.9, BassStep::Root}},
              {{0, 1.8, BassStep::Root}}, [](double hz, double v, double g) { return bass(hz, v, g); }, {0.3, 0.0, 0.05, 0.0});
    drums(a, "kick", "X...x...", "", 0, [](double v) { return kick(v); }, {0.33, 0.0, 0.0, 0.0});
    // The fill turns the seventh step from soft to normal in bars 4, 8 and 12.
    drums(a, "shaker", "oxoxoxox", "oxoxoxxx", 4, [&a](double v) { return shaker(v, a.rng()); }, {0.38, 0.3, 0.15, 0.0});
    // Eight steps over four beats put these soft hits on beats two and four.
    drums(a, "snap", "..o...o.", "", 0, [&a](double v) { return snap(v, a.rng()); }, {0.8, -0.1, 0.35, 0.0});
    // By position: room size, damping, reverb level, delay in beats, delay feedback and delay
    // level.
    return a.mix({0.72, 0.5, 0.94, 0.75, 0.3, 1.15});
}

// Second home tune: a gentle G major waltz on a music-box voice.
Stereo mainTwo() {
    // clang-format off
  const Chart chart = checked({88, 3, 0.5, 202,
      {"G", "D/F#", "Em", "C", "G", "C", "Am7", "D", "Em", "C", "G", "D", "C", "D", "G", "D7"},
      {"B4/1 D5/1 G5/1", "F#5/2 E5/1", "E5/1.5 D5/.5 B4/1", "C5/1 E5/1 G5/1",
       "B5/2 A5/.5 G5/.5", "E5/1 G5/1 C6/1", "A5/1.5 G5/.5 E5/1", "F#5/1 A5/1 D5/1",
       "B4/1 E5/1 G5/1", "G5/1.5 E5/.5 C5/1", "D5/1 G5/1 B5/1", "A5/2 F#5/1",
       "E5/1 G5/1 E5/1", "F#5/1 A5/1 C6/1", "B5/2 A5/.5 G5/.5", "F#5/1 A5/1 D5/1"}});
    // clang-format on
    Arranger a = makeArranger(chart);
    // Sixteen bars of three beats at 88 bpm make a loop of about 32.7 seconds.
    const auto chords = parseChords(chart.chords, chart.beatsPerBar);
    const auto tune = parseMelody(chart.melody, chart.beatsPerBar);

    melodyTrack(a, "melody", tune, [](double hz, double v, double g) { return celesta(hz, v, g); }, 0, {0.5, 0.1, 0.45, 0.2});
    // The same tune an octave lower, at a lower gain and with the mallet voice's brightness cut to
    // 0.6.
    melodyTrack(a, "marimba", tune, [](double hz, double v, double) { return marimba(hz, v, 0.6); }, -12,
                {0.126, -0.1, 0.3, 0.0});
    padTrack(a, "pad", chords, 52, 69, 1200.0, {0.136, 0.0, 0.6, 0.0});
    // Six half-beat steps fill the three-beat bar exactly, so the figure begins again with each
    // chord.
    arpTrack(a, "arpeggio", chords, 43, 60, {0, 2, 1, 2, 3, 2}, 0.5,
             [&a](double hz, double v, double g) { return pluck(hz, v, g, 0.35, 1.5, a.rng()); }, 1.2, {0.36, -0.3, 0.35, 0.0});
    bassTrack(a, "bass", chords, 40, {{0, 2.6, BassStep::Root}}, {{0, 1.4, BassStep::Root}},
              [](double hz, double v, double g) { return bass(hz, v, g); }, {0.24, 0.0, 0.05, 0.0});
    drums(a, "kick", "X.....", "", 0, [](double v) { return kick(v); }, {0.21, 0.0, 0.0, 0.0});
    // Six steps per bar: soft hits on beats two and three, plus a louder last eighth in every
    // fourth bar.
    drums(a, "shaker", "..o.o.", "..o.ox", 4, [&a](double v) { return shaker(v, a.rng()); }, {0.5, 0.3, 0.2, 0.0});
    // The delay is one whole beat, about 0.68 seconds at this tempo, so echoes fall on the beat.
    return a.mix({0.78, 0.45, 0.8, 1.0, 0.3, 1.2});
}

// Puzzle play: swung F major, marimba motifs with space to think,
// electric piano stabs and a walking pizzicato bass.
Stereo gameOne() {
    // clang-format off
  const Chart chart = checked({112, 4, 0.56, 303,
      {"Fmaj7", "Dm7", "Gm7", "C7", "Fmaj7", "Dm7", "Gm7", "C7",
       "Bbmaj7", "Am7", "Gm7", "C7", "Fmaj7", "Dm7", "Gm7 C7", "F C7"},
      {"r/.5 C5/.5 F5/.5 A5/.5 G5/.5 F5/.5 r/1",
       "r/.5 D5/.5 F5/.5 A5/.5 C6/1 A5/1",
       "r/.5 Bb5/.5 A5/.5 G5/.5 F5/1 D5/1",
       "E5/.5 G5/.5 Bb5/.5 G5/.5 E5/1 r/1",
       "r/.5 C5/.5 F5/.5 A5/.5 C6/.5 E6/.5 r/1",
       "D6/1 C6/.5 A5/.5 F5/1 r/1",
       "G5/.5 A5/.5 Bb5/.5 D6/.5 C6/1 Bb5/1",
       "A5/.5 G5/.5 E5/.5 C5/.5 G5/2",
       "r/.5 D5/.5 F5/.5 A5/.5 D6/1 C6/1",
       "r/.5 C6/.5 A5/.5 E5/.5 G5/2",
       "r/.5 Bb5/.5 A5/.5 G5/.5 F5/.5 D5/.5 Bb4/1",
       "C5/.5 E5/.5 G5/.5 Bb5/.5 C6/1 r/1",
       "A5/1 r/.5 A5/.5 G5/.5 F5/.5 E5/1",
       "F5/1 r/.5 F5/.5 E5/.5 D5/.5 C5/1",
       "D5/.5 F5/.5 Bb5/1 G5/.5 E5/.5 C5/1",
       "F5/1 r/1 G5/.5 Bb5/.5 E5/1"}});
    // clang-format on
    Arranger a = makeArranger(chart);
    // Swing is 0.56 here, so notes written on the half beat play a little late in all parts, drums
    // included.
    const auto chords = parseChords(chart.chords, chart.beatsPerBar);
    const auto tune = parseMelody(chart.melody, chart.beatsPerBar);

    melodyTrack(a, "melody", tune, [](double hz, double v, double) { return marimba(hz, v, 1.1); }, 0, {0.5, 0.15, 0.25, 0.18});
    // Off-beat stabs: on the chord and on the "and" of two.
    a.track("stabs");
    // Kept apart from the pad, which finds its own voicings within a slightly narrower range.
    std::vector<int> previous;
    for (const Chord& c : chords) {
        previous = voiceChord(c, 53, 70, previous);
        std::vector<std::pair<double, double>> hits{{0.0, 0.45}};
        // Only chords that fill the bar get the second hit, which swing moves from 1.5 to 1.56
        // beats. Two-beat chords keep just the first.
        if (c.beats >= 4.0) hits.push_back({1.5, 0.35});
        for (const auto& [beat, gate] : hits) {
            for (int n : previous) {
                // The gain applies to each note without scaling by chord size, so four-note chords
                // come out stronger than triads.
                a.add(epiano(midiToHz(n), 0.55, gate * a.secondsPerBeat()), c.beat + beat, 0.23, -0.25, 0.3, 0.0);
            }
        }
    }
    padTrack(a, "pad", chords, 53, 69, 900.0, {0.1, 0.0, 0.5, 0.0});
    // The last step leads into the next chord: bar one plays F at 41, C at 48, F again, then 49
    // just before the D at 50. Where two chords share a bar, each plays its root and, one beat
    // later, its fifth.
    bassTrack(a, "bass", chords, 40,
              {{0, 0.8, BassStep::Root}, {1.5, 0.4, BassStep::Fifth}, {2, 0.8, BassStep::Root}, {3.5, 0.4, BassStep::Approach}},
              {{0, 0.8, BassStep::Root}, {1, 0.8, BassStep::Fifth}},
              [&a](double hz, double v, double g) { return pluck(hz, v, g, 0.3, 0.9, a.rng()); }, {1.1, 0.0, 0.08, 0.0});
    // The second hit is on the sixth step, beat 2.5 from the bar's start, so swing delays it.
    drums(a, "kick", "X....x..", "", 0, [](double v) { return kick(v); }, {0.32, 0.0, 0.0, 0.0});
    drums(a, "snap", "..x...x.", "..x...xo", 4, [&a](double v) { return snap(v, a.rng()); }, {0.52, -0.1, 0.25, 0.0});
    drums(a, "hat", "xoxoxoxo", "xoxoxoxx", 4, [&a](double v) { return hat(v, a.rng()); }, {0.32, 0.35, 0.1, 0.0});
    // The main row is all rests, so the woodblock sounds only in even bars, on the last two
    // eighths.
    drums(a, "woodblock", "........", "......ox", 2, [&a](double v) { return woodblock(1400.0, v, a.rng()); },
          {0.63, -0.4, 0.3, 0.0});
    return a.mix({0.6, 0.55, 1.08, 0.75, 0.3, 1.15});
}

// Puzzle play, brighter: D major, plucked lead with a glockenspiel
// shimmer over a marimba ostinato.
Stereo gameTwo() {
    // clang-format off
  const Chart chart = checked({116, 4, 0.5, 404,
      {"D", "Bm", "G", "A", "D", "Bm", "Em7", "A7", "G", "A", "F#m7", "Bm7", "Em7", "A", "D", "A7"},
      {"F#5/.5 A5/.5 r/.5 A5/.5 B5/.5 A5/.5 F#5/1",
       "D5/.5 F#5/.5 r/.5 F#5/.5 G5/.5 F#5/.5 D5/1",
       "B4/.5 D5/.5 G5/.5 B5/.5 A5/1 G5/1",
       "E5/1.5 C#5/.5 E5/1 r/1",
       "F#5/.5 A5/.5 r/.5 A5/.5 D6/.5 C#6/.5 A5/1",
       "B5/.5 F#5/.5 r/.5 D5/.5 F#5/.5 B5/.5 A5/1",
       "G5/.5 F#5/.5 E5/.5 G5/.5 B5/1 D6/1",
       "C#6/1.5 B5/.5 A5/1 r/1",
       "r/.5 D6/.5 B5/.5 G5/.5 r/.5 D6/.5 B5/1",
       "r/.5 C#6/.5 A5/.5 E5/.5 r/.5 C#6/.5 A5/1",
       "r/.5 A5/.5 F#5/.5 C#5/.5 E5/1 A5/1",
       "F#5/1.5 D5/.5 B4/1 r/1",
       "E5/.5 G5/.5 B5/.5 G5/.5 D6/1 B5/1",
       "C#6/.5 B5/.5 A5/.5 G5/.5 E5/1 C#5/1",
       "D5/.5 F#5/.5 A5/.5 D6/.5 r/.5 A5/.5 F#5/1",
       "E5/1 G5/1 C#5/1 E5/.5 r/.5"}});
    // clang-format on
    Arranger a = makeArranger(chart);
    // Sixteen bars of four beats at 116 bpm make a loop of about 33 seconds, with straight
    // eighths.
    const auto chords = parseChords(chart.chords, chart.beatsPerBar);
    const auto tune = parseMelody(chart.melody, chart.beatsPerBar);

    melodyTrack(a, "melody", tune, [&a](double hz, double v, double g) { return pluck(hz, v, g, 0.6, 1.3, a.rng()); }, 0,
                {1.5, 0.1, 0.3, 0.2});
    // Doubles the lead an octave up at a very low gain, so it colours the plucked notes more than
    // it stands out.
    melodyTrack(a, "glock", tune, [](double hz, double v, double) { return glock(hz, v); }, 12, {0.033, -0.15, 0.4, 0.2});
    // Four half-beat steps take two beats, so the figure plays twice in each bar.
    arpTrack(a, "arpeggio", chords, 50, 64, {0, 2, 1, 2}, 0.5, [](double hz, double v, double) { return marimba(hz, v, 0.7); },
             0.5, {0.057, -0.35, 0.25, 0.0});
    padTrack(a, "pad", chords, 54, 71, 1000.0, {0.105, 0.0, 0.5, 0.0});
    // On D the root is 50, the fifth drops to 45 and the octave step jumps to 62, so the line
    // covers a wide range within one bar.
    bassTrack(a, "bass", chords, 40,
              {{0, 0.45, BassStep::Root}, {1.5, 0.4, BassStep::Root}, {2, 0.45, BassStep::Fifth}, {3, 0.4, BassStep::Octave}},
              {{0, 0.45, BassStep::Root}, {1, 0.45, BassStep::Fifth}},
              [](double hz, double v, double g) { return bass(hz, v, g); }, {0.195, 0.0, 0.05, 0.0});
    // The fill comes every eight bars, in bars 8 and 16, so the second one leads back into the
    // loop's start.
    drums(a, "kick", "X...X...", "X...X.x.", 8, [](double v) { return kick(v); }, {0.13, 0.0, 0.0, 0.0});
    drums(a, "snap", "..x...x.", "..x...xx", 8, [&a](double v) { return snap(v, a.rng()); }, {0.33, -0.1, 0.25, 0.0});
    drums(a, "hat", "oxoxoxox", "", 0, [&a](double v) { return hat(v, a.rng()); }, {0.21, 0.35, 0.1, 0.0});
    return a.mix({0.6, 0.5, 0.98, 0.75, 0.3, 1.15});
}

// A plain function pointer is enough, as the song functions take no arguments and keep no state
// between calls.
struct Entry {
    const char* name;
    Stereo (*render)();
};

// Names become the output file names. The order matters too: the generator numbers the Ogg files
// by position, so a song inserted in the middle changes the serials of those after it.
constexpr Entry kSongs[] = {
    {"music_main_1", mainOne},
    {"music_main_2", mainTwo},
    {"music_game_1", gameOne},
    {"music_game_2", gameTwo},
};

}  // namespace

// Keeps the table's order, on which the caller's numbering depends.
std::vector<std::string> musicNames() {
    std::vector<std::string> names;
    for (const Entry& e : kSongs) names.emplace_back(e.name);
    return names;
}

// Renders from scratch on every call. A name not in the table gives a default-constructed result
// instead of an error, so callers should take names from musicNames().
Stereo renderMusic(const std::string& name) {
    for (const Entry& e : kSongs) {
        if (name == e.name) return e.render();
    }
    return Stereo();
}

}  // namespace soundgen
