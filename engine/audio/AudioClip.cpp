#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Resources.hpp"

namespace fr {

namespace {
// The clips of the run by full path (a test or tool may point the data
// directory elsewhere). Made after the device's state, so dropped before it:
// the clips free their sounds while the mixer is still open. A reset drops
// them after the world, so no source is left holding one.
struct ClipCache {
    std::map<std::string, std::unique_ptr<AudioClip>> byPath;
    ClipCache() { audio::isOpen(); }  // makes the device's state first; opens nothing
};
std::map<std::string, std::unique_ptr<AudioClip>>& cache() { return Engine::state<ClipCache>().byPath; }

bool endsWith(const std::string& s, const char* ext) {
    const size_t n = SDL_strlen(ext);
    return s.size() > n && SDL_strcasecmp(s.c_str() + s.size() - n, ext) == 0;
}
}  // namespace

AudioClip* AudioClip::Load(const std::string& assetPath) {
    std::string full = Resources::fullPath(assetPath);
    auto& c = cache();
    auto it = c.find(full);
    if (it != c.end()) return it->second.get();
    auto clip = std::unique_ptr<AudioClip>(new AudioClip(assetPath));
    clip->open();
    return c.emplace(full, std::move(clip)).first->second.get();
}

void AudioClip::open() {
    // assetExists also keeps the path inside the data directory.
    if (!assetExists(path_)) {
        log::err(path_, ": audio file not found");
        return;
    }
    std::string full = Resources::fullPath(path_);
    if (endsWith(full, ".ogg")) {
        if (!audio::ensureOpen()) return;
        music_ = Mix_LoadMUS(full.c_str());
        if (!music_) {
            log::err(path_, ": not a playable audio file (", Mix_GetError(), ")");
            return;
        }
        double d = Mix_MusicDuration(music_);
        length_ = d > 0 ? float(d) : 0;
        playable_ = true;
        return;
    }
    if (endsWith(full, ".wav")) {
        // Read once to check it and take its length; the mixer's copy is
        // made when the clip is first played. With no mixer at all the
        // length still keeps the timing right.
        SDL_AudioSpec format;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(full.c_str(), &format, &buf, &len)) {
            log::err(path_, ": not a playable audio file (", SDL_GetError(), ")");
            return;
        }
        double bps = double(format.freq) * format.channels * (SDL_AUDIO_BITSIZE(format.format) / 8);
        length_ = bps > 0 ? float(len / bps) : 0;
        SDL_FreeWAV(buf);
        playable_ = true;
        return;
    }
    // Another format the mixer reads: its length is known only once decoded.
    if (!audio::ensureOpen()) return;
    if (!decode()) return;
    double bps = audio::bytesPerSecond();
    length_ = bps > 0 ? float(double(chunk_->alen) / bps) : 0;
    playable_ = true;
}

bool AudioClip::decode() {
    chunk_ = Mix_LoadWAV(Resources::fullPath(path_).c_str());
    if (!chunk_) {
        log::err(path_, ": not a playable audio file (", Mix_GetError(), ")");
        return false;
    }
    lastPlayed_ = std::chrono::steady_clock::now();
    trimDecoded(this);
    return true;
}

Mix_Chunk* AudioClip::chunk() {
    if (chunk_) {
        lastPlayed_ = std::chrono::steady_clock::now();
        return chunk_;
    }
    if (!playable_ || undecodable_ || !audio::ensureOpen()) return nullptr;
    // A file that fails to decode is reported once; a stream still plays as music.
    if (!decode()) {
        undecodable_ = true;
        playable_ = streamed();
    }
    return chunk_;
}

void AudioClip::freeChunk() {
    if (chunk_ && audio::isOpen()) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
}

std::size_t AudioClip::decodedBytes() {
    std::size_t bytes = 0;
    for (auto& [path, clip] : cache())
        if (clip->chunk_) bytes += clip->chunk_->alen;
    return bytes;
}

void AudioClip::trimDecoded(const AudioClip* keep) {
    std::size_t bytes = decodedBytes();
    if (bytes <= kDecodedBudgetBytes) return;
    std::vector<AudioClip*> idle;
    for (auto& [path, clip] : cache())
        if (clip->chunk_ && clip.get() != keep && !audio::sounding(clip->chunk_)) idle.push_back(clip.get());
    std::sort(idle.begin(), idle.end(), [](const AudioClip* a, const AudioClip* b) { return a->lastPlayed_ < b->lastPlayed_; });
    for (AudioClip* clip : idle) {
        if (bytes <= kDecodedBudgetBytes) break;
        bytes -= clip->chunk_->alen;
        clip->freeChunk();
    }
}

AudioClip::~AudioClip() {
    freeChunk();
    if (music_ && audio::isOpen()) Mix_FreeMusic(music_);
}

void AudioClip::releaseAll() {
    ClipCache* clips = Engine::existing<ClipCache>();  // none loaded: nothing to free
    if (!clips) return;
    for (auto& [path, clip] : clips->byPath) {
        if (clip->chunk_) {
            Mix_FreeChunk(clip->chunk_);
            clip->chunk_ = nullptr;
        }
        if (clip->music_) {
            Mix_FreeMusic(clip->music_);
            clip->music_ = nullptr;
        }
        clip->playable_ = false;
    }
}

}  // namespace fr
