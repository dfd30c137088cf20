#pragma once

#include "engine/core/component.h"

namespace fw::engine {

class AudioClip;

/// Plays clips from an object: one main clip (Play, Stop, loop, isPlaying) and any number of
/// fire-and-forget one-shots.
///
/// With a device, the main clip plays on a mixing channel and `isPlaying` asks the mixer.
/// Without one (muted, headless, tests) nothing is heard, and `isPlaying` follows the clip's
/// length in game time instead, so game logic that waits for a sound behaves the same.
/// Volume and mute changes apply to the playing clip within a frame. The clip is not owned:
/// keep it alive while it plays (the Synth cache does). Disabling or destroying the component
/// stops its main clip; one-shots play on. When every mixing channel is busy, a new sound cuts
/// the oldest, which may be this clip (looping or not); `isPlaying` then turns false.
class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    /// 0..1 (clamped when played).
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    /// Play `clip` when the component starts.
    bool playOnAwake = false;

    /// Starts `clip` from its beginning (restarting it when playing). No clip: nothing.
    void Play();
    void Stop();
    /// Plays `oneShot` once at volume × `volumeScale`, alongside the main clip.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);

    /// True while the main clip plays (always, once started, when looping).
    bool isPlaying() const;
    /// Mixer channel of the main clip, or -1 (silent, or not playing).
    int Channel() const { return channel_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool OwnsChannel() const;
    float EffectiveVolume() const;

    int channel_ = -1;
    bool playing_ = false;    // Play called and not stopped (silent bookkeeping)
    double startTime_ = 0.0;  // game time of Play
    int appliedVolume_ = -1;
};

}  // namespace fw::engine
