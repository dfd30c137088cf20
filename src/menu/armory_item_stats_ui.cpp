/*
 * Builds and runs the armory's item panel, which shows one item's numbers and effects and lets the
 * player upgrade or equip it. Create lays out the widgets once, hidden, and SetShow fills them for
 * a given item, so it has to run before the buttons have anything to act on. The panel keeps its
 * own item record beside the inventory's and the equipment data's level, and Upgrade moves all
 * three together. Closing reports back to the ArmoryUI passed to SetShow, which refreshes its
 * loadout and grid.
 */
#include "menu/armory_item_stats_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/equipment.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/armory_slot.h"
#include "menu/armory_ui.h"
#include "menu/item_icons.h"
#include "menu/ui_build.h"
#include "menu/upgrade_burst.h"

namespace fw {

using Color = engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// A stat as the player reads it: rounded to the nearest whole number, halves to even.
std::string Rounded(float v) {
    // Infinite and NaN values have no whole number to show. The clamp below keeps the cast within
    // long long, whose limit is about 9.22e18; 2.5 reads as 2 and 3.5 as 4.
    if (!std::isfinite(v)) return "0";
    return std::to_string(static_cast<long long>(std::rint(std::clamp(v, -9.0e18f, 9.0e18f))));
}

constexpr Color kCaption = Color::FromBytes(196, 206, 228);
constexpr Color kValue = Color::FromBytes(126, 232, 120);
constexpr Color kNotice = Color::FromBytes(255, 156, 96);

}  // namespace

