// Whole survival matches, headless and seeded: the phases, the boss, the free trial, the
// respawn offer and the settlement on the result screen.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/bow.h"
#include "combat/stickman.h"
#include "combat/stickman_ai.h"
#include "combat/stickman_rig.h"
#include "data/daily_mission_progress.h"
#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/survival_postgame_ui.h"
#include "modes/survival_scene.h"
#include "modes/survival_screens.h"
#include "support/test_host.h"

namespace fw {
namespace {

// A test calls Open, then Start, then drives the match with the kill and step helpers and reads
// the outcome from `mode` and `results`. `mode` is a bare pointer into the built scene, so a test
// that clears the world calls Open again before using it.
class SurvivalMatch : public ::testing::Test {
protected:
    test::TestHost host;
    SurvivalMode* mode = nullptr;
    std::vector<std::string> results;

    // Open sets the free-trial flag on the shared GameData instance, so it is lowered here for the
    // next test. The check lets a test end with no instance.
    void TearDown() override {
        if (GameData::instance) GameData::instance->IsFreeTrial = false;
    }

    // Builds the scene at survival level `level` and runs it to the pregame screen.
    void Open(int level, bool trial = false, std::uint64_t seed = 11) {
        // Seeding comes before the build, so what the scene draws from engine::Random while it is
        // built and played follows from `seed`.
        engine::PhysicsWorld::Reset();
        engine::Random::InitState(seed);
        PlayerData::SetLevelSurvival(level);
        // A second Open in the same test uses the GameData that is already there. The trial flag
        // is set on it before the build, so it holds from the scene's first frame.
        if (!GameData::instance) engine::GameObject::Create("GameData")->AddComponent<GameData>();
        GameData::instance->IsFreeTrial = trial;
        mode = BuildSurvivalScene({});
        mode->OnResult.Add([this](const std::string& line) { results.push_back(line); });
        host.Step(2);
        ASSERT_EQ(mode->GameState(), Gameplay_State::Pregame);
    }
    // Presses start; the computer archers are then kept quiet so that only the test kills.
    void Start() {
        mode->pregame->StartPlayGame();
        Step(1);
        ASSERT_EQ(mode->GameState(), Gameplay_State::Ingame);
    }
    // Goes one frame at a time because archers can spawn in any frame: a new one is silenced at
    // the end of the frame it appears in, not after the whole run. The player is passed over, and
    // so are entries whose stickman is gone.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            host.Step(1);
            for (const auto& r : mode->sticks)
                if (Stickman* s = r.Get(); s && s != mode->Player())
                    if (auto* ai = s->gameObject->GetComponent<StickmanAI>()) ai->SetEnabled(false);
        }
    }
    // Sixty frames to the second. The added half rounds to the nearest frame, so 1.1 seconds gives
    // 66 even if the float product lands just under it.
    void StepSeconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

    // Keeps the order of `mode->sticks` and counts the boss as an enemy too, which Boss() relies
    // on.
    std::vector<Stickman*> LivingEnemies() const {
        std::vector<Stickman*> out;
        for (const auto& r : mode->sticks)
            if (Stickman* s = r.Get(); s && s != mode->Player() && s->IsAlive()) out.push_back(s);
        return out;
    }
    // Searches the living only, so it gives null again once the boss has fallen. Fetch the pointer
    // before the kill if it is needed afterwards.
    Stickman* Boss() const {
        for (Stickman* s : LivingEnemies())
            if (auto* ai = s->gameObject->GetComponent<StickmanAI>(); ai && ai->boss) return s;
        return nullptr;
    }
    // The player kills the first living enemy (or `e`): in the head with `headshot`.
    void KillEnemy(bool headshot = false, Stickman* e = nullptr) {
        // A failed ASSERT in here ends only this helper; the calling test records the failure and
        // runs on.
        if (!e) {
            std::vector<Stickman*> enemies = LivingEnemies();
            ASSERT_FALSE(enemies.empty());
            e = enemies.front();
        }
        // Both routes deal a million damage so that one blow is enough, and both name the player
        // as the killer. Only OnHit takes a body part, so the headshot has to go that way.
        if (headshot) {
            ASSERT_FALSE(e->parts.empty());
            e->OnHit(e->parts.front().Get(), 1e6f, 1.0f, 1.0f, {1.0f, 0.0f}, true, mode->Player(), false);
        } else {
            e->TakeDamageFromOtherResources(1e6f, mode->Player(), 0);
        }
        ASSERT_FALSE(e->IsAlive());
    }
    // The null attacker means that no fighter is credited with this death.
    void KillPlayer() { mode->Player()->TakeDamageFromOtherResources(1e6f, nullptr, 0); }
    bool OfferOpen() const { return mode->ingame->groupRespawn->ActiveSelf(); }
    // The boss banner, its second, the boss.
    void WaitForTheBoss() {
        // Call it within a second of the last regular enemy's fall, after a frame has been
        // stepped: the banner must be up already and the boss not yet there. The wait of 1.1
        // seconds leaves six frames to spare.
        EXPECT_TRUE(mode->bossFight->ActiveSelf());
        EXPECT_EQ(Boss(), nullptr);
        StepSeconds(1.1f);
        ASSERT_NE(Boss(), nullptr);
        EXPECT_TRUE(mode->bossSpawned);
    }
    // Checks nothing itself, so callers assert the PostGame state afterwards.
    void RunToPostGame() { StepSeconds(5.5f); }
};

