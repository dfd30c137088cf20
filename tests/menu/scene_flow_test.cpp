// The splash, the loader and the way into the menu: the wait and its skips, the loading panel's
// bar, percentage and tip, and the long-lived objects that carry the flow.
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "data/player_data.h"
#include "engine/core/random.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/game_loader.h"
#include "menu/game_loader_start.h"
#include "menu/out_menu_ui.h"
#include "menu_fixture.h"

namespace fw {
namespace {

using engine::SceneManager;

TEST(GameLoaderTest, BarWidthAndPercentage) {
    struct Case {
        float progress;
        float width;
        const char* text;
    };
    // The full bar is 1585 pixels wide and widths are whole pixels: 0.05 gives 79.25, hence 79.
    // The text has two decimals and at least two digits before the point, so 0.05 reads 05.00%.
    const Case cases[] = {
        {0.0f, 0.0f, "00.00%"},     {0.05f, 79.0f, "05.00%"},
        {0.3f, 476.0f, "30.00%"},   {0.5f, 792.0f, "50.00%"},  // 792.5 goes to the even neighbour
        {0.9f, 1426.0f, "90.00%"},                             // 0.9 in single precision is a hair under: 1426.49...
        {1.0f, 1585.0f, "100.00%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(GameLoader::BarWidth(c.progress), c.width);
        EXPECT_EQ(GameLoader::ProgressText(c.progress), c.text);
    }
    // Halves go to the even neighbour both ways: 0.5 × 1585 and (3 / 1585) × 1585 + 0.5.
    EXPECT_EQ(GameLoader::BarWidth(3.5f / 1585.0f), 4.0f);
    // The pair tells the rounding rules apart. Rounding halves up would give 3 here, and cutting
    // off the fraction would give 3 for the 3.5 above; only rounding to even gives 2 and 4.
    EXPECT_EQ(GameLoader::BarWidth(2.5f / 1585.0f), 2.0f);
}

TEST(GameLoaderTest, TipZeroGoesOnlyToPlayersPastLevelFiveWithLittleSurvival) {
    // A fixed seed makes the draws the same on each run, so the check that both end tips appear
    // cannot fail by chance.
    engine::Random::InitState(11);
    struct Case {
        int levelSurvival;
        bool unlocked05;
        bool alwaysZero;
    };
    // Tip 0 needs both conditions. With the unlock, survival level 4 still gets it and level 5
    // does not; without the unlock, even level 2 does not.
    for (const Case c : {Case{2, true, true}, Case{4, true, true}, Case{2, false, false}, Case{5, true, false},
                         Case{0, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.levelSurvival << " " << c.unlocked05);
        bool sawOne = false, sawLast = false;
        // With a pool of five, the random draw covers tips 1 to 4. Over 400 draws the two ends
        // must both appear, which catches a range that is one short on either side.
        for (int i = 0; i < 400; ++i) {
            const int tip = GameLoader::ChooseTip(5, c.levelSurvival, c.unlocked05);
            // Here the tip is not random at all, so each of the draws must be 0 and the range
            // checks below do not apply.
            if (c.alwaysZero) {
                ASSERT_EQ(tip, 0);
                continue;
            }
            ASSERT_GE(tip, 1);
            ASSERT_LE(tip, 4);
            sawOne |= tip == 1;
            sawLast |= tip == 4;
        }
        if (!c.alwaysZero) {
            EXPECT_TRUE(sawOne && sawLast) << "every other tip is drawn";
        }
    }
}

using SceneFlow = test::MenuFixture;

TEST_F(SceneFlow, TheSplashWaitsEightSecondsThenTheLoaderBringsTheMenu) {
    SceneManager::LoadScene("splash");
    // 7.8 seconds stay just below the eight-second wait and the next 0.3 go just past it, so the
    // limit is pinned from both sides.
    host.StepSeconds(7.8f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "splash");
    ASSERT_TRUE(GameLoaderStart::instance);
    EXPECT_FALSE(GameLoaderStart::instance->WaitOver());
    host.StepSeconds(0.3f);
    EXPECT_TRUE(GameLoaderStart::instance->WaitOver());
    // Enough frames for the splash to hand over to the loader and for the loader to finish
    // bringing in the menu.
    host.Step(12);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "menu");
    ASSERT_TRUE(GameLoader::instance);
    EXPECT_FALSE(GameLoader::instance->Loading());
    EXPECT_FALSE(GameLoader::instance->LoadPanel->ActiveSelf()) << "the panel hides once the menu is in";
    EXPECT_TRUE(GameLoaderStart::instance) << "the splash's flow lives on";
    EXPECT_TRUE(ShopUI::instance);
    EXPECT_NE(Panels(), nullptr);
}

TEST_F(SceneFlow, AClickOnceTheDataIsLoadedSkipsTheWait) {
    SceneManager::LoadScene("splash");
    host.Step(10);
    ASSERT_TRUE(GameLoaderStart::DataReady());
    Tap({960, 540});
    host.Step(12);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "menu");
    // The splash object outlives its scene, so it can still be asked how long it waited. Less than
    // a second shows that the tap, and not the timer, ended the splash.
    EXPECT_LT(GameLoaderStart::instance->Waited(), 1.0f);
}

TEST_F(SceneFlow, WithoutGameDataAClickDoesNotSkip) {
    GameLoaderStart start;
    GameData* data = GameData::instance;
    // A startup error counts as data that is not ready, so the skip is refused. Clearing it makes
    // the same object accept the skip, which shows that the error was the only obstacle.
    data->startupError = "items.json: cannot read";
    EXPECT_FALSE(start.Skip());
    data->startupError.clear();
    EXPECT_TRUE(start.Skip());
}

TEST_F(SceneFlow, TheLoadingPanelShowsTheBarThePercentageAndATip) {
    // This survival level and campaign progress make tip 0 certain, so the label can be compared
    // with an exact text. Both are set before the scene loads, because the tip is already on the
    // label when LoadScene returns.
    PlayerData::SetLevelSurvival(2);
    PlayerData::UpdateCampaignProgress(0, 5, 0);
    SceneManager::LoadScene("loader");
    GameLoader* loader = GameLoader::instance;
    ASSERT_TRUE(loader);
    EXPECT_TRUE(loader->Loading());
    EXPECT_TRUE(loader->LoadPanel->ActiveSelf());
    EXPECT_EQ(loader->lbTip->text, "TIP: " + loader->tipPool[0]);
    host.Step(2);
    // Four frames a load: the bar stands at a third of the way to 0.9 after the first (a hair
    // under 0.3 in single precision, so 475 pixels, not 476).
    EXPECT_EQ(loader->lbLoad->text, "30.00%");
    EXPECT_EQ(loader->sprLoad->width, 475.0f);
    host.Step(8);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "menu");
    EXPECT_FALSE(loader->Loading());
    EXPECT_EQ(loader->lbLoad->text, "100.00%");
}

TEST_F(SceneFlow, TheLoaderIsOneAndCarriesMatchesInAndOut) {
    SceneManager::LoadScene("loader");
    host.Step(10);
    GameLoader* first = GameLoader::instance;
    // The pointer kept from the first visit must still be the instance after the second.
    SceneManager::LoadScene("loader");  // entering its scene again makes no second loader
    host.Step(10);
    EXPECT_EQ(GameLoader::instance, first);
    // Comparing the instance alone would miss a duplicate that exists without being registered, so
    // the loader components in the whole world are counted. Each comparison adds 1 or 0.
    int loaders = 0;
    for (engine::GameObject* obj : engine::World::Objects()) loaders += obj->GetComponent<GameLoader>() != nullptr;
    EXPECT_EQ(loaders, 1);

    PlayerData::SetEnergy(10);
    // From here on the same loader object is used for both directions, into a match and back to
    // the menu. Loading is already true when each call returns, before any frame has run.
    ASSERT_TRUE(GameData::instance->LoadGame(0, 0, 0));
    EXPECT_TRUE(first->Loading()) << "LoadGame goes through the loading panel";
    host.Step(8);
    EXPECT_EQ(campaignBuilds, 1);
    GameData::instance->LoadMenu();
    EXPECT_TRUE(first->Loading());
    host.Step(8);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "menu");
}

}  // namespace
}  // namespace fw
