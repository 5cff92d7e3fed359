/*
 * Turns what the hero touches into movement, poses and an ending. Both physics callbacks pass the
 * other object's tag to one rule table; the chosen rule acts at once and hands its later steps to
 * `after`. `Str` is the current pool of animation names and `str` the last pick from it, shared by
 * walking, landing, leaving the door and being caught. Nothing here clears `isWin` or `isDie` once
 * set, and several rules return early on them.
 */
#include "game/actors/ManCollider.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Random.hpp"
#include "engine/data/Registry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/actors/ActorKit.hpp"
#include "game/actors/Delays.hpp"
#include "game/actors/ObjCollider.hpp"
#include "game/actors/Vocabulary.hpp"
#include "game/core/Level.hpp"

namespace game {

// `isPlay`, `isWin`, `isDie` and the other fields left out here are run-time state that starts
// from the header's defaults.
FR_REGISTER(ManCollider) {
    t.field("isHome", &ManCollider::isHome)
        .field("speed", &ManCollider::speed)
        .field("Str", &ManCollider::Str)
        .field("str", &ManCollider::str)
        .field("strPolice", &ManCollider::strPolice)
        .field("lv", &ManCollider::lv)
        .field("ParentMan", &ManCollider::ParentMan)
        .field("ParentMan1", &ManCollider::ParentMan1)
        .field("obj", &ManCollider::obj)
        .field("TriggerWin", &ManCollider::TriggerWin)
        .field("Home", &ManCollider::Home)
        .field("Home1", &ManCollider::Home1)
        .field("Home2", &ManCollider::Home2)
        .field("isObj", &ManCollider::isObj)
        .field("isIdle", &ManCollider::isIdle)
        .field("isPolice", &ManCollider::isPolice)
        .field("islv13", &ManCollider::islv13)
        .field("Objects", &ManCollider::Objects)
        .field("winSound", &ManCollider::winSound)
        .field("fallSound", &ManCollider::fallSound)
        .field("stoneSound", &ManCollider::stoneSound);
}

// Tag, rule on contact, rule on trigger overlap.
const TagRules<ManCollider> ManCollider::kRules{
    {tags::Bar, &ManCollider::barrier},
    {tags::Lost, &ManCollider::touchLost},
    {tags::Obj, &ManCollider::caughtByContact, &ManCollider::caughtInTrigger},
    {tags::Bom, &ManCollider::blownUp},
    {tags::Other, &ManCollider::metBystander},
    {tags::Stone, &ManCollider::hitByStone},
    {tags::ObjL, nullptr, &ManCollider::mirrorEnemy},
    {tags::Drop, nullptr, &ManCollider::fall},
    {tags::Drop1, nullptr, &ManCollider::land},
    {tags::Win, nullptr, &ManCollider::atDoor},
    {tags::Home, nullptr, &ManCollider::enterHome},
    {tags::DropMan, nullptr, &ManCollider::turnToStart},
    {tags::DropMan1, nullptr, &ManCollider::turnFromStart},
    {tags::Droplv1, nullptr, &ManCollider::underFirstParent},
    {tags::Droplv2, nullptr, &ManCollider::underSecondParent},
    {tags::Winlv1, nullptr, &ManCollider::waitHere},
    {tags::Thief, nullptr, &ManCollider::thiefEnding},
};

namespace {
const std::vector<std::string> kWalkPool{anims::Walk1, anims::Walk2, anims::Walk4};
const std::vector<std::string> kIdlePool{anims::Idle1, anims::Idle2};
}  // namespace

void ManCollider::StrRandom(const std::vector<std::string>& tr) {
    if (tr.empty()) return;  // keep the last pick rather than read past the pool
    str = tr[size_t(fr::Random::Range(0, int(tr.size())))];
}

void ManCollider::playTrack1(const std::string& name, bool loop) { actor::play(Man, 1, name, loop); }

// An empty pool leaves `str` as it was, so the previous pick plays again; if that is empty too,
// the request is skipped.
void ManCollider::playFromPool() {
    StrRandom(Str);
    playTrack1(str, true);
}

// This replaces the pool itself, so a later playFromPool, such as the one on landing, picks an
// idle pose rather than a walk.
void ManCollider::pickIdle() {
    Str = kIdlePool;
    playFromPool();
}

void ManCollider::Start() {
    Walker::Start();
    Man = gameObject()->GetComponent<fr::SkeletonAnimation>();
    // The walk pool overwrites a `Str` from the level data. An idle hero keeps its own pool and
    // gets no animation from here.
    if (!isIdle) {
        Str = kWalkPool;
        playFromPool();
    }
}

void ManCollider::Update() {
    Walker::Update();
    // Honoured even in a stopped scene.
    if (isPlay) {
        // The request is cleared right after it is served; otherwise a new idle pose would be
        // picked and started on every frame.
        pickIdle();
        isPlay = false;
    }
}

void ManCollider::OnCollisionEnter2D(fr::GameObject* other) { kRules.run(*this, other->tag, Meeting::Contact); }

void ManCollider::OnTriggerEnter2D(fr::GameObject* other) { kRules.run(*this, other->tag, Meeting::Overlap); }

// What meeting an enemy does at once either way: the walk stops looping and
// the home's door closes.
void ManCollider::caughtPose() {
    playTrack1(str, false);
    if (isHome) actor::setActive(TriggerWin, false);
}

// The only ending that is reported at once instead of after a delay.
void ManCollider::touchLost() {
    stand();
    stopScene();
    actor::reportFalse(this);
}

// The enemy reports the loss; the hero only stops and dies.
void ManCollider::caughtByContact() {
    // Both caught rules share this flag, so the first meeting, by contact or overlap, decides the
    // sequence and later ones schedule nothing.
    if (isDie) return;
    caughtPose();
    // The hero moves on for 0.2 seconds before it and the scene stop; the death pose follows at
    // 0.4 seconds, counted from the contact and not from the stop.
    after(delays::kCaughtStop, [this] {
        stand();
        stopScene();
    });
    after(delays::kDeathPose, [this] {
        stand();
        // With `isPolice` set and `strPolice` empty, the request is skipped and the earlier pose
        // remains.
        playTrack1(isPolice ? strPolice : std::string(anims::HeroDeath), true);
    });
    isDie = true;
}

// Unlike a contact, an overlap stops hero and scene immediately, and the death pose ignores
// `isPolice`.
void ManCollider::caughtInTrigger() {
    if (isDie) return;
    stand();
    stopScene();
    caughtPose();
    after(delays::kDeathPose, [this] { playTrack1(anims::HeroDeath, true); });
    isDie = true;
}

void ManCollider::blownUp() {
    stopScene();
    if (Man) Man->setEnabled(false);
    if (auto* capsule = gameObject()->GetComponent<fr::CapsuleCollider2D>()) capsule->setEnabled(false);
    // With its capsule off, a dynamic body would fall through the floor during the 1.4 seconds
    // before the loss; a kinematic one is not pulled by gravity.
    if (auto* body = gameObject()->GetComponent<fr::Rigidbody2D>()) body->setBodyType(fr::Rigidbody2D::Kinematic);
    if (obj) obj->isPlay = true;
    after(delays::kBlownUpLoss, [this] {
        actor::reportFalse(this);
        gameObject()->SetActive(false);
    });
}

void ManCollider::metBystander() {
    stopScene();
    // The level is marked as won at once, 0.15 seconds before the controller hears of it.
    if (lv) lv->isWin = true;
    actor::playClip(winSound);
    playTrack1(anims::Love, true);
    after(delays::kLoveWin, [this] {
        playTrack1(anims::Love, false);
        actor::reportWin(this);
    });
}

// Every stone reports its own loss; the sound plays for the first only.
void ManCollider::hitByStone() {
    pickIdle();
    if (stoneSound && !isPlaySound) {
        isPlaySound = true;
        actor::playClip(stoneSound);
    }
    // The scene runs on until the delay ends. Stones hitting at 0 and 0.5 seconds report at 1.2
    // and 1.7, and the first of these already stops the scene.
    after(delays::kStoneLoss, [this] {
        actor::reportFalse(this);
        stopScene();
    });
}

// Each overlap flips the enemy again, so a second one restores its original facing.
void ManCollider::mirrorEnemy() {
    if (obj) actor::mirror(obj->transform());
}

// The horizontal speed stays: a falling hero drifts on until it lands.
void ManCollider::fall() {
    actor::playClip(fallSound);
    saveSpeed();
    playTrack1(anims::Fall, true);
}

void ManCollider::land() {
    // After the door rule has set `isWin`, a landing must not replace the going-home pose or
    // resume the walk early.
    if (isWin) return;
    playFromPool();
    if (isObj && obj && obj->isBom) resumeSpeed();
}

void ManCollider::atDoor() {
    if (!isHome) return;
    // Set before the wait, this also turns off barrier turns through turnsAtBarrier, as well as
    // the landing and turning rules.
    isWin = true;
    if (lv) lv->isWin = true;
    if (isObj && obj) obj->isPlay = true;
    actor::setActive(TriggerWin, false);
    actor::playClip(winSound);
    playTrack1(anims::GoHome, true);
    // The speed must be saved before the hero stands, so that the delayed step has a walking speed
    // to resume.
    saveSpeed();
    stand();
    after(delays::kDoorWait, [this] {
        if (sceneStopped()) return;  // caught at the door: the home stays shut
        actor::setActive(Home, false);
        actor::setActive(Home1, true);
        actor::setActive(Home2, true);
        playFromPool();
        // With `islv13` set, the doors open and the animation changes, but the saved speed is not
        // resumed here.
        if (!islv13) resumeSpeed();
    });
}

// Reverses two of the three switches made at the door: `Home` comes back and `Home2` goes, while
// `Home1` is left as it is.
void ManCollider::enterHome() {
    stopScene();
    after(delays::kHomeWin, [this] {
        gameObject()->SetActive(false);
        actor::setActive(Home, true);
        actor::setActive(Home2, false);
        actor::reportWin(this);
    });
}

void ManCollider::turnToStart() {
    if (isWin) return;
    isDropMan = true;
    faceStart();
}

void ManCollider::turnFromStart() {
    if (isWin) return;
    faceAwayFromStart();
}

void ManCollider::underFirstParent() { actor::reparent(transform(), ParentMan); }

void ManCollider::underSecondParent() { actor::reparent(transform(), ParentMan1); }

// The level's script takes over from here.
void ManCollider::waitHere() {
    stand();
    isWinlv1 = true;
    // Played by name, so `Str` and `str` keep their walk names for a later pick.
    playTrack1(anims::Idle1, true);
}

// The scene is not stopped here, so hero and enemy stay active for 0.3 seconds, then both vanish
// as `Objects` appears.
void ManCollider::thiefEnding() {
    after(delays::kThiefWin, [this] {
        actor::setActive(Objects, true);
        gameObject()->SetActive(false);
        if (obj) obj->gameObject()->SetActive(false);
        actor::reportWin(this);
    });
}

}  // namespace game
