#pragma once
// Confetti: a burst of small spinning pieces thrown out at once (and again
// every `interval` seconds when looping), falling under gravity and fading
// out at the end of their life. Positions, speeds, sizes and gravity are in
// the object's local units (canvas units on a canvas). Every random pick
// comes from fr::Random, so seeded runs repeat.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/DrawContext.hpp"

namespace fr {

class ParticleBurst : public Component, public Drawable {
public:
    enum class Shape { Point = 0, Circle = 1, Box = 2 };

    int count = 40;
    float lifetime = 1.6f;
    float speedMin = 300, speedMax = 700;
    float direction = 90;  // degrees, 90 = up
    float spread = 360;    // degrees around the direction
    float gravity = -900;  // local units / s^2 along y
    float drag = 0.8f;     // velocity lost per second (fraction)
    std::vector<Color> colors{{0.95f, 0.3f, 0.35f, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 0.7f, 0.95f, 1}, {0.45f, 0.85f, 0.4f, 1}};
    Vec2 size{18, 10};
    float sizeVariation = 0.4f;  // +- fraction
    float spin = 540;            // max degrees / s either way
    Shape shape = Shape::Point;
    float radius = 30;       // circle
    Vec2 boxSize{100, 100};  // box
    bool playOnAwake = false;
    bool loop = false;
    float interval = 1.5f;  // between bursts while looping

    void Play(bool withChildren = true);
    // Stops emitting; pieces in the air finish their flight.
    void Stop(bool withChildren = true);
    // Removes every piece now.
    void Clear(bool withChildren = true);
    // Emitting, or pieces still in the air.
    bool isPlaying() const { return emitting_ || !pieces_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return int(pieces_.size()); }
    // Advances the simulation (Update does it with game time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void OnDisable() override {
        Clear(false);
        emitting_ = false;
    }
    void draw(DrawContext& ctx, const Affine& world) override;

private:
    struct Piece {
        Vec2 pos, vel;
        float angle, spin, age, life;
        Vec2 size;
        Color color;
    };
    void emit();
    template <typename F>
    void eachBurst(bool withChildren, F&& f);
    std::vector<Piece> pieces_;
    bool emitting_ = false;
    float untilNext_ = 0;
};

}  // namespace fr
