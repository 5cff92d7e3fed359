#include "game/actors/Other.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Registry.hpp"
#include "game/actors/ActorKit.hpp"
#include "game/actors/ManCollider.hpp"
#include "game/actors/Vocabulary.hpp"
#include "game/core/Level.hpp"
#include "game/core/TaskUtil.hpp"

namespace game {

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

void Other::after(float seconds, std::function<void()> action) { TaskUtil::Delay(this, std::move(action), seconds); }

void Other::Start() { other = gameObject()->GetComponent<fr::SkeletonAnimation>(); }

void Other::Update() {
    if (!isMove) return;
    if (!actor::sceneStopped(lv)) {
        actor::walk(transform(), speed, fr::Time::deltaTime());
    } else if (!isObj) {
        // Restarted every frame from 0.8 s after the stop on.
        after(0.8f, [this] { actor::play(other, 0, strMove, false); });
    }
}

void Other::killedByEnemy() {
    if (isObj) {
        actor::play(other, 1, strDead, false);
        after(0.5f, [this] { gameObject()->SetActive(false); });
        after(0.12f, [this] { speed = 0; });
    } else {
        after(0.12f, [this] { speed = 0; });
        after(0.5f, [this] { actor::play(other, 1, strDead, false); });
    }
    isDie = true;
    strMove = strDead;
}

void Other::OnCollisionEnter2D(fr::GameObject* go) {
    const std::string& tag = go->tag;
    if (tag == tags::Bar) {
        if (!isMove) return;
        speed = -speed;
        actor::mirror(transform());
        strMove = anims::GirlWalk;
    } else if (tag == tags::Man) {
        if (isWalk) actor::mirror(transform());
        actor::play(other, 1, strWin, true);
        after(0.5f, [this] { actor::play(other, 1, strWin, false); });
        strMove = strWin;
    } else if (tag == tags::Obj) {
        if (!isDie) killedByEnemy();
    } else if (tag == tags::Bom) {
        actor::play(other, 1, strDead, false);
        speed = 0;
        after(0.6f, [this] {
            gameObject()->SetActive(false);
            actor::reportFalse(this);
        });
    } else if (tag == tags::Arrow) {
        speed = 1;
        actor::play(other, 1, anims::GirlWalk, false);
    } else if (tag == tags::Lost) {
        speed = 0;
        actor::stopScene(lv);
        if (man) man->isPlay = true;
        actor::reportFalse(this);
    }
}

void Other::OnTriggerEnter2D(fr::GameObject* go) {
    const std::string& tag = go->tag;
    if (tag == tags::DropOther) {
        speed = -speed;
        actor::mirror(transform());
    } else if (tag == tags::Obj) {
        if (!isDie) killedByEnemy();
    }
}

}  // namespace game
