/*
 * Turns text charts into timed chords and notes, picks the pitches that voice each chord, and
 * mixes rendered notes into a seamless loop. The parsers work in beats from the start of the song;
 * Arranger converts beats to sample positions and adds each note to a dry, a reverb and a delay
 * buffer, all longer than the loop. Call track() before the add() calls it should cover, and mix()
 * once at the end, because it changes the reverb buffer. Timing and level variation draw on one
 * random generator, so the order of add() calls affects the output. A chart that cannot be parsed
 * ends the program.
 */
#include "sequencer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace soundgen {
namespace {

// Never returns, and callers rely on that: they go on to use the value they have just tested
// without another guard.
[[noreturn]] void chartError(const std::string& what) {
    std::fprintf(stderr, "error: song chart: %s\n", what.c_str());
    std::exit(2);
}

// Semitones above C, or -1 for anything else. Only capitals count as notes, which leaves the small
// 'b' free to mean flat.
int letterClass(char c) {
    switch (c) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
        default:
            return -1;
    }
}

// Reads "C", "F#", "Bb" at the start of `s`; returns the pitch class and
// how many characters it used.
int readPitchClass(std::string_view s, std::size_t& used) {
    // The empty test must come first, since s[0] is read right after it.
    if (s.empty() || letterClass(s[0]) < 0) chartError("bad note name '" + std::string(s) + "'");
    int pc = letterClass(s[0]);
    used = 1;
    if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) {
        pc += s[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Wraps at both ends of the octave: Cb is 0 - 1 = -1 and becomes 11, B# is 12 and becomes 0.
    return (pc + 12) % 12;
}

// Splits on any run of whitespace; a blank string gives an empty list.
std::vector<std::string> split(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// Cuts off the slash part first, then reads the root, and takes what is left as the quality:
// "F#m7b5" gives root 6 and quality "m7b5". The beat and beats fields are filled in later by
// parseChords().
Chord parseChord(std::string_view symbol) {
    Chord chord;
    std::string_view main = symbol;
    std::string_view slash;
    // "D/F#" splits into "D" and "F#", giving root 2 and bass 6.
    if (const auto at = symbol.find('/'); at != std::string_view::npos) {
        main = symbol.substr(0, at);
        slash = symbol.substr(at + 1);
    }
    std::size_t used = 0;
    chord.root = readPitchClass(main, used);
    const std::string_view quality = main.substr(used);
    // Qualities are compared as whole strings, so the order of the rows does not matter. The empty
    // name is the plain major triad.
    static const std::pair<std::string_view, std::vector<int>> kQualities[] = {
        {"maj7", {0, 4, 7, 11}}, {"m7b5", {0, 3, 6, 10}}, {"m7", {0, 3, 7, 10}}, {"m", {0, 3, 7}}, {"7", {0, 4, 7, 10}},
        {"sus4", {0, 5, 7}},     {"add9", {0, 4, 7, 14}}, {"6", {0, 4, 7, 9}},   {"", {0, 4, 7}},
    };
    bool found = false;
    for (const auto& [name, intervals] : kQualities) {
        if (quality == name) {
            chord.intervals = intervals;
            found = true;
            break;
        }
    }
    if (!found) chartError("unknown chord quality in '" + std::string(symbol) + "'");
    // Without a slash part the bass is the root.
    chord.bass = chord.root;
    if (!slash.empty()) chord.bass = readPitchClass(slash, used);
    return chord;
}

}  // namespace

// Returns a MIDI note number with C4 as 60. "Bb4" is 12 * 5 + 11 - 1 = 70.
int parseNoteName(std::string_view name) {
    std::size_t used = 0;
    readPitchClass(name, used);  // validates the letter and accidental
    // The octave binds to the written letter: "B#4" is still in octave 4.
    const int letter = letterClass(name[0]);
    // The accidental is added to the letter unwrapped, so it can cross the octave line: "B#4" is
    // 60 + 11 + 1 = 72 and "Cb4" is 59. The wrapped pitch class would put B#4 at 60.
    const int accidental = used == 2 ? (name[1] == '#' ? 1 : -1) : 0;
    const std::string octave(name.substr(used));
    // Only digits pass, so a sign or stray letter is reported here instead of reaching stoi.
    // Negative octaves cannot be written.
    if (octave.empty() || octave.find_first_not_of("0123456789") != std::string::npos) {
        chartError("bad octave in '" + std::string(name) + "'");
    }
    return 12 * (std::stoi(octave) + 1) + letter + accidental;
}

// Start times count from the beginning of the song. With four beats to a bar, "Em7 Am" as the
// eleventh bar gives chords at beats 40 and 42, each 2 beats long.
std::vector<Chord> parseChords(const std::vector<std::string>& bars, int beatsPerBar) {
    std::vector<Chord> chords;
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        const auto symbols = split(bars[bar]);
        if (symbols.empty()) chartError("empty chord bar " + std::to_string(bar + 1));
        const double each = static_cast<double>(beatsPerBar) / static_cast<double>(symbols.size());
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            Chord chord = parseChord(symbols[i]);
            chord.beat = static_cast<double>(bar * beatsPerBar) + static_cast<double>(i) * each;
            chord.beats = each;
            chords.push_back(chord);
        }
    }
    return chords;
}

