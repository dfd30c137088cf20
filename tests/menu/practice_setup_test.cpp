// The practice range from the menu: the chooser of any item at any level, the range wearing
// what was chosen, paying nothing, saving nothing, and its pause screen.
#include <SDL_events.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "combat/bow.h"
#include "combat/player_controller.h"
#include "data/player_data.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/widget.h"
#include "menu/practice_setup_ui.h"
#include "menu_fixture.h"
#include "modes/match_pause_screen.h"

namespace fw {
namespace {

// gtest builds a new fixture object for each test, so each one gets its own menu host and starts
// from a physics world that was just reset. Tests then reach the range by two ways: through the
// chooser, or by loading the practice scene directly.
class PracticeFromMenu : public test::MenuFixture {
protected:
    // The physics world is shared static state. Resetting it in the constructor clears it before
    // any practice scene is loaded, so bodies from an earlier test cannot touch this one.
    PracticeFromMenu() { engine::PhysicsWorld::Reset(); }
    // The menu has to be open before a panel is asked for, and the chooser is looked up last, once
    // its panel is the shown one.
    PracticeSetupUI* OpenSetup() {
        OpenMenu(0.5f);
        Panels()->ShowPanel(PanelsController::PracticeSetup);
        return Find<PracticeSetupUI>();
    }
};

TEST_F(PracticeFromMenu, TheChooserOffersTheWholeCatalogueAtAnyLevel) {
    PracticeSetupUI* setup = OpenSetup();
    ASSERT_TRUE(setup);
    // It opens on the equipped starting items.
    EXPECT_EQ(setup->index, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(setup->level, (std::array<int, 3>{0, 0, 0}));
    // The test later rests on bow index 2 and reads bowStorage[2], so the storage must hold at
    // least three bows. A smaller one stops the test here.
    const int bows = PracticeSetupUI::StorageSize(PracticeSetupUI::Bow);
    ASSERT_GT(bows, 2);
    setup->StepItem(PracticeSetupUI::Bow, -1);
    EXPECT_EQ(setup->index[PracticeSetupUI::Bow], bows - 1) << "stepping wraps round";
    // The bow stands on the last index, so +1 wraps to 0 and +2 then reaches 2. A step may be
    // larger than one.
    setup->StepItem(PracticeSetupUI::Bow, 1);
    setup->StepItem(PracticeSetupUI::Bow, 2);
    EXPECT_EQ(setup->index[PracticeSetupUI::Bow], 2);
    // Levels clamp where items wrap: 80 steps up stop at MaxItemLevel, and a step down from 0
    // stays at 0. The AI level below clamps the same way.
    for (int i = 0; i < 80; ++i) setup->StepLevel(PracticeSetupUI::Outfit, 1);
    EXPECT_EQ(setup->level[PracticeSetupUI::Outfit], PracticeSetupUI::MaxItemLevel);
    setup->StepLevel(PracticeSetupUI::Jewel, -1);
    EXPECT_EQ(setup->level[PracticeSetupUI::Jewel], 0);
    for (int i = 0; i < 100; ++i) setup->StepAI(1);
    EXPECT_EQ(setup->aiLevel, PracticeSetupUI::MaxAILevel);

    // Settings turns chooser positions into what the range needs: bow index 2 becomes the ID of
    // that storage row, while levels pass through as numbers.
    const PracticeSettings s = setup->Settings();
    ASSERT_TRUE(s.loadout);
    EXPECT_EQ(s.loadout->bowID, GameData::instance->bowStorage[2].ID);
    EXPECT_EQ(s.loadout->outfitLevel, PracticeSetupUI::MaxItemLevel);
    EXPECT_EQ(s.aiLevel, PracticeSetupUI::MaxAILevel);
    // Going back to the equipped items must undo both kinds of choice: the bow index falls from 2
    // to 0 and the outfit level from its maximum to 0.
    setup->UseEquipped();
    EXPECT_EQ(setup->index[PracticeSetupUI::Bow], 0);
    EXPECT_EQ(setup->level[PracticeSetupUI::Outfit], 0);
}

TEST_F(PracticeFromMenu, TheRangeWearsTheChoiceAndChangesNoSave) {
    PracticeSetupUI* setup = OpenSetup();
    const int outfits = PracticeSetupUI::StorageSize(PracticeSetupUI::Outfit);
    setup->StepItem(PracticeSetupUI::Outfit, outfits - 1);  // the last outfit: not owned
    setup->StepItem(PracticeSetupUI::Bow, 3);
    for (int i = 0; i < 9; ++i) setup->StepLevel(PracticeSetupUI::Bow, 1);
    // Taken before the scene changes, so the IDs found on the player later can be compared with
    // what was chosen here.
    const PracticeSettings chosen = setup->Settings();
    PlayerData::SetCoin(123);
    PlayerData::SetManaPotion(0);
    // Inventory and campaign progress are copied before the match. Together with the 123 coins and
    // zero potions they are the state that must come out unchanged.
    const auto inventory = InventorySystem::PlayerInventory();
    const auto progress = PlayerData::UnlockedCampaign();

    setup->StartPractice();
    host.Step(10);
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "practice");
    PracticeGame* game = Find<PracticeGame>();
    ASSERT_TRUE(game && game->player);
    Stickman* player = game->player.Get();
    EXPECT_EQ(player->ID, chosen.loadout->outfitID);
    ASSERT_TRUE(player->holdingWeapon);
    EXPECT_EQ(player->holdingWeapon->ID, chosen.loadout->bowID);
    EXPECT_EQ(player->holdingWeapon->Level, 9);

    // The potion is free here: no potions, 123 coins, and still it fills the mana.
    player->PlayerCurrentMana = 1.0f;
    engine::GameObject* potion = engine::GameObject::Find("ManaPotion");
    ASSERT_TRUE(potion);
    Tap(potion->GetComponent<engine::Widget>()->LayoutRect().Center());
    EXPECT_FLOAT_EQ(player->PlayerCurrentMana, player->PlayerMaxMana);
    // Twenty seconds give time for shots, kills and deaths that a normal match might record.
    // Without proof that a fight took place, the unchanged counters below would show nothing.
    host.StepSeconds(20.0f);
    ASSERT_TRUE(game->opponent);
    EXPECT_GT(game->opponent->arrows + game->opponentsDefeated + game->playerDeaths, 0) << "a fight went on";
    EXPECT_EQ(PlayerData::Coin(), 123);
    EXPECT_EQ(PlayerData::ManaPotion(), 0);
    EXPECT_EQ(PlayerData::PlayCount(), 0);
    EXPECT_EQ(PlayerData::PlayerTotalKills(), 0);
    EXPECT_EQ(PlayerData::Energy(), 60);
    EXPECT_EQ(InventorySystem::PlayerInventory(), inventory);
    EXPECT_EQ(PlayerData::UnlockedCampaign(), progress);
}

TEST_F(PracticeFromMenu, EscOrPPausesWithAScreenAndFocusLossPausesToo) {
    // The settings are handed over before the scene is loaded, because the practice scene picks
    // them up from there. Only the AI level is named; the other fields keep their defaults.
    SetNextPracticeSettings({.aiLevel = 0});
    engine::SceneManager::LoadScene("practice");
    host.Step(5);
    MatchPauseScreen* pause = Find<MatchPauseScreen>();
    PracticeGame* game = Find<PracticeGame>();
    ASSERT_TRUE(pause && game);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(pause->Showing());
    EXPECT_EQ(game->GameState(), Gameplay_State::Pause);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    Press(SDL_SCANCODE_P);
    EXPECT_FALSE(pause->Showing());
    EXPECT_EQ(game->GameState(), Gameplay_State::Ingame);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    // The event is zeroed first so that unused fields hold no garbage. SDL copies it into its
    // queue, so the local can be copied and reused for the return of focus.
    SDL_Event away{};
    away.type = SDL_WINDOWEVENT;
    away.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&away);
    host.Step(3);
    SDL_Event back = away;
    back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&back);
    host.Step(3);
    // Regaining focus must not resume by itself, so both the screen and the paused state are
    // checked after the second event.
    EXPECT_TRUE(pause->Showing()) << "back from elsewhere, the match waits on its pause screen";
    EXPECT_EQ(game->GameState(), Gameplay_State::Pause);

    // Leaving happens while time is still stopped by the pause. This makes the time scale check
    // below meaningful, since a menu entered with scale 0 would stand still.
    pause->Leave();
    host.Step(10);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "menu");
    ASSERT_TRUE(Panels());
    EXPECT_EQ(Panels()->Current(), PanelsController::FrontScreen);
    EXPECT_EQ(engine::Time::timeScale, 1.0f) << "the menu runs again";
}

}  // namespace
}  // namespace fw
