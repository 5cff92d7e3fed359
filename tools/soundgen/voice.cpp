/*
 * Turns short tables of timed pitch and formant targets into spoken exclamations. A lookup by name
 * picks a table and a noise seed, and the synthesis loop then asks for interpolated targets at
 * each sample, builds a voiced pulse plus breath noise, and filters the mix. The raw result is
 * cleaned of offset, faded and levelled before it is returned. Filter states, pitch phase and the
 * random generator live only for one call, so the renders don't affect each other.
 */
#include "voice.hpp"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

// One point of a vocal-tract trajectory; values glide between points.
struct Frame {
    double t;           // seconds
    // Must stay above zero even where the voice is silent, because pitch glides by the ratio of
    // neighbouring points.
    double f0;          // pitch, Hz
    double f1, f2, f3;  // formants of an adult tract, Hz (scaled later)
    double voicing;     // 0..1
    double breath;      // aspiration noise, 0..1
    double nasal;       // 0..1, blends in the nasal murmur of an "n"
};

// Needs at least one frame, with times in ascending order. Times outside the table hold the first
// or last frame.
Frame interpolate(const std::vector<Frame>& frames, double t) {
    if (t <= frames.front().t) return frames.front();
    for (std::size_t k = 1; k < frames.size(); ++k) {
        const Frame& a = frames[k - 1];
        const Frame& b = frames[k];
        if (t > b.t) continue;
        // Earlier passes have ruled out t <= a.t, so a.t < t <= b.t and the divisor is positive.
        double x = (t - a.t) / (b.t - a.t);
        x = x * x * (3.0 - 2.0 * x);  // ease in and out, like articulators do
        auto mix = [x](double p, double q) { return p + (q - p) * x; };
        // Pitch moves geometrically, so equal steps sound like equal intervals, while the rest
        // moves linearly. In yay at t = 0.07, x is 0.5: f0 is sqrt(380 * 420), about 399.5 Hz, and
        // f1 is 360 Hz.
        return {t,
                a.f0 * std::pow(b.f0 / a.f0, x),
                mix(a.f1, b.f1),
                mix(a.f2, b.f2),
                mix(a.f3, b.f3),
                mix(a.voicing, b.voicing),
                mix(a.breath, b.breath),
                mix(a.nasal, b.nasal)};
    }
    return frames.back();
}

