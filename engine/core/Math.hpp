/*
 * Does plain float arithmetic on small values passed by copy. Binary operators return new values,
 * and only the compound assignments change their operand. The vector and colour lerps apply the
 * same formula to each component. Equality compares floats exactly, so results reached by
 * different calculations may differ by rounding.
 */
#pragma once
// Small value types shared by every engine service: vectors, colours, rects.
#include <cmath>
#include <algorithm>

namespace fr {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root; compare it with a squared distance, so a radius of 5 is tested as
    // 25.
    float sqrLength() const { return x * x + y * y; }
    Vec2 normalized() const {
        float l = length();
        // Lengths up to 1e-6 give the zero vector instead of a division by almost nothing, so the
        // result is not always of length 1. (3, 4) gives (0.6, 0.8).
        return l > 1e-6f ? *this / l : Vec2{};
    }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    static float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vec2 can be passed where a Vec3 is expected, with z set to 0.
    // Going back takes an explicit xy(), which drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Depth counts here: points with equal x and y but different z are apart. Take xy() of both
    // for the distance in the plane.
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

// t is not clamped, so lerp(10, 20, 1.5) gives 25; pass it through clamp01 first where overshoot
// is unwanted.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// A pixel count or coordinate as an int: toward zero, held within ±2^28 (so
// that differences fit too), NaN as 0. Something drawn far beyond the
// screen must not overflow the conversion.
inline int toPixels(float v) {
    constexpr float kLimit = float(1 << 28);
    // Only NaN differs from itself; it must be caught before the conversion to int, which is
    // undefined for it.
    return v == v ? int(std::clamp(v, -kLimit, kLimit)) : 0;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // "#rrggbb" or "#rrggbbaa"; returns false on anything else.
    static bool parse(const char* hex, Color& out);
};
inline Color lerp(Color a, Color b, float t) {
    // Channels blend independently, without weighting by alpha: halfway from clear() to white() is
    // half-transparent grey, because clear() has black channels.
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: lower-left corner
    // All four edges count as inside, so two rects sharing an edge both contain a point on it. A
    // negative width or height contains nothing.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

}  // namespace fr
