/*
 * Synthesises the game's sounds from scratch, one function per sound, and looks them up by name in
 * a table. Each function builds a mono buffer from swept sines, filtered noise or instrument
 * notes, and some then pass it through withReverb and damp. renderEffect calls the matching
 * function and applies the shared finishing: trimming, DC removal, edge fades and, last, the peak
 * level. Gains inside a function therefore mostly set the balance between its own layers, not the
 * final loudness. Random sources are created locally with fixed seeds, so a sound does not depend
 * on which others were rendered before it.
 */
#include "effects.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "instruments.hpp"

namespace soundgen {
namespace {

double timeOf(std::size_t i) { return static_cast<double>(i) / kSampleRate; }

// The clamp lets callers pass an unbounded time ratio: before the ramp the result is 0, after it
// 1. The slope is zero at both ends, so pitch and filter sweeps start and stop without a kink.
double smoothStep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Raised-cosine attack from 0 at t = 0 to 1 at `length`; halfway through it gives 0.5. It does not
// clamp negative times, so t must start at 0.
double rise(double t, double length) { return t >= length ? 1.0 : 0.5 - 0.5 * std::cos(kPi * t / length); }

// Sine whose frequency and level follow functions of time.
Mono glide(
    double seconds, const std::function<double(double)>& freq, const std::function<double(double)>& amp,
    const std::function<double(double phase)>& wave = [](double p) { return std::sin(p); }) {
    Mono out(secondsToSamples(seconds));
    // The phase is accumulated in radians instead of computing sin(freq * t), so a changing
    // frequency bends the wave without jumps. It is deliberately left unwrapped: click() passes a
    // wave with a 2.4 * p term, which would jump if p were folded back at two pi.
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        phase += kTwoPi * freq(t) / kSampleRate;
        out[i] = static_cast<float>(wave(phase) * amp(t));
    }
    return out;
}

// Pads the input with silence first, because the reverb output is only as long as its input and
// the tail needs room. The dry signal stays at full level and the average of both output channels
// is added to it. The result is `tailSeconds` longer than `dry`.
Mono withReverb(const Mono& dry, double room, double wet, double tailSeconds) {
    Stereo in(dry.size() + secondsToSamples(tailSeconds));
    std::copy(dry.begin(), dry.end(), in.left.begin());
    std::copy(dry.begin(), dry.end(), in.right.begin());
    Stereo out(in.size());
    Reverb(room, 0.5, 1.0).process(in, out, wet);
    Mono mixed(in.size());
    for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i] = in.left[i] + 0.5f * (out.left[i] + out.right[i]);
    return mixed;
}

// Only a starting length of silence; layer() extends the buffer when a note needs more.
Mono at(double seconds) { return Mono(secondsToSamples(seconds)); }

// Lets ringing bars and reverb die away smoothly by `hold + fade` seconds,
// so UI sounds stay short without a cut-off click.
Mono damp(Mono out, double hold, double fade) {
    // The min() means this only ever shortens: a buffer that already ends before hold + fade keeps
    // its length.
    out.resize(std::min(out.size(), secondsToSamples(hold + fade)), 0.0f);
    for (std::size_t i = secondsToSamples(hold); i < out.size(); ++i) {
        // Squared cosine from 1 at `hold` to 0 at the end, 0.5 halfway. Capping x at 1 stops the
        // curve from rising again if rounding puts the last sample slightly past the fade.
        const double x = (timeOf(i) - hold) / fade;
        out[i] *= static_cast<float>(std::pow(std::cos(kPi * 0.5 * std::min(x, 1.0)), 2.0));
    }
    return out;
}

// Mixes `src` in at `seconds`, growing `dst` so no ringing note is cut off.
void layer(Mono& dst, double seconds, const Mono& src, double gain) {
    // Instrument tails can be far longer than the starting buffer. In choiceLevel() the D6 glock
    // note rings for about 5.5 s, so the 0.8 s buffer grows to that length and damp() later cuts
    // it to 0.7 s.
    const std::size_t offset = secondsToSamples(seconds);
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    mixInto(dst, offset, src, gain);
}

// ---------------------------------------------------------------- UI

