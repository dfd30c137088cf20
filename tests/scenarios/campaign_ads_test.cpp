// The campaign's respawn offer and its extra coins through the sandbox ad service: test ads on
// the game's own screen, watched to the end or closed early.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/stickman.h"
#include "combat/stickman_ai.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/sprite.h"
#include "modes/campaign_ingame_ui.h"
#include "modes/campaign_postgame_ui.h"
#include "modes/campaign_scene.h"
#include "modes/campaign_screens.h"
#include "services/sandbox_fixture.h"

namespace fw {
namespace {

// Plays campaign matches up to the points where a rewarded video can be asked for, then finishes
// or cuts short the sandbox's test ad. The fixture starts the services first and builds the scene
// once the ads are loaded. Each test then fells the player or opens gifts, presses the ad button,
// and closes the ad screen by hand. The outcome reaches the game some frames after the ad closes,
// so the tests poll with Until before they check it.
class CampaignAds : public test::SandboxTest {
protected:
    CampaignMode* mode = nullptr;

    // The services with every rewarded ad loaded, then level 0 started with quiet enemies.
    void OpenLevel() {
        Start();
        ASSERT_TRUE(Until([&] { return AllRewardedReady(); }));
        // Physics and the random generator are shared between tests, so both are reset before the
        // scene is built; what the scene draws then repeats from run to run.
        engine::PhysicsWorld::Reset();
        engine::Random::InitState(4);
        PlayerData::SetLastPlayedCampaign(0);
        mode = BuildCampaignScene({});
        host.Step(2);
        mode->pregame->StartPlayGame();
        host.Step(1);
        for (const auto& r : mode->sticks)
            if (Stickman* s = r.Get(); s && s != mode->Player())
                s->gameObject->GetComponent<StickmanAI>()->SetEnabled(false);
    }
    // The damage has no attacker, so nobody is credited with the fall. The offer opens with a
    // delay of about half a second, which the 0.6 s covers.
    void FallAndWaitForTheOffer() {
        mode->Player()->TakeDamageFromOtherResources(1e6f, nullptr, 0);
        host.StepSeconds(0.6f);
        ASSERT_TRUE(mode->ingame->groupRespawn->ActiveSelf());
    }
    // This clears the world and with it the scene, so mode must not be used afterwards. Call it
    // last in a test.
    std::string AnalyticsText() {
        engine::World::Clear();  // the writer puts down what it still holds
        std::ifstream in(dir / "analytics.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(CampaignAds, AVideoWatchedToTheEndRevivesThePlayer) {
    OpenLevel();
    Stickman* fallen = mode->Player();
    FallAndWaitForTheOffer();
    mode->ingame->WatchVideoToRespawn();
    ASSERT_NE(TestAdScreen::instance, nullptr);
    EXPECT_NE(TestAdScreen::instance->FullScreenId(), 0) << "the test ad is up";
    EXPECT_FALSE(mode->ingame->countingSurvive) << "the ad decides now, not the countdown";
    host.StepSeconds(1.2f);  // the ad runs to its end
    TestAdScreen::instance->CloseFullScreen();
    // The new fighter is a different object. The old pointer is kept for this comparison and is
    // not followed again.
    ASSERT_TRUE(Until([&] { return mode->Player() != fallen; }));
    Stickman* fresh = mode->Player();
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_FALSE(mode->ingame->groupRespawn->ActiveSelf());
    EXPECT_FLOAT_EQ(mode->ingame->playerHealth->width, CampaignIngameUI::HealthBarWidth);
    // Eleven seconds outlast the ten-second countdown, so a countdown still running behind the ad
    // would have ended the match by now.
    host.StepSeconds(11.0f);
    EXPECT_EQ(mode->GameState(), Gameplay_State::Ingame) << "the match goes on";
    EXPECT_FALSE(mode->waittoend);
    // The revived player's second fall ends the match at once.
    fresh->TakeDamageFromOtherResources(1e6f, nullptr, 0);
    host.Step(1);
    EXPECT_TRUE(mode->waittoend);
    const std::string events = AnalyticsText();
    EXPECT_NE(events.find("play_campaign"), std::string::npos);
    EXPECT_NE(events.find("reward_revive"), std::string::npos);
}

TEST_F(CampaignAds, AVideoClosedEarlyLosesTheMatch) {
    OpenLevel();
    FallAndWaitForTheOffer();
    mode->ingame->WatchVideoToRespawn();
    // Two frames are far short of the 1.2 s that the other tests give an ad to reach its reward,
    // so this close counts as giving up.
    host.Step(2);
    TestAdScreen::instance->CloseFullScreen();  // before the reward
    ASSERT_TRUE(Until([&] { return mode->waittoend; }));
    EXPECT_FALSE(mode->IsGameWin);
    EXPECT_FALSE(mode->ingame->groupRespawn->ActiveSelf());
    EXPECT_FALSE(mode->Player()->IsAlive());
}

TEST_F(CampaignAds, ARevivalAfterTheLastEnemyFellWinsTheMatch) {
    OpenLevel();
    // Fells the first living enemy and returns, so one call is one kill, credited to the player.
    auto killEnemy = [&] {
        for (const auto& r : mode->sticks)
            if (Stickman* s = r.Get(); s && s != mode->Player() && s->IsAlive()) {
                s->TakeDamageFromOtherResources(1e6f, mode->Player(), 0);
                return;
            }
    };
    killEnemy();
    host.StepSeconds(0.5f);
    // The second enemy arrives only after the first falls, so OpenLevel could not quiet it. Left
    // active, it could hurt the player before the planned fall.
    for (const auto& r : mode->sticks)
        if (Stickman* s = r.Get(); s && s != mode->Player())
            s->gameObject->GetComponent<StickmanAI>()->SetEnabled(false);
    FallAndWaitForTheOffer();
    killEnemy();
    host.Step(1);
    // The win is noted at once, but the open offer holds the end of the match back until the
    // player answers.
    ASSERT_TRUE(mode->IsGameWin);
    ASSERT_FALSE(mode->waittoend);
    mode->ingame->WatchVideoToRespawn();
    host.StepSeconds(1.2f);
    TestAdScreen::instance->CloseFullScreen();
    ASSERT_TRUE(Until([&] { return mode->waittoend; }));
    EXPECT_TRUE(mode->IsGameWin);
    ASSERT_TRUE(Until([&] { return mode->GameState() == Gameplay_State::PostGame; }, 10.0));
    EXPECT_GT(mode->postgame->starCount, 0);
}

TEST_F(CampaignAds, ExtraCoinsPayTheMatchGoldTimesTheFactorForAWatchedVideo) {
    OpenLevel();
    mode->Player()->TakeDamageFromOtherResources(1e6f, nullptr, 0);
    host.StepSeconds(0.6f);
    mode->ingame->NoThanks();
    ASSERT_TRUE(Until([&] { return mode->GameState() == Gameplay_State::PostGame; }, 10.0));
    CampaignPostGameUI& post = *mode->postgame;
    // Read once the post-game screen is up, so that the difference measured below comes from the
    // video alone. With 60 gold won and a multiple of 3, the balance must grow by 180.
    const std::int64_t before = PlayerData::Coin();
    // The ads are waited for again, since the button needs one that is ready at this moment.
    ASSERT_TRUE(Until([&] { return AllRewardedReady(); }));
    post.GetMoreCoins();
    host.StepSeconds(1.2f);
    TestAdScreen::instance->CloseFullScreen();
    ASSERT_TRUE(Until([&] { return PlayerData::Coin() != before; }));
    EXPECT_EQ(PlayerData::Coin(), before + static_cast<std::int64_t>(post.totalGoldWin) * post.multiple);
}

TEST_F(CampaignAds, AfterTwoFreeGiftsAWatchedVideoOpensOneAndTheNextIsFreeAgain) {
    OpenLevel();
    std::vector<int> chests;
    // The hook captures a local vector, so it has to be cleared before the test returns.
    Game::shopHooks.openChest = [&](int kind) { chests.push_back(kind); };
    CampaignPostGameUI& post = *mode->postgame;
    post.OpenGift();
    post.OpenGift();
    ASSERT_TRUE(Until([&] { return AllRewardedReady(); }));
    post.OpenGift();
    EXPECT_EQ(chests.size(), 2u) << "the third waits for its video";
    host.StepSeconds(1.2f);
    TestAdScreen::instance->CloseFullScreen();
    ASSERT_TRUE(Until([&] { return chests.size() == 3; }));
    EXPECT_EQ(chests.back(), 0) << "a common chest in the first world";
    // The watched video sets the count back to 0. That is why the next gift opens at once, without
    // another ad.
    EXPECT_EQ(PlayerData::WinCount(), 0);
    post.OpenGift();
    EXPECT_EQ(chests, (std::vector<int>{0, 0, 0, 0}));
    Game::shopHooks = {};
}

}  // namespace
}  // namespace fw
