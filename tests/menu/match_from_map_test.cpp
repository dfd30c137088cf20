// From the map into a campaign level and back: the level tile starts the real campaign scene,
// Esc and P pause it on its own pause screen, focus loss pauses it, and the back key leaves the
// pregame for the map.
#include <SDL_events.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "data/player_data.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "menu/campaign_ui.h"
#include "menu/grid_level_item.h"
#include "menu/level_item.h"
#include "menu_fixture.h"
#include "modes/campaign_scene.h"
#include "modes/campaign_screens.h"

namespace fw {
namespace {

// Runs the real menu and the real campaign scene together, so the tests cross the scene change in
// both directions.
class MatchFromMap : public test::MenuFixture {
protected:
    MatchFromMap() {
        engine::PhysicsWorld::Reset();
        engine::Random::InitState(5);
        // Registered under the name the level tile loads, so a click builds the real match.
        engine::SceneManager::Register("gameplay-campaign", BuildCampaignSceneFromOptions);
    }
    // Opens the map and clicks a tile of the first world; the level counts from zero. The ten
    // frames let the scene change finish, and the result is null if no campaign mode came up, so
    // callers assert it first.
    CampaignMode* StartLevelFromMap(int level) {
        OpenMenu(0.5f);
        Panels()->ShowPanel(PanelsController::CampaignMap);
        CampaignUI* map = Find<CampaignUI>();
        map->worlds[0]->items[static_cast<std::size_t>(level)]->ClickItem();
        host.Step(10);
        return Find<CampaignMode>();
    }
};

TEST_F(MatchFromMap, ALevelTilePlaysThatLevelAndPausesOnItsOwnScreen) {
    PlayerData::UpdateCampaignProgress(0, 1, 0);
    CampaignMode* mode = StartLevelFromMap(1);
    ASSERT_TRUE(mode);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "gameplay-campaign");
    EXPECT_EQ(PlayerData::LastPlayedCampaign(), 1);
    EXPECT_EQ(PlayerData::Energy(), 57);
    ASSERT_EQ(mode->GameState(), Gameplay_State::Pregame);
    EXPECT_TRUE(ShopUI::instance->CurrencyGroup->ActiveSelf()) << "the header shows before the fight";

    mode->pregame->StartPlayGame();
    host.Step(2);
    ASSERT_EQ(mode->GameState(), Gameplay_State::Ingame);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(mode->GameState(), Gameplay_State::Pause);
    EXPECT_TRUE(mode->pausegame->gameObject->ActiveSelf());
    // Pausing stops scaled time, not just the mode's state.
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    Press(SDL_SCANCODE_P);
    EXPECT_EQ(mode->GameState(), Gameplay_State::Ingame);
    EXPECT_FALSE(mode->pausegame->gameObject->ActiveSelf());

    SDL_Event away{};
    away.type = SDL_WINDOWEVENT;
    away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&away);
    // The loss is handled before the gain is queued. SDL copies a pushed event, so the same
    // variable can be reused.
    host.Step(2);
    away.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&away);
    host.Step(2);
    // Regaining focus must not resume the fight by itself.
    EXPECT_EQ(mode->GameState(), Gameplay_State::Pause) << "it waits paused for the player's return";
}

// Before the fight Escape leaves the match instead of pausing it, and the menu must open on the
// map, not on its front screen.
TEST_F(MatchFromMap, TheBackKeyInThePregameGoesBackToTheMap) {
    CampaignMode* mode = StartLevelFromMap(0);
    ASSERT_TRUE(mode);
    ASSERT_EQ(mode->GameState(), Gameplay_State::Pregame);
    Press(SDL_SCANCODE_ESCAPE);
    host.Step(10);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "menu");
    ASSERT_TRUE(Panels());
    EXPECT_EQ(Panels()->Current(), PanelsController::CampaignMap);
}

}  // namespace
}  // namespace fw
