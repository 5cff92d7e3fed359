#include "engine/audio/AudioDevice.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/App.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace fr::audio {

namespace {

enum class State { Untried, Open, Failed, Closed };
constexpr int kMusicChannel = -2;  // the stream's own channel, outside the mixer's
// The device as opened once for the run: a test's reset keeps it.
struct Device {
    static constexpr bool kKeptOnReset = true;
    State state = State::Untried;
    std::vector<std::uint64_t> owner;  // channel -> token of the play on it
    std::uint64_t nextToken = 1;
    std::uint64_t musicToken = 0;  // the play that owns the music stream
    double bytesPerSecond = 0;
};
Device& dev() { return Engine::state<Device>(); }

constexpr int kChannels = 32;
constexpr int kMaxChannels = 128;

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The silent driver sleeps a buffer's length at a time and closing waits
    // for it: small buffers keep headless start-up and exit quick.
    int chunk = app::headless() ? 64 : 1024;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, chunk) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void allocate(int n) {
    Mix_AllocateChannels(n);
    dev().owner.resize(std::size_t(n), 0);
}

}  // namespace

bool ensureOpen() {
    if (dev().state != State::Untried) return dev().state == State::Open;
    dev().state = State::Failed;
    if (app::headless()) setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mix_Init(MIX_INIT_OGG);
    if (!openMixer()) {
        log::info("audio: no sound device (", SDL_GetError(), "); running silent");
        // The dummy driver keeps clip lengths and timing right.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!openMixer()) return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    dev().bytesPerSecond = double(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    allocate(kChannels);
    dev().state = State::Open;
    return true;
}

bool isOpen() { return dev().state == State::Open; }

void close() {
    if (dev().state != State::Open) {
        dev().state = State::Closed;
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    dev().musicToken = 0;
    AudioClip::releaseAll();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    dev().owner.clear();
    dev().state = State::Closed;
}

double bytesPerSecond() { return dev().bytesPerSecond; }

Voice play(Mix_Chunk* chunk, int loops, float volume) {
    Voice v;
    if (!chunk || !ensureOpen()) return v;
    int ch = Mix_PlayChannel(-1, chunk, loops);
    if (ch < 0 && int(dev().owner.size()) < kMaxChannels) {  // every channel busy: add some
        allocate(std::min(kMaxChannels, int(dev().owner.size()) * 2));
        ch = Mix_PlayChannel(-1, chunk, loops);
    }
    if (ch < 0 || ch >= int(dev().owner.size())) return v;
    v.channel = ch;
    v.token = dev().nextToken++;
    dev().owner[std::size_t(ch)] = v.token;
    setVolume(v, volume);
    return v;
}

namespace {
int mixVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

Voice playMusic(Mix_Music* music, int loops, float volume) {
    Voice v;
    if (!music || !ensureOpen()) return v;
    if (Mix_PlayMusic(music, loops) != 0) return v;
    v.channel = kMusicChannel;
    v.token = dev().musicToken = dev().nextToken++;
    Mix_VolumeMusic(mixVolume(volume));
    return v;
}

bool owns(const Voice& v) {
    if (dev().state != State::Open) return false;
    if (v.channel == kMusicChannel) return v.token != 0 && v.token == dev().musicToken;
    return v.channel >= 0 && v.channel < int(dev().owner.size()) && dev().owner[std::size_t(v.channel)] == v.token;
}

void setVolume(const Voice& v, float volume) {
    if (!owns(v)) return;
    if (v.channel == kMusicChannel) Mix_VolumeMusic(mixVolume(volume));
    else Mix_Volume(v.channel, mixVolume(volume));
}

void halt(const Voice& v) {
    if (!owns(v)) return;
    if (v.channel == kMusicChannel) {
        Mix_HaltMusic();
        dev().musicToken = 0;
        return;
    }
    Mix_HaltChannel(v.channel);
    dev().owner[std::size_t(v.channel)] = 0;
}

void pause(const Voice& v) {
    if (!owns(v)) return;
    if (v.channel == kMusicChannel) Mix_PauseMusic();
    else Mix_Pause(v.channel);
}

void resume(const Voice& v) {
    if (!owns(v)) return;
    if (v.channel == kMusicChannel) Mix_ResumeMusic();
    else Mix_Resume(v.channel);
}

bool sounding(const Mix_Chunk* chunk) {
    if (!chunk || dev().state != State::Open) return false;
    for (int ch = 0; ch < int(dev().owner.size()); ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
    return false;
}

FR_SERVICE(
    "audio", 40,
    [] {
        ensureOpen();
        return true;
    },
    [] { close(); });

}  // namespace fr::audio