// Glottal source (derivative of a KLGLOTT88-style flow pulse) through a
// cascade of five formant resonators, with a parallel nasal branch.
Mono speak(const std::vector<Frame>& frames, double tractScale, std::uint64_t seed) {
    constexpr double kOpenQuotient = 0.6;
    // The extra 50 ms holds the last frame, giving the filters time to ring out once voicing has
    // reached zero.
    const double length = frames.back().t + 0.05;
    Mono out(secondsToSamples(length));
    Rng rng(seed);
    Resonator tract[5];
    Resonator nasalPole, nasalHigh;
    nasalPole.set(270.0 * tractScale, 120.0);
    nasalHigh.set(2100.0 * tractScale, 300.0);
    OnePole tilt;
    tilt.set(4500.0);
    Svf breathHp;
    breathHp.set(900.0, 0.7);
    double phase = 0.0;
    double jitter = 0.0, jitterTarget = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const Frame f = interpolate(frames, t);

        // Pitch with a little vibrato and cycle-to-cycle jitter.
        const double vibrato = 1.0 + 0.018 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.25);
        // Drifts slowly towards the target, which changes once per pitch cycle, so the pitch
        // wanders instead of jumping.
        jitter += (jitterTarget - jitter) * 0.002;
        const double f0 = f.f0 * vibrato * (1.0 + jitter);
        const double dt = f0 / kSampleRate;
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            jitterTarget = rng.bipolar() * 0.01;
        }
        double source = 0.0;
        double flow = 0.0;
        if (phase < kOpenQuotient) {
            const double x = phase / kOpenQuotient;
            // Slope of x^2 - x^3, which is zero at both ends of the open phase, so each full pulse
            // sums to about zero. It ends at -1 when x reaches 1.
            source = 2.0 * x - 3.0 * x * x;
            // The factor 6.75 scales the flow to a peak of 1, reached at x = 2/3.
            flow = 6.75 * (x * x - x * x * x);
        }
        // The pulse snaps shut (a +1 step): smooth it to avoid aliasing.
        double sinceClose = phase - kOpenQuotient;
        // Wraps to a phase within the cycle, so the moment just before closure counts as almost 1:
        // phase 0.5 gives 0.9. The smoothing can then act on both sides of the step.
        if (sinceClose < 0.0) sinceClose += 1.0;
        source += 0.5 * polyBlep(sinceClose, std::min(dt, 0.5));
        source = tilt.process(source);

        const double noise = breathHp.highpass(rng.bipolar());
        // Breath noise swells with the glottal flow but never drops out: its gain is 0.46 * breath
        // with the glottis closed and 0.85 * breath at peak flow.
        const double excitation = f.voicing * source + f.breath * noise * (0.35 + 0.65 * flow) * 0.6 + f.breath * noise * 0.25;

        const double formants[5] = {f.f1, f.f2, f.f3, 3400.0, 4200.0};
        const double bandwidths[5] = {70.0, 95.0, 150.0, 250.0, 320.0};
        double y = excitation;
        for (int k = 0; k < 5; ++k) {
            // Retuned at each sample so that the formants glide. With a scale of 1.22, an f1 of
            // 720 Hz becomes about 878 Hz, while bandwidths widen by only 4.4 percent.
            tract[k].set(formants[k] * tractScale, bandwidths[k] * (0.8 + 0.2 * tractScale));
            y = tract[k].process(y);
        }
        // Fed by the voiced source alone, so breath noise never reaches the nasal branch.
        const double murmur = nasalPole.process(f.voicing * source) + 0.1 * nasalHigh.process(f.voicing * source);
        // At nasal = 1 the oral path is muted, yet its resonators keep running and are already in
        // motion when the vowel returns.
        out[i] = static_cast<float>((1.0 - f.nasal) * y + f.nasal * murmur * 0.6);
    }
    return out;
}

// clang-format off
// Child-sized vocal tract for a cartoon character.
constexpr double kTract = 1.22;

std::vector<Frame> yay() {
  return {
      {0.00, 360, 300, 2200, 2900, 0.0, 0.00, 0},
      {0.04, 380, 300, 2200, 2900, 0.8, 0.02, 0},  // y-
      {0.10, 420, 420, 2050, 2800, 1.0, 0.02, 0},
      {0.18, 500, 700, 1750, 2600, 1.0, 0.03, 0},  // -aa-
      {0.30, 545, 720, 1750, 2600, 1.0, 0.03, 0},
      {0.42, 500, 500, 2000, 2700, 0.9, 0.04, 0},  // -ee
      {0.52, 440, 380, 2250, 2850, 0.5, 0.06, 0},
      {0.60, 400, 360, 2300, 2900, 0.0, 0.02, 0},
  };
}

std::vector<Frame> wooHoo() {
  return {
      {0.00, 320, 300, 620, 2200, 0.0, 0.00, 0},
      {0.04, 330, 300, 620, 2200, 0.8, 0.02, 0},  // w-
      {0.10, 360, 340, 850, 2250, 1.0, 0.02, 0},  // -oo
      {0.20, 385, 340, 880, 2250, 0.9, 0.03, 0},
      {0.26, 375, 340, 880, 2250, 0.0, 0.05, 0},
      {0.29, 420, 360, 900, 2300, 0.0, 0.45, 0},  // h-
      {0.34, 440, 350, 880, 2300, 0.3, 0.35, 0},
      {0.40, 500, 340, 860, 2300, 1.0, 0.05, 0},  // -oo, rising
      {0.55, 630, 340, 860, 2300, 1.0, 0.03, 0},
      {0.70, 600, 360, 900, 2300, 0.9, 0.03, 0},
      {0.82, 540, 380, 950, 2300, 0.0, 0.02, 0},
  };
}

