#include "game/actors/Other.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/data/Registry.hpp"
#include "game/actors/ActorKit.hpp"
#include "game/actors/Delays.hpp"
#include "game/actors/ManCollider.hpp"
#include "game/actors/Vocabulary.hpp"
#include "game/core/Level.hpp"

namespace game {

namespace {
constexpr float kArrowSpeed = 1;  // an arrow sets the bystander off at this speed
}  // namespace

FR_REGISTER(Other) {
    t.field("speed", &Other::speed)
        .field("strWin", &Other::strWin)
        .field("strDead", &Other::strDead)
        .field("strMove", &Other::strMove)
        .field("lv", &Other::lv)
        .field("isMove", &Other::isMove)
        .field("isObj", &Other::isObj)
        .field("isWalk", &Other::isWalk)
        .field("man", &Other::man);
}

// Tag, rule on contact, rule on trigger overlap.
const TagRules<Other> Other::kRules{
    {tags::Bar, &Other::barrier},
    {tags::Man, &Other::metHero},
    {tags::Obj, &Other::killedByEnemy, &Other::killedByEnemy},
    {tags::Bom, &Other::blownUp},
    {tags::Arrow, &Other::setOff},
    {tags::Lost, &Other::touchLost},
    {tags::DropOther, nullptr, &Other::turnAround},
};

void Other::Start() {
    Walker::Start();
    other = gameObject()->GetComponent<fr::SkeletonAnimation>();
}

// Scheduled in every frame of the stopped scene, so from 0.8 s after the
// stop on track 0 restarts `strMove` in every frame.
void Other::whileStopped() {
    if (isObj) return;
    after(delays::kBystanderReplay, [this] { actor::play(other, 0, strMove, false); });
}

void Other::turnedAtBarrier() { strMove = anims::GirlWalk; }

void Other::OnCollisionEnter2D(fr::GameObject* go) { kRules.run(*this, go->tag, Meeting::Contact); }

void Other::OnTriggerEnter2D(fr::GameObject* go) { kRules.run(*this, go->tag, Meeting::Overlap); }

// The hero's own rule reports the win.
void Other::metHero() {
    if (isWalk) actor::mirror(transform());
    actor::play(other, 1, strWin, true);
    after(delays::kWinPoseOnce, [this] { actor::play(other, 1, strWin, false); });
    strMove = strWin;
}

// Once; the enemy reports the loss.
void Other::killedByEnemy() {
    if (isDie) return;
    if (isObj) {
        actor::play(other, 1, strDead, false);
        after(delays::kKilledPose, [this] { gameObject()->SetActive(false); });
        after(delays::kKilledStop, [this] { stand(); });
    } else {
        after(delays::kKilledStop, [this] { stand(); });
        after(delays::kKilledPose, [this] { actor::play(other, 1, strDead, false); });
    }
    isDie = true;
    strMove = strDead;
}

void Other::blownUp() {
    actor::play(other, 1, strDead, false);
    stand();
    after(delays::kBlownUpGone, [this] {
        gameObject()->SetActive(false);
        actor::reportFalse(this);
    });
}

// A standing bystander takes the speed but stays where it is.
void Other::setOff() {
    speed = kArrowSpeed;
    actor::play(other, 1, anims::GirlWalk, false);
}

void Other::touchLost() {
    stand();
    stopScene();
    if (man) man->isPlay = true;
    actor::reportFalse(this);
}

}  // namespace game
