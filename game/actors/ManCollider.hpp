#pragma once
// The hero of a physics level: walks sideways, turns at barriers, falls and
// lands, and settles most endings by the tag of what it touches (a bystander
// or home wins; a bomb, stone or losing object loses; an enemy stops the
// scene and the enemy reports the loss).
#include <string>
#include <vector>

#include "game/actors/TagRules.hpp"
#include "game/actors/Walker.hpp"

namespace fr {
class AudioClip;
class SkeletonAnimation;
}  // namespace fr

namespace game {

class ObjCollider;

class ManCollider : public Walker {
public:
    bool isHome = false;
    bool isPlay = false;  // request: stand and idle on the next frame
    fr::SkeletonAnimation* Man = nullptr;
    std::vector<std::string> Str;
    std::string str;
    std::string strPolice;
    fr::Transform* ParentMan = nullptr;
    fr::Transform* ParentMan1 = nullptr;
    ObjCollider* obj = nullptr;
    fr::GameObject* TriggerWin = nullptr;
    fr::GameObject* Home = nullptr;
    fr::GameObject* Home1 = nullptr;
    fr::GameObject* Home2 = nullptr;
    bool isObj = false;
    bool isWin = false;
    bool isIdle = false;
    bool isDropMan = false;
    bool isWinlv1 = false;
    bool isPolice = false;
    bool islv13 = false;
    bool isDie = false;
    fr::GameObject* Objects = nullptr;
    fr::AudioClip* winSound = nullptr;
    fr::AudioClip* fallSound = nullptr;
    fr::AudioClip* stoneSound = nullptr;
    bool isPlaySound = false;

    // Picks an element of `tr` uniformly into `str`.
    void StrRandom(const std::vector<std::string>& tr);

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(fr::GameObject* other) override;
    void OnTriggerEnter2D(fr::GameObject* other) override;

protected:
    bool turnsAtBarrier() const override { return !isWin; }

private:
    static const TagRules<ManCollider> kRules;

    void playTrack1(const std::string& name, bool loop);
    void playFromPool();  // a pick from `Str` on track 1, looping
    void pickIdle();
    void caughtPose();

    // The rules of kRules.
    void touchLost();
    void caughtByContact();
    void blownUp();
    void metBystander();
    void hitByStone();
    void caughtInTrigger();
    void mirrorEnemy();
    void fall();
    void land();
    void atDoor();
    void enterHome();
    void turnToStart();
    void turnFromStart();
    void underFirstParent();
    void underSecondParent();
    void waitHere();
    void thiefEnding();
};

}  // namespace game
