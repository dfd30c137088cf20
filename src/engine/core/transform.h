#pragma once

#include <bit>
#include <cstdint>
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
///
/// World values are kept once computed and recomputed only after a local value or the parent
/// of this transform or of one above it was set, so reading them is cheap however deep the
/// object sits. The scale, the rotation and the full map are kept apart: a moved parent leaves
/// its children's world rotation and scale as they were, and reading those never needs the
/// map's sine and cosine. Kept values are exactly those a fresh walk up the hierarchy gives.
class Transform {
public:
    Transform() = default;
    /// Copies the local values only; the copy has no parent and no children.
    Transform(const Transform& o)
        : localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}
    Transform& operator=(const Transform&) = delete;

    Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p) {
        if (Same(p, localPosition_)) return;
        localPosition_ = p;
        Touch(kMatrixKept);
    }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        if (Same(degrees, localRotation_)) return;
        localRotation_ = degrees;
        Touch(kRotationKept | kMatrixKept);
    }
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s) {
        if (Same(s, localScale_)) return;
        localScale_ = s;
        Touch(kAllKept);
    }

    /// World position.
    Vec2 Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
    void SetPosition(Vec2 world);
    /// World z rotation in degrees (not normalised).
    float Rotation() const {
        if (!(kept_ & kRotationKept)) KeepRotation();
        return rotation_;
    }
    void SetRotation(float degrees);
    /// Product of the scales up the hierarchy, component by component.
    Vec2 LossyScale() const {
        if (!(kept_ & kScaleKept)) KeepScale();
        return lossyScale_;
    }
    /// True when an odd number of mirrorings lies on the way up (the world map flips): the
    /// world scale's two components have opposite signs. A zero scale mirrors nothing.
    bool Mirrored() const {
        const Vec2 s = LossyScale();
        return s.x * s.y < 0.0f;
    }

    Affine2 LocalToWorld() const {
        if (!(kept_ & kMatrixKept)) KeepMatrix();
        return matrix_;
    }
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
    Vec2 TransformDirection(Vec2 local) const { return LocalToWorld().ApplyDirection(local); }
    Vec2 InverseTransformDirection(Vec2 world) const { return WorldToLocal().ApplyDirection(world); }
    /// The object's own +x axis and +y axis in world space (unit length, scale ignored).
    Vec2 Right() const { return Vec2{1, 0}.Rotated(Rotation()); }
    Vec2 Up() const { return Vec2{0, 1}.Rotated(Rotation()); }

    Transform* Parent() const { return parent_; }
    /// Moves the object under `parent` (nullptr: to the root). With worldPositionStays the
    /// world position, rotation and scale are kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    /// Depth-first search of the descendants by object name; nullptr when none matches.
    Transform* Find(const char* name) const;
    bool IsChildOf(const Transform* ancestor) const;

    /// Stamp of the last change to this transform's local values or parent. Stamps come from
    /// one counter shared by every transform, so a stamp above a value read from
    /// CurrentStamp() means "changed since then" (setting the value it has changes nothing).
    std::uint64_t LocalStamp() const { return stamp_; }
    /// The latest stamp handed out.
    static std::uint64_t CurrentStamp() { return stampCounter_; }
    /// True when this transform or one above it was set after `stamp` was read: its world
    /// values may differ from what they were then.
    bool ChangedSince(std::uint64_t stamp) const;

    GameObject* gameObject = nullptr;

private:
    friend class GameObject;
    friend GameObject* Instantiate(const GameObject&, Transform*);

    // Which world values are kept (bits of kept_).
    static constexpr std::uint8_t kScaleKept = 1, kRotationKept = 2, kMatrixKept = 4, kAllKept = 7;

    // Bit for bit: setting -0 over 0 is a change (it can reach the world values' signs).
    static bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
    static bool Same(Vec2 a, Vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }

    // Compute one world value from the parent's and keep it.
    void KeepScale() const;
    void KeepRotation() const;
    void KeepMatrix() const;
    /// Stamps a local change and drops the world values it changes, here and below.
    void Touch(std::uint8_t stale) {
        stamp_ = ++stampCounter_;
        Drop(stale);
    }
    /// Drops the `stale` world values of this transform and of everything below it. A value is
    /// never kept below a transform that has dropped it, so the walk stops where all `stale`
    /// values are dropped already.
    void Drop(std::uint8_t stale);

    static inline std::uint64_t stampCounter_ = 0;

    Transform* parent_ = nullptr;  // the parent object's transform, kept by GameObject
    Vec2 localPosition_{};
    float localRotation_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
    std::uint64_t stamp_ = ++stampCounter_;
    mutable std::uint8_t kept_ = 0;
    mutable float rotation_ = 0.0f;
    mutable Vec2 lossyScale_{1.0f, 1.0f};
    mutable Affine2 matrix_;
};

}  // namespace fw::engine
