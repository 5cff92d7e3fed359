/*
 * Feeds raw samples into an SDL audio stream with put, and takes them back as mixer frames with
 * get or drainInto. With a null stream, methods do nothing or report failure.
 */
#include "engine/audio/Converter.hpp"

#include "engine/audio/Pcm.hpp"

namespace fr::audio {

Converter::Converter(SDL_AudioFormat format, int channels, int rate) {
    if (channels <= 0 || rate <= 0) return;
    stream_ = SDL_NewAudioStream(format, Uint8(channels), rate, AUDIO_S16SYS, kOutChannels, kRate);
}

Converter::~Converter() {
    if (stream_) SDL_FreeAudioStream(stream_);
}

bool Converter::put(const void* data, std::size_t bytes) { return stream_ && SDL_AudioStreamPut(stream_, data, int(bytes)) == 0; }

void Converter::flush() {
    if (stream_) SDL_AudioStreamFlush(stream_);
}

int Converter::get(std::int16_t* out, int frames) {
    if (!stream_ || frames <= 0) return 0;
    int got = SDL_AudioStreamGet(stream_, out, frames * int(kFrameBytes));
    return got > 0 ? got / int(kFrameBytes) : 0;
}

void Converter::drainInto(Pcm& pcm) {
    if (!stream_) return;
    int avail = SDL_AudioStreamAvailable(stream_);
    if (avail <= 0) return;
    std::size_t at = pcm.samples.size();
    // Room is made for the bytes SDL reports, then cut back to the frames read: 400 bytes make 200
    // samples, filled by 100 stereo frames.
    pcm.samples.resize(at + std::size_t(avail) / sizeof(std::int16_t));
    int frames = get(pcm.samples.data() + at, avail / int(kFrameBytes));
    pcm.samples.resize(at + std::size_t(frames) * kOutChannels);
}

}  // namespace fr::audio
