/*
 * Hands the stored volume and text size settings to the audio and label code, and does so again
 * whenever one changes. Ensure creates the component; Awake claims the single instance, subscribes
 * to three events and applies everything once, and each event then runs the same static ApplyNow.
 * OnDestroy takes the listeners off before giving up the claim.
 */
#include "modes/settings_applier.h"

#include "data/game_settings.h"
#include "data/player_data.h"
#include "engine/audio/mixer.h"
#include "engine/audio/music.h"
#include "engine/core/game_object.h"
#include "engine/ui/label.h"

namespace fw {

SettingsApplier* SettingsApplier::Ensure() {
    if (instance && instance->gameObject && !instance->gameObject->Destroying()) return instance;
    return engine::GameObject::Create("SettingsApplier")->AddComponent<SettingsApplier>();
}

void SettingsApplier::ApplyNow() {
    engine::Mixer::SetEffectsVolume(GameSettings::EffectsLevel());
    // The music's switch stops and starts the tracks (the world background); the slider sets
    // how loud they are.
    engine::MusicPlayer::SetMasterVolume(static_cast<float>(GameSettings::MusicVolume()) /
                                         static_cast<float>(GameSettings::MaxVolume));
    // The setting is a percentage: 100 gives a scale of 1.0.
    engine::Label::SetTextScale(static_cast<float>(GameSettings::TextSize()) / 100.0f);
}

void SettingsApplier::Awake() {
    // A refused copy leaves before subscribing, so its listener ids stay 0 and its OnDestroy
    // removes nothing.
    if (!engine::ClaimSingleInstance(this)) return;
    changeListener_ = GameSettings::OnChange.Add([] { ApplyNow(); });
    musicListener_ = PlayerData::OnMusicChange.Add([](bool) { ApplyNow(); });
    // The Sound switch mutes the effects without moving their slider.
    soundListener_ = PlayerData::OnSoundChange.Add([](bool) { ApplyNow(); });
    ApplyNow();
}

void SettingsApplier::OnDestroy() {
    if (changeListener_) GameSettings::OnChange.Remove(changeListener_);
    if (musicListener_) PlayerData::OnMusicChange.Remove(musicListener_);
    if (soundListener_) PlayerData::OnSoundChange.Remove(soundListener_);
    changeListener_ = musicListener_ = soundListener_ = 0;
    engine::ReleaseSingleInstance(this);
}

}  // namespace fw
