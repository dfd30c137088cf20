// GameData::LoadGame and LoadMenu: the energy each mode costs, the flags it leaves, the scene it
// loads, and the energy panel's continuation when energy is short.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "support/log_capture.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::SceneManager;

// Stands in for the scene loader and the energy panel with two callbacks that only record what
// they were asked. Energy, flags and scene names can then be checked without building a real
// scene.
class SceneFlowTest : public ::testing::Test {
protected:
    SceneFlowTest() {
        // LoadGame refuses a mode whose scene is not registered, so each scene gets an empty
        // builder here. The members, host among them, are already constructed when this body runs.
        for (const char* scene : {"menu", "gameplay-campaign", "gameplay-survival", "gameplay-2players"})
            SceneManager::Register(scene, [] {});
        data.loadScene = [this](const std::string& scene) { loaded.push_back(scene); };
        // The continuation is kept and not run, so a test decides when, and with how much energy,
        // the player comes back from the panel.
        data.openEnergyPanel = [this](std::function<void()> continuation) {
            ++panelsOpened;
            pending = std::move(continuation);
        };
    }

    // Declared first, so it is constructed before GameData and destroyed after it.
    test::TestHost host;
    GameData data;
    std::vector<std::string> loaded;
    int panelsOpened = 0;
    std::function<void()> pending;
};

TEST_F(SceneFlowTest, ACampaignLevelTakesThreeEnergyAndRemembersTheLevel) {
    // Exactly the price of a match, so this is the lowest energy that still starts one.
    PlayerData::SetEnergy(3);
    EXPECT_TRUE(data.LoadGame(0, 1, 4));
    EXPECT_EQ(PlayerData::Energy(), 0);
    // The second argument 1 and the third argument 4 are stored as one number: 1 * 100 + 4 = 104.
    EXPECT_EQ(PlayerData::LastPlayedCampaign(), 104);
    EXPECT_EQ(loaded, std::vector<std::string>{"gameplay-campaign"});
    EXPECT_EQ(panelsOpened, 0);
}

TEST_F(SceneFlowTest, ShortEnergyOpensThePanelAndTheMatchStartsOnlyAfterAGain) {
    // One short of the price of three.
    PlayerData::SetEnergy(2);
    // Set so the test can tell when the flag is cleared: it must survive the refused call and
    // change only when the match really starts.
    data.IsFreeTrial = true;
    EXPECT_FALSE(data.LoadGame(1, 0, 0));
    EXPECT_EQ(panelsOpened, 1);
    EXPECT_EQ(PlayerData::Energy(), 2) << "nothing is spent while the panel is open";
    EXPECT_TRUE(data.IsFreeTrial);
    EXPECT_TRUE(loaded.empty());

    // The player buys energy there; the panel then runs the start it was given.
    PlayerData::SetEnergy(8);
    ASSERT_TRUE(pending);
    pending();
    // The continuation pays for itself: 8 - 3 = 5. The panel does not have to take the energy.
    EXPECT_EQ(PlayerData::Energy(), 5);
    EXPECT_FALSE(data.IsFreeTrial);
    EXPECT_EQ(loaded, std::vector<std::string>{"gameplay-survival"});
}

TEST_F(SceneFlowTest, FreeModesCostNothingWhateverTheEnergy) {
    struct Case {
        int mode;
        std::string scene;
        bool freeTrial;
    };
    // Mode 3 loads the same scene as the paid mode 1, so IsFreeTrial is what tells the two apart.
    for (const Case& c : {Case{3, "gameplay-survival", true}, Case{2, "gameplay-2players", false}}) {
        SCOPED_TRACE(c.mode);
        // One GameData and one recorder serve both rounds, so what the first round left must be
        // cleared. panelsOpened is not cleared and has to stay 0 throughout.
        loaded.clear();
        data.IsFreeTrial = false;
        PlayerData::SetEnergy(0);
        // A marker value: the call passes 2 and 3, so anything but 7 afterwards means a free mode
        // overwrote the remembered level.
        PlayerData::SetLastPlayedCampaign(7);
        EXPECT_TRUE(data.LoadGame(c.mode, 2, 3));
        EXPECT_EQ(PlayerData::Energy(), 0);
        EXPECT_EQ(PlayerData::LastPlayedCampaign(), 7);
        EXPECT_EQ(data.IsFreeTrial, c.freeTrial);
        EXPECT_EQ(loaded, std::vector<std::string>{c.scene});
        EXPECT_EQ(panelsOpened, 0);
    }
}

