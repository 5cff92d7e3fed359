/*
 * Plays the win sound of one level from the AudioSource on its own object, but only while a
 * SoundManager exists and its sound setting is on; without a source the call does nothing.
 */
#include "game/sound/LevelSound.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/data/Registry.hpp"
#include "game/sound/SoundManager.hpp"

namespace game {

FR_REGISTER(LevelSound) { t.handler("PlayWinSound", &LevelSound::PlayWinSound); }

void LevelSound::Start() { audioSource = gameObject()->GetComponent<fr::AudioSource>(); }

void LevelSound::PlayWinSound() {
    if (!SoundManager::instance || !SoundManager::instance->SoundEnable()) return;
    // The win may come before this component's first frame.
    if (!audioSource) audioSource = gameObject()->GetComponent<fr::AudioSource>();
    if (audioSource) audioSource->Play();
}

}  // namespace game
