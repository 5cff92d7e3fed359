#pragma once
// Sound decoded into the mixer's one format: 16-bit stereo at 44.1 kHz,
// interleaved. Every clip is converted to it once, so mixing never converts.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fr::audio {

constexpr int kRate = 44100;
constexpr int kOutChannels = 2;
constexpr std::size_t kFrameBytes = sizeof(std::int16_t) * kOutChannels;

struct Pcm {
    std::vector<std::int16_t> samples;  // left, right, left, right ...
    std::size_t frames() const { return samples.size() / kOutChannels; }
    std::size_t bytes() const { return samples.size() * sizeof(std::int16_t); }
};

}  // namespace fr::audio