// Notes come out in order of start time; the pitches of a dyad share one start and length. Rests
// produce no event and only move the beat on.
std::vector<NoteEvent> parseMelody(const std::vector<std::string>& bars, int beatsPerBar) {
    std::vector<NoteEvent> notes;
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        // Each bar starts from its own index, so rounding in one bar does not carry into the next.
        double beat = static_cast<double>(bar * beatsPerBar);
        for (const std::string& token : split(bars[bar])) {
            const auto slash = token.find('/');
            if (slash == std::string::npos) chartError("missing length in '" + token + "'");
            // atof gives 0 for text that is not a number, so the test below catches that as well
            // as zero and negative lengths.
            const double beats = std::atof(token.c_str() + slash + 1);
            if (beats <= 0.0) chartError("bad length in '" + token + "'");
            const std::string pitches = token.substr(0, slash);
            if (pitches != "r") {
                std::size_t from = 0;
                // The loop also runs when from equals the size, so an empty pitch, as in "/1" or
                // "C5+/1", reaches parseNoteName() and is rejected. For "C5+E5" from goes 0, 3, 6
                // and the loop ends.
                while (from <= pitches.size()) {
                    const auto plus = std::min(pitches.find('+', from), pitches.size());
                    notes.push_back({beat, beats, parseNoteName(pitches.substr(from, plus - from))});
                    from = plus + 1;
                }
            }
            beat += beats;
        }
        const double expected = static_cast<double>((bar + 1) * beatsPerBar);
        // Compared with a small tolerance because lengths may be fractions with no exact binary
        // form. The message adds the bar length back, so a bar of 3.5 beats in four prints -0.5 +
        // 4 = 3.5.
        if (std::abs(beat - expected) > 1e-9) {
            chartError("melody bar " + std::to_string(bar + 1) + " has " + std::to_string(beat - expected + beatsPerBar) +
                       " beats");
        }
    }
    return notes;
}

// Tries each chord tone as the lowest note, stacks the others upwards, drops stacks that pass hi
// and keeps the lowest score. An empty previous means there is no chord to move from, so the stack
// nearest the middle of the range wins. If nothing fits, the program ends.
std::vector<int> voiceChord(const Chord& chord, int lo, int hi, const std::vector<int>& previous) {
    std::vector<int> classes;
    for (int interval : chord.intervals) {
        const int pc = (chord.root + interval) % 12;
        // Tones are reduced to pitch classes without repeats; the 14 of add9 becomes 2 above the
        // root.
        if (std::find(classes.begin(), classes.end(), pc) == classes.end()) classes.push_back(pc);
    }
    std::vector<int> best;
    double bestScore = 1e9;
    for (std::size_t rotation = 0; rotation < classes.size(); ++rotation) {
        for (int base = lo; base < lo + 12; ++base) {
            // Twelve neighbouring semitones hold each pitch class once, so each rotation gives one
            // candidate.
            if (base % 12 != classes[rotation]) continue;
            std::vector<int> notes{base};
            for (std::size_t k = 1; k < classes.size(); ++k) {
                // Starts one above the last note, so the stack strictly rises and each tone takes
                // the nearest place above the one before.
                int n = notes.back() + 1;
                while (n % 12 != classes[(rotation + k) % classes.size()]) ++n;
                notes.push_back(n);
            }
            if (notes.back() > hi) continue;
            double score = 0.0;
            if (previous.empty()) {
                double mean = 0.0;
                for (int n : notes) mean += n;
                // For C in 53 to 70 the centre is 61.5. The stack 60, 64, 67 averages 63.67 and
                // 55, 60, 64 averages 59.67, so the second wins with 1.83 against 2.17.
                score = std::abs(mean / notes.size() - (lo + hi) / 2.0);
            } else {
                auto nearest = [](int n, const std::vector<int>& set) {
                    // Larger than any gap between two MIDI notes, so the first comparison replaces
                    // it.
                    int d = 128;
                    for (int m : set) d = std::min(d, std::abs(n - m));
                    return d;
                };
                // Distances are summed both ways, so an old note with no new note nearby also
                // costs, even when the chords differ in size. From 55, 60, 64 to 57, 60, 64 the
                // cost is 2 each way, 4 in all.
                for (int n : notes) score += nearest(n, previous);
                for (int p : previous) score += nearest(p, notes);
            }
            // On a tie the candidate found first stays, which keeps the result repeatable.
            if (score < bestScore) {
                bestScore = score;
                best = notes;
            }
        }
    }
    if (best.empty()) chartError("range too narrow to voice a chord");
    return best;
}

