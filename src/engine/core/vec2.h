#pragma once

#include <cmath>

namespace fw::engine {

/// A 2D vector of single-precision floats: world units for positions, pixels in screen space.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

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
    constexpr Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    /// Unit vector in the same direction; the zero vector stays zero.
    Vec2 Normalized() const {
        float l = Length();
        return l > 0.0f ? Vec2{x / l, y / l} : Vec2{};
    }
    constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    constexpr float Cross(Vec2 o) const { return x * o.y - y * o.x; }
    /// The vector turned a quarter counter-clockwise: (-y, x). Same length.
    constexpr Vec2 Perpendicular() const { return {-y, x}; }
    /// Rotated counter-clockwise by `degrees`.
    Vec2 Rotated(float degrees) const {
        float r = degrees * 0.017453292f;
        float c = std::cos(r), s = std::sin(r);
        return {x * c - y * s, x * s + y * c};
    }
    /// Angle of the vector in degrees, counter-clockwise from +x, in (-180, 180].
    float AngleDegrees() const { return std::atan2(y, x) * 57.29578f; }

    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace fw::engine
