// Whole campaign matches, headless and seeded: the result, the settlement and the respawn offer.
#include <string>
#include <vector>

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "combat/stickman.h"
#include "combat/stickman_ai.h"
#include "data/daily_mission_progress.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/campaign_ingame_ui.h"
#include "modes/campaign_postgame_ui.h"
#include "modes/campaign_scene.h"
#include "modes/campaign_screens.h"
#include "support/test_host.h"

namespace fw {
namespace {

using engine::Time;

// Level 0 of world 0: 2 enemies, one at the start; missions Kill 2 (100 gold), at most 8 arrows
// (60 gold), at most 60 seconds (60 gold). Level 4: 4 enemies, the 4th a boss.
constexpr int kFirstLevel = 0;
constexpr int kBossLevel = 4;

// Runs a whole match without a window, in the order Open, Start, kills, then RunToPostGame. Use
// this class's Step and StepSeconds in place of the host's when only the test may kill, since they
// switch the computer archers off after each frame.
class CampaignMatch : public ::testing::Test {
protected:
    test::TestHost host;
    // Belongs to the scene, not to the fixture. It dangles after World::Clear, and each Open
    // replaces it.
    CampaignMode* mode = nullptr;
    // The result lines in the order they were reported. A test that expects one entry also proves
    // that the match was not settled twice.
    std::vector<std::string> results;

    // Builds the scene for `campaign` and runs it to the pregame screen.
    void Open(int campaign, CampaignSettings settings = {}, std::uint64_t seed = 11) {
        // The order matters: shared physics and the random generator are reset and the level is
        // chosen before the scene is built. The result listener is added before the first frame
        // runs.
        engine::PhysicsWorld::Reset();
        engine::Random::InitState(seed);
        PlayerData::SetLastPlayedCampaign(campaign);
        mode = BuildCampaignScene(settings);
        mode->OnResult.Add([this](const std::string& line) { results.push_back(line); });
        host.Step(2);
        // A failed ASSERT in a helper leaves just the helper, not the test that called it, so the
        // test body goes on running.
        ASSERT_EQ(mode->GameState(), Gameplay_State::Pregame);
    }

    // Presses start; the computer archers are then kept quiet so that only the test kills.
    void Start() {
        mode->pregame->StartPlayGame();
        Step(1);
        ASSERT_EQ(mode->GameState(), Gameplay_State::Ingame);
    }

    // Frames run one at a time because replacement enemies appear in the middle of a match.
    // Stepping the host by many frames at once would leave a newcomer active and free to shoot
    // until the call returned.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            host.Step(1);
            for (const auto& r : mode->sticks)
                if (Stickman* s = r.Get(); s && s != mode->Player())
                    if (auto* ai = s->gameObject->GetComponent<StickmanAI>()) ai->SetEnabled(false);
        }
    }
    // Real seconds at 60 frames each.
    void StepSeconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

    // Skips handles whose fighter is already gone, the player, and the dead. The order is that of
    // the mode's list, so KillEnemy takes the earliest living enemy.
    std::vector<Stickman*> LivingEnemies() const {
        std::vector<Stickman*> out;
        for (const auto& r : mode->sticks)
            if (Stickman* s = r.Get(); s && s != mode->Player() && s->IsAlive()) out.push_back(s);
        return out;
    }

    // The player kills an enemy: by an arrow in the head with `headshot`, else by plain damage.
    void KillEnemy(bool headshot = false) {
        std::vector<Stickman*> enemies = LivingEnemies();
        ASSERT_FALSE(enemies.empty());
        Stickman* e = enemies.front();
        if (headshot) {
            ASSERT_FALSE(e->parts.empty());
            // The first body part stands for the head here. The hit goes through OnHit so that it
            // counts as a headshot and earns the diamond, which plain damage does not.
            e->OnHit(e->parts.front().Get(), 1e6f, 1.0f, 1.0f, {1.0f, 0.0f}, true, mode->Player(), false);
        } else {
            e->TakeDamageFromOtherResources(1e6f, mode->Player(), 0);
        }
        ASSERT_FALSE(e->IsAlive());
    }
    // No attacker is passed, so the fall adds no kill to anyone.
    void KillPlayer() {
        ASSERT_NE(mode->Player(), nullptr);
        mode->Player()->TakeDamageFromOtherResources(1e6f, nullptr, 0);
    }
    bool OfferOpen() const { return mode->ingame->groupRespawn->ActiveSelf(); }
    // Long enough for the slow-motion end (2.5 game seconds at half speed) and a frame more.
    void RunToPostGame() { StepSeconds(5.5f); }
};

