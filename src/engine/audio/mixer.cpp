/*
 * Keeps one process-wide state behind S() and drives SDL_mixer from it. Open fills in the device
 * fields, Close clears them, and the calls that would touch SDL_mixer look at `open` first, so
 * they are harmless while silent. The pause flag and the effects volume outlive the device: they
 * can be set at any time and take effect on the next one.
 */
#include "engine/audio/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace fw::engine {

namespace {

struct State {
    bool open = false;
    bool startedAudio = false;  // SDL's audio subsystem was started here, so it is stopped here
    int frequency = 0;
    Uint16 format = 0;
    int speakers = 0;
    unsigned generation = 0;
    bool paused = false;
    float effectsVolume = 1.0f;
};

State& S() {
    static State state;
    return state;
}

constexpr int kChunkFrames = 1024;  // ~23 ms at 44100 Hz: short enough for a bow twang

bool ValidChannel(int channel) { return channel >= 0 && channel < Mixer::kChannels; }

// Maps 0..1 onto SDL_mixer's whole-number scale, whose top is 128, so 0.5 gives 64. Open calls it
// too, for a volume that was set while silent.
void ApplyEffectsVolume() {
    if (S().open) Mix_MasterVolume(static_cast<int>(std::lround(S().effectsVolume * MIX_MAX_VOLUME)));
}

}  // namespace

bool Mixer::Open(bool mute) {
    Close();
    if (mute) return false;
    State& s = S();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("Audio: no audio device (") + SDL_GetError() + "); the game goes on silently");
            return false;
        }
        s.startedAudio = true;
    }
    // No format changes allowed: SDL converts for the hardware, and clips convert for us.
    int rc = Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0);
    if (rc != 0) rc = Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 1, kChunkFrames, nullptr, 0);
    if (rc != 0) {
        Log::Warning(std::string("Audio: no audio device (") + Mix_GetError() + "); the game goes on silently");
        // `open` is still false here, so this only shuts down the audio subsystem if it was
        // started above. The warning comes first because it needs SDL's error text as the failed
        // open left it.
        Close();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    int frequency = 0, speakers = 0;
    Uint16 format = 0;
    // Asked back instead of assumed, since the second attempt leaves one speaker and not two.
    Mix_QuerySpec(&frequency, &format, &speakers);
    s.open = true;
    s.frequency = frequency;
    s.format = format;
    s.speakers = speakers;
    // Close does not reset this, so each successful open gets a number of its own.
    ++s.generation;
    ApplyEffectsVolume();
    return true;
}

void Mixer::Close() {
    State& s = S();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        s.open = false;
        s.frequency = s.speakers = 0;
        s.format = 0;
    }
    if (s.startedAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.startedAudio = false;
    }
}

bool Mixer::IsSilent() { return !S().open; }
int Mixer::DeviceFrequency() { return S().frequency; }
unsigned short Mixer::DeviceFormat() { return S().format; }
int Mixer::DeviceSpeakers() { return S().speakers; }
unsigned Mixer::DeviceGeneration() { return S().generation; }

int Mixer::PlayClip(const AudioClip& clip, float volume) {
    if (IsSilent()) return -1;
    Mix_Chunk* chunk = clip.Chunk();
    if (!chunk) return -1;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);
    // A last resort that keeps the channel from being -1, which Mix_Volume would take as every
    // channel.
    if (channel < 0) channel = 0;
    float v = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN plays at 0
    // The volume is set before the channel starts, so no buffer is mixed at the old one.
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    int played = Mix_PlayChannel(channel, chunk, 0);
    if (played < 0) {
        Log::Warning("Audio: cannot play " + clip.Name() + ": " + Mix_GetError());
    } else if (S().paused) {
        // Needed per clip: the earlier Mix_Pause(-1) does not hold back a channel started after
        // it.
        Mix_Pause(played);
    }
    return played;
}

void Mixer::Pause(bool paused) {
    State& s = S();
    // Stored before the device check, so a pause requested while silent still holds for clips
    // played after Open.
    s.paused = paused;
    if (!s.open) return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

bool Mixer::IsPaused() { return S().paused; }

bool Mixer::IsPlaying(int channel) { return !IsSilent() && ValidChannel(channel) && Mix_Playing(channel) != 0; }

void Mixer::Stop(int channel) {
    if (IsSilent()) return;
    if (channel == -1 || ValidChannel(channel)) Mix_HaltChannel(channel);
}

void Mixer::SetEffectsVolume(float volume) {
    S().effectsVolume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN is silence
    ApplyEffectsVolume();
}

float Mixer::EffectsVolume() { return S().effectsVolume; }

}  // namespace fw::engine