// Builds the panel under `parent` and returns it inactive. SetShow fills in the content but does
// not activate the object, so that is left to the caller.
ArmoryItemStatsUI* ArmoryItemStatsUI::Create(GameObject* parent) {
    GameObject* root = AddUINode(parent, "ItemStats", {960.0f, 540.0f});
    root->SetActive(false);
    // The first widget sets the panel's depth: it draws and takes pointers over the armory.
    auto* backdrop = root->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    backdrop->color = Color{0.0f, 0.0f, 0.0f, 0.62f};
    backdrop->blocksInput = true;
    backdrop->depth = 100;
    auto* ui = root->AddComponent<ArmoryItemStatsUI>();
    AddUISprite(root, "Panel", {}, "ui_panel", 1240.0f, 820.0f)->blocksInput = true;

    ui->closeButton = AddUIButton(root, "Close", {560.0f, -350.0f}, "ui_btn_close", 96.0f, 96.0f, "", 1);

    // The item, its rank and level on the left.
    engine::Sprite* frame = AddUISprite(root, "Frame", {-360.0f, -150.0f}, "", 300.0f, 300.0f);
    ui->sprBG = frame;
    // The three icons lie on the same spot in the frame, and SetShow turns on the one that fits
    // the item's type.
    for (auto [field, name] : {std::pair{&ui->sprIconChar, "IconChar"}, std::pair{&ui->sprIconBow, "IconBow"},
                               std::pair{&ui->sprIconJewel, "IconJewel"}}) {
        engine::Sprite* icon = AddUISprite(frame->gameObject, name, {}, "", 240.0f, 240.0f);
        icon->gameObject->SetActive(false);
        *field = icon;
    }
    GameObject* stars = AddUINode(root, "Stars", {-360.0f, 40.0f});
    auto* starGrid = stars->AddComponent<engine::Grid>();
    starGrid->cellWidth = 52.0f;
    starGrid->centered = true;
    ui->gridStar = starGrid;
    // As many stars are made as the array holds; SetShow later lights them by rank, so a rank
    // above that count shows no more.
    for (auto& star : ui->starObject) {
        star = AddUISprite(stars, "Star", {}, "ui_star_on", 48.0f, 48.0f)->gameObject;
        star->SetActive(false);
    }
    ui->lbLevel = AddUILabel(root, "Level", {-360.0f, 110.0f}, "", 40, true);
    ui->lbNotice = AddUILabel(root, "Notice", {-360.0f, 210.0f}, "", 30, true, engine::TextAlignH::Center, 340.0f);
    ui->lbNotice->color = kNotice;
    auto* burst = AddUINode(root, "UpgradeEffect", {-360.0f, -150.0f})->AddComponent<UpgradeBurst>();
    burst->depth = 5;
    ui->upgradeEffect = burst;

    // Name, numbers and effects on the right.
    ui->lbName = AddUILabel(root, "Name", {-150.0f, -320.0f}, "", 56, true, engine::TextAlignH::Left, 660.0f);
    const char* captions[] = {"Health", "Mana", "Damage"};
    engine::Ref<engine::Label>* values[] = {&ui->lbHP, &ui->lbMana, &ui->lbDamage};
    for (int i = 0; i < 3; ++i) {
        // Rows are 60 pixels apart: Health at -220, Mana at -160 and Damage at -100.
        const float y = -220.0f + 60.0f * static_cast<float>(i);
        AddUILabel(root, captions[i], {-150.0f, y}, captions[i], 40, false, engine::TextAlignH::Left)->color = kCaption;
        engine::Label* value =
            AddUILabel(root, std::string(captions[i]) + "Value", {110.0f, y}, "", 40, true, engine::TextAlignH::Left);
        value->color = kValue;
        *values[i] = value;
    }
    AddUILabel(root, "EffectsTitle", {-150.0f, -20.0f}, "Effects", 36, true, engine::TextAlignH::Left)->color =
        Color::FromBytes(255, 214, 96);
    GameObject* effects = AddUINode(root, "Effects", {-150.0f, 34.0f});
    auto* effectGrid = effects->AddComponent<engine::Grid>();
    effectGrid->arrangement = engine::Grid::Arrangement::Vertical;
    effectGrid->cellHeight = 42.0f;
    ui->gridlbEffects = effectGrid;
    // Shares the position of the effect list, which works because SetShow shows this text only
    // when the item has no effects.
    ui->lbNoEffects =
        AddUILabel(root, "NoEffects", {-150.0f, 34.0f}, "No special effects", 32, false, engine::TextAlignH::Left);
    ui->lbNoEffects->color = Color{1.0f, 1.0f, 1.0f, 0.5f};
    for (auto& line : ui->lbEffects) {
        line = AddUILabel(effects, "Effect", {}, "", 32, false, engine::TextAlignH::Left, 720.0f);
        line->gameObject->SetActive(false);
    }

    // Upgrade (with its price in coins) and equip.
    engine::Button* upgrade = AddUIButton(root, "Upgrade", {-230.0f, 330.0f}, "ui_btn_yellow", 460.0f, 120.0f, "");
    AddUILabel(upgrade->gameObject, "Title", {0.0f, -24.0f}, "Upgrade", 36, true);
    AddUISprite(upgrade->gameObject, "Coin", {-90.0f, 24.0f}, "ui_coin", 40.0f, 40.0f);
    ui->lbPriceUpgrade =
        AddUILabel(upgrade->gameObject, "Price", {-58.0f, 24.0f}, "", 34, true, engine::TextAlignH::Left);
    ui->upgradeButton = upgrade;
    engine::Button* equip = AddUIButton(root, "Equip", {250.0f, 330.0f}, "ui_btn_green", 400.0f, 120.0f, "Equip", 44);
    ui->sprEquip = equip;
    ui->lbEquip = UICaption(*equip);

    // The handlers hold a Ref instead of the raw pointer and look it up on each click, doing
    // nothing when it comes back null.
    engine::Ref<ArmoryItemStatsUI> self(ui);
    ui->closeButton->onClick.Add([self] {
        if (ArmoryItemStatsUI* s = self.Get()) s->Close();
    });
    upgrade->onClick.Add([self] {
        if (ArmoryItemStatsUI* s = self.Get()) s->Upgrade();
    });
    equip->onClick.Add([self] {
        if (ArmoryItemStatsUI* s = self.Get()) s->Equip();
    });
    return ui;
}

bool ArmoryItemStatsUI::Shown() const { return gameObject && gameObject->ActiveInHierarchy(); }

