/*
 * Supplies ready-made tweens for transforms, alpha values, paths and delays. The factories pass
 * their lambdas to makeTween(), which lists the tween at once, so the returned pointer serves for
 * further setup before the next update, not for starting it. A target comes with a life token that
 * the manager checks before advancing, which keeps it from calling lambdas whose raw pointers have
 * outlived their object.
 */
#include "engine/tween/Tweens.hpp"

namespace fr::tw {

namespace {
template <typename V>
std::shared_ptr<ValueTween<V>> make(Transform& t, std::function<V()> get, std::function<void(V)> set, V to, float d) {
    auto tw = makeTween<ValueTween<V>>(std::move(get), std::move(set), to, d);
    // The target is the Transform's address, so KillTarget() has to be given that and not the game
    // object.
    tw->SetTarget(&t, t.gameObject()->lifeToken());
    return tw;
}
}  // namespace

std::shared_ptr<Vec3Tween> Move(Transform& t, Vec3 to, float d) {
    Transform* p = &t;
    return make<Vec3>(
        t, [p] { return p->position(); }, [p](Vec3 v) { p->setPosition(v); }, to, d);
}
std::shared_ptr<Vec3Tween> LocalMove(Transform& t, Vec3 to, float d) {
    Transform* p = &t;
    return make<Vec3>(
        t, [p] { return p->localPosition(); }, [p](Vec3 v) { p->setLocalPosition(v); }, to, d);
}
// The setter reads the position anew and replaces x alone, so a MoveY() can run on the same object
// at the same time.
std::shared_ptr<FloatTween> MoveX(Transform& t, float to, float d) {
    Transform* p = &t;
    return make<float>(
        t, [p] { return p->position().x; },
        [p](float v) {
            Vec3 q = p->position();
            q.x = v;
            p->setPosition(q);
        },
        to, d);
}
std::shared_ptr<FloatTween> MoveY(Transform& t, float to, float d) {
    Transform* p = &t;
    return make<float>(
        t, [p] { return p->position().y; },
        [p](float v) {
            Vec3 q = p->position();
            q.y = v;
            p->setPosition(q);
        },
        to, d);
}
std::shared_ptr<FloatTween> LocalMoveX(Transform& t, float to, float d) {
    Transform* p = &t;
    return make<float>(
        t, [p] { return p->localPosition().x; },
        [p](float v) {
            Vec3 q = p->localPosition();
            q.x = v;
            p->setLocalPosition(q);
        },
        to, d);
}
std::shared_ptr<FloatTween> LocalMoveY(Transform& t, float to, float d) {
    Transform* p = &t;
    return make<float>(
        t, [p] { return p->localPosition().y; },
        [p](float v) {
            Vec3 q = p->localPosition();
            q.y = v;
            p->setLocalPosition(q);
        },
        to, d);
}
std::shared_ptr<Vec3Tween> Scale(Transform& t, Vec3 to, float d) {
    Transform* p = &t;
    return make<Vec3>(
        t, [p] { return p->localScale(); }, [p](Vec3 v) { p->setLocalScale(v); }, to, d);
}
std::shared_ptr<Vec3Tween> Scale(Transform& t, float to, float d) { return Scale(t, Vec3{to, to, to}, d); }
// Blends plain numbers without wrapping: from 350 to 10 it goes down through 180.
std::shared_ptr<FloatTween> Rotate(Transform& t, float to, float d) {
    Transform* p = &t;
    return make<float>(
        t, [p] { return p->rotation(); }, [p](float v) { p->setRotation(v); }, to, d);
}
std::shared_ptr<FloatTween> LocalRotate(Transform& t, float to, float d) {
    Transform* p = &t;
    return make<float>(
        t, [p] { return p->localRotation(); }, [p](float v) { p->setLocalRotation(v); }, to, d);
}
// Carried as a Vec3 to return the same type as Move(); the setter drops z again.
std::shared_ptr<Vec3Tween> AnchorPos(Transform& t, Vec2 to, float d) {
    Transform* p = &t;
    return make<Vec3>(
        t, [p] { return Vec3(p->anchoredPosition()); }, [p](Vec3 v) { p->setAnchoredPosition(v.xy()); }, Vec3(to), d);
}

std::shared_ptr<FloatTween> Fade(Component* c, float to, float d) {
    auto* f = dynamic_cast<Fadeable*>(c);
    // A null component ends here too, since dynamic_cast of null gives null. Callers have to check
    // the result.
    if (!f) return nullptr;
    auto tw = makeTween<FloatTween>([f] { return f->alpha(); }, [f](float v) { f->setAlpha(v); }, to, d);
    tw->SetTarget(c, c->lifeToken());
    return tw;
}

// Only the first component that can fade is used, even if there are more.
std::shared_ptr<FloatTween> Fade(GameObject* go, float to, float d) {
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (dynamic_cast<Fadeable*>(c.get())) return Fade(c.get(), to, d);
    return nullptr;
}

// There is no getter: the object jumps to the first point when the tween starts, unless it already
// stands there.
std::shared_ptr<PathTween> Path(Transform& t, std::vector<Vec3> points, float d) {
    Transform* p = &t;
    auto tw = makeTween<PathTween>([p](Vec3 v) { p->setPosition(v); }, std::move(points), d);
    tw->SetTarget(&t, t.gameObject()->lifeToken());
    return tw;
}

// Without an owner there is no life token, so whatever get and set refer to has to outlive the
// tween.
std::shared_ptr<FloatTween> To(Object* owner, std::function<float()> get, std::function<void(float)> set, float to, float d) {
    auto tw = makeTween<FloatTween>(std::move(get), std::move(set), to, d);
    if (owner) tw->SetTarget(owner, owner->lifeToken());
    return tw;
}

// Add the items before the next update: an empty sequence has length 0, so it finishes and is
// killed on its first one.
std::shared_ptr<Sequence> NewSequence(Object* owner) {
    auto s = makeTween<Sequence>();
    if (owner) s->SetTarget(owner, owner->lifeToken());
    return s;
}

// Zero or negative seconds count as 0, and f then runs on the next update, not inside this call.
// If the owner goes first, f is not called.
std::shared_ptr<Sequence> DelayedCall(Object* owner, float seconds, std::function<void()> f) {
    auto s = NewSequence(owner);
    s->AppendInterval(seconds).AppendCallback(std::move(f));
    return s;
}

}  // namespace fr::tw
