#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

/// The signing key of a store: an Ed25519 key pair. The store signs each receipt with the
/// private half; the game holds only the public half (in its settings) and checks with it.
class ReceiptSigningKey {
public:
    /// A new random key pair; nullopt (after logging why) when OpenSSL cannot make one.
    static std::optional<ReceiptSigningKey> Generate();
    /// Reads a private key saved by SavePem. nullopt, with `error` set, when the file cannot be
    /// read or holds no Ed25519 private key.
    static std::optional<ReceiptSigningKey> LoadPem(const std::string& path, std::string& error);
    /// Writes the private key as PEM to `path`, readable by its owner only, through a temporary
    /// file renamed into place. False, with `error` set, on failure.
    bool SavePem(const std::string& path, std::string& error) const;

    /// The public half: base64 of its DER SubjectPublicKeyInfo (one line, as settings hold it).
    std::string PublicKeyBase64() const;
    /// The Ed25519 signature (64 bytes) of `data`; empty when signing failed (logged).
    std::vector<std::uint8_t> Sign(std::string_view data) const;

    ReceiptSigningKey(ReceiptSigningKey&&) noexcept;
    ReceiptSigningKey& operator=(ReceiptSigningKey&&) noexcept;
    ~ReceiptSigningKey();

private:
    struct Key;
    explicit ReceiptSigningKey(std::unique_ptr<Key> key);
    std::unique_ptr<Key> key_;
};

/// Checks signatures with a store's public key.
class ReceiptVerifier {
public:
    /// From the base64 DER SubjectPublicKeyInfo of an Ed25519 key (ReceiptSigningKey::
    /// PublicKeyBase64). nullopt, with `error` set, for an empty text, bad base64 or another kind
    /// of key.
    static std::optional<ReceiptVerifier> FromBase64(std::string_view publicKey, std::string& error);
    /// True when `signature` is the key's signature of exactly `data`.
    bool Verify(std::string_view data, std::span<const std::uint8_t> signature) const;

    ReceiptVerifier(ReceiptVerifier&&) noexcept;
    ReceiptVerifier& operator=(ReceiptVerifier&&) noexcept;
    ReceiptVerifier(const ReceiptVerifier&);
    ReceiptVerifier& operator=(const ReceiptVerifier&);
    ~ReceiptVerifier();

private:
    struct Key;
    explicit ReceiptVerifier(std::shared_ptr<Key> key);
    std::shared_ptr<Key> key_;  // shared: a verifier is copied into the manager's validator
};

}  // namespace fw