Mono click() {
    // A quick downward pitch drop reads as a soft wooden "tok" with a
    // bubbly edge.
    Mono out = glide(
        0.09, [](double t) { return 380.0 + 650.0 * std::exp(-t / 0.008); },
        [](double t) { return std::exp(-t / 0.018) * rise(t, 0.0008); },
        [](double p) { return std::sin(p) + 0.25 * std::sin(2.4 * p); });
    // A 4 ms noise burst marks the contact. The loop does not check out.size(), so the glide above
    // must stay longer than the burst.
    Rng rng(11);
    Svf bp;
    bp.set(3000.0, 1.5);
    for (std::size_t i = 0; i < secondsToSamples(0.004); ++i) {
        out[i] += static_cast<float>(0.25 * bp.bandpass(rng.bipolar()) * std::exp(-timeOf(i) / 0.001));
    }
    OnePole soften;
    // Runs after the noise is added, so that tone and burst are softened together.
    soften.set(6000.0);
    for (float& s : out) s = static_cast<float>(soften.process(s));
    return out;
}

Mono choiceLevel() {
    // Two bright bars a fifth apart, the second a moment later.
    Mono out = at(0.8);
    layer(out, 0.0, glock(midiToHz(86), 0.9), 1.0);  // D6
    layer(out, 0.0, celesta(midiToHz(74), 0.6, 0.2), 0.35);
    layer(out, 0.055, glock(midiToHz(93), 0.9), 0.9);  // A6
    layer(out, 0.055, celesta(midiToHz(81), 0.6, 0.2), 0.3);
    // damp() comes after the reverb so that the reverb tail is faded along with the notes; the
    // other way round the sound would end later than hold + fade.
    return damp(withReverb(out, 0.5, 1.2, 0.2), 0.3, 0.4);
}

// Service-bell style "ding": nearly harmonic partials.
Mono ding(double hz, double velocity) {
    Mono out(secondsToSamples(2.2));
    // Each row holds frequency ratio, level and decay time in seconds. Higher partials are weaker
    // and die sooner, so the strike is bright and the ring settles to nearly a pure tone.
    const double partials[][3] = {{1.0, 1.0, 0.35}, {2.0, 0.3, 0.15}, {3.01, 0.12, 0.07}, {4.2, 0.05, 0.04}};
    for (const auto& p : partials) {
        const double w = kTwoPi * hz * p[0] / kSampleRate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] +=
                static_cast<float>(velocity * p[1] * std::exp(-timeOf(i) / p[2]) * std::sin(w * i) * rise(timeOf(i), 0.001));
        }
    }
    // At 2.2 s the slowest partial is still at exp(-2.2 / 0.35), about 0.002 of its start, so a
    // short fade brings it to zero.
    fadeEdges(out, 0.0, 0.05);
    return out;
}

Mono tick() {
    Mono out = at(0.85);
    layer(out, 0.0, ding(midiToHz(81), 0.8), 1.0);     // A5
    layer(out, 0.11, ding(midiToHz(88), 1.0), 1.0);    // E6
    layer(out, 0.11, glock(midiToHz(100), 0.3), 0.3);  // E7 sparkle
    // The final length is 0.5 + 0.4 = 0.9 s, however long the bell and bar notes ring.
    return damp(withReverb(out, 0.45, 1.0, 0.15), 0.5, 0.4);
}

Mono fail() {
    // "Bwoop": a small lift, then a soft slide down just over an octave,
    // with a filter that opens and closes like a mouth.
    const double length = 0.55;
    Mono out(secondsToSamples(length));
    Svf lp;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Rises from 390 to 442 Hz in 60 ms, then falls by 1.1 octaves over 0.38 s to 442 *
        // 0.5^1.1, about 206 Hz. Both branches give 442 Hz at 0.06 s; change one and the other
        // must follow, or the pitch jumps.
        const double f =
            t < 0.06 ? 390.0 + 52.0 * smoothStep(t / 0.06) : 442.0 * std::pow(0.5, smoothStep((t - 0.06) / 0.38) * 1.1);
        // The 6 Hz wobble fades in between 0.15 and 0.35 s, so the opening lift stays steady.
        const double vibrato = 1.0 + 0.012 * std::sin(kTwoPi * 6.0 * t) * smoothStep((t - 0.15) / 0.2);
        phase += f * vibrato / kSampleRate;
        // Here phase counts cycles, not radians, and is wrapped because triangle() takes 0..1. The
        // sine below can share it since it repeats after exactly one cycle.
        phase -= std::floor(phase);
        // The cutoff starts at 500 Hz, opens and is back at 500 Hz by 0.35 s. The min() holds the
        // sine at the end of its half cycle; without it the cutoff would swing below 500 Hz.
        const double cutoff = 500.0 + 1500.0 * std::sin(kPi * std::min(t / 0.35, 1.0)) * std::exp(-t / 0.5);
        lp.set(cutoff, 1.1);
        const double wave = triangle(phase) * 0.7 + 0.3 * std::sin(kTwoPi * phase);
        // Full level between 20 ms and 0.3 s, then exponential decay. Both parts equal 1 at 0.3 s,
        // so there is no step.
        const double env = rise(t, 0.02) * (t < 0.3 ? 1.0 : std::exp(-(t - 0.3) / 0.08));
        out[i] = static_cast<float>(lp.lowpass(wave) * env);
    }
    return out;
}

