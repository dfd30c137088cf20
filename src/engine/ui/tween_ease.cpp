/*
 * Turns a tween's linear progress into eased progress. EaseValue clamps its input, answers the two
 * ends itself and hands what lies between to Curve, which picks the formula by Ease. With
 * FW_HAVE_TWEENY defined the formulas come from the tweeny library, otherwise from the ones
 * written out here; SmoothStep is shared by both.
 */
#include "engine/ui/tween_ease.h"

#include <algorithm>

#ifdef FW_HAVE_TWEENY
#include <tweeny/easing.h>
#endif

namespace fw::engine {

namespace {

// Not among the tween library's curves; the same in both builds.
float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

#ifndef FW_HAVE_TWEENY
// Robert Penner's curves, in the same form the tween libraries use.
constexpr float kBack = 1.70158f;

// Four parabolas of the same steepness that meet at 1, where the ball hits. For t = 0.5 the second
// one applies: t becomes about -0.045 and the result is 0.765625.
float BounceOut(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
#endif

float Curve(Ease ease, float t) {
#ifdef FW_HAVE_TWEENY
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return E::linearEasing::run(t, 0.0f, 1.0f);
        case Ease::EaseIn:
            return E::quadraticInEasing::run(t, 0.0f, 1.0f);
        case Ease::EaseOut:
            return E::quadraticOutEasing::run(t, 0.0f, 1.0f);
        case Ease::EaseInOut:
            return E::quadraticInOutEasing::run(t, 0.0f, 1.0f);
        case Ease::BackIn:
            return E::backInEasing::run(t, 0.0f, 1.0f);
        case Ease::BackOut:
            return E::backOutEasing::run(t, 0.0f, 1.0f);
        case Ease::BounceIn:
            return E::bounceInEasing::run(t, 0.0f, 1.0f);
        case Ease::BounceOut:
            return E::bounceOutEasing::run(t, 0.0f, 1.0f);
        case Ease::SmoothStep:
            return SmoothStep(t);
    }
#else
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::EaseIn:
            return t * t;
        case Ease::EaseOut:
            return t * (2.0f - t);
        case Ease::EaseInOut:
            // Two mirrored parabolas that both give 0.5 at t = 0.5, so there is no jump where they
            // meet.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::BackIn:
            // Negative until t passes kBack / (kBack + 1), about 0.63; at t = 0.5 it gives about
            // -0.088.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::BackOut: {
            float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case Ease::BounceIn:
            // BounceOut run backwards and upside down: t = 0.5 gives 1 - 0.765625 = 0.234375.
            return 1.0f - BounceOut(1.0f - t);
        case Ease::BounceOut:
            return BounceOut(t);
        case Ease::SmoothStep:
            return SmoothStep(t);
    }
#endif
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The end points are exact whatever rounding the curve does on the way.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Curve(ease, t);
}

}  // namespace fw::engine