TEST_F(CampaignMatch, AWonLevelPaysItsMissionsUnlocksTheNextAndCountsTheWin) {
    // Known balances make the later checks exact: energy must go from 50 to 52, and the coins must
    // equal the match's gold.
    PlayerData::SetEnergy(50);
    PlayerData::SetCoin(0);
    std::vector<std::pair<DailyMissionType, float>> daily;
    const engine::ListenerId id =
        DailyMissionProgress::OnAdd.Add([&](DailyMissionType t, float a) { daily.emplace_back(t, a); });
    Open(kFirstLevel);
    Start();
    KillEnemy();
    StepSeconds(0.5f);  // the second enemy comes 0.25 s after the first falls
    ASSERT_EQ(mode->enemyCount, 2);
    KillEnemy(true);
    Step(1);
    EXPECT_TRUE(mode->IsGameWin);
    EXPECT_TRUE(mode->waittoend);
    // The slow-motion end: half speed on half steps, then the win overlay over the mask.
    EXPECT_EQ(Time::timeScale, CampaignMode::SlowTimeScale);
    EXPECT_EQ(Time::fixedDeltaTime, CampaignMode::SlowFixedDeltaTime);
    // At half speed 1.2 real seconds are 0.6 seconds of game time, enough for the overlay but well
    // short of the 2.5 the ending takes.
    StepSeconds(1.2f);
    EXPECT_TRUE(mode->ingame->mask->ActiveSelf());
    EXPECT_TRUE(mode->winEffect->ActiveSelf());
    EXPECT_FALSE(mode->loseEffect->ActiveSelf());
    EXPECT_EQ(mode->GameState(), Gameplay_State::Ingame);
    RunToPostGame();
    ASSERT_EQ(mode->GameState(), Gameplay_State::PostGame);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime, CampaignMode::NormalFixedDeltaTime);
    EXPECT_FALSE(mode->winEffect->ActiveSelf());

    const CampaignPostGameUI& post = *mode->postgame;
    EXPECT_EQ(post.starCount, 3);
    // All three missions are met, so the base is 100 + 60 + 60 = 220. The outfit's bonus
    // multiplies it, and the product is rounded half to even before it is paid.
    const auto expectedGold = static_cast<std::int32_t>(RoundHalfEven(mode->BonusGold() * 220.0f));
    EXPECT_EQ(post.totalGoldWin, expectedGold);
    EXPECT_EQ(post.totalDiamondWin, 1);  // the one headshot
    EXPECT_EQ(PlayerData::Coin(), expectedGold);
    EXPECT_EQ(PlayerData::Diamond(), 1);
    EXPECT_EQ(PlayerData::Energy(), 52);
    EXPECT_EQ(PlayerData::PlayerTotalWins(), 1);
    EXPECT_EQ(PlayerData::PlayerTotalKills(), 2);
    EXPECT_EQ(PlayerData::GetCampaignStar(0, 0), 3);
    EXPECT_TRUE(PlayerData::IsCampaignUnlocked(0, 1));
    EXPECT_TRUE(post.NextLevelButton->ActiveSelf());
    EXPECT_TRUE(post.LeftWin->ActiveSelf());
    EXPECT_FALSE(post.LeftLose->ActiveSelf());
    EXPECT_EQ(post.lbGoldGet->text, "+" + std::to_string(expectedGold));
    EXPECT_EQ(post.lbKill->text, "2");
    EXPECT_EQ(post.lbHeadshot->text, "1");
    // A mission that was met shows its icon in full white and its gold unit. The lost level below
    // expects black icons and hidden units.
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(post.sprIconShow[k]->color, (engine::Color{1, 1, 1, 1})) << k;
        EXPECT_TRUE(post.sprUnit[k]->gameObject->ActiveSelf()) << k;
        EXPECT_EQ(post.sprUnit[k]->spriteName, "ui_mainmenu_header_icon_gold") << k;
    }
    EXPECT_EQ(post.lbPrize[0]->text, "+100");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0].find("campaign level=0 result=win stars=3 kills=2"), std::string::npos) << results[0];

    // The day's missions heard the match once.
    auto sum = [&](DailyMissionType t) {
        // Amounts are added up per type, so the check holds whether the match reports two kills in
        // one event or in two.
        float total = 0.0f;
        for (const auto& [type, amount] : daily)
            if (type == t) total += amount;
        return total;
    };
    EXPECT_EQ(sum(DailyMissionType::Kill), 2.0f);
    EXPECT_EQ(sum(DailyMissionType::Headshot), 1.0f);
    EXPECT_EQ(sum(DailyMissionType::Win), 1.0f);
    EXPECT_EQ(sum(DailyMissionType::PlayCampaign), 1.0f);
    // The listener captures local variables, so it must be removed before the test ends.
    DailyMissionProgress::OnAdd.Remove(id);
}

