// The menu scene as a player meets it: arrival, the back key, the settings and the click sound.
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "data/player_data.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "menu/armory_ui.h"
#include "menu/campaign_ui.h"
#include "menu/hidden_starter_panel.h"
#include "menu/out_menu_ui.h"
#include "menu/setting_ui.h"
#include "menu_fixture.h"

namespace fw {
namespace {

using MenuScreens = test::MenuFixture;

// Loads the real menu scene through the fixture, acts by key presses, taps or direct calls to the
// screens' handlers, and then checks which panel is current and what was stored. GameData and
// PlayerData carry state from one menu load to the next, which is how a finished match tells the
// next arrival where to go. The scene's own objects are looked up again with Panels() or Find()
// after a reload, since pointers from the earlier load belong to the earlier menu.
TEST_F(MenuScreens, AFirstArrivalShowsTheFrontScreenAndOffersThePromotionsOnce) {
    OpenMenu();
    PanelsController* panels = Panels();
    ASSERT_TRUE(panels);
    EXPECT_EQ(panels->Current(), PanelsController::FrontScreen);
    EXPECT_TRUE(ShopUI::instance->CurrencyGroup->ActiveSelf());
    // The offer is marked as made, so a later arrival with nothing else pending stays on the front
    // screen.
    EXPECT_TRUE(GameData::instance->promotionShow);
    // Coming back from a match: the flags are read once and cleared.
    GameData::instance->fromGameplay = true;
    // Set before the load because the arrival reads it while the menu starts.
    GameData::instance->toArmory = true;
    OpenMenu();
    EXPECT_EQ(Panels()->Current(), PanelsController::Armory);
    EXPECT_FALSE(Find<ArmoryUI>()->InCraftMode()) << "on the loadout";
    EXPECT_FALSE(GameData::instance->fromGameplay);
    EXPECT_FALSE(GameData::instance->toArmory);
    // A third arrival with no new request shows that clearing the flag really changes where the
    // menu opens.
    OpenMenu();
    EXPECT_EQ(Panels()->Current(), PanelsController::FrontScreen) << "asked for once only";
}

TEST_F(MenuScreens, TheArmoryOpensOnItsTwoViewsAndEscGoesBackOnce) {
    OpenMenu();
    PanelsController* panels = Panels();
    OutMenuUI* front = Find<OutMenuUI>();
    ArmoryUI* armory = Find<ArmoryUI>();
    ASSERT_TRUE(front && armory && front->armoryButton && front->craftButton);
    // Crafting and the loadout share the Armory panel, so Current() cannot tell them apart;
    // InCraftMode() does.
    front->ShowCraft();
    host.Step(2);
    EXPECT_EQ(panels->Current(), PanelsController::Armory);
    EXPECT_TRUE(armory->InCraftMode());
    // Press runs one frame with the key down and one with it up. The armory and the panel
    // controller must not both act on that single press, or the quit question would appear as
    // well.
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(panels->Current(), PanelsController::FrontScreen);
    EXPECT_FALSE(armory->IsOpen());
    EXPECT_FALSE(panels->quitDialog->ActiveSelf()) << "one press goes back one screen, not on to Quit?";
    // Opened again after the crafting view, so the armory must not remember the last mode.
    front->ShowArmory();
    host.Step(2);
    EXPECT_FALSE(armory->InCraftMode());
    // This is the code SDL reports for Android's back button; it has to behave like Escape.
    Press(SDL_SCANCODE_AC_BACK);
    EXPECT_EQ(panels->Current(), PanelsController::FrontScreen);
    EXPECT_FALSE(panels->quitDialog->ActiveSelf());
}

TEST_F(MenuScreens, TheArmoryBadgeShowsNewItemsUntilTheArmoryListsThem) {
    OpenMenu();
    OutMenuUI* front = Find<OutMenuUI>();
    ASSERT_TRUE(front->ArmoryIconAlert);
    // Levels the seen count with the inventory, so the badge starts off whatever the fresh save
    // holds.
    PlayerData::SetLastSeenArmoryCount(InventorySystem::GetInventorySize());
    front->RefreshBadges();
    EXPECT_FALSE(front->ArmoryIconAlert->ActiveSelf());
    InventorySystem::AddItem(ItemType::Bow, 3, 0);  // a chest's prize, say
    front->CheckArmory();
    EXPECT_TRUE(front->ArmoryIconAlert->ActiveSelf());
    front->ShowArmory();
    host.StepSeconds(1.0f);  // the armory lists the items
    // No badge method is called here: showing the front screen has to refresh them by itself.
    Panels()->ShowOutMenu();
    EXPECT_FALSE(front->ArmoryIconAlert->ActiveSelf()) << "seen: refreshed as the front screen shows";
}

TEST_F(MenuScreens, BackFromACampaignMatchReopensTheMap) {
    // fromGameplay is left alone, so this flag is enough to reopen the map.
    GameData::instance->toCampaign = true;
    OpenMenu();
    EXPECT_EQ(Panels()->Current(), PanelsController::CampaignMap);
    EXPECT_FALSE(GameData::instance->toCampaign);
}

TEST_F(MenuScreens, TheBackKeyClosesTheTopThingThenAsksQuit) {
    OpenMenu();
    PanelsController* panels = Panels();
    panels->ShowPanel(PanelsController::Settings);
    // The dialog lies over the settings panel, which gives the back key two layers to close in
    // order. The four presses then close the dialog, close the settings, open the quit question
    // and close it again.
    ShopUI::instance->OpenShopEnergy([] {});
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(ShopUI::instance->DialogOpen()) << "first the dialog on top";
    EXPECT_EQ(panels->Current(), PanelsController::Settings);
    Press(SDL_SCANCODE_AC_BACK);
    EXPECT_EQ(panels->Current(), PanelsController::FrontScreen) << "then back one screen";
    EXPECT_FALSE(panels->quitDialog->ActiveSelf());
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(panels->quitDialog->ActiveSelf()) << "on the front screen: Quit?";
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(panels->quitDialog->ActiveSelf()) << "and again: stay";
    EXPECT_EQ(panels->Current(), PanelsController::FrontScreen);
}

TEST_F(MenuScreens, SettingsStepAndAreSavedAtOnce) {
    OpenMenu();
    Panels()->ShowPanel(PanelsController::Settings);
    SettingUI* settings = Find<SettingUI>();
    ASSERT_TRUE(settings);
    // The bracketed part belongs to the label's text, so it is compared too.
    EXPECT_EQ(settings->lbSound->text, "Sound: [3EBF00FF]ON");
    EXPECT_EQ(settings->lbMusic->text, "Music: [3EBF00FF]ON");
    EXPECT_EQ(settings->lbBlood->text, "Blood: HIGH");
    EXPECT_EQ(settings->lbLanguage->text, "Language: [00DCF0FF]EN");
    EXPECT_FALSE(settings->gdprBtn->ActiveSelf()) << "no consent service asks for it here";
    EXPECT_FALSE(settings->restoreBtn->ActiveSelf()) << "nothing to restore without a store";

    std::vector<bool> music;
    // The listener holds a reference to the local vector, so it has to be removed before the test
    // returns.
    const engine::ListenerId id = PlayerData::OnMusicChange.Add([&music](bool on) { music.push_back(on); });
    settings->Sound();
    settings->Music();
    EXPECT_EQ(settings->lbSound->text, "Sound: [BF0000FF]OFF");
    EXPECT_EQ(settings->lbMusic->text, "Music: [BF0000FF]OFF");
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("Sound", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("Music", -1), 0);
    settings->Music();
    // Only the two Music() calls are recorded; switching the sound did not notify this listener.
    EXPECT_EQ(music, (std::vector<bool>{false, true}));
    PlayerData::OnMusicChange.Remove(id);

    std::vector<std::string> blood;
    // Starting at HIGH, four presses wrap round once and end on LOW, stored as 0.
    for (int i = 0; i < 4; ++i) {
        settings->Blood();
        blood.push_back(settings->lbBlood->text);
    }
    EXPECT_EQ(blood, (std::vector<std::string>{"Blood: LOW", "Blood: MEDIUM", "Blood: HIGH", "Blood: LOW"}));
    EXPECT_EQ(engine::Prefs::GetInt("Blood", -1), 0);
    PlayerData::SetBlood(9);  // a value from elsewhere starts the cycle again
    EXPECT_EQ(SettingUI::NextBlood(PlayerData::Blood()), 0);
    // A value below the range is shown as the lowest level.
    EXPECT_EQ(SettingUI::BloodText(-3), "Blood: LOW");
    settings->Close();
    EXPECT_EQ(Panels()->Current(), PanelsController::FrontScreen);
}

TEST_F(MenuScreens, EveryButtonClicksWhenSoundIsOn) {
    InstallInterfaceSounds();
    OpenMenu();
    std::vector<int> clicks;
    GameData::instance->SourceButtonClick.OnPlayOneShot.Add([&clicks](int clip) { clicks.push_back(clip); });
    // The settings gear, bottom right of the front screen.
    Tap({1660, 985});
    EXPECT_EQ(Panels()->Current(), PanelsController::Settings);
    // A tap spans two frames, down and up, yet it must click once.
    EXPECT_EQ(clicks, std::vector<int>{0});
    PlayerData::SetSound(0);
    Tap({1390, 170});  // the settings' close button
    // The panel did close, so the second tap reached its button and the missing click is due to
    // the sound setting.
    EXPECT_EQ(Panels()->Current(), PanelsController::FrontScreen);
    EXPECT_EQ(clicks.size(), 1u) << "silent with the sound off";
}

TEST_F(MenuScreens, ThePressedButtonLooksPressed) {
    OpenMenu();
    // The middle of the campaign button, the column's first.
    const engine::Vec2 campaign{1400.0f, OutMenuUI::ModeColumnTop + OutMenuUI::ModeButtonHeight * 0.5f};
    // Tap would release straight away; the press is injected by hand so the button can be examined
    // while held.
    engine::Input::Inject(
        {0, engine::PointerPhase::Down, engine::UIInput::LayoutToWindow(campaign, engine::App::OutputSize())});
    host.Step();
    // Pointer 0 is the one injected above. The cast gives null if nothing, or something other than
    // a button, has captured it.
    auto* pressed = dynamic_cast<engine::Button*>(engine::UIInput::CapturedBy(0));
    ASSERT_TRUE(pressed) << "the campaign button takes the pointer";
    EXPECT_TRUE(pressed->Pressed());
    EXPECT_LT(pressed->DisplayScale(), 1.0f);
    engine::Input::Inject(
        {0, engine::PointerPhase::Up, engine::UIInput::LayoutToWindow(campaign, engine::App::OutputSize())});
    host.Step();
    // The map opens once the pointer is released over the button.
    EXPECT_EQ(Panels()->Current(), PanelsController::CampaignMap);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

TEST_F(MenuScreens, TheStarterPanelHolderIsOneAndHidesItsPanel) {
    OpenMenu(0.2f);
    ASSERT_TRUE(HiddenStarterPanel::instance);
    HiddenStarterPanel* first = HiddenStarterPanel::instance;
    OpenMenu(0.2f);  // the menu again: its copy goes, the first stays
    EXPECT_EQ(HiddenStarterPanel::instance, first);
    int holders = 0;
    // An object being destroyed can still be in the world's list, so the second menu's copy is
    // left out of the count.
    for (engine::GameObject* obj : engine::World::Objects())
        holders += obj->GetComponent<HiddenStarterPanel>() != nullptr && !obj->Destroying();
    EXPECT_EQ(holders, 1);
    engine::GameObject* panel = engine::GameObject::Create("StarterPack");
    first->panelStarter = panel;
    // The holder acts on whatever panel it has been given, so a bare object is enough here.
    first->HiddenStarter();
    EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
}  // namespace fw
