/*
 * Turns a list of points into a triangle mesh and draws it through the frame's DrawContext.
 * BuildMesh lays one quad per segment, then adds fans at the bends and, when asked, at both ends;
 * it works in line space and keeps its result. draw maps that mesh to pixels and works out the
 * colours anew, so moving the object or the camera, or changing a colour, rebuilds nothing. The
 * setters only change the public fields: BuildMesh notices by comparing them with the copies it
 * kept.
 */
#include "engine/render/LineRenderer.hpp"

#include <SDL.h>

#include <cmath>

#include "engine/data/Registry.hpp"
#include "engine/render/TextureCache.hpp"

namespace fr {

FR_REGISTER(LineRenderer) {
    t.field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("material", &LineRenderer::material)
        .field("numCornerVertices", &LineRenderer::numCornerVertices)
        .field("numCapVertices", &LineRenderer::numCapVertices);
}

void LineRenderer::setPositionCount(int n) { positions.resize(size_t(std::max(n, 0))); }

// An index out of range is ignored and does not grow the list, so the count has to be set first.
void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) positions[size_t(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const { return i >= 0 && i < positionCount() ? positions[size_t(i)] : Vec3{}; }

void LineRenderer::SetPositions(const std::vector<Vec3>& points) { positions = points; }

namespace {

// A quarter turn to the left with y up: (1, 0) gives (0, 1).
Vec2 perp(Vec2 d) { return {-d.y, d.x}; }

// Adds a fan around `center` from direction angle a0 sweeping by `sweep`
// radians with `steps` inner points.
void fan(LineRenderer::Mesh& m, Vec2 center, float radius, float a0, float sweep, int steps, float along, float u) {
    int c = int(m.points.size());
    m.points.push_back(center);
    m.uv.push_back({u, 0.5f});
    m.along.push_back(along);
    // Both ends of the sweep are included: steps 0 makes a single triangle, steps 2 over 90
    // degrees puts rim points at 0, 30, 60 and 90.
    for (int k = 0; k <= steps + 1; ++k) {
        float a = a0 + sweep * float(k) / float(steps + 1);
        m.points.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
        m.uv.push_back({u, 0.5f + 0.5f * std::sin(a - a0)});
        m.along.push_back(along);
        if (k > 0) {
            int last = int(m.points.size()) - 1;
            m.indices.insert(m.indices.end(), {c, last - 1, last});
        }
    }
}

}  // namespace

const LineRenderer::Mesh& LineRenderer::BuildMesh() const {
    // A new field that shapes the mesh must join this comparison and the copies below, or a stale
    // mesh is drawn. Colours stay out: the mesh holds only `along`, from which draw makes the
    // gradient.
    if (!dirty_ && builtFrom_ == positions && builtWidths_[0] == startWidth && builtWidths_[1] == endWidth &&
        builtVerts_[0] == numCornerVertices && builtVerts_[1] == numCapVertices)
        return mesh_;
    dirty_ = false;
    builtFrom_ = positions;
    builtWidths_[0] = startWidth;
    builtWidths_[1] = endWidth;
    builtVerts_[0] = numCornerVertices;
    builtVerts_[1] = numCapVertices;
    Mesh& m = mesh_;
    m.points.clear();
    m.uv.clear();
    m.along.clear();
    m.indices.clear();

    // Drop repeated points: they have no direction.
    std::vector<Vec2> p;
    // Each point is compared in x and y with the last one kept, so points that differ only in z
    // merge too.
    p.reserve(positions.size());
    for (auto& q : positions)
        if (p.empty() || (q.xy() - p.back()).sqrLength() > 1e-12f) p.push_back(q.xy());
    if (p.size() < 2) return m;
    std::vector<float> dist(p.size(), 0);
    for (size_t i = 1; i < p.size(); ++i) dist[i] = dist[i - 1] + Vec2::distance(p[i - 1], p[i]);
    float total = dist.back();
    auto t = [&](size_t i) { return total > 0 ? dist[i] / total : 0.0f; };
    // Width follows distance, not point index: for points at x 0, 1 and 4 and widths 0.4 to 0.8,
    // the middle one has t 0.25 and width 0.5, so 0.25 to each side.
    auto halfWidth = [&](size_t i) { return std::max(0.0f, lerp(startWidth, endWidth, t(i))) / 2; };
    int corners = std::clamp(numCornerVertices, 0, 32), caps = std::clamp(numCapVertices, 0, 32);

    m.points.reserve(p.size() * size_t(6 + corners));
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        Vec2 n = perp((p[i + 1] - p[i]).normalized());
        float w0 = halfWidth(i), w1 = halfWidth(i + 1);
        int b = int(m.points.size());
        m.points.insert(m.points.end(), {p[i] + n * w0, p[i] - n * w0, p[i + 1] + n * w1, p[i + 1] - n * w1});
        m.uv.insert(m.uv.end(), {{t(i), 0}, {t(i), 1}, {t(i + 1), 0}, {t(i + 1), 1}});
        m.along.insert(m.along.end(), {t(i), t(i), t(i + 1), t(i + 1)});
        m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
    }
    // Joints: fill the gap on the outer side (a bevel, or a round fan).
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        Vec2 d0 = (p[i] - p[i - 1]).normalized(), d1 = (p[i + 1] - p[i]).normalized();
        float cross = d0.x * d1.y - d0.y * d1.x;
        // A line folding straight back has a cross near 0 too; the dot test keeps it, for a fan of
        // half a turn.
        if (std::fabs(cross) < 1e-6f && Vec2::dot(d0, d1) > 0) continue;  // straight on
        Vec2 n0 = perp(d0), n1 = perp(d1);
        // Turning left leaves the gap on the right (-n side).
        if (cross > 0) {
            n0 = -n0;
            n1 = -n1;
        }
        float a0 = std::atan2(n0.y, n0.x), a1 = std::atan2(n1.y, n1.x);
        // Brought to the short way round, since atan2 jumps at half a turn: from 170 to -170
        // degrees the difference is -340, which becomes 20.
        float sweep = a1 - a0;
        while (sweep > kPi) sweep -= 2 * kPi;
        while (sweep < -kPi) sweep += 2 * kPi;
        fan(m, p[i], halfWidth(i), a0, sweep, corners, t(i), t(i));
    }
    if (caps > 0) {
        Vec2 ds = (p[1] - p[0]).normalized(), de = (p.back() - p[p.size() - 2]).normalized();
        Vec2 ns = perp(ds), ne = perp(de);
        // Half a turn counter-clockwise from the left side passes behind the first point; the end
        // cap starts on the right side, so the same turn passes ahead of the last.
        fan(m, p[0], halfWidth(0), std::atan2(ns.y, ns.x), kPi, caps, 0, 0);
        fan(m, p.back(), halfWidth(p.size() - 1), std::atan2(-ne.y, -ne.x), kPi, caps, 1, 1);
    }
    return m;
}

void LineRenderer::draw(DrawContext& ctx, const Affine& world) {
    const Mesh& m = BuildMesh();
    if (m.indices.empty()) return;
    Affine map = useWorldSpace ? ctx.worldToPixel : ctx.worldToPixel * world;
    SDL_Texture* tex = nullptr;
    if (!material.texture.empty()) tex = render::imageTexture(material.texture.path, 512, 64, true).texture;
    static thread_local std::vector<SDL_Vertex> verts;
    verts.resize(m.points.size());
    Color base = ctx.apply(material.color);
    auto b = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (size_t i = 0; i < m.points.size(); ++i) {
        Vec3 q = map.apply(m.points[i]);
        Color g = lerp(startColor, endColor, m.along[i]);
        verts[i].position = {q.x, q.y};
        verts[i].color = {b(base.r * g.r), b(base.g * g.g), b(base.b * g.b), b(base.a * g.a)};
        verts[i].tex_coord = {m.uv[i].x, m.uv[i].y};
    }
    render::drawGeometry(ctx, tex, verts.data(), int(verts.size()), m.indices.data(), int(m.indices.size()));
}

}  // namespace fr
