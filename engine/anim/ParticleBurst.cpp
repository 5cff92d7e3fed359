/*
 * Throws out short-lived coloured quads, moves them and draws them as one mesh. Play emits the
 * first burst, Update passes game time to Simulate, which ages the pieces and starts further
 * bursts when looping, and draw only reads what is left in pieces_. emitting_ says whether the
 * effect is still running, and untilNext_ counts down to the next looped burst.
 */
#include "engine/anim/ParticleBurst.hpp"

#include <SDL.h>

#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Registry.hpp"

namespace fr {

FR_REGISTER(ParticleBurst) {
    t.field("count", &ParticleBurst::count)
        .field("lifetime", &ParticleBurst::lifetime)
        .field("speedMin", &ParticleBurst::speedMin)
        .field("speedMax", &ParticleBurst::speedMax)
        .field("direction", &ParticleBurst::direction)
        .field("spread", &ParticleBurst::spread)
        .field("gravity", &ParticleBurst::gravity)
        .field("drag", &ParticleBurst::drag)
        .field("colors", &ParticleBurst::colors)
        .field("size", &ParticleBurst::size)
        .field("sizeVariation", &ParticleBurst::sizeVariation)
        .field("spin", &ParticleBurst::spin)
        .field("shape", &ParticleBurst::shape)
        .field("radius", &ParticleBurst::radius)
        .field("boxSize", &ParticleBurst::boxSize)
        .field("playOnAwake", &ParticleBurst::playOnAwake)
        .field("loop", &ParticleBurst::loop)
        .field("interval", &ParticleBurst::interval);
}

template <typename F>
void ParticleBurst::eachBurst(bool withChildren, F&& f) {
    if (!withChildren) {
        f(this);
        return;
    }
    for (auto* p : gameObject()->GetComponentsInChildren<ParticleBurst>(true)) f(p);
}

void ParticleBurst::Play(bool withChildren) {
    // Pieces already in the air stay, so a second Play adds a burst on top of the first.
    eachBurst(withChildren, [](ParticleBurst* p) {
        p->emitting_ = true;
        p->untilNext_ = 0;
        p->emit();
    });
}

void ParticleBurst::Stop(bool withChildren) {
    eachBurst(withChildren, [](ParticleBurst* p) { p->emitting_ = false; });
}

void ParticleBurst::Clear(bool withChildren) {
    eachBurst(withChildren, [](ParticleBurst* p) { p->pieces_.clear(); });
}

void ParticleBurst::emit() {
    // The floor keeps an interval of 0 from emitting every frame: at most about 20 bursts per
    // second.
    untilNext_ = std::max(interval, 0.05f);
    // A negative count becomes 0 here, before the cast to size_t could turn it into a huge
    // reserve.
    int n = std::clamp(count, 0, 5000);
    pieces_.reserve(pieces_.size() + size_t(n));
    // Seeded runs repeat only while the random picks are made in the same order, so adding or
    // moving one changes every later piece.
    for (int i = 0; i < n; ++i) {
        Piece p;
        // The spread is centred on the direction: 90 with a spread of 60 gives angles from 60 to
        // 120.
        float a = (direction + Random::Range(-spread / 2, spread / 2)) * kDeg2Rad;
        float speed = Random::Range(speedMin, speedMax);
        p.vel = {std::cos(a) * speed, std::sin(a) * speed};
        switch (shape) {
            case Shape::Point:
                p.pos = {};
                break;
            case Shape::Circle: {
                // The square root spreads pieces evenly over the disc: a pick of 0.25 lands at
                // half the radius, which encloses a quarter of the area. Without it they would
                // crowd the centre.
                float r = radius * std::sqrt(Random::value()), t = Random::Range(0.0f, 2 * kPi);
                p.pos = {std::cos(t) * r, std::sin(t) * r};
                break;
            }
            case Shape::Box:
                p.pos = {Random::Range(-boxSize.x / 2, boxSize.x / 2), Random::Range(-boxSize.y / 2, boxSize.y / 2)};
                break;
        }
        p.angle = Random::Range(0.0f, 360.0f);
        p.spin = Random::Range(-spin, spin);
        p.age = 0;
        // Lives differ so that the pieces do not all vanish together: a lifetime of 1.6 gives 1.2
        // to 1.6 seconds.
        p.life = lifetime * Random::Range(0.75f, 1.0f);
        float k = 1 + Random::Range(-sizeVariation, sizeVariation);
        p.size = size * k;
        p.color = colors.empty() ? Color::white() : colors[size_t(Random::Range(0, int(colors.size())))];
        pieces_.push_back(p);
    }
}

void ParticleBurst::Simulate(float dt) {
    if (dt <= 0) return;
    // Clamped at 0 because a long step with strong drag would otherwise turn the velocity round.
    float keep = std::max(0.0f, 1 - drag * dt);
    for (auto& p : pieces_) {
        p.age += dt;
        p.vel.y += gravity * dt;
        p.vel = p.vel * keep;
        p.pos += p.vel * dt;
        p.angle += p.spin * dt;
    }
    // Dead pieces go first, so the empty check below sees only survivors.
    std::erase_if(pieces_, [](const Piece& p) { return p.age >= p.life; });
    if (emitting_) {
        if (!loop) {
            if (pieces_.empty()) emitting_ = false;  // a single burst ends with its pieces
        } else if ((untilNext_ -= dt) <= 0) {
            emit();
        }
    }
}

void ParticleBurst::Awake() {
    // Only this burst, since children have their own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleBurst::Update() { Simulate(Time::deltaTime()); }

void ParticleBurst::draw(DrawContext& ctx, const Affine& world) {
    if (pieces_.empty()) return;
    Affine m = ctx.worldToPixel * world;
    // The buffers keep their capacity between calls and are shared by the bursts drawn on a
    // thread, hence the clearing first.
    static thread_local std::vector<SDL_Vertex> v;
    static thread_local std::vector<int> idx;
    v.clear();
    idx.clear();
    auto b = [](float x) { return Uint8(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); };
    for (const auto& p : pieces_) {
        // Fades over the last 30% of the life: with a life of 1.5 that is 0.45 s, and 0.225 s
        // before the end the fade is 0.5.
        float fade = std::clamp((p.life - p.age) / std::max(0.001f, p.life * 0.3f), 0.0f, 1.0f);
        Color c = ctx.apply({p.color.r, p.color.g, p.color.b, p.color.a * fade});
        if (c.a <= 0.002f) continue;
        // A confetti piece flutters: its width shrinks and grows with the spin.
        float ca = std::cos(p.angle * kDeg2Rad), sa = std::sin(p.angle * kDeg2Rad);
        // The width factor stays between 0.35 and 1, so a piece never gets too thin to see.
        float hw = p.size.x / 2 * (0.35f + 0.65f * std::fabs(std::cos(p.angle * 2.3f * kDeg2Rad))), hh = p.size.y / 2;
        Vec2 ax{ca * hw, sa * hw}, ay{-sa * hh, ca * hh};
        int base = int(v.size());
        SDL_Color sc{b(c.r), b(c.g), b(c.b), b(c.a)};
        for (Vec2 corner : {p.pos - ax - ay, p.pos + ax - ay, p.pos + ax + ay, p.pos - ax + ay}) {
            Vec3 q = m.apply(corner);
            v.push_back({{q.x, q.y}, sc, {0, 0}});
        }
        // Two triangles share the diagonal from base to base + 2, matching the corner order above.
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (!idx.empty()) render::drawGeometry(ctx, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

}  // namespace fr
