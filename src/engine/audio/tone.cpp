/*
 * Builds a sine tone as a buffer of float samples, checking the request before the buffer is
 * allocated. A refused frequency or length is logged and gives an empty clip, while volume is
 * clamped instead. Each sample is the product of peak, fade envelope and sine, and the finished
 * buffer is moved into the clip.
 */
#include "engine/audio/tone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace fw::engine {

namespace {

constexpr float kMaxSeconds = 600.0f;  // longer than any effect or loop; refuses runaway lengths
constexpr double kTwoPi = 6.283185307179586;

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Raised-cosine ramp from 0 (x = 0) to 1 (x = 1): no corner at either end, so no click.
float Ramp(float x) { return 0.5f - 0.5f * std::cos(static_cast<float>(kTwoPi * 0.5) * x); }

}  // namespace

AudioClip MakeTone(float frequencyHz, float seconds, float volume) {
    const float rate = static_cast<float>(Mixer::kFrequency);
    if (!(std::isfinite(frequencyHz) && frequencyHz > 0.0f && frequencyHz < rate * 0.5f)) {
        Log::Warning("MakeTone: frequency " + Number(frequencyHz) + " Hz is outside 0..22050 Hz; no tone made");
        return {};
    }
    if (!(std::isfinite(seconds) && seconds > 0.0f && seconds <= kMaxSeconds)) {
        Log::Warning("MakeTone: length " + Number(seconds) + " s is outside 0..600 s; no tone made");
        return {};
    }
    // A NaN volume fails the comparison and becomes 0, giving a silent clip of full length.
    float peak = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    auto n = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<float> samples(n);
    // Fades: 5 ms in, 20 ms out, together at most the whole tone.
    float attack = std::min(0.005f * rate, static_cast<float>(n) * 0.25f);
    // At 44100 Hz the limits are 220.5 and 882 samples. A 100-sample tone gets 25 in and 50 out
    // instead, so the ramps do not overlap.
    float release = std::min(0.020f * rate, static_cast<float>(n) * 0.5f);
    double step = kTwoPi * static_cast<double>(frequencyHz) / static_cast<double>(rate);
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i);
        float envelope = 1.0f;
        if (attack > 0.0f && t < attack) envelope = Ramp(t / attack);
        // Zero at the last sample, so the tone ends on exact silence. With n = 0 the loop body
        // never runs, so n - 1 cannot wrap.
        float left = static_cast<float>(n - 1 - i);
        if (release > 0.0f && left < release) envelope = std::min(envelope, Ramp(left / release));
        samples[i] = peak * envelope * static_cast<float>(std::sin(step * static_cast<double>(i)));
    }
    return AudioClip(std::move(samples), "tone " + std::to_string(static_cast<int>(std::lround(frequencyHz))) + " Hz");
}

}  // namespace fw::engine
