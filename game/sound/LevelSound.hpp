#pragma once
// A level's own win jingle, on the audio source of its object.
#include "engine/core/Component.hpp"

namespace fr {
class AudioSource;
}

namespace game {

class LevelSound : public fr::Component {
public:
    fr::AudioSource* audioSource = nullptr;
    void Start() override;
    void PlayWinSound();
};

}  // namespace game
