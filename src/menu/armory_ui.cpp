/*
 * Runs one panel that shows the owned items in a grid and either dresses a preview fighter or
 * collects three forge inputs. The mode is not stored: InCraftMode reads it from whether craftItem
 * is active, and ShowLoadOut and ShowCraft switch it by toggling objects. Activation only flags
 * the grid as unlisted; RebuildGrid then starts a routine that turns the inventory into ArmorySlot
 * tiles. Taps reach ShowItemData, which opens the stats panel or fills CraftSlots. RefreshCraft
 * turns the filled inputs into bestRank and chanceToCraft, which CraftNow hands to
 * InventorySystem.
 */
#include "menu/armory_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "combat/stickman.h"
#include "combat/stickman_rig.h"
#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "menu/analytics_events.h"
#include "menu/armory_item_stats_ui.h"
#include "menu/armory_slot.h"
#include "menu/craft_congrats_ui.h"

namespace fw {

using engine::GameObject;
using engine::Log;
using engine::Vec2;

namespace {

// The forge's chance line names the first input's kind, and "null" for a kind that is no item.
const char* ForgeKindWord(ItemType type) {
    const bool item = type == ItemType::Outfit || type == ItemType::Bow || type == ItemType::Jewel;
    return item ? ItemKindWord(type) : "null";
}

std::int32_t EquippedID(ItemType type) {
    switch (type) {
        case ItemType::Outfit:
            return PlayerData::UsingOutfitUniqueID();
        case ItemType::Bow:
            return PlayerData::UsingBowUniqueID();
        case ItemType::Jewel:
            return PlayerData::UsingJewelUniqueID();
        default:
            return -1;
    }
}

bool IsEquipped(const InventoryItem& item) { return item.uniqueID == EquippedID(item.type); }

// A forge input counts as filled exactly while its tile is active. Emptying one only hides it, so
// the item in a hidden slot is stale and must not be read.
bool Shown(const engine::Ref<ArmorySlot>& slot) { return slot && slot->gameObject->ActiveSelf(); }

// The equipped item of a kind; the starting item's record when the save names none.
InventoryItem EquippedItem(ItemType type, std::int32_t starter) {
    // The kind is checked as well as the id, so an id that points at another kind of item falls
    // through to the starter. The last resort is a record built here, so callers get a value even
    // when the inventory holds neither.
    if (auto item = InventorySystem::GetInventoryItemByID(EquippedID(type)); item && item->type == type) return *item;
    if (auto item = InventorySystem::GetInventoryItemByID(starter); item && item->type == type) return *item;
    return InventoryItem(starter, type, 0, 0);
}

std::string WholeNumber(float v) {
    // NaN and infinity become "0". The clamp keeps the cast inside the range of long long (about
    // 9.22e18), since converting a larger float is undefined.
    if (!std::isfinite(v)) return "0";
    return std::to_string(static_cast<long long>(std::rint(std::clamp(v, -9.0e18f, 9.0e18f))));
}

}  // namespace

// Compares counts, not items: RebuildRoutine stores the size when it lists the grid, and this
// turns true once the inventory grows past that number.
bool CheckArmory() { return PlayerData::LastSeenArmoryCount() < InventorySystem::GetInventorySize(); }

// --- pure rules ------------------------------------------------------------------------------------

float ArmoryUI::BarPixels(float value) {
    // A value of 1250 fills a quarter of the bar: 0.25 × 405 = 101.25, drawn as 101 pixels; 7000
    // is held at the full 405.
    const float f = value / BarFullValue;
    // Tested before the clamp, because comparisons with NaN are false and the clamp would hand it
    // on unchanged.
    if (std::isnan(f)) return 0.0f;
    return std::rint(std::clamp(f, 0.0f, 1.0f) * BarWidth);
}

ArmoryUI::ForgeChance ArmoryUI::ComputeForgeChance(std::span<const std::int32_t> ranks) {
    ForgeChance out;
    std::int32_t best = 0;
    out.chance = InventorySystem::GetChanceToGetHigherItem(ranks, best) * 100.0f;
    // Rank 5 is the ceiling. Inputs whose best is 3 aim at rank 4 with the inventory's chance, say
    // 0.25 turned into 25; a best of 5 aims at 5 again, and a flat 100 replaces that chance.
    if (best < 5) {
        out.rank = best + 1;
    } else {
        out.rank = 5;
        out.chance = 100.0f;
    }
    return out;
}

std::string ArmoryUI::ChanceText(std::int32_t rank, ItemType kind, float chance) {
    // The bounds belong to the upper band: exactly 30 takes the middle colour and exactly 65 the
    // last. The colour is chosen before rounding, so 29.999 prints as 30.00 but keeps the first
    // colour.
    const char* colour = chance < 30.0f ? "[FF3838FF]" : chance < 65.0f ? "[FCFF38FF]" : "[38FF4AFF]";
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", static_cast<double>(chance));
    return "Chance to get " + std::to_string(rank) + "-stars " + ForgeKindWord(kind) + ": " + colour + number + "[-]%";
}

// --- showing and hiding ----------------------------------------------------------------------------

void ArmoryUI::Open(ArmoryTab tab) {
    // Activated before the mode is set, because ShowPreview and RebuildGrid both test IsOpen,
    // which is false on a hidden panel.
    gameObject->SetActive(true);
    if (tab == ArmoryTab::Forge) {
        ShowCraft();
    } else {
        ShowLoadOut(false);
    }
    // If an ancestor is inactive, RebuildGrid returns and leaves the flag set, so Update can try
    // again once the panel is really visible.
    if (pendingRebuild_) RebuildGrid();
}

void ArmoryUI::Close() {
    // The two result and stats panels are switched off by hand, so that neither is still active at
    // the next Open. The preview goes with OnDisable.
    if (ArmoryItemStatsUI* stats = statPanel.Get()) stats->gameObject->SetActive(false);
    if (CraftCongratsUI* congrats = craftCongratsUI.Get()) congrats->gameObject->SetActive(false);
    gameObject->SetActive(false);
}

bool ArmoryUI::IsOpen() const { return gameObject && gameObject->ActiveInHierarchy(); }

// Reads the object's own flag and not its parents', so the mode can be told even while the whole
// panel is hidden.
bool ArmoryUI::InCraftMode() const { return craftItem && craftItem->ActiveSelf(); }

void ArmoryUI::OnEnable() {
    // The children wake after this object: the grid is listed once they are all active.
    pendingRebuild_ = true;
    ShowPreview(!InCraftMode());
    engine::Ref<ArmoryUI> self(this);
    // The listener keeps a Ref and checks it at each call, so a coin change that comes after the
    // panel is destroyed does nothing.
    coinListener_ = PlayerData::OnCoinChange.Add([self](std::int64_t, std::int64_t) {
        if (ArmoryUI* a = self.Get()) a->RefreshCoins();
    });
    // The balance may have changed while no listener was registered.
    RefreshCoins();
}

void ArmoryUI::OnDisable() {
    PlayerData::OnCoinChange.Remove(coinListener_);
    coinListener_ = 0;
    // A rebuild cut short by hiding would not reach its own last line; cleared here, Rebuilding()
    // cannot stay true.
    rebuilding_ = false;
    if (GameObject* d = dummy.Get()) d->SetActive(false);
}

// ShowLoadOut asks for the preview whether or not the panel is visible, so IsOpen is tested again
// for the dummy. The floor follows the request alone.
void ArmoryUI::ShowPreview(bool show) {
    // The dummy lives in the world, outside the panel: it follows the panel and the mode.
    if (GameObject* d = dummy.Get()) d->SetActive(show && IsOpen());
    if (GameObject* floor = previewFloor.Get()) floor->SetActive(show);
}

void ArmoryUI::OnDestroy() {
    PlayerData::OnCoinChange.Remove(coinListener_);
    // The dummy is not a child of the panel, so it would outlive it if it were not destroyed here.
    engine::Destroy(dummy.Get());
}

void ArmoryUI::BackToMenu() {
    if (controller) {
        controller(0);
    } else {
        Close();
    }
}

// --- the two modes ---------------------------------------------------------------------------------

void ArmoryUI::ShowLoadOut(bool changeFlag) {
    if (playerStat) playerStat->SetActive(true);
    // This is the line that leaves forge mode, since InCraftMode looks at nothing but craftItem.
    if (craftItem) craftItem->SetActive(false);
    ShowPreview(true);
    if (lbNamePanel) lbNamePanel->text = "Armory";
    if (lbTip) lbTip->text = "Tap item to check its stats";
    if (lbCraft) lbCraft->text = "Craft";
    const std::pair<engine::Ref<ArmorySlot>*, ItemType> tiles[] = {
        {&stickSlot, ItemType::Outfit}, {&bowSlot, ItemType::Bow}, {&jewelSlot, ItemType::Jewel}};
    for (const auto& [tile, type] : tiles) {
        ArmorySlot* slot = tile->Get();
        if (!slot) continue;
        bool show = false;
        // Ids 0 to 2 are the starting items, and -1 means no such kind. Above that, the tile still
        // shows only when the inventory has the id, the kind fits the tile and SetItem accepts the
        // item.
        if (const std::int32_t id = EquippedID(type); id > 2)
            if (auto item = InventorySystem::GetInventoryItemByID(id); item && item->type == type)
                show = slot->SetItem(*item, this);
        slot->gameObject->SetActive(show);
    }
    ShowCharacter(changeFlag);
}

void ArmoryUI::ShowCraft() {
    if (playerStat) playerStat->SetActive(false);
    if (craftItem) craftItem->SetActive(true);
    ShowPreview(false);
    if (lbNamePanel) lbNamePanel->text = "Forge";
    if (lbTip) lbTip->text = "Tap item to choose for crafting";
    if (lbCraft) lbCraft->text = "Inventory";
    // Hiding the tiles empties the inputs, so every entry into the forge starts without a choice.
    // RefreshCraft must come after it to untick the grid tiles and disable the button.
    for (auto& slot : CraftSlots)
        if (slot) slot->gameObject->SetActive(false);
    RefreshCraft();
}

void ArmoryUI::ClickCraftButton() {
    if (InCraftMode()) {
        ShowLoadOut(false);
    } else {
        ShowCraft();
    }
    RebuildGrid();
}

// --- the preview -----------------------------------------------------------------------------------

void ArmoryUI::ShowCharacter(bool changeFlag) {
    GameData* data = GameData::instance;
    // Skipped while a fighter exists and nothing has changed, or while the catalogue or dummy is
    // missing. The figures below are then read from the fighter already standing, if any.
    if ((changeFlag || !dummyStickman) && data && dummy) {
        if (Stickman* old = dummyStickman.Get()) engine::Destroy(old->gameObject);
        // Cleared before building, so a failed build leaves no fighter and shows zeros, not the
        // numbers of the old one.
        dummyStickman = nullptr;
        // The equipped items at their own levels, so the numbers are those of the loadout.
        const InventoryItem outfitItem = EquippedItem(ItemType::Outfit, 1);
        const InventoryItem bowItem = EquippedItem(ItemType::Bow, 0);
        const InventoryItem jewelItem = EquippedItem(ItemType::Jewel, 2);
        const OutfitItem* outfitDef = data->GetStickmanPrefab(outfitItem.itemID, true);
        const BowItem* bowDef = data->GetBowPrefab(bowItem.itemID);
        const Jewel* jewelDef = data->GetJewelPrefab(jewelItem.itemID);
        // Only the outfit is required, because the figure is built from it. A missing bow stays
        // empty and a missing jewel becomes a default one.
        if (outfitDef) {
            // The catalogue entry is shared and const, so the level is written to a copy; the bow
            // and jewel below are copied for the same reason.
            OutfitItem outfit = *outfitDef;
            outfit.Level = outfitItem.level;
            if (Stickman* s = StickmanFactory::BuildStickman(outfit, {}, &dummy->transform)) {
                std::optional<BowItem> bow;
                if (bowDef) {
                    bow = *bowDef;
                    bow->Level = bowItem.level;
                }
                Jewel jewel = jewelDef ? *jewelDef : Jewel{};
                jewel.Level = jewelItem.level;
                s->PlayerLevel = PlayerData::PlayerLevel();
                s->EquipPlayer(bow, jewel);
                s->transform->SetLocalScale({PreviewScale, PreviewScale});
                s->transform->SetLocalPosition(PreviewPosition);
                s->SetDummyMode();
                dummyStickman = s;
            }
        } else {
            Log::Error("ArmoryUI: no outfit " + std::to_string(outfitItem.itemID) + " in the catalogue to preview");
        }
        PlaceDummy();
    }
    const Stickman* s = dummyStickman.Get();
    const float health = s ? s->PlayerMaxHealth : 0.0f;
    const float damage = s ? s->PlayerDamage : 0.0f;
    if (lbHP) lbHP->text = WholeNumber(health);
    if (lbDMG) lbDMG->text = WholeNumber(damage);
    if (sprHP) sprHP->width = BarPixels(health);
    if (sprDMG) sprDMG->width = BarPixels(damage);
}

void ArmoryUI::PlaceDummy() {
    GameObject* d = dummy.Get();
    const engine::Widget* anchor = previewAnchor.Get();
    if (!d || !anchor) return;
    // One layout pixel per unit of the dummy, wherever the camera looks and whatever the window.
    const Vec2 output = engine::App::OutputSize();
    const engine::ScreenTransform toScreen = engine::UIRoot::LayoutToScreen(output);
    const engine::CameraView view = engine::Camera::CurrentView(output);
    // The anchor's centre goes from layout to screen and then to world coordinates, since the
    // dummy is a world object.
    d->transform.SetPosition(view.ScreenToWorld(toScreen.Apply(anchor->LayoutRect().Center())));
    // World units per layout pixel. With a layout scale of 0.5 and 100 screen pixels per world
    // unit, k is 0.005; at PreviewScale 50 one unit of the figure is 0.25 world units, or 25
    // screen pixels, which is 50 layout pixels.
    const float k = toScreen.scale / view.PixelsPerUnit();
    d->transform.SetLocalScale({k, k});
}

// --- the grid ----------------------------------------------------------------------------------------

void ArmoryUI::RebuildGrid() {
    // Returns before the flag is cleared, so a request made while hidden is not lost.
    if (!IsOpen()) return;
    pendingRebuild_ = false;
    // A routine still waiting for its physics step is stopped first; otherwise two would fill the
    // same grid.
    if (rebuild_) StopRoutine(rebuild_);
    rebuild_ = StartRoutine(RebuildRoutine());
}

engine::Routine ArmoryUI::RebuildRoutine() {
    rebuilding_ = true;
    const std::int32_t size = InventorySystem::GetInventorySize();
    PlayerData::SetLastSeenArmoryCount(size);
    // Only a grid that had tiles waits a step. ItemSlots is emptied before the wait, since control
    // leaves the routine there and RefreshCraft may run meanwhile; it must not touch tiles that
    // are being destroyed.
    if (!ItemSlots.empty()) {
        for (const auto& slot : ItemSlots)
            if (slot) engine::Destroy(slot->gameObject);
        ItemSlots.clear();
        co_await engine::WaitPhysicsSteps(1);
    }
    ItemSlots.clear();
    engine::Grid* grid = gridSlot.Get();
    if (grid && slotPrefab) {
        // The inventory may have shrunk meanwhile (a forge): list what is there.
        const std::int32_t count = std::min(size, InventorySystem::GetInventorySize());
        const std::int32_t equipped[] = {PlayerData::UsingBowUniqueID(), PlayerData::UsingOutfitUniqueID(),
                                         PlayerData::UsingJewelUniqueID()};
        for (std::int32_t i = 0; i < count; ++i) {
            const std::optional<InventoryItem> item = InventorySystem::GetInventoryItemByOrder(i);
            if (!item || item->uniqueID < 3) continue;
            if (std::find(std::begin(equipped), std::end(equipped), item->uniqueID) != std::end(equipped)) continue;
            if (!ArmoryTemplate(*item)) continue;
            GameObject* tile = engine::Instantiate(*slotPrefab, &grid->gameObject->transform);
            tile->transform.SetLocalScale({1.0f, 1.0f});
            ArmorySlot* slot = tile->GetComponent<ArmorySlot>();
            // A tile that cannot take its item is destroyed at once, so ItemSlots holds only
            // filled tiles.
            if (!slot || !slot->SetItem(*item, this)) {
                engine::Destroy(tile);
                continue;
            }
            if (engine::Button* bg = slot->sprBG.Get()) bg->SetSize(ArmorySlot::kSize, ArmorySlot::kSize);
            ItemSlots.emplace_back(slot);
        }
        grid->Reposition();
    }
    if (engine::ScrollView* view = scrViewInventory.Get()) view->ResetPosition();
    // Judged by the tiles and not by the inventory, so it also shows when the player owns nothing
    // but starting and equipped items.
    if (lbEmpty) lbEmpty->gameObject->SetActive(ItemSlots.empty());
    // The tiles are new and know nothing of the forge choice, so those whose ids sit in the inputs
    // are ticked again.
    if (InCraftMode()) RefreshCraft();
    rebuilding_ = false;
}

// --- taps and the forge ------------------------------------------------------------------------------

void ArmoryUI::ShowItemData(const InventoryItem& item, Equipment* equimentData) {
    if (!InCraftMode()) {
        if (ArmoryItemStatsUI* stats = statPanel.Get()) {
            stats->gameObject->SetActive(true);
            stats->SetShow(item, equimentData, this);
        }
        return;
    }
    // The filled inputs share one kind, so a chosen item is found before any mismatch. With bows 7
    // and 9 chosen, tapping 9 passes over 7 and takes 9 out, while tapping a jewel is refused at
    // 7.
    for (const auto& slot : CraftSlots) {
        if (!Shown(slot)) continue;
        if (slot->item.uniqueID == item.uniqueID) {
            slot->gameObject->SetActive(false);  // tapped again: taken out
            RefreshCraft();
            return;
        }
        if (slot->item.type != item.type) {
            ShowNotice("One forge takes three items of one kind");
            return;
        }
    }
    // Melting the starting items or the equipped ones would leave the loadout without them.
    if (item.uniqueID < 3 || IsEquipped(item)) {
        ShowNotice("Equipped and starting items cannot be forged");
        return;
    }
    // Takes the first hidden input and stops there, even if SetItem turns the item down. The
    // notice below is reached only when no input is free.
    for (const auto& slot : CraftSlots) {
        if (!slot || Shown(slot)) continue;
        if (slot->SetItem(item, this)) {
            slot->gameObject->SetActive(true);
            RefreshCraft();
        }
        return;
    }
    ShowNotice("Three items are chosen: forge them, or tap one to take it out");
}

void ArmoryUI::RefreshCraft() {
    std::vector<const ArmorySlot*> inputs;
    for (const auto& slot : CraftSlots)
        if (Shown(slot)) inputs.push_back(slot.Get());
    for (const auto& tile : ItemSlots) {
        ArmorySlot* t = tile.Get();
        if (!t) continue;
        // Tiles and inputs are separate slots holding copies of an item, so they are matched by
        // unique id.
        const bool chosen = std::any_of(inputs.begin(), inputs.end(),
                                        [t](const ArmorySlot* in) { return in->item.uniqueID == t->item.uniqueID; });
        if (chosen) {
            t->SetCheckedOnCraft();
        } else {
            t->SetUncheckedOnCraft();
        }
    }
    // The rank and chance are written only with every input filled. With fewer they keep their
    // last values, and CraftNow's own count keeps those from being used.
    const bool ready = inputs.size() == CraftSlots.size();
    if (ready) {
        std::vector<std::int32_t> ranks;
        // An input without equipment data counts as rank 0.
        for (const ArmorySlot* in : inputs) ranks.push_back(in->equimentData ? in->equimentData->Rank : 0);
        bestRank = 0;
        const ForgeChance fc = ComputeForgeChance(ranks);
        bestRank = fc.rank;
        chanceToCraft = fc.chance;
        if (lbChance) lbChance->text = ChanceText(bestRank, inputs.front()->item.type, chanceToCraft);
    } else if (lbChance) {
        lbChance->text.clear();
    }
    if (engine::Button* b = sprCraftButton.Get()) {
        b->spriteName = ready ? "ui_btn_green" : "ui_btn_normal";
        b->isEnabled = ready;
    }
}

void ArmoryUI::CraftNow() {
    std::vector<ArmorySlot*> inputs;
    for (const auto& slot : CraftSlots)
        if (Shown(slot)) inputs.push_back(slot.Get());
    if (inputs.size() < CraftSlots.size()) return;
    Log::Info("Will get: " + std::to_string(bestRank));
    std::vector<std::int32_t> ids;
    std::vector<InventoryItem> items;
    // The items are copied before the forging, because the result panel still needs them once the
    // inventory has melted them.
    for (const ArmorySlot* in : inputs) {
        ids.push_back(in->item.uniqueID);
        items.push_back(in->item);
    }
    // One input speaks for all, since ShowItemData lets no second kind in.
    const ItemType kind = inputs.front()->item.type;
    bool success = false;
    const std::optional<InventoryItem> made =
        InventorySystem::GetNewItemWithCraft(ids, chanceToCraft, bestRank, kind, success);
    // No item and a missed chance are different results. Without an item the inputs stay chosen;
    // with one they are melted whatever `success` says, which only affects the result panel and
    // the event sent.
    if (!made) {
        ShowNotice("The forge could not make that item; your items are kept");
        return;
    }
    // The inputs are melted: they cannot go into the forge again.
    for (ArmorySlot* in : inputs) in->gameObject->SetActive(false);
    RefreshCraft();
    if (CraftCongratsUI* congrats = craftCongratsUI.Get()) congrats->ShowPanel(items, *made, this, success);
    SendAnalyticsEvent(success ? "forge_success" : "forge_fail");
}

// --- frame -------------------------------------------------------------------------------------------

void ArmoryUI::ShowNotice(const std::string& text) {
    if (!lbNotice) return;
    lbNotice->text = text;
    // An earlier notice may be half faded, so the new one starts opaque with its full time.
    lbNotice->alpha = 1.0f;
    noticeLeft_ = NoticeSeconds;
}

void ArmoryUI::RefreshCoins() {
    if (lbCoins) lbCoins->text = std::to_string(PlayerData::Coin());
}

// Each press undoes one layer: the first skips a running reveal, the next dismisses the result,
// then the stats panel closes, and only then does the armory give way to the menu.
bool ArmoryUI::EscapeTopmost() {
    if (CraftCongratsUI* congrats = craftCongratsUI.Get(); congrats && congrats->Shown()) {
        if (congrats->Revealed()) {
            congrats->Continue();
        } else {
            congrats->SkipReveal();
        }
        return true;
    }
    if (ArmoryItemStatsUI* stats = statPanel.Get(); stats && stats->Shown()) {
        stats->Close();
        return true;
    }
    BackToMenu();
    return true;
}

void ArmoryUI::Update() {
    if (pendingRebuild_) RebuildGrid();
    if (noticeLeft_ > 0.0f) {
        // Unscaled time lets the notice fade even when game time is slowed or stopped. It stays
        // opaque until 0.4 seconds are left; at 0.2 the alpha is 0.5.
        noticeLeft_ -= engine::Time::unscaledDeltaTime;
        if (lbNotice) lbNotice->alpha = std::clamp(noticeLeft_ / 0.4f, 0.0f, 1.0f);
    }
    // The phone's back button is Esc too.
    if (engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE) || engine::Input::GetKeyDown(SDL_SCANCODE_AC_BACK))
        EscapeTopmost();
}

