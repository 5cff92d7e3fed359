/*
 * Measures each expected sound file, prints a table row for it and counts the files that break a
 * rule. checkDirectory reads a file through readAudio, gathers peak, RMS and edge figures in one
 * pass over the channels, and collects complaints in a verdict string. A mono mix built in the
 * same pass goes to spectrumOf, which uses fft to describe the tone. The spectrum is only printed;
 * it never affects the verdict.
 */
#include "check.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>

#include "audio_io.hpp"

namespace soundgen {
namespace {

// The floor keeps silence away from log10(0): 1e-9 is itself -180 dB, so the scale has no jump
// there.
double toDb(double v) { return v > 1e-9 ? 20.0 * std::log10(v) : -180.0; }

// In-place radix-2 transform, so the length must be a power of two. It first puts the elements in
// bit-reversed order, then combines them in blocks of 2, 4, 8 and so on up to n.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        // Adds one to j with its bits mirrored. For n = 8, j runs 4, 2, 6, 1, 5, 3, 7 while i runs
        // 1 to 7.
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Swapping only when i < j exchanges each pair once; a second swap would undo the first.
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -kTwoPi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

constexpr double kBandEdges[] = {150.0, 600.0, 2500.0, 8000.0};
constexpr int kBands = 5;

struct Spectrum {
    double centroid = 0.0;      // energy-weighted mean frequency: "brightness"
    double bands[kBands] = {};  // share of energy below 150 Hz, to 600, 2.5k, 8k, above
};

// Sums power over Hann-windowed frames that overlap by half. Input shorter than one frame gives
// all zeros, and a tail that fills no frame is left out: 5000 samples give frames at 0, 1024 and
// 2048.
Spectrum spectrumOf(const Mono& x, int rate) {
    constexpr std::size_t kSize = 2048;
    Spectrum result;
    if (x.size() < kSize) return result;
    double weighted = 0.0, total = 0.0;
    std::vector<std::complex<double>> frame(kSize);
    for (std::size_t start = 0; start + kSize <= x.size(); start += kSize / 2) {
        for (std::size_t i = 0; i < kSize; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / kSize);
            frame[i] = x[start + i] * hann;
        }
        fft(frame);
        // Bin 0 is skipped so that a constant offset doesn't count as low-frequency energy.
        for (std::size_t k = 1; k < kSize / 2; ++k) {
            const double power = std::norm(frame[k]);
            // At a rate of 44100, bin 10 is 10 * 44100 / 2048, about 215 Hz, which falls in band
            // 1.
            const double hz = static_cast<double>(k) * rate / kSize;
            weighted += power * hz;
            total += power;
            int band = 0;
            while (band < kBands - 1 && hz >= kBandEdges[band]) ++band;
            result.bands[band] += power;
        }
    }
    if (total > 0.0) {
        result.centroid = weighted / total;
        // Bands become percentages here, so together they add up to about 100.
        for (double& b : result.bands) b = 100.0 * b / total;
    }
    return result;
}

}  // namespace

