#include "engine/audio/AudioClip.hpp"

#include <map>
#include <memory>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Resources.hpp"

namespace fr {

namespace {
// By full path: a test or tool may point the data directory elsewhere.
// Never destroyed: sources may hold clips until the very end.
std::map<std::string, std::unique_ptr<AudioClip>>& cache() {
    static auto* c = new std::map<std::string, std::unique_ptr<AudioClip>>();
    return *c;
}
}  // namespace

AudioClip* AudioClip::Load(const std::string& assetPath) {
    std::string full = Resources::fullPath(assetPath);
    auto& c = cache();
    auto it = c.find(full);
    if (it != c.end()) return it->second.get();
    auto clip = std::unique_ptr<AudioClip>(new AudioClip(assetPath));
    clip->decode();
    return c.emplace(full, std::move(clip)).first->second.get();
}

void AudioClip::decode() {
    // assetExists also keeps the path inside the data directory.
    if (!assetExists(path_)) {
        log::err(path_, ": audio file not found");
        return;
    }
    std::string full = Resources::fullPath(path_);
    bool ogg = full.size() > 4 && SDL_strcasecmp(full.c_str() + full.size() - 4, ".ogg") == 0;
    if (ogg && audio::ensureOpen()) {
        music_ = Mix_LoadMUS(full.c_str());
        if (!music_) {
            log::err(path_, ": not a playable audio file (", Mix_GetError(), ")");
            return;
        }
        double d = Mix_MusicDuration(music_);
        length_ = d > 0 ? float(d) : 0;
        return;
    }
    if (audio::ensureOpen()) {
        chunk_ = Mix_LoadWAV(full.c_str());
        if (!chunk_) {
            log::err(path_, ": not a playable audio file (", Mix_GetError(), ")");
            return;
        }
        double bps = audio::bytesPerSecond();
        length_ = bps > 0 ? float(double(chunk_->alen) / bps) : 0;
        return;
    }
    // No mixer at all: a WAV still gives its length, so timing stays right.
    SDL_AudioSpec format;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (SDL_LoadWAV(full.c_str(), &format, &buf, &len)) {
        double bps = double(format.freq) * format.channels * (SDL_AUDIO_BITSIZE(format.format) / 8);
        length_ = bps > 0 ? float(len / bps) : 0;
        SDL_FreeWAV(buf);
    }
}

Mix_Chunk* AudioClip::chunk() {
    if (!chunk_ && music_ && audio::isOpen()) {
        chunk_ = Mix_LoadWAV(Resources::fullPath(path_).c_str());
        if (!chunk_) log::err(path_, ": not a playable audio file (", Mix_GetError(), ")");
    }
    return chunk_;
}

AudioClip::~AudioClip() {
    if (chunk_ && audio::isOpen()) Mix_FreeChunk(chunk_);
    if (music_ && audio::isOpen()) Mix_FreeMusic(music_);
}

void AudioClip::releaseAll() {
    for (auto& [path, clip] : cache()) {
        if (clip->chunk_) {
            Mix_FreeChunk(clip->chunk_);
            clip->chunk_ = nullptr;
        }
        if (clip->music_) {
            Mix_FreeMusic(clip->music_);
            clip->music_ = nullptr;
        }
    }
}

}  // namespace fr
