// The player's own settings: their defaults, their life across restarts, the volume sliders
// beside the sound and music switches, and the aim assist offer.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "data/game_settings.h"
#include "data/player_data.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using S = GameSettings;

// Settings live in the process-wide Prefs store, so a test starts on an empty in-memory one and
// never sees values left by another test.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::UseMemory(); }
    // The handlers capture locals of a test by reference, so they have to be gone before a later
    // test triggers them.
    void TearDown() override {
        Prefs::UseMemory();
        S::OnChange.Clear();
        PlayerData::OnMusicChange.Clear();
    }
};

TEST_F(GameSettingsTest, AFreshSaveKeepsTheGameAsItIs) {
    EXPECT_EQ(S::MusicVolume(), 100);
    EXPECT_EQ(S::EffectsVolume(), 100);
    EXPECT_EQ(S::EffectsLevel(), 1.0f);
    EXPECT_EQ(S::MusicLevel(), 1.0f);
    EXPECT_FALSE(S::LeftHanded());
    EXPECT_FALSE(S::ColourBlindCues());
    EXPECT_EQ(S::TextSize(), 100);
    EXPECT_TRUE(S::ScreenShake());
    EXPECT_FALSE(S::ReducedFlashes());
    EXPECT_FALSE(S::AimAssist());
}

TEST_F(GameSettingsTest, EverySettingOutlivesARestart) {
    std::string pattern = (fs::temp_directory_path() / "fw-settings-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so from here on pattern holds the real directory
    // name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string file = pattern + "/prefs.db";
    ASSERT_TRUE(Prefs::OpenFile(file));
    S::SetMusicVolume(35);
    S::SetEffectsSlider(60);
    S::SetLeftHanded(true);
    S::SetColourBlindCues(true);
    S::SetTextSize(125);
    S::SetScreenShake(false);
    S::SetReducedFlashes(true);
    S::SetAimAssist(true);
    S::RecordMatchResult(false);
    Prefs::UseMemory();  // the game ends
    // Reading the default here shows that values follow the current store, so what is read after
    // reopening must come from the file.
    EXPECT_FALSE(S::LeftHanded());

    ASSERT_TRUE(Prefs::OpenFile(file));
    EXPECT_EQ(S::MusicVolume(), 35);
    EXPECT_EQ(S::EffectsVolume(), 60);
    EXPECT_TRUE(S::LeftHanded());
    EXPECT_TRUE(S::ColourBlindCues());
    EXPECT_EQ(S::TextSize(), 125);
    EXPECT_FALSE(S::ScreenShake());
    EXPECT_TRUE(S::ReducedFlashes());
    EXPECT_TRUE(S::AimAssist());
    EXPECT_EQ(S::LossStreak(), 1);
    // Leave the file store before its directory is deleted.
    Prefs::UseMemory();
    fs::remove_all(pattern);
}

// The values go straight to the keys, past the setters. A bad stored value is not clamped: a music
// volume of 0 reads as 100, not 1, and a loss streak of 9 reads as 0.
TEST_F(GameSettingsTest, StoredValuesOutOfRangeReadAsTheDefault) {
    const struct {
        std::string_view key;
        int value;
    } stored[] = {{S::Key::MusicVolume, 0},  {S::Key::EffectsVolume, 101}, {S::Key::TextSize, 140},
                  {S::Key::ScreenShake, 2},  {S::Key::AimAssist, -1},      {S::Key::LossStreak, 9}};
    for (const auto& s : stored) Prefs::SetInt(std::string(s.key), s.value);
    EXPECT_EQ(S::MusicVolume(), 100);
    EXPECT_EQ(S::EffectsVolume(), 100);
    EXPECT_EQ(S::TextSize(), 100);
    EXPECT_TRUE(S::ScreenShake());
    EXPECT_FALSE(S::AimAssist());
    EXPECT_EQ(S::LossStreak(), 0);
    // Setters do adjust their input: 140 lands on 150, which is nearer than 125, and volume 0
    // becomes 1 because silence is held by the switch.
    S::SetTextSize(140);
    EXPECT_EQ(S::TextSize(), 150);
    S::SetMusicVolume(0);
    EXPECT_EQ(S::MusicVolume(), 1);
}

// A slider position combines two stored values: 0 while the switch is off, otherwise the volume,
// which survives the switch.
TEST_F(GameSettingsTest, TheSwitchesPutTheirSliderAtZeroAndBack) {
    S::SetEffectsSlider(40);
    S::SetMusicSlider(70);
    // The settings panel's switches.
    PlayerData::SetSound(0);
    PlayerData::SetMusic(0);
    EXPECT_EQ(S::EffectsSlider(), 0);
    EXPECT_EQ(S::MusicSlider(), 0);
    EXPECT_EQ(S::EffectsLevel(), 0.0f);
    PlayerData::SetSound(1);
    PlayerData::SetMusic(1);
    EXPECT_EQ(S::EffectsSlider(), 40);
    EXPECT_EQ(S::MusicSlider(), 70);
    EXPECT_FLOAT_EQ(S::EffectsLevel(), 0.4f);

    // The sliders move the switches: to 0 turns off and keeps the volume, up turns on.
    std::vector<bool> music;
    PlayerData::OnMusicChange.Add([&music](bool on) { music.push_back(on); });
    S::SetMusicSlider(0);
    S::SetEffectsSlider(0);
    EXPECT_EQ(PlayerData::Music(), 0);
    EXPECT_EQ(PlayerData::Sound(), 0);
    EXPECT_EQ(S::MusicVolume(), 70);
    PlayerData::SetMusic(1);
    EXPECT_EQ(S::MusicSlider(), 70);
    S::SetEffectsSlider(25);
    EXPECT_EQ(PlayerData::Sound(), 1);
    EXPECT_EQ(S::EffectsVolume(), 25);
    // The false comes from the slider reaching 0 and the true from SetMusic(1); moving the effects
    // slider adds nothing here.
    EXPECT_EQ(music, (std::vector<bool>{false, true}));
}

TEST_F(GameSettingsTest, EveryChangeIsAnnounced) {
    int changes = 0;
    S::OnChange.Add([&changes] { ++changes; });
    S::SetLeftHanded(true);
    S::SetTextSize(150);
    // This flips the sound switch while the next call changes a volume, yet both must announce
    // exactly once.
    S::SetEffectsSlider(0);
    S::SetMusicSlider(30);
    EXPECT_EQ(changes, 4);
}

// The win at index 2 resets the streak, so the offer comes at index 5. The count then starts
// again, giving the next offer at index 8.
TEST_F(GameSettingsTest, AimAssistIsOfferedAfterThreeLossesInARow) {
    const struct {
        bool won;
        bool offered;
    } matches[] = {{false, false}, {false, false}, {true, false},  {false, false}, {false, false},
                   {false, true},  {false, false}, {false, false}, {false, true}};
    int i = 0;
    for (const auto& m : matches) EXPECT_EQ(S::RecordMatchResult(m.won), m.offered) << "match " << i++;
    // Once it is on, losing no longer asks.
    S::SetAimAssist(true);
    // Six losses would have brought two offers with the assist off.
    for (int n = 0; n < 6; ++n) EXPECT_FALSE(S::RecordMatchResult(false));
}

}  // namespace
}  // namespace fw
