/*
 * Checks base64 coding, the building, parsing and validating of receipts, and the signing keys,
 * with no store or services running. The receipt tests share a fixture that makes a new key pair
 * for each test, a fixed payload, and a validator bound to a chosen key. Most refusals start from
 * a genuine receipt with one thing changed, so the expected error points at one check. Parsing
 * looks at shape alone and needs no key; validation also checks the signature and the application.
 */
#include "services/iap_receipt.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/iap_base64.h"
#include "services/iap_signing.h"

namespace fw {
namespace {

// Goes by the view's length and keeps byte values above 127, as the 0xff case below needs.
std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, RoundTripsAndRefusesAnythingLoose) {
    // Lengths 0 to 4 cover no padding, two signs and one. The last pair has high bytes: ff fe fd
    // splits into the six-bit values 63, 63, 59, 61, which are the characters //79 and so reach
    // the slash.
    const std::pair<const char*, const char*> pairs[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe\xfd", "//79"}};
    for (const auto& [plain, coded] : pairs) {
        EXPECT_EQ(Base64Encode(Bytes(plain)), coded);
        EXPECT_EQ(Base64Decode(coded), Bytes(plain)) << coded;
    }
    // Each byte string may have just one accepted spelling. Zg== and Zh== both carry the byte f,
    // but h is 33, binary 100001, and its four unused low bits are not zero, so it is refused. The
    // others have missing or misplaced padding, a line break, a space, or a dash from the URL
    // alphabet.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zh==", "Zm9=", "Zg==Zg==", "Zm9v\n", " Zm9v", "Zm-v", "Zm8=Zm8="})
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
}

class ReceiptTest : public ::testing::Test {
protected:
    ReceiptTest() : key(*ReceiptSigningKey::Generate()) {}
    ReceiptPayload Payload(const std::string& product = "fletchwar_diamond_499") const {
        return {.orderId = "SBX.00ff",
                .packageName = "com.fletchwar.game",
                .purchaseTime = 1735660800000,
                .products = {{product, 1}}};
    }
    ReceiptValidator Validator(const ReceiptSigningKey& k) const {
        std::string error;
        auto verifier = ReceiptVerifier::FromBase64(k.PublicKeyBase64(), error);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(verifier.has_value()) << error;
        return ReceiptValidator(std::move(*verifier), "com.fletchwar.game");
    }
    ReceiptSigningKey key;
};

TEST_F(ReceiptTest, AReceiptTheStoreSignedPassesAndReadsBack) {
    const std::string text = Receipt::Make(Payload(), key);
    const auto result = Validator(key).Validate(text);
    ASSERT_TRUE(result.valid) << result.error;
    EXPECT_EQ(result.receipt.store, "FletchWarSandbox");
    EXPECT_EQ(result.receipt.transactionId, "SBX.00ff");
    EXPECT_EQ(result.receipt.payload, Payload());
    // An Ed25519 signature is always 64 bytes long.
    EXPECT_EQ(result.receipt.signature.size(), 64u);
}

TEST_F(ReceiptTest, ForgedOrTamperedReceiptsFail) {
    const ReceiptSigningKey other = *ReceiptSigningKey::Generate();
    nlohmann::json genuine = nlohmann::json::parse(Receipt::Make(Payload(), key));
    struct Case {
        const char* name;
        std::string text;
    };
    std::vector<Case> cases;
    cases.push_back({"signed by another key", Receipt::Make(Payload(), other)});
    {
        nlohmann::json j = genuine;
        std::string payload = j["Payload"];
        // The edit is made in the decoded payload string and dumped again, so the receipt stays
        // well-formed JSON and gets as far as the signature check.
        payload.replace(payload.find("499"), 3, "999");
        j["Payload"] = payload;
        cases.push_back({"product changed", j.dump()});
    }
    {
        nlohmann::json j = genuine;
        std::string payload = j["Payload"];
        // The space goes just before the closing bracket. The signature covers the payload's exact
        // bytes, so a payload that parses to the same values must still fail.
        payload.insert(payload.size() - 1, " ");  // the same JSON, not the same bytes
        j["Payload"] = payload;
        cases.push_back({"payload respaced", j.dump()});
    }
    {
        nlohmann::json j = genuine;
        auto sig = *Base64Decode(j["Signature"].get<std::string>());
        // Flips the lowest bit of the eleventh byte. Encoding it again keeps the base64 valid, so
        // decoding cannot be what refuses it.
        sig[10] ^= 1;
        j["Signature"] = Base64Encode(sig);
        cases.push_back({"one bit of the signature", j.dump()});
    }
    {
        nlohmann::json j = genuine;
        auto sig = *Base64Decode(j["Signature"].get<std::string>());
        // Leaves 63 bytes, which still decode. The wrong length has to end in the same error as a
        // wrong signature.
        sig.pop_back();
        j["Signature"] = Base64Encode(sig);
        cases.push_back({"short signature", j.dump()});
    }
    const ReceiptValidator validator = Validator(key);
    for (const Case& c : cases) {
        const auto result = validator.Validate(c.text);
        EXPECT_FALSE(result.valid) << c.name;
        EXPECT_EQ(result.error, "the signature does not match the store's public key") << c.name;
    }
    // Genuine, but for another application.
    ReceiptPayload elsewhere = Payload();
    elsewhere.packageName = "com.example.game";
    // Properly signed with the right key, so the package name is the one thing left to refuse it.
    EXPECT_FALSE(validator.Validate(Receipt::Make(elsewhere, key)).valid);
}

TEST_F(ReceiptTest, TextsOfTheWrongShapeAreRefusedWithTheReason) {
    const nlohmann::json genuine = nlohmann::json::parse(Receipt::Make(Payload(), key));
    // Replaces one field of the genuine receipt and keeps the rest valid, so parsing reaches the
    // check under test.
    auto with = [&](const char* field, nlohmann::json value) {
        nlohmann::json j = genuine;
        j[field] = std::move(value);
        return j.dump();
    };
    auto withPayload = [&](const std::string& payload) { return with("Payload", payload); };
    struct Case {
        std::string text;
        const char* error;
    };
    // The second member is a part of the expected message. Changed payloads need no new signature,
    // as Parse does not verify one, but most keep the order id SBX.00ff because it must equal the
    // outer TransactionID. A fractional purchaseTime counts as a missing field, and the last text
    // is one byte over the limit.
    const Case cases[] = {
        {"", "empty"},
        {"[1,2]", "not a JSON object"},
        {"{\"Store\": ", "not a JSON object"},
        {with("Store", 5), "lacks Store"},
        {with("Signature", "@@@@"), "not base64"},
        {with("Signature", ""), "not base64"},
        {with("TransactionID", "SBX.other"), "differs from its payload"},
        {with("TransactionID", "bad id"), "transaction id is not valid"},
        {withPayload("[]"), "payload is not a JSON object"},
        {withPayload("{\"orderId\":\"SBX.00ff\"}"), "lacks orderId"},
        {withPayload(R"({"orderId":"SBX.00ff","packageName":"p","purchaseTime":1,"products":[]})"), "no products"},
        {withPayload(
             R"({"orderId":"SBX.00ff","packageName":"p","purchaseTime":1,"products":[{"productId":"a","quantity":0}]})"),
         "quantity from 1 to 100"},
        {withPayload(
             R"({"orderId":"SBX.00ff","packageName":"p","purchaseTime":1,"products":[{"productId":"a b","quantity":1}]})"),
         "not a valid product id"},
        {withPayload(
             R"({"orderId":"SBX.00ff","packageName":"p","purchaseTime":1.5,"products":[{"productId":"a","quantity":1}]})"),
         "lacks orderId"},
        {std::string(Receipt::MaxBytes + 1, ' '), "longer than"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Cut to 200 characters because the longest case is over the size limit and would flood
        // the output.
        EXPECT_FALSE(Receipt::Parse(c.text, error).has_value()) << c.text.substr(0, 200);
        EXPECT_NE(error.find(c.error), std::string::npos) << error << " for " << c.text.substr(0, 200);
    }
}

TEST_F(ReceiptTest, OnlyAnEd25519PublicKeyMakesAVerifier) {
    std::string error;
    EXPECT_FALSE(ReceiptVerifier::FromBase64("", error).has_value());
    EXPECT_EQ(error, "no public key is configured");
    EXPECT_FALSE(ReceiptVerifier::FromBase64("not base64!", error).has_value());
    EXPECT_FALSE(ReceiptVerifier::FromBase64(Base64Encode(Bytes("not a key at all")), error).has_value());
    // A key of another kind.
    EVP_PKEY* ec = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    ASSERT_NE(ec, nullptr);
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_PUBKEY allocates the buffer itself and returns its length. The
    // caller frees it with OPENSSL_free, after the bytes have been encoded.
    const int size = i2d_PUBKEY(ec, &der);
    const std::string ecKey = Base64Encode(std::span<const std::uint8_t>(der, static_cast<std::size_t>(size)));
    OPENSSL_free(der);
    EVP_PKEY_free(ec);
    EXPECT_FALSE(ReceiptVerifier::FromBase64(ecKey, error).has_value());
    // The P-256 key is a well-formed public key, so it is the key's type that is refused, not its
    // encoding.
    EXPECT_EQ(error, "the public key is not an Ed25519 key");
    // A good key with bytes after it.
    auto good = *Base64Decode(key.PublicKeyBase64());
    // The key is complete before the extra zero byte, so a reader that stops at the end of the
    // structure would miss it. The leftover must be noticed.
    good.push_back(0);
    EXPECT_FALSE(ReceiptVerifier::FromBase64(Base64Encode(good), error).has_value());
}

TEST_F(ReceiptTest, TheKeyPairSurvivesAFileAndStaysPrivate) {
    const std::string path = ::testing::TempDir() + "/fw_receipt_key_" + std::to_string(::getpid()) + ".pem";
    std::string error;
    ASSERT_TRUE(key.SavePem(path, error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The file holds the private key, so its owner alone may read and write it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto loaded = ReceiptSigningKey::LoadPem(path, error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_EQ(loaded->PublicKeyBase64(), key.PublicKeyBase64());
    // Signs with the loaded key and verifies with the original's public key, which shows that the
    // private half survived the file too.
    EXPECT_TRUE(Validator(key).Validate(Receipt::Make(Payload(), *loaded)).valid);
    EXPECT_FALSE(ReceiptSigningKey::LoadPem(path + ".missing", error).has_value());
}

}  // namespace
}  // namespace fw
