// Whole duels, headless and seeded: the clock, the score, a kill in the last second, the
// battlefield choice and the result screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/game.h"
#include "combat/player_controller.h"
#include "combat/stickman.h"
#include "combat/stickman_ai.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/two_players_scene.h"
#include "modes/two_players_screens.h"
#include "support/test_host.h"

namespace fw {
namespace {

// DecideWinSide and ResultText are called without a scene, so the rule is checked apart from any
// match.
TEST(TwoPlayersResult, KillsDecideThenHeadshotsThenItIsADraw) {
    // `winSide` is 1 for the left player, 2 for the right and 0 for a draw.
    struct Case {
        int leftKill, rightKill, leftHeadshot, rightHeadshot;
        int winSide;
        const char* text;
    };
    // Headshots count only when the kills are equal: 4-1 in kills wins for the left even with 0-1
    // in headshots, while 4-4 goes to the right on 1-3.
    for (const Case& c :
         {Case{3, 3, 2, 1, 1, "Player 1 Wins"}, Case{0, 0, 0, 0, 0, "DRAW!"}, Case{2, 5, 2, 0, 2, "Player 2 Wins"},
          Case{4, 1, 0, 1, 1, "Player 1 Wins"}, Case{4, 4, 1, 3, 2, "Player 2 Wins"}, Case{6, 6, 2, 2, 0, "DRAW!"}}) {
        const int side = TwoPlayersMode::DecideWinSide(c.leftKill, c.rightKill, c.leftHeadshot, c.rightHeadshot);
        EXPECT_EQ(side, c.winSide) << c.leftKill << "-" << c.rightKill << " " << c.leftHeadshot << "-"
                                   << c.rightHeadshot;
        EXPECT_EQ(TwoPlayersMode::ResultText(side), c.text);
    }
}

// The minutes are a fixed two digits but the seconds are not padded, so nine seconds reads 00:9.
// The duel tests below expect the same form.
TEST(TwoPlayersClock, TheLabelHasNoLeadingZero) {
    EXPECT_EQ(TwoPlayersIngameUI::TimeText(59), "00:59");
    EXPECT_EQ(TwoPlayersIngameUI::TimeText(9), "00:9");
    EXPECT_EQ(TwoPlayersIngameUI::TimeText(0), "00:0");
}

// A test calls Open, then Start, then uses Kill and RunTo; with autoplay on, Start is left out
// because the mode presses the button itself. Result lines and rate prompts are gathered through
// callbacks into the fixture.
class Duel : public ::testing::Test {
protected:
    test::TestHost host;
    TwoPlayersMode* mode = nullptr;
    std::vector<std::string> results;
    int ratePrompts = 0;

    void SetUp() override {
        engine::PhysicsWorld::Reset();
        engine::Random::InitState(21);
        Game::shopHooks.openRateGame = [this] { ++ratePrompts; };
    }
    // The hook set in SetUp captures this fixture, so it must be gone before the fixture is.
    void TearDown() override { Game::shopHooks = {}; }

