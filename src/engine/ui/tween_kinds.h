#pragma once

#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/ui/tween.h"

namespace fw::engine {

/// The object's local position (layout pixels under a UIRoot, world units elsewhere).
class TweenPosition : public Tween {
public:
    Vec2 from{};
    Vec2 to{};
    Vec2 Value(float t) const { return Vec2::Lerp(from, to, Eased(t)); }
    void Sample(float t) override;
};

/// The object's local scale.
class TweenScale : public Tween {
public:
    Vec2 from{1.0f, 1.0f};
    Vec2 to{1.0f, 1.0f};
    Vec2 Value(float t) const { return Vec2::Lerp(from, to, Eased(t)); }
    void Sample(float t) override;
};

/// The object's local rotation in degrees (no wrapping: 0 to 720 turns twice).
class TweenRotation : public Tween {
public:
    float from = 0.0f;
    float to = 0.0f;
    float Value(float t) const { return from + (to - from) * Eased(t); }
    void Sample(float t) override;
};

/// The alpha of the object's primary widget (0..1, clamped when applied).
class TweenAlpha : public Tween {
public:
    float from = 1.0f;
    float to = 1.0f;
    float Value(float t) const { return from + (to - from) * Eased(t); }
    void Sample(float t) override;
};

/// The colour of the object's primary widget (a label's text, a sprite's tint).
class TweenColor : public Tween {
public:
    Color from = Color::White;
    Color to = Color::White;
    Color Value(float t) const { return Color::Lerp(from, to, Eased(t)); }
    void Sample(float t) override;
};

/// The fill amount of the object's Sprite (0..1, clamped when applied).
class TweenFill : public Tween {
public:
    float from = 1.0f;
    float to = 1.0f;
    float Value(float t) const { return from + (to - from) * Eased(t); }
    void Sample(float t) override;
};

}  // namespace fw::engine
