#pragma once
// Spikes: kill whoever falls on them (their own enemy is frozen and vanishes;
// the hero or bystander dies and the level is lost at once) and vanish when
// a bomb touches them.
#include "engine/core/Component.hpp"

namespace fr {
class AudioClip;
class SkeletonAnimation;
}  // namespace fr

namespace game {

class Level;
class ObjCollider;

class TriggerThorn : public fr::Component {
public:
    ObjCollider* Obj = nullptr;
    fr::SkeletonAnimation* girl = nullptr;
    fr::SkeletonAnimation* man = nullptr;
    fr::SkeletonAnimation* obj = nullptr;
    Level* lv = nullptr;
    bool isObj = false;
    fr::AudioClip* audioClip = nullptr;
    fr::AudioClip* audioClip1 = nullptr;

    void FixedUpdate() override;
    void OnCollisionEnter2D(fr::GameObject* other) override;

private:
    void killEnemy();
};

}  // namespace game
