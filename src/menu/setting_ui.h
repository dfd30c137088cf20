#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

class PanelsController;

/// The settings panel (panel 2): sound, music and blood level, the language, the privacy
/// options when the consent service asks for them, and restoring purchases when the game has a
/// store. Every change is saved at once; the labels are refreshed when the panel shows and after
/// each change.
class SettingUI : public engine::Component {
public:
    engine::Ref<PanelsController> controller;
    engine::Ref<engine::Label> lbSound, lbMusic, lbLanguage, lbBlood;
    /// The privacy options button, shown while MenuServices::IsHaveGDPR.
    engine::Ref<engine::GameObject> gdprBtn;
    /// The restore button, shown while MenuServices::CanRestorePurchases.
    engine::Ref<engine::GameObject> restoreBtn;
    /// The panel's plate, sized to what it shows.
    engine::Ref<engine::Sprite> plate;

    /// Builds the panel under `parent` (hidden; the controller shows it).
    static SettingUI* Create(engine::GameObject& parent, PanelsController& controller);

    /// "Sound: [3EBF00FF]ON" for 1, "Sound: [BF0000FF]OFF" otherwise; Music the same.
    static std::string SoundText(std::int32_t sound);
    static std::string MusicText(std::int32_t music);
    /// Always "Language: [00DCF0FF]EN".
    static std::string LanguageText();
    /// "Blood: LOW", "Blood: MEDIUM", "Blood: HIGH" for 0, 1, 2 (below 0 reads as low, above 2
    /// as high).
    static std::string BloodText(std::int32_t blood);
    /// The next blood level: 0 → 1 → 2 → 0 (anything out of range starts again at 0).
    static std::int32_t NextBlood(std::int32_t blood);

    /// Refreshes the labels and the two optional buttons.
    void OnEnable() override;
    void Refresh();

    /// Sound = its logical negation (1 ↔ 0).
    void Sound();
    /// Music = its logical negation; the music follows through PlayerData::OnMusicChange.
    void Music();
    /// Language = 0 (the one language there is).
    void Language();
    /// Blood = NextBlood(Blood).
    void Blood();
    void RestorePurchase();
    /// Back to the front screen.
    void Close();
    /// The privacy button: LoadAndShowCmpFlow.
    void OnCornfirmAds();
    /// Asks the consent service for its privacy options form.
    void LoadAndShowCmpFlow();
};

}  // namespace fw