TEST_F(SurvivalMatch, LevelZeroIsOneEnemyOneKillThenTheBossAndTheLadderGoesUp) {
    // Known balances make the settlement readable: starting from zero, the coins at the end are
    // exactly the payout, and energy goes from 20 to 22.
    PlayerData::SetCoin(0);
    PlayerData::SetEnergy(20);
    std::vector<DailyMissionType> plays;
    // Campaign plays are recorded as well, so a survival match booked as a campaign one would show
    // as a wrong entry in the comparison at the end.
    const engine::ListenerId daily = DailyMissionProgress::OnAdd.Add([&](DailyMissionType t, float) {
        if (t == DailyMissionType::PlaySurvival || t == DailyMissionType::PlayCampaign) plays.push_back(t);
    });
    Open(0);
    Start();
    EXPECT_EQ(mode->GetLevelTarget(), 125.0f);
    std::vector<Stickman*> enemies = LivingEnemies();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->PlayerLevel, 0);
    EXPECT_EQ(enemies[0]->Level, 0);
    ASSERT_NE(enemies[0]->holdingWeapon.Get(), nullptr);
    EXPECT_LE(enemies[0]->holdingWeapon->Rank, 3);
    EXPECT_EQ(enemies[0]->gameObject->name, "Enemy0");

    // One body kill reaches the target; the only enemy is gone, so the boss follows at once.
    KillEnemy();
    // The mode gets one frame to react to the kill before its points and progress bar are read.
    Step(1);
    EXPECT_FLOAT_EQ(mode->CurrentLevelPoint(), 125.0f);
    EXPECT_TRUE(mode->IsCompleted());
    EXPECT_FLOAT_EQ(mode->ingame->gameProgress->width, MatchIngameUI::ProgressBarWidth);
    WaitForTheBoss();
    EXPECT_EQ(Boss()->gameObject->name, "Boss1");
    EXPECT_EQ(LivingEnemies().size(), 1u) << "no replacement once the target is met";
    EXPECT_FALSE(mode->IsGameWin);

    KillEnemy(true, Boss());
    Step(1);
    EXPECT_TRUE(mode->bossKilled);
    EXPECT_TRUE(mode->IsGameWin);
    // The body kill gave 125, so the boss's headshot adds 250.
    EXPECT_FLOAT_EQ(mode->CurrentLevelPoint(), 375.0f) << "the boss's death counts too";
    EXPECT_TRUE(mode->bossFight->ActiveSelf()) << "the end leaves the boss banner as it is";
    RunToPostGame();
    ASSERT_EQ(mode->GameState(), Gameplay_State::PostGame);
    EXPECT_TRUE(mode->bossFight->ActiveSelf());

    // The gold sums to 160 + 193.6 + 168 = 521.6 and 521 is expected: the fraction is dropped, not
    // rounded.
    const SurvivalPostGameUI& post = *mode->postgame;
    // 160 + 160 × 1.1² + 160 × 1.05: two kills, one headshot.
    EXPECT_EQ(post.totalGoldWin, 521);
    EXPECT_EQ(post.totalDiamondWin, 1);
    EXPECT_EQ(PlayerData::Coin(), 521);
    EXPECT_EQ(PlayerData::LevelSurvival(), 1);
    EXPECT_EQ(PlayerData::Energy(), 22);
    EXPECT_EQ(post.lbGoldGet->text, "+521");
    EXPECT_TRUE(post.LeftWin->ActiveSelf());
    // One of the three buttons shows for each outcome: next level after a win on the ladder,
    // continue after a won free trial, replay after a loss.
    EXPECT_TRUE(post.NextLevelButton->ActiveSelf());
    EXPECT_FALSE(post.ReplayButton->ActiveSelf());
    EXPECT_FALSE(post.ContinueButton->ActiveSelf());
    EXPECT_TRUE(post.rewardDiamondOnWin->ActiveSelf());
    EXPECT_EQ(plays, std::vector<DailyMissionType>{DailyMissionType::PlaySurvival});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0].find("result=win"), std::string::npos) << results[0];
    EXPECT_NE(results[0].find("ladder=0->1"), std::string::npos) << results[0];
    // The listener writes to the local `plays`, so it has to come off before that vector goes.
    DailyMissionProgress::OnAdd.Remove(daily);
}

