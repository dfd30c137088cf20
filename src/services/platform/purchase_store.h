#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum class ProductType { Consumable, NonConsumable, Subscription };

/// A product the game asks the store for.
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

/// A product as the store sells it.
struct StoreProduct {
    std::string id;
    ProductType type = ProductType::Consumable;
    /// The store's name of the product, for its confirmation.
    std::string title;
    /// The price in the player's currency (for the analytics purchase record).
    double localizedPrice = 0.0;
    /// The price as the store writes it ("$4.99").
    std::string localizedPriceString;
    /// ISO 4217 ("USD").
    std::string isoCurrencyCode;
};

struct CartItem {
    StoreProduct product;
    std::int32_t quantity = 1;
};

/// What one purchase request buys.
struct Cart {
    std::vector<CartItem> items;
    /// The product ids, in cart order.
    std::vector<std::string> ProductIds() const;
};

/// Why the store did not complete a purchase.
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
/// The member's name, e.g. "UserCancelled".
std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason);

enum class OrderKind { Pending, Confirmed, Failed };

/// One purchase as the store reports it.
struct Order {
    OrderKind kind = OrderKind::Pending;
    Cart cart;
    /// The store's signed receipt (the game checks it before confirming) and the transaction
    /// id, unique per purchase.
    std::string receipt;
    std::string transactionId;
    /// Failed orders: why.
    PurchaseFailureReason failureReason = PurchaseFailureReason::Unknown;
    std::string failureDetails;
};

/// The store's reports. Each comes on the main thread, some frames after the request that
/// caused it (never from inside the call).
struct PurchaseStoreListener {
    std::function<void()> onStoreConnected;
    std::function<void(const std::string& message, bool retryable)> onStoreDisconnected;
    std::function<void(const std::vector<StoreProduct>& products)> onProductsFetched;
    std::function<void(const std::string& reason, const std::vector<ProductDefinition>& failed)> onProductsFetchFailed;
    /// A purchase the player approved, waiting for the game to check it and confirm it. Orders
    /// left pending by an earlier run come again after FetchPurchases.
    std::function<void(const Order& order)> onPurchasePending;
    /// A purchase the store has completed: the game grants it, then calls FinishTransaction.
    std::function<void(const Order& order)> onPurchaseConfirmed;
    std::function<void(const Order& order)> onPurchaseFailed;
    /// The answer to FetchPurchases: every confirmed order not yet finished (a grant an earlier
    /// run may not have delivered). Pending ones come through onPurchasePending.
    std::function<void(const std::vector<Order>& confirmed)> onPurchasesFetched;
};

/// The in-app purchase store. Main thread only.
///
/// A purchase goes: Purchase(cart) → the store asks the player → onPurchasePending(order with
/// a signed receipt) → ConfirmPurchase(order) → onPurchaseConfirmed → the game grants it and
/// calls FinishTransaction(transaction id). A confirmed order not yet finished is reported
/// again by FetchPurchases, at every start, until it is finished; so the game must record what
/// it granted to grant each transaction once.
class PurchaseStore {
public:
    virtual ~PurchaseStore() = default;
    /// Replaces the report handlers (an empty listener disconnects them).
    virtual void SetListener(PurchaseStoreListener listener) = 0;
    /// Reports onStoreConnected or onStoreDisconnected.
    virtual void Connect() = 0;
    /// Reports onProductsFetched with those found, and onProductsFetchFailed (before it) when
    /// some were not.
    virtual void FetchProducts(const std::vector<ProductDefinition>& products) = 0;
    /// A fetched product by id.
    virtual std::optional<StoreProduct> GetProductById(const std::string& id) const = 0;
    virtual void Purchase(const Cart& cart) = 0;
    /// Completes a pending order; reports onPurchaseConfirmed (or onPurchaseFailed).
    virtual void ConfirmPurchase(const Order& pending) = 0;
    /// The grant of a confirmed order is delivered: the store stops reporting it.
    virtual void FinishTransaction(const std::string& transactionId) = 0;
    /// Asks the store to restore earlier transactions; `done` (success, reason) comes later.
    virtual void RestoreTransactions(std::function<void(bool success, const std::string& reason)> done) = 0;
    /// Reports orders left pending and confirmed orders not yet finished.
    virtual void FetchPurchases() = 0;
};

}  // namespace fw
