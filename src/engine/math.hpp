/*
 * Float math for 2D work: vectors, colours, and affine maps that carry points from one space to
 * another. Callers pass angles in degrees, and the functions turn them into radians just before
 * the trigonometry. A map is built from a pose with fromPose, chained with the parent on the left,
 * and undone with inverse. Apart from the compound assignments, operations return new values and
 * leave their operands alone.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float sqrLength() const { return x * x + y * y; }
    float length() const { return std::sqrt(sqrLength()); }

    // Directions whose squared length is below 1e-10 are treated as zero.
    Vec2 normalized() const {
        const float sq = sqrLength();
        // The zero vector comes back instead of a division by almost nothing, so callers can't
        // count on a result of length 1.
        if (sq < 1e-10f) return {};
        const float len = std::sqrt(sq);
        return {x / len, y / len};
    }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}
constexpr float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float distance(Vec2 a, Vec2 b) {
    return (a - b).length();
}

// Moves `from` towards `to` by at most `maxStep`, never overshooting.
inline Vec2 moveTowards(Vec2 from, Vec2 to, float maxStep) {
    const Vec2 d = to - from;
    const float len = d.length();
    // The second test matters for a negative maxStep, where a zero distance would otherwise become
    // a divisor. From (0, 0) to (3, 4) with maxStep 2, the distance is 5 and the result (1.2,
    // 1.6).
    if (len <= maxStep || len == 0.0f) return to;
    return from + d / len * maxStep;
}

inline Vec2 rotate(Vec2 v, float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Heading of a direction in degrees about z, as atan2 gives it.
inline float headingDegrees(Vec2 v) {
    return std::atan2(v.y, v.x) * kRadToDeg;
}

// t isn't clamped: lerp(2, 6, 1.5) gives 8.
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

inline Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// A 2D affine map: rotation, scale and translation of a transform chain.
struct Affine2 {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    float tx = 0, ty = 0;

    static Affine2 fromPose(Vec2 position, float degrees, Vec2 scale) {
        const float r = degrees * kDegToRad;
        const float c = std::cos(r), s = std::sin(r);
        // Scale acts first, then rotation, then translation. With position (5, 0), 90 degrees and
        // scale (2, 1), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
        return {c * scale.x, -s * scale.y, s * scale.x, c * scale.y, position.x, position.y};
    }
    // The right-hand map acts first: (a * b).apply(p) equals a.apply(b.apply(p)) up to rounding.
    Affine2 operator*(const Affine2& o) const {
        return {m00 * o.m00 + m01 * o.m10,    m00 * o.m01 + m01 * o.m11,
                m10 * o.m00 + m11 * o.m10,    m10 * o.m01 + m11 * o.m11,
                m00 * o.tx + m01 * o.ty + tx, m10 * o.tx + m11 * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
    // Leaves the translation out, as directions and offsets need.
    Vec2 applyVector(Vec2 v) const { return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y}; }
    Affine2 inverse() const {
        const float det = m00 * m11 - m01 * m10;
        // A map that flattens the plane, such as one with scale (0, 1), has no inverse; the
        // identity is returned, with no other sign to the caller.
        if (std::fabs(det) < 1e-20f) return {};
        const float inv = 1.0f / det;
        const float i00 = m11 * inv, i01 = -m01 * inv, i10 = -m10 * inv, i11 = m00 * inv;
        return {i00, i01, i10, i11, -(i00 * tx + i01 * ty), -(i10 * tx + i11 * ty)};
    }
};

}  // namespace engine
