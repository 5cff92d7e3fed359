#pragma once
// Turns audio of any rate, channel count and sample format SDL knows into
// the mixer's format (Pcm.hpp), a block at a time: the one conversion that
// WAV effects, decoded OGG clips and streamed music all go through.
#include <SDL_audio.h>

#include <cstddef>
#include <cstdint>

namespace fr::audio {

struct Pcm;

class Converter {
public:
    Converter(SDL_AudioFormat format, int channels, int rate);
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return stream_ != nullptr; }
    bool put(const void* data, std::size_t bytes);
    // No more input: what is still held inside comes out.
    void flush();
    // Up to `frames` converted frames into `out`; the frames written.
    int get(std::int16_t* out, int frames);
    // Everything converted so far, appended to `pcm`.
    void drainInto(Pcm& pcm);

private:
    SDL_AudioStream* stream_ = nullptr;
};

}  // namespace fr::audio
