// The shop's offer strings in scenes.json: any text is accepted or refused with a reason naming
// the file and the place; a refusal changes nothing; what is accepted reads offer by offer, with
// a price read the same whatever the locale.

#include "fuzz/fuzz_support.h"
#include "menu/shop_offers.h"

using namespace fw;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    ShopOffers offers;
    offers.coinPurchase = {"kept"};
    std::string error;
    if (!ShopOffers::Parse(input, offers, error)) {
        fuzz::Check(error.rfind("scenes.json: /", 0) == 0, "a refusal names the file and the place", error);
        fuzz::Check(offers.coinPurchase.size() == 1 && offers.coinPurchase[0] == "kept", "a refusal changes nothing");
    } else {
        fuzz::Check(!offers.coinPurchase.empty() && offers.coinPurchase.size() <= ShopOffers::MaxOffers, "coin count");
        fuzz::Check(!offers.diamondPurchase.empty() && offers.diamondPurchase.size() <= ShopOffers::MaxOffers,
                    "diamond count");
        for (const std::string& o : offers.coinPurchase) {
            const auto offer = ShopOffers::ParseCoinOffer(o);
            fuzz::Check(offer && offer->amount > 0 && offer->intPrice >= 0, "a coin offer that does not read", o);
        }
        for (const std::string& o : offers.diamondPurchase) {
            const auto offer = ShopOffers::ParseDiamondOffer(o);
            fuzz::Check(offer && offer->floatPrice >= 0.0f && offer->floatPrice <= ShopOffers::MaxMoneyPrice,
                        "a diamond offer that does not read", o);
            // The price written back reads as the same number.
            const auto again = ShopOffers::ParseDiamondOffer(ShopOffers::MoneyText(offer->floatPrice) + ":1:a");
            fuzz::Check(!again || again->floatPrice == offer->floatPrice, "the price does not write back", o);
        }
    }
    // Each offer string on its own.
    ShopOffers::ParseCoinOffer(input);
    ShopOffers::ParseDiamondOffer(input);
    return 0;
}
