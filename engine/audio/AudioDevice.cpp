#include "engine/audio/AudioDevice.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/audio/MusicStream.hpp"
#include "engine/core/App.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace fr::audio {

namespace {

enum class State { Untried, Open, Failed, Closed };
constexpr int kMusicChannel = -2;  // the stream's own channel, outside the mixer's
constexpr int kChannels = 32;
constexpr int kMaxChannels = 128;

// The device as opened once for the run: a test's reset keeps it.
struct Device {
    static constexpr bool kKeptOnReset = true;
    State state = State::Untried;
    SDL_AudioDeviceID id = 0;
    Mixer mixer;                       // touched by the audio thread: only under lock()
    std::vector<std::uint64_t> owner;  // channel -> token of the play on it
    std::uint64_t nextToken = 1;
    std::uint64_t musicToken = 0;  // the play that owns the music stream
    double bytesPerSecond = 0;
    ~Device() {
        // The audio thread reads the mixer: it stops before the mixer goes.
        if (id) SDL_CloseAudioDevice(id);
    }
};
Device& dev() { return Engine::state<Device>(); }

// Holds the device lock: the audio thread is outside its callback meanwhile.
class Locked {
public:
    Locked() : id_(dev().id) {
        if (id_) SDL_LockAudioDevice(id_);
    }
    ~Locked() {
        if (id_) SDL_UnlockAudioDevice(id_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    Mixer& mixer() { return dev().mixer; }

private:
    SDL_AudioDeviceID id_;
};

void SDLCALL fill(void* mixer, Uint8* stream, int len) {
    static_cast<Mixer*>(mixer)->mix(reinterpret_cast<std::int16_t*>(stream), len / int(kFrameBytes));
}

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutChannels;
    // The silent driver sleeps a buffer's length at a time and closing waits
    // for it: small buffers keep headless start-up and exit quick.
    want.samples = app::headless() ? 64 : 1024;
    want.callback = fill;
    want.userdata = &dev().mixer;
    SDL_AudioSpec have{};
    // No format changes allowed: SDL converts for the hardware, so every
    // sound is decoded once into the mixer's one format.
    dev().id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev().id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void allocate(int n) {
    Locked lock;
    lock.mixer().setChannels(n);
    dev().owner.resize(std::size_t(n), 0);
}

}  // namespace

bool ensureOpen() {
    if (dev().state != State::Untried) return dev().state == State::Open;
    dev().state = State::Failed;
    if (app::headless()) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!openDevice()) {
        log::info("audio: no sound device (", SDL_GetError(), "); running silent");
        // The dummy driver keeps clip lengths and timing right.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!openDevice()) return false;
    }
    dev().bytesPerSecond = double(kRate) * double(kFrameBytes);
    allocate(kChannels);
    {
        // The dummy driver plays to nobody: sounds keep their timing, unmixed.
        const char* driver = SDL_GetCurrentAudioDriver();
        Locked lock;
        lock.mixer().setSilent(driver && std::string_view(driver) == "dummy");
    }
    SDL_PauseAudioDevice(dev().id, 0);
    dev().state = State::Open;
    return true;
}

bool isOpen() { return dev().state == State::Open; }

void close() {
    if (dev().state != State::Open) {
        dev().state = State::Closed;
        return;
    }
    std::unique_ptr<MusicStream> music;
    {
        Locked lock;
        lock.mixer().haltAll();
        music = lock.mixer().setMusic(nullptr, kFullVolume);
    }
    dev().musicToken = 0;
    AudioClip::releaseAll();
    SDL_CloseAudioDevice(dev().id);
    dev().id = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    dev().owner.clear();
    dev().state = State::Closed;
}

double bytesPerSecond() { return dev().bytesPerSecond; }

Voice play(const Pcm* pcm, int loops, float volume) {
    Voice v;
    if (!pcm || !ensureOpen()) return v;
    int ch = -1;
    {
        Locked lock;
        ch = lock.mixer().start(pcm, loops, toVolume(volume));
    }
    if (ch < 0 && int(dev().owner.size()) < kMaxChannels) {  // every channel busy: add some
        allocate(std::min(kMaxChannels, int(dev().owner.size()) * 2));
        Locked lock;
        ch = lock.mixer().start(pcm, loops, toVolume(volume));
    }
    if (ch < 0 || ch >= int(dev().owner.size())) return v;
    v.channel = ch;
    v.token = dev().nextToken++;
    dev().owner[std::size_t(ch)] = v.token;
    return v;
}

Voice playMusic(const Music* music, int loops, float volume) {
    Voice v;
    if (!music || !ensureOpen()) return v;
    // Opened outside the lock: the audio thread never waits for the file.
    auto stream = MusicStream::open(*music, loops);
    if (!stream) return v;
    std::unique_ptr<MusicStream> old;
    {
        Locked lock;
        old = lock.mixer().setMusic(std::move(stream), toVolume(volume));
    }
    v.channel = kMusicChannel;
    v.token = dev().musicToken = dev().nextToken++;
    return v;
}

bool owns(const Voice& v) {
    if (dev().state != State::Open) return false;
    if (v.channel == kMusicChannel) return v.token != 0 && v.token == dev().musicToken;
    return v.channel >= 0 && v.channel < int(dev().owner.size()) && dev().owner[std::size_t(v.channel)] == v.token;
}

void setVolume(const Voice& v, float volume) {
    if (!owns(v)) return;
    Locked lock;
    if (v.channel == kMusicChannel) lock.mixer().setMusicVolume(toVolume(volume));
    else lock.mixer().setVolume(v.channel, toVolume(volume));
}

void halt(const Voice& v) {
    if (!owns(v)) return;
    if (v.channel == kMusicChannel) {
        std::unique_ptr<MusicStream> old;
        {
            Locked lock;
            old = lock.mixer().setMusic(nullptr, kFullVolume);
        }
        dev().musicToken = 0;
        return;
    }
    {
        Locked lock;
        lock.mixer().halt(v.channel);
    }
    dev().owner[std::size_t(v.channel)] = 0;
}

namespace {
void setPaused(const Voice& v, bool paused) {
    if (!owns(v)) return;
    Locked lock;
    if (v.channel == kMusicChannel) lock.mixer().setMusicPaused(paused);
    else lock.mixer().setPaused(v.channel, paused);
}
}  // namespace

void pause(const Voice& v) { setPaused(v, true); }
void resume(const Voice& v) { setPaused(v, false); }

bool sounding(const Pcm* pcm) {
    if (!pcm || dev().state != State::Open) return false;
    Locked lock;
    return lock.mixer().playing(pcm);
}

void forget(const Pcm* pcm) {
    if (!pcm || dev().state != State::Open) return;
    Locked lock;
    lock.mixer().forget(pcm);
}

FR_SERVICE(
    "audio", 40,
    [] {
        ensureOpen();
        return true;
    },
    [] { close(); });

}  // namespace fr::audio