    void Open(TwoPlayersSettings settings = {}, int world = 0) {
        mode = BuildTwoPlayersScene(settings, world);
        // Attached before the first frame, so no result line can be missed.
        mode->OnResult.Add([this](const std::string& line) { results.push_back(line); });
        host.Step(2);
        ASSERT_EQ(mode->GameState(), Gameplay_State::Pregame);
    }
    void Start() {
        mode->pregame->StartGame();
        host.Step(1);
        ASSERT_EQ(mode->GameState(), Gameplay_State::Ingame);
    }
    // `victim` falls to the other side's fighter, in the head with `headshot`.
    void Kill(Stickman* victim, bool headshot) {
        ASSERT_NE(victim, nullptr);
        // Whoever is not the current left fighter is taken for the right one. Pass a fighter
        // freshly read from the mode: an earlier left fighter, since replaced, would get the wrong
        // killer.
        Stickman* killer = victim == mode->LeftFighter() ? mode->RightFighter() : mode->LeftFighter();
        if (headshot) {
            victim->OnHit(victim->parts.front().Get(), 1e6f, 1.0f, 1.0f, {1.0f, 0.0f}, true, killer, false);
        } else {
            victim->TakeDamageFromOtherResources(1e6f, killer, 0);
        }
        // The replacement arrives within the hit, with no frame stepped. `victim` is still the
        // fallen fighter here, while LeftFighter() or RightFighter() may already give the new one.
        ASSERT_FALSE(victim->IsAlive());
    }
    // Runs until `seconds` are left on the clock.
    void RunTo(int seconds) {
        // Stops on the first frame that shows `seconds`, so nearly the whole of that second is
        // still ahead. The limit of 70 seconds' worth of frames makes a stopped clock fail the
        // check below instead of looping for ever.
        for (int i = 0; i < 60 * 70 && mode->playTime > seconds; ++i) host.Step(1);
        ASSERT_EQ(mode->playTime, seconds);
    }
};

TEST_F(Duel, SixtySecondsOfKillsAndHeadshotsEndInTheResult) {
    // Arbitrary balances, compared again at the end to show that the duel leaves them alone.
    PlayerData::SetCoin(77);
    PlayerData::SetDiamond(5);
    PlayerData::SetEnergy(9);
    Open();
    Start();
    Stickman* left = mode->LeftFighter();
    Stickman* right = mode->RightFighter();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->teamID, 0);
    EXPECT_EQ(right->teamID, 1);
    EXPECT_EQ(right->Side(), -1.0f);
    EXPECT_EQ(mode->controllerLeft->archer.Get(), left);
    EXPECT_EQ(mode->controllerRight->archer.Get(), right);
    EXPECT_FLOAT_EQ(mode->ingame->playerHealthLeft->width, TwoPlayersIngameUI::HealthBarWidth);
    EXPECT_FLOAT_EQ(mode->ingame->playerManaRight->width, TwoPlayersIngameUI::ManaBarWidth);

    // A hit on the right shows on the right bar only.
    right->TakeDamageFromOtherResources(right->PlayerMaxHealth * 0.5f, left, 0);
    // Half the maximum health leaves half the bar, and it shows at once, without a frame in
    // between.
    EXPECT_FLOAT_EQ(mode->ingame->playerHealthRight->width, TwoPlayersIngameUI::HealthBarWidth * 0.5f);
    EXPECT_FLOAT_EQ(mode->ingame->playerHealthLeft->width, TwoPlayersIngameUI::HealthBarWidth);

    // A fallen fighter comes back at once, and the bars are full again.
    Kill(right, true);
    EXPECT_EQ(mode->leftKill, 1);
    EXPECT_EQ(mode->leftHeadshot, 1);
    ASSERT_NE(mode->RightFighter(), right);
    EXPECT_TRUE(mode->RightFighter()->IsAlive());
    // The controller has to move to the new fighter, or the player would go on steering the fallen
    // one.
    EXPECT_EQ(mode->controllerRight->archer.Get(), mode->RightFighter());
    EXPECT_FLOAT_EQ(mode->ingame->playerHealthRight->width, TwoPlayersIngameUI::HealthBarWidth);
    // The fighters are read from the mode again for each kill, because the one held in `right` has
    // been replaced. The score goes 1-0, 1-1, 2-1, with one headshot for the left.
    Kill(mode->LeftFighter(), false);
    Kill(mode->RightFighter(), false);
    EXPECT_EQ(mode->rightKill, 1);
    EXPECT_EQ(mode->rightHeadshot, 0);
    EXPECT_EQ(mode->leftKill, 2);

