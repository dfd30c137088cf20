#pragma once

// A purchase store under a test's control: it records what the game asks, and its reports are
// sent when the test says, signed with a key the test holds (or forged with another).

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/iap_products.h"
#include "services/iap_receipt.h"
#include "services/platform/purchase_store.h"

namespace fw::test {

class FakePurchaseStore : public PurchaseStore {
public:
    FakePurchaseStore() : key(*ReceiptSigningKey::Generate()) {}

    // --- what the game asked -------------------------------------------------------------------
    int connects = 0;
    std::vector<std::vector<ProductDefinition>> fetches;
    std::vector<Cart> purchases;
    std::vector<Order> confirms;
    std::vector<std::string> finished;
    int restores = 0, purchaseFetches = 0;

    /// The products the store sells (ids); all fourteen unless a test says otherwise.
    std::vector<std::string> selling = [] {
        std::vector<std::string> ids;
        for (const auto& d : IAPProducts::Definitions()) ids.push_back(d.id);
        return ids;
    }();
    ReceiptSigningKey key;
    std::string packageName = "com.fletchwar.game";
    PurchaseStoreListener listener;
    int nextTransaction = 1;

    void SetListener(PurchaseStoreListener l) override { listener = std::move(l); }
    void Connect() override { ++connects; }
    void FetchProducts(const std::vector<ProductDefinition>& products) override { fetches.push_back(products); }
    std::optional<StoreProduct> GetProductById(const std::string& id) const override {
        for (const std::string& s : fetched)
            if (s == id) return Product(id);
        return std::nullopt;
    }
    void Purchase(const Cart& cart) override { purchases.push_back(cart); }
    void ConfirmPurchase(const Order& pending) override { confirms.push_back(pending); }
    void FinishTransaction(const std::string& id) override { finished.push_back(id); }
    void RestoreTransactions(std::function<void(bool, const std::string&)> done) override {
        ++restores;
        restoreDone = std::move(done);
    }
    void FetchPurchases() override { ++purchaseFetches; }

    // --- reports, sent now ---------------------------------------------------------------------

    static StoreProduct Product(const std::string& id) {
        const double price = IAPProducts::PriceFromId(id).value_or(0.0);
        return StoreProduct{.id = id,
                            .type = ProductType::Consumable,
                            .title = id,
                            .localizedPrice = price,
                            .localizedPriceString = "$" + std::to_string(price),
                            .isoCurrencyCode = "USD"};
    }
    /// Connected, and the products of `selling` fetched (the others reported failed first).
    void ConnectAndFetch() {
        listener.onStoreConnected();
        std::vector<StoreProduct> found;
        std::vector<ProductDefinition> failed;
        for (const ProductDefinition& d : fetches.back()) {
            if (std::find(selling.begin(), selling.end(), d.id) != selling.end()) {
                found.push_back(Product(d.id));
                fetched.push_back(d.id);
            } else {
                failed.push_back(d);
            }
        }
        if (!failed.empty()) listener.onProductsFetchFailed("ProductUnavailable", failed);
        listener.onProductsFetched(found);
    }
    /// The restore the manager asks for at start, answered with `confirmed` orders.
    void AnswerRestore(const std::vector<Order>& confirmed = {}) {
        if (auto done = std::move(restoreDone)) done(true, "");
        listener.onPurchasesFetched(confirmed);
    }
    /// An order for `cart` with a receipt signed by `signer` (the store's own key by default).
    Order MakeOrder(const Cart& cart, OrderKind kind, const ReceiptSigningKey* signer = nullptr) {
        Order o;
        o.kind = kind;
        o.cart = cart;
        o.transactionId = "T." + std::to_string(nextTransaction++);
        ReceiptPayload payload{
            .orderId = o.transactionId, .packageName = packageName, .purchaseTime = 1, .products = {}};
        for (const CartItem& item : cart.items) payload.products.push_back({item.product.id, item.quantity});
        o.receipt = Receipt::Make(payload, signer ? *signer : key);
        return o;
    }
    static Cart CartOf(const std::vector<std::string>& ids) {
        Cart c;
        for (const std::string& id : ids) c.items.push_back({Product(id), 1});
        return c;
    }
    void Pending(const Order& o) { listener.onPurchasePending(o); }
    void Confirmed(Order o) {
        o.kind = OrderKind::Confirmed;
        listener.onPurchaseConfirmed(o);
    }
    void Failed(const Cart& cart, PurchaseFailureReason reason) {
        Order o;
        o.kind = OrderKind::Failed;
        o.cart = cart;
        o.failureReason = reason;
        listener.onPurchaseFailed(o);
    }

    std::vector<std::string> fetched;
    std::function<void(bool, const std::string&)> restoreDone;
};

}  // namespace fw::test
