/*
 * Loads a sound file and pushes its samples through a Converter, which appends the result to the
 * caller's Pcm. A WAV goes in as one buffer, while an Ogg file alternates between reading a block
 * and draining what is converted so far. Both end with a flush and then a last drain, since
 * resampling can hold samples back until the input is over.
 */
#include "engine/audio/Decode.hpp"

#include <SDL.h>

#include <array>

#include "engine/audio/Converter.hpp"
#include "engine/audio/OggFile.hpp"
#include "engine/audio/Pcm.hpp"

namespace fr::audio {

namespace {
// SDL_LoadWAV_RW checks the file and hands back its samples and format.
struct WavData {
    SDL_AudioSpec layout{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    bool load(const std::string& path, std::string& error) {
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        // The 1 makes SDL close the file handle, whether or not loading succeeds.
        if (!rw || !SDL_LoadWAV_RW(rw, 1, &layout, &buf, &len)) {
            error = SDL_GetError();
            return false;
        }
        return true;
    }
    ~WavData() {
        if (buf) SDL_FreeWAV(buf);
    }
};
}  // namespace

bool wavSeconds(const std::string& path, float& seconds, std::string& error) {
    WavData wav;
    if (!wav.load(path, error)) return false;
    // Bytes per second: 44100 Hz stereo at 16 bits gives 44100 * 2 * 2 = 176400, so 352800 bytes
    // last 2 seconds.
    double bps = double(wav.layout.freq) * wav.layout.channels * (SDL_AUDIO_BITSIZE(wav.layout.format) / 8);
    seconds = bps > 0 ? float(wav.len / bps) : 0;
    return true;
}

bool decodeWav(const std::string& path, Pcm& out, std::string& error) {
    WavData wav;
    if (!wav.load(path, error)) return false;
    Converter conv(wav.layout.format, wav.layout.channels, wav.layout.freq);
    if (!conv.put(wav.buf, wav.len)) {
        error = SDL_GetError();
        return false;
    }
    conv.flush();
    conv.drainInto(out);
    return true;
}

bool decodeOgg(const std::string& path, Pcm& out, std::string& error) {
    auto file = OggFile::open(path, error);
    if (!file) return false;
    Converter conv(AUDIO_S16SYS, file->channels(), file->rate());
    if (!conv.ok()) {
        error = SDL_GetError();
        return false;
    }
    std::array<char, 16384> block{};
    long n = 0;
    while ((n = file->read(block.data(), block.size())) > 0) {
        conv.put(block.data(), std::size_t(n));
        conv.drainInto(out);
    }
    // Blocks decoded before the damage stay in out.
    if (n < 0) {
        error = "damaged Ogg data";
        return false;
    }
    conv.flush();
    conv.drainInto(out);
    return true;
}

}  // namespace fr::audio