void ArmoryUI::LateUpdate() {
    // Placed again each frame, as the camera, the window or the layout may have changed.
    PlaceDummy();
    // The thumb shows which part of the list is in view.
    engine::Sprite* thumb = scrollThumb.Get();
    engine::ScrollView* view = scrViewInventory.Get();
    GameObject* content = view ? view->Content() : nullptr;
    engine::UIRect bounds;
    if (!thumb || !content || !engine::UIBoundsOf(*content, true, bounds)) {
        if (thumb) thumb->alpha = 0.0f;
        return;
    }
    const engine::UIRect panel = view->LayoutRect();
    // A list that fits, give or take a pixel, needs no thumb. Returning here also keeps the
    // division by bounds.h - panel.h below away from zero.
    if (bounds.h <= panel.h + 1.0f) {
        thumb->alpha = 0.0f;
        return;
    }
    const float share = panel.h / bounds.h;
    // With a panel 600 high and a list of 1500, scrolled by 450, travel is 450 / 900 = 0.5. The
    // thumb is 600 × 0.4 = 240 high and sits at (600 - 240) × 0.5 = 180. The clamp holds it in its
    // track when the list is dragged past an end.
    const float travel = std::clamp((panel.y - bounds.y) / (bounds.h - panel.h), 0.0f, 1.0f);
    thumb->alpha = 1.0f;
    // A very long list would shrink the thumb to a sliver: 600 over 12000 gives 30, so it is held
    // at 40.
    thumb->height = std::max(40.0f, panel.h * share);
    thumb->SetPosition({thumb->Position().x, (panel.h - thumb->height) * travel});
}

}  // namespace fw
