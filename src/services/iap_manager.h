#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "services/iap_products.h"
#include "services/iap_receipt.h"
#include "services/service_platform.h"

namespace fw {

/// The in-app purchase manager: connects to the purchase store at start, fetches the fourteen
/// products, buys carts of them for the shop, checks every receipt, confirms valid purchases and
/// delivers their grants exactly once.
///
/// Receipts: a receipt is accepted only when the store's public key from the settings verifies
/// it, it names this application, its transaction and products are the order's, and its
/// transaction was never granted. Anything else is refused with "IAPManager Invalid IAP
/// receipt: " and the reason, and grants nothing: there is no way to accept a receipt unchecked.
///
/// Delivery: the grant of a confirmed order (the caller's success actions, or, when no purchase
/// of this run waits for the order, the bridge's CheckPackIap / CheckDiamondIap) and the record
/// of its transaction id are written in one transaction of the save; only then is the store
/// told the order is finished. A game killed before that commit gets the order again from the
/// store at its next start and grants it then; one killed after it gets it again and grants
/// nothing.
///
/// One instance, reached through `Instance`, kept across scene loads; a second copy destroys
/// its own object. The store's reports are handled as they arrive, on the main thread.
class IAPManager : public engine::Component {
public:
    static inline IAPManager* Instance = nullptr;

    /// (product id, quantity) for each item of a confirmed order.
    static inline engine::Event<const std::string&, std::int32_t> OnPurchaseConfirmed;
    static inline engine::Event<const std::string&> OnPurchaseDeferred;
    static inline engine::Event<> OnProductsFetched;
    static inline engine::Event<const std::string&> OnPurchaseRestored;
    /// (product id, reason name).
    static inline engine::Event<const std::string&, const std::string&> OnPurchaseFail;
    /// Raised when a paid purchase cannot be delivered now because its items do not fit in the
    /// inventory (product id); the purchase waits in the store and is delivered at a later start.
    static inline engine::Event<const std::string&> OnDeliveryHeld;

    /// For tests and tools that stop the game at the edges of a delivery: raised after the store
    /// confirmed an order and before anything of its grant is written, and after the grant and
    /// its record are written and before they are committed.
    static inline engine::Event<const Order&> OnBeforeGrant;
    static inline engine::Event<const Order&> OnGrantWritten;

    explicit IAPManager(std::shared_ptr<ServicePlatform> platform);
    IAPManager(const IAPManager&) = delete;
    IAPManager& operator=(const IAPManager&) = delete;
    ~IAPManager() override;

    // --- fields --------------------------------------------------------------------------------

    PurchaseStore* _storeController = nullptr;
    IAPInitState _initializationState = IAPInitState::None;
    std::optional<ReceiptValidator> _purchaseValidator;
    std::function<void(bool, const std::vector<std::string>&)> _restorePurchaseCallBack;
    bool _purchasesRestored = false;
    std::int32_t _productCount = 0;

    /// The menu's check that a product's grant fits now (room in the inventory for its items).
    /// Unset: every grant fits.
    std::function<bool(const std::string& productId)> canDeliver;

    // --- lifecycle -----------------------------------------------------------------------------

    void Awake() override;
    /// The start-up step: state Initializing, the report handlers connected, the store asked to
    /// connect. Runs once.
    void Start() override;
    void OnDestroy() override;

    // --- purchases -----------------------------------------------------------------------------

    /// Buys one product; `onSuccess` runs (inside the grant's transaction) when its order is
    /// confirmed, `onFail(reason)` when it fails. An empty id does nothing.
    void Purchase(const std::string& productId, std::function<void()> onSuccess,
                  std::function<void(const std::string& reason)> onFail = {});
    /// Buys a cart: one item per id the store knows. `onSuccess(id)` runs once per item of the
    /// confirmed order, `onFail(id, reason)` once per item of a failed one. The call waits for
    /// the next order the store reports; an order of another cart ends it without an answer (its
    /// own order is then still delivered, through the bridge, when it is confirmed).
    void Purchase(const std::vector<std::string>& productIds, std::function<void(const std::string& id)> onSuccess,
                  std::function<void(const std::string& id, const std::string& reason)> onFail = {});
    /// Asks the store to restore; `callback(success, restored non-consumable ids)` (may be
    /// empty) comes when it has answered. Confirmed orders not yet delivered are delivered then.
    void RestorePurchases(std::function<void(bool, const std::vector<std::string>&)> callback, bool isManuallyInvoked);

    // --- queries -------------------------------------------------------------------------------

    /// State Successfully or SuccessfullyWithWarning.
    bool InitializedSuccess() const;
    bool IsNonConsumablePurchased(const std::string& productId);
    std::optional<StoreProduct> GetProductDetails(const std::string& productId);

    // --- the store's reports -------------------------------------------------------------------

    void StoreController_OnStoreConnected();
    void StoreController_OnStoreDisconnected(const std::string& message, bool retryable);
    void StoreController_OnProductsFetched(const std::vector<StoreProduct>& products);
    void StoreController_OnProductsFetchFailed(const std::string& reason, const std::vector<ProductDefinition>& failed);
    void StoreController_OnPurchasePending(const Order& order);
    void StoreController_OnPurchaseConfirmed(const Order& order);
    void StoreController_OnPurchaseFailed(const Order& order);
    /// Connected too (the rules leave it open): delivers the confirmed orders an earlier run did
    /// not finish, then answers the restore.
    void StoreController_OnPurchasesFetched(const std::vector<Order>& confirmed);

    /// The receipt check (see the class comment). Logs the reason of a refusal.
    bool IsPurchaseValid(const Order& order);

private:
    /// Grants a confirmed order once: see the class comment. `fromStoreReport` is false for
    /// orders an earlier run left (restore), which end no purchase call of this run.
    void Deliver(const Order& order, bool fromStoreReport);
    /// The grant of an order no purchase call of this run answered: through the bridge. False
    /// when something of it cannot be delivered now.
    bool GrantThroughBridge(const Order& order);
    bool FitsNow(const Order& order, std::string& heldProduct) const;
    /// The receipt check; `refuseGranted` also refuses a transaction granted before.
    bool CheckReceipt(const Order& order, bool refuseGranted) const;
    void SendPurchaseRecord(const CartItem& item, const Order& order);
    void BuildValidator();

    // The order whose grant is being written, and whether a purchase call granted it.
    struct Delivery {
        std::string transactionId;
        bool claimed = false;
    };
    static inline engine::Event<const Order&> OnPurchaseConfirmedDetail;
    static inline engine::Event<const Order&> OnPurchaseFailDetail;

    std::shared_ptr<ServicePlatform> platform_;
    std::optional<Delivery> delivery_;
    /// The confirmed orders the store reported at the last restore.
    std::vector<Order> purchasedOrders_;
};

}  // namespace fw
