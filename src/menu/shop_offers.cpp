/*
 * Reads the shop's two offer lists from JSON text and turns single offer strings into typed
 * offers. Load reads the file and passes its text to Parse, which runs each string through the
 * parser of its list and keeps the original string, so a user of the lists parses an entry again
 * to get its numbers. Results are built in local objects and moved into place after the last
 * check, so a failure leaves the previous offers untouched. The loaded offers live in one static
 * object shared by Load, Current and SetCurrent.
 */
#include "menu/shop_offers.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/json_reader.h"
#include "engine/core/paths.h"

namespace fw {

namespace {

// Splits at every ':' and keeps empty fields, so "a::b" gives three fields and an empty text gives
// one; callers can therefore rely on the count. "250:5000:x" is cut at 3 and 8 into "250", "5000"
// and "x". The views point into the given text, which must outlive them.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        fields.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) return fields;
        start = colon + 1;
    }
}

std::optional<std::int32_t> Whole(std::string_view s, std::int32_t low, std::int32_t high) {
    // Ten digits reach at most 9999999999, which fits the 64-bit value below, so from_chars cannot
    // overflow. The range check then comes before the narrowing: "4294967297" is refused instead
    // of wrapping to 1. Signs and spaces fail the digit test, while leading zeros are accepted.
    if (s.empty() || s.size() > 10) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    std::int64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    if (v < low || v > high) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

bool ValidSku(std::string_view sku) {
    if (sku.empty() || sku.size() > 128) return false;
    for (char c : sku) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Digits with at most one '.', nothing else: from_chars reads it the same in every locale.
std::optional<float> Money(std::string_view s) {
    if (s.empty() || s.size() > 16) return std::nullopt;
    int dots = 0;
    for (char c : s) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return std::nullopt;
    }
    // A digit is required on both sides of the point: "4.99" and "10" pass, ".99" and "4." do not.
    // As a minus sign was refused above, no lower bound has to be checked later.
    if (dots > 1 || s.front() == '.' || s.back() == '.') return std::nullopt;
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    // The end pointer must reach the end of the text, so a number read from just a part of it is
    // refused.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v > ShopOffers::MaxMoneyPrice)
        return std::nullopt;
    return v;
}

ShopOffers& Loaded() {
    // Created on first use with empty lists, which is what Current returns until a Load succeeds
    // or SetCurrent is called.
    static ShopOffers offers;
    return offers;
}

}  // namespace

std::optional<ShopOffer> ShopOffers::ParseCoinOffer(std::string_view text) {
    const auto f = Fields(text);
    // The field count is tested first, since f[2] exists only when there are three fields.
    if (f.size() != 3 || !ValidSku(f[2])) return std::nullopt;
    const auto price = Whole(f[0], 0, MaxDiamondPrice);
    const auto amount = Whole(f[1], 1, MaxAmount);
    if (!price || !amount) return std::nullopt;
    return ShopOffer{.amount = *amount, .intPrice = *price, .floatPrice = 0.0f, .sku = std::string(f[2])};
}

std::optional<ShopOffer> ShopOffers::ParseDiamondOffer(std::string_view text) {
    const auto f = Fields(text);
    if (f.size() != 3 || !ValidSku(f[2])) return std::nullopt;
    const auto price = Money(f[0]);
    const auto amount = Whole(f[1], 1, MaxAmount);
    if (!price || !amount) return std::nullopt;
    return ShopOffer{.amount = *amount, .intPrice = 0, .floatPrice = *price, .sku = std::string(f[2])};
}

bool ShopOffers::Parse(std::string_view text, ShopOffers& out, std::string& error) {
    using nlohmann::json;
    json root;
    std::string where, problem;
    if (!JsonReader::Parse(text, root, where, problem)) {
        // An empty path from the reader means the document itself, shown as "/".
        error = "scenes.json: " + (where.empty() ? std::string("/") : where) + ": " + problem;
        return false;
    }
    if (!root.is_object()) {
        error = "scenes.json: /: not a JSON object";
        return false;
    }
    const auto shop = root.find("shop");
    if (shop == root.end() || !shop->is_object()) {
        error = "scenes.json: /shop: expected an object";
        return false;
    }
    ShopOffers offers;
    // Pairs each key with the list it fills, so both lists go through the same checks, and an
    // error in the first list is reported before the second is looked at.
    const std::pair<const char*, std::vector<std::string>*> lists[] = {{"coinPurchase", &offers.coinPurchase},
                                                                       {"diamondPurchase", &offers.diamondPurchase}};
    for (const auto& [key, list] : lists) {
        const std::string path = std::string("scenes.json: /shop/") + key;
        const auto it = shop->find(key);
        if (it == shop->end() || !it->is_array() || it->empty() || it->size() > MaxOffers) {
            error = path + ": expected an array of 1 to " + std::to_string(MaxOffers) + " offers";
            return false;
        }
        const bool coin = std::string_view(key) == "coinPurchase";
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& offer = (*it)[i];
            // The type test must come first: get_ref throws on a value that is not a string, and
            // the short circuit turns such an entry into an ordinary error message.
            const bool reads = offer.is_string() && (coin ? ParseCoinOffer(offer.get_ref<const std::string&>())
                                                          : ParseDiamondOffer(offer.get_ref<const std::string&>()));
            if (!reads) {
                // The index counts from 0, so a bad third diamond offer is reported at
                // /shop/diamondPurchase/2.
                error = path + "/" + std::to_string(i) +
                        (coin ? ": expected \"diamonds:coins:product id\" with whole numbers"
                              : ": expected \"price:diamonds:product id\" with a price like 4.99");
                return false;
            }
            list->push_back(offer.get<std::string>());
        }
    }
    out = std::move(offers);
    return true;
}

bool ShopOffers::Load(std::string& error) {
    const std::string path = engine::Paths::Asset("scenes.json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "scenes.json: cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Parsed into a local, so the references Current has handed out see either the old lists or
    // the complete new ones after a load.
    ShopOffers offers;
    if (!Parse(text.str(), offers, error)) return false;
    Loaded() = std::move(offers);
    return true;
}

const ShopOffers& ShopOffers::Current() { return Loaded(); }
void ShopOffers::SetCurrent(ShopOffers offers) { Loaded() = std::move(offers); }

std::string ShopOffers::MoneyText(float price) {
    char text[32];
    // Without a precision, to_chars writes the shortest digits that identify the float, so 4.99
    // comes out as "4.99" although a float cannot hold it exactly. The end pointer bounds the
    // string, because no terminating zero is written.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, price);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace fw