Mono drawLoop() {
    // A seamless ~1 s pencil loop. Stroke modulation uses whole-number
    // frequencies so it repeats exactly each second; the noise is made to
    // repeat by cross-fading the rendered tail into the start.
    const std::size_t loop = secondsToSamples(1.0);
    // The first 0.2 s is rendered but never copied to the output, which gives the filters time to
    // settle from their zero state.
    const std::size_t warm = secondsToSamples(0.2);
    const std::size_t cross = secondsToSamples(0.12);
    Mono raw(warm + loop + cross);
    Rng rng(77);
    Svf bp, hp, grainBp;
    bp.set(3200.0, 0.8);
    hp.set(1400.0, 0.7);
    grainBp.set(2400.0, 4.0);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double t = timeOf(i);
        // The three weights sum to 1.2, so pressure stays between 0.55 - 0.42 = 0.13 and 0.55 +
        // 0.42 = 0.97 and never goes negative. A fractional frequency here would break the match
        // at the seam.
        const double strokes =
            0.6 * std::sin(kTwoPi * 4.0 * t) + 0.4 * std::sin(kTwoPi * 7.0 * t + 1.3) + 0.2 * std::sin(kTwoPi * 13.0 * t + 0.4);
        const double pressure = 0.55 + 0.35 * strokes;
        const double hiss = hp.highpass(bp.bandpass(rng.bipolar()));
        // Paper grain: sparse tiny ticks ringing a little.
        const double impulse = rng.uniform() < 0.012 ? rng.bipolar() * 3.0 : 0.0;
        // A chance of 0.012 per sample gives about 529 impulses a second; the narrow filter turns
        // each into a short ring.
        const double grain = grainBp.bandpass(impulse);
        raw[i] = static_cast<float>(pressure * (hiss + 0.6 * grain));
    }
    Mono out(loop);
    for (std::size_t i = 0; i < loop; ++i) {
        // Output sample 0 is exactly raw[warm + loop], the sample that follows the last one in the
        // loop, so playback runs on across the seam. Sine and cosine weights have squares that sum
        // to 1, which keeps the power of the unrelated noise steady: both are 0.707 halfway.
        double s = raw[warm + i];
        if (i < cross) {
            const double x = static_cast<double>(i) / static_cast<double>(cross);
            s = s * std::sin(kPi * 0.5 * x) + raw[warm + loop + i] * std::cos(kPi * 0.5 * x);
        }
        out[i] = static_cast<float>(s);
    }
    return out;
}

Mono pageTurn() {
    const double length = 0.5;
    Mono out(secondsToSamples(length));
    Rng rng(21);
    Svf bp, crinkle, flap;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double x = t / length;
        // The 0.7 power moves the peak early: x^0.7 reaches 0.5 at x = 0.37, or about 0.19 s into
        // the half second.
        const double env = std::pow(std::sin(kPi * std::pow(x, 0.7)), 2.0);
        // Sweeps from 900 up to 3700 Hz and stays there once x passes 1 / 1.3, about 0.38 s.
        bp.set(900.0 + 2800.0 * smoothStep(x * 1.3), 0.9);
        const double swish = bp.bandpass(rng.bipolar());
        crinkle.set(4200.0, 3.0);
        // Crackles follow the swish envelope, so they are densest at the loudest moment and vanish
        // at both ends.
        const double tickChance = 0.004 * env;
        const double crack = crinkle.bandpass(rng.uniform() < tickChance ? rng.bipolar() * 4.0 : 0.0);
        // The page landing: a soft low flap near the end.
        flap.set(350.0, 0.8);
        // A bell curve centred at 0.36 s, down to 0.37 of its peak 30 ms to either side. It is
        // added outside `env`, which is already falling by then and would weaken it.
        const double landing = flap.lowpass(rng.bipolar()) * std::exp(-std::pow((t - 0.36) / 0.03, 2.0));
        out[i] = static_cast<float>(env * (swish + 0.5 * crack) + 1.2 * landing);
    }
    return out;
}