// Finds the lowest note at or above lo with the chord's bass pitch class, so at most 11 steps up.
// For D/F# and lo 40 it returns 42.
int bassNote(const Chord& chord, int lo) {
    int n = lo;
    while (n % 12 != chord.bass) ++n;
    return n;
}

// ---------------------------------------------------------------- Arranger

Arranger::Arranger(double bpm, int beatsPerBar, int bars, double swing, std::uint64_t seed)
    : bpm_(bpm),
      beatsPerBar_(beatsPerBar),
      bars_(bars),
      swing_(swing),
      rng_(seed),
      loopLength_(secondsToSamples(bars * beatsPerBar * 60.0 / bpm)) {
    // Room for the longest release and reverb tail; folded back in mix().
    const std::size_t total = loopLength_ + secondsToSamples(9.0);
    // All three buffers have the same length so that mix() can add them sample by sample. Twelve
    // bars of four beats at 96 bpm make a 30 second loop in a 39 second buffer.
    dry_.resize(total);
    reverbSend_.resize(total);
    delaySend_.resize(total);
}

// Only the position within the beat is bent; whole beats stay in place. floor keeps this true for
// negative beats: -0.5 is beat -1 plus 0.5.
double Arranger::toSeconds(double beat) const {
    // Swing pushes each off-beat eighth later.
    const double whole = std::floor(beat);
    const double frac = beat - whole;
    // Two straight pieces that meet at the half beat: the first half is stretched to fill swing_,
    // the second is squeezed into the rest. With 0.56, beat 1.5 plays at 1.56 and 1.25 at 1.28;
    // 0.5 changes nothing.
    const double swung = frac < 0.5 ? frac / 0.5 * swing_ : swing_ + (frac - 0.5) / 0.5 * (1.0 - swing_);
    return (whole + swung) * secondsPerBeat();
}

// Takes one random draw for the timing offset, so an added or removed note shifts the variation of
// all later ones.
std::size_t Arranger::place(double beat) {
    const double jitter = rng_.bipolar() * 0.004;
    long long at = std::llround((toSeconds(beat) + jitter) * kSampleRate);
    const auto loop = static_cast<long long>(loopLength_);
    // The remainder of a negative number is negative, hence the second step: in a loop of 1000
    // samples, -50 becomes 950. A note on beat 0 can get there through its offset alone.
    at = ((at % loop) + loop) % loop;
    return static_cast<std::size_t>(at);
}

namespace {
// Sum of squared samples, not divided by length, so long notes count for more.
double energyOf(const Mono& m) {
    double sum = 0.0;
    for (float s : m) sum += static_cast<double>(s) * s;
    return sum;
}
}  // namespace

// Opens a new total at zero; add() credits the last one opened. Reusing a name makes a second
// entry.
void Arranger::track(const std::string& name) { energy_.emplace_back(name, 0.0); }

std::string Arranger::levelReport() const {
    // The tiny floor avoids dividing by zero when every part is silent.
    double loudest = 1e-12;
    for (const auto& [name, e] : energy_) loudest = std::max(loudest, e);
    std::string out;
    char part[96];
    for (const auto& [name, e] : energy_) {
        // The loudest part shows 0.0 and one with half its energy -3.0. A silent part shows -99.0,
        // as its logarithm would not be finite.
        std::snprintf(part, sizeof part, "%s%s %.1f", out.empty() ? "" : ", ", name.c_str(),
                      e > 0.0 ? 10.0 * std::log10(e / loudest) : -99.0);
        out += part;
    }
    return out + " dB";
}

void Arranger::add(const Mono& note, double beat, double gain, double pan, double reverb, double delay) {
    const std::size_t at = place(beat);
    // Second random draw, for level, after the one in place().
    gain *= 1.0 + rng_.bipolar() * 0.06;
    // Energy grows with the square of the gain. Pan and effect sends are left out, and notes added
    // before the first track() are not counted.
    if (!energy_.empty()) energy_.back().second += energyOf(note) * gain * gain;
    addPanned(dry_, at, note, gain, pan);
    if (reverb > 0.0) addPanned(reverbSend_, at, note, gain * reverb, pan);
    if (delay > 0.0) addPanned(delaySend_, at, note, gain * delay, pan);
}

