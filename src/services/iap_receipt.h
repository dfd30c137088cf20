#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/iap_signing.h"

namespace fw {

/// What a receipt says was bought: signed by the store, checked by the game.
struct ReceiptPurchase {
    std::string productId;
    std::int32_t quantity = 1;
    bool operator==(const ReceiptPurchase&) const = default;
};
struct ReceiptPayload {
    /// The transaction id, the same as the receipt's TransactionID.
    std::string orderId;
    /// The application the purchase was made for.
    std::string packageName;
    /// Milliseconds since 1970 (UTC) when the player approved the purchase.
    std::int64_t purchaseTime = 0;
    std::vector<ReceiptPurchase> products;
    bool operator==(const ReceiptPayload&) const = default;
};

/// A receipt as the store hands it over, one line of JSON:
///
///     {"Store":"FletchWarSandbox","TransactionID":"<id>","Payload":"<payload JSON>",
///      "Signature":"<base64 Ed25519 signature of the Payload's bytes>"}
///
/// and the payload, itself JSON inside that string:
///
///     {"orderId":"<id>","packageName":"com.fletchwar.game","purchaseTime":1735660800000,
///      "products":[{"productId":"fletchwar_diamond_499","quantity":1}]}
///
/// The signature covers the payload text byte for byte, so any change to it (or to the
/// signature) fails the check.
struct Receipt {
    std::string store;
    std::string transactionId;
    /// The signed text.
    std::string payloadText;
    std::vector<std::uint8_t> signature;
    ReceiptPayload payload;

    /// Receipts longer than this are refused unread.
    static constexpr std::size_t MaxBytes = 16 * 1024;
    /// Transaction and product ids: 1 to 128 characters of letters, digits and ". _ : -".
    static bool IsValidId(std::string_view id);

    /// Reads a receipt text. nullopt, with `error` saying what is wrong, when it is not a JSON
    /// object with the four string fields, the signature is not base64, the payload is not a
    /// JSON object of the shape above (1 to 16 products, quantities 1 to 100, valid ids), or
    /// the two transaction ids differ. Checks no signature.
    static std::optional<Receipt> Parse(std::string_view text, std::string& error);
    /// Builds and signs a receipt (the store's side).
    static std::string Make(const ReceiptPayload& payload, const ReceiptSigningKey& key);
};

/// The game's receipt check, made from the store's public key and the application's package
/// name: a receipt passes when it reads, its signature is the store key's signature of its
/// payload and it was made for this application.
class ReceiptValidator {
public:
    ReceiptValidator(ReceiptVerifier verifier, std::string packageName);

    struct Result {
        bool valid = false;
        /// Why it failed ("" when valid).
        std::string error;
        Receipt receipt;
    };
    Result Validate(std::string_view receiptText) const;

private:
    ReceiptVerifier verifier_;
    std::string packageName_;
};

}  // namespace fw
