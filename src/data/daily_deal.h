#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/game_utils.h"

namespace fw {

class GameData;

/// The daily deal's stored record ("LastDealDate", default "2017:12:20:1:1:0"): year, month and
/// day (plain integers), the bow id, the outfit id and the purchased flag (0 or 1), joined by ':'.
struct DailyDealRecord {
    std::int32_t year = 2017, month = 12, day = 20;
    std::int32_t bowID = 1, outfitID = 1;
    bool purchased = false;

    /// Nullopt unless the text is exactly six decimal integers: a valid date, two ids that are
    /// not negative and a flag of 0 or 1.
    static std::optional<DailyDealRecord> Parse(std::string_view text);
    std::string ToString() const;
    DateTime Date() const { return DateTime::FromDate(year, month, day); }

    bool operator==(const DailyDealRecord&) const = default;
};

/// One bow and one outfit for coins, a new pair each calendar day, at most one rank above the
/// best the player owns, bought at most once a day.
class DailyDeal {
public:
    static constexpr std::string_view Key = "LastDealDate";
    static constexpr std::string_view DefaultRecord = "2017:12:20:1:1:0";
    /// The price is this many times the two items' base prices.
    static constexpr std::int64_t PriceFactor = 5;
    /// Inventory slots the deal takes.
    static constexpr std::int32_t ItemsInDeal = 2;

    static std::string LastDealDate();
    static void SetLastDealDate(const std::string& value);
    /// The stored record. A text that does not read is reported once, copied whole under
    /// "LastDealDate.bad" and read as the first-run record (so a new deal is drawn).
    static DailyDealRecord Record();
    /// The sixth field is 1.
    static bool IsDealPurchased();

    /// A new deal when today is later than the record's date. Returns whether one was drawn.
    static bool CheckToLoadNewDeal(const GameData& data);
    /// Draws a chest-available bow of rank 1 to (best owned bow rank + 1) and a blue outfit of
    /// rank 1 to (best owned outfit rank + 1), and stores them for today, not bought. A draw that
    /// finds nothing (reported by GameData) leaves the record as it was; returns false then.
    static bool LoadNewDeal(const GameData& data);
    /// (outfit base price + bow base price) × 5; nullopt when either id is not in the catalogue.
    static std::optional<std::int64_t> Price(const GameData& data, std::int32_t bowID, std::int32_t outfitID);

    enum class BuyResult {
        Bought,
        AlreadyBought,
        /// The deal's items are not in the catalogue.
        UnknownItems,
        /// Fewer than ItemsInDeal free slots: refused before anything is spent (the items would
        /// otherwise be paid for and dropped).
        InventoryFull,
        NotEnoughCoins,
    };
    /// Buys today's deal: refused when bought already, when the inventory lacks room for both
    /// items, or when `checkEnoughCoin(price)` says no (it flashes the coin counter). Otherwise
    /// the price is taken, the bow and then the outfit are added at level 0 and the record is
    /// stored for today as bought.
    static BuyResult Buy(const GameData& data, const std::function<bool(std::int64_t)>& checkEnoughCoin);

    /// What the player is told when the inventory cannot take the deal.
    static constexpr std::string_view InventoryFullNotice =
        "Your inventory is full! Free two slots to take today's deal.";
};

}  // namespace fw
