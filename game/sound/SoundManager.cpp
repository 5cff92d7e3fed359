/*
 * Plays the game's music and effects from one manager that outlives scene loads. Music changes run
 * through startFade, which replaces any running fade and hands the clip switch to IEFadeInSound as
 * a callback for the silent midpoint. Single effects go through PlayAudioClip as one-shots, after
 * a check of soundEnable, the copy of the stored setting that Awake reads.
 */
#include "game/sound/SoundManager.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Registry.hpp"
#include "game/core/SectionSettings.hpp"

namespace game {

FR_REGISTER(SoundManager) {
    t.field("listMusicGamePlay", &SoundManager::listMusicGamePlay)
        .field("listMusicMain", &SoundManager::listMusicMain)
        .field("listDialogWin", &SoundManager::listDialogWin)
        .field("listDialogLose", &SoundManager::listDialogLose)
        .field("audioSource", &SoundManager::audioSource)
        .field("backGroundSound", &SoundManager::backGroundSound)
        .field("drawAudioSource", &SoundManager::drawAudioSource)
        .field("nextPageLevelAudioSource", &SoundManager::nextPageLevelAudioSource)
        .field("choiceLevel", &SoundManager::choiceLevel)
        .field("hintButton", &SoundManager::hintButton)
        .field("mainButton", &SoundManager::mainButton)
        .field("trueTick", &SoundManager::trueTick)
        .field("fail", &SoundManager::fail)
        .handler("PlayWin", &SoundManager::PlayWin)
        .handler("PlayLose", &SoundManager::PlayLose)
        .handler("PlayTrueTick", &SoundManager::PlayTrueTick)
        .handler("PlayFail", &SoundManager::PlayFail)
        .handler("UpdateSoundBG", &SoundManager::UpdateSoundBG)
        .handler("UpdateVolume", &SoundManager::UpdateVolume);
}

// The test is on published_, not on instance, because the Ref empties when its manager dies even
// if OnDestroy never ran, so the next manager can take over.
void SoundManager::Awake() {
    if (!published_) {
        published_ = this;
        instance = this;
        // The manager lives from the first scene to the end; a reloaded
        // scene's copy removes itself.
        if (!gameObject()->parentObject()) gameObject()->DontDestroyOnLoad();
    } else if (published_.get() != this) {
        fr::Destroy(gameObject());
    }
    soundEnable = SectionSettings::SoundEnable();
}

// The guard keeps a copy that lost in Awake from starting a second piece of music.
void SoundManager::Start() {
    if (instance != this) return;
    volSound = 1;
    SoundBackground();
    PlayBackgroundSound(listMusicMain);
}

void SoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (published_.get() == this) published_ = nullptr;
}

void SoundManager::SetSoundEnable(bool on) {
    soundEnable = on;
    SectionSettings::SetSoundEnable(on);
}

// The random number is used directly as an index, so its upper bound, the list size, must stay
// exclusive: three clips give 0, 1 or 2. One flag serves all lists, so a manager logs a single
// line however many are empty.
fr::AudioClip* SoundManager::pick(const std::vector<fr::AudioClip*>& list, const char* what) {
    if (list.empty()) {
        if (!reportedEmpty_) fr::log::err("sound: the ", what, " list is empty; nothing plays");
        reportedEmpty_ = true;
        return nullptr;
    }
    return list[size_t(fr::Random::Range(0, int(list.size())))];
}

// Stopping the old fade also drops its midpoint if that had not come yet, so of two quick requests
// only the later one switches the clip. The handle is zeroed first because 0 is what isFading()
// reads as no fade, also when an inactive component returns early.
void SoundManager::startFade(std::function<void()> midpoint) {
    if (coFadeBackgroundSound) StopCoroutine(coFadeBackgroundSound);
    coFadeBackgroundSound = 0;
    if (!isActiveAndEnabled()) return;
    coFadeBackgroundSound = StartCoroutine(IEFadeInSound(backGroundSound, 2, std::move(midpoint)));
}

void SoundManager::PlayBackgroundSound(const std::vector<fr::AudioClip*>& listBg) {
    if (!soundEnable || !backGroundSound) return;
    if (!backGroundSound->clip) {
        // Silent: start at once; a fade that still runs keeps raising the volume.
        fr::AudioClip* c = pick(listBg, "music");
        if (!c) return;
        backGroundSound->setClip(c);
        backGroundSound->Play();
        return;
    }
    // A copy: the caller's list may change before the midpoint.
    startFade([this, list = listBg] {
        fr::AudioClip* c = pick(list, "music");
        if (!c || !backGroundSound) return;
        backGroundSound->setClip(c);
        backGroundSound->Play();
    });
}

