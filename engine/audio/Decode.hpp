#pragma once
// Whole-file decoding into the mixer's format. On failure `error` says why,
// for the caller's one log line.
#include <string>

namespace fr::audio {

struct Pcm;

// A WAV file's length in seconds, read from its header and data size.
bool wavSeconds(const std::string& path, float& seconds, std::string& error);
bool decodeWav(const std::string& path, Pcm& out, std::string& error);
bool decodeOgg(const std::string& path, Pcm& out, std::string& error);

}  // namespace fr::audio
