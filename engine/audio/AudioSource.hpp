#pragma once
// Plays clips on mixer channels. `Play` starts the source's clip (looping or
// once); `PlayOneShot` plays any clip over whatever already plays, on a free
// channel; `setVolume` reaches the playing sound at once (music fades call
// it every frame). Play state follows the clip's length in unscaled game
// time, so it is exact under the dummy driver and in fixed-step runs.
// A source stops when its object is deactivated or destroyed or the
// component is disabled; `playOnAwake` starts it again on enable.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Component.hpp"

namespace fr {

class AudioSource : public Component {
public:
    ~AudioSource() override;  // a world torn down without callbacks still goes quiet

    AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;  // off by default: nothing plays unasked

    void Play();
    void Stop();  // the clip and every one-shot of this source
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClip* c, float volumeScale = 1);

    // True while the clip or a one-shot is sounding (not while paused).
    bool isPlaying() const;
    // True while `c` is sounding here, as the clip or as a one-shot.
    bool isPlaying(const AudioClip* c) const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip (wrapping when looping); 0 when stopped.
    float time() const;

    void setVolume(float v);
    // A new clip stops the old one; `Play` starts it.
    void setClip(AudioClip* c);

    void LateUpdate() override;  // picks up direct writes of volume and clip
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Sound {
        audio::Voice voice;
        double start = 0;  // unscaled game time
        float length = 0;
        float scale = 1;  // one-shot volume scale
        bool loop = false;
        bool active = false;
        AudioClip* clip = nullptr;
    };
    double now() const;
    bool sounding(const Sound& s) const;
    void dropFinishedShots();

    Sound main_;
    std::vector<Sound> shots_;
    bool paused_ = false;
    double pausedAt_ = 0;
    float appliedVolume_ = 1;
};

}  // namespace fr