TEST_F(CampaignMatch, ALostLevelPaysConsolationGoldAndUnlocksNothing) {
    PlayerData::SetCoin(0);
    Open(kFirstLevel);
    Start();
    KillEnemy();
    StepSeconds(0.5f);
    KillPlayer();
    StepSeconds(1.0f);
    ASSERT_TRUE(OfferOpen());
    // Refusing ends the countdown early; otherwise the match would stay open for the rest of the
    // ten seconds.
    mode->ingame->NoThanks();
    RunToPostGame();
    ASSERT_EQ(mode->GameState(), Gameplay_State::PostGame);
    const CampaignPostGameUI& post = *mode->postgame;
    EXPECT_FALSE(mode->IsGameWin);
    EXPECT_EQ(post.starCount, 0);
    // In [50, first mission's reward) before the outfit's gold bonus.
    EXPECT_GE(post.totalGoldWin, static_cast<int>(RoundHalfEven(mode->BonusGold() * 50.0f)));
    EXPECT_LT(post.totalGoldWin, static_cast<int>(RoundHalfEven(mode->BonusGold() * 100.0f)));
    EXPECT_EQ(PlayerData::Coin(), post.totalGoldWin);
    EXPECT_EQ(post.totalDiamondWin, 0);
    EXPECT_FALSE(PlayerData::IsCampaignUnlocked(0, 1));
    EXPECT_EQ(PlayerData::PlayerTotalWins(), 0);
    // Kills count towards the player's total even in a lost match, unlike the win count and the
    // unlock.
    EXPECT_EQ(PlayerData::PlayerTotalKills(), 1);
    EXPECT_FALSE(post.NextLevelButton->ActiveSelf());
    EXPECT_TRUE(post.LeftLose->ActiveSelf());
    EXPECT_FALSE(post.rewardDiamondOnWin->ActiveSelf());
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(post.sprIconShow[k]->color, (engine::Color{0, 0, 0, 1})) << k;
        EXPECT_FALSE(post.sprUnit[k]->gameObject->ActiveSelf()) << k;
    }
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0].find("result=loss stars=0"), std::string::npos) << results[0];
}

TEST_F(CampaignMatch, AReplayedLevelPaysFortyPercentOfItsGold) {
    PlayerData::SetCoin(0);
    // These calls leave the level already played, with two stars on record, before the scene
    // opens. That makes the coming win a replay.
    PlayerData::UpdateCampaignProgress(0, 0, 0);
    PlayerData::UpdateCampaignProgress(0, 0, 2);
    Open(kFirstLevel);
    Start();
    KillEnemy();
    StepSeconds(0.5f);
    KillEnemy();
    RunToPostGame();
    const CampaignPostGameUI& post = *mode->postgame;
    const std::int64_t full = RoundHalfEven(mode->BonusGold() * 220.0f);
    // The 40 percent is taken from the amount already rounded, so there are two roundings. With a
    // bonus of 1, 220 gives 88. The prize labels show each mission's own share without the bonus:
    // 100 becomes 40 and 60 becomes 24.
    EXPECT_EQ(post.totalGoldWin, RoundHalfEven(static_cast<float>(full) * 0.4f));
    EXPECT_EQ(post.lbPrize[0]->text, "+40");
    EXPECT_EQ(post.lbPrize[1]->text, "+24");
    EXPECT_EQ(PlayerData::GetCampaignStar(0, 0), 3);  // the higher count is kept
}

