#pragma once
// Music played from its file while it sounds: an Ogg Vorbis file decoded a
// block at a time on the audio thread, so a song never sits whole in memory.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/Converter.hpp"
#include "engine/audio/OggFile.hpp"
#include "engine/audio/Pcm.hpp"

namespace fr::audio {

// What a streamed clip holds: the file to open at each play, and its length.
struct Music {
    std::string path;
    float seconds = 0;
};

class MusicStream {
public:
    // Opened on the main thread; loops as for effects (-1 forever, 0 once).
    static std::unique_ptr<MusicStream> open(const Music& music, int loops);

    // Up to `frames` frames in the mixer's format; fewer once the music ends.
    int read(std::int16_t* out, int frames);
    // Goes `frames` frames on without decoding them (nobody hears them): the
    // music ends, or goes round, when a played one would.
    void skip(int frames);
    bool ended() const { return ended_; }

private:
    MusicStream(std::unique_ptr<OggFile> file, int loops, double seconds);
    bool refill();

    std::unique_ptr<OggFile> file_;
    Converter conv_;
    int loops_;
    bool flushed_ = false;
    bool ended_ = false;
    bool readSinceRewind_ = false;
    std::int64_t lengthFrames_;  // one time through, in the mixer's frames
    std::int64_t skipped_ = 0;   // frames gone by this time through
    std::array<char, 4096> block_{};
};

}  // namespace fr::audio
