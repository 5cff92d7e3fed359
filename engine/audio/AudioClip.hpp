#pragma once
// A sound named by its path under the data directory, e.g. "audio/click.wav".
// WAV effects are decoded whole; OGG clips (the music loops) are streamed
// from the file while they play, which keeps start-up quick and memory low,
// and are decoded whole only if one is ever played as a one-shot. Clips are
// cached by path and live for the whole run. A missing or undecodable file logs one error line and gives a silent
// clip of length 0, so callers never see null.
#include <string>

#include "engine/data/FieldCodec.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace fr {

class AudioClip {
public:
    static AudioClip* Load(const std::string& assetPath);
    // Frees the decoded data (audio shutdown); the clips stay, silent.
    static void releaseAll();

    const std::string& path() const { return path_; }
    float length() const { return length_; }  // seconds
    bool silent() const { return chunk_ == nullptr && music_ == nullptr; }
    // Decoded data (decodes a streamed clip on first use).
    Mix_Chunk* chunk();
    // The stream of a streamed clip, else null.
    Mix_Music* music() const { return music_; }
    bool streamed() const { return music_ != nullptr; }

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

private:
    explicit AudioClip(std::string path) : path_(std::move(path)) {}
    void decode();

    std::string path_;
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
    float length_ = 0;
};

// Data files name clips by path; null stays null.
template <>
struct FieldCodec<AudioClip*> {
    static bool read(const Json& j, LoadContext& c, AudioClip*& out) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) {
            c.fail("expected an audio clip path");
            return false;
        }
        out = AudioClip::Load(j.get<std::string>());
        return true;
    }
};

}  // namespace fr
