#pragma once

#include <vector>

#include "engine/core/vec2.h"
#include "modes/replay_file.h"

namespace fw {

/// The kill-cam of a replay: from a moment before each headshot kill until a while after it,
/// the replay runs at a third of its speed and the picture closes in on the head.
///
/// Only the picture moves: the replay applies the zoom to the camera just before drawing and
/// takes it off right after (FrameHooks::beforeRender / afterRender), so aims, spawn points
/// and everything else the fight reads from the camera stay as they were recorded.
class KillCam {
public:
    /// Frames of the match before and after the kill that run slowed.
    static constexpr int LeadFrames = 20;
    static constexpr int TailFrames = 50;
    /// Passes of the program's loop per match frame while slowed.
    static constexpr int SlowFactor = 3;
    /// How close the picture comes, and the real seconds it takes to close in or pull back.
    static constexpr float Zoom = 2.5f;
    static constexpr float EaseSeconds = 0.4f;

    KillCam() = default;
    explicit KillCam(std::vector<ReplayMoment> moments) : moments_(std::move(moments)) {}

    /// The headshot kill whose window holds match frame `frame`, or null.
    const ReplayMoment* At(int frame) const;
    /// True while `frame` lies in a kill's window.
    bool Slow(int frame) const { return At(frame) != nullptr; }

    /// Moves the zoom toward on (inside a window) or off, by `realSeconds` of real time.
    void Advance(int frame, float realSeconds);
    /// 0 (off) to 1 (fully closed in), eased.
    float Strength() const;
    /// Where the picture closes in: the head of the last kill shown.
    engine::Vec2 Focus() const { return focus_; }
    /// The camera's centre and half height with the zoom on, from the camera's own.
    engine::Vec2 Center(engine::Vec2 cameraCenter) const;
    float HalfHeight(float cameraHalfHeight) const;

private:
    std::vector<ReplayMoment> moments_;
    float t_ = 0.0f;  // 0..1 before easing
    engine::Vec2 focus_{};
};

}  // namespace fw
