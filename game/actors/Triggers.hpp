#pragma once
// The small devices of the physics levels: a key the hero picks up, a side
// object that adopts a fixed object when an enemy hits it, and a counter of
// falling stones that removes an object after the ninth.
#include "engine/core/Component.hpp"

namespace fr {
class AudioClip;
}

namespace game {

class TriggerKey : public fr::Component {
public:
    fr::GameObject* ObjKey = nullptr;
    fr::AudioClip* audioClip = nullptr;
    void OnTriggerEnter2D(fr::GameObject* other) override;
};

class TriggerLeft : public fr::Component {
public:
    fr::Transform* Obj = nullptr;
    void OnCollisionEnter2D(fr::GameObject* other) override;
};

class TriggerStone : public fr::Component {
public:
    static constexpr int kStonesToOpen = 9;
    fr::GameObject* coll = nullptr;
    int k = 0;
    void OnTriggerEnter2D(fr::GameObject* other) override;
};

}  // namespace game
