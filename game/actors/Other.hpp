#pragma once
// A bystander of a physics level, standing or walking: meeting the hero plays
// its win animation, an enemy kills it, a bomb kills it and loses the level,
// a losing object loses the level at once.
#include <functional>
#include <string>

#include "engine/core/Component.hpp"

namespace fr {
class SkeletonAnimation;
}

namespace game {

class Level;
class ManCollider;

class Other : public fr::Component {
public:
    float speed = 0;
    fr::SkeletonAnimation* other = nullptr;
    std::string strWin;
    std::string strDead;
    std::string strMove;
    Level* lv = nullptr;
    bool isMove = false;
    bool isObj = false;   // killed by an enemy: disappears
    bool isWalk = false;  // turns to face the hero who meets it
    ManCollider* man = nullptr;
    bool isDie = false;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(fr::GameObject* other) override;
    void OnTriggerEnter2D(fr::GameObject* other) override;

private:
    void after(float seconds, std::function<void()> action);
    void killedByEnemy();
};

}  // namespace game
