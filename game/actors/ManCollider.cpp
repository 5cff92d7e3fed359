#include "game/actors/ManCollider.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/actors/ActorKit.hpp"
#include "game/actors/ObjCollider.hpp"
#include "game/actors/Vocabulary.hpp"
#include "game/core/Level.hpp"
#include "game/core/TaskUtil.hpp"

namespace game {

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

namespace {
const std::vector<std::string> kWalkPool{anims::Walk1, anims::Walk2, anims::Walk4};
const std::vector<std::string> kIdlePool{anims::Idle1, anims::Idle2};
}  // namespace

void ManCollider::StrRandom(const std::vector<std::string>& tr) {
    if (tr.empty()) return;  // keep the last pick rather than read past the pool
    str = tr[size_t(fr::Random::Range(0, int(tr.size())))];
}

void ManCollider::playTrack1(const std::string& name, bool loop) { actor::play(Man, 1, name, loop); }

void ManCollider::pickIdle() {
    Str = kIdlePool;
    StrRandom(Str);
    playTrack1(str, true);
}

void ManCollider::after(float seconds, std::function<void()> action) { TaskUtil::Delay(this, std::move(action), seconds); }

void ManCollider::Start() {
    Man = gameObject()->GetComponent<fr::SkeletonAnimation>();
    if (!isIdle) {
        Str = kWalkPool;
        StrRandom(Str);
        playTrack1(str, true);
    }
    fr::Vec3 s = transform().localScale();
    v1 = {s.x, s.y};
    speed2 = speed;
}

void ManCollider::Update() {
    if (!actor::sceneStopped(lv)) actor::walk(transform(), speed, fr::Time::deltaTime());
    if (isPlay) {
        pickIdle();
        isPlay = false;
    }
}

void ManCollider::OnCollisionEnter2D(fr::GameObject* other) {
    const std::string& tag = other->tag;
    if (tag == tags::Bar) {
        if (!isWin) {
            speed = -speed;
            actor::mirror(transform());
        }
    } else if (tag == tags::Lost) {
        speed = 0;
        actor::stopScene(lv);
        actor::reportFalse(this);
    } else if (tag == tags::Obj) {
        if (isDie) return;
        playTrack1(str, false);
        if (isHome) actor::setActive(TriggerWin, false);
        after(0.2f, [this] {
            speed = 0;
            actor::stopScene(lv);
        });
        after(0.4f, [this] {
            speed = 0;
            playTrack1(isPolice ? strPolice : std::string(anims::HeroDeath), true);
        });
        isDie = true;
    } else if (tag == tags::Bom) {
        actor::stopScene(lv);
        if (Man) Man->setEnabled(false);
        if (auto* capsule = gameObject()->GetComponent<fr::CapsuleCollider2D>()) capsule->setEnabled(false);
        if (auto* body = gameObject()->GetComponent<fr::Rigidbody2D>()) body->setBodyType(fr::Rigidbody2D::Kinematic);
        if (obj) obj->isPlay = true;
        after(1.4f, [this] {
            actor::reportFalse(this);
            gameObject()->SetActive(false);
        });
    } else if (tag == tags::Other) {
        actor::stopScene(lv);
        if (lv) lv->isWin = true;
        actor::playClip(winSound);
        playTrack1(anims::Love, true);
        after(0.15f, [this] {
            playTrack1(anims::Love, false);
            actor::reportWin(this);
        });
    } else if (tag == tags::Stone) {
        pickIdle();
        if (stoneSound && !isPlaySound) {
            isPlaySound = true;
            actor::playClip(stoneSound);
        }
        after(1.2f, [this] {
            actor::reportFalse(this);
            actor::stopScene(lv);
        });
    }
}

void ManCollider::OnTriggerEnter2D(fr::GameObject* other) {
    const std::string& tag = other->tag;
    if (tag == tags::Obj) {
        if (isDie) return;
        speed = 0;
        actor::stopScene(lv);
        playTrack1(str, false);
        if (isHome) actor::setActive(TriggerWin, false);
        after(0.4f, [this] { playTrack1(anims::HeroDeath, true); });
        isDie = true;
    } else if (tag == tags::ObjL) {
        if (obj) actor::mirror(obj->transform());
    } else if (tag == tags::Drop) {
        actor::playClip(fallSound);
        speed1 = speed;
        playTrack1(anims::Fall, true);
    } else if (tag == tags::Drop1) {
        if (isWin) return;
        StrRandom(Str);
        playTrack1(str, true);
        if (isObj && obj && obj->isBom) speed = speed1;
    } else if (tag == tags::Win) {
        if (!isHome) return;
        isWin = true;
        if (lv) lv->isWin = true;
        if (isObj && obj) obj->isPlay = true;
        actor::setActive(TriggerWin, false);
        actor::playClip(winSound);
        playTrack1(anims::GoHome, true);
        speed1 = speed;
        speed = 0;
        after(2.0f, [this] {
            if (actor::sceneStopped(lv)) return;
            actor::setActive(Home, false);
            actor::setActive(Home1, true);
            actor::setActive(Home2, true);
            StrRandom(Str);
            playTrack1(str, true);
            if (!islv13) speed = speed1;
        });
    } else if (tag == tags::Home) {
        actor::stopScene(lv);
        after(0.2f, [this] {
            gameObject()->SetActive(false);
            actor::setActive(Home, true);
            actor::setActive(Home2, false);
            actor::reportWin(this);
        });
    } else if (tag == tags::DropMan) {
        if (isWin) return;
        isDropMan = true;
        actor::setFacing(transform(), v1.x, v1.y);
        speed = speed2;
    } else if (tag == tags::DropMan1) {
        if (isWin) return;
        actor::setFacing(transform(), -v1.x, v1.y);
        speed = -speed2;
    } else if (tag == tags::Droplv1) {
        actor::reparent(transform(), ParentMan);
    } else if (tag == tags::Droplv2) {
        actor::reparent(transform(), ParentMan1);
    } else if (tag == tags::Winlv1) {
        speed = 0;
        isWinlv1 = true;
        playTrack1(anims::Idle1, true);
    } else if (tag == tags::Thief) {
        after(0.3f, [this] {
            actor::setActive(Objects, true);
            gameObject()->SetActive(false);
            if (obj) obj->gameObject()->SetActive(false);
            actor::reportWin(this);
        });
    }
}

}  // namespace game
