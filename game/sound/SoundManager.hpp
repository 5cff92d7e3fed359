#pragma once
// The one player of music and effects; every play honours the sound setting.
#include <vector>

#include "engine/core/Component.hpp"

namespace fr {
class AudioClip;
class AudioSource;
}

namespace game {

class SoundManager : public fr::Component {
public:
    static inline SoundManager* instance = nullptr;

    std::vector<fr::AudioClip*> listMusicGamePlay;
    std::vector<fr::AudioClip*> listMusicMain;
    std::vector<fr::AudioClip*> listDialogWin;
    std::vector<fr::AudioClip*> listDialogLose;
    fr::AudioSource* audioSource = nullptr;
    fr::AudioSource* backGroundSound = nullptr;
    fr::AudioSource* drawAudioSource = nullptr;
    fr::AudioSource* nextPageLevelAudioSource = nullptr;
    fr::AudioClip* choiceLevel = nullptr;
    fr::AudioClip* hintButton = nullptr;
    fr::AudioClip* mainButton = nullptr;
    fr::AudioClip* trueTick = nullptr;
    fr::AudioClip* fail = nullptr;
    float volSound = 1;
    bool soundEnable = true;

    void Awake() override;
    void OnDestroy() override;

    void PlayAudioClip(fr::AudioClip* audio);
    void PlayRandomAudioClip(const std::vector<fr::AudioClip*>& list);
    void PlayWin() { PlayRandomAudioClip(listDialogWin); }
    void PlayLose() { PlayRandomAudioClip(listDialogLose); }
    void PlayTrueTick() { PlayAudioClip(trueTick); }
    void PlayFail();
    void PlayDraw();

    int failCount = 0;  // plays of the fail sound, for the logs and tests
};

}  // namespace game
