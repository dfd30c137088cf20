/*
 * Runs the armory screen as a player would: injected fingers, keys and mouse events go in, frames
 * are stepped, and the labels, the saved data and the inventory are read back. The fixture loads
 * the catalogue first, because items, prices and the preview are all built from it. Most tests
 * fill the inventory, open the screen, tap tiles and then compare both what is shown and what is
 * stored. Input, the inventory and the two callbacks for events and coins are global, so the
 * fixture resets the input and clears the callbacks around each test. The forge's chance rules and
 * the analytics route are checked without the fixture.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "combat/stickman.h"
#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/keyboard_focus.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "engine/ui/ui_input.h"
#include "menu/analytics_events.h"
#include "menu/armory_item_stats_ui.h"
#include "menu/armory_slot.h"
#include "menu/armory_ui.h"
#include "menu/craft_congrats_ui.h"
#include "menu/ui_build.h"
#include "services/fake_platform.h"
#include "services/services_startup.h"
#include "support/log_capture.h"
#include "support/test_host.h"

using namespace fw;
using engine::GameObject;
using engine::Input;
using engine::PointerPhase;
using engine::UIInput;
using engine::Vec2;

namespace {

// Layout pixels to pixels of the test's window.
Vec2 Win(Vec2 layout) { return UIInput::LayoutToWindow(layout, engine::App::OutputSize()); }

// Catalogue ids by rank (assets/items.json): bows 0-2 rank 1, 3-6 rank 2, 7-11 rank 3,
// 17-20 rank 5; jewels 14-17 rank 5; outfits 0-2 rank 1.
constexpr int kRank2Bows[] = {3, 4, 5, 6};

// GoogleTest builds a new fixture for every test, so the recorded events and panels start empty
// each time.
class ArmoryTest : public ::testing::Test {
protected:
    // The assertions on GameData stop a test whose catalogue did not load; otherwise the failure
    // would show up later as odd ranks or prices.
    void SetUp() override {
        Input::Reset();
        UIInput::Reset();
        GameObject::Create("GameData")->AddComponent<GameData>();
        ASSERT_NE(GameData::instance, nullptr);
        ASSERT_EQ(GameData::instance->startupError, "");
        // The lambda holds this fixture's address, so it must not stay installed after the test;
        // TearDown clears it.
        analyticsEventSink = [this](std::string_view name) { events.emplace_back(name); };
        ArmoryItemStatsUI::checkEnoughCoin = nullptr;
    }
    // Runs while the host member is still alive, since members are destroyed only after TearDown
    // returns.
    void TearDown() override {
        analyticsEventSink = nullptr;
        ArmoryItemStatsUI::checkEnoughCoin = nullptr;
        Input::Reset();
        UIInput::Reset();
    }

    // Items to be listed should be added before this call; a test that adds one later has to call
    // RebuildGrid itself. The controller only records the panel numbers it is asked for, so
    // leaving the armory changes no screen here.
    void Open(ArmoryTab tab = ArmoryTab::Armory) {
        armory = ArmoryUI::Create();
        armory->controller = [this](int panel) { panels.push_back(panel); };
        armory->Open(tab);
        host.Step(2);
    }
    // A function that returns a value cannot use ASSERT, so a refused item is reported with EXPECT
    // and a default item is returned instead of reading an empty optional.
    InventoryItem Add(ItemType type, int id, int level = 0) {
        auto item = InventorySystem::AddItem(type, id, level);
        EXPECT_TRUE(item.has_value());
        return item.value_or(InventoryItem{});
    }
    // A finger down and up on the widget's centre, a frame each.
    void Tap(const engine::Widget* w) {
        // The assertion leaves Tap only, not the calling test, so the test runs on after a missing
        // widget has been reported.
        ASSERT_NE(w, nullptr);
        // The point is taken once, before the press: the widget may move or be destroyed during
        // the first frame, and the finger must come up where it went down.
        const Vec2 at = Win(w->LayoutRect().Center());
        Input::Inject({1, PointerPhase::Down, at});
        host.Step();
        Input::Inject({1, PointerPhase::Up, at});
        host.Step();
    }
    // Down and up fall into separate frames, so each is seen on its own; one call is one complete
    // key stroke.
    void Press(SDL_Scancode key) {
        Input::InjectKeyDown(key);
        host.Step();
        Input::InjectKeyUp(key);
        host.Step();
    }
    // The grid's tiles by unique id, in grid order.
    std::vector<int> GridIds() const {
        std::vector<int> ids;
        // Handles that hold no tile are skipped, so the result lists just the tiles that exist.
        for (const auto& s : armory->ItemSlots)
            if (s) ids.push_back(s->item.uniqueID);
        return ids;
    }
    // Null means the item is not in the grid, which is also the case for an equipped one. Tests
    // ask again after every change instead of keeping the pointer, because a rebuilt grid may have
    // other tiles.
    ArmorySlot* GridTile(int uniqueID) const {
        for (const auto& s : armory->ItemSlots)
            if (s && s->item.uniqueID == uniqueID) return s.Get();
        return nullptr;
    }
    ArmoryItemStatsUI& Stats() const { return *armory->statPanel; }
    // The craft tiles exist even when unused, so an input counts only while its tile is active.
    // The ids come in tile order.
    std::vector<int> InputIds() const {
        std::vector<int> ids;
        for (const auto& s : armory->CraftSlots)
            if (s && s->gameObject->ActiveSelf()) ids.push_back(s->item.uniqueID);
        return ids;
    }
    // A missing child or one without a button gives null, which Tap then reports as a failure.
    engine::Button* Child(const char* name) const {
        engine::Transform* t = armory->transform->Find(name);
        return t ? t->gameObject->GetComponent<engine::Button>() : nullptr;
    }

    // Declared first and therefore destroyed last, after the members that tests fill while it
    // runs.
    fw::test::TestHost host;
    // Null until Open has run; the fixture does not delete it.
    ArmoryUI* armory = nullptr;
    // Names of the analytics events in the order they were sent.
    std::vector<std::string> events;
    // Panel numbers passed to the controller, in order; empty means the armory never asked to
    // leave.
    std::vector<int> panels;
};

// --- the grid and the badge ------------------------------------------------------------------------

TEST_F(ArmoryTest, WithOnlyTheStartingItemsTheGridIsEmptyAndTheEquippedTilesHidden) {
    // The three starting items are in the inventory but get no tile, neither in the grid nor in
    // the loadout.
    Open();
    EXPECT_TRUE(armory->ItemSlots.empty());
    EXPECT_TRUE(armory->lbEmpty->gameObject->ActiveSelf());
    for (const auto* tile : {&armory->stickSlot, &armory->bowSlot, &armory->jewelSlot})
        EXPECT_FALSE((*tile)->gameObject->ActiveSelf());
    EXPECT_EQ(armory->lbNamePanel->text, "Armory");
    EXPECT_EQ(armory->lbTip->text, "Tap item to check its stats");
    EXPECT_EQ(armory->lbCraft->text, "Craft");
    // The preview wears the starting loadout: 100 base health and the pebble's 10.
    ASSERT_TRUE(armory->dummyStickman);
    EXPECT_EQ(armory->lbHP->text, "110");

    // The badge: shown once the inventory outgrows what the armory last listed.
    EXPECT_EQ(PlayerData::LastSeenArmoryCount(), 3);
    // Opening has stored the count of 3, so nothing is new. The added bow makes it 4 against the
    // stored 3 and the badge shows, until the rebuild lists the bow and stores the new count.
    EXPECT_FALSE(CheckArmory());
    Add(ItemType::Bow, 7);
    EXPECT_TRUE(CheckArmory());
    armory->RebuildGrid();
    host.Step(2);
    EXPECT_FALSE(CheckArmory());
    // The three starting items come before it, so the first added item has unique id 3.
    EXPECT_EQ(GridIds(), std::vector<int>{3});
    EXPECT_FALSE(armory->lbEmpty->gameObject->ActiveSelf());
}

TEST_F(ArmoryTest, TilesShowTheirKindsIconRankAndLevel) {
    const InventoryItem bow = Add(ItemType::Bow, 17, 4);    // rank 5
    const InventoryItem outfit = Add(ItemType::Outfit, 3);  // rank 2
    const InventoryItem jewel = Add(ItemType::Jewel, 6);    // rank 3
    Open();
    // Levels are stored from 0 and shown from 1: the bow stored at level 4 reads "Level 5", an
    // item added without a level reads "Level 1".
    struct Case {
        InventoryItem item;
        const char* icon;
        const char* frame;
        int stars;
        const char* level;
    };
    for (const Case& c : {Case{bow, "bow17", "ui_armory_slot_yellow", 5, "Level 5"},
                          Case{outfit, "char3", "ui_armory_slot_green", 2, "Level 1"},
                          Case{jewel, "6_item", "ui_armory_slot_blue", 3, "Level 1"}}) {
        SCOPED_TRACE(c.icon);
        ArmorySlot* tile = GridTile(c.item.uniqueID);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->sprBG->spriteName, c.frame);
        int shownIcons = 0;
        // Each tile carries an icon for all three kinds; only the one for its own kind may be
        // active, hence the count besides the name.
        for (engine::Sprite* icon : {tile->sprIconChar.Get(), tile->sprIconBow.Get(), tile->sprIconJewel.Get()}) {
            if (!icon->gameObject->ActiveSelf()) continue;
            ++shownIcons;
            EXPECT_EQ(icon->spriteName, c.icon);
        }
        EXPECT_EQ(shownIcons, 1);
        int stars = 0;
        for (const auto& s : tile->starObject) stars += s->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(stars, c.stars);
        EXPECT_EQ(tile->lbLevel->text, c.level);
    }
}

// --- equipping -------------------------------------------------------------------------------------

TEST_F(ArmoryTest, EquippingMovesTheTileToTheLoadoutAndUnequippingBringsItBack) {
    const InventoryItem bow = Add(ItemType::Bow, 13);  // Dawnbreaker, damage 40
    const InventoryItem outfit = Add(ItemType::Outfit, 4);
    Open();
    EXPECT_EQ(GridIds(), (std::vector<int>{bow.uniqueID, outfit.uniqueID}));
    const float damageBefore = armory->dummyStickman->PlayerDamage;
    // Kept just to compare addresses; the old preview may be gone by then, so it must not be read
    // through this pointer.
    const Stickman* previewBefore = armory->dummyStickman.Get();

    Tap(GridTile(bow.uniqueID)->sprBG.Get());
    ASSERT_TRUE(Stats().Shown());
    EXPECT_FALSE(Stats().equip);
    EXPECT_EQ(Stats().lbEquip->text, "Equip");
    EXPECT_EQ(Stats().sprEquip->spriteName, "ui_btn_green");
    EXPECT_EQ(Stats().lbName->text, "Dawnbreaker");
    Tap(Stats().sprEquip.Get());
    host.Step(2);

    EXPECT_FALSE(Stats().Shown());
    EXPECT_EQ(PlayerData::UsingBowUniqueID(), bow.uniqueID);
    EXPECT_EQ(GridIds(), std::vector<int>{outfit.uniqueID});
    ASSERT_TRUE(armory->bowSlot->gameObject->ActiveSelf());
    EXPECT_EQ(armory->bowSlot->item.uniqueID, bow.uniqueID);
    // A new preview holds the new bow, and its damage shows it.
    ASSERT_TRUE(armory->dummyStickman);
    EXPECT_NE(armory->dummyStickman.Get(), previewBefore);
    EXPECT_EQ(armory->dummyStickman->HoldingWeaponID(), 13);
    EXPECT_GT(armory->dummyStickman->PlayerDamage, damageBefore);
    // The label drops the fraction of the damage, as the cast does; it does not round.
    EXPECT_EQ(armory->lbDMG->text, std::to_string(static_cast<int>(armory->dummyStickman->PlayerDamage)));

    // The bow tile of the loadout opens the same panel, now to unequip.
    Tap(armory->bowSlot->sprBG.Get());
    ASSERT_TRUE(Stats().Shown());
    EXPECT_TRUE(Stats().equip);
    EXPECT_EQ(Stats().lbEquip->text, "Unequip");
    EXPECT_EQ(Stats().sprEquip->spriteName, "ui_btn_normal");
    Tap(Stats().sprEquip.Get());
    host.Step(2);
    // Unequipping stores unique id 0 and the preview goes back to weapon 0. The loadout tile is
    // hidden again, as it is when only starting items are worn.
    EXPECT_EQ(PlayerData::UsingBowUniqueID(), 0);
    EXPECT_FALSE(armory->bowSlot->gameObject->ActiveSelf());
    EXPECT_EQ(GridIds(), (std::vector<int>{bow.uniqueID, outfit.uniqueID}));
    EXPECT_EQ(armory->dummyStickman->HoldingWeaponID(), 0);
}

TEST_F(ArmoryTest, ThePreviewShowsTheEquippedLevelsAndFullBarsFromFiveThousand) {
    // Health 6000: the outfit's base makes up what the base curve and the pebble leave.
    GameData::instance->MutableOutfit(0, true)->baseHealth = 6000 - 100 - 10;
    // The outfit has to be changed before the screen opens, since the preview takes its health
    // from the catalogue when it is built.
    Open();
    EXPECT_EQ(armory->lbHP->text, "6000");
    EXPECT_EQ(armory->sprHP->width, 405.0f);

    struct Case {
        float value, pixels;
    };
    // The bar is value / 5000 × 405 pixels, held between 0 and 405. 110 gives 8.91 and shows 9, so
    // the result is rounded and not cut; 2500 gives 202.5 and shows 202, so that half goes down to
    // the even number.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{-20.0f, 0.0f}, Case{2500.0f, 202.0f}, Case{5000.0f, 405.0f},
                          Case{6000.0f, 405.0f}, Case{110.0f, 9.0f}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ArmoryUI::BarPixels(c.value), c.pixels);
    }

    // An equipped bow at level 10 counts at level 10, not at the catalogue's level 0.
    const InventoryItem bow = Add(ItemType::Bow, 13, 10);
    PlayerData::SetUsingBowUniqueID(bow.uniqueID);
    // Setting the id directly bypasses the item panel, so the loadout must be told to show itself
    // again before the preview carries the bow.
    armory->ShowLoadOut(true);
    // This comes to about 70.16; if the level were ignored it would be 45, far outside the
    // tolerance.
    const float expected = 5.0f + 40.0f * std::pow(1.05f, 10.0f);  // outfit 5 + bow 40 × 1.05^10
    EXPECT_NEAR(armory->dummyStickman->PlayerDamage, expected, 0.01f);
}

// --- upgrading -------------------------------------------------------------------------------------

TEST_F(ArmoryTest, UpgradingWithExactlyThePriceLeavesNoCoinsAndRaisesTheLevel) {
    const InventoryItem bow = Add(ItemType::Bow, 7);  // rank 3: price 500 at level 0
    Open();
    Tap(GridTile(bow.uniqueID)->sprBG.Get());
    ASSERT_TRUE(Stats().Shown());
    EXPECT_EQ(Stats().lbLevel->text, "Level: 1");
    EXPECT_EQ(Stats().lbPriceUpgrade->text, "500");
    EXPECT_EQ(Stats().lbDamage->text, "+30");
    // Exactly the price, to pin down that the comparison allows equality and that the balance ends
    // at 0.
    PlayerData::SetCoin(500);
    fw::test::LogCapture log;
    Tap(Stats().upgradeButton.Get());
    EXPECT_EQ(PlayerData::Coin(), 0);
    // The log gives the stored level, 1, while the label below gives the shown one, 2.
    EXPECT_TRUE(log.Contains("Upgrade: " + std::to_string(bow.uniqueID) + " to level: 1"));
    // The item is fetched again because the local bow is a copy that still says level 0.
    EXPECT_EQ(InventorySystem::GetInventoryItemByID(bow.uniqueID)->level, 1);
    EXPECT_EQ(Stats().lbLevel->text, "Level: 2");
    // The next price is 5% higher: 500 × 1.05 = 525.
    EXPECT_EQ(Stats().lbPriceUpgrade->text, "525");
    EXPECT_EQ(Stats().lbDamage->text, "+31");  // 30 × 1.05 is 31.499999 in single precision
    EXPECT_EQ(armory->lbCoins->text, "0");

    // Closing lists the tile at its new level.
    Tap(Stats().closeButton.Get());
    host.Step(2);
    EXPECT_EQ(GridTile(bow.uniqueID)->lbLevel->text, "Level 2");
}

TEST_F(ArmoryTest, UpgradesAreRefusedWithoutTheCoinsAndAtTheHighestLevel) {
    const InventoryItem bow = Add(ItemType::Bow, 7);
    const InventoryItem top = Add(ItemType::Jewel, 3, ArmoryItemStatsUI::MaxUpgradeLevel);
    Open();
    Tap(GridTile(bow.uniqueID)->sprBG.Get());
    // One coin short of the price of 500, the closest case that must be refused.
    PlayerData::SetCoin(499);
    Tap(Stats().upgradeButton.Get());
    EXPECT_EQ(PlayerData::Coin(), 499);
    EXPECT_EQ(InventorySystem::GetInventoryItemByID(bow.uniqueID)->level, 0);
    EXPECT_NE(Stats().lbNotice->text.find("Not enough coins"), std::string::npos);

    // The shop's check decides when it is there (and flashes its own counter).
    std::vector<std::int64_t> asked;
    // With this callback set, its answer replaces the armory's own comparison: 5000 coins would be
    // enough, yet false stops the upgrade and nothing is spent.
    ArmoryItemStatsUI::checkEnoughCoin = [&](std::int64_t price) {
        asked.push_back(price);
        return false;
    };
    PlayerData::SetCoin(5000);
    Tap(Stats().upgradeButton.Get());
    EXPECT_EQ(asked, std::vector<std::int64_t>{500});
    EXPECT_EQ(PlayerData::Coin(), 5000);
    // The lambda refers to the local list, so it is removed here; the last part also needs the
    // armory's own check back.
    ArmoryItemStatsUI::checkEnoughCoin = nullptr;
    Tap(Stats().closeButton.Get());
    host.Step(2);

    Tap(GridTile(top.uniqueID)->sprBG.Get());
    EXPECT_EQ(Stats().lbPriceUpgrade->text, "Max");
    // More than enough coins, so the refusal can only come from the level.
    PlayerData::SetCoin(1'000'000);
    Tap(Stats().upgradeButton.Get());
    EXPECT_EQ(PlayerData::Coin(), 1'000'000);
    EXPECT_EQ(InventorySystem::GetInventoryItemByID(top.uniqueID)->level, ArmoryItemStatsUI::MaxUpgradeLevel);
    EXPECT_NE(Stats().lbNotice->text.find("highest level"), std::string::npos);
}

TEST_F(ArmoryTest, UpgradingTheEquippedItemRefreshesThePreviewOnClose) {
    const InventoryItem bow = Add(ItemType::Bow, 7);
    PlayerData::SetUsingBowUniqueID(bow.uniqueID);
    PlayerData::SetCoin(100000);
    Open();
    const std::string before = armory->lbDMG->text;
    // An equipped item has no grid tile, so its panel is opened from the loadout.
    Tap(armory->bowSlot->sprBG.Get());
    // Five levels take the bow's 30 damage to about 38.3, enough to change a label that shows
    // whole numbers only.
    for (int i = 0; i < 5; ++i) Tap(Stats().upgradeButton.Get());
    Tap(Stats().closeButton.Get());
    host.Step(2);
    EXPECT_EQ(InventorySystem::GetInventoryItemByID(bow.uniqueID)->level, 5);
    EXPECT_NE(armory->lbDMG->text, before);
    EXPECT_EQ(armory->bowSlot->lbLevel->text, "Level 6");
}

// --- the forge -------------------------------------------------------------------------------------

TEST(ArmoryForgeRules, ChanceTextsAndTargetRanks) {
    struct Case {
        std::vector<std::int32_t> ranks;
        ItemType kind;
        const char* text;
    };
    // The target is one rank above the best input, but never above 5. The expected chances fit the
    // average rank over the best rank, times each input's rank over the best: {1, 2, 2} gives 5/6
    // × 1/2 = 41.67%, {1, 1, 3} gives 5/9 × 1/9 = 6.17%. Equal ranks give 100%, and so does {5, 1,
    // 1}, as a best rank of 5 is always certain. A kind that cannot be forged prints as "null".
    const std::vector<Case> cases = {
        {{2, 2, 2}, ItemType::Bow, "Chance to get 3-stars bow: [38FF4AFF]100.00[-]%"},
        {{1, 2, 2}, ItemType::Bow, "Chance to get 3-stars bow: [FCFF38FF]41.67[-]%"},
        {{1, 1, 2}, ItemType::Outfit, "Chance to get 3-stars outfit: [FF3838FF]16.67[-]%"},
        {{1, 1, 3}, ItemType::Jewel, "Chance to get 4-stars jewel: [FF3838FF]6.17[-]%"},
        {{5, 1, 1}, ItemType::Jewel, "Chance to get 5-stars jewel: [38FF4AFF]100.00[-]%"},
        {{5, 5, 5}, ItemType::Outfit, "Chance to get 5-stars outfit: [38FF4AFF]100.00[-]%"},
        {{3, 3, 3}, ItemType::Gold, "Chance to get 4-stars null: [38FF4AFF]100.00[-]%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ArmoryUI::ForgeChance fc = ArmoryUI::ComputeForgeChance(c.ranks);
        EXPECT_EQ(ArmoryUI::ChanceText(fc.rank, c.kind, fc.chance), c.text);
    }
    // The colours change at 30 and 65.
    EXPECT_NE(ArmoryUI::ChanceText(3, ItemType::Bow, 29.99f).find("[FF3838FF]"), std::string::npos);
    // Both limits belong to the upper colour: exactly 30 is already yellow and exactly 65 already
    // green.
    EXPECT_NE(ArmoryUI::ChanceText(3, ItemType::Bow, 30.0f).find("[FCFF38FF]"), std::string::npos);
    EXPECT_NE(ArmoryUI::ChanceText(3, ItemType::Bow, 65.0f).find("[38FF4AFF]"), std::string::npos);
}

TEST_F(ArmoryTest, ChoosingInputsRefusesOtherKindsAndTakesChosenItemsOut) {
    std::vector<InventoryItem> bows;
    for (int id : kRank2Bows) bows.push_back(Add(ItemType::Bow, id));
    const InventoryItem outfit = Add(ItemType::Outfit, 3);
    Open();
    // The same button switches to the forge and back.
    Tap(Child("ModeButton"));
    host.Step(2);
    ASSERT_TRUE(armory->InCraftMode());
    EXPECT_FALSE(armory->dummy->ActiveSelf());  // the preview belongs to the loadout
    EXPECT_EQ(armory->lbNamePanel->text, "Forge");
    EXPECT_EQ(armory->lbTip->text, "Tap item to choose for crafting");
    EXPECT_EQ(armory->lbCraft->text, "Inventory");
    EXPECT_EQ(armory->lbChance->text, "");
    EXPECT_FALSE(armory->sprCraftButton->isEnabled);

    Tap(GridTile(bows[0].uniqueID)->sprBG.Get());
    Tap(GridTile(bows[1].uniqueID)->sprBG.Get());
    EXPECT_EQ(InputIds(), (std::vector<int>{bows[0].uniqueID, bows[1].uniqueID}));
    EXPECT_TRUE(GridTile(bows[0].uniqueID)->CheckedOnCraft());
    EXPECT_EQ(GridTile(bows[0].uniqueID)->sprBG->color, ArmorySlot::CheckedColor);
    // Two inputs are not enough for a chance, so the text stays empty and the button disabled
    // until the third.
    EXPECT_EQ(armory->lbChance->text, "");
    EXPECT_FALSE(armory->sprCraftButton->isEnabled);

    // Another kind is refused, with a word why.
    Tap(GridTile(outfit.uniqueID)->sprBG.Get());
    EXPECT_EQ(InputIds().size(), 2u);
    EXPECT_NE(armory->lbNotice->text.find("one kind"), std::string::npos);

    Tap(GridTile(bows[2].uniqueID)->sprBG.Get());
    EXPECT_EQ(armory->lbChance->text, "Chance to get 3-stars bow: [38FF4AFF]100.00[-]%");
    EXPECT_TRUE(armory->sprCraftButton->isEnabled);
    EXPECT_EQ(armory->sprCraftButton->spriteName, "ui_btn_green");
    // A fourth is refused.
    Tap(GridTile(bows[3].uniqueID)->sprBG.Get());
    EXPECT_EQ(InputIds().size(), 3u);

    // Tapping a chosen item's grid tile takes it out, and so does tapping its input tile.
    Tap(GridTile(bows[1].uniqueID)->sprBG.Get());
    EXPECT_EQ(InputIds(), (std::vector<int>{bows[0].uniqueID, bows[2].uniqueID}));
    EXPECT_FALSE(GridTile(bows[1].uniqueID)->CheckedOnCraft());
    EXPECT_EQ(GridTile(bows[1].uniqueID)->sprBG->color, engine::Color::White);
    EXPECT_EQ(armory->lbChance->text, "");
    EXPECT_FALSE(armory->sprCraftButton->isEnabled);
    // The first input tile still holds the first bow, so this tap must leave only the third one.
    Tap(armory->CraftSlots[0]->sprBG.Get());
    EXPECT_EQ(InputIds(), std::vector<int>{bows[2].uniqueID});
    EXPECT_FALSE(GridTile(bows[0].uniqueID)->CheckedOnCraft());

    // Leaving the forge and coming back starts it empty.
    Tap(Child("ModeButton"));
    EXPECT_TRUE(armory->dummy->ActiveSelf());
    Tap(Child("ModeButton"));
    host.Step(2);
    EXPECT_TRUE(InputIds().empty());
}

TEST_F(ArmoryTest, ForgingThreeItemsMakesOneAndPlaysTheResult) {
    std::vector<InventoryItem> bows;
    // The levels differ so that the result shows which is taken over: it must be 4, the highest,
    // where the average would be 2.
    for (int i = 0; i < 3; ++i) bows.push_back(Add(ItemType::Bow, kRank2Bows[i], i * 2));  // levels 0, 2, 4
    Open(ArmoryTab::Forge);
    for (const InventoryItem& b : bows) Tap(GridTile(b.uniqueID)->sprBG.Get());
    // Read before forging, because the forged item takes this id and moves the counter on.
    const int next = InventorySystem::NextUniqueID;
    fw::test::LogCapture log;
    Tap(armory->sprCraftButton.Get());

    EXPECT_TRUE(log.Contains("Will get: 3"));
    EXPECT_EQ(events, std::vector<std::string>{"forge_success"});  // equal ranks: a sure thing
    // All three inputs are gone from the inventory as soon as the button is pressed, before the
    // result has finished playing.
    for (const InventoryItem& b : bows) EXPECT_FALSE(InventorySystem::GetInventoryItemByID(b.uniqueID));
    const auto made = InventorySystem::GetInventoryItemByID(next);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->type, ItemType::Bow);
    // The rank is checked and not the item id, since rank 3 has several bows.
    EXPECT_EQ(GameData::instance->GetBowPrefab(made->itemID)->Rank, 3);
    EXPECT_EQ(made->level, 4);

    CraftCongratsUI& result = *armory->craftCongratsUI;
    ASSERT_TRUE(result.Shown());
    EXPECT_FALSE(result.Revealed());
    for (const auto& in : result.inputSlots) EXPECT_TRUE(in->gameObject->ActiveSelf());
    EXPECT_EQ(result.outputSlot->item.uniqueID, next);
    // At scale 0 the button cannot be seen; it reaches full size once the result is revealed.
    EXPECT_EQ(result.continueButton->transform->LocalScale(), Vec2(0.0f, 0.0f));
    host.StepSeconds(1.5f);
    EXPECT_TRUE(result.Revealed());
    for (const auto& in : result.inputSlots) EXPECT_FALSE(in->gameObject->ActiveSelf());
    EXPECT_EQ(result.continueButton->transform->LocalScale(), Vec2(1.0f, 1.0f));

    Tap(result.transform->Find("Continue")->gameObject->GetComponent<engine::Button>());
    host.Step(2);
    EXPECT_FALSE(result.Shown());
    EXPECT_TRUE(armory->InCraftMode());
    EXPECT_TRUE(InputIds().empty());
    // The three inputs have gone and the starting items have no tiles, so the new bow stands
    // alone.
    EXPECT_EQ(GridIds(), std::vector<int>{next});
}

TEST_F(ArmoryTest, RankFiveInputsAlwaysGiveRankFive) {
    std::vector<InventoryItem> jewels;
    for (int id : {14, 15, 16}) jewels.push_back(Add(ItemType::Jewel, id));
    Open(ArmoryTab::Forge);
    for (const InventoryItem& j : jewels) Tap(GridTile(j.uniqueID)->sprBG.Get());
    EXPECT_EQ(armory->bestRank, 5);
    EXPECT_EQ(armory->chanceToCraft, 100.0f);
    EXPECT_EQ(armory->lbChance->text, "Chance to get 5-stars jewel: [38FF4AFF]100.00[-]%");
    // Called directly, without the button, so that it can be repeated below while the result is
    // showing.
    armory->CraftNow();
    EXPECT_EQ(events, std::vector<std::string>{"forge_success"});
    // Three starting items and three jewels make 6; forging takes 3 and adds 1, which leaves 4.
    // The new item is the last in the list.
    EXPECT_EQ(InventorySystem::GetInventorySize(), 4);
    EXPECT_EQ(GameData::instance->GetJewelPrefab(InventorySystem::inventory.back().itemID)->Rank, 5);
    // A second press finds no inputs: the melted items cannot be forged twice.
    armory->CraftNow();
    EXPECT_EQ(events.size(), 1u);
}

// Does without the fixture, whose event sink would catch the names before they reached the
// service.
TEST(ArmoryAnalytics, ForgeEventsReachTheAnalyticsService) {
    fw::test::TestHost host;
    fw::test::FakePlatform fakes;
    StartServices(fakes.platform);
    // The services get a few frames to start before the first event is sent.
    host.Step(4);
    SendAnalyticsEvent("forge_fail");
    SendAnalyticsEvent("forge_success");
    EXPECT_EQ(fakes.analytics->Count("forge_fail"), 1);
    EXPECT_EQ(fakes.analytics->Count("forge_success"), 1);
}

// --- keyboard, wheel and drag --------------------------------------------------------------------------

TEST_F(ArmoryTest, KeysMoveThroughTheButtonsAndEscapeClosesThenGoesBack) {
    const InventoryItem bow = Add(ItemType::Bow, 7);
    Open();
    engine::KeyboardFocus& keys = *armory->keyboard;
    // With nothing focused yet, Tab picks the back button; the arrow then passes the mode button
    // and enters the grid.
    Press(SDL_SCANCODE_TAB);
    EXPECT_EQ(keys.Focused(), Child("BackButton"));
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(keys.Focused(), Child("ModeButton"));
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(keys.Focused(), GridTile(bow.uniqueID)->sprBG.Get());
    Press(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Stats().Shown());
    EXPECT_EQ(Stats().item.uniqueID, bow.uniqueID);
    // Over the item panel only its own buttons take the focus.
    std::vector<engine::Button*> reachable;
    keys.Reachable(reachable);
    // Close, upgrade and equip; the loop checks that none of the three belongs to the screen
    // behind.
    EXPECT_EQ(reachable.size(), 3u);
    for (engine::Button* b : reachable)
        EXPECT_TRUE(b == Stats().closeButton.Get() || b == Stats().upgradeButton.Get() || b == Stats().sprEquip.Get());

    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Stats().Shown());
    // The first Escape is used up by the item panel; only the second reaches the armory and asks
    // the controller for panel 0.
    EXPECT_TRUE(panels.empty());
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(panels, std::vector<int>{0});
}

TEST_F(ArmoryTest, TheWheelAndDragsScrollTheGrid) {
    // Forty items of three kinds make the list longer than its view, without which there would be
    // nothing to scroll. The ids repeat, as the same item may be owned more than once.
    for (int i = 0; i < 40; ++i) Add(static_cast<ItemType>(3 + i % 3), i % 10);
    Open();
    engine::ScrollView& view = *armory->scrViewInventory;
    GameObject* content = view.Content();
    const float top = content->transform.LocalPosition().y;
    // Sends real SDL events through the engine's own translation, which Inject skips, so the mouse
    // and wheel handling is covered too.
    auto sdl = [&](SDL_Event e) { Input::HandleEvent(e, host.App().Width(), host.App().Height()); };

    // The wheel turns the list under the mouse, not elsewhere.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    const Vec2 overGrid = Win(view.LayoutRect().Center());
    move.motion.x = static_cast<Sint32>(overGrid.x);
    move.motion.y = static_cast<Sint32>(overGrid.y);
    // The mouse has to be moved first: the wheel acts on the list under its last known position.
    sdl(move);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    // This is the field that counts. The later steps change it alone and leave y at -2, and the
    // list follows the new value.
    wheel.wheel.preciseY = -2.0f;
    sdl(wheel);
    host.Step();
    EXPECT_FLOAT_EQ(content->transform.LocalPosition().y, top - 2.0f * view.wheelStep);
    wheel.wheel.preciseY = 50.0f;  // far past the start: it stops there
    sdl(wheel);
    host.Step();
    EXPECT_FLOAT_EQ(content->transform.LocalPosition().y, top);
    const Vec2 overStage = Win({400.0f, 600.0f});
    move.motion.x = static_cast<Sint32>(overStage.x);
    move.motion.y = static_cast<Sint32>(overStage.y);
    sdl(move);
    // A turn that would move the list if the mouse were over it, so an unchanged position shows
    // that the place decides.
    wheel.wheel.preciseY = -1.0f;
    sdl(wheel);
    host.Step();
    EXPECT_FLOAT_EQ(content->transform.LocalPosition().y, top);

    // A drag that starts on a tile scrolls, opens nothing, and coasts after the release.
    const Vec2 start = view.LayoutRect().Center();
    Input::Inject({2, PointerPhase::Down, Win(start)});
    host.Step();
    // Six moves of 50 pixels, one per frame, so the view sees a steady speed that it can carry on
    // with after the release.
    for (int i = 1; i <= 6; ++i) {
        Input::Inject({2, PointerPhase::Move, Win(start - Vec2{0.0f, 50.0f * i})});
        host.Step();
    }
    Input::Inject({2, PointerPhase::Up, Win(start - Vec2{0.0f, 300.0f})});
    host.Step();
    const float released = content->transform.LocalPosition().y;
    // Scrolling on lowers the content's y. More than 250 of the 300 pixels must have been followed
    // by the time of the release.
    EXPECT_LT(released, top - 250.0f);
    host.Step(20);
    // No finger is down during these 20 frames, so a further 20 pixels can only come from
    // coasting.
    EXPECT_LT(content->transform.LocalPosition().y, released - 20.0f);
    EXPECT_FALSE(Stats().Shown());
}

}  // namespace
