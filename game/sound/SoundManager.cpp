#include "game/sound/SoundManager.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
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
        .field("fail", &SoundManager::fail);
}

void SoundManager::Awake() {
    instance = this;
    soundEnable = SectionSettings::SoundEnable();
}

void SoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundManager::PlayAudioClip(fr::AudioClip* audio) {
    if (!soundEnable || !audio || !audioSource) return;
    audioSource->PlayOneShot(audio, volSound);
}

void SoundManager::PlayRandomAudioClip(const std::vector<fr::AudioClip*>& list) {
    if (!soundEnable || list.empty()) return;
    PlayAudioClip(list[size_t(fr::Random::Range(0, int(list.size())))]);
}

void SoundManager::PlayFail() {
    ++failCount;
    PlayAudioClip(fail);
}

void SoundManager::PlayDraw() {
    if (!soundEnable || !drawAudioSource || drawAudioSource->isPlaying()) return;
    drawAudioSource->Play();
}

}  // namespace game
