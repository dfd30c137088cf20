#pragma once

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/vec2.h"

// Conversions between the engine's units (degrees, Vec2) and Box2D's (radians, b2Vec2).
namespace fw::engine::physics {

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 ToVec2(const b2Vec2& v) { return {v.x, v.y}; }

/// `a` wrapped into (-180, 180].
inline float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

/// World position and z rotation (degrees) of a transform: the pose its body takes.
struct Pose {
    Vec2 position;
    float rotation = 0.0f;
    bool Finite() const {
        return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(rotation);
    }
};

/// Same values as Transform::Position() and Rotation(), with one walk up the hierarchy instead of
/// two (this runs for every body every step).
inline Pose WorldPose(const Transform& t) {
    const Transform* p = t.Parent();
    if (!p) return {t.LocalPosition(), t.LocalRotation()};
    const Affine2 m = p->LocalToWorld();
    const float local = t.LocalRotation();
    return {m.Apply(t.LocalPosition()), p->Rotation() + (m.Determinant() < 0 ? -local : local)};
}

/// The world frame of a parent, kept while walking many siblings in one pass (a figure's parts
/// share their parent). Valid only while no transform changes.
class ParentFrame {
public:
    void For(const Transform* parent) {
        if (valid_ && parent == parent_) return;
        parent_ = parent;
        valid_ = true;
        if (!parent) return;
        m_ = parent->LocalToWorld();
        rotation_ = parent->Rotation();
        scale_ = parent->LossyScale();
    }
    Pose WorldPose(const Transform& t) {
        For(t.Parent());
        if (!parent_) return {t.LocalPosition(), t.LocalRotation()};
        const float local = t.LocalRotation();
        return {m_.Apply(t.LocalPosition()), rotation_ + (m_.Determinant() < 0 ? -local : local)};
    }
    Vec2 LossyScale(const Transform& t) {
        For(t.Parent());
        const Vec2 s = t.LocalScale();
        return parent_ ? Vec2{scale_.x * s.x, scale_.y * s.y} : s;
    }

private:
    const Transform* parent_ = nullptr;
    bool valid_ = false;
    Affine2 m_;
    float rotation_ = 0.0f;
    Vec2 scale_{1.0f, 1.0f};
};

inline bool SamePose(const Pose& a, const Pose& b) {
    constexpr float kLinear = 1e-4f, kAngular = 1e-3f;
    return std::fabs(a.position.x - b.position.x) <= kLinear &&
           std::fabs(a.position.y - b.position.y) <= kLinear &&
           std::fabs(WrapDegrees(a.rotation - b.rotation)) <= kAngular;
}

inline Pose BodyPose(const b2Body& body) {
    return {ToVec2(body.GetPosition()), body.GetAngle() * kRadToDeg};
}

/// True when the transform's world map flips (an odd number of negative scales above it).
inline bool IsMirrored(const Transform& t) {
    Vec2 s = t.LossyScale();
    return s.x * s.y < 0.0f;
}

}  // namespace fw::engine::physics
