#pragma once
// An enemy of a physics level: walks sideways, turns at barriers, attacks the
// hero or a bystander it meets and reports the loss after a fixed delay,
// fights other enemies (armed ones survive), and dies on bombs.
#include <string>

#include "game/actors/TagRules.hpp"
#include "game/actors/Walker.hpp"

namespace fr {
class AudioClip;
class SkeletonAnimation;
}  // namespace fr

namespace game {

class ManCollider;

class ObjCollider : public Walker {
public:
    bool isPlay = false;  // the enemy's part is over; informational
    bool isObj = false;   // armed
    fr::SkeletonAnimation* obj = nullptr;
    std::string strDead;
    std::string strAttack;
    std::string move;
    ManCollider* man = nullptr;
    bool isBom = false;
    bool isDead = false;
    bool isDead1 = false;
    bool isDead2 = false;
    bool isDieOther = false;
    fr::Transform* ParentObj1 = nullptr;
    fr::Transform* ParentObj2 = nullptr;
    fr::AudioClip* audioClip = nullptr;

    void Start() override;
    void OnCollisionEnter2D(fr::GameObject* other) override;
    void OnTriggerEnter2D(fr::GameObject* other) override;

protected:
    void whileStopped() override;
    void turnedAtBarrier() override { speed1 = speed; }

private:
    static const TagRules<ObjCollider> kRules;

    void attackSound();
    void deactivateHeroLater();
    void heroStandsAndIdles();
    void dieAsOrdinary();
    // Through a trigger the enemy turns to face what entered it.
    void meetHero(Meeting how);
    void meetEnemy(Meeting how);
    void meetBystander(Meeting how);

    // The rules of kRules.
    void touchHero() { meetHero(Meeting::Contact); }
    void overlapHero() { meetHero(Meeting::Overlap); }
    void touchEnemy() { meetEnemy(Meeting::Contact); }
    void overlapEnemy() { meetEnemy(Meeting::Overlap); }
    void touchBystander() { meetBystander(Meeting::Contact); }
    void overlapBystander() { meetBystander(Meeting::Overlap); }
    void hitByBomb();
    void underFirstParent();
    void underSecondParent();
};

}  // namespace game
