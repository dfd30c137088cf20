/*
 * Wraps OpenSSL's Ed25519 keys and keeps its types out of the header behind each class's Key
 * struct. A signing key comes from Generate or LoadPem and exports its public half with
 * PublicKeyBase64; FromBase64 turns that text into a verifier. These factories let through only
 * Ed25519 keys, which Sign and Verify rely on without checking again. A moved-from object has a
 * null key_, so it may only be destroyed or assigned to.
 */
#include "services/iap_signing.h"

#include <cstdio>
#include <filesystem>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "services/iap_base64.h"

namespace fw {

namespace {

// Reports the oldest queued error and empties the queue, so that a later failure does not show a
// stale message.
std::string OpenSslError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown OpenSSL error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

struct PkeyDeleter {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

}  // namespace

struct ReceiptSigningKey::Key {
    PkeyPtr pkey;
};
struct ReceiptVerifier::Key {
    PkeyPtr pkey;
};

ReceiptSigningKey::ReceiptSigningKey(std::unique_ptr<Key> key) : key_(std::move(key)) {}
// Defaulted here and not in the header, because destroying the unique_ptr needs the complete Key
// type.
ReceiptSigningKey::~ReceiptSigningKey() = default;
ReceiptSigningKey::ReceiptSigningKey(ReceiptSigningKey&&) noexcept = default;
ReceiptSigningKey& ReceiptSigningKey::operator=(ReceiptSigningKey&&) noexcept = default;

std::optional<ReceiptSigningKey> ReceiptSigningKey::Generate() {
    EVP_PKEY* raw = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!raw) {
        engine::Log::Error("Receipt key: cannot make an Ed25519 key pair: " + OpenSslError());
        return std::nullopt;
    }
    return ReceiptSigningKey(std::make_unique<Key>(Key{PkeyPtr(raw)}));
}

std::optional<ReceiptSigningKey> ReceiptSigningKey::LoadPem(const std::string& path, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    EVP_PKEY* raw = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
    std::fclose(f);
    if (!raw) {
        error = path + " holds no private key: " + OpenSslError();
        return std::nullopt;
    }
    // Owned before the kind check, so the early return below frees the key.
    PkeyPtr pkey(raw);
    if (EVP_PKEY_get_id(raw) != EVP_PKEY_ED25519) {
        error = path + " holds a key of another kind than Ed25519";
        return std::nullopt;
    }
    return ReceiptSigningKey(std::make_unique<Key>(Key{std::move(pkey)}));
}

bool ReceiptSigningKey::SavePem(const std::string& path, std::string& error) const {
    const std::string temp = path + ".tmp";
    // Created readable by the owner only, before a byte of the key is in it.
    const mode_t old = ::umask(077);
    // fopen asks for mode 0666, which the mask 077 cuts to 0600. The mask belongs to the whole
    // process, so it is put back right after the open.
    FILE* f = std::fopen(temp.c_str(), "wb");
    ::umask(old);
    if (!f) {
        error = "cannot write " + temp;
        return false;
    }
    // The null cipher writes the key without a passphrase, so LoadPem needs none to read it.
    const bool written = PEM_write_PrivateKey(f, key_->pkey.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // fflush hands the buffered bytes to the kernel and fsync puts them on disk, in that order.
    // Both come before the rename, so a crash cannot leave `path` naming a file whose contents
    // were never stored.
    const bool flushed = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    std::fclose(f);
    std::error_code ec;
    if (!written || !flushed) {
        error = "cannot write the key to " + temp + (written ? "" : ": " + OpenSslError());
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The temporary file sits in the same directory, so the rename replaces an older key in one
    // step and a reader sees either the old file or the new one.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built before the remove below overwrites `ec`.
        error = "cannot move " + temp + " to " + path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::string ReceiptSigningKey::PublicKeyBase64() const {
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_PUBKEY allocates the buffer itself, and it must go back through
    // OPENSSL_free once the text is made.
    const int size = i2d_PUBKEY(key_->pkey.get(), &der);
    if (size <= 0) {
        engine::Log::Error("Receipt key: cannot write the public key: " + OpenSslError());
        return {};
    }
    std::string text = Base64Encode(std::span<const std::uint8_t>(der, static_cast<std::size_t>(size)));
    OPENSSL_free(der);
    return text;
}

std::vector<std::uint8_t> ReceiptSigningKey::Sign(std::string_view data) const {
    std::vector<std::uint8_t> signature;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::size_t size = 0;
    // Ed25519 signs the message itself: no separate digest.
    bool ok =
        ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_->pkey.get()) == 1 &&
        EVP_DigestSign(ctx, nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    // The call above had no output buffer and only reported the size, 64 for Ed25519. The second
    // call writes the signature.
    if (ok) {
        signature.resize(size);
        ok = EVP_DigestSign(ctx, signature.data(), &size, reinterpret_cast<const unsigned char*>(data.data()),
                            data.size()) == 1;
        signature.resize(size);
    }
    // Accepts null, so this also covers a context that could not be created.
    EVP_MD_CTX_free(ctx);
    if (!ok) {
        engine::Log::Error("Receipt key: cannot sign: " + OpenSslError());
        signature.clear();
    }
    return signature;
}

ReceiptVerifier::ReceiptVerifier(std::shared_ptr<Key> key) : key_(std::move(key)) {}
ReceiptVerifier::~ReceiptVerifier() = default;
ReceiptVerifier::ReceiptVerifier(ReceiptVerifier&&) noexcept = default;
ReceiptVerifier& ReceiptVerifier::operator=(ReceiptVerifier&&) noexcept = default;
// Copies share one Key, which is only read after construction.
ReceiptVerifier::ReceiptVerifier(const ReceiptVerifier&) = default;
ReceiptVerifier& ReceiptVerifier::operator=(const ReceiptVerifier&) = default;

std::optional<ReceiptVerifier> ReceiptVerifier::FromBase64(std::string_view publicKey, std::string& error) {
    if (publicKey.empty()) {
        error = "no public key is configured";
        return std::nullopt;
    }
    const auto der = Base64Decode(publicKey);
    if (!der || der->empty()) {
        error = "the public key is not base64";
        return std::nullopt;
    }
    const unsigned char* p = der->data();
    EVP_PKEY* raw = d2i_PUBKEY(nullptr, &p, static_cast<long>(der->size()));
    // d2i_PUBKEY moves `p` past what it read, so the comparison refuses trailing bytes: a 44-byte
    // Ed25519 key followed by one more byte leaves `p` one short of the end.
    if (!raw || p != der->data() + der->size()) {
        EVP_PKEY_free(raw);
        error = "the public key is not a DER public key";
        ERR_clear_error();
        return std::nullopt;
    }
    PkeyPtr pkey(raw);
    if (EVP_PKEY_get_id(raw) != EVP_PKEY_ED25519) {
        error = "the public key is not an Ed25519 key";
        return std::nullopt;
    }
    return ReceiptVerifier(std::make_shared<Key>(Key{std::move(pkey)}));
}

bool ReceiptVerifier::Verify(std::string_view data, std::span<const std::uint8_t> signature) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // OpenSSL returns 1 for a match, 0 for a mismatch and possibly a negative value for other
    // errors, hence the comparison with 1. A signature of the wrong length simply gives false.
    const bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key_->pkey.get()) == 1 &&
                    EVP_DigestVerify(ctx, signature.data(), signature.size(),
                                     reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    EVP_MD_CTX_free(ctx);
    // A failed check can leave entries in the error queue, which the next OpenSslError would
    // report as its own.
    ERR_clear_error();
    return ok;
}

}  // namespace fw
