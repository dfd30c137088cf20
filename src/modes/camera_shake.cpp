/*
 * Moves the camera along a fading sine between its two tween positions.
 */
#include "modes/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace fw {

CameraShake::CameraShake() {
    duration = 0.3f;
    style = engine::TweenStyle::Once;
}

float CameraShake::Offset(float t, int swings) {
    t = std::clamp(t, 0.0f, 1.0f);
    // With 3 swings, t = 0.5 gives -1 × 0.5 = -0.5.
    return std::sin(3.1415927f * static_cast<float>(std::max(swings, 1)) * t) * (1.0f - t);
}

void CameraShake::Sample(float t) {
    if (transform) transform->SetLocalPosition(from + (to - from) * Offset(t, swings));
}

}  // namespace fw
