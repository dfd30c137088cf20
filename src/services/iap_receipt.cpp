/*
 * Turns receipt text into a checked Receipt and, for the store's side, builds signed ones. Parse
 * reads the outer JSON, then the payload, which is JSON held as a string inside it, and compares
 * their ids. Validate runs Parse, then the signature check, then the package name check, and stops
 * at the first failure. The payload text is kept as received beside its parsed fields, because the
 * signature covers those bytes and not the fields.
 */
#include "services/iap_receipt.h"

#include <nlohmann/json.hpp>

#include "data/json_reader.h"
#include "services/iap_base64.h"

namespace fw {

using nlohmann::json;

namespace {

// Both limits are inclusive: 16 products and a quantity of 100 pass, 17 and 101 do not. The error
// text in ParsePayload spells out the 100, so change them together.
constexpr std::size_t kMaxProducts = 16;
constexpr std::int32_t kMaxQuantity = 100;

// The result points into `object` and lives no longer than it does. A missing key and a value of
// another type both give nullptr.
const json* Field(const json& object, const char* key, json::value_t type) {
    const auto it = object.find(key);
    if (it == object.end() || it->type() != type) return nullptr;
    return &*it;
}

// Integers may come as signed or unsigned JSON numbers.
std::optional<std::int64_t> Integer(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        // A larger value would turn negative in the cast below.
        if (v > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    // Reached by negative numbers, since the unsigned ones are handled above. A fraction such as
    // 1.5 gives nullopt.
    if (it->is_number_integer()) return it->get<std::int64_t>();
    return std::nullopt;
}

// Fills `out` as it goes, so after a false return it may be half filled; Parse then drops the
// whole receipt.
bool ParsePayload(const std::string& text, ReceiptPayload& out, std::string& error) {
    json root;
    std::string where, problem;
    if (!JsonReader::Parse(text, root, where, problem) || !root.is_object()) {
        error = "the payload is not a JSON object";
        return false;
    }
    const json* orderId = Field(root, "orderId", json::value_t::string);
    const json* package = Field(root, "packageName", json::value_t::string);
    const auto time = Integer(root, "purchaseTime");
    const json* products = Field(root, "products", json::value_t::array);
    if (!orderId || !package || !time || !products) {
        error = "the payload lacks orderId, packageName, purchaseTime or products";
        return false;
    }
    out.orderId = orderId->get<std::string>();
    out.packageName = package->get<std::string>();
    out.purchaseTime = *time;
    if (products->empty() || products->size() > kMaxProducts) {
        error = "the payload lists no products or too many";
        return false;
    }
    out.products.clear();
    for (const json& p : *products) {
        const json* id = p.is_object() ? Field(p, "productId", json::value_t::string) : nullptr;
        const auto quantity = p.is_object() ? Integer(p, "quantity") : std::nullopt;
        // `id` and `quantity` are tested before they are dereferenced. The range is checked on the
        // 64-bit value, before the narrowing below: 4294967297 would otherwise become a quantity
        // of 1.
        if (!id || !quantity || !Receipt::IsValidId(id->get_ref<const std::string&>()) || *quantity < 1 ||
            *quantity > kMaxQuantity) {
            error = "a product of the payload is not a valid product id with a quantity from 1 to 100";
            return false;
        }
        out.products.push_back({id->get<std::string>(), static_cast<std::int32_t>(*quantity)});
    }
    return true;
}

}  // namespace

bool Receipt::IsValidId(std::string_view id) {
    if (id.empty() || id.size() > 128) return false;
    for (const char c : id) {
        // Plain ASCII ranges do not depend on the locale, and the bytes of a non-ASCII UTF-8
        // character match none of them.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == ':' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<Receipt> Receipt::Parse(std::string_view text, std::string& error) {
    if (text.empty()) {
        error = "the receipt is empty";
        return std::nullopt;
    }
    // Checked before parsing, so an oversized text costs no JSON work.
    if (text.size() > MaxBytes) {
        error = "the receipt is longer than " + std::to_string(MaxBytes) + " bytes";
        return std::nullopt;
    }
    json root;
    std::string where, problem;
    if (!JsonReader::Parse(text, root, where, problem) || !root.is_object()) {
        error = "the receipt is not a JSON object";
        return std::nullopt;
    }
    const json* store = Field(root, "Store", json::value_t::string);
    const json* tx = Field(root, "TransactionID", json::value_t::string);
    const json* payload = Field(root, "Payload", json::value_t::string);
    const json* signature = Field(root, "Signature", json::value_t::string);
    if (!store || !tx || !payload || !signature) {
        error = "the receipt lacks Store, TransactionID, Payload or Signature";
        return std::nullopt;
    }
    Receipt r;
    r.store = store->get<std::string>();
    r.transactionId = tx->get<std::string>();
    r.payloadText = payload->get<std::string>();
    if (!IsValidId(r.transactionId)) {
        error = "the receipt's transaction id is not valid";
        return std::nullopt;
    }
    auto bytes = Base64Decode(signature->get_ref<const std::string&>());
    if (!bytes || bytes->empty()) {
        error = "the receipt's signature is not base64";
        return std::nullopt;
    }
    r.signature = std::move(*bytes);
    if (!ParsePayload(r.payloadText, r.payload, error)) return std::nullopt;
    // TransactionID lies outside the signed text. Requiring it to equal the signed orderId ties it
    // to the signature, and also means orderId has passed IsValidId.
    if (r.payload.orderId != r.transactionId) {
        error = "the receipt's transaction id differs from its payload's";
        return std::nullopt;
    }
    return r;
}

std::string Receipt::Make(const ReceiptPayload& payload, const ReceiptSigningKey& key) {
    // An explicit array, so that a payload without products is written as [] and not as null.
    json products = json::array();
    for (const ReceiptPurchase& p : payload.products)
        products.push_back({{"productId", p.productId}, {"quantity", p.quantity}});
    // Serialised once: the same string is signed and then embedded. The outer dump escapes its
    // quotes, and parsing the receipt gives back the exact bytes that were signed.
    const std::string payloadText = json{
        {"orderId", payload.orderId},
        {"packageName", payload.packageName},
        {"purchaseTime", payload.purchaseTime},
        {"products", products}}.dump();
    const std::vector<std::uint8_t> signature = key.Sign(payloadText);
    return json{{"Store", "FletchWarSandbox"},
                {"TransactionID", payload.orderId},
                {"Payload", payloadText},
                {"Signature", Base64Encode(signature)}}
        .dump();
}

ReceiptValidator::ReceiptValidator(ReceiptVerifier verifier, std::string packageName)
    : verifier_(std::move(verifier)), packageName_(std::move(packageName)) {}

ReceiptValidator::Result ReceiptValidator::Validate(std::string_view receiptText) const {
    Result result;
    auto receipt = Receipt::Parse(receiptText, result.error);
    if (!receipt) return result;
    // Checks the text as received. Dumping the parsed payload again could change spacing or key
    // order and break a genuine signature.
    if (!verifier_.Verify(receipt->payloadText, receipt->signature)) {
        result.error = "the signature does not match the store's public key";
        return result;
    }
    // Compared after the signature check, so the name tested here is one the store signed.
    if (receipt->payload.packageName != packageName_) {
        result.error = "the receipt is for another application (" + receipt->payload.packageName + ")";
        return result;
    }
    result.valid = true;
    // Filled in only on success; after a failure the result holds a default Receipt.
    result.receipt = std::move(*receipt);
    return result;
}

}  // namespace fw