Mono hint() {
    // Rising pentatonic glints over a shimmering high noise.
    Mono out = at(1.2);
    Rng rng(31);
    const int notes[] = {84, 88, 91, 93, 96, 100, 103};  // C6 E6 G6 A6 C7 E7 G7
    for (int k = 0; k < 7; ++k) {
        // Notes start 50 ms apart with up to 10 ms of random delay, so they can never swap order.
        const double start = 0.05 * k + rng.uniform() * 0.01;
        // At most 0.2 % either way, about 3.5 cents: enough to loosen the run without sounding out
        // of tune.
        const double detune = 1.0 + rng.bipolar() * 0.002;
        // Velocity falls from 0.9 to 0.42 over the seven notes, so the highest ones do not stick
        // out.
        layer(out, start, glock(midiToHz(notes[k]) * detune, 0.9 - 0.08 * k), 0.7);
    }
    // The noise is added after the notes because layer() may have resized the buffer, and before
    // the reverb so that both share the same space.
    Svf hp;
    hp.set(7000.0, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double shimmer = 0.5 + 0.5 * std::sin(kTwoPi * 23.0 * t);
        const double env = rise(t, 0.08) * std::exp(-t / 0.3);
        out[i] += static_cast<float>(0.12 * hp.highpass(rng.bipolar()) * shimmer * env);
    }
    return damp(withReverb(out, 0.75, 1.8, 0.4), 0.9, 0.6);
}

// ---------------------------------------------------------------- world

Mono explosion() {
    const double length = 1.4;
    Mono out(secondsToSamples(length));
    Rng rng(41);
    Svf noiseLp, crackleBp, rumbleLp;
    rumbleLp.set(160.0, 0.7);
    crackleBp.set(1500.0, 2.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Low thump with a falling pitch.
        phase += kTwoPi * (55.0 + 110.0 * std::exp(-t / 0.05)) / kSampleRate;
        // The pitch drops from 165 Hz towards 55 Hz with a 50 ms time constant.
        const double thump = std::sin(phase) * std::exp(-t / 0.22) * rise(t, 0.002);
        // Noise burst that darkens as it fades.
        noiseLp.set(400.0 + 6500.0 * std::exp(-t / 0.12), 0.7);
        // Burst and rumble draw separate noise samples, so they do not move together. Adding,
        // removing or reordering a draw changes everything random that follows it.
        const double burst = noiseLp.lowpass(rng.bipolar()) * std::exp(-t / 0.28) * rise(t, 0.003);
        const double rumble = rumbleLp.lowpass(rng.bipolar()) * std::exp(-t / 0.45) * rise(t, 0.02);
        // The chance of an impulse decays too, so crackles thin out as well as the other layers
        // getting quieter.
        const double crackle = crackleBp.bandpass(rng.uniform() < 0.01 * std::exp(-t / 0.25) ? rng.bipolar() * 6.0 : 0.0);
        const double mix = 0.6 * thump + 1.7 * burst + 0.6 * rumble + 0.6 * crackle;
        // Because tanh bends large values, the weights in `mix` also set the amount of distortion:
        // raising them makes the sound denser, and final normalisation does not undo that.
        out[i] = static_cast<float>(std::tanh(1.6 * mix));  // rounded cartoon punch
    }
    // Reverb follows the saturation so that the tail itself is not distorted.
    return withReverb(out, 0.6, 0.8, 0.3);
}

