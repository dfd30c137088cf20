#pragma once

#include "engine/audio/audio_clip.h"

namespace fw::engine {

/// A sine tone of `frequencyHz` lasting `seconds`, peaking at `volume` (0..1, clamped).
/// It fades in over 5 ms and out over 20 ms (both shortened for very short tones) so it starts
/// and stops without a click. A non-positive or non-finite frequency or length gives an empty
/// clip and a logged warning; frequencies above half the sample rate are refused the same way.
AudioClip MakeTone(float frequencyHz, float seconds, float volume);

}  // namespace fw::engine
