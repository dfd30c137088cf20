#pragma once

#include "engine/ui/tween_kinds.h"

namespace fw {

/// The camera's shake after a hard hit: a position tween on the camera whose path jolts from
/// `from` (the camera's resting place) toward `to` and back, swinging either way a few times with
/// less and less, and comes to rest at `from` again.
///
/// Played once per shake: set `to`, ResetToBeginning, PlayForward. Runs on real time by default,
/// so a shake in slow motion is not drawn out.
class CameraShake : public engine::TweenPosition {
public:
    /// Half-swings over the shake: 3 goes toward `to`, past `from`, toward `to` again.
    int swings = 3;

    CameraShake();
    /// How far along (from → to) the camera is at factor `t` (0..1): 0 at both ends, at most
    /// about 0.85, negative on the swings back.
    static float Offset(float t, int swings);
    void Sample(float t) override;
};

}  // namespace fw
