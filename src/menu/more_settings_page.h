#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace fw::engine {
class Button;
class GameObject;
class Label;
class Slider;
}  // namespace fw::engine

namespace fw {

/// "More settings", the page beside the settings panel: the music and effects volumes as
/// sliders (the panel's Sound and Music switches stay and move their slider to 0 and back),
/// the text size (100, 125 or 150 %), the left-handed layout, colour-blind cues, screen shake,
/// reduced flashes and aim assist, and the save's export and import. Every change is stored and
/// takes effect at once (GameSettings); the page follows changes made elsewhere too.
///
/// SDL 2.26 offers no file dialog, so Export and Import use one fixed file in the data folder,
/// SaveFile::DefaultFileName, and the page says which. An import asks first, then replaces the
/// save (the old one is kept beside it) or says why the file was refused.
class MoreSettingsPage : public engine::Component {
public:
    engine::Ref<engine::Slider> musicSlider, effectsSlider;
    engine::Ref<engine::Label> musicValue, effectsValue;
    /// The text size choices, 100, 125 and 150 %.
    engine::Ref<engine::Button> textSizes[3];
    /// The switches, in the order of Switch.
    enum Switch { LeftHanded, ColourBlindCues, ScreenShake, ReducedFlashes, AimAssist, SwitchCount };
    engine::Ref<engine::Label> switchStates[SwitchCount];
    engine::Ref<engine::Button> switchButtons[SwitchCount];
    engine::Ref<engine::Label> status;
    engine::Ref<engine::GameObject> confirmImport;
    /// Called by Back.
    std::function<void()> onClose;

    /// Builds the page under `parent` (an object under a UIRoot), shown.
    static MoreSettingsPage* Create(engine::GameObject& parent, std::function<void()> onClose);

    /// The page's texts for a value: "35 %", "ON" / "OFF" (the button's colour changes too).
    static std::string PercentText(int percent);
    static std::string SwitchText(bool on);
    /// The file Export writes and Import reads.
    static std::string SaveFilePath();

    /// Shows the stored values.
    void Refresh();
    void Toggle(Switch which);
    void ExportSave();
    /// Opens the question before an import.
    void AskImport();
    /// Replaces the save with the file (after the question).
    void ImportSave();
    /// The back key: closes the question when it is open, else the page (onClose).
    void Back();

    void Awake() override;
    /// The page on its own (the "settings" scene) takes the back key itself; over the menu the
    /// menu's own back key comes here first (CloseMoreSettings).
    void Update() override;
    void OnDestroy() override;
    /// Opened over another scene by OpenMoreSettings.
    bool overlay = false;

private:
    engine::ListenerId changeListener_ = 0, musicListener_ = 0;
};

/// Scene "settings": the page over the world background; Back goes to the menu.
void BuildSettingsScene();
/// Opens the page over whatever the current scene shows (the settings panel's "More settings"
/// button); Back closes it. Returns the page.
MoreSettingsPage* OpenMoreSettings();
/// The back key over the menu: when the page is open over it, goes back on the page (closing
/// its question, or the page) and returns true; false when no page is open.
bool CloseMoreSettings();

}  // namespace fw
