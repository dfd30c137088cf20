#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/platform/purchase_store.h"
#include "services/services_settings.h"

namespace fw {

class ReceiptSigningKey;

/// The desktop build's purchase store. It sells the game's products at the prices their ids
/// name, asks the player through SandboxStoreDialog ("Test purchase — no money is charged"),
/// and signs each receipt with its own Ed25519 key pair, made on its first run in the data folder
/// (sandbox_store_key.pem, readable by its owner only). Its record of the purchases
/// (sandbox_store.json) is written to disk before each report, so an order approved or
/// confirmed is never forgotten, whenever the game is killed.
///
/// The game never sees the private key: it checks receipts with the public key from the
/// settings (purchases.publicKey), which MakeSandboxPlatform fills in when it is empty. Reports come through the
/// main-thread queue, a frame after the request. Main thread only.
class SandboxPurchaseStore : public PurchaseStore {
public:
    /// `dataDir` "" keeps the key and the record in memory only (tests).
    SandboxPurchaseStore(const ServicesSettings& settings, std::string dataDir, bool online);
    ~SandboxPurchaseStore() override;

    static constexpr const char* KeyFile = "sandbox_store_key.pem";
    static constexpr const char* LedgerFile = "sandbox_store.json";

    /// The public half of the store's key (base64 DER), for the settings.
    std::string PublicKey() const;
    /// True when this store made its key pair (first run, or the old key file was unusable).
    bool MadeKey() const { return madeKey_; }

    void SetListener(PurchaseStoreListener listener) override;
    void Connect() override;
    void FetchProducts(const std::vector<ProductDefinition>& products) override;
    std::optional<StoreProduct> GetProductById(const std::string& id) const override;
    void Purchase(const Cart& cart) override;
    void ConfirmPurchase(const Order& pending) override;
    void FinishTransaction(const std::string& transactionId) override;
    void RestoreTransactions(std::function<void(bool success, const std::string& reason)> done) override;
    void FetchPurchases() override;

    /// The product as this store sells it (nullopt for an id it does not sell).
    std::optional<StoreProduct> Catalogue(const std::string& id) const;

private:
    struct Core;
    std::shared_ptr<Core> core_;
    bool madeKey_ = false;
};

}  // namespace fw
