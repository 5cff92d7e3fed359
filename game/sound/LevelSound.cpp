#include "game/sound/LevelSound.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/data/Registry.hpp"
#include "game/sound/SoundManager.hpp"

namespace game {

FR_REGISTER(LevelSound) {}

void LevelSound::Start() { audioSource = gameObject()->GetComponent<fr::AudioSource>(); }

void LevelSound::PlayWinSound() {
    if (!SoundManager::instance || !SoundManager::instance->soundEnable) return;
    if (!audioSource) audioSource = gameObject()->GetComponent<fr::AudioSource>();
    if (audioSource) audioSource->Play();
}

}  // namespace game