// The pitch climbs from 520 to 520 * 2.4 = 1248 Hz in 70 ms, while the level already starts to
// fall at 50 ms. The added third and fifth harmonics give the plain sine a hollow, reedy edge.
Mono pickup() {
    return glide(
        0.15, [](double t) { return 520.0 * std::pow(2.4, smoothStep(t / 0.07)); },
        [](double t) { return rise(t, 0.003) * (t < 0.05 ? 1.0 : std::exp(-(t - 0.05) / 0.03)); },
        [](double p) { return std::sin(p) + 0.22 * std::sin(3.0 * p) + 0.08 * std::sin(5.0 * p); });
}

Mono drop() {
    Mono out = glide(
        0.3, [](double t) { return 90.0 + 110.0 * std::exp(-t / 0.025); },
        [](double t) { return std::exp(-t / 0.07) * rise(t, 0.002); });
    // Body knock in the range a phone speaker can actually play.
    Mono body = glide(
        0.3, [](double) { return 260.0; }, [](double t) { return 0.9 * std::exp(-t / 0.045) * rise(t, 0.001); });
    // Both glides are 0.3 s long, so this adds the fixed 260 Hz knock without changing the length.
    layer(out, 0.0, body, 1.0);
    Rng rng(51);
    OnePole lp;
    lp.set(900.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += static_cast<float>(1.2 * lp.process(rng.bipolar()) * std::exp(-timeOf(i) / 0.018));
    }
    return out;
}

Mono pop() {
    // Bubbles pop with a rising chirp.
    Mono out = glide(
        0.16, [](double t) { return 480.0 + 1300.0 * smoothStep(t / 0.035); },
        [](double t) { return rise(t, 0.0006) * std::exp(-t / 0.032); });
    // The 3 ms burst sits on the attack of the chirp; it relies on the buffer being longer than
    // that.
    Rng rng(61);
    Svf bp;
    bp.set(4000.0, 1.2);
    for (std::size_t i = 0; i < secondsToSamples(0.003); ++i) {
        out[i] += static_cast<float>(0.35 * bp.bandpass(rng.bipolar()) * std::exp(-timeOf(i) / 0.0008));
    }
    return out;
}

Mono whoosh() {
    const double length = 0.55;
    Mono out(secondsToSamples(length));
    Rng rng(71);
    Svf low, high;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double x = t / length;
        // Pitch rises as the object passes, then falls away.
        const double centre = 500.0 + 2200.0 * std::sin(kPi * std::pow(x, 0.8));
        low.set(centre, 1.3);
        high.set(centre * 2.0, 1.6);
        // Both filters receive the same noise sample, so the upper band tracks the lower one and
        // they are heard as one moving object.
        const double n = rng.bipolar();
        // x stays below 1, which keeps the sine non-negative; a negative base with the power 2.5
        // would give NaN.
        const double env = std::pow(std::sin(kPi * std::pow(x, 0.75)), 2.5);
        out[i] = static_cast<float>(env * (low.bandpass(n) + 0.4 * high.bandpass(n)));
    }
    return out;
}

Mono stone() {
    // Each row holds frequency in Hz, level and decay time in seconds. The frequencies are not
    // multiples of one another, so the hit has no clear pitch, and the 190 Hz row adds weight.
    const double modes[][3] = {{620, 1.0, 0.045}, {1050, 0.6, 0.028}, {1710, 0.35, 0.016}, {2480, 0.2, 0.01}, {190, 0.6, 0.03}};
    Mono out(secondsToSamples(0.26));
    for (const auto& m : modes) {
        const double w = kTwoPi * m[0] / kSampleRate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] += static_cast<float>(m[1] * std::exp(-timeOf(i) / m[2]) * std::sin(w * i) * rise(timeOf(i), 0.0006));
        }
    }
    Rng rng(81);
    Svf bp;
    bp.set(2000.0, 0.9);
    for (std::size_t i = 0; i < secondsToSamples(0.008); ++i) {
        out[i] += static_cast<float>(0.8 * bp.bandpass(rng.bipolar()) * std::exp(-timeOf(i) / 0.0015));
    }
    return out;
}

