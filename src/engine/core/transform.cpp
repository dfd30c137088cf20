/*
 * World scale, rotation and matrix are worked out from local values on demand and kept, with one
 * bit in kept_ for each. The Keep methods ask the parent's getters, so a computation climbs no
 * further than the nearest ancestor that still has the value. Local changes go through Touch,
 * which stamps the transform and drops stale values downward; the world setters convert to local
 * values first.
 */
#include "engine/core/transform.h"

#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace fw::engine {

// The right-hand map is applied first, which is why a world matrix is parent * local.
Affine2 Affine2::operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
    float det = Determinant();
    if (det == 0.0f) return {};  // a collapsed scale has no inverse; identity keeps callers sane
    float inv = 1.0f / det;
    Affine2 r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // The translation is chosen so that (tx, ty) maps back to the origin. With scale 2 and tx 10,
    // the inverse has a 0.5 and tx -5, so 14 goes back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Scales first, then rotates, then moves: at 90 degrees with scale (2, 1) and no translation, (1,
// 0) lands on about (0, 2).
Affine2 Affine2::TRS(Vec2 t, float degrees, Vec2 s) {
    float rad = degrees * 0.017453292f;
    float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// The same products, in the same order, as walking up from scratch: kept values are bit for
// bit what an uncached computation gives.
void Transform::KeepScale() const {
    const Transform* p = Parent();
    if (!p) {
        lossyScale_ = localScale_;
    } else {
        const Vec2 ps = p->LossyScale();
        lossyScale_ = {ps.x * localScale_.x, ps.y * localScale_.y};
    }
    kept_ |= kScaleKept;
}

void Transform::KeepRotation() const {
    const Transform* p = Parent();
    // Under a parent at 30 degrees, a local 10 gives 40, or 20 if the parent is mirrored. The
    // result depends on scale signs above, so a scale change must drop rotations too.
    rotation_ = !p ? localRotation_ : p->Rotation() + (p->Mirrored() ? -localRotation_ : localRotation_);
    kept_ |= kRotationKept;
}

void Transform::KeepMatrix() const {
    const Affine2 local = Affine2::TRS(localPosition_, localRotation_, localScale_);
    const Transform* p = Parent();
    matrix_ = p ? p->LocalToWorld() * local : local;
    kept_ |= kMatrixKept;
}

void Transform::Drop(std::uint8_t stale) {
    // One kept value among those in `stale` is enough to go on down.
    if (!(kept_ & stale)) return;  // dropped here already, so below too
    kept_ &= static_cast<std::uint8_t>(~stale);
    if (!gameObject) return;
    for (auto& child : gameObject->children_) child->transform.Drop(stale);
}

bool Transform::ChangedSince(std::uint64_t stamp) const {
    // A change stamps the changed transform but not its descendants, so the ancestors have to be
    // checked as well.
    for (const Transform* t = this; t; t = t->Parent())
        if (t->stamp_ > stamp) return true;
    return false;
}

void Transform::SetPosition(Vec2 world) {
    const Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(float degrees) {
    const Transform* p = Parent();
    if (!p) {
        SetLocalRotation(degrees);
    } else {
        // Undoes KeepRotation. Under a mirrored parent at 30, a world rotation of 20 gives rel -10
        // and so local 10, and 30 - 10 is 20 again.
        float rel = degrees - p->Rotation();
        SetLocalRotation(p->Mirrored() ? -rel : rel);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (!gameObject) return;
    GameObject* newParent = parent ? parent->gameObject : nullptr;
    if (newParent == gameObject->Parent()) return;
    // The walk starts at the new parent itself, so parenting a transform to itself is refused too.
    for (const Transform* t = parent; t; t = t->Parent()) {
        if (t == this) {
            Log::Error("Transform::SetParent: " + gameObject->name + " cannot become its own descendant's child");
            return;
        }
    }
    // Read before the parent changes; afterwards these getters would answer for the new place.
    Vec2 pos = Position();
    float rot = Rotation();
    Vec2 scale = LossyScale();
    gameObject->SetParentInternal(newParent);
    if (!worldPositionStays) return;
    Transform* p = Parent();
    if (!p) {
        localPosition_ = pos;
        localRotation_ = rot;
        localScale_ = scale;
        Touch(kAllKept);
        return;
    }
    SetPosition(pos);
    SetRotation(rot);
    Vec2 ps = p->LossyScale();
    // Undoes the componentwise product: world scale 6 under a parent scale of 2 becomes 3. A zero
    // parent component cannot be divided out, so the world value is stored as it is.
    localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y};
    // The scale was written directly, and the setters above return early on unchanged values, so
    // the stamp and the drop are made here.
    Touch(kAllKept);
}

int Transform::ChildCount() const { return gameObject ? static_cast<int>(gameObject->Children().size()) : 0; }

Transform* Transform::GetChild(int index) const {
    if (!gameObject || index < 0 || index >= ChildCount()) return nullptr;
    return &gameObject->Children()[static_cast<std::size_t>(index)]->transform;
}

// Tests a child, then that child's whole subtree, before its next sibling. The starting object's
// own name is not tested.
Transform* Transform::Find(const char* name) const {
    if (!gameObject) return nullptr;
    for (auto& child : gameObject->Children()) {
        if (child->name == name) return &child->transform;
        if (Transform* t = child->transform.Find(name)) return t;
    }
    return nullptr;
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == ancestor) return true;
    return false;
}

}  // namespace fw::engine