// Fills the panel for `shown`. An unsupported type, or an item with neither `data` nor a template,
// returns before any field is changed, so the previous item stays in place. `owner` may be null;
// closing then just hides the panel.
void ArmoryItemStatsUI::SetShow(const InventoryItem& shown, Equipment* data, ArmoryUI* owner) {
    engine::Sprite* icon = nullptr;
    std::int32_t equippedID = -1;
    switch (shown.type) {
        case ItemType::Outfit:
            icon = sprIconChar.Get();
            equippedID = PlayerData::UsingOutfitUniqueID();
            break;
        case ItemType::Bow:
            icon = sprIconBow.Get();
            equippedID = PlayerData::UsingBowUniqueID();
            break;
        case ItemType::Jewel:
            icon = sprIconJewel.Get();
            equippedID = PlayerData::UsingJewelUniqueID();
            break;
        default:
            return;
    }
    if (!data) data = ArmoryTemplate(shown);
    if (!data) return;
    item = shown;
    equimentData = data;
    controller = owner;
    upgradedEquipped_ = false;
    // Hides the other two icons as well, since the panel is reused for items of different types.
    for (engine::Sprite* s : {sprIconChar.Get(), sprIconBow.Get(), sprIconJewel.Get()})
        if (s) s->gameObject->SetActive(s == icon);
    if (icon) icon->spriteName = ItemIcons::IconName(shown.type, shown.itemID);

    // From here on `equip` means that the item is in use now, so the button offers the opposite
    // action.
    equip = shown.uniqueID == equippedID;
    if (engine::Button* b = sprEquip.Get()) b->spriteName = equip ? "ui_btn_normal" : "ui_btn_green";
    if (lbEquip) lbEquip->text = equip ? "Unequip" : "Equip";

    // The numbers are read from `data`, not from the item, so it must carry this item's level
    // before RefreshNumbers runs.
    data->Level = shown.level;
    if (lbName) lbName->text = data->EquipmentName;
    RefreshNumbers();

    // The label count is fixed: spare lines are hidden, and effects beyond the last label are not
    // listed.
    for (std::size_t i = 0; i < lbEffects.size(); ++i) {
        engine::Label* line = lbEffects[i].Get();
        if (!line) continue;
        const bool on = i < data->eEffects.size();
        line->gameObject->SetActive(on);
        if (on) line->text = data->eEffects[i].ToString();
    }
    if (gridlbEffects) gridlbEffects->Reposition();
    if (lbNoEffects) lbNoEffects->gameObject->SetActive(data->eEffects.empty());

    if (sprBG) sprBG->spriteName = ItemIcons::RankFrame(data->Rank);
    // Star i is lit while i is below the rank, so rank 3 lights stars 0, 1 and 2.
    for (std::size_t i = 0; i < starObject.size(); ++i)
        if (GameObject* star = starObject[i].Get()) star->SetActive(static_cast<std::int32_t>(i) < data->Rank);
    if (gridStar) gridStar->Reposition();
    // Drops a message left from the previous item and stops its countdown.
    if (lbNotice) lbNotice->text.clear();
    noticeLeft_ = 0.0f;
}

// Levels count from 0 but are shown from 1, so a stored level of 0 reads "Level: 1". At
// MaxUpgradeLevel the price gives way to "Max" and the button turns to its plain look, though it
// still takes clicks, which Upgrade answers with a notice.
void ArmoryItemStatsUI::RefreshNumbers() {
    const Equipment* data = equimentData;
    if (!data) return;
    if (lbLevel) lbLevel->text = "Level: " + std::to_string(item.level + 1);
    if (lbHP) lbHP->text = "+" + Rounded(data->Health());
    if (lbMana) lbMana->text = "+" + Rounded(data->Mana());
    if (lbDamage) lbDamage->text = "+" + Rounded(data->Damage());
    const bool top = item.level >= MaxUpgradeLevel;
    if (lbPriceUpgrade) lbPriceUpgrade->text = top ? "Max" : std::to_string(data->Price());
    if (engine::Button* b = upgradeButton.Get()) b->spriteName = top ? "ui_btn_normal" : "ui_btn_yellow";
}

