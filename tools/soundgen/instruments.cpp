/*
 * Renders single notes and drum hits into new buffers. Struck bars sum decaying sines through
 * modal(), the keyboard sounds use phase modulation, pluck() runs a tuned feedback delay, and the
 * rest shape noise, sines or sawtooths. Every mono instrument ends in finish(), which fades the
 * last samples; pad() returns its stereo buffer directly. Functions that take an Rng advance the
 * caller's generator, so the order of calls affects the result.
 */
#include "instruments.hpp"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

// 0.42 * 44100 is 18522 Hz, somewhat below the 22050 Hz limit. Partials above it are dropped, as
// near or past the limit they would be inaudible or fold back as false tones.
constexpr double kNyquistGuard = kSampleRate * 0.42;

double raisedCosine(double t, double length) {
    if (t >= length) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * t / length);
}

// Fade the very end so a note never stops on a non-zero sample.
Mono finish(Mono buffer) {
    // The fade takes 20 ms but at most a fifth of the buffer, so sounds shorter than 0.1 s are not
    // swallowed by it.
    fadeEdges(buffer, 0.0, std::min(0.02, buffer.size() * 0.2 / kSampleRate));
    return buffer;
}

// A partial: frequency as a multiple of the note, level, and the seconds it takes to fall to 1/e.
struct Mode {
    double ratio;
    double amp;
    double tau;
};

// Sums the partials first and applies velocity and attack once to the total, so all partials start
// together. Levels are not normalised: the peak depends on the sum of the amplitudes.
Mono modal(double hz, double velocity, const Mode* modes, int count, double attack, double length) {
    Mono out(secondsToSamples(length));
    for (int m = 0; m < count; ++m) {
        const double f = hz * modes[m].ratio;
        // For a 2100 Hz note, a partial at ratio 9.2 would land at 19320 Hz and is skipped.
        if (f > kNyquistGuard) continue;
        const double w = kTwoPi * f / kSampleRate;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            out[i] += static_cast<float>(modes[m].amp * std::exp(-t / modes[m].tau) * std::sin(w * i));
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] *= static_cast<float>(velocity * raisedCosine(static_cast<double>(i) / kSampleRate, attack));
    }
    return out;
}

}  // namespace

// The contact noise comes from a generator seeded by the pitch, so a repeated note is identical
// and no caller's random sequence is disturbed.
Mono marimba(double hz, double velocity, double brightness) {
    // Low bars ring longer: 0.55 s at 262 Hz, half that two octaves up, held between 0.12 and 1.1
    // s.
    const double tau = std::clamp(0.55 * std::sqrt(262.0 / hz), 0.12, 1.1);
    const Mode modes[] = {
        {1.0, 1.0, tau},
        {3.93, 0.26 * brightness, tau * 0.16},
        {9.2, 0.07 * brightness, tau * 0.05},
    };
    Mono out = modal(hz, velocity, modes, 3, 0.0015, tau * 6.0 + 0.02);
    // Mallet contact: a few milliseconds of dull noise.
    Rng rng(static_cast<std::uint64_t>(hz * 1000.0));
    OnePole lp;
    lp.set(2500.0 * brightness);
    const std::size_t clickLen = std::min(out.size(), secondsToSamples(0.012));
    for (std::size_t i = 0; i < clickLen; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] += static_cast<float>(velocity * 0.12 * brightness * lp.process(rng.bipolar()) * std::exp(-t / 0.002));
    }
    return finish(std::move(out));
}