// Unlike the mono version this applies no level variation, so it takes just one random draw.
void Arranger::add(const Stereo& note, double beat, double gain, double reverb, double delay) {
    const std::size_t at = place(beat);
    if (!energy_.empty()) energy_.back().second += (energyOf(note.left) + energyOf(note.right)) * gain * gain;
    // Each channel goes fully to its own side, which keeps the note's stereo image.
    addPanned(dry_, at, note.left, gain, -1.0);
    addPanned(dry_, at, note.right, gain, 1.0);
    if (reverb > 0.0) {
        addPanned(reverbSend_, at, note.left, gain * reverb, -1.0);
        addPanned(reverbSend_, at, note.right, gain * reverb, 1.0);
    }
    if (delay > 0.0) {
        addPanned(delaySend_, at, note.left, gain * delay, -1.0);
        addPanned(delaySend_, at, note.right, gain * delay, 1.0);
    }
}

void Arranger::pattern(const std::string& steps, const std::string& fill, int fillEvery,
                       const std::function<Mono(double velocity)>& voice, double gain, double pan, double reverb) {
    for (int bar = 0; bar < bars_; ++bar) {
        // Bars count from 1 here: a fillEvery of 4 picks bars 4, 8 and 12. The test for a positive
        // value must come before the remainder.
        const bool useFill = !fill.empty() && fillEvery > 0 && (bar + 1) % fillEvery == 0;
        const std::string& row = useFill ? fill : steps;
        // The step length follows from the row, so eight characters in a four-beat bar are half a
        // beat each. A fill may use a different number of steps.
        const double stepBeats = static_cast<double>(beatsPerBar_) / static_cast<double>(row.size());
        for (std::size_t s = 0; s < row.size(); ++s) {
            double velocity = 0.0;
            switch (row[s]) {
                case 'X':
                    velocity = 1.0;
                    break;
                case 'x':
                    velocity = 0.65;
                    break;
                case 'o':
                    velocity = 0.35;
                    break;
                default:
                    // Continues the loop over steps: any other character is a rest, with nothing
                    // rendered and no random draw.
                    continue;
            }
            // The voice is called anew for each hit, so one that draws on a random generator can
            // differ every time. Hits go through add() and so get the same swing and variation as
            // notes.
            add(voice(velocity), bar * beatsPerBar_ + static_cast<double>(s) * stepBeats, gain, pan, reverb, 0.0);
        }
    }
}

Stereo Arranger::mix(const MixSettings& settings) {
    std::printf("  parts: %s\n", levelReport().c_str());
    // A copy, because dry_ is still needed as the reference for the level printout below.
    Stereo out = dry_;
    Stereo echoes(out.size());
    // The delay time follows the tempo: 0.75 beats at 96 bpm is about 0.47 seconds.
    pingPongDelay(delaySend_, echoes, secondsToSamples(settings.delayBeats * secondsPerBeat()), settings.delayFeedback, 3500.0,
                  settings.delayWet);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out.left[i] += echoes.left[i];
        out.right[i] += echoes.right[i];
        // Half of the echo signal also feeds the reverb, so this has to happen before the reverb
        // runs. It changes reverbSend_ for good, and a second mix() would add it again.
        reverbSend_.left[i] += 0.5f * echoes.left[i];
        reverbSend_.right[i] += 0.5f * echoes.right[i];
    }
    Stereo wet(out.size());
    Reverb reverb(settings.roomSize, settings.damping, 1.0);
    reverb.process(reverbSend_, wet, settings.reverbWet);
    auto energy = [](const Stereo& s) { return energyOf(s.left) + energyOf(s.right) + 1e-12; };
    std::printf("  reverb %.1f dB, echoes %.1f dB against the dry mix\n", 10.0 * std::log10(energy(wet) / energy(dry_)),
                10.0 * std::log10(energy(echoes) / energy(dry_)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out.left[i] += wet.left[i];
        out.right[i] += wet.right[i];
    }
    // Folding comes before limiting and peak scaling, since tails added onto the start of the loop
    // can raise its peaks.
    foldTail(out, loopLength_);
    // Tame the odd bright attack so the loops sit at similar loudness.
    limitLoop(out, 14.0, 6.0);
    // A little under -3 dBFS: the encoder's ripple adds a few tenths.
    normalisePeak(out, -3.3);
    return out;
}

}  // namespace soundgen
