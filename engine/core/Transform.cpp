/*
 * Keeps each object's pose relative to its parent and derives the world pose on demand by
 * multiplying matrices up the parent chain. Nothing is cached, so a world read costs more the
 * deeper the object sits, and a moved parent shows in its children at once. World setters convert
 * their value through the parent and store a local one. For a rectangle inside a rectangle, the
 * stored x and y count from an anchor point in the parent, so position and size also follow the
 * parent's rectangle.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace fr {

Affine Affine::operator*(const Affine& o) const {
    // Applies o first and this map second, which is why localToWorld puts the parent on the left.
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = tz + o.tz;
    return r;
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) det = 1e-12f;
    Affine r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // Needs the entries inverted just above, so it must follow r.a to r.d: the offset is undone in
    // the inverse's own axes.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.tz = -tz;
    return r;
}

float Affine::rotationDeg() const { return std::atan2(b, a) * kRad2Deg; }

Vec2 Affine::scale() const {
    float sx = std::sqrt(a * a + b * b);
    float sy = std::sqrt(c * c + d * d);
    // A mirror is booked on y whichever axis was flipped: an unrotated scale of (-2, 3) reads back
    // as (2, -3), with rotationDeg giving half a turn.
    if (a * d - b * c < 0) sy = -sy;
    return {sx, sy};
}

Affine Affine::trs(Vec3 pos, float rotDeg, Vec3 s) {
    float rad = rotDeg * kDeg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine m;
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = pos.x;
    m.ty = pos.y;
    m.tz = pos.z;
    return m;
}

Transform* Transform::parent() const { return go_->parent_ ? &go_->parent_->transform_ : nullptr; }

int Transform::childCount() const { return int(go_->children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &go_->children_[size_t(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
    const auto& list = go_->parent_ ? go_->parent_->children_ : World::get().roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == go_) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) { go_->moveSibling(index); }
void Transform::SetAsLastSibling() { go_->moveSibling(1 << 30); }
void Transform::SetAsFirstSibling() { go_->moveSibling(0); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Read before reparent, because all three depend on the old parent chain.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    go_->reparent(parent ? parent->go_ : nullptr);
    if (worldPositionStays) {
        Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
        // World scale 6 under a parent of scale 2 becomes local 3; a parent axis of zero keeps the
        // world value instead of dividing. Local z scale stays as it was.
        setLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, scale_.z});
        setRotation(wr);
        setPosition(wp);
    }
    touch();
}

Transform* Transform::Find(const std::string& path) const {
    GameObject* g = go_->Find(path);
    return g ? &g->transform_ : nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

Vec2 Transform::anchorReference() const {
    const Transform* p = parent();
    if (!isRect_ || !p || !p->isRect_) return {};
    Vec2 ps = p->size();
    Vec2 lowerLeft{-p->rect_.pivot.x * ps.x, -p->rect_.pivot.y * ps.y};
    // With stretched anchors the pivot picks the point between them. In a 200 x 100 parent with a
    // centred pivot, lowerLeft is (-100, -50), so both anchors at (1, 1) give (100, 50), the upper
    // right corner.
    Vec2 a{lerp(rect_.anchorMin.x, rect_.anchorMax.x, rect_.pivot.x), lerp(rect_.anchorMin.y, rect_.anchorMax.y, rect_.pivot.y)};
    return {lowerLeft.x + a.x * ps.x, lowerLeft.y + a.y * ps.y};
}

Vec3 Transform::localPosition() const {
    Vec2 ref = anchorReference();
    return {pos_.x + ref.x, pos_.y + ref.y, pos_.z};
}

void Transform::setLocalPosition(Vec3 p) {
    Vec2 ref = anchorReference();
    pos_ = {p.x - ref.x, p.y - ref.y, p.z};
    touch();
}

Vec2 Transform::anchoredPosition() const { return {pos_.x, pos_.y}; }
void Transform::setAnchoredPosition(Vec2 p) {
    pos_.x = p.x;
    pos_.y = p.y;
    touch();
}

Vec2 Transform::size() const {
    const Transform* p = parent();
    Vec2 s = rect_.sizeDelta;
    if (p && p->isRect_) {
        Vec2 ps = p->size();
        // Anchors from 0 to 1 in a parent 200 wide with a sizeDelta of -20 give 180; equal anchors
        // leave sizeDelta alone.
        s.x += (rect_.anchorMax.x - rect_.anchorMin.x) * ps.x;
        s.y += (rect_.anchorMax.y - rect_.anchorMin.y) * ps.y;
    }
    return s;
}

Rect Transform::localRect() const {
    Vec2 s = size();
    return {-rect_.pivot.x * s.x, -rect_.pivot.y * s.y, s.x, s.y};
}

Affine Transform::localToWorld() const {
    Affine local = Affine::trs(localPosition(), rotZ_, scale_);
    const Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

Vec3 Transform::position() const {
    Affine m = localToWorld();
    return {m.tx, m.ty, m.tz};
}

void Transform::setPosition(Vec3 p) {
    const Transform* par = parent();
    setLocalPosition(par ? par->localToWorld().inverse().apply(p) : p);
}

float Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() + rotZ_ : rotZ_;
}

void Transform::setRotation(float deg) {
    const Transform* p = parent();
    setLocalRotation(p ? deg - p->rotation() : deg);
}

Vec3 Transform::lossyScale() const {
    Vec2 s = localToWorld().scale();
    float z = scale_.z;
    for (const Transform* p = parent(); p; p = p->parent()) z *= p->scale_.z;
    return {s.x, s.y, z};
}

}  // namespace fr
