#pragma once
// A bystander of a physics level, standing or walking: meeting the hero plays
// its win animation, an enemy kills it, a bomb kills it and loses the level,
// a losing object loses the level at once.
#include <string>

#include "game/actors/TagRules.hpp"
#include "game/actors/Walker.hpp"

namespace fr {
class SkeletonAnimation;
}

namespace game {

class ManCollider;

class Other : public Walker {
public:
    fr::SkeletonAnimation* other = nullptr;
    std::string strWin;
    std::string strDead;
    std::string strMove;
    bool isMove = false;
    bool isObj = false;   // killed by an enemy: disappears
    bool isWalk = false;  // turns to face the hero who meets it
    ManCollider* man = nullptr;
    bool isDie = false;

    void Start() override;
    void OnCollisionEnter2D(fr::GameObject* go) override;
    void OnTriggerEnter2D(fr::GameObject* go) override;

protected:
    bool walks() const override { return isMove; }
    void whileStopped() override;
    bool turnsAtBarrier() const override { return isMove; }
    void turnedAtBarrier() override;

private:
    static const TagRules<Other> kRules;

    // The rules of kRules.
    void metHero();
    void killedByEnemy();
    void blownUp();
    void setOff();
    void touchLost();
};

}  // namespace game
