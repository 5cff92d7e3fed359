#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/Decode.hpp"
#include "engine/audio/MusicStream.hpp"
#include "engine/audio/OggFile.hpp"
#include "engine/audio/Pcm.hpp"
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

AudioClip::AudioClip(std::string path) : path_(std::move(path)) {}

void AudioClip::open() {
    // assetExists also keeps the path inside the data directory.
    if (!assetExists(path_)) {
        log::err(path_, ": audio file not found");
        return;
    }
    std::string full = Resources::fullPath(path_);
    std::string error;
    if (endsWith(full, ".ogg")) {
        // Only the headers are read here: the music streams from the file.
        auto file = audio::OggFile::open(full, error);
        if (!file) {
            log::err(path_, ": not a playable audio file (", error, ")");
            return;
        }
        music_ = std::make_unique<audio::Music>(audio::Music{full, float(file->seconds())});
        length_ = music_->seconds;
        playable_ = true;
        return;
    }
    // Anything else must be WAV. Read once to check it and take its length;
    // the mixer's copy is made when the clip is first played. With no
    // device at all the length still keeps the timing right.
    if (!audio::wavSeconds(full, length_, error)) {
        log::err(path_, ": not a playable audio file (", error, ")");
        return;
    }
    playable_ = true;
}

bool AudioClip::decode() {
    std::string full = Resources::fullPath(path_);
    std::string error;
    auto pcm = std::make_unique<audio::Pcm>();
    bool ok = streamed() ? audio::decodeOgg(full, *pcm, error) : audio::decodeWav(full, *pcm, error);
    if (!ok) {
        log::err(path_, ": not a playable audio file (", error, ")");
        return false;
    }
    chunk_ = std::move(pcm);
    lastPlayed_ = std::chrono::steady_clock::now();
    trimDecoded(this);
    return true;
}

const audio::Pcm* AudioClip::chunk() {
    if (chunk_) {
        lastPlayed_ = std::chrono::steady_clock::now();
        return chunk_.get();
    }
    if (!playable_ || undecodable_ || !audio::ensureOpen()) return nullptr;
    // A file that fails to decode is reported once; a stream still plays as music.
    if (!decode()) {
        undecodable_ = true;
        playable_ = streamed();
    }
    return chunk_.get();
}

void AudioClip::freeChunk() {
    audio::forget(chunk_.get());  // no channel may read it once it is gone
    chunk_.reset();
}

std::size_t AudioClip::decodedBytes() {
    std::size_t bytes = 0;
    for (auto& [path, clip] : cache())
        if (clip->chunk_) bytes += clip->chunk_->bytes();
    return bytes;
}

void AudioClip::trimDecoded(const AudioClip* keep) {
    std::size_t bytes = decodedBytes();
    if (bytes <= kDecodedBudgetBytes) return;
    std::vector<AudioClip*> idle;
    for (auto& [path, clip] : cache())
        if (clip->chunk_ && clip.get() != keep && !audio::sounding(clip->chunk_.get())) idle.push_back(clip.get());
    std::sort(idle.begin(), idle.end(), [](const AudioClip* a, const AudioClip* b) { return a->lastPlayed_ < b->lastPlayed_; });
    for (AudioClip* clip : idle) {
        if (bytes <= kDecodedBudgetBytes) break;
        bytes -= clip->chunk_->bytes();
        clip->freeChunk();
    }
}

AudioClip::~AudioClip() { freeChunk(); }

void AudioClip::releaseAll() {
    ClipCache* clips = Engine::existing<ClipCache>();  // none loaded: nothing to free
    if (!clips) return;
    for (auto& [path, clip] : clips->byPath) {
        clip->freeChunk();
        clip->music_.reset();
        clip->playable_ = false;
    }
}

}  // namespace fr
