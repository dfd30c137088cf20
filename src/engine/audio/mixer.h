#pragma once

namespace fw::engine {

class AudioClip;

/// The sound output, through SDL_mixer, or silent.
///
/// Open tries a 44100 Hz, 16-bit device, stereo and then mono, with kChannels mixing channels.
/// When muted, or when no device opens, the mixer is silent: every call still works, clips
/// are still made and keep their samples, and nothing is heard. Main thread only.
class Mixer {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 32;

    /// Opens the device (closing any open one first). `mute` (headless runs, tests) skips the
    /// device altogether. Returns true when sound will be heard; a failure is logged once per
    /// call with SDL's reason and leaves the mixer silent.
    static bool Open(bool mute);
    /// Stops every sound and releases the device. Safe to call when nothing is open.
    static void Close();
    /// True when nothing is heard: muted, no device, or not opened.
    static bool IsSilent();

    /// Device output as opened: frequency in Hz, SDL audio format, speaker count. Zero when silent.
    static int DeviceFrequency();
    static unsigned short DeviceFormat();
    static int DeviceSpeakers();
    /// Changes each time a device is opened, so a clip can tell its converted samples are stale.
    static unsigned DeviceGeneration();

    /// Starts `clip` once on a free channel (the oldest playing one is cut when all are busy) at
    /// `volume` 0..1 (clamped). Returns the channel, or -1 when silent or the clip is empty.
    static int PlayClip(const AudioClip& clip, float volume = 1.0f);
    /// True while `channel` is playing. False when silent or for a channel out of range.
    static bool IsPlaying(int channel);
    /// Pauses every channel (window hidden or unfocused) or resumes them. While paused, clips
    /// started by PlayClip start paused too, so nothing is heard until Pause(false).
    static void Pause(bool paused);
    static bool IsPaused();

    /// Stops one channel (out of range: nothing) or, with -1, every channel.
    static void Stop(int channel);

    /// The loudness of every sound effect, 0..1 (clamped; 1 by default): it scales each
    /// channel's own volume, at once for the sounds already playing. Kept while silent and
    /// applied when a device opens. The music stream has its own (MusicPlayer::SetMasterVolume).
    static void SetEffectsVolume(float volume);
    static float EffectsVolume();
};

}  // namespace fw::engine
