/*
 * Adds the active channels and the music into one block of 16-bit samples. start claims a channel,
 * and each mix moves it on until mixChannel clears it after its last loop; a channel is idle
 * exactly when its pcm is null. Sums build up in 32 bits, so clipping happens once, after
 * everything is added. Channels point to sounds they do not own.
 */
#include "engine/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fr::audio {

int toVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * kFullVolume)); }

void Mixer::setChannels(int n) { channels_.resize(std::size_t(std::max(0, n))); }

int Mixer::start(const Pcm* pcm, int loops, int volume) {
    // An empty sound must not get a channel: mixChannel could not advance on it, and with endless
    // loops would never return.
    if (!pcm || pcm->frames() == 0) return -1;
    for (int ch = 0; ch < channels(); ++ch) {
        Channel& c = channels_[std::size_t(ch)];
        if (c.pcm) continue;
        c = Channel{pcm, 0, loops, std::clamp(volume, 0, kFullVolume), false};
        return ch;
    }
    return -1;
}

void Mixer::halt(int channel) {
    if (valid(channel)) channels_[std::size_t(channel)] = Channel{};
}

void Mixer::setVolume(int channel, int volume) {
    if (valid(channel)) channels_[std::size_t(channel)].volume = std::clamp(volume, 0, kFullVolume);
}

void Mixer::setPaused(int channel, bool paused) {
    if (valid(channel)) channels_[std::size_t(channel)].paused = paused;
}

bool Mixer::playing(int channel) const { return valid(channel) && channels_[std::size_t(channel)].pcm != nullptr; }

bool Mixer::playing(const Pcm* pcm) const {
    return pcm && std::any_of(channels_.begin(), channels_.end(), [pcm](const Channel& c) { return c.pcm == pcm; });
}

void Mixer::forget(const Pcm* pcm) {
    for (Channel& c : channels_)
        if (c.pcm == pcm) c = Channel{};
}

void Mixer::haltAll() {
    for (Channel& c : channels_) c = Channel{};
}

std::unique_ptr<MusicStream> Mixer::setMusic(std::unique_ptr<MusicStream> music, int volume) {
    // The swap leaves the old stream in the parameter, so the return hands it out instead of
    // destroying it here.
    std::swap(music_, music);
    musicVolume_ = std::clamp(volume, 0, kFullVolume);
    musicPaused_ = false;
    return music;
}

void Mixer::mixChannel(Channel& c, int frames, bool heard) {
    const std::int16_t* src = c.pcm->samples.data();
    const std::size_t total = c.pcm->frames();
    std::size_t out = 0;
    const std::size_t want = std::size_t(frames);
    // Each pass covers one stretch up to the sound's end. A 100-frame sound at frame 80 with one
    // loop left, asked for 50 frames, gives 20, restarts with loops at 0, then gives 30.
    while (out < want) {
        std::size_t n = std::min(want - out, total - c.frame);
        const std::int16_t* s = src + c.frame * kOutChannels;
        std::int32_t* d = sum_.data() + out * kOutChannels;
        // When unheard, just the adding is skipped; the position below still advances.
        for (std::size_t i = 0; heard && i < n * kOutChannels; ++i) d[i] += s[i] * c.volume / kFullVolume;
        out += n;
        c.frame += n;
        if (c.frame < total) continue;
        if (c.loops == 0) {
            c = Channel{};  // done: the channel is free for the next play
            return;
        }
        // A negative count is never lowered, so the sound repeats until halted.
        if (c.loops > 0) --c.loops;
        c.frame = 0;
    }
}

void Mixer::mixMusic(int frames) {
    musicBlock_.resize(std::size_t(frames) * kOutChannels);
    int got = music_->read(musicBlock_.data(), frames);
    for (std::size_t i = 0; i < std::size_t(got) * kOutChannels; ++i) sum_[i] += musicBlock_[i] * musicVolume_ / kFullVolume;
}

void Mixer::mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    sum_.assign(std::size_t(frames) * kOutChannels, 0);
    for (Channel& c : channels_)
        if (c.pcm && !c.paused) mixChannel(c, frames, !silent_);
    if (music_ && !music_->ended() && !musicPaused_) {
        if (silent_) music_->skip(frames);
        else mixMusic(frames);
    }
    constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int16_t>::max();
    // Loud sounds together can pass the range: 30000 + 10000 is written as 32767 instead of
    // wrapping round.
    for (std::size_t i = 0; i < sum_.size(); ++i) out[i] = std::int16_t(std::clamp(sum_[i], lo, hi));
}

}  // namespace fr::audio
