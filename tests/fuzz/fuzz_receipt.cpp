// Purchase receipts as the store hands them to the game. Whatever the text, reading it never
// crashes and a refusal says why; no text the fuzzer makes passes the check of a key it does
// not hold; and a genuine receipt changed by the input passes only when it still carries the
// very bytes the store signed.

#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "services/iap_receipt.h"
#include "services/iap_signing.h"

using namespace fw;

namespace {

struct Keys {
    ReceiptSigningKey store = *ReceiptSigningKey::Generate();
    ReceiptValidator validator = [this] {
        std::string error;
        return ReceiptValidator(*ReceiptVerifier::FromBase64(store.PublicKeyBase64(), error), "com.fletchwar.game");
    }();
    std::string genuine = Receipt::Make({.orderId = "SBX.0a1b2c",
                                         .packageName = "com.fletchwar.game",
                                         .purchaseTime = 1735660800000,
                                         .products = {{"fletchwar_starterpack_499", 1}}},
                                        store);
};

Keys& TheKeys() {
    static Keys* keys = new Keys();  // kept for the whole run
    return *keys;
}

void CheckRead(std::string_view input) {
    std::string error;
    const auto receipt = Receipt::Parse(input, error);
    if (!receipt) {
        fuzz::Check(!error.empty(), "a refusal without a reason", input);
        return;
    }
    fuzz::Check(receipt->transactionId == receipt->payload.orderId, "transaction ids differ", input);
    fuzz::Check(!receipt->payload.products.empty() && receipt->payload.products.size() <= 16, "product count", input);
    for (const ReceiptPurchase& p : receipt->payload.products) {
        fuzz::Check(Receipt::IsValidId(p.productId), "product id", input);
        fuzz::Check(p.quantity >= 1 && p.quantity <= 100, "quantity", input);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    TheKeys();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Keys& keys = TheKeys();
    const std::string_view input = fuzz::Text(data, size);

    // The input as a receipt of its own.
    CheckRead(input);
    const auto own = keys.validator.Validate(input);
    if (own.valid) {
        // Only a receipt the store signed can pass: the input is the genuine one, written
        // another way.
        std::string error;
        const auto genuine = Receipt::Parse(keys.genuine, error);
        fuzz::Check(own.receipt.payloadText == genuine->payloadText && own.receipt.signature == genuine->signature,
                    "an unsigned receipt passed", input);
    }

    // The input as changes to the genuine receipt: pairs (position, byte) laid over it.
    std::string changed = keys.genuine;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        changed[data[i] * 7 % changed.size()] = static_cast<char>(data[i + 1]);
    CheckRead(changed);
    const auto result = keys.validator.Validate(changed);
    if (result.valid) {
        std::string error;
        const auto genuine = Receipt::Parse(keys.genuine, error);
        fuzz::Check(result.receipt.payloadText == genuine->payloadText &&
                        result.receipt.signature == genuine->signature && result.receipt.payload == genuine->payload,
                    "a changed receipt passed", changed);
    }
    return 0;
}