void ArmoryItemStatsUI::Notice(const std::string& text) {
    if (!lbNotice) return;
    lbNotice->text = text;
    // The previous notice may have faded to 0, so the alpha has to be restored for the new text to
    // be seen.
    lbNotice->alpha = 1.0f;
    noticeLeft_ = ArmoryUI::NoticeSeconds;
}

// Checks the level limit, then that the item still exists, then the coins. Each failed check
// leaves a notice and returns before anything is spent or changed.
void ArmoryItemStatsUI::Upgrade() {
    Equipment* data = equimentData;
    if (!data) return;
    if (item.level >= MaxUpgradeLevel) {
        Notice("This item is at its highest level");
        return;
    }
    if (!InventorySystem::GetInventoryItemByID(item.uniqueID)) {
        Notice("This item is no longer in the armory");  // nothing is spent on it
        return;
    }
    // Read once, before the level goes up, so the price checked, the price named in the notice and
    // the price paid are the same.
    const std::int64_t price = data->Price();
    // When set, checkEnoughCoin replaces the balance comparison only; the coins are still taken
    // below.
    const bool enough = checkEnoughCoin ? checkEnoughCoin(price) : PlayerData::Coin() >= price;
    if (!enough) {
        Notice("Not enough coins: this upgrade costs " + std::to_string(price));
        return;
    }
    PlayerData::SetCoin(PlayerData::Coin() - price);
    engine::Log::Info("Upgrade: " + std::to_string(item.uniqueID) + " to level: " + std::to_string(item.level + 1));
    // The inventory entry, the panel's own record and the equipment data each hold a level.
    // Leaving one out would make the next price, the shown level or the stored item disagree.
    InventorySystem::ModifyItem(item.uniqueID, item.level + 1);
    item.level += 1;
    data->Level = item.level;
    // Remembered until the panel closes, so that Close can tell the armory that the equipped
    // item's numbers changed.
    if (equip) upgradedEquipped_ = true;
    RefreshNumbers();
    if (UpgradeBurst* fx = upgradeEffect.Get()) fx->Play();
}

// Toggles the item. Putting it on stores its unique ID; taking it off stores a fixed ID for the
// type instead: 0 for a bow, 1 for an outfit, 2 for a jewel. Other types return with the panel
// still open.
void ArmoryItemStatsUI::Equip() {
    const std::int32_t id = item.uniqueID;
    switch (item.type) {
        case ItemType::Bow:
            PlayerData::SetUsingBowUniqueID(equip ? 0 : id);
            break;
        case ItemType::Outfit:
            PlayerData::SetUsingOutfitUniqueID(equip ? 1 : id);
            break;
        case ItemType::Jewel:
            PlayerData::SetUsingJewelUniqueID(equip ? 2 : id);
            break;
        default:
            return;
    }
    CloseAndChangeLoadout();
}

void ArmoryItemStatsUI::Close() {
    // An upgrade of the equipped item changes the preview's numbers.
    if (ArmoryUI* armory = controller.Get()) {
        armory->ShowLoadOut(upgradedEquipped_);
        armory->RebuildGrid();
    }
    gameObject->SetActive(false);
}

// Differs from Close in passing true every time, because Equip has just changed what is worn.
void ArmoryItemStatsUI::CloseAndChangeLoadout() {
    if (ArmoryUI* armory = controller.Get()) {
        armory->ShowLoadOut(true);
        armory->RebuildGrid();
    }
    gameObject->SetActive(false);
}

void ArmoryItemStatsUI::Update() {
    // Once the countdown is at or below 0 there is nothing left to fade; the frame that crossed 0
    // has already set the alpha to 0.
    if (noticeLeft_ <= 0.0f) return;
    // Unscaled time lets the notice run out even while game time is slowed or stopped.
    noticeLeft_ -= engine::Time::unscaledDeltaTime;
    // Stays fully opaque until 0.4 seconds remain, then fades in a straight line: 0.2 seconds left
    // gives an alpha of 0.5.
    if (lbNotice) lbNotice->alpha = std::clamp(noticeLeft_ / 0.4f, 0.0f, 1.0f);
}

}  // namespace fw
