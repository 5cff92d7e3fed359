// Reading and writing the two file formats the game ships: 16-bit PCM WAV
// for effects and voices, Ogg Vorbis for music.
#pragma once

#include <string>
#include <vector>

#include "dsp.hpp"

namespace soundgen {

struct Audio {
    int sampleRate = 0;
    std::vector<Mono> channels;
    std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

// Each returns an empty string on success, otherwise a reason.
std::string writeWav(const std::string& path, const Mono& samples);
std::string writeOgg(const std::string& path, const Stereo& samples, double quality, int serial);
std::string readAudio(const std::string& path, Audio& out);

}  // namespace soundgen