int checkDirectory(const std::string& dir, const std::vector<ExpectedFile>& files) {
    int problems = 0;
    std::uintmax_t totalBytes = 0;
    std::printf("%-18s %5s %2s %7s %6s %6s %6s %-19s %-13s %s\n", "file", "kB", "ch", "secs", "peak", "rms", "bright",
                "energy% <150..>8k", "edge/seam", "verdict");
    for (const ExpectedFile& expected : files) {
        const std::string path = dir + "/" + expected.file;
        Audio audio;
        const std::string error = readAudio(path, audio);
        if (!error.empty()) {
            std::printf("%-18s error: %s\n", expected.file.c_str(), error.c_str());
            // An unreadable file counts as one problem and adds nothing to the byte total.
            ++problems;
            continue;
        }
        const std::uintmax_t bytes = std::filesystem::file_size(path);
        totalBytes += bytes;
        const std::size_t n = audio.frames();
        double peak = 0.0, sumSquares = 0.0, first = 0.0, last = 0.0, seam = 0.0;
        std::size_t clipped = 0;
        Mono mono(n, 0.0f);
        for (const Mono& ch : audio.channels) {
            for (std::size_t i = 0; i < n; ++i) {
                const double s = ch[i];
                peak = std::max(peak, std::abs(s));
                sumSquares += s * s;
                if (std::abs(s) >= 0.999) ++clipped;
                // The mix is an average, so it can't exceed the loudest channel.
                mono[i] += static_cast<float>(s / audio.channels.size());
            }
            if (n > 0) {
                first = std::max(first, static_cast<double>(std::abs(ch.front())));
                last = std::max(last, static_cast<double>(std::abs(ch.back())));
                // The seam is taken per channel, because a jump in one channel could cancel out in
                // the mono mix.
                seam = std::max(seam, static_cast<double>(std::abs(ch.back() - ch.front())));
            }
        }
        const double rms = n ? std::sqrt(sumSquares / static_cast<double>(n * audio.channels.size())) : 0.0;
        std::string verdict;
        auto flag = [&verdict](const std::string& why) { verdict += (verdict.empty() ? "" : "; ") + why; };
        if (audio.sampleRate != kSampleRate) flag("sample rate " + std::to_string(audio.sampleRate));
        if (n == 0) flag("empty");
        // -0.1 dB is a gain of about 0.989, so a file is flagged slightly before full scale.
        if (clipped > 0 || peak > dbToGain(-0.1)) flag("clips");
        char edge[32];
        if (expected.loops) {
            // A seam is smooth when the jump from the last sample to the first is
            // no bigger than the ordinary steps just either side of it: a cut-off
            // tone shows up as a jump far above its own smooth neighbourhood.
            const std::size_t window = std::min(n / 2, secondsToSamples(0.005));
            double local = 0.0;
            for (const Mono& ch : audio.channels) {
                // Looks at neighbouring pairs at the head and the tail. Capping the window at half
                // the length keeps n - i - 1 from going below zero in short files.
                for (std::size_t i = 1; i < window; ++i) {
                    local = std::max(local, static_cast<double>(std::abs(ch[i] - ch[i - 1])));
                    local = std::max(local, static_cast<double>(std::abs(ch[n - i] - ch[n - i - 1])));
                }
            }
            std::snprintf(edge, sizeof edge, "%.3f/%.3f", seam, local);
            // With a largest local step of 0.02 the limit is 1.25 * 0.02 + 0.001 = 0.026. The
            // small constant leaves room where the neighbourhood is almost flat.
            if (seam > 1.25 * local + 1e-3) flag("seam jump");
        } else {
            std::snprintf(edge, sizeof edge, "%.4f", std::max(first, last));
            // A one-shot sound should begin and end near zero, as a sudden step there is heard as
            // a click.
            if (std::max(first, last) > 0.003) flag("starts or ends off zero (click)");
        }
        // A file counts once however many complaints its verdict holds.
        if (verdict.empty()) verdict = "ok";
        else ++problems;
        const Spectrum spectrum = spectrumOf(mono, audio.sampleRate);
        char bands[64];
        std::snprintf(bands, sizeof bands, "%3.0f %3.0f %3.0f %3.0f %3.0f", spectrum.bands[0], spectrum.bands[1],
                      spectrum.bands[2], spectrum.bands[3], spectrum.bands[4]);
        std::printf("%-18s %5.0f %2zu %7.3f %6.1f %6.1f %6.0f %-19s %-13s %s\n", expected.file.c_str(), bytes / 1024.0,
                    audio.channels.size(), static_cast<double>(n) / audio.sampleRate, toDb(peak), toDb(rms), spectrum.centroid,
                    bands, edge, verdict.c_str());
    }
    std::printf("total %.0f kB in %zu files, %d with problems\n", totalBytes / 1024.0, files.size(), problems);
    return problems;
}

}  // namespace soundgen
