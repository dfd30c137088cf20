/*
 * Lists the store products from the id constants and answers lookups from an id's text alone,
 * keeping no state. Pack and diamond lookups compare whole ids, so a new pack or diamond product
 * must be added both to the list and to its lookup.
 */
#include "services/iap_products.h"

namespace fw {

std::vector<ProductDefinition> IAPProducts::Definitions() {
    std::vector<ProductDefinition> list;
    for (const std::string_view id :
         {Coin099, Coin499, Coin999, Coin1999, Coin3999, Diamond099, Diamond499, Diamond999, Diamond1999, Diamond3999,
          StarterPack, FirstTimePack, ChristmasPack, EternalWarPack})
        list.push_back({std::string(id), ProductType::Consumable});
    return list;
}

bool IAPProducts::IsPack(std::string_view id) {
    return id == StarterPack || id == FirstTimePack || id == ChristmasPack || id == EternalWarPack;
}

std::optional<std::int64_t> IAPProducts::BridgeDiamonds(std::string_view id) {
    if (id == Diamond099) return 20;
    if (id == Diamond499) return 125;
    if (id == Diamond999) return 300;
    if (id == Diamond1999) return 700;
    if (id == Diamond3999) return 1600;
    return std::nullopt;
}

std::optional<double> IAPProducts::PriceFromId(std::string_view id) {
    const std::size_t underscore = id.rfind('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    const std::string_view digits = id.substr(underscore + 1);
    // Three digits leave at least one for dollars before the two for cents; six cap the sum at
    // 999999. "fletchwar_coin_1999" yields "1999", 1999 cents, 19.99.
    if (digits.size() < 3 || digits.size() > 6) return std::nullopt;
    std::int64_t cents = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        cents = cents * 10 + (c - '0');
    }
    return static_cast<double>(cents) / 100.0;
}

}  // namespace fw
