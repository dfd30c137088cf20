#pragma once

#include <vector>

#include "engine/core/vec2.h"

namespace fw::engine {

class GameObject;

/// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyDirection(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;
    Affine2 Inverse() const;
    float Determinant() const { return a * d - b * c; }
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s);
};

/// Position, z rotation and scale of a GameObject, relative to its parent.
///
/// Rotations are in degrees, counter-clockwise. A negative x scale mirrors the object and
/// everything below it; a mirrored parent turns its children's rotations the other way, so
/// `Rotation()` of a child of a mirrored parent is parent − local.
/// The hierarchy is owned by GameObject; Transform only reads and changes it through it.
class Transform {
public:
    Transform() = default;
    /// Copies the local values only; the copy has no parent and no children.
    Transform(const Transform& o)
        : localPosition_(o.localPosition_), localRotation_(o.localRotation_),
          localScale_(o.localScale_) {}
    Transform& operator=(const Transform&) = delete;

    Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p) { localPosition_ = p; }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s) { localScale_ = s; }

    /// World position.
    Vec2 Position() const;
    void SetPosition(Vec2 world);
    /// World z rotation in degrees (not normalised).
    float Rotation() const;
    void SetRotation(float degrees);
    /// Product of the scales up the hierarchy, component by component.
    Vec2 LossyScale() const;
    /// True when an odd number of mirrorings lies on the way up (the world map flips).
    bool Mirrored() const { return LocalToWorld().Determinant() < 0; }

    Affine2 LocalToWorld() const;
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
    Vec2 TransformDirection(Vec2 local) const { return LocalToWorld().ApplyDirection(local); }
    Vec2 InverseTransformDirection(Vec2 world) const { return WorldToLocal().ApplyDirection(world); }
    /// The object's own +x axis and +y axis in world space (unit length, scale ignored).
    Vec2 Right() const { return Vec2{1, 0}.Rotated(Rotation()); }
    Vec2 Up() const { return Vec2{0, 1}.Rotated(Rotation()); }

    Transform* Parent() const;
    /// Moves the object under `parent` (nullptr: to the root). With worldPositionStays the
    /// world position, rotation and scale are kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    /// Depth-first search of the descendants by object name; nullptr when none matches.
    Transform* Find(const char* name) const;
    bool IsChildOf(const Transform* ancestor) const;

    GameObject* gameObject = nullptr;

private:
    Vec2 localPosition_{};
    float localRotation_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
};

}  // namespace fw::engine