TEST_F(SurvivalMatch, RegularEnemiesJumpFromLevelZeroToFourOrFiveBetweenNineAndTen) {
    for (int level : {9, 10}) {
        // Gathers the levels over six seeds and compares the whole set. At level 10 both 4 and 5
        // must therefore turn up and nothing else may, so a change in the order of random draws
        // can fail this test without any change in the rule.
        std::set<int> seen;
        for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE(level);
            Open(level, false, seed);
            Start();
            for (Stickman* e : LivingEnemies()) seen.insert(e->PlayerLevel);
            // The old match has to go before the next Open builds another scene.
            engine::World::Clear();
        }
        const std::set<int> expected = level == 9 ? std::set<int>{0} : std::set<int>{4, 5};
        EXPECT_EQ(seen, expected) << level;
    }
}

TEST_F(SurvivalMatch, TitlesShowTheLevelCountedFromOne) {
    // The stored level counts from zero, so 123 is shown as 124.
    Open(123);
    EXPECT_EQ(mode->pregame->lbLevel->text, "Survival - Level 124");
    Start();
    // The world is looked up through the mode because the test does not choose it.
    const std::string world = GameData::instance->worldList[static_cast<std::size_t>(mode->currentWorld)].name;
    EXPECT_EQ(mode->ingame->levelText->text, world + " - Level 124");
    EXPECT_EQ(mode->GetLevelTarget(), 1500.0f) << "past level 31 the target stays at the cap";
}

TEST_F(SurvivalMatch, TheFreeTrialPlaysTheDaysItemsAndLeavesTheLadder) {
    // The player level of 3 differs from the ladder's 12 and the enemies' 0, so the checks below
    // show which number each fighter took.
    PlayerData::SetPlayerLevel(3);
    Open(12, true);
    Start();
    EXPECT_EQ(mode->GetLevelTarget(), 3125.0f);
    std::vector<Stickman*> enemies = LivingEnemies();
    ASSERT_EQ(enemies.size(), 3u);
    for (Stickman* e : enemies) {
        EXPECT_EQ(e->PlayerLevel, 0);
        EXPECT_EQ(e->gameObject->GetComponent<StickmanAI>()->Level, 0);
    }
    Stickman* p = mode->Player();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ID, GameData::instance->TryOutfit());
    EXPECT_EQ(p->Level, 12);
    EXPECT_EQ(p->HoldingWeaponID(), GameData::instance->TryBow());
    EXPECT_EQ(p->holdingWeapon->Level, 12);
    EXPECT_EQ(p->PlayerLevel, 3);

    // A respawn brings the player back in the equipped items, not the trial's.
    const auto equippedOutfit = InventorySystem::GetInventoryItemByID(PlayerData::UsingOutfitUniqueID());
    ASSERT_TRUE(equippedOutfit.has_value());
    KillPlayer();
    StepSeconds(0.6f);
    ASSERT_TRUE(OfferOpen());
    // Accepts the offer by hand: the panel is hidden and its countdown stopped before the player
    // is brought back.
    mode->ingame->groupRespawn->SetActive(false);
    mode->ingame->countingSurvive = false;
    mode->RespawnPlayer();
    // The respawn makes a new Stickman, so `p` must not be used from here on.
    ASSERT_NE(mode->Player(), p);
    EXPECT_EQ(mode->Player()->ID, equippedOutfit->itemID);
    EXPECT_EQ(mode->Player()->Level, equippedOutfit->level);

    // Points to the target, the field cleared, the boss (its computer at the ladder's level).
    mode->killReward = 4000.0f;
    // The first kill's 4000 points already pass the target of 3125, so no replacements come and
    // three kills clear the field.
    for (int i = 0; i < 3; ++i) {
        KillEnemy();
        Step(1);
    }
    WaitForTheBoss();
    EXPECT_EQ(Boss()->PlayerLevel, 0);
    EXPECT_EQ(Boss()->gameObject->GetComponent<StickmanAI>()->Level, 12);
    KillEnemy(false, Boss());
    Step(1);
    RunToPostGame();
    ASSERT_EQ(mode->GameState(), Gameplay_State::PostGame);
    EXPECT_TRUE(mode->IsGameWin);
    EXPECT_EQ(PlayerData::LevelSurvival(), 12);
    const SurvivalPostGameUI& post = *mode->postgame;
    EXPECT_TRUE(post.ContinueButton->ActiveSelf());
    EXPECT_FALSE(post.NextLevelButton->ActiveSelf());
    EXPECT_FALSE(post.ReplayButton->ActiveSelf());
}

