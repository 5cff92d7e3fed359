// Synthesised instruments shared by the music and the effects. Each call
// renders one note, starting at its own time zero and ending in silence.
#pragma once

#include "dsp.hpp"

namespace soundgen {

// Tuned wooden bar: three inharmonic modes and a soft mallet click.
Mono marimba(double hz, double velocity, double brightness = 1.0);
// Plucked string (Karplus-Strong); sustain is the time to fall by 60 dB.
Mono pluck(double hz, double velocity, double gate, double brightness, double sustain, Rng& rng);
// Music-box / celesta tone: decaying FM with a short metallic tine.
Mono celesta(double hz, double velocity, double gate);
// Glockenspiel bar, bright and ringing.
Mono glock(double hz, double velocity);
// Soft electric piano (FM), used for off-beat chord stabs.
Mono epiano(double hz, double velocity, double gate);
// Warm detuned-saw pad through a low-pass; stereo for width.
Stereo pad(double hz, double velocity, double gate, double cutoffHz, Rng& rng);
// Round sine bass with a short bright onset.
Mono bass(double hz, double velocity, double gate);

// Light percussion.
Mono kick(double velocity);
Mono shaker(double velocity, Rng& rng);
Mono hat(double velocity, Rng& rng);
Mono woodblock(double hz, double velocity, Rng& rng);
Mono snap(double velocity, Rng& rng);

}  // namespace soundgen
