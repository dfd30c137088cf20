/*
 * Turns recorded headshot moments into a camera zoom: Advance moves a linear progress between 0
 * and 1, and Center and HalfHeight blend the camera by its eased value.
 */
#include "modes/replay_kill_cam.h"

#include <algorithm>

namespace fw {

const ReplayMoment* KillCam::At(int frame) const {
    for (const ReplayMoment& m : moments_)
        if (frame >= m.frame - LeadFrames && frame <= m.frame + TailFrames) return &m;
    return nullptr;
}

void KillCam::Advance(int frame, float realSeconds) {
    const ReplayMoment* m = At(frame);
    // Outside a window the last head stays the focus, so the picture pulls back from it.
    if (m) focus_ = {m->x, m->y};
    const float step = realSeconds / EaseSeconds;
    t_ = std::clamp(m ? t_ + step : t_ - step, 0.0f, 1.0f);
}

float KillCam::Strength() const { return t_ * t_ * (3.0f - 2.0f * t_); }

engine::Vec2 KillCam::Center(engine::Vec2 cameraCenter) const {
    const float s = Strength();
    return cameraCenter + (focus_ - cameraCenter) * s;
}

// At full strength a half height of 5 becomes 5 / 2.5 = 2.
float KillCam::HalfHeight(float cameraHalfHeight) const {
    return cameraHalfHeight / (1.0f + (Zoom - 1.0f) * Strength());
}

}  // namespace fw
