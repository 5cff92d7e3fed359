/*
 * Tracks one main sound and a list of one-shots by clock arithmetic: each Sound records its start
 * in World real time and its length, and whether it still sounds is worked out from these without
 * asking the mixer. The mixer voices are driven alongside. Pausing freezes the clock at pausedAt_,
 * and unpausing shifts the starts by the time held. LateUpdate brings the voices into line after
 * direct writes of volume or clip.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"

namespace fr {

FR_REGISTER(AudioSource) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake);
}

AudioSource::~AudioSource() {
    audio::halt(main_.voice);
    for (auto& s : shots_) audio::halt(s.voice);
}

double AudioSource::now() const { return World::get().realTime(); }

bool AudioSource::sounding(const Sound& s) const {
    if (!s.active) return false;
    // A loop has no end time, but one of length 0, as a silent clip has, never counts as sounding.
    if (s.loop) return s.length > 0;
    double until = paused_ ? pausedAt_ : now();
    return until - s.start < s.length;
}

void AudioSource::dropFinishedShots() {
    shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [&](const Sound& s) { return !sounding(s); }), shots_.end());
}

void AudioSource::Play() {
    // Unpausing first shifts and resumes the held one-shots; clearing paused_ alone would leave
    // them silent with their time running out.
    if (paused_) UnPause();
    audio::halt(main_.voice);
    main_ = {};
    if (!clip || !gameObject() || !isActiveAndEnabled()) return;
    main_.active = true;
    main_.clip = clip;
    main_.loop = loop;
    main_.length = clip->length();
    main_.start = now();
    main_.voice = clip->streamed() ? audio::playMusic(clip->music(), loop ? -1 : 0, volume)
                                   : audio::play(clip->chunk(), loop ? -1 : 0, volume);
    appliedVolume_ = volume;
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c || !gameObject() || !isActiveAndEnabled()) return;
    dropFinishedShots();
    Sound s;
    s.active = true;
    s.clip = c;
    s.length = c->length();
    s.scale = volumeScale;
    // Starting at the frozen time gives the shot its full length later: paused at 10, asked for at
    // 12 and unpaused at 15, its start moves from 10 to 15.
    s.start = paused_ ? pausedAt_ : now();
    s.voice = audio::play(c->chunk(), 0, volume * volumeScale);
    if (paused_) audio::pause(s.voice);
    shots_.push_back(s);
}

void AudioSource::Stop() {
    audio::halt(main_.voice);
    main_ = {};
    for (auto& s : shots_) audio::halt(s.voice);
    shots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    pausedAt_ = now();
    audio::pause(main_.voice);
    for (auto& s : shots_) audio::pause(s.voice);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    // Started at 2, paused at 5 and unpaused at 9, a sound gets start 6, so it goes on from 3
    // seconds in.
    double held = now() - pausedAt_;
    paused_ = false;
    main_.start += held;
    audio::resume(main_.voice);
    for (auto& s : shots_) {
        s.start += held;
        audio::resume(s.voice);
    }
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (sounding(main_)) return true;
    return std::any_of(shots_.begin(), shots_.end(), [&](const Sound& s) { return sounding(s); });
}

bool AudioSource::isPlaying(const AudioClip* c) const {
    if (paused_ || !c) return false;
    if (main_.clip == c && sounding(main_)) return true;
    return std::any_of(shots_.begin(), shots_.end(), [&](const Sound& s) { return s.clip == c && sounding(s); });
}

float AudioSource::time() const {
    if (!sounding(main_)) return 0;
    double t = (paused_ ? pausedAt_ : now()) - main_.start;
    // For a 3 second loop, 7.5 seconds after the start gives 1.5.
    if (main_.loop && main_.length > 0) t = std::fmod(t, double(main_.length));
    return float(t);
}

void AudioSource::setVolume(float v) {
    volume = v;
    appliedVolume_ = v;
    audio::setVolume(main_.voice, v);
    for (auto& s : shots_) audio::setVolume(s.voice, v * s.scale);
}

void AudioSource::setClip(AudioClip* c) {
    if (c == clip) return;
    audio::halt(main_.voice);
    main_ = {};
    clip = c;
}

void AudioSource::LateUpdate() {
    // main_.clip is the clip that was started; when clip was overwritten, the old sound stops and
    // the new one waits for Play.
    if (main_.active && main_.clip != clip) {
        audio::halt(main_.voice);
        main_ = {};
    }
    if (volume != appliedVolume_) setVolume(volume);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace fr
