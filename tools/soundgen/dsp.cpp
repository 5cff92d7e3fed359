/*
 * Supplies the signal-processing parts for sound synthesis: unit conversions, seeded noise,
 * oscillator shapes, filters, an envelope, echo effects and buffer tools. Oscillators and the
 * envelope are pure functions of phase or time, while the generator, filters and reverb carry
 * state from one call to the next, so samples must pass through them in order. Effects and mixers
 * add into a destination the caller has already sized and never lengthen it. Loop material needs
 * its overhang folded back by foldTail before limitLoop, which treats the buffer as a circle.
 */
#include "dsp.hpp"

#include <algorithm>
#include <cmath>

namespace soundgen {

std::size_t secondsToSamples(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

// Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880. Fractions are allowed for
// detuning.
double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Amplitude gain, not power: -6 dB is about 0.501 and 20 dB is 10.
double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// ---------------------------------------------------------------- Rng

Rng::Rng(std::uint64_t seed) {
    // splitmix64 spreads small seeds over the whole state.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The state must not be zero, because the xorshift steps in next() would then return zero
    // forever. Setting the lowest bit rules that out.
    state_ = (z ^ (z >> 31)) | 1ull;
}

// An xorshift64* step: the shifts advance the state, and the multiplication scrambles only the
// returned value. The same seed gives the same sequence.
std::uint64_t Rng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 2685821657736338717ull;
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result is at
// least 0 and below 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::bipolar() { return uniform() * 2.0 - 1.0; }

// ---------------------------------------------------------------- oscillators

double polyBlep(double t, double dt) {
    // Just after the wrap the correction rises from -1 to 0 over one phase step dt; just before
    // it, the branch below rises from 0 to 1. Elsewhere it is zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Subtracting the correction rounds off the jump, which would otherwise alias. At phase 0 the raw
// value -1 becomes 0, and just before the wrap +1 also nears 0. Phase must stay within 0 to 1.
double sawBlep(double phase, double dt) { return 2.0 * phase - 1.0 - polyBlep(phase, dt); }

// Runs from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then back. It has no jump, so it gets no
// correction.
double triangle(double phase) { return 1.0 - 4.0 * std::abs(phase - 0.5); }

// ---------------------------------------------------------------- filters

void Svf::set(double cutoffHz, double q) {
    // tan() grows without limit towards half the sample rate, so the cutoff stops at 0.45 of it.
    // Only coefficients change here, so a filter can be retuned mid-sound without losing its
    // state.
    cutoffHz = std::clamp(cutoffHz, 10.0, kSampleRate * 0.45);
    const double g = std::tan(kPi * cutoffHz / kSampleRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

// Solves the state-variable filter for one sample and returns the low-pass, band-pass and
// high-pass outputs in that order. Both integrator states are updated from v1 and v2, so call it
// once per sample.
Svf::Out Svf::process(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
}

// The coefficient is the share of the remaining distance covered per sample. It stays between 0
// and 1, so the output can't overshoot a steady input.
void OnePole::set(double cutoffHz) { a_ = 1.0 - std::exp(-kTwoPi * std::clamp(cutoffHz, 1.0, kSampleRate * 0.49) / kSampleRate); }

double OnePole::process(double x) {
    y_ += a_ * (x - y_);
    return y_;
}

void Resonator::set(double freqHz, double bandwidthHz) {
    const double t = 1.0 / kSampleRate;
    // The pole radius: a wider bandwidth makes it smaller, so the ringing dies sooner.
    const double r = std::exp(-kPi * bandwidthHz * t);
    c_ = -r * r;
    b_ = 2.0 * r * std::cos(kTwoPi * freqHz * t);
    // This gain makes a constant input come out unchanged, since a / (1 - b - c) is 1.
    a_ = 1.0 - b_ - c_;
}

double Resonator::process(double x) {
    const double y = a_ * x + b_ * y1_ + c_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// ---------------------------------------------------------------- envelope

double Adsr::at(double t, double gate) const {
    if (t <= 0.0) return 0.0;
    auto held = [this](double u) {
        // With a zero attack this branch is never taken, so there is no division by zero and the
        // sound starts at full level.
        if (u < attack) return 0.5 - 0.5 * std::cos(kPi * u / attack);
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < gate) return held(t);
    // The release starts from the level held at the gate, even mid-attack: a gate at half the
    // attack time starts it from 0.5. With release 0.1 the envelope reaches zero 0.7 s after the
    // gate.
    const double x = (t - gate) / release;
    if (x >= 7.0) return 0.0;
    // Shifted exponential that lands exactly on zero at 7 time constants.
    const double floor = std::exp(-7.0);
    return held(gate) * (std::exp(-x) - floor) / (1.0 - floor);
}

// ---------------------------------------------------------------- reverb

Reverb::Reverb(double roomSize, double damping, double width)
    : feedback_(0.7 + 0.28 * roomSize), damp_(0.4 * damping), width_(width) {
    // The unequal delay lengths keep the echoes from lining up into one audible pitch.
    static constexpr int kComb[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllPass[] = {556, 441, 341, 225};
    constexpr int kSpread = 23;
    for (int ch = 0; ch < 2; ++ch) {
        // The right channel's lines are 23 samples longer, 1139 against 1116 for the first, so the
        // two sides differ even though both get the same mono input.
        for (int len : kComb) combs_[ch].push_back({std::vector<float>(len + ch * kSpread, 0.0f), 0, 0.0});
        for (int len : kAllPass) allpasses_[ch].push_back({std::vector<float>(len + ch * kSpread, 0.0f), 0});
    }
}

// Adds only the wet signal to out. The tail sounds only as far as the shorter buffer reaches, so
// in needs trailing silence for it to ring out.
void Reverb::process(const Stereo& in, Stereo& out, double wet) {
    // Width 1 keeps each side's reverb on its own side; width 0 gives both sides half of each,
    // which is mono.
    const double wet1 = wet * (width_ / 2.0 + 0.5);
    const double wet2 = wet * ((1.0 - width_) / 2.0);
    const std::size_t n = std::min(in.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double input = (in.left[i] + in.right[i]) * 0.015;
        double ch[2] = {0.0, 0.0};
        for (int c = 0; c < 2; ++c) {
            for (Comb& comb : combs_[c]) {
                // The old value is read before its slot is overwritten, which gives a delay of the
                // full buffer length. The low-passed store makes each repeat duller.
                const double y = comb.buf[comb.pos];
                comb.store = y * (1.0 - damp_) + comb.store * damp_;
                comb.buf[comb.pos] = static_cast<float>(input + comb.store * feedback_);
                if (++comb.pos == comb.buf.size()) comb.pos = 0;
                ch[c] += y;
            }
            for (AllPass& ap : allpasses_[c]) {
                const double buffered = ap.buf[ap.pos];
                const double y = -ch[c] + buffered;
                // Must use ch[c] before it is replaced by y, because the next all-pass takes y as
                // its input.
                ap.buf[ap.pos] = static_cast<float>(ch[c] + buffered * 0.5);
                if (++ap.pos == ap.buf.size()) ap.pos = 0;
                ch[c] = y;
            }
        }
        out.left[i] += static_cast<float>(ch[0] * wet1 + ch[1] * wet2);
        out.right[i] += static_cast<float>(ch[1] * wet1 + ch[0] * wet2);
    }
}

void pingPongDelay(const Stereo& in, Stereo& out, std::size_t delaySamples, double feedback, double toneHz, double wet) {
    // With no delay the buffers would be empty and reading them invalid, so out is left as it is.
    if (delaySamples == 0) return;
    std::vector<double> bufL(delaySamples, 0.0), bufR(delaySamples, 0.0);
    OnePole tone;
    tone.set(toneHz);
    std::size_t pos = 0;
    const std::size_t n = std::min(in.size(), out.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double dl = bufL[pos];
        const double dr = bufR[pos];
        const double input = 0.5 * (in.left[i] + in.right[i]);
        // The mono input enters on the left only, and each side feeds the other. With a delay of
        // 100 and feedback 0.5, echoes come left at 100, right at 200 with half the level and left
        // at 300 with a quarter, before the tone filter dulls them.
        bufL[pos] = tone.process(input + dr * feedback);
        bufR[pos] = dl * feedback;
        if (++pos == delaySamples) pos = 0;
        out.left[i] += static_cast<float>(dl * wet);
        out.right[i] += static_cast<float>(dr * wet);
    }
}

// ---------------------------------------------------------------- mixing

void addPanned(Stereo& dst, std::size_t offset, const Mono& src, double gain, double pan) {
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    // An equal-power pan scaled so that the centre has unity gain: 0.707 * 1.414 = 1. Fully to one
    // side, that side gets 1.414 and the other 0.
    const double gl = std::cos(angle) * gain * std::numbers::sqrt2;
    const double gr = std::sin(angle) * gain * std::numbers::sqrt2;
    // This test must come before the unsigned subtraction below, which would wrap round for an
    // offset past the end.
    if (offset >= dst.size()) return;
    const std::size_t n = std::min(src.size(), dst.size() - offset);
    for (std::size_t i = 0; i < n; ++i) {
        dst.left[offset + i] += static_cast<float>(src[i] * gl);
        dst.right[offset + i] += static_cast<float>(src[i] * gr);
    }
}

void mixInto(Mono& dst, std::size_t offset, const Mono& src, double gain) {
    if (offset >= dst.size()) return;
    const std::size_t n = std::min(src.size(), dst.size() - offset);
    for (std::size_t i = 0; i < n; ++i) dst[offset + i] += static_cast<float>(src[i] * gain);
}

void foldTail(Mono& buffer, std::size_t loopLength) {
    if (loopLength == 0) return;
    // Adds the overhang to the start of the loop, so a ringing tail carries on after the seam.
    // With a length of 4, sample 9 lands on sample 1. The resize also pads a shorter buffer with
    // silence.
    for (std::size_t i = loopLength; i < buffer.size(); ++i) buffer[i % loopLength] += buffer[i];
    buffer.resize(loopLength);
}

void foldTail(Stereo& buffer, std::size_t loopLength) {
    foldTail(buffer.left, loopLength);
    foldTail(buffer.right, loopLength);
}

void limitLoop(Stereo& buffer, double maxCrestDb, double maxReductionDb) {
    const std::size_t n = buffer.size();
    if (n == 0) return;
    double sum = 0.0;
    std::vector<double> level(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Takes the louder side, so both channels later get the same gain and the stereo image
        // doesn't shift.
        level[i] = std::max(std::abs(buffer.left[i]), std::abs(buffer.right[i]));
        sum +=
            0.5 * (static_cast<double>(buffer.left[i]) * buffer.left[i] + static_cast<double>(buffer.right[i]) * buffer.right[i]);
    }
    const double rms = std::sqrt(sum / static_cast<double>(n));
    const double peak = *std::max_element(level.begin(), level.end());
    // The crest limit sets the threshold, but the peak is never cut by more than maxReductionDb.
    // With peak 1.0, rms 0.1, a 12 dB crest and a 6 dB reduction, 0.398 is raised to 0.501.
    const double threshold = std::max(std::min(peak, rms * dbToGain(maxCrestDb)), peak * dbToGain(-maxReductionDb));
    // Nothing to limit, which also covers a silent buffer.
    if (threshold >= peak) return;

    const std::size_t window = std::min(n, secondsToSamples(0.005));
    const double release = 1.0 - std::exp(-1.0 / (0.1 * kSampleRate));
    // Gain each sample needs, then the smallest needed over the look-ahead.
    std::vector<double> need(n), ahead(n), held(n);
    for (std::size_t i = 0; i < n; ++i) need[i] = level[i] > threshold ? threshold / level[i] : 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        double m = 1.0;
        for (std::size_t k = 0; k < window; ++k) m = std::min(m, need[(i + k) % n]);
        ahead[i] = m;
    }
    // Slow recovery; two passes round the loop so the start sees the end.
    double g = 1.0;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            // The gain drops at once, because ahead already saw the peak coming, and recovers with
            // a 0.1 s time constant.
            g = std::min(ahead[i], g + (1.0 - g) * release);
            held[i] = g;
        }
    }
    // Averaging over the look-ahead turns steps into ramps and still keeps
    // every peak under the threshold.
    double acc = 0.0;
    for (std::size_t k = 0; k < window; ++k) acc += held[(n - window + k) % n];
    for (std::size_t i = 0; i < n; ++i) {
        // Slides the running sum by one sample, adding the newest gain and dropping the one a full
        // window back, across the seam if needed.
        acc += held[i] - held[(i + n - window) % n];
        const double gain = acc / static_cast<double>(window);
        buffer.left[i] = static_cast<float>(buffer.left[i] * gain);
        buffer.right[i] = static_cast<float>(buffer.right[i] * gain);
    }
}

double peakOf(const Mono& buffer) {
    double peak = 0.0;
    for (float s : buffer) peak = std::max(peak, static_cast<double>(std::abs(s)));
    return peak;
}

double peakOf(const Stereo& buffer) { return std::max(peakOf(buffer.left), peakOf(buffer.right)); }

void scale(Mono& buffer, double gain) {
    for (float& s : buffer) s = static_cast<float>(s * gain);
}

void scale(Stereo& buffer, double gain) {
    scale(buffer.left, gain);
    scale(buffer.right, gain);
}

void normalisePeak(Mono& buffer, double peakDb) {
    const double peak = peakOf(buffer);
    // A silent buffer is left alone, as its zero peak can't be divided by.
    if (peak > 0.0) scale(buffer, dbToGain(peakDb) / peak);
}

void normalisePeak(Stereo& buffer, double peakDb) {
    const double peak = peakOf(buffer);
    if (peak > 0.0) scale(buffer, dbToGain(peakDb) / peak);
}

void fadeEdges(Mono& buffer, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t n = buffer.size();
    const std::size_t fin = std::min(n, secondsToSamples(fadeInSeconds));
    const std::size_t fout = std::min(n, secondsToSamples(fadeOutSeconds));
    for (std::size_t i = 0; i < fin; ++i) {
        // A raised-cosine ramp that makes the first sample exactly zero; four fade samples get 0,
        // 0.146, 0.5 and 0.854. In a short buffer the two fades may overlap and multiply.
        buffer[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / fin));
    }
    for (std::size_t i = 0; i < fout; ++i) {
        const double w = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / fout);
        buffer[n - 1 - i] *= static_cast<float>(w);
    }
}

void trimSilence(Mono& buffer, double threshold, double keepSeconds) {
    std::size_t last = 0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        if (std::abs(buffer[i]) > threshold) last = i;
    }
    // With the last loud sample at 599 and 100 to keep, 700 remain. The min stops the buffer from
    // growing. An entirely quiet buffer keeps one sample plus the extra time.
    buffer.resize(std::min(buffer.size(), last + 1 + secondsToSamples(keepSeconds)));
}

void removeDc(Mono& buffer) {
    // Gentle 20 Hz high-pass: removes offset without touching the thump.
    Svf hp;
    // A q of 0.707 gives the flattest response, with no boost around the cutoff.
    hp.set(20.0, 0.707);
    for (float& s : buffer) s = static_cast<float>(hp.highpass(s));
}

}  // namespace soundgen