Mono door() {
    // Creak: stick-slip pulses whose rate wanders, ringing wooden body
    // modes; then the door bumps to a stop.
    const double creakEnd = 0.8;
    Mono out(secondsToSamples(1.15));
    Rng rng(91);
    // All three resonators are fed the same pulses, and their state carries over between pulses so
    // the wood keeps ringing.
    Resonator body[3];
    body[0].set(620.0, 70.0);
    body[1].set(1350.0, 110.0);
    body[2].set(2300.0, 180.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < secondsToSamples(creakEnd); ++i) {
        const double t = timeOf(i);
        const double x = t / creakEnd;
        // The rate stays positive throughout: even at the ends, where the arch is zero, 38 - 12
        // leaves 26 pulses a second.
        const double rate = 38.0 + 60.0 * std::sin(kPi * x) + 12.0 * std::sin(kTwoPi * 3.0 * t);
        phase += rate * (1.0 + 0.15 * rng.bipolar()) / kSampleRate;
        double pulse = 0.0;
        // Subtracting once is enough because a step is at most 110 * 1.15 / 44100, about 0.003
        // cycles. Keeping the remainder avoids drift in the pulse rate.
        if (phase >= 1.0) {
            phase -= 1.0;
            pulse = 1.0 + 0.3 * rng.bipolar();
        }
        const double env = std::pow(std::sin(kPi * x), 0.8) * (0.7 + 0.3 * std::sin(kTwoPi * 5.0 * t));
        const double excite = pulse * env;
        const double s = body[0].process(excite) * 0.9 - body[1].process(excite) * 0.6 + body[2].process(excite) * 0.35;
        out[i] = static_cast<float>(s * 3.0);
    }
    // The creak stops at 0.8 s, leaving a short silence before the bump. The 0.28 s knocks then
    // end at 1.14 s, just inside the 1.15 s buffer.
    const std::size_t bump = secondsToSamples(0.86);
    Mono knock = glide(
        0.28, [](double t) { return 150.0 + 80.0 * std::exp(-t / 0.02); },
        [](double t) { return std::exp(-t / 0.06) * rise(t, 0.001); });
    Mono tok = glide(
        0.28, [](double) { return 420.0; }, [](double t) { return 0.5 * std::exp(-t / 0.03) * rise(t, 0.001); });
    mixInto(out, bump, knock, 0.8);
    mixInto(out, bump, tok, 0.8);
    OnePole lp;
    lp.set(900.0);
    for (std::size_t i = 0; i < secondsToSamples(0.01); ++i) {
        out[bump + i] += static_cast<float>(0.6 * lp.process(rng.bipolar()) * std::exp(-timeOf(i) / 0.003));
    }
    return out;
}

// ---------------------------------------------------------------- jingle

Mono jingleWin() {
    // "Ta-da-da-DAAA" in C major: pickup notes, then a ringing chord with
    // a sparkle running up and a small cymbal swell.
    const double length = 2.0;
    // One extra second lets notes and reverb run past the two-second mark; the surplus is cut off
    // at the end.
    Mono out(secondsToSamples(length + 1.0));
    Rng rng(101);
    const double hit = 0.36;
    const int pickup[] = {67, 72, 76};  // G4 C5 E5
    for (int k = 0; k < 3; ++k) {
        // Pickup notes fall at 0, 0.12 and 0.24 s, so the chord at 0.36 s continues the same beat.
        const std::size_t when = secondsToSamples(0.12 * k);
        // The array is transposed up an octave here: 67 + 12 = 79 sounds as G5.
        mixInto(out, when, marimba(midiToHz(pickup[k] + 12), 0.85), 0.6);
        mixInto(out, when, shaker(0.5, rng), 0.25);
    }
    const std::size_t h = secondsToSamples(hit);
    mixInto(out, h, marimba(midiToHz(84), 1.0), 0.7);  // C6 lead
    mixInto(out, h, glock(midiToHz(96), 0.8), 0.35);
    const int chord[] = {60, 64, 67, 72, 76};
    for (int k = 0; k < 5; ++k) {
        // Starting the strings 18 ms apart gives a quick strum, the top note 72 ms after the
        // lowest.
        mixInto(out, h + secondsToSamples(0.018 * k), pluck(midiToHz(chord[k]), 0.8, 1.4, 0.6, 1.6, rng), 0.3);
        // A pad lasts gate plus seven release times, 1.1 + 4.9 = 6 s here, far beyond the buffer,
        // so the loop below has to stop at out.size().
        Stereo p = pad(midiToHz(chord[k]), 1.0, 1.1, 1800.0, rng);
        for (std::size_t i = 0; i < p.size() && h + i < out.size(); ++i) { out[h + i] += 0.09f * (p.left[i] + p.right[i]); }
    }
    mixInto(out, h, bass(midiToHz(48), 1.0, 1.0), 0.5);
    mixInto(out, h, kick(0.9), 0.6);
    const int sparkle[] = {91, 96, 100, 103, 108};
    for (int k = 0; k < 5; ++k) { mixInto(out, h + secondsToSamples(0.22 + 0.06 * k), glock(midiToHz(sparkle[k]), 0.6), 0.2); }
    Svf hp;
    hp.set(6000.0, 0.7);
    for (std::size_t i = h; i < out.size(); ++i) {
        const double t = timeOf(i - h);
        out[i] += static_cast<float>(0.1 * hp.highpass(rng.bipolar()) * rise(t, 0.01) * std::exp(-t / 0.5));
    }
    // No extra tail is requested because `out` already carries its spare second.
    Mono wet = withReverb(out, 0.7, 1.6, 0.0);
    wet.resize(secondsToSamples(length));
    // Let the chord ring out gently within the two seconds.
    for (std::size_t i = secondsToSamples(1.3); i < wet.size(); ++i) {
        // x runs from 0 to just under 1, so the cosine stays non-negative as the 1.5 power
        // requires.
        const double x = (timeOf(i) - 1.3) / (length - 1.3);
        wet[i] *= static_cast<float>(std::pow(std::cos(kPi * 0.5 * x), 1.5));
    }
    return wet;
}