    RunTo(9);
    EXPECT_EQ(mode->ingame->timeText->text, "00:9");
    RunTo(0);
    // The clock is at zero already; one more frame takes the mode to the result screen.
    host.Step(1);
    ASSERT_EQ(mode->GameState(), Gameplay_State::PostGame);
    EXPECT_EQ(mode->ingame->timeText->text, "00:0");
    EXPECT_EQ(mode->winSide, 1);
    const TwoPlayersPostGameUI& post = *mode->postgame;
    EXPECT_EQ(post.lbKillLeft->text, "Kills: 2");
    EXPECT_EQ(post.lbHeadShotLeft->text, "Headshots: 1");
    EXPECT_EQ(post.lbKillRight->text, "Kills: 1");
    EXPECT_EQ(post.lbHeadShotRight->text, "Headshots: 0");
    EXPECT_EQ(post.lbResult->text, "Player 1 Wins");
    // The duel pays nothing and costs nothing; only the rate prompt's count moves.
    EXPECT_EQ(PlayerData::Coin(), 77);
    EXPECT_EQ(PlayerData::Diamond(), 5);
    EXPECT_EQ(PlayerData::Energy(), 9);
    EXPECT_EQ(ratePrompts, 1);
    ASSERT_EQ(results.size(), 1u);
    // The whole line is compared, so a change to its wording or field order fails here.
    EXPECT_EQ(results[0], "duel result=left winSide=1 left kills=2 headshots=1 right kills=1 headshots=0 time=60");
}

TEST_F(Duel, AKillInTheLastSecondCountsAndItsReplacementStillComes) {
    Open();
    Start();
    RunTo(1);
    // Half of the last second is used up before the kill, and the 0.6 seconds after it carry the
    // duel past its end.
    host.StepSeconds(0.5f);
    Stickman* left = mode->LeftFighter();
    Kill(left, true);
    EXPECT_EQ(mode->rightKill, 1);
    EXPECT_EQ(mode->rightHeadshot, 1);
    Stickman* replacement = mode->LeftFighter();
    ASSERT_NE(replacement, left);
    host.StepSeconds(0.6f);
    ASSERT_EQ(mode->GameState(), Gameplay_State::PostGame);
    // The end of the duel keeps the replacement in place and does not swap it again.
    EXPECT_EQ(mode->LeftFighter(), replacement);
    EXPECT_EQ(mode->winSide, 2);
    EXPECT_EQ(mode->postgame->lbResult->text, "Player 2 Wins");
    // An arrow still in the air when the whistle went scores nothing.
    Kill(mode->RightFighter(), false);
    // The fighter does fall, as Kill asserts, but neither the score nor the label moves once the
    // result is up.
    EXPECT_EQ(mode->leftKill, 0);
    EXPECT_EQ(mode->postgame->lbKillLeft->text, "Kills: 0");
}

TEST_F(Duel, APauseStopsTheClock) {
    Open();
    Start();
    RunTo(50);
    mode->ingame->PauseGame();
    // Without the pause the clock would have dropped to 47.
    host.StepSeconds(3.0f);
    EXPECT_EQ(mode->playTime, 50);
    EXPECT_TRUE(mode->pausegame->gameObject->ActiveSelf());
    mode->pausegame->Resume();
    // RunTo stopped just as 50 came up, so a little over one second of play makes exactly one
    // tick.
    host.StepSeconds(1.05f);
    EXPECT_EQ(mode->playTime, 49);
}

TEST_F(Duel, TheBattlefieldChoiceWrapsRoundBothWays) {
    Open();
    TwoPlayersPregameUI& pre = *mode->pregame;
    // Three names fix where the list wraps: back from 0 gives 2, and on from 2 gives 0.
    pre.backgrounds = {"world0", "world1", "world2"};
    pre.SetBackground(0);
    pre.PrevWorld();
    EXPECT_EQ(mode->currentWorld, 2);
    EXPECT_EQ(pre.bgImage->spriteName, "world2");
    // The title comes from the game's world list, not from the names set above, so that list needs
    // at least three entries.
    EXPECT_EQ(pre.lbWorldName->text, GameData::instance->worldList[2].name);
    pre.NextWorld();
    EXPECT_EQ(mode->currentWorld, 0);
    pre.NextWorld();
    pre.NextWorld();
    EXPECT_EQ(mode->currentWorld, 2);
    pre.NextWorld();
    EXPECT_EQ(mode->currentWorld, 0);
    EXPECT_EQ(pre.bgImage->spriteName, "world0");
}

TEST_F(Duel, AutoplayFightsOnBothSidesAndPrintsTheResult) {
    Open({.autoplay = true, .aiLevel = 200});
    host.StepSeconds(1.0f);
    ASSERT_EQ(mode->GameState(), Gameplay_State::Ingame) << "the start button was pressed";
    for (Stickman* s : {mode->LeftFighter(), mode->RightFighter()})
        EXPECT_TRUE(s->gameObject->GetComponent<StickmanAI>()->Enabled());
    // With the second already played this makes 62, enough to outlast the sixty-second duel.
    host.StepSeconds(61.0f);
    ASSERT_EQ(mode->GameState(), Gameplay_State::PostGame);
    ASSERT_EQ(results.size(), 1u);
    // Finding the text at position 0 tests for a prefix; who wins is left open, since the computer
    // archers decide it.
    EXPECT_EQ(results[0].rfind("duel result=", 0), 0u) << results[0];
    EXPECT_GT(mode->LeftFighter()->arrows + mode->RightFighter()->arrows, 0);
    EXPECT_FALSE(mode->LeftFighter()->gameObject->GetComponent<StickmanAI>()->Enabled()) << "bows down at the end";
}

}  // namespace
}  // namespace fw
