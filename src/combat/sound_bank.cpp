#include "combat/sound_bank.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace fw {

namespace {

using engine::AudioClip;
using engine::Synth;

struct Entry {
    std::string_view name;    // GameData::audioFxClips name
    std::string_view effect;  // Synth::Effect name; "" for the bank's own clips
};

// In AudioFx order; the names are GameData::audioFxClips's.
constexpr std::array<Entry, AudioFx::Count> kEntries{{
    {"ui_click", "click"},
    {"bow_shot", "bow"},
    {"flash_out", "whoomp"},
    {"flash_in", ""},
    {"match_win", "win"},
    {"enemy_appear", ""},
    {"shield_up", "shield"},
    {"match_lose", "lose"},
    {"restore", "chime"},
    {"bow_draw", ""},
    {"hit_head", "crack"},
    {"hit_body", "thud"},
    {"hit_ground", "thunk"},
    {"take_damage", "death"},
}};

// The three sounds with no built-in effect of their own.
const AudioClip* OwnClip(std::string_view name) {
    if (name == "flash_in") {
        // The arrival: a bright, quick pluck over the flash's boom.
        return &Synth::Cached("fx.flash_in", [] { return Synth::Pluck(660.0f, 0.35f, 0.8f, 7); });
    }
    if (name == "enemy_appear") {
        return &Synth::Cached("fx.enemy_appear", [] { return Synth::Pluck(98.0f, 0.7f, 0.35f, 11); });
    }
    if (name == "bow_draw") {
        // The creak of a string being pulled: soft, dark noise.
        return &Synth::Cached("fx.bow_draw", [] { return Synth::NoiseBurst(0.22f, 700.0f, 5); });
    }
    return nullptr;
}

}  // namespace

const AudioClip* SoundBank::ClipByName(std::string_view name) {
    for (const Entry& e : kEntries) {
        if (e.name != name) continue;
        return e.effect.empty() ? OwnClip(e.name) : Synth::Effect(e.effect);
    }
    return nullptr;
}

const AudioClip* SoundBank::Clip(int index) {
    if (index < 0 || index >= AudioFx::Count) return nullptr;
    // The game data names the sounds; a data object with other names still finds its clips.
    if (GameData* data = GameData::instance)
        if (const AudioClip* c = ClipByName(data->audioFxClips[static_cast<std::size_t>(index)])) return c;
    return ClipByName(kEntries[static_cast<std::size_t>(index)].name);
}

void SoundBank::PrepareClips() {
    if (engine::Mixer::IsSilent()) return;
    std::vector<std::function<void()>> makers;
    for (const Entry& e : kEntries) makers.push_back([name = e.name] { ClipByName(name); });
    Synth::PrepareInBackground(std::move(makers));
}

void SoundBank::PlayFx(engine::AudioSource& source, int index) {
    // Nothing is heard: don't spend a few milliseconds making a clip nobody plays.
    if (engine::Mixer::IsSilent() && index >= 0 && index < AudioFx::Count) return;
    const AudioClip* clip = Clip(index);
    if (!clip) {
        engine::Log::Error("Sound effect " + std::to_string(index) + " is not in the sound list");
        return;
    }
    source.PlayOneShot(*clip);
}

void SoundBank::PlayFx(int index, float volume) {
    if (engine::Mixer::IsSilent() && index >= 0 && index < AudioFx::Count) return;
    const AudioClip* clip = Clip(index);
    if (!clip) {
        engine::Log::Error("Sound effect " + std::to_string(index) + " is not in the sound list");
        return;
    }
    engine::Mixer::PlayClip(*clip, volume);
}

}  // namespace fw

namespace fw {

void SoundBank::ListenToInterfaceSounds(GameData& data) {
    InterfaceSoundSource* click = &data.SourceButtonClick;
    InterfaceSoundSource* fx = &data.SourceAudioFX;
    click->OnPlayOneShot.Add([click](int clip) { PlayFx(clip, click->volume); });
    fx->OnPlayOneShot.Add([fx](int clip) { PlayFx(clip, fx->volume); });
}

}  // namespace fw
