/*
 * Keeps one bow and outfit pair as a single colon-joined text in the preference store and sells it
 * for coins. Nothing is cached: each query parses the stored text again, so a write through
 * SetLastDealDate shows at once. CheckToLoadNewDeal replaces the pair when the calendar day has
 * moved on. Buy sells whatever pair is stored without comparing its date, so that check has to run
 * first.
 */
#include "data/daily_deal.h"

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace fw {

using engine::Log;
using engine::Prefs;

std::optional<DailyDealRecord> DailyDealRecord::Parse(std::string_view text) {
    constexpr int kFields = 6;
    std::int32_t f[kFields] = {};
    for (int i = 0; i < kFields; ++i) {
        const auto colon = text.find(':');
        // A colon must be missing exactly on the last field. Too few fields fail early
        // ("2017:12:20" stops at the third), and a seventh field fails because the sixth still has
        // a colon after it.
        if ((colon == std::string_view::npos) != (i == kFields - 1)) return std::nullopt;
        const auto value = GameUtils::ParseInt32(text.substr(0, colon));
        if (!value) return std::nullopt;
        f[i] = *value;
        text = i == kFields - 1 ? std::string_view{} : text.substr(colon + 1);
    }
    // The ids are only checked for sign here; whether the catalogue knows them is left to Price.
    if (!DateTime::IsValidDate(f[0], f[1], f[2]) || f[3] < 0 || f[4] < 0 || (f[5] != 0 && f[5] != 1))
        return std::nullopt;
    return DailyDealRecord{f[0], f[1], f[2], f[3], f[4], f[5] == 1};
}

std::string DailyDealRecord::ToString() const {
    return std::to_string(year) + ":" + std::to_string(month) + ":" + std::to_string(day) + ":" +
           std::to_string(bowID) + ":" + std::to_string(outfitID) + ":" + (purchased ? "1" : "0");
}

std::string DailyDeal::LastDealDate() { return Prefs::GetString(std::string(Key), std::string(DefaultRecord)); }
void DailyDeal::SetLastDealDate(const std::string& value) { Prefs::SetString(std::string(Key), value); }

DailyDealRecord DailyDeal::Record() {
    const std::string text = LastDealDate();
    if (auto record = DailyDealRecord::Parse(text)) return *record;
    const std::string side = std::string(Key) + ".bad";
    // The side key doubles as the "already reported" mark: while it exists, a bad text is read as
    // the default without another log line or copy.
    if (!Prefs::HasKey(side)) {
        const bool copied = Prefs::SetString(side, text);
        Log::Error("DailyDeal: stored value of \"" + std::string(Key) + "\" does not parse: " + Log::Quote(text) +
                   (copied ? " (kept as \"" + side + "\")" : "") + "; using " + std::string(DefaultRecord));
    }
    // Dereferenced without a test, so DefaultRecord must itself stay a text that Parse accepts.
    return *DailyDealRecord::Parse(DefaultRecord);
}

bool DailyDeal::IsDealPurchased() { return Record().purchased; }

bool DailyDeal::CheckToLoadNewDeal(const GameData& data) {
    // Strictly later, so a clock set back keeps the stored deal instead of drawing another.
    if (GameUtils::Today() > Record().Date()) return LoadNewDeal(data);
    return false;
}

bool DailyDeal::LoadNewDeal(const GameData& data) {
    const int bow = data.GetRandomBowIDByRankEqualOrLower(InventorySystem::BestRankWeapon() + 1, false);
    const int outfit = data.GetRandomStickmanIDByRankEqualOrLower(InventorySystem::BestRankOutfit() + 1, true, false);
    // Both draws are tested before anything is written, so the record never holds half a new pair.
    if (bow < 0 || outfit < 0) return false;
    const DateTime today = GameUtils::Today();
    SetLastDealDate(DailyDealRecord{today.Year(), today.Month(), today.Day(), bow, outfit, false}.ToString());
    return true;
}

std::optional<std::int64_t> DailyDeal::Price(const GameData& data, std::int32_t bowID, std::int32_t outfitID) {
    const BowItem* bow = data.GetBowPrefab(bowID);
    const OutfitItem* outfit = data.GetStickmanPrefab(outfitID, true);
    if (!bow || !outfit) return std::nullopt;
    // The cast widens the sum to 64 bits before the multiplication. Base prices of 300 and 200
    // give 500 × 5 = 2500 coins.
    return (static_cast<std::int64_t>(outfit->basePrice) + bow->basePrice) * PriceFactor;
}

DailyDeal::BuyResult DailyDeal::Buy(const GameData& data, const std::function<bool(std::int64_t)>& checkEnoughCoin) {
    const DailyDealRecord deal = Record();
    if (deal.purchased) return BuyResult::AlreadyBought;
    const auto price = Price(data, deal.bowID, deal.outfitID);
    if (!price) {
        Log::Error("DailyDeal: bow " + std::to_string(deal.bowID) + " or outfit " + std::to_string(deal.outfitID) +
                   " of today's deal is not in the catalogue");
        return BuyResult::UnknownItems;
    }
    // Both items must fit before a coin is taken: a full inventory would drop them after payment.
    if (InventorySystem::GetInventorySize() + ItemsInDeal > InventorySystem::MaxInventorySize) {
        Log::Info("DailyDeal: the inventory has no room for today's deal; nothing was spent");
        return BuyResult::InventoryFull;
    }
    // A supplied callback replaces the balance test entirely. It must only answer, not take coins,
    // because the price is deducted below.
    const bool enough = checkEnoughCoin ? checkEnoughCoin(*price) : PlayerData::Coin() >= *price;
    if (!enough) return BuyResult::NotEnoughCoins;
    PlayerData::SetCoin(PlayerData::Coin() - *price);
    InventorySystem::AddItem(ItemType::Bow, deal.bowID, 0);
    InventorySystem::AddItem(ItemType::Outfit, deal.outfitID, 0);
    const DateTime today = GameUtils::Today();
    // The flag has no key of its own, so the whole record is written again with the same two ids.
    SetLastDealDate(
        DailyDealRecord{today.Year(), today.Month(), today.Day(), deal.bowID, deal.outfitID, true}.ToString());
    return BuyResult::Bought;
}

}  // namespace fw