std::vector<Frame> hooray() {
  return {
      {0.00, 330, 360, 900, 2300, 0.0, 0.00, 0},
      {0.02, 330, 360, 900, 2300, 0.0, 0.45, 0},  // h-
      {0.07, 340, 340, 880, 2300, 0.4, 0.30, 0},
      {0.12, 350, 330, 860, 2300, 1.0, 0.04, 0},  // -oo-
      {0.20, 370, 340, 900, 2250, 1.0, 0.03, 0},
      {0.28, 400, 360, 1100, 1650, 0.9, 0.02, 0},  // -r-
      {0.36, 460, 600, 1700, 2500, 1.0, 0.03, 0},  // -ay
      {0.48, 565, 650, 1850, 2600, 1.0, 0.03, 0},
      {0.62, 540, 520, 2050, 2700, 0.95, 0.03, 0},
      {0.74, 480, 400, 2250, 2850, 0.6, 0.05, 0},
      {0.84, 440, 370, 2300, 2900, 0.0, 0.02, 0},
  };
}

// Only this table uses the nasal branch: fully from 0.31 to 0.37 s, with glides in and out on
// either side.
std::vector<Frame> ohNo() {
  return {
      {0.00, 360, 520, 880, 2500, 0.0, 0.00, 0},
      {0.03, 365, 520, 880, 2500, 0.3, 0.25, 0},  // breathy onset
      {0.08, 370, 520, 880, 2500, 1.0, 0.05, 0},  // oh
      {0.20, 350, 440, 800, 2450, 1.0, 0.04, 0},
      {0.27, 335, 380, 760, 2400, 0.8, 0.03, 0},
      {0.31, 330, 280, 1500, 2500, 0.45, 0.00, 1},  // n-
      {0.37, 340, 280, 1500, 2500, 0.45, 0.00, 1},
      {0.42, 345, 500, 900, 2500, 1.0, 0.03, 0},  // -o, sinking
      {0.58, 300, 520, 880, 2450, 1.0, 0.03, 0},
      {0.75, 250, 430, 800, 2400, 0.8, 0.04, 0},
      {0.90, 220, 380, 760, 2400, 0.0, 0.03, 0},
  };
}

// Voicing and breath are both zero from 0.18 to 0.24 s, so pitch and formants move to the second
// vowel without exciting the filters.
std::vector<Frame> uhOh() {
  return {
      {0.00, 400, 640, 1200, 2500, 0.0, 0.00, 0},
      {0.03, 410, 640, 1200, 2500, 1.0, 0.04, 0},  // uh
      {0.14, 430, 650, 1190, 2500, 1.0, 0.03, 0},
      {0.18, 420, 640, 1180, 2500, 0.0, 0.00, 0},  // glottal stop
      {0.24, 320, 520, 880, 2450, 0.0, 0.00, 0},
      {0.27, 320, 520, 880, 2450, 1.0, 0.03, 0},  // oh, falling
      {0.45, 280, 460, 820, 2400, 1.0, 0.03, 0},
      {0.60, 240, 400, 770, 2400, 0.7, 0.04, 0},
      {0.72, 220, 370, 750, 2400, 0.0, 0.03, 0},
  };
}

// clang-format on

struct Voice {
    const char* name;
    const char* words;
    std::vector<Frame> (*frames)();
};

// The position in this table also sets the random seed, so reordering entries changes how they
// sound. Append new ones at the end.
const Voice kVoices[] = {
    {"voice_win_1", "Yay!", yay},     {"voice_win_2", "Woo-hoo!", wooHoo}, {"voice_win_3", "Hooray!", hooray},
    {"voice_lose_1", "Oh no!", ohNo}, {"voice_lose_2", "Uh-oh", uhOh},
};

}  // namespace

std::vector<VoiceInfo> voiceList() {
    std::vector<VoiceInfo> list;
    for (const Voice& v : kVoices) list.push_back({v.name, v.words});
    return list;
}

// Returns an empty buffer for an unknown name. The same name gives the same noise and jitter each
// time, since the seed is 500 plus the table index.
Mono renderVoice(const std::string& name) {
    for (std::size_t k = 0; k < std::size(kVoices); ++k) {
        if (name != kVoices[k].name) continue;
        Mono out = speak(kVoices[k].frames(), kTract, 500 + k);
        // The offset goes first, since removing it after the fade would lift the faded ends off
        // zero. Levelling comes last because both earlier steps can change the peak.
        removeDc(out);
        fadeEdges(out, 0.003, 0.02);
        normalisePeak(out, -3.0);
        return out;
    }
    return Mono();
}

}  // namespace soundgen
