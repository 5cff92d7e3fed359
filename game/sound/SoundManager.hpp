#pragma once
// The one long-lived player of music and effects. Four sources with fixed
// roles (effects, music, drawing, page turn), two music playlists, two lists
// of voice lines and five single effects, all set on the scene object. Every
// play request honours the stored sound setting, and music never changes
// abruptly while it plays: the music source fades out, switches clip at the
// midpoint and fades back in.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"

namespace fr {
class AudioClip;
class AudioSource;
}  // namespace fr

namespace game {

class SoundManager : public fr::Component {
public:
    static inline SoundManager* instance = nullptr;

    std::vector<fr::AudioClip*> listMusicGamePlay;
    std::vector<fr::AudioClip*> listMusicMain;
    std::vector<fr::AudioClip*> listDialogWin;
    std::vector<fr::AudioClip*> listDialogLose;
    fr::AudioSource* audioSource = nullptr;      // effects and voice lines
    fr::AudioSource* backGroundSound = nullptr;  // music
    fr::AudioSource* drawAudioSource = nullptr;
    fr::AudioSource* nextPageLevelAudioSource = nullptr;
    fr::AudioClip* choiceLevel = nullptr;
    fr::AudioClip* hintButton = nullptr;
    fr::AudioClip* mainButton = nullptr;
    fr::AudioClip* trueTick = nullptr;
    fr::AudioClip* fail = nullptr;
    float volSound = 1;
    bool soundEnable = true;
    fr::RoutineHandle coFadeBackgroundSound = 0;

    // The sound setting; writing it stores it.
    bool SoundEnable() const { return soundEnable; }
    void SetSoundEnable(bool on);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlayBackgroundSound(const std::vector<fr::AudioClip*>& listBg);
    void UpdateSoundBG();
    void StopMusicSound();
    void SoundBackground();
    void UpdateVolume();

    void PlayAudioClip(fr::AudioClip* audio);
    void PlayRandomAudioClip(const std::vector<fr::AudioClip*>& listAudioClip);
    // Plays regardless of the sound setting.
    void PlayRandom(const std::vector<fr::AudioClip*>& listAudioClip);
    void PlayWin() { PlayRandomAudioClip(listDialogWin); }
    void PlayLose() { PlayRandomAudioClip(listDialogLose); }
    void PlayTrueTick() { PlayAudioClip(trueTick); }
    void PlayFail();
    void PlayDraw();
    void PlayNextPageLevel();
    void PlaySoundDelay(float timeDelay, fr::AudioClip* audio);
    // Ads leave the sound as it is.
    void MuteSoundWhenAdsOpen() {}
    void PlaySoundWhenAdsClose() {}

    // Fades `source` out over half of `duration`, calls `callback`, fades it
    // back in over the other half; once per frame.
    fr::Routine IEFadeInSound(fr::AudioSource* source, float duration, std::function<void()> callback);
    bool isFading() const { return coFadeBackgroundSound != 0; }

    int failCount = 0;  // plays of the fail sound, for the logs and tests

private:
    // A random clip of a list; null (after one logged line) when it is empty.
    fr::AudioClip* pick(const std::vector<fr::AudioClip*>& list, const char* what);
    void startFade(std::function<void()> midpoint);
    // The published instance while it lives (a world torn down without
    // callbacks leaves `instance` stale).
    static inline fr::Ref<SoundManager> published_;
    int fadeGeneration_ = 0;
    bool reportedEmpty_ = false;
};

}  // namespace game