TEST_F(SurvivalMatch, TheTargetReachedWithTwoAliveBringsTheBossWhenTheSecondFalls) {
    // Level 25 starts with two or three enemies; a big kill reward reaches the target at once.
    Open(25, false, 4);
    Start();
    mode->killReward = 5000.0f;
    std::vector<Stickman*> enemies = LivingEnemies();
    ASSERT_GE(enemies.size(), 2u);
    // The seed may give two or three enemies, so the later checks count from this number.
    const std::size_t start = enemies.size();
    KillEnemy();
    StepSeconds(0.5f);
    EXPECT_TRUE(mode->IsCompleted());
    EXPECT_EQ(LivingEnemies().size(), start - 1) << "no replacement in the clearing phase";
    // Stops with one enemy standing, to show that neither banner nor boss comes before the last
    // falls. With three at the start the body runs once; with two it does not run, as the kill
    // above already left one.
    while (LivingEnemies().size() > 1) {
        KillEnemy();
        StepSeconds(0.5f);
        EXPECT_FALSE(mode->bossSpawned);
        EXPECT_FALSE(mode->bossFight->ActiveSelf());
    }
    KillEnemy();
    Step(1);
    WaitForTheBoss();
}

TEST_F(SurvivalMatch, TheBossFallingDuringTheRespawnOfferWinsOnlyAfterTheRespawn) {
    // Both passes reach the same state, boss dead and player down with the offer open. Only the
    // answer to the offer differs, and it decides the match.
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "respawned" : "refused");
        Open(0);
        Start();
        KillEnemy();
        Step(1);
        WaitForTheBoss();
        KillPlayer();
        StepSeconds(0.6f);
        ASSERT_TRUE(OfferOpen());
        KillEnemy(false, Boss());
        // A whole second goes by with the boss dead, and still the end has not begun.
        StepSeconds(1.0f);
        EXPECT_TRUE(mode->bossKilled);
        EXPECT_FALSE(mode->waittoend) << "the offer holds the end";
        if (accept) {
            mode->ingame->groupRespawn->SetActive(false);
            mode->ingame->countingSurvive = false;
            mode->RespawnPlayer();
        } else {
            mode->ingame->NoThanks();
        }
        RunToPostGame();
        ASSERT_EQ(mode->GameState(), Gameplay_State::PostGame);
        EXPECT_EQ(mode->IsGameWin, accept);
        EXPECT_EQ(mode->postgame->ReplayButton->ActiveSelf(), !accept);
        engine::World::Clear();
    }
}

TEST_F(SurvivalMatch, ASecondDeathLosesAndALostMatchPaysTheBaseGold) {
    PlayerData::SetCoin(0);
    Open(0);
    Start();
    KillPlayer();
    StepSeconds(0.6f);
    mode->ingame->groupRespawn->SetActive(false);
    mode->ingame->countingSurvive = false;
    mode->RespawnPlayer();
    // This kill is what makes the gold check below mean something: without it, 160 would not show
    // that kills go unpaid on a loss.
    KillEnemy();
    Step(1);
    // No offer has to be answered this time: the second death leads straight to the end.
    KillPlayer();
    RunToPostGame();
    ASSERT_EQ(mode->GameState(), Gameplay_State::PostGame);
    EXPECT_FALSE(mode->IsGameWin);
    EXPECT_EQ(mode->postgame->totalGoldWin, 160) << "the kill pays nothing on a loss";
    EXPECT_EQ(PlayerData::LevelSurvival(), 0);
    EXPECT_TRUE(mode->postgame->LeftLose->ActiveSelf());
    EXPECT_TRUE(mode->postgame->ReplayButton->ActiveSelf());
    EXPECT_FALSE(mode->postgame->rewardDiamondOnWin->ActiveSelf());
}