// Plucked string as a feedback delay: a burst of noise circulates in `line`, and each pass
// averages and weakens it, so the tone starts bright and mellows. The delay length sets the pitch.
Mono pluck(double hz, double velocity, double gate, double brightness, double sustain, Rng& rng) {
    const double period = kSampleRate / hz - 0.5;  // the two-tap average adds half a sample
    // For 441 Hz the period is 99.5 samples and the line has 103 slots. The spare slots keep both
    // samples around the fractional read position from being overwritten before they are read.
    const std::size_t size = static_cast<std::size_t>(period) + 4;
    std::vector<double> line(size, 0.0);
    // Gain for one trip round the loop. A note makes about sustain * hz trips in `sustain`
    // seconds, so the product reaches 0.001, or -60 dB, by then. The damped version gets there in
    // 0.07 s, which fits in the 0.12 s added to the length.
    const double held = std::pow(0.001, 1.0 / (sustain * hz));
    const double damped = std::pow(0.001, 1.0 / (0.07 * hz));
    const double length = std::min(gate, sustain) + 0.12;
    Mono out(secondsToSamples(length));

    // Excitation: one period of low-passed noise, brighter for higher `brightness`.
    OnePole tone;
    tone.set(std::min(hz * (1.5 + 10.0 * brightness), 12000.0));
    const std::size_t exciteLen = static_cast<std::size_t>(period);
    std::vector<double> excite(exciteLen);
    double mean = 0.0;
    for (double& e : excite) {
        e = tone.process(rng.bipolar());
        mean += e;
    }
    // The averaging in the loop does not reduce a constant offset, so any left here would linger
    // under the note.
    mean /= static_cast<double>(std::max<std::size_t>(exciteLen, 1));
    // The tiny start value avoids dividing by zero if the burst is silent.
    double peak = 1e-9;
    for (double& e : excite) {
        e -= mean;
        peak = std::max(peak, std::abs(e));
    }
    // Same loudness whatever the pitch or brightness.
    for (double& e : excite) e /= peak;

    OnePole body;
    body.set(std::min(hz * 8.0, 9000.0));
    std::size_t write = 0;
    double prev = 0.0;
    const std::size_t gateSamples = secondsToSamples(gate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double readPos = static_cast<double>(write) - period;
        while (readPos < 0) readPos += static_cast<double>(size);
        const auto i0 = static_cast<std::size_t>(readPos);
        const double frac = readPos - static_cast<double>(i0);
        // Interpolating between two slots allows fractional periods; whole samples alone would put
        // high notes audibly out of tune.
        const double delayed = line[i0 % size] * (1.0 - frac) + line[(i0 + 1) % size] * frac;
        const double averaged = 0.5 * (delayed + prev);
        prev = delayed;
        // Switching to the stronger loss after the gate acts like a finger laid on the string.
        const double loss = i < gateSamples ? held : damped;
        // The burst enters during the first period only. Since the output is read from the delay,
        // the note is first heard about one period later.
        line[write] = averaged * loss + (i < exciteLen ? excite[i] : 0.0);
        if (++write == size) write = 0;
        out[i] = static_cast<float>(velocity * body.process(averaged));
    }
    fadeEdges(out, 0.001, 0.0);
    return finish(std::move(out));
}

Mono celesta(double hz, double velocity, double gate) {
    const double tau = std::clamp(1.1 * std::pow(440.0 / hz, 0.4), 0.35, 1.8);
    const double release = 0.25;
    // Notes held beyond five decay times are cut short, as little would be left to hear; the rest
    // leaves room for the release.
    Mono out(secondsToSamples(std::min(gate, tau * 5.0) + release * 7.0));
    const double w = kTwoPi * hz / kSampleRate;
    const bool tine = hz * 4.0 < kNyquistGuard;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Modulation depth falls from 1.5 to 0.2, so a bright strike turns into a nearly pure
        // tone.
        const double index = 1.3 * std::exp(-t / 0.12) + 0.2;
        double s = std::sin(w * i + index * std::sin(w * i));
        if (tine) s += 0.22 * std::exp(-t / 0.04) * std::sin(4.0 * w * i);
        double env = raisedCosine(t, 0.002) * std::exp(-t / tau);
        // The release multiplies the running decay and starts at 1, so there is no step when the
        // gate closes.
        if (t > gate) env *= std::exp(-(t - gate) / release);
        out[i] = static_cast<float>(velocity * 0.7 * s * env);
    }
    return finish(std::move(out));
}

Mono glock(double hz, double velocity) {
    // 1.2 s at 880 Hz, shorter for higher bars. The partial ratios below are not whole numbers,
    // which gives the metallic ring.
    const double tau = std::clamp(1.2 * std::pow(880.0 / hz, 0.3), 0.5, 1.6);
    const Mode modes[] = {
        {1.0, 1.0, tau},
        {2.76, 0.3, tau * 0.3},
        {5.40, 0.14, tau * 0.12},
        {8.93, 0.06, tau * 0.05},
    };
    return finish(modal(hz, velocity * 0.8, modes, 4, 0.001, tau * 5.0));
}

Mono epiano(double hz, double velocity, double gate) {
    // Sustain is zero, so a held key still dies away.
    const Adsr env{0.003, 1.4, 0.0, 0.12};
    Mono out(secondsToSamples(env.length(gate)));
    const double w = kTwoPi * hz / kSampleRate;
    const bool bark = hz * 7.0 < kNyquistGuard;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Harder notes are brighter as well as louder: the depth starts at 1.22 for velocity 1 but
        // at 0.72 for velocity 0.
        const double index = (0.6 + 0.5 * velocity) * std::exp(-t / 0.35) + 0.12;
        double s = std::sin(w * i + index * std::sin(w * i));
        if (bark) s += 0.08 * velocity * std::exp(-t / 0.025) * std::sin(7.0 * w * i);
        out[i] = static_cast<float>(velocity * 0.6 * s * env.at(t, gate));
    }
    return finish(std::move(out));
}

