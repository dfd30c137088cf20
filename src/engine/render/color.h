#pragma once

#include <algorithm>
#include <cstdint>

#include <SDL_pixels.h>

namespace fw::engine {

/// A straight (not premultiplied) RGBA colour, each channel in 0..1.
/// Values outside 0..1 are allowed in arithmetic and clamped when converted to bytes.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    /// From 0..255 channels, as colours are usually written down (team blue is 19, 46, 163).
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    /// Straight interpolation of every channel; t = 0 gives `from`, t = 1 gives `to` (t unclamped).
    static constexpr Color Lerp(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    /// The same colour with alpha replaced.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    /// The colour scaled toward black (factor < 1) or brightened (factor > 1); alpha is kept.
    constexpr Color Scaled(float factor) const { return {r * factor, g * factor, b * factor, a}; }

    /// One channel to a byte: clamped to 0..1, rounded to the nearest of 0..255.
    static constexpr std::uint8_t ToByte(float v) {
        float c = std::clamp(v, 0.0f, 1.0f);
        return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
    }

    constexpr SDL_Color ToSDL() const { return SDL_Color{ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

    constexpr bool operator==(const Color&) const = default;

    static const Color White;
    static const Color Black;
    static const Color Clear;
    static const Color Red;
    static const Color Green;
    static const Color Blue;
    static const Color Yellow;
    static const Color Gray;
};

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 0.92f, 0.016f, 1.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace fw::engine
