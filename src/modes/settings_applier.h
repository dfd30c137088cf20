#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace fw {

/// Puts the player's settings into effect, at once and for the whole run: the effects' and the
/// music's loudness (GameSettings::EffectsLevel and MusicLevel, on the mixer and the music
/// stream) and the interface text size (engine::Label::SetTextScale). The other settings are
/// read where they act (the match screens, the fighters, the effects).
///
/// One instance, kept across scene loads (a second copy destroys itself). It follows
/// GameSettings::OnChange, PlayerData::OnMusicChange and PlayerData::OnSoundChange, so a change
/// acts when it is made; it does nothing per frame.
class SettingsApplier : public engine::Component {
public:
    static inline SettingsApplier* instance = nullptr;

    /// The live applier, made on its own object when there is none.
    static SettingsApplier* Ensure();
    /// Reads the settings and hands them to the engine now.
    static void ApplyNow();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::ListenerId changeListener_ = 0, musicListener_ = 0, soundListener_ = 0;
};

}  // namespace fw