TEST_F(SceneFlowTest, AnUnknownModeOrAMissingSceneDoesNothing) {
    test::LogCapture log;
    PlayerData::SetEnergy(10);
    EXPECT_FALSE(data.LoadGame(4, 0, 0));
    EXPECT_TRUE(log.Contains("GameData: LoadGame has no mode 4"));
    // Drops the scenes the constructor registered, leaving mode 1 valid but with nothing to load.
    // The scene has to be checked before the energy is taken.
    SceneManager::Reset();
    SceneManager::Register("menu", [] {});
    EXPECT_FALSE(data.LoadGame(1, 0, 0));
    EXPECT_TRUE(log.Contains("mode 1 needs the scene \"gameplay-survival\""));
    EXPECT_EQ(PlayerData::Energy(), 10) << "a match the game cannot show costs nothing";
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(panelsOpened, 0);
}

TEST_F(SceneFlowTest, ShortEnergyWithNoPanelIsReported) {
    test::LogCapture log;
    // With no panel to open, the refusal shows only in the return value and the log, and the
    // remembered level must stay 5 although level 7 was asked for.
    data.openEnergyPanel = nullptr;
    PlayerData::SetEnergy(1);
    PlayerData::SetLastPlayedCampaign(5);
    EXPECT_FALSE(data.LoadGame(0, 0, 7));
    EXPECT_TRUE(log.Contains("not enough energy to start the match (1 of 3)"));
    EXPECT_EQ(PlayerData::Energy(), 1);
    EXPECT_EQ(PlayerData::LastPlayedCampaign(), 5);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(SceneFlowTest, LoadMenuMarksTheReturnAndWithoutALoaderTheSceneManagerLoads) {
    data.loadScene = nullptr;
    bool built = false;
    // Registering the name again replaces the empty builder from the constructor, so built turns
    // true only if this one runs.
    SceneManager::Register("menu", [&built] { built = true; });
    data.LoadMenu();
    EXPECT_TRUE(data.fromGameplay);
    EXPECT_TRUE(SceneManager::Loading());
    // The load does not finish inside LoadMenu. It needs frames, and six are enough for the
    // builder to run and the scene to become active.
    host.Step(6);
    EXPECT_TRUE(built);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "menu");
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST_F(SceneFlowTest, TheDevResetStartsAFreshRunAndOnlyWithTheDevFlag) {
    // The values set here differ from those of a fresh run checked below: 5000 coins against 0, 4
    // energy against 60, sound 0 against 1.
    PlayerData::SetCoin(5000);
    PlayerData::SetEnergy(4);
    PlayerData::SetSound(0);
    PlayerData::UpdateCampaignProgress(0, 1, 0);
    InventorySystem::Load();
    InventorySystem::AddItem(ItemType::Bow, 3, 2);
    const int owned = InventorySystem::GetInventorySize();

    // Without --dev the key is only a key.
    engine::Input::InjectKeyDown(SDL_SCANCODE_SPACE);
    data.Update();
    EXPECT_EQ(PlayerData::Coin(), 5000);
    EXPECT_TRUE(loaded.empty());
    // Moves on from the frame of the injected key before the reset is called directly.
    host.Step();

    data.promotionShow = true;
    data.DevReset();
    EXPECT_EQ(PlayerData::Coin(), 0);
    EXPECT_EQ(PlayerData::Energy(), 60);
    EXPECT_EQ(PlayerData::Sound(), 1);
    EXPECT_EQ(PlayerData::UnlockedCampaign(), "0:0");
    // The added bow must be gone too. The old count is only printed, to help read a failure.
    EXPECT_EQ(InventorySystem::GetInventorySize(), 3) << "the starting bow, outfit and jewel, of " << owned;
    EXPECT_FALSE(data.promotionShow);
    EXPECT_EQ(loaded, std::vector<std::string>{"menu"});
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST_F(SceneFlowTest, ASecondClickWhileTheMatchLoadsPaysNothing) {
    // The recording callback would finish at once. The real SceneManager leaves the load pending,
    // which is the state the second click has to meet.
    data.loadScene = nullptr;
    PlayerData::SetEnergy(10);
    EXPECT_TRUE(data.LoadGame(0, 0, 2));
    EXPECT_FALSE(data.LoadGame(0, 0, 2));
    // Paid once: 10 - 3 = 7. After the six frames below, the next match takes the energy to 4.
    EXPECT_EQ(PlayerData::Energy(), 7);
    host.Step(6);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "gameplay-campaign");
    EXPECT_TRUE(data.LoadGame(0, 0, 3)) << "once it has loaded, the next match may start";
    EXPECT_EQ(PlayerData::Energy(), 4);
}

}  // namespace
}  // namespace fw
