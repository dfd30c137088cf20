/*
 * Runs the real start-up of the game-data object inside a test world, with the shipped content and
 * a fresh store. Adding the component is what sets everything off, so each test arranges paths,
 * clock and saved values first and then creates the object. One test follows a good start and a
 * later duplicate; the other shows that unreadable content ends the start-up before the save is
 * written.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "support/test_host.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// The game-data object as the game creates it: in the world, with the shipped content, a fresh
// store and an empty data folder (no older save file around).
class GameDataStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // Leftovers of an earlier process with the same id are cleared before use.
        dir = fs::temp_directory_path() / ("fw_startup_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "empty_assets");
        // Paths are shared by the whole process, so the old values are kept here for TearDown to
        // put back.
        oldAssets = engine::Paths::AssetsDir();
        oldData = engine::Paths::DataDir();
        engine::Paths::SetAssetsDir(FW_SOURCE_ASSETS);
        engine::Paths::SetDataDir(dir.string());
        // The inventory is static and would otherwise carry items over from an earlier test.
        InventorySystem::inventory.clear();
        InventorySystem::NextUniqueID = 0;
        GameUtils::SetNowOverride(kToday.Ticks + 10 * DateTime::TicksPerHour);
        // Differs from the 60 expected later, so that check proves start-up set the rate.
        engine::Time::targetFrameRate = 30;
    }
    void TearDown() override {
        GameUtils::SetNowOverride(std::nullopt);
        engine::Paths::SetAssetsDir(oldAssets);
        engine::Paths::SetDataDir(oldData);
        fs::remove_all(dir);
    }

    static GameData* Create(const char* name) { return GameObject::Create(name)->AddComponent<GameData>(); }

    static inline const DateTime kToday = DateTime::FromDate(2024, 3, 5);
    test::TestHost host;
    fs::path dir;
    std::string oldAssets, oldData;
};

TEST_F(GameDataStartupTest, CreationRunsTheWholeStartUp) {
    const std::int64_t now = GameUtils::GetTimeInSecondsNow();
    // Must be stored before Create, because start-up tops the energy up from it: 10 + 2 = 12.
    engine::Prefs::SetInt("Energy", 10);
    PlayerData::SetLastTimeChangeEnergy(now - 150);  // 2.5 minutes away: +2 (halves to even)

    GameData* data = Create("GameData");
    EXPECT_EQ(GameData::instance, data);
    EXPECT_EQ(data->startupError, "");
    EXPECT_GT(data->GetWorldCount(), 0);
    EXPECT_FALSE(data->bowStorage.empty());
    EXPECT_EQ(InventorySystem::PlayerInventory(), "3-0:0:0:0-1:1:0:0-2:2:0:0");
    EXPECT_EQ(engine::Time::targetFrameRate, 60);
    EXPECT_EQ(PlayerData::Energy(), 12);
    EXPECT_EQ(PlayerData::LastTimeChangeEnergy(), now);
    EXPECT_EQ(data->TryDate(), kToday);
    const OutfitItem* trial = data->GetStickmanPrefab(data->TryOutfit(), true);
    ASSERT_NE(trial, nullptr) << data->LastTryData();
    EXPECT_GE(trial->Rank, 4);

    // A copy made later (its scene entered again) removes itself and leaves the first in place.
    const std::string trialRecord = data->LastTryData();
    Create("GameData copy");
    // The duplicate is gone after one step of the world.
    host.Step();
    EXPECT_EQ(GameData::instance, data);
    EXPECT_EQ(GameObject::Find("GameData copy"), nullptr);
    EXPECT_NE(GameObject::Find("GameData"), nullptr);
    EXPECT_EQ(data->LastTryData(), trialRecord);
}

TEST_F(GameDataStartupTest, UnreadableContentStopsBeforeTouchingTheSave) {
    // Has to come before Create, which reads the content at once.
    engine::Paths::SetAssetsDir((dir / "empty_assets").string());
    GameData* data = Create("GameData");
    EXPECT_NE(data->startupError.find("levelmap.json: cannot read"), std::string::npos) << data->startupError;
    // None of these keys may exist, since writing them would alter a save on the strength of
    // content that failed to load.
    EXPECT_FALSE(engine::Prefs::HasKey("MyItemInventory"));
    EXPECT_FALSE(engine::Prefs::HasKey("LastTimeChangeEnergy"));
    EXPECT_FALSE(engine::Prefs::HasKey("TodayTryData"));
}

}  // namespace
}  // namespace fw