// Three detuned sawtooths make the width: one voice on each side and the centre voice in both.
// Random start phases keep chord notes from lining up.
Stereo pad(double hz, double velocity, double gate, double cutoffHz, Rng& rng) {
    const Adsr env{0.45, 1.2, 0.8, 0.7};
    const std::size_t n = secondsToSamples(env.length(gate));
    Stereo out(n);
    constexpr double kDetune[3] = {-0.09, 0.0, 0.085};  // semitones
    double phase[3];
    double inc[3];
    for (int v = 0; v < 3; ++v) {
        phase[v] = rng.uniform();
        inc[v] = hz * std::pow(2.0, kDetune[v] / 12.0) / kSampleRate;
    }
    Svf filterL, filterR;
    const double lfoPhase = rng.uniform() * kTwoPi;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double saw[3];
        for (int v = 0; v < 3; ++v) {
            saw[v] = sawBlep(phase[v], inc[v]);
            phase[v] += inc[v];
            if (phase[v] >= 1.0) phase[v] -= 1.0;
        }
        // Follows the centre voice and bypasses the filters, so the fundamental stays solid at low
        // cutoffs.
        const double sine = std::sin(kTwoPi * phase[1]);
        const double cutoff = cutoffHz * (1.0 + 0.12 * std::sin(kTwoPi * 0.25 * t + lfoPhase));
        // Updating about every 0.7 ms is enough for a 0.25 Hz sweep and saves work. Sample 0 must
        // be included, because it sets the filters before their first use.
        if (i % 32 == 0) {
            filterL.set(cutoff, 0.6);
            filterR.set(cutoff * 1.03, 0.6);
        }
        const double e = env.at(t, gate) * velocity * 0.35;
        out.left[i] = static_cast<float>(e * (filterL.lowpass(saw[0] + 0.5 * saw[1]) + 0.4 * sine));
        out.right[i] = static_cast<float>(e * (filterR.lowpass(saw[2] + 0.5 * saw[1]) + 0.4 * sine));
    }
    return out;
}

Mono bass(double hz, double velocity, double gate) {
    const Adsr env{0.006, 0.45, 0.55, 0.09};
    Mono out(secondsToSamples(env.length(gate)));
    const double w = kTwoPi * hz / kSampleRate;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double overtone = std::exp(-t / 0.12);
        const double s =
            std::sin(w * i) + (0.12 + 0.25 * overtone) * std::sin(2.0 * w * i) + 0.12 * overtone * std::sin(3.0 * w * i);
        // tanh rounds off the summed harmonics before the envelope, so the colour stays the same
        // as the note fades.
        out[i] = static_cast<float>(velocity * 0.8 * std::tanh(1.2 * s) * env.at(t, gate));
    }
    return finish(std::move(out));
}

Mono kick(double velocity) {
    Mono out(secondsToSamples(0.45));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Drops from 135 Hz towards 50 Hz, which gives the beater its thump.
        const double f = 50.0 + 85.0 * std::exp(-t / 0.03);
        phase += kTwoPi * f / kSampleRate;
        out[i] = static_cast<float>(velocity * std::sin(phase) * std::exp(-t / 0.14) * raisedCosine(t, 0.0015));
    }
    return finish(std::move(out));
}

Mono shaker(double velocity, Rng& rng) {
    Mono out(secondsToSamples(0.12));
    Svf hp;
    hp.set(6500.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Swells for 10 ms before decaying, like beads reaching the wall; both halves equal 1
        // where they meet.
        const double env = t < 0.01 ? std::sin(kPi * 0.5 * t / 0.01) : std::exp(-(t - 0.01) / 0.025);
        out[i] = static_cast<float>(velocity * 0.5 * hp.highpass(rng.bipolar()) * env);
    }
    return finish(std::move(out));
}

Mono hat(double velocity, Rng& rng) {
    Mono out(secondsToSamples(0.1));
    Svf hp, bp;
    hp.set(7500.0, 0.7);
    bp.set(10000.0, 1.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double x = hp.highpass(rng.bipolar());
        // The band-pass works on the already high-passed noise and adds a peak around 10 kHz.
        out[i] = static_cast<float>(velocity * 0.45 * (x + bp.bandpass(x)) * std::exp(-t / 0.018) * raisedCosine(t, 0.0005));
    }
    return finish(std::move(out));
}

Mono woodblock(double hz, double velocity, Rng& rng) {
    const Mode modes[] = {{1.0, 1.0, 0.03}, {2.63, 0.35, 0.012}};
    Mono out = modal(hz, velocity * 0.7, modes, 2, 0.0008, 0.15);
    Svf bp;
    bp.set(hz * 1.5, 2.0);
    // Relies on the 0.15 s note being longer than this 6 ms burst.
    for (std::size_t i = 0; i < secondsToSamples(0.006); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] += static_cast<float>(velocity * 0.3 * bp.bandpass(rng.bipolar()) * std::exp(-t / 0.0015));
    }
    return finish(std::move(out));
}

Mono snap(double velocity, Rng& rng) {
    Mono out(secondsToSamples(0.2));
    Svf bp;
    bp.set(2200.0, 1.6);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Two quick slaps then a short body, like fingers meeting the palm.
        double env = std::exp(-t / 0.045);
        // fmod restarts the spike at 0 and 4 ms, giving the two slaps; the body is held to 0.4
        // beneath them until 8 ms.
        if (t < 0.008) env = std::max(env * 0.4, std::exp(-std::fmod(t, 0.004) / 0.0012));
        out[i] = static_cast<float>(velocity * 0.9 * bp.bandpass(rng.bipolar()) * env * raisedCosine(t, 0.0004));
    }
    return finish(std::move(out));
}

}  // namespace soundgen
