#pragma once
// A sound named by its path under the data directory, e.g. "audio/click.wav".
// WAV effects are checked and timed when loaded but decoded into the
// mixer's format only when first played, and the decoded sounds share a
// small byte budget: over it, those played longest ago that are not
// sounding are freed, to be decoded again when next played. OGG clips (the
// music loops) are streamed from the file while they play, and are decoded
// whole only if one is ever played as a one-shot. Clips are cached by path
// and live until the engine resets or shuts down, after the scene that
// holds them has gone. A missing or undecodable file logs one error
// line and gives a silent clip of length 0, so callers never see null.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/data/FieldCodec.hpp"

namespace fr {

namespace audio {
struct Pcm;
struct Music;
}  // namespace audio

class AudioClip {
public:
    static AudioClip* Load(const std::string& assetPath);
    // Frees the decoded data (audio shutdown); the clips stay, silent.
    static void releaseAll();

    // Bytes the decoded sounds may hold together while none of them sounds.
    static constexpr std::size_t kDecodedBudgetBytes = std::size_t(1) << 20;
    // Bytes of decoded sound held now, by every clip.
    static std::size_t decodedBytes();

    const std::string& path() const { return path_; }
    float length() const { return length_; }  // seconds
    bool silent() const { return !playable_; }
    // Decoded data, decoded now if it is not held (the first play, or a
    // play after the budget freed it).
    const audio::Pcm* chunk();
    // True while the decoded data is held.
    bool decoded() const { return chunk_ != nullptr; }
    // The stream of a streamed clip, else null.
    const audio::Music* music() const { return music_.get(); }
    bool streamed() const { return music_ != nullptr; }

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

private:
    explicit AudioClip(std::string path);
    void open();
    bool decode();
    void freeChunk();
    // Frees the sounds played longest ago, except `keep` and those sounding,
    // while the decoded sounds hold more than the budget.
    static void trimDecoded(const AudioClip* keep);

    std::string path_;
    std::unique_ptr<audio::Pcm> chunk_;
    std::unique_ptr<audio::Music> music_;
    float length_ = 0;
    bool playable_ = false;
    bool undecodable_ = false;  // failed to decode once: not tried again
    std::chrono::steady_clock::time_point lastPlayed_{};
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
