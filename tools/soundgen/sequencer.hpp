// Beat-based sequencing: chord and melody parsing, voicing, and an
// arranger that places rendered notes on a loop and mixes the effects.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dsp.hpp"

namespace soundgen {

struct Chord {
    int root = 0;                // pitch class 0..11
    int bass = 0;                // pitch class of the bass note (slash chords)
    std::vector<int> intervals;  // semitones above the root
    double beat = 0.0;           // start within the song
    double beats = 0.0;          // length
};

struct NoteEvent {
    double beat = 0.0;
    double beats = 0.0;
    int midi = 60;
};

// "C", "Am", "F#m7b5", "D/F#", ... ; one bar per entry, a bar may hold
// several chords separated by spaces that share it equally.
std::vector<Chord> parseChords(const std::vector<std::string>& bars, int beatsPerBar);
// Tokens "E5/1" (note/beats), "r/.5" (rest), "C5+E5/2" (dyad). Every bar
// must add up to beatsPerBar; a chart that does not is a mistake in the
// song and aborts generation with a message.
std::vector<NoteEvent> parseMelody(const std::vector<std::string>& bars, int beatsPerBar);
int parseNoteName(std::string_view name);

// Close voicing of `chord` within [lo, hi], chosen to move as little as
// possible from `previous`.
std::vector<int> voiceChord(const Chord& chord, int lo, int hi, const std::vector<int>& previous);
// The chord's bass note placed in [lo, lo + 12).
int bassNote(const Chord& chord, int lo);

struct MixSettings {
    double roomSize = 0.7;
    double damping = 0.5;
    double reverbWet = 2.0;
    double delayBeats = 0.75;
    double delayFeedback = 0.35;
    double delayWet = 0.5;
};

class Arranger {
public:
    Arranger(double bpm, int beatsPerBar, int bars, double swing, std::uint64_t seed);

    double secondsPerBeat() const { return 60.0 / bpm_; }
    double beatsPerBar() const { return beatsPerBar_; }
    int bars() const { return bars_; }
    Rng& rng() { return rng_; }

    // Places a note; slight timing and level variation keeps it from
    // sounding mechanical. Events before zero wrap to the loop's end.
    void add(const Mono& note, double beat, double gain, double pan, double reverb, double delay);
    void add(const Stereo& note, double beat, double gain, double reverb, double delay);

    // Drum-machine style pattern, one character per step, repeated every
    // bar: 'X' accent, 'x' normal, 'o' soft, '.' rest. `fill` (if not
    // empty) replaces the pattern in the last bar of every `fillEvery`.
    void pattern(const std::string& steps, const std::string& fill, int fillEvery,
                 const std::function<Mono(double velocity)>& voice, double gain, double pan, double reverb);

    // Names the part that following add() calls belong to, for the level
    // report.
    void track(const std::string& name);
    // Each part's energy relative to the loudest, e.g. "melody 0.0, bass -4.2".
    std::string levelReport() const;

    Stereo mix(const MixSettings& settings);

private:
    double toSeconds(double beat) const;
    std::size_t place(double beat);

    double bpm_;
    int beatsPerBar_;
    int bars_;
    double swing_;
    Rng rng_;
    std::size_t loopLength_;
    Stereo dry_, reverbSend_, delaySend_;
    std::vector<std::pair<std::string, double>> energy_;
};

}  // namespace soundgen