TEST_F(CampaignMatch, TheBossIsTheLastEnemyAndComesAfterItsBanner) {
    Open(kBossLevel);
    Start();
    ASSERT_EQ(mode->enemyCount, 1);
    // Checks both sides of the 0.25 s wait: 0.2 s after a kill the count is unchanged, and at 0.3
    // s it has grown by one. Two rounds bring the count from 1 to 3, which leaves the boss as the
    // fourth.
    for (int k = 1; k < 3; ++k) {
        KillEnemy();
        StepSeconds(0.2f);
        EXPECT_EQ(mode->enemyCount, k) << "a replacement waits 0.25 s";
        StepSeconds(0.1f);
        EXPECT_EQ(mode->enemyCount, k + 1);
        EXPECT_FALSE(mode->bossSpawned);
    }
    KillEnemy();
    Step(1);
    EXPECT_TRUE(mode->bossFight->ActiveSelf());
    // The first check comes at half a second and the next past 1.1 s, one on each side of the
    // boss's one-second wait.
    StepSeconds(0.5f);
    EXPECT_EQ(mode->enemyCount, 3) << "the boss waits a second";
    StepSeconds(0.6f);
    ASSERT_EQ(mode->enemyCount, 4);
    EXPECT_TRUE(mode->bossSpawned);
    std::vector<Stickman*> enemies = LivingEnemies();
    ASSERT_EQ(enemies.size(), 1u);
    // Names count from 0, so the fourth enemy is Enemy3.
    EXPECT_EQ(enemies[0]->gameObject->name, "Enemy3");
    EXPECT_EQ(enemies[0]->ID, mode->playingLevel.bossOutfit);
    EXPECT_TRUE(enemies[0]->gameObject->GetComponent<StickmanAI>()->boss);
    KillEnemy();
    Step(1);
    EXPECT_TRUE(mode->IsGameWin);
}

TEST_F(CampaignMatch, TheRespawnOfferCountsDownAndEndsInALossWhenItRunsOut) {
    Open(kFirstLevel);
    Start();
    KillPlayer();
    // One frame after the fall the offer is promised but not yet visible. countingSurvive must
    // already be set by then, or the match would end before the panel opens.
    Step(1);
    EXPECT_TRUE(mode->IsCallRespawn);
    EXPECT_TRUE(mode->ingame->countingSurvive) << "set at once: the end waits for the offer";
    EXPECT_FALSE(OfferOpen());
    StepSeconds(0.55f);
    ASSERT_TRUE(OfferOpen());
    // Pressing for a video with none ready leaves the offer open and counting.
    mode->ingame->WatchVideoToRespawn();
    EXPECT_TRUE(OfferOpen());
    EXPECT_TRUE(mode->ingame->countingSurvive);
    EXPECT_LT(mode->ingame->RespawnTimeLeft(), 10.0f);
    // The countdown lasts ten seconds. After 9 more seconds the offer is still open, and the next
    // 1.2 take it past the end.
    StepSeconds(9.0f);
    EXPECT_TRUE(OfferOpen());
    EXPECT_EQ(mode->GameState(), Gameplay_State::Ingame);
    StepSeconds(1.2f);
    EXPECT_FALSE(OfferOpen());
    EXPECT_FALSE(mode->ingame->countingSurvive);
    EXPECT_TRUE(mode->waittoend);
    RunToPostGame();
    EXPECT_EQ(mode->GameState(), Gameplay_State::PostGame);
    EXPECT_FALSE(mode->IsGameWin);
}

TEST_F(CampaignMatch, TheLastEnemyFallingDuringTheOfferWaitsForTheAnswer) {
    Open(kFirstLevel);
    Start();
    KillEnemy();
    StepSeconds(0.5f);
    KillPlayer();
    StepSeconds(0.6f);
    ASSERT_TRUE(OfferOpen());
    // The player is already down, so this kill completes the win while the answer to the offer is
    // still due.
    KillEnemy();
    Step(2);
    EXPECT_TRUE(mode->IsGameWin);
    EXPECT_FALSE(mode->waittoend) << "the offer holds the end back";
    EXPECT_EQ(mode->GameState(), Gameplay_State::Ingame);
    mode->ingame->NoThanks();
    Step(1);
    // Refusing turns the recorded win back into a loss, which is why the post-game screen shows no
    // stars.
    EXPECT_FALSE(mode->IsGameWin) << "a refused offer is a loss";
    RunToPostGame();
    EXPECT_EQ(mode->GameState(), Gameplay_State::PostGame);
    EXPECT_EQ(mode->postgame->starCount, 0);
}

