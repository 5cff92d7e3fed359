/*
 * Hands level sounds to the sound manager and silently drops the request when there is no manager
 * or no clip.
 */
#include "game/levels/common/Clips.hpp"

#include "game/sound/SoundManager.hpp"

namespace game {

void playClip(fr::AudioClip* clip) {
    if (clip && SoundManager::instance) SoundManager::instance->PlayAudioClip(clip);
}

void playFail() {
    if (SoundManager::instance) SoundManager::instance->PlayFail();
}

}  // namespace game