// One table row. `render` is a plain function pointer without arguments, so any setting of a sound
// has to live inside its function.
struct Effect {
    const char* name;
    const char* purpose;
    Mono (*render)();
    double peakDb;
    bool loops;  // keep the exact length and the seam untouched
    bool trim;   // cut the inaudible end of the tail
};

// Names are lookup keys and must be unique, since the first match wins. The peak levels set the
// loudness of the sounds against each other. The jingle is not trimmed, so it keeps its two
// seconds, but it still gets the edge fades.
const Effect kEffects[] = {
    {"click", "UI button press", click, -6.0, false, true},
    {"choice_level", "level cell pressed", choiceLevel, -4.0, false, true},
    {"tick", "correct answer", tick, -3.0, false, true},
    {"fail", "wrong answer", fail, -7.0, false, true},
    {"draw_loop", "drawing stroke (loops seamlessly)", drawLoop, -10.0, true, false},
    {"page_turn", "page turn / panel change", pageTurn, -5.0, false, true},
    {"hint", "hint shown", hint, -4.0, false, true},
    {"explosion", "bomb explodes", explosion, -1.5, false, true},
    {"pickup", "item picked up", pickup, -8.0, false, true},
    {"drop", "item dropped or placed", drop, -4.0, false, true},
    {"pop", "object popped / removed", pop, -5.0, false, true},
    {"whoosh", "object slides away", whoosh, -6.0, false, true},
    {"stone", "stone hit", stone, -4.0, false, true},
    {"door", "door opens", door, -4.0, false, true},
    {"jingle_win", "level won fanfare (2 s)", jingleWin, -3.0, false, false},
};

}  // namespace

// Returns the entries in table order without rendering anything.
std::vector<EffectInfo> effectList() {
    std::vector<EffectInfo> list;
    for (const Effect& e : kEffects) list.push_back({e.name, e.purpose});
    return list;
}

Mono renderEffect(const std::string& name) {
    for (const Effect& e : kEffects) {
        if (name != e.name) continue;
        Mono out = e.render();
        // The threshold is a thousandth of the sound's own peak, 60 dB down, so the cut does not
        // depend on how loud the raw render is.
        if (e.trim) trimSilence(out, peakOf(out) * 1e-3, 0.01);
        if (!e.loops) {
            // The order matters: the fades must shape the final ends, so trimming comes first, and
            // an offset correction after them would lift the faded edges off zero. Loops skip both
            // steps because either edge fade would be heard as a dip at each repeat.
            removeDc(out);
            fadeEdges(out, 0.0005, 0.012);
        }
        // Comes last since the steps above can change the peak.
        normalisePeak(out, e.peakDb);
        return out;
    }
    return Mono();
}

}  // namespace soundgen
