/*
 * Copies a target's world position and rotation onto this object each physics step. SetFollow
 * stores the raw transform together with a reference to its object, and Follow checks that
 * reference before it touches the transform. Assigning transformToFollow directly leaves the
 * reference behind.
 */
#include "combat/follow_transform.h"

#include "engine/core/game_object.h"

namespace fw {

void FollowTransform::SetFollow(engine::Transform* t, bool allowPosition, bool allowRotation) {
    transformToFollow = t;
    target_ = t ? t->gameObject : nullptr;
    followPosition = allowPosition;
    followRotation = allowRotation;
}

void FollowTransform::Follow() {
    if (!transformToFollow) return;
    // The raw transform is only trusted while its object lives.
    if (!target_) {
        transformToFollow = nullptr;
        return;
    }
    if (followPosition) transform->SetPosition(transformToFollow->Position());
    if (followRotation) transform->SetRotation(transformToFollow->Rotation());
}

void FollowTransform::FixedUpdate() { Follow(); }

void FollowTransform::RemapReferences(const engine::CloneMap& map) {
    // Going through SetFollow renews the object reference along with the mapped transform.
    if (transformToFollow) SetFollow(map.MapTransform(transformToFollow), followPosition, followRotation);
}

}  // namespace fw
