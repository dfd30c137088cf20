/*
 * Holds the fixed table of packs and grants a pack as a single save step. Grant looks up the row,
 * checks the room, adds the items and currencies and sets the bought flag inside one transaction,
 * and raises OnGranted after Commit succeeds. Find, Fits and Bought only read, and all of them
 * work from the product id.
 */
#include "menu/shop_packs.h"

#include "data/chest_opening.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/prefs/prefs.h"
#include "services/iap_products.h"

namespace fw {

namespace {

constexpr std::int32_t kOutfit = static_cast<std::int32_t>(ItemType::Outfit);
constexpr std::int32_t kBow = static_cast<std::int32_t>(ItemType::Bow);
constexpr std::int32_t kJewel = static_cast<std::int32_t>(ItemType::Jewel);

// Each row lists id, title, subtitle, items, diamonds, coins and mana potions, in that order. The
// table is const and lives as long as the program, so the pointers Find returns stay valid.
const std::vector<PackContents>& Packs() {
    static const std::vector<PackContents> packs = {
        {IAPProducts::StarterPack,
         "STARTER PACK",
         "A head start for a new archer",
         {{kOutfit, 10, 0}, {kBow, 13, 0}, {kJewel, 7, 0}},
         50,
         2000,
         0},
        {IAPProducts::FirstTimePack, "FIRST-TIME PACK", "For your very first purchase", {}, 120, 10000, 15},
        {IAPProducts::ChristmasPack,
         "CHRISTMAS PACK",
         "Two festive outfits and their bows",
         {{kOutfit, 21, 0}, {kBow, 31, 0}, {kOutfit, 23, 0}, {kBow, 33, 0}},
         50,
         0,
         0},
        {IAPProducts::EternalWarPack,
         "ETERNAL WAR PACK",
         "The angel and the demon, armed",
         {{kOutfit, 19, 0}, {kBow, 29, 0}, {kOutfit, 20, 0}, {kBow, 30, 0}},
         100,
         0,
         0},
    };
    return packs;
}

// Must stay in step with Bought: a pack added to the table needs a branch in both, or its purchase
// is not remembered.
void SetFlag(std::string_view sku) {
    if (sku == IAPProducts::StarterPack)
        PlayerData::SetIsBuyStarterPack(1);
    else if (sku == IAPProducts::FirstTimePack)
        PlayerData::SetIsBuyFirstTimePack(1);
    else if (sku == IAPProducts::ChristmasPack)
        PlayerData::SetIsBuyChristmasPack(1);
    else if (sku == IAPProducts::EternalWarPack)
        PlayerData::SetIsBuyEternalWar(1);
}

}  // namespace

std::vector<ChestReward> PackContents::Shown() const {
    // Currencies of zero get no entry: the starter pack shows its three items, then 50 diamonds
    // and 2000 coins, five entries in all.
    std::vector<ChestReward> shown = items;
    if (diamonds > 0)
        shown.push_back({static_cast<std::int32_t>(ItemType::Diamond), 0, static_cast<std::int32_t>(diamonds)});
    if (coins > 0) shown.push_back({static_cast<std::int32_t>(ItemType::Gold), 0, static_cast<std::int32_t>(coins)});
    if (manaPotions > 0)
        shown.push_back({static_cast<std::int32_t>(ItemType::ManaPotion), 0, static_cast<std::int32_t>(manaPotions)});
    return shown;
}

const PackContents* ShopPacks::Find(std::string_view sku) {
    for (const PackContents& p : Packs())
        if (p.sku == sku) return &p;
    return nullptr;
}

bool ShopPacks::Fits(std::string_view sku) {
    const PackContents* pack = Find(sku);
    // Only items take inventory slots. The Christmas pack asks for 4, the first-time pack for 0.
    return pack && ChestOpenings::HasRoomFor(static_cast<std::int32_t>(pack->items.size()));
}

bool ShopPacks::Grant(std::string_view sku) {
    const PackContents* pack = Find(sku);
    // Opened first, so that a refusal inside a purchase's transaction undoes the whole of it:
    // a purchase never counts as delivered without its pack.
    engine::PrefsTransaction tx;
    if (!tx.Began()) return false;
    if (!pack || !Fits(sku)) {
        tx.Rollback();
        return false;
    }
    for (const ChestReward& item : pack->items) {
        if (!InventorySystem::AddItem(item.Type(), item.id, 0)) {
            tx.Rollback();
            // The reload comes after the rollback, so the inventory is read again without the
            // items this loop had already added.
            InventorySystem::Load();
            return false;
        }
    }
    // Added to the current balance and not set outright; a zero amount skips the setter.
    if (pack->diamonds) PlayerData::SetDiamond(PlayerData::Diamond() + pack->diamonds);
    if (pack->coins) PlayerData::SetCoin(PlayerData::Coin() + pack->coins);
    if (pack->manaPotions) PlayerData::SetManaPotion(PlayerData::ManaPotion() + pack->manaPotions);
    SetFlag(sku);
    // Listeners are told after the commit has succeeded, so they do not react to a pack that was
    // refused. A failed commit reloads the inventory, which had already taken the items.
    if (tx.Commit()) {
        OnGranted.Invoke();
        return true;
    }
    InventorySystem::Load();
    return false;
}

bool ShopPacks::Bought(std::string_view sku) {
    if (sku == IAPProducts::StarterPack) return PlayerData::IsBuyStarterPack() == 1;
    if (sku == IAPProducts::FirstTimePack) return PlayerData::IsBuyFirstTimePack() == 1;
    if (sku == IAPProducts::ChristmasPack) return PlayerData::IsBuyChristmasPack() == 1;
    if (sku == IAPProducts::EternalWarPack) return PlayerData::IsBuyEternalWar() == 1;
    return false;
}

}  // namespace fw
