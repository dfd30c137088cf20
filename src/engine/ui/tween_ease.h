#pragma once

namespace fw::engine {

/// Shape of a tween's progress over its duration.
enum class Ease {
    Linear,
    EaseIn,     ///< quadratic: starts slow
    EaseOut,    ///< quadratic: ends slow (panels popping in)
    EaseInOut,  ///< quadratic both ways
    BackIn,     ///< pulls back below 0 before going
    BackOut,    ///< overshoots past 1 and settles
    BounceIn,
    BounceOut,   ///< bounces against 1 like a dropped ball
    SmoothStep,  ///< 3t² − 2t³: flat at both ends, for motions that swing back and forth
};

/// Eased progress for `t` in [0, 1] (clamped): 0 at t = 0 and 1 at t = 1 for every curve;
/// the Back curves leave [0, 1] on the way (by about 10%).
float EaseValue(Ease ease, float t);

}  // namespace fw::engine
