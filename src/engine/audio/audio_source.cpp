/*
 * Plays a component's main clip on a mixer channel, or only keeps time for it when there is none.
 * Play claims a channel and records the start time, Update follows volume changes and notices the
 * end, and Stop clears the state. Since other sounds can take over a channel, its number is
 * trusted only after OwnsChannel agrees.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include <SDL_mixer.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace fw::engine {

namespace {
// NaN counts as 0; otherwise 0..1 maps to 0..MIX_MAX_VOLUME (128), so 0.5 gives 64.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v == v ? v : 0.0f, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

float AudioSource::EffectiveVolume() const { return mute ? 0.0f : volume; }

bool AudioSource::OwnsChannel() const {
    // A channel is reused once our clip ends or is cut, so check it still plays our chunk.
    return channel_ >= 0 && clip && !Mixer::IsSilent() && Mixer::IsPlaying(channel_) &&
           Mix_GetChunk(channel_) == clip->Chunk();
}

void AudioSource::Play() {
    Stop();
    if (!clip || clip->Empty()) return;
    // Set before the mixer is consulted, so isPlaying can follow the clock even when no channel is
    // obtained.
    playing_ = true;
    startTime_ = Time::time;
    if (Mixer::IsSilent()) return;
    Mix_Chunk* chunk = clip->Chunk();
    if (!chunk) return;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0) return;
    appliedVolume_ = MixVolume(EffectiveVolume());
    // A channel keeps the volume of its previous sound, so it is set before playback starts.
    Mix_Volume(channel, appliedVolume_);
    channel_ = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    if (channel_ < 0) {
        Log::Warning("Audio: cannot play " + clip->Name() + ": " + Mix_GetError());
    } else if (Mixer::IsPaused()) {
        Mix_Pause(channel_);
    }
}

void AudioSource::Stop() {
    // Without the ownership check this could halt another sound that has since taken the channel.
    if (OwnsChannel()) Mix_HaltChannel(channel_);
    channel_ = -1;
    playing_ = false;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (mute) return;
    Mixer::PlayClip(oneShot, volume * volumeScale);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (!Mixer::IsSilent() && channel_ >= 0) return OwnsChannel();
    return loop || Time::time - startTime_ < static_cast<double>(clip->Length());
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (!playing_) return;
    if (!isPlaying()) {
        // Both fields are cleared together: with `channel_` at -1 and `playing_` still true,
        // isPlaying would fall back to the clock.
        channel_ = -1;
        playing_ = false;
        return;
    }
    int v = MixVolume(EffectiveVolume());
    if (channel_ >= 0 && v != appliedVolume_) {
        Mix_Volume(channel_, v);
        appliedVolume_ = v;
    }
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace fw::engine