TEST_F(CampaignMatch, TheSecondDeathEndsTheMatchAtOnce) {
    Open(kFirstLevel);
    Start();
    // Taken while the player still stands, since a falling body can come to rest somewhere else.
    const engine::Vec2 stood = mode->Player()->transform->Position();
    KillPlayer();
    StepSeconds(0.6f);
    ASSERT_TRUE(OfferOpen());
    // A respawned fighter (as after a paid video) carries the counters on.
    mode->Player()->kills = 1;
    mode->Player()->arrows = 4;
    // The fixture's Step had switched these archers off. They are turned on again before the
    // respawn, and the loop below checks that each one now aims at the new fighter instead of the
    // fallen one.
    for (Stickman* e : LivingEnemies()) e->gameObject->GetComponent<StickmanAI>()->SetEnabled(true);
    mode->RespawnPlayer();
    Stickman* fresh = mode->Player();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_LT((fresh->transform->Position() - stood).Length(), 0.5f) << "back where it stood, not where it fell";
    EXPECT_EQ(fresh->kills, 1);
    EXPECT_EQ(fresh->arrows, 4);
    for (Stickman* e : LivingEnemies()) EXPECT_EQ(e->gameObject->GetComponent<StickmanAI>()->enemy.Get(), fresh);
    Step(1);
    // RespawnPlayer is called directly here, without the video path that closes the offer. It has
    // to be closed by hand, or it would go on holding the end of the match back.
    mode->ingame->groupRespawn->SetActive(false);
    mode->ingame->countingSurvive = false;
    KillPlayer();
    Step(1);
    // The offer is made once a match, so the second fall goes straight to the ending.
    EXPECT_TRUE(mode->waittoend);
    EXPECT_FALSE(OfferOpen());
}

TEST_F(CampaignMatch, ThePlayersDeathAfterTheWinIsIgnored) {
    Open(kFirstLevel);
    Start();
    KillEnemy();
    StepSeconds(0.5f);
    KillEnemy();
    Step(1);
    ASSERT_TRUE(mode->IsGameWin);
    // The match is already won and its ending is running. The fall must neither open an offer nor
    // take the win or its stars away.
    KillPlayer();
    StepSeconds(1.0f);
    EXPECT_FALSE(mode->IsCallRespawn);
    EXPECT_FALSE(OfferOpen());
    RunToPostGame();
    EXPECT_TRUE(mode->IsGameWin);
    EXPECT_EQ(mode->postgame->starCount, 3);
}

TEST_F(CampaignMatch, TheKKeyFellsThePlayerOnlyWithDeveloperKeys) {
    for (bool dev : {false, true}) {
        Open(kFirstLevel, {.devKeys = dev});
        Start();
        // The key is held for one frame and released in the next, so the press cannot carry over
        // into the second round.
        engine::Input::InjectKeyDown(SDL_SCANCODE_K);
        Step(1);
        engine::Input::InjectKeyUp(SDL_SCANCODE_K);
        Step(1);
        Stickman* p = mode->Player();
        ASSERT_NE(p, nullptr);
        // Without developer keys the same press must leave the player alive, so both rounds share
        // this one line.
        EXPECT_EQ(p->IsAlive(), !dev) << dev;
        EXPECT_EQ(p->kills, 0) << "a fall is nobody's kill";
        EXPECT_EQ(p->damage_dealt, 0.0f);
        // Removes the first scene before the loop builds the second, so that the two matches do
        // not run side by side.
        engine::World::Clear();
    }
}

