#pragma once
// Spikes: kill whoever falls on them (their own enemy is frozen and vanishes;
// the hero or bystander dies and the level is lost at once) and vanish when
// a bomb touches them.
#include "engine/core/Component.hpp"
#include "game/actors/TagRules.hpp"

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
    static const TagRules<TriggerThorn> kRules;
    void killEnemy();
    void vanish();
    void kill(fr::AudioClip* clip, fr::SkeletonAnimation* victim, const char* death);
    void killBystander();
    void killHero();
};

}  // namespace game
