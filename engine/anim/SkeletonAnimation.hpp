#pragma once
// Plays a skeleton file on an object: its parts are drawn as images with the
// bones' transforms (in the object's local units), advanced every frame by
// game time times `timeScale`. A missing or bad file logs one error line and
// draws a placeholder square.
#include <memory>
#include <string>

#include "engine/anim/AnimationState.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Fadeable.hpp"
#include "engine/data/FieldCodec.hpp"
#include "engine/render/DrawContext.hpp"

namespace fr {

class SkeletonAnimation : public Component, public Drawable, public Fadeable {
public:
    AssetPath skeletonData;
    std::string startAnimation;
    bool loop = true;
    float timeScale = 1;
    Color color{1, 1, 1, 1};

    AnimationState& state() { return state_; }
    const SkeletonData* skeleton() const { return state_.data(); }
    bool HasAnimation(const std::string& name) const { return state_.HasAnimation(name); }
    // Shorthands for track 0.
    const std::string& AnimationName();
    void SetAnimation(const std::string& name, bool loopIt) { state_.SetAnimation(0, name, loopIt); }
    // World position of a bone's origin (the object's position when unknown).
    Vec3 BoneWorldPosition(const std::string& bone) const;
    // Loads the data file now (Awake does it).
    void Initialize();

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = a; }

    void Awake() override;
    void Update() override;
    void draw(DrawContext& ctx, const Affine& world) override;
    void prefetch(DrawContext& ctx, const Affine& world) override;

private:
    void drawParts(DrawContext& ctx, const Affine& world, bool prefetchOnly);
    // Each bone's map to skeleton (object-local) space.
    void boneTransforms(std::vector<Affine>& out, std::vector<float>& alpha) const;
    AnimationState state_;
    std::string loaded_;
    bool initialized_ = false;
    std::string noName_;
};

}  // namespace fr
