// The More settings page: reached from the settings panel, every control stores its setting at
// once, it follows changes made elsewhere, the back key closes it first, and the save's export
// and import through its buttons.

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "data/game_settings.h"
#include "data/player_data.h"
#include "data/save_file.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "menu/more_settings_page.h"
#include "menu/setting_ui.h"
#include "menu_fixture.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// Opens the page the way a player does, through the settings panel's button, then works its
// controls and compares the stored settings with what the page displays. Changes are also made
// behind the page's back, straight through GameSettings and PlayerData, to see it follow. Every
// test gets a temporary data directory. Preferences and change listeners are shared by the whole
// process, so TearDown resets them before it deletes the directory.
class MoreSettings : public test::MenuFixture {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fw-more-settings-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and
        // afterwards the string holds the real directory name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::Paths::SetDataDir(dir_.string());
    }
    void TearDown() override {
        // The export test keeps its preferences in a file in this directory, so they move to
        // memory before the directory is removed.
        Prefs::UseMemory();
        GameSettings::OnChange.Clear();
        std::error_code ec;
        // The error_code form does not throw on a file system error, so a failed clean-up does not
        // fail the test.
        fs::remove_all(dir_, ec);
    }
    // Searches the children by object name and returns the first match, or null if there is none.
    static engine::Button* ButtonNamed(engine::GameObject& under, const std::string& name) {
        std::vector<engine::Button*> all;
        under.GetComponentsInChildren(all);
        for (engine::Button* b : all)
            if (b->gameObject->name == name) return b;
        return nullptr;
    }
    MoreSettingsPage* FromTheSettingsPanel() {
        OpenMenu();
        Panels()->ShowPanel(PanelsController::Settings);
        host.Step(2);
        SettingUI* settings = Find<SettingUI>();
        engine::Button* more = settings ? ButtonNamed(*settings->gameObject, "MoreSettings") : nullptr;
        // An ASSERT cannot be used in a function that returns a value. The null check below takes
        // its place, and callers assert on the page they get back.
        EXPECT_NE(more, nullptr);
        if (more) more->onClick.Invoke();
        host.Step(2);
        return Find<MoreSettingsPage>();
    }
    fs::path dir_;
};

TEST_F(MoreSettings, EachControlStoresItsSettingAndThePageFollowsChangesMadeElsewhere) {
    MoreSettingsPage* page = FromTheSettingsPanel();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->overlay);

    page->Toggle(MoreSettingsPage::LeftHanded);
    page->Toggle(MoreSettingsPage::ScreenShake);
    page->Toggle(MoreSettingsPage::AimAssist);
    // Left-handed and aim assist start off and screen shake starts on, so one toggle each covers
    // both directions.
    EXPECT_TRUE(GameSettings::LeftHanded());
    EXPECT_FALSE(GameSettings::ScreenShake());
    EXPECT_TRUE(GameSettings::AimAssist());
    EXPECT_EQ(page->switchStates[MoreSettingsPage::LeftHanded]->text, MoreSettingsPage::SwitchText(true));
    EXPECT_EQ(page->switchStates[MoreSettingsPage::ScreenShake]->text, MoreSettingsPage::SwitchText(false));

    page->textSizes[2]->onClick.Invoke();
    EXPECT_EQ(GameSettings::TextSize(), 150);
    EXPECT_EQ(page->textSizes[2]->spriteName, "ui_btn_green");
    // The first size is checked too, because choosing a size must leave the others unmarked.
    EXPECT_EQ(page->textSizes[0]->spriteName, "ui_btn_normal");

    page->effectsSlider->SetValue(0.35f, true);
    // The slider runs from 0 to 1 while the setting is a whole percentage: 0.35 is stored as 35.
    EXPECT_EQ(GameSettings::EffectsVolume(), 35);
    EXPECT_EQ(page->effectsValue->text, "35 %");
    // The settings panel's switch, pressed while the page is open: the slider goes to 0 and back.
    PlayerData::SetMusic(0);
    EXPECT_FLOAT_EQ(page->musicSlider->Value(), 0.0f);
    EXPECT_EQ(page->musicValue->text, "0 %");
    PlayerData::SetMusic(1);
    // Switching the music on again brings the slider back to full, so the zero shown before did
    // not replace the volume.
    EXPECT_FLOAT_EQ(page->musicSlider->Value(), 1.0f);
    GameSettings::SetColourBlindCues(true);
    // No frame has run since the change, so the page must update within the call.
    EXPECT_EQ(page->switchStates[MoreSettingsPage::ColourBlindCues]->text, MoreSettingsPage::SwitchText(true));
}

TEST_F(MoreSettings, TheBackKeyClosesThePageBeforeTheSettingsPanel) {
    MoreSettingsPage* page = FromTheSettingsPanel();
    ASSERT_NE(page, nullptr);
    // Puts the import question over the page, which itself lies over the settings: three layers
    // for three presses.
    page->AskImport();
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(page->confirmImport->ActiveSelf()) << "first the question";
    EXPECT_NE(Find<MoreSettingsPage>(), nullptr);
    Press(SDL_SCANCODE_ESCAPE);
    // Find does not look at the active state, so null means the page is gone or being destroyed,
    // not merely hidden.
    EXPECT_EQ(Find<MoreSettingsPage>(), nullptr) << "then the page";
    EXPECT_EQ(Panels()->Current(), PanelsController::Settings);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Panels()->Current(), PanelsController::FrontScreen);
}

TEST_F(MoreSettings, ExportAndImportGoThroughTheFileTheyName) {
    ASSERT_TRUE(Prefs::OpenFile((dir_ / "prefs.db").string()));
    MoreSettingsPage* page = FromTheSettingsPanel();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->status->text.find(MoreSettingsPage::SaveFilePath()), std::string::npos)
        << "the page says which file it uses";
    PlayerData::SetCoin(1234);
    page->ExportSave();
    ASSERT_TRUE(fs::exists(MoreSettingsPage::SaveFilePath()));
    EXPECT_NE(page->status->text.find("Saved"), std::string::npos) << page->status->text;

    // A different amount, so that getting 1234 back can only come from the file.
    PlayerData::SetCoin(5);
    // This only raises the question; the save is read by ImportSave, which also closes the
    // question.
    page->AskImport();
    EXPECT_TRUE(page->confirmImport->ActiveSelf());
    page->ImportSave();
    EXPECT_FALSE(page->confirmImport->ActiveSelf());
    EXPECT_EQ(PlayerData::Coin(), 1234);
    EXPECT_NE(page->status->text.find("Imported"), std::string::npos) << page->status->text;

    // A file tampered with is refused, and the page says which key.
    std::string text;
    {
        std::ifstream in(MoreSettingsPage::SaveFilePath());
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string from = "\"Coin\": {\"float\":1234.0}";
    // Stops here if the text is missing, since replace would throw on a position of npos.
    ASSERT_NE(text.find(from), std::string::npos) << text;
    text.replace(text.find(from), from.size(), "\"Coin\": {\"float\":-1.0}");
    // The temporary stream is closed at the end of this statement, so the altered text is on file
    // before the import reads it.
    std::ofstream(MoreSettingsPage::SaveFilePath(), std::ios::trunc) << text;
    // 77 is neither the exported amount nor the altered one, so any partial import would show.
    PlayerData::SetCoin(77);
    page->ImportSave();
    EXPECT_EQ(PlayerData::Coin(), 77);
    EXPECT_NE(page->status->text.find("Not imported"), std::string::npos) << page->status->text;
    EXPECT_NE(page->status->text.find("\"Coin\""), std::string::npos) << page->status->text;
}

}  // namespace
}  // namespace fw
