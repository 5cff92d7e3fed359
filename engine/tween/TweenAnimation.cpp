/*
 * Builds one tween from the component's fields and steers it on request. The tween is made once,
 * by Start() or by an earlier DOPlay() or DORestart(), and kept until DOKill(), so fields changed
 * in between have no effect until it is rebuilt. When building fails, the error is logged, tween_
 * stays null and the next play or restart tries again.
 */
#include "engine/tween/TweenAnimation.hpp"

#include "engine/core/Log.hpp"
#include "engine/data/Registry.hpp"
#include "engine/tween/Tweens.hpp"

namespace fr {

FR_REGISTER(TweenAnimation) {
    t.field("id", &TweenAnimation::id)
        .field("animation", &TweenAnimation::animation)
        .field("endValue", &TweenAnimation::endValue)
        .field("duration", &TweenAnimation::duration)
        .field("delay", &TweenAnimation::delay)
        .field("ease", &TweenAnimation::ease)
        .field("loops", &TweenAnimation::loops)
        .field("loopType", &TweenAnimation::loopType)
        .field("autoPlay", &TweenAnimation::autoPlay)
        .field("relative", &TweenAnimation::relative)
        .field("from", &TweenAnimation::from)
        .field("unscaledTime", &TweenAnimation::unscaledTime);
}

void TweenAnimation::Awake() {}

void TweenAnimation::Start() {
    if (!tween_) build();
    if (tween_ && autoPlay) tween_->Play();
}

void TweenAnimation::OnDestroy() {
    if (tween_) tween_->Kill();
}

void TweenAnimation::build() {
    Transform& tr = transform();
    // Two pointers are needed because SetRelative() and AsFrom() belong to the typed tween, not to
    // the base class.
    std::shared_ptr<ValueTween<Vec3>> v3;
    std::shared_ptr<ValueTween<float>> f1;
    if (animation == "move") v3 = tw::Move(tr, endValue, duration);
    else if (animation == "localMove") v3 = tw::LocalMove(tr, endValue, duration);
    else if (animation == "anchorPos") v3 = tw::AnchorPos(tr, endValue.xy(), duration);
    else if (animation == "scale") v3 = tw::Scale(tr, endValue, duration);
    else if (animation == "rotate") f1 = tw::Rotate(tr, endValue.x, duration);
    else if (animation == "localRotate") f1 = tw::LocalRotate(tr, endValue.x, duration);
    else if (animation == "fade") f1 = tw::Fade(gameObject(), endValue.x, duration);
    else {
        log::err(gameObject()->path(), ": TweenAnimation: unknown animation \"", animation, "\"");
        return;
    }
    if (!v3 && !f1) {
        log::err(gameObject()->path(), ": TweenAnimation: nothing to ", animation);
        return;
    }
    if (v3) {
        // For a move from y = 5 with endValue y = 10, relative gives 5 to 15; with from set as
        // well it runs from 15 to 5.
        if (relative) v3->SetRelative();
        if (from) v3->AsFrom();
        tween_ = v3;
    } else {
        if (relative) f1->SetRelative();
        if (from) f1->AsFrom();
        tween_ = f1;
    }
    // easeFromName() leaves e alone for an unknown name, so such a tween runs with OutQuad.
    Ease e = Ease::OutQuad;
    if (!easeFromName(ease, e)) log::err(gameObject()->path(), ": TweenAnimation: unknown ease \"", ease, "\"");
    tween_->SetEase(e)
        .SetDelay(delay)
        .SetLoops(loops, loopType == "Yoyo" ? LoopType::Yoyo : LoopType::Restart)
        .SetId(id)
        .SetUpdate(unscaledTime)
        .SetAutoKill(false);
    // The factories have already listed the tween with the manager; without this pause it would
    // run on the next update even with autoPlay off.
    tween_->Pause();
}

void TweenAnimation::DORestart() {
    if (!tween_) build();
    if (tween_) tween_->Restart();
}
void TweenAnimation::DOPlay() {
    if (!tween_) build();
    if (tween_) tween_->Play();
}
void TweenAnimation::DOPause() {
    if (tween_) tween_->Pause();
}
void TweenAnimation::DOKill() {
    if (tween_) {
        tween_->Kill();
        tween_.reset();
    }
}

// Counts each match, even one whose tween could not be built.
int TweenAnimation::DORestartById(GameObject* go, const std::string& id) {
    if (!go) return 0;
    int n = 0;
    for (auto* a : go->GetComponents<TweenAnimation>())
        if (a->id == id) {
            a->DORestart();
            ++n;
        }
    return n;
}

}  // namespace fr