// SetSoundEnable only stores the choice; this call is what makes the music follow it.
void SoundManager::UpdateSoundBG() {
    if (soundEnable) PlayBackgroundSound(listMusicMain);
    else StopMusicSound();
}

void SoundManager::StopMusicSound() {
    if (!backGroundSound) return;
    startFade([this] {
        if (!backGroundSound) return;
        backGroundSound->Stop();
        // Without a clip, the next PlayBackgroundSound starts at once instead of fading. The
        // second half of this fade still brings the silent source's volume back up, so that music
        // is not left at zero.
        backGroundSound->setClip(nullptr);
    });
}

void SoundManager::SoundBackground() {
    if (backGroundSound) backGroundSound->setVolume(volSound);
}

void SoundManager::UpdateVolume() {
    volSound = 1;
    SoundBackground();
}

// With a duration of 2 each half lasts one second: at 0.25 s per frame and volSound 1 the volume
// goes 0.75, 0.5, 0.25, 0, then the callback runs and it climbs again. A duration of 0 enters
// neither loop, so nothing is divided by zero.
fr::Routine SoundManager::IEFadeInSound(fr::AudioSource* source, float duration, std::function<void()> callback) {
    int generation = ++fadeGeneration_;
    fr::Ref<fr::Component> alive(source);
    float half = duration * 0.5f;
    float t = 0;
    while (t < half) {
        t += fr::Time::deltaTime();
        if (alive) source->setVolume(fr::lerp(volSound, 0.0f, std::clamp(t / half, 0.0f, 1.0f)));
        co_await fr::NextFrame{};
    }
    if (alive) source->setVolume(0);
    if (callback) callback();
    t = 0;
    while (t < half) {
        t += fr::Time::deltaTime();
        if (alive) source->setVolume(fr::lerp(0.0f, volSound, std::clamp(t / half, 0.0f, 1.0f)));
        co_await fr::NextFrame{};
    }
    if (alive) source->setVolume(1);
    // Only the newest fade may clear the handle; an older one would erase the handle of its
    // successor.
    if (generation == fadeGeneration_) coFadeBackgroundSound = 0;
}

void SoundManager::PlayAudioClip(fr::AudioClip* audio) {
    if (!soundEnable || !audio || !audioSource) return;
    audioSource->PlayOneShot(audio, volSound);
}

void SoundManager::PlayRandomAudioClip(const std::vector<fr::AudioClip*>& listAudioClip) {
    if (!soundEnable) return;  // no random number is drawn either
    if (fr::AudioClip* c = pick(listAudioClip, "voice")) PlayAudioClip(c);
}

void SoundManager::PlayRandom(const std::vector<fr::AudioClip*>& listAudioClip) {
    fr::AudioClip* c = pick(listAudioClip, "voice");
    if (c && audioSource) audioSource->PlayOneShot(c, volSound);
}

// The count rises before the sound check, so it also grows with the sound off.
void SoundManager::PlayFail() {
    ++failCount;
    PlayAudioClip(fail);
}

// A stroke calls this every frame while it is held; the isPlaying test lets the sound run on
// instead of restarting each time.
void SoundManager::PlayDraw() {
    if (!soundEnable || !drawAudioSource || drawAudioSource->isPlaying()) return;
    drawAudioSource->Play();
}

void SoundManager::PlayNextPageLevel() {
    if (!soundEnable || !nextPageLevelAudioSource || nextPageLevelAudioSource->isPlaying()) return;
    nextPageLevelAudioSource->Play();
}

namespace {
// The function is taken by value, since the coroutine outlives the caller's temporary.
fr::Routine playAfter(float seconds, std::function<void()> f) {
    co_await fr::WaitSeconds{seconds};
    f();
}
}  // namespace

// The sound setting is checked when the delay ends, not when the sound is requested.
void SoundManager::PlaySoundDelay(float timeDelay, fr::AudioClip* audio) {
    if (!isActiveAndEnabled()) return;
    StartCoroutine(playAfter(timeDelay, [this, audio] { PlayAudioClip(audio); }));
}

}  // namespace game