TEST_F(SurvivalMatch, APauseInTheSlowMotionEndOfALossResumesInSlowMotion) {
    Open(0);
    Start();
    KillPlayer();
    StepSeconds(0.6f);
    mode->ingame->groupRespawn->SetActive(false);
    mode->ingame->countingSurvive = false;
    mode->RespawnPlayer();
    KillPlayer();
    Step(1);
    ASSERT_TRUE(mode->waittoend);
    mode->ingame->PauseGame();
    // Longer than the 1.2 seconds in which the lose effect appears after the resume, so a sequence
    // that ran on through the pause would be caught.
    StepSeconds(2.0f);
    EXPECT_FALSE(mode->loseEffect->ActiveSelf()) << "the pause holds the sequence";
    mode->pausegame->Resume();
    // Resuming has to bring back the slow values that were in force before the pause, not the
    // normal speed.
    EXPECT_EQ(engine::Time::timeScale, SurvivalMode::SlowTimeScale);
    EXPECT_EQ(engine::Time::fixedDeltaTime, SurvivalMode::SlowFixedDeltaTime);
    StepSeconds(1.2f);
    EXPECT_TRUE(mode->loseEffect->ActiveSelf());
    // Together with the 1.2 seconds above this is 3.7 seconds since the resume, still short of the
    // result's four.
    StepSeconds(2.5f);
    EXPECT_EQ(mode->GameState(), Gameplay_State::Ingame) << "the result stays up its four real seconds";
    RunToPostGame();
    ASSERT_EQ(mode->GameState(), Gameplay_State::PostGame);
    EXPECT_FALSE(mode->IsGameWin);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(mode->postgame->totalGoldWin, 160);
}

// The damage the same fighter would deal with the same items, without the ladder's factor.
float PlainDamage(const Stickman& s) {
    // The outfit, and the bow below, are copied before their level is set, so the shared prefabs
    // keep their own.
    OutfitItem outfit = *GameData::instance->GetStickmanPrefab(s.ID, false);
    outfit.Level = s.Level;
    Stickman* twin = StickmanFactory::BuildStickman(outfit, {0.0f, 0.0f});
    BowItem bow = *GameData::instance->GetBowPrefab(s.HoldingWeaponID());
    bow.Level = s.holdingWeapon->Level;
    Jewel jewel = s.usingJewel;
    // The player level goes in before EquipPlayer, so whatever equipping derives from it matches
    // the fighter being compared.
    twin->PlayerLevel = s.PlayerLevel;
    twin->EquipPlayer(bow, jewel);
    // Read before the twin is destroyed, since the value lives in it.
    const float damage = twin->PlayerDamage;
    engine::Destroy(twin->gameObject);
    return damage;
}

TEST_F(SurvivalMatch, EnemiesHitAtEightyFivePercentAndBossesCarryTheirRank) {
    Open(65, false, 8);
    Start();
    std::vector<Stickman*> enemies = LivingEnemies();
    ASSERT_FALSE(enemies.empty());
    for (Stickman* e : enemies) {
        EXPECT_EQ(e->ID, 0) << "regular enemies wear the first outfit";
        EXPECT_LE(e->holdingWeapon->Rank, 5);
        // The twin has the same level, items and jewel, so the ratio shows the 0.85 factor alone;
        // the tolerance is for float rounding.
        EXPECT_NEAR(e->PlayerDamage, PlainDamage(*e) * 0.85f, 1e-3f);
    }
    // At level 65 the boss's items are of rank 4 or lower.
    Stickman* boss = mode->SpawnEnemy(true);
    // Spawned directly, so there is no target to reach and no field to clear first.
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->gameObject->GetComponent<StickmanAI>()->boss);
    EXPECT_LE(boss->holdingWeapon->Rank, 4);
    EXPECT_LE(GameData::instance->GetStickmanPrefab(boss->ID, false)->Rank, 4);
    EXPECT_NEAR(boss->PlayerDamage, PlainDamage(*boss) * 0.85f, 1e-3f);
    EXPECT_GE(boss->PlayerLevel, 61);
    EXPECT_LE(boss->PlayerLevel, 62);
}

}  // namespace
}  // namespace fw
