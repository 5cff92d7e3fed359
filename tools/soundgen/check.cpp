#include "check.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>

#include "audio_io.hpp"

namespace soundgen {
namespace {

double toDb(double v) { return v > 1e-9 ? 20.0 * std::log10(v) : -180.0; }

void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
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

// Energy-weighted spectral centroid: a rough "brightness" figure.
double spectralCentroid(const Mono& x, int rate) {
  constexpr std::size_t kSize = 2048;
  if (x.size() < kSize) return 0.0;
  double weighted = 0.0, total = 0.0;
  std::vector<std::complex<double>> frame(kSize);
  for (std::size_t start = 0; start + kSize <= x.size(); start += kSize / 2) {
    for (std::size_t i = 0; i < kSize; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / kSize);
      frame[i] = x[start + i] * hann;
    }
    fft(frame);
    for (std::size_t k = 1; k < kSize / 2; ++k) {
      const double power = std::norm(frame[k]);
      weighted += power * static_cast<double>(k) * rate / kSize;
      total += power;
    }
  }
  return total > 0.0 ? weighted / total : 0.0;
}

double rmsOf(const Mono& x, std::size_t from, std::size_t count) {
  double sum = 0.0;
  count = std::min(count, x.size() - std::min(from, x.size()));
  for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(x[i]) * x[i];
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

}  // namespace

int checkDirectory(const std::string& dir, const std::vector<ExpectedFile>& files) {
  int problems = 0;
  std::uintmax_t totalBytes = 0;
  std::printf("%-18s %5s %3s %7s %7s %7s %8s %9s  %s\n", "file", "kB", "ch", "secs", "peak", "rms",
              "centroid", "edge/seam", "verdict");
  for (const ExpectedFile& expected : files) {
    const std::string path = dir + "/" + expected.file;
    Audio audio;
    const std::string error = readAudio(path, audio);
    if (!error.empty()) {
      std::printf("%-18s error: %s\n", expected.file.c_str(), error.c_str());
      ++problems;
      continue;
    }
    const std::uintmax_t bytes = std::filesystem::file_size(path);
    totalBytes += bytes;
    const std::size_t n = audio.frames();
    double peak = 0.0, sumSquares = 0.0, first = 0.0, last = 0.0, seam = 0.0;
    std::size_t clipped = 0;
    std::vector<double> steps;
    Mono mono(n, 0.0f);
    for (const Mono& ch : audio.channels) {
      for (std::size_t i = 0; i < n; ++i) {
        const double s = ch[i];
        peak = std::max(peak, std::abs(s));
        sumSquares += s * s;
        if (std::abs(s) >= 0.999) ++clipped;
        mono[i] += static_cast<float>(s / audio.channels.size());
        if (i > 0) steps.push_back(std::abs(s - ch[i - 1]));
      }
      if (n > 0) {
        first = std::max(first, static_cast<double>(std::abs(ch.front())));
        last = std::max(last, static_cast<double>(std::abs(ch.back())));
        seam = std::max(seam, static_cast<double>(std::abs(ch.back() - ch.front())));
      }
    }
    const double rms = n ? std::sqrt(sumSquares / static_cast<double>(n * audio.channels.size())) : 0.0;
    std::string verdict;
    auto flag = [&verdict](const std::string& why) { verdict += (verdict.empty() ? "" : "; ") + why; };
    if (audio.sampleRate != kSampleRate) flag("sample rate " + std::to_string(audio.sampleRate));
    if (n == 0) flag("empty");
    if (clipped > 0 || peak > dbToGain(-0.1)) flag("clips");
    char edge[32];
    if (expected.loops) {
      // A seam is smooth when the jump from last to first sample is no
      // bigger than the ordinary sample-to-sample steps inside the file,
      // and the level on both sides matches.
      std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 0.999), steps.end());
      const double typical = steps.empty() ? 0.0 : steps[static_cast<std::size_t>(steps.size() * 0.999)];
      const std::size_t window = secondsToSamples(0.05);
      const double levelJump = std::abs(toDb(rmsOf(mono, n - std::min(n, window), window)) -
                                        toDb(rmsOf(mono, 0, window)));
      std::snprintf(edge, sizeof edge, "%.3f/%.3f", seam, typical);
      if (seam > typical + 1e-4) flag("seam jump");
      if (levelJump > 6.0) flag("level changes across seam");
    } else {
      std::snprintf(edge, sizeof edge, "%.4f", std::max(first, last));
      if (std::max(first, last) > 0.003) flag("starts or ends off zero (click)");
    }
    if (verdict.empty()) verdict = "ok";
    else ++problems;
    std::printf("%-18s %5.0f %3zu %7.3f %7.1f %7.1f %8.0f %9s  %s\n", expected.file.c_str(), bytes / 1024.0,
                audio.channels.size(), static_cast<double>(n) / audio.sampleRate, toDb(peak), toDb(rms),
                spectralCentroid(mono, audio.sampleRate), edge, verdict.c_str());
  }
  std::printf("total %.0f kB in %zu files, %d with problems\n", totalBytes / 1024.0, files.size(), problems);
  return problems;
}

}  // namespace soundgen
