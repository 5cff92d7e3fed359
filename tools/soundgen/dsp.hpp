// Small DSP toolkit for the sound generator: buffers, a seeded random
// source, oscillators, envelopes, filters and time-based effects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Mono = std::vector<float>;

struct Stereo {
    Mono left;
    Mono right;
    explicit Stereo(std::size_t frames = 0) : left(frames), right(frames) {}
    std::size_t size() const { return left.size(); }
    void resize(std::size_t frames) {
        left.resize(frames);
        right.resize(frames);
    }
};

std::size_t secondsToSamples(double seconds);
double midiToHz(double midi);
double dbToGain(double db);

// xorshift64* : fixed seeds make every run write identical files.
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint64_t next();
    double uniform();  // [0, 1)
    double bipolar();  // [-1, 1)

private:
    std::uint64_t state_;
};

// Band-limited oscillator phase helpers (phase in cycles, 0..1).
double polyBlep(double phase, double phaseIncrement);
double sawBlep(double phase, double phaseIncrement);
double triangle(double phase);

// Topology-preserving state-variable filter: stays stable while its cutoff
// is swept every sample, which most of the effects rely on.
class Svf {
public:
    struct Out {
        double low;
        double band;
        double high;
    };
    void set(double cutoffHz, double q);
    Out process(double x);
    double lowpass(double x) { return process(x).low; }
    double bandpass(double x) { return process(x).band; }
    double highpass(double x) { return process(x).high; }
    void reset() { ic1_ = ic2_ = 0.0; }

private:
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, k_ = 1.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole low-pass used for smoothing and gentle tone control.
class OnePole {
public:
    void set(double cutoffHz);
    double process(double x);
    void reset(double value = 0.0) { y_ = value; }

private:
    double a_ = 1.0;
    double y_ = 0.0;
};

// Two-pole resonator with unity gain at DC (formant filter stage).
class Resonator {
public:
    void set(double freqHz, double bandwidthHz);
    double process(double x);

private:
    double a_ = 1.0, b_ = 0.0, c_ = 0.0;
    double y1_ = 0.0, y2_ = 0.0;
};

// Raised-cosine attack, exponential decay towards sustain, exponential
// release after the gate closes. Smooth everywhere, so no clicks.
struct Adsr {
    double attack = 0.005;
    double decay = 0.2;
    double sustain = 0.7;
    double release = 0.2;
    double at(double t, double gate) const;
    double length(double gate) const { return gate + release * 7.0; }
};

// Stereo reverb in the classic comb + all-pass layout, with a damping
// filter in each comb so the tail stays soft.
class Reverb {
public:
    Reverb(double roomSize, double damping, double width);
    void process(const Stereo& in, Stereo& out, double wet);

private:
    struct Comb {
        std::vector<float> buf;
        std::size_t pos = 0;
        double store = 0.0;
    };
    struct AllPass {
        std::vector<float> buf;
        std::size_t pos = 0;
    };
    double feedback_;
    double damp_;
    double width_;
    std::vector<Comb> combs_[2];
    std::vector<AllPass> allpasses_[2];
};

// Ping-pong delay with a low-pass in the feedback path.
void pingPongDelay(const Stereo& in, Stereo& out, std::size_t delaySamples, double feedback, double toneHz, double wet);

// Equal-power pan: pan in [-1, 1].
void addPanned(Stereo& dst, std::size_t offset, const Mono& src, double gain, double pan);
void mixInto(Mono& dst, std::size_t offset, const Mono& src, double gain);

// Wraps everything past `loopLength` back onto the start, so reverb and
// release tails of the end continue seamlessly into the beginning.
void foldTail(Mono& buffer, std::size_t loopLength);
void foldTail(Stereo& buffer, std::size_t loopLength);

// Look-ahead peak limiter for a loop: treats the buffer as circular so the
// gain curve is continuous across the seam. Pulls the peaks down until the
// peak-to-RMS ratio is at most `maxCrestDb`, by no more than
// `maxReductionDb`.
void limitLoop(Stereo& buffer, double maxCrestDb, double maxReductionDb);

double peakOf(const Mono& buffer);
double peakOf(const Stereo& buffer);
void scale(Mono& buffer, double gain);
void scale(Stereo& buffer, double gain);
void normalisePeak(Mono& buffer, double peakDb);
void normalisePeak(Stereo& buffer, double peakDb);
void fadeEdges(Mono& buffer, double fadeInSeconds, double fadeOutSeconds);
void trimSilence(Mono& buffer, double threshold, double keepSeconds);
void removeDc(Mono& buffer);

}  // namespace soundgen
