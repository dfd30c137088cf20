/*
 * Builds the settings panel once, hidden, and keeps its captions in step with the player's stored
 * values. A press on a setting writes the new value through PlayerData and then calls Refresh,
 * which reads the stored values back, so a caption shows what was stored and not what the press
 * intended. Refresh also runs when the panel is enabled, and it lays out the two optional buttons
 * and the plate from what MenuServices reports at that moment. Widgets are held through Refs that
 * are tested before use, so Refresh can run while some of them are not set.
 */
#include "menu/setting_ui.h"

#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/menu_services.h"
#include "menu/menu_widgets.h"
#include "menu/more_settings_page.h"
#include "menu/panels_controller.h"

namespace fw {

using engine::GameObject;

// Any value but 1 reads as OFF. The toggle uses the same test, so a stored 5 shows OFF and the
// next press stores 1.
std::string SettingUI::SoundText(std::int32_t sound) {
    return sound == 1 ? "Sound: [3EBF00FF]ON" : "Sound: [BF0000FF]OFF";
}

std::string SettingUI::MusicText(std::int32_t music) {
    return music == 1 ? "Music: [3EBF00FF]ON" : "Music: [BF0000FF]OFF";
}

std::string SettingUI::LanguageText() { return "Language: [00DCF0FF]EN"; }

std::string SettingUI::BloodText(std::int32_t blood) {
    if (blood <= 0) return "Blood: LOW";
    if (blood == 1) return "Blood: MEDIUM";
    return "Blood: HIGH";
}

// A level outside 0 to 2 may still have a caption: 5 reads HIGH and steps to 0, while -3 reads LOW
// and steps to 0, so that first press leaves the caption at LOW.
std::int32_t SettingUI::NextBlood(std::int32_t blood) { return blood >= 0 && blood < 2 ? blood + 1 : 0; }

SettingUI* SettingUI::Create(GameObject& parent, PanelsController& controller) {
    GameObject* panel = menu::AddPanel(parent, "Settings");
    auto* ui = panel->AddComponent<SettingUI>();
    ui->plate = menu::AddSprite(*panel, "Plate", "ui_panel", {960, 470}, {980, 720});
    ui->plate->blocksInput = true;
    ui->controller = &controller;
    // The button callbacks keep this Ref instead of the raw pointer and test it on each press, so
    // a press does nothing once the Ref yields null.
    engine::Ref<SettingUI> self(ui);
    auto bind = [self](void (SettingUI::*handler)()) {
        return [self, handler] {
            if (SettingUI* s = self.Get()) (s->*handler)();
        };
    };

    menu::AddText(*panel, "Title", {960, 190}, "SETTINGS", 64, menu::Gold);
    menu::AddButton(*panel, "Close", "ui_btn_close", {1390, 170}, {90, 90}, "", 0, bind(&SettingUI::Close));
    // Each setting is a wide button whose caption is its state.
    auto row = [&](const char* name, float y, void (SettingUI::*handler)()) {
        engine::Button* b = menu::AddButton(*panel, name, "ui_btn_normal", {960, y}, {700, 104}, "", 0, bind(handler));
        // The caption is a child of the button, so its position is relative to the button. It
        // starts empty and is filled by Refresh through the label returned here.
        return menu::AddText(*b->gameObject, "State", {0, -3}, "", 44);
    };
    ui->lbSound = row("Sound", 330, &SettingUI::Sound);
    ui->lbMusic = row("Music", 460, &SettingUI::Music);
    ui->lbBlood = row("Blood", 590, &SettingUI::Blood);
    // One language: shown, not a button.
    ui->lbLanguage = menu::AddText(*panel, "Language", {960, 668}, LanguageText(), 40, menu::DimInk);
    // The player's own settings beyond these three: a page of its own.
    menu::AddButton(*panel, "MoreSettings", "ui_btn_green", {960, 768}, {420, 92}, "More settings", 38,
                    [] { OpenMoreSettings(); });
    // Both optional buttons are created regardless of whether they apply. Refresh decides which
    // are active and sets their positions again, so the coordinates given here are not the final
    // ones.
    ui->gdprBtn = menu::AddButton(*panel, "Privacy", "ui_btn_yellow", {775, 840}, {360, 96}, "Privacy options", 34,
                                  bind(&SettingUI::OnCornfirmAds))
                      ->gameObject;
    ui->restoreBtn = menu::AddButton(*panel, "Restore", "ui_btn_yellow", {1145, 840}, {360, 96}, "Restore purchases",
                                     34, bind(&SettingUI::RestorePurchase))
                         ->gameObject;
    panel->SetActive(false);
    return ui;
}

void SettingUI::OnEnable() { Refresh(); }

void SettingUI::Refresh() {
    if (engine::Label* l = lbSound.Get()) l->text = SoundText(PlayerData::Sound());
    if (engine::Label* l = lbMusic.Get()) l->text = MusicText(PlayerData::Music());
    if (engine::Label* l = lbLanguage.Get()) l->text = LanguageText();
    if (engine::Label* l = lbBlood.Get()) l->text = BloodText(PlayerData::Blood());
    // Both answers are needed before either button is placed, because the x of each depends on
    // whether the other shows.
    const bool privacy = MenuServices::IsHaveGDPR();
    const bool restore = MenuServices::CanRestorePurchases();
    // Side by side when both show, centred when one does.
    if (GameObject* b = gdprBtn.Get()) {
        b->SetActive(privacy);
        // With both showing, the 360-wide buttons span 595 to 955 and 965 to 1325, a gap of 10
        // centred on 960.
        b->transform.SetLocalPosition({restore ? 775.0f : 960.0f, 900.0f});
    }
    if (GameObject* b = restoreBtn.Get()) {
        b->SetActive(restore);
        b->transform.SetLocalPosition({privacy ? 1145.0f : 960.0f, 900.0f});
    }
    // The plate grows down to hold the row of optional buttons when one shows.
    if (engine::Sprite* p = plate.Get()) {
        const float height = privacy || restore ? 900.0f : 780.0f;
        p->height = height;
        // The centre moves with the height so that the top edge stays at 110: a height of 780
        // gives centre 500 and bottom 890, a height of 900 gives centre 560 and bottom 1010, below
        // the button row at y 900.
        p->SetPosition({960.0f, 110.0f + height * 0.5f});
    }
}

void SettingUI::Sound() {
    PlayerData::SetSound(PlayerData::Sound() == 1 ? 0 : 1);
    Refresh();
}

void SettingUI::Music() {
    PlayerData::SetMusic(PlayerData::Music() == 1 ? 0 : 1);
    Refresh();
}

void SettingUI::Language() {
    PlayerData::SetLanguage(0);
    Refresh();
}

void SettingUI::Blood() {
    PlayerData::SetBlood(NextBlood(PlayerData::Blood()));
    Refresh();
}

void SettingUI::RestorePurchase() { MenuServices::RestorePurchase(); }

void SettingUI::Close() {
    if (PanelsController* c = controller.Get()) c->ShowOutMenu();
}

void SettingUI::OnCornfirmAds() { LoadAndShowCmpFlow(); }

void SettingUI::LoadAndShowCmpFlow() { MenuServices::ShowPrivacyOptions(); }

}  // namespace fw