TEST_F(CampaignMatch, AutoplayPlaysALevelToItsResult) {
    Open(kFirstLevel, {.autoplay = true, .aiLevel = 300});
    // This steps the host directly, because the fixture's Step would switch off the very archers
    // that have to play. The limit is 36000 frames, ten minutes at 60 a second, and the loop stops
    // at the first result.
    for (int i = 0; i < 60 * 600 && results.empty(); ++i) host.Step(1);
    ASSERT_EQ(results.size(), 1u) << "no result in ten minutes of play";
    // Searching from position 0 and expecting 0 tests the start of the line, so either a win or a
    // loss is accepted.
    EXPECT_EQ(results[0].rfind("campaign level=0 result=", 0), 0u) << results[0];
    EXPECT_EQ(mode->GameState(), Gameplay_State::PostGame);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST_F(CampaignMatch, TheInGameBarsClampAndTheCountdownShowsWholeSeconds) {
    Open(kFirstLevel);
    Start();
    CampaignIngameUI& ui = *mode->ingame;
    const struct {
        // A share of the full bar. Values outside 0 to 1 are clamped: 1.3 gives the full 286 for
        // health, and -0.2 gives 0. Half gives 143, 118.5 and 293.105.
        float amount;
        float health, mana, progress;
    } cases[] = {{1.3f, 286.0f, 237.0f, 586.21f}, {-0.2f, 0.0f, 0.0f, 0.0f}, {0.5f, 143.0f, 118.5f, 293.105f}};
    for (const auto& c : cases) {
        ui.ShowPlayerHealth(c.amount);
        ui.ShowPlayerMana(c.amount);
        ui.ShowGameProgress(c.amount);
        EXPECT_FLOAT_EQ(ui.playerHealth->width, c.health) << c.amount;
        EXPECT_FLOAT_EQ(ui.playerMana->width, c.mana) << c.amount;
        EXPECT_FLOAT_EQ(ui.gameProgress->width, c.progress) << c.amount;
        EXPECT_FLOAT_EQ(ui.playerHealth->height, 30.0f);
    }
    // Whole seconds are cut, not rounded, so 9.99 shows 9 and the last second shows 0.
    EXPECT_EQ(CampaignIngameUI::CountdownText(9.99f), "9");
    EXPECT_EQ(CampaignIngameUI::CountdownText(0.4f), "0");
    EXPECT_EQ(CampaignIngameUI::CountdownText(10.0f), "10");

    // The costs are the fighter's, the level title is the world's name and level number.
    const Stickman* p = mode->Player();
    EXPECT_EQ(ui.healthCost->text, std::to_string(p->healthManaCost));
    EXPECT_EQ(ui.flashCost->text, std::to_string(p->flashManaCost));
    // The searched text is 10 characters long, so finding it 10 from the end means that the title
    // ends with it. A title ending in Level 10 would fail. Level index 0 is shown as 1.
    EXPECT_EQ(ui.levelText->text.find(" - Level 1"), ui.levelText->text.size() - 10) << ui.levelText->text;
    // The potion face follows the stored count.
    PlayerData::SetManaPotion(0);
    // An empty stock shows the price to buy a potion; any stock shows the amount in its place. The
    // display is redrawn by hand after each change of the stored count.
    ui.ShowManaPotions();
    EXPECT_TRUE(ui.groupPrice->ActiveSelf());
    EXPECT_FALSE(ui.groupAmount->ActiveSelf());
    PlayerData::SetManaPotion(3);
    ui.ShowManaPotions();
    EXPECT_FALSE(ui.groupPrice->ActiveSelf());
    EXPECT_EQ(ui.manaPotText->text, "x3");
    // The player's portrait is the only one on.
    int shown = 0;
    // Counting the active portraits catches one left on by mistake, which a check of the player's
    // own portrait alone would miss.
    for (const auto& icon : ui.playerIcons)
        if (icon && icon->ActiveSelf()) ++shown;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ui.playerIcons[static_cast<std::size_t>(mode->PlayerOutfit())]->ActiveSelf());

    KillPlayer();
    StepSeconds(0.5f);
    Step(1);
    ASSERT_TRUE(OfferOpen());
    // The first step already takes the time a little below 10, and cutting the fraction shows 9.
    // The bar shrinks in width only; its height must stay.
    EXPECT_EQ(ui.respawnCountText->text, "9") << "10 less the first step";
    EXPECT_LT(ui.respawnBar->width, CampaignIngameUI::RespawnBarWidth);
    EXPECT_FLOAT_EQ(ui.respawnBar->height, 73.81f);
}

