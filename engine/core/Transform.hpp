#pragma once
// Position, rotation about z and scale of an object relative to its parent,
// plus the rectangle (size, pivot, anchors) of UI and canvas objects.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace fr {

class GameObject;

// 2-D affine map with z carried alongside: p' = M p + t.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    Vec3 apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;
    Affine inverse() const;
    // False when the map flattens the plane (a zero scale): nothing maps back.
    bool invertible() const { return std::fabs(a * d - b * c) >= 1e-12f; }
    float rotationDeg() const;
    Vec2 scale() const;
    static Affine trs(Vec3 pos, float rotDeg, Vec3 scale);
};

struct RectData {
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
};

class Transform {
public:
    explicit Transform(GameObject* owner) : go_(owner) {}

    GameObject* gameObject() const { return go_; }

    // Hierarchy
    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // A child path such as "Board/Pen"; nullptr when absent.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Local pose
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    float localRotation() const { return rotZ_; }  // degrees about z
    void setLocalRotation(float deg) {
        rotZ_ = deg;
        touch();
    }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) {
        scale_ = s;
        touch();
    }

    // World pose
    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotation() const;  // degrees about z
    void setRotation(float deg);
    Vec3 lossyScale() const;
    Affine localToWorld() const;
    Vec3 TransformPoint(Vec3 local) const { return localToWorld().apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return localToWorld().inverse().apply(world); }
    // The local point of a world point; false when this transform has a zero
    // scale, so that a collapsed object covers no point at all.
    bool TryInverseTransformPoint(Vec3 world, Vec3& local) const {
        Affine m = localToWorld();
        if (!m.invertible()) return false;
        local = m.inverse().apply(world);
        return true;
    }
    void Translate(Vec3 d) { setPosition(position() + d); }

    // Rectangle (only meaningful when isRect())
    bool isRect() const { return isRect_; }
    void makeRect() {
        isRect_ = true;
        touch();
    }
    RectData& rect() { return rect_; }
    const RectData& rect() const { return rect_; }
    void setRect(const RectData& r) {
        rect_ = r;
        isRect_ = true;
        touch();
    }
    // Size after anchor stretching against the parent's rectangle.
    Vec2 size() const;
    // Position of the pivot relative to the anchor reference point.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    void setSizeDelta(Vec2 s) {
        rect_.sizeDelta = s;
        isRect_ = true;
        touch();
    }
    // Rectangle in local space of this object (pivot at origin).
    Rect localRect() const;

    // Bumped by every change of this transform; lets services notice script moves.
    unsigned version() const { return version_; }

private:
    friend class GameObject;
    Vec2 anchorReference() const;
    void touch() { ++version_; }

    GameObject* go_;
    Vec3 pos_{};  // for rect children: anchored position in x/y
    float rotZ_ = 0;
    Vec3 scale_{1, 1, 1};
    bool isRect_ = false;
    RectData rect_{};
    unsigned version_ = 0;
};

}  // namespace fr
