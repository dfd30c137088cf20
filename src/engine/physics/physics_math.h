#pragma once

#include <cmath>

#include <box2d/box2d.h>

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
    // Most angles are in range already; fmod would return them unchanged, only slower.
    if (a > -180.0f && a <= 180.0f) return a;
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

/// World position and z rotation (degrees) of a transform: the pose its body takes.
struct Pose {
    Vec2 position;
    float rotation = 0.0f;
    bool Finite() const { return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(rotation); }
};

inline Pose WorldPose(const Transform& t) { return {t.Position(), t.Rotation()}; }

inline bool SamePose(const Pose& a, const Pose& b) {
    constexpr float kLinear = 1e-4f, kAngular = 1e-3f;
    return std::fabs(a.position.x - b.position.x) <= kLinear && std::fabs(a.position.y - b.position.y) <= kLinear &&
           std::fabs(WrapDegrees(a.rotation - b.rotation)) <= kAngular;
}

inline Pose BodyPose(const b2Body& body) { return {ToVec2(body.GetPosition()), body.GetAngle() * kRadToDeg}; }

}  // namespace fw::engine::physics
