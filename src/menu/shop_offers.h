#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

/// One offer string of the shop: three fields joined by ':', price, amount and product id.
/// A coin offer's price is a whole number of diamonds and its amount coins ("250:5000:
/// fletchwar_coin_499"); a diamond offer's price is money with a '.' decimal point whatever the
/// locale, and its amount diamonds ("4.99:125:fletchwar_diamond_499").
struct ShopOffer {
    std::int32_t amount = 0;
    std::int32_t intPrice = 0;
    float floatPrice = 0.0f;
    std::string sku;
    bool operator==(const ShopOffer&) const = default;
};

/// The offer strings of the shop's coin and diamond tabs, read from assets/scenes.json:
///
///     {"shop": {"coinPurchase": ["50:1000:fletchwar_coin_099", ...],
///               "diamondPurchase": ["0.99:20:fletchwar_diamond_099", ...]}, ...}
///
/// Each list holds 1 to 5 offers (the tabs have five tiles). Other keys of the file are not
/// read here.
struct ShopOffers {
    static constexpr std::size_t MaxOffers = 5;
    static constexpr std::int32_t MaxAmount = 1'000'000'000;
    static constexpr std::int32_t MaxDiamondPrice = 1'000'000;
    static constexpr float MaxMoneyPrice = 10000.0f;

    std::vector<std::string> coinPurchase;
    std::vector<std::string> diamondPurchase;

    /// A coin offer: price a whole number 0 to MaxDiamondPrice, amount 1 to MaxAmount, a
    /// product id of letters, digits and "._:-". nullopt for anything else.
    static std::optional<ShopOffer> ParseCoinOffer(std::string_view text);
    /// A diamond offer: price a decimal number with '.' ("4.99", "10"), 0 to MaxMoneyPrice;
    /// amount and id as above. Read the same in every locale.
    static std::optional<ShopOffer> ParseDiamondOffer(std::string_view text);

    /// Reads the two lists from a scenes.json text. False, with `error` naming the JSON path
    /// ("scenes.json: /shop/diamondPurchase/2: ..."), when a list is missing or an offer does
    /// not read; `out` is then left as it was.
    static bool Parse(std::string_view text, ShopOffers& out, std::string& error);
    /// Reads scenes.json from the assets folder into Current(). False with `error` on failure.
    static bool Load(std::string& error);
    static const ShopOffers& Current();
    static void SetCurrent(ShopOffers offers);

    /// The price as a diamond tile shows it after "$": the shortest text that reads back as the
    /// same number, with a '.' ("0.99", "4.99", "10").
    static std::string MoneyText(float price);
};

}  // namespace fw
