#pragma once

#include "engine/core/component.h"

namespace fw::engine {
class Transform;
}

namespace fw {

/// Makes its object copy another object's world position and/or rotation every physics step.
/// The target is watched through its object's life: a destroyed target stops the following.
class FollowTransform : public engine::Component {
public:
    engine::Transform* transformToFollow = nullptr;
    bool followPosition = true;
    bool followRotation = false;

    void SetFollow(engine::Transform* t, bool allowPosition, bool allowRotation);
    /// Copies the target's pose now (also done every physics step).
    void Follow();

    void FixedUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Ref<engine::GameObject> target_;
};

}  // namespace fw
