#pragma once
// An enemy of a physics level: walks sideways, turns at barriers, attacks the
// hero or a bystander it meets and reports the loss after a fixed delay,
// fights other enemies (armed ones survive), and dies on bombs.
#include <functional>
#include <string>

#include "engine/core/Component.hpp"

namespace fr {
class AudioClip;
class SkeletonAnimation;
}  // namespace fr

namespace game {

class Level;
class ManCollider;

class ObjCollider : public fr::Component {
public:
    float speed = 0;
    float speed1 = 0;
    float speed2 = 0;
    bool isPlay = false;  // the enemy's part is over; informational
    bool isObj = false;   // armed
    fr::SkeletonAnimation* obj = nullptr;
    Level* lv = nullptr;
    std::string strDead;
    std::string strAttack;
    std::string move;
    ManCollider* man = nullptr;
    bool isBom = false;
    fr::Vec2 v1{1, 1};
    bool isDead = false;
    bool isDead1 = false;
    bool isDead2 = false;
    bool isDieOther = false;
    fr::Transform* ParentObj1 = nullptr;
    fr::Transform* ParentObj2 = nullptr;
    fr::AudioClip* audioClip = nullptr;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(fr::GameObject* other) override;
    void OnTriggerEnter2D(fr::GameObject* other) override;

private:
    void after(float seconds, std::function<void()> action);
    void attackSound();
    void deactivateHeroLater();
    void hitByBomb();
    void dieAsOrdinary();
};

}  // namespace game
