#pragma once
// The mix itself: effect channels and the one music stream summed into the
// device's buffer. Not thread-safe on its own: the device calls mix() from
// its audio thread with the device lock held, and takes the same lock around
// every other call (AudioDevice.cpp).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/MusicStream.hpp"
#include "engine/audio/Pcm.hpp"

namespace fr::audio {

// Channel volume: 0 silent .. kFullVolume unchanged.
constexpr int kFullVolume = 128;
int toVolume(float volume);

class Mixer {
public:
    explicit Mixer(int channels = 0) { setChannels(channels); }

    int channels() const { return int(channels_.size()); }
    // More or fewer channels; channels dropped off the end go quiet.
    void setChannels(int n);
    // Starts `pcm` on the first idle channel; -1 when every channel is busy
    // or the sound is empty.
    int start(const Pcm* pcm, int loops, int volume);
    void halt(int channel);
    void setVolume(int channel, int volume);
    void setPaused(int channel, bool paused);
    // True while a channel holds a sound (paused or not).
    bool playing(int channel) const;
    bool playing(const Pcm* pcm) const;
    // Halts every channel that plays `pcm`, before it is freed.
    void forget(const Pcm* pcm);
    void haltAll();

    // Replaces the music; gives back the stream that played, for the caller
    // to free outside the lock.
    std::unique_ptr<MusicStream> setMusic(std::unique_ptr<MusicStream> music, int volume);
    void setMusicVolume(int volume) { musicVolume_ = volume; }
    void setMusicPaused(bool paused) { musicPaused_ = paused; }
    bool musicPlaying() const { return music_ && !music_->ended(); }

    // Fills `out` with `frames` stereo frames: the sum of every channel,
    // clipped to the 16-bit range.
    void mix(std::int16_t* out, int frames);
    // A silent device (no sound card): sounds go on and end as they would,
    // but nothing is decoded or summed, and the output is silence.
    void setSilent(bool silent) { silent_ = silent; }

private:
    struct Channel {
        const Pcm* pcm = nullptr;
        std::size_t frame = 0;
        int loops = 0;
        int volume = kFullVolume;
        bool paused = false;
    };
    bool valid(int ch) const { return ch >= 0 && ch < channels(); }
    // Plays `frames` more of the channel, added to the sum when `heard`.
    void mixChannel(Channel& c, int frames, bool heard);
    void mixMusic(int frames);

    std::vector<Channel> channels_;
    std::unique_ptr<MusicStream> music_;
    int musicVolume_ = kFullVolume;
    bool musicPaused_ = false;
    bool silent_ = false;
    std::vector<std::int32_t> sum_;         // the mix before clipping
    std::vector<std::int16_t> musicBlock_;  // the stream's frames for one mix
};

}  // namespace fr::audio
