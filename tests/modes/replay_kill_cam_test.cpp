// The kill-cam's window around each headshot kill and its zoom.
#include "modes/replay_kill_cam.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

// The window includes both of its ends: the frames exactly LeadFrames before and TailFrames after
// the kill are slow, and one frame further out is not.
TEST(KillCam, SlowsFromBeforeTheKillToAfterIt) {
    const KillCam cam({{100, 4.0f, 2.0f}, {500, -3.0f, 1.0f}});
    struct Case {
        int frame;
        bool slow;
    };
    const Case cases[] = {{0, false},  {100 - KillCam::LeadFrames - 1, false}, {100 - KillCam::LeadFrames, true},
                          {100, true}, {100 + KillCam::TailFrames, true},      {100 + KillCam::TailFrames + 1, false},
                          {500, true}};
    for (const Case& c : cases) EXPECT_EQ(cam.Slow(c.frame), c.slow) << "frame " << c.frame;
    // Frame 510 is in the second kill's tail, so At gives that kill and not the first.
    EXPECT_EQ(cam.At(510)->frame, 500);
}

TEST(KillCam, ClosesInOnTheHeadAndPullsBackInRealTime) {
    KillCam cam({{100, 10.0f, 6.0f}});
    cam.Advance(10, 1.0f);
    EXPECT_EQ(cam.Strength(), 0.0f);
    EXPECT_EQ(cam.HalfHeight(32.0f), 32.0f);
    // The easing counts seconds, not replay frames, so half the easing time leaves the zoom part
    // way.
    cam.Advance(95, KillCam::EaseSeconds / 2.0f);
    EXPECT_GT(cam.Strength(), 0.0f);
    EXPECT_LT(cam.Strength(), 1.0f);
    // One frame later, but one and a half easing times in all; the strength stops at 1.
    cam.Advance(96, KillCam::EaseSeconds);
    EXPECT_FLOAT_EQ(cam.Strength(), 1.0f);
    EXPECT_FLOAT_EQ(cam.HalfHeight(32.0f), 32.0f / KillCam::Zoom);
    // At full strength the centre is the head itself and the one passed in no longer counts.
    const engine::Vec2 c = cam.Center({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(c.x, 10.0f);
    EXPECT_FLOAT_EQ(c.y, 6.0f);
    cam.Advance(400, KillCam::EaseSeconds);
    EXPECT_EQ(cam.Strength(), 0.0f);
}

}  // namespace
}  // namespace fw