TEST_F(CampaignMatch, TwoGiftsInARowAreFreeCommonChestsThenOneNeedsAVideo) {
    Open(kFirstLevel);
    Start();
    std::vector<int> chests;
    Game::shopHooks.openChest = [&](int kind) { chests.push_back(kind); };
    CampaignPostGameUI& post = *mode->postgame;
    // The gift count lives in the player data, so the gifts can be opened here without playing the
    // match to its end.
    post.OpenGift();
    post.OpenGift();
    EXPECT_EQ(chests, (std::vector<int>{0, 0}));
    EXPECT_TRUE(PlayerData::IsRewardedHere());
    post.OpenGift();  // no video is ready: nothing opens, the count stays
    EXPECT_EQ(chests.size(), 2u);
    // The count goes back to 0 only when a gift is really opened by video. A press that finds no
    // video must leave it at 2, or the next gift would be free.
    EXPECT_EQ(PlayerData::WinCount(), 2);
    // The hook holds a reference to the local vector, so it must not outlive the test.
    Game::shopHooks = {};
}

TEST_F(CampaignMatch, APauseInTheSlowMotionEndResumesInSlowMotionAndTheEndKeepsItsLength) {
    Open(kFirstLevel);
    Start();
    KillEnemy();
    StepSeconds(0.5f);
    KillEnemy();
    Step(1);
    ASSERT_TRUE(mode->waittoend);
    ASSERT_EQ(Time::timeScale, CampaignMode::SlowTimeScale);

    // Paused in the first wait: the sequence stands still however long the pause lasts.
    mode->ingame->PauseGame();
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Three seconds are more than the mask needs to appear in a running ending, so its absence
    // shows that the sequence waits on game time.
    StepSeconds(3.0f);
    EXPECT_EQ(mode->GameState(), Gameplay_State::Pause);
    EXPECT_FALSE(mode->ingame->mask->ActiveSelf());
    mode->pausegame->Resume();
    EXPECT_EQ(mode->GameState(), Gameplay_State::Ingame);
    // Resume has to bring back the speed that was in force before the pause, not plain 1, or the
    // rest of the ending would run twice as fast.
    EXPECT_EQ(Time::timeScale, CampaignMode::SlowTimeScale);
    EXPECT_EQ(Time::fixedDeltaTime, CampaignMode::SlowFixedDeltaTime);
    StepSeconds(1.2f);
    EXPECT_TRUE(mode->ingame->mask->ActiveSelf());
    EXPECT_TRUE(mode->winEffect->ActiveSelf());

    // Paused again over the result, twice over: still slow motion once back.
    mode->ingame->PauseGame();
    // The second call finds the time scale already at 0. If it stored that as the speed to go back
    // to, Resume would leave the match frozen.
    mode->ingame->PauseGame();
    StepSeconds(1.0f);
    mode->pausegame->Resume();
    EXPECT_EQ(Time::timeScale, CampaignMode::SlowTimeScale);
    // Five real seconds of play in all; at full speed the rest would have been over by now.
    StepSeconds(2.5f);
    EXPECT_EQ(mode->GameState(), Gameplay_State::Ingame);
    EXPECT_TRUE(mode->waittoend);
    RunToPostGame();
    ASSERT_EQ(mode->GameState(), Gameplay_State::PostGame);
    EXPECT_TRUE(mode->IsGameWin);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime, CampaignMode::NormalFixedDeltaTime);
    EXPECT_EQ(mode->postgame->starCount, 3);
}

TEST_F(CampaignMatch, PausingStopsTheMatchAndLeavingRestoresNormalTime) {
    Open(kFirstLevel);
    Start();
    mode->ingame->PauseGame();
    EXPECT_EQ(mode->GameState(), Gameplay_State::Pause);
    EXPECT_TRUE(mode->pausegame->gameObject->ActiveSelf());
    EXPECT_TRUE(mode->ingame->gameObject->ActiveSelf()) << "the pause screen lies over the match";
    EXPECT_EQ(Time::timeScale, 0.0f);
    mode->pausegame->Resume();
    EXPECT_EQ(mode->GameState(), Gameplay_State::Ingame);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(mode->pausegame->gameObject->ActiveSelf());
    mode->ingame->PauseGame();
    // The scene is removed while time stands still. Time scale and step length are shared by the
    // whole program, so tearing the mode down must restore them, or whatever loads next would
    // start frozen.
    engine::World::Clear();  // the scene goes, as when the pause screen leaves for the menu
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime, CampaignMode::NormalFixedDeltaTime);
}

}  // namespace
}  // namespace fw
