/*
 * Ties a skeleton file to its animation clocks and to drawing. Initialize loads the data and
 * starts the first animation, Update advances the clocks, and drawParts poses the bones and places
 * a quad for each visible part. draw and prefetch share that walk, so textures are requested ahead
 * by the same size rule that drawing uses.
 */
#include "engine/anim/SkeletonAnimation.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/data/Registry.hpp"
#include "engine/render/TextureCache.hpp"

namespace fr {

FR_REGISTER(SkeletonAnimation) {
    t.field("skeletonData", &SkeletonAnimation::skeletonData)
        .field("startAnimation", &SkeletonAnimation::startAnimation)
        .field("loop", &SkeletonAnimation::loop)
        .field("timeScale", &SkeletonAnimation::timeScale)
        .field("color", &SkeletonAnimation::color);
}

void SkeletonAnimation::Initialize() {
    // Called on every update and draw, so this must stay cheap. Comparing paths also makes a
    // changed skeletonData reload on the next call, while a failed load is not tried again.
    if (initialized_ && loaded_ == skeletonData.path) return;
    initialized_ = true;
    loaded_ = skeletonData.path;
    state_.setData(skeletonData.empty() ? nullptr : SkeletonData::Load(skeletonData.path));
    // Has to follow setData, which clears the tracks.
    if (state_.data() && !startAnimation.empty()) state_.SetAnimation(0, startAnimation, loop);
}

void SkeletonAnimation::Awake() { Initialize(); }

void SkeletonAnimation::Update() {
    Initialize();
    // This scale multiplies with the state's own timeScale: 2 here and 0.5 there play at normal
    // speed.
    state_.Update(Time::deltaTime() * timeScale);
}

const std::string& SkeletonAnimation::AnimationName() {
    auto* e = state_.GetCurrent(0);
    // The result is a reference, so the idle case needs a string that outlives the call.
    return e ? e->name : noName_;
}

void SkeletonAnimation::boneTransforms(std::vector<Affine>& out, std::vector<float>& alpha) const {
    static thread_local std::vector<BonePose> pose;
    state_.Apply(pose);
    const SkeletonData* d = state_.data();
    out.resize(pose.size());
    alpha.resize(pose.size());
    for (size_t i = 0; i < pose.size(); ++i) {
        const BonePose& p = pose[i];
        Affine local = Affine::trs(Vec3(p.position), p.rotation, {p.scale.x, p.scale.y, 1});
        int parent = d->bones[i].parent;
        // One pass is enough because Parse only accepts parents listed before their children.
        // Alpha multiplies down the chain as well: 0.5 under 0.5 gives 0.25.
        out[i] = parent >= 0 ? out[size_t(parent)] * local : local;
        alpha[i] = parent >= 0 ? alpha[size_t(parent)] * p.alpha : p.alpha;
    }
}

Vec3 SkeletonAnimation::BoneWorldPosition(const std::string& bone) const {
    const SkeletonData* d = state_.data();
    int i = d ? d->findBone(bone) : -1;
    if (i < 0) return transform().position();
    std::vector<Affine> m;
    std::vector<float> a;
    boneTransforms(m, a);
    return transform().TransformPoint({m[size_t(i)].tx, m[size_t(i)].ty, 0});
}

void SkeletonAnimation::prefetch(DrawContext& ctx, const Affine& world) { drawParts(ctx, world, true); }

void SkeletonAnimation::draw(DrawContext& ctx, const Affine& world) { drawParts(ctx, world, false); }

void SkeletonAnimation::drawParts(DrawContext& ctx, const Affine& world, bool prefetchOnly) {
    Initialize();
    Affine base = ctx.worldToPixel * world;
    const SkeletonData* d = state_.data();
    if (!d) {
        // No path set means nothing to draw; a path that failed to load gets the placeholder.
        if (skeletonData.empty() || prefetchOnly) return;
        render::TextureRef ph = render::placeholderTexture();
        render::drawQuad(ctx, ph.texture, base, {-50, -50, 100, 100}, {1, 1, 1, color.a});
        return;
    }
    static thread_local std::vector<Affine> bones;
    static thread_local std::vector<float> alphas;
    boneTransforms(bones, alphas);
    for (const PartData& part : d->parts) {
        float a = alphas[size_t(part.bone)] * part.color.a * color.a;
        // About half of one 8-bit alpha step, so the part would not show.
        if (a <= 0.002f) continue;
        // Offset and rotation are in the bone's frame, so they apply before the bone's transform.
        // The size is in the rectangle, hence the scale of one.
        Affine m = base * bones[size_t(part.bone)] * Affine::trs(Vec3(part.offset), part.rotation, Vec3::one());
        Rect r{-part.size.x / 2, -part.size.y / 2, part.size.x, part.size.y};
        Color c{part.color.r * color.r, part.color.g * color.g, part.color.b * color.b, a};
        if (part.image.empty()) {
            if (!prefetchOnly) render::drawQuad(ctx, nullptr, m, r, c);
            continue;
        }
        Vec2 ps = render::pixelScale(m);
        // Rounded up to whole pixels on screen: 101 units at a scale of 1.5 ask for 152. A part
        // scaled to zero is skipped.
        int pw = int(std::ceil(part.size.x * ps.x)), ph = int(std::ceil(part.size.y * ps.y));
        if (pw <= 0 || ph <= 0) continue;
        if (prefetchOnly) {
            render::requestTexture(part.image, pw, ph, ctx.warming);
            continue;
        }
        render::TextureRef t = render::imageTexture(part.image, pw, ph);
        // A placeholder takes only the alpha, so the part's tint does not recolour it.
        if (t.texture) render::drawQuad(ctx, t.texture, m, render::contentRect(t, r), t.placeholder ? Color{1, 1, 1, a} : c);
    }
}

}  // namespace fr
