#pragma once
// The sound device and its mixer (Mixer.hpp). Opened by the "audio" service
// (or lazily by the first play, so tests need no services). Headless runs use SDL's dummy
// driver: nothing is heard, but channels play and end in real time. When no
// device opens, one line is logged and the game runs silent.
//
// Mixer channels are shared by every source; each play gets a token so that
// a source only stops or changes the channel while its own sound is on it.
#include <cstdint>

namespace fr::audio {

struct Pcm;
struct Music;

// True when the mixer is open (a real or the dummy device).
bool ensureOpen();
void close();
bool isOpen();

struct Voice {
    int channel = -1;
    std::uint64_t token = 0;
};

// Plays on a free channel (loops: -1 forever, 0 once, n: n more times); a
// voice with channel -1 when nothing could play (no device, no sound).
Voice play(const Pcm* pcm, int loops, float volume);
// Plays a stream on the one music channel, replacing what played there.
Voice playMusic(const Music* music, int loops, float volume);
bool owns(const Voice& v);
void setVolume(const Voice& v, float volume);
void halt(const Voice& v);
void pause(const Voice& v);
void resume(const Voice& v);
// True while any channel plays `pcm` (paused counts as playing).
bool sounding(const Pcm* pcm);
// Halts every channel that plays `pcm`: called before it is freed.
void forget(const Pcm* pcm);

// Output format of the open device: bytes per second of decoded audio.
double bytesPerSecond();

}  // namespace fr::audio
