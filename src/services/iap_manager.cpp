/*
 * Turns the store's reports into grants. Start connects the listener; the connection leads to the
 * product fetch, and the fetch to the receipt validator, the state that lets purchases through,
 * and a restore. A pending order is checked and confirmed, and its confirmation comes back to
 * Deliver, which lets a waiting Purchase call claim the grant or falls back to the bridge, then
 * records the transaction, commits and finishes it in the store. Deliver and the waiting calls
 * share delivery_, which is set only while the confirmation events are raised.
 */
#include "services/iap_manager.h"

#include <algorithm>

#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/prefs/prefs.h"
#include "services/iap_granted.h"
#include "services/orvane_bridge.h"

namespace fw {

using engine::Log;

namespace {

// Separators go only between parts, so a single id is returned as it is and an empty list gives an
// empty text.
std::string Join(const std::vector<std::string>& parts, const std::string& sep) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += sep;
        text += parts[i];
    }
    return text;
}

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// Compares position by position, so the same items in another order count as a different cart.
// Only id and quantity matter; a changed price does not.
bool SameCart(const Cart& a, const Cart& b) {
    if (a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (a.items[i].product.id != b.items[i].product.id || a.items[i].quantity != b.items[i].quantity) return false;
    return true;
}

// After a grant was undone, the screens that follow the currencies and the inventory see the
// save's values again.
void ShowSavedValues() {
    InventorySystem::Load();
    PlayerData::OnCoinChange.Invoke(PlayerData::Coin(), 0);
    PlayerData::OnDiamondChange.Invoke(PlayerData::Diamond(), 0);
}

}  // namespace

IAPManager::IAPManager(std::shared_ptr<ServicePlatform> platform) : platform_(std::move(platform)) {}
IAPManager::~IAPManager() = default;

void IAPManager::Awake() {
    // A duplicate leaves Instance alone. Start and OnDestroy compare against Instance too, so the
    // copy neither connects to the store nor clears the listener of the real manager.
    if (Instance && Instance != this) {
        engine::Destroy(gameObject);
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject);
}

void IAPManager::OnDestroy() {
    if (Instance != this) return;
    // The listener's lambdas hold a bare this, so they are replaced before the manager goes away.
    if (_storeController) _storeController->SetListener({});
    // The purchase calls of this run end with their manager.
    OnPurchaseConfirmedDetail.Clear();
    // Both detail events are static, so watchers left in them would outlast this object and answer
    // orders of the next manager.
    OnPurchaseFailDetail.Clear();
    Instance = nullptr;
}

void IAPManager::Start() {
    if (Instance != this || _initializationState != IAPInitState::None) return;
    _initializationState = IAPInitState::Initializing;
    Log::Info("IAPInitState.Initializing");
    _storeController = platform_ ? platform_->purchases.get() : nullptr;
    // Without a store the state stays Initializing. InitializedSuccess is then false, and the
    // public calls that test it return before they use the null controller.
    if (!_storeController) {
        Log::Info("IAPManager: this platform has no purchase store");
        return;
    }
    PurchaseStoreListener l;
    l.onStoreConnected = [this] { StoreController_OnStoreConnected(); };
    l.onStoreDisconnected = [this](const std::string& m, bool r) { StoreController_OnStoreDisconnected(m, r); };
    l.onProductsFetched = [this](const std::vector<StoreProduct>& p) { StoreController_OnProductsFetched(p); };
    l.onProductsFetchFailed = [this](const std::string& reason, const std::vector<ProductDefinition>& failed) {
        StoreController_OnProductsFetchFailed(reason, failed);
    };
    l.onPurchasePending = [this](const Order& o) { StoreController_OnPurchasePending(o); };
    l.onPurchaseConfirmed = [this](const Order& o) { StoreController_OnPurchaseConfirmed(o); };
    l.onPurchaseFailed = [this](const Order& o) { StoreController_OnPurchaseFailed(o); };
    l.onPurchasesFetched = [this](const std::vector<Order>& o) { StoreController_OnPurchasesFetched(o); };
    // The listener is set before Connect, so that a report raised during the connection already
    // finds its handler.
    _storeController->SetListener(std::move(l));
    _storeController->Connect();
}

// --- the store's reports --------------------------------------------------------------------

void IAPManager::StoreController_OnStoreConnected() {
    Log::Info("Store Connected.");
    const std::vector<ProductDefinition> products = IAPProducts::Definitions();
    // The number asked for is kept because both fetch reports compare with it to tell a full
    // result from a partial or failed one.
    _productCount = static_cast<std::int32_t>(products.size());
    _storeController->FetchProducts(products);
}

void IAPManager::StoreController_OnStoreDisconnected(const std::string& message, bool retryable) {
    Log::Info("IAPManager OnStoreDisconnected " + message + " - " + TrueFalse(retryable));
}

// When the key cannot be read the validator stays empty, and the next product report that brings
// products tries again, since it builds one whenever none exists.
void IAPManager::BuildValidator() {
    std::string error;
    auto verifier = ReceiptVerifier::FromBase64(platform_->settings.purchasePublicKey, error);
    if (!verifier) {
        // No unchecked path: without a key every receipt is refused (IsPurchaseValid).
        Log::Info("IAPManager has no receipt validator: " + error +
                  " (purchases.publicKey in services.json); every purchase will be refused");
        return;
    }
    _purchaseValidator.emplace(std::move(*verifier), platform_->settings.purchasePackageName);
    Log::Info("purchaseValidator created");
}

void IAPManager::StoreController_OnProductsFetched(const std::vector<StoreProduct>& products) {
    if (products.empty()) {
        _initializationState = IAPInitState::Failed;
        Log::Info("IAPManager OnProductsFetched failed");
        Log::Info("IAPInitState.Failed");
        return;
    }
    // Has to come before the restore below, whose orders are delivered only if their receipts can
    // be checked.
    if (!_purchaseValidator) BuildValidator();
    std::vector<std::string> ids;
    for (const StoreProduct& p : products) ids.push_back(p.id);
    Log::Info("IAPManager OnProductsFetched " + Join(ids, ", "));
    // A partial result still opens the shop: with 14 products asked for and 13 returned the state
    // is SuccessfullyWithWarning, which InitializedSuccess accepts as well.
    _initializationState = static_cast<std::int32_t>(products.size()) == _productCount
                               ? IAPInitState::Successfully
                               : IAPInitState::SuccessfullyWithWarning;
    Log::Info("IAPInitState.Successfully");
    OnProductsFetched.Invoke();
    // The flag is set when the fetched purchases arrive, so a product report after that does not
    // start another restore.
    if (!_purchasesRestored) RestorePurchases(nullptr, false);
}

void IAPManager::StoreController_OnProductsFetchFailed(const std::string& reason,
                                                       const std::vector<ProductDefinition>& failed) {
    std::vector<std::string> ids;
    for (const ProductDefinition& d : failed) ids.push_back(d.id);
    Log::Info("IAPManager OnProductsFetchFailed: " + reason + " - " + Join(ids, ", "));
    // Only the failure of the whole list ends the initialization here. After a partial failure the
    // state is left to the report of the products that did arrive.
    if (static_cast<std::int32_t>(failed.size()) == _productCount) {
        _initializationState = IAPInitState::Failed;
        Log::Info("IAPInitState.Failed");
    }
}

bool IAPManager::IsPurchaseValid(const Order& order) { return CheckReceipt(order, true); }

// Each test returns at the first mismatch, so the log names one reason. refuseGranted is true
// where a grant would follow and false where only ownership is asked, because the transaction of
// an owned product is normally recorded already.
bool IAPManager::CheckReceipt(const Order& order, bool refuseGranted) const {
    auto refuse = [](const std::string& why) {
        Log::Info("IAPManager Invalid IAP receipt: " + why);
        return false;
    };
    if (!_purchaseValidator) return refuse("no store public key is configured, so it cannot be checked");
    ReceiptValidator::Result result = _purchaseValidator->Validate(order.receipt);
    if (!result.valid) return refuse(result.error);
    const Receipt& r = result.receipt;
    if (r.transactionId != order.transactionId) return refuse("it is the receipt of another transaction");
    if (r.payload.products.size() != order.cart.items.size()) return refuse("it lists other products than the order");
    // Receipt lines and cart items are matched by position, and the size test above keeps the
    // index valid for both. A receipt for quantity 1 does not pass for an order of quantity 2 of
    // the same product.
    for (std::size_t i = 0; i < r.payload.products.size(); ++i) {
        const CartItem& item = order.cart.items[i];
        if (r.payload.products[i].productId != item.product.id || r.payload.products[i].quantity != item.quantity)
            return refuse("it is for " + r.payload.products[i].productId + ", not " + item.product.id);
    }
    if (refuseGranted && IAPGrantedTransactions::Contains(order.transactionId))
        return refuse("transaction " + order.transactionId + " was granted already");
    return true;
}

// Stops at the first product that does not fit and names it in heldProduct, which is left
// untouched when the result is true.
bool IAPManager::FitsNow(const Order& order, std::string& heldProduct) const {
    if (!canDeliver) return true;
    for (const CartItem& item : order.cart.items) {
        if (!canDeliver(item.product.id)) {
            heldProduct = item.product.id;
            return false;
        }
    }
    return true;
}

void IAPManager::StoreController_OnPurchasePending(const Order& order) {
    const std::vector<std::string> ids = order.cart.ProductIds();
    if (!ids.empty()) Log::Info("IAPManager OnPurchasePending: " + Join(ids, ", "));
    // A refused order stays pending: it is never confirmed, so nothing is taken for it.
    if (!IsPurchaseValid(order)) return;
    std::string held;
    // Tested before the confirmation and again in Deliver, because the room in the inventory may
    // change between the two reports.
    if (!FitsNow(order, held)) {
        Log::Info("IAPManager OnPurchasePending: " + held +
                  " does not fit in the inventory now; the purchase stays pending until it does");
        OnDeliveryHeld.Invoke(held);
        return;
    }
    // Nothing is granted at this point; the grant waits for the store's confirmation report.
    _storeController->ConfirmPurchase(order);
}

void IAPManager::StoreController_OnPurchaseConfirmed(const Order& order) {
    Log::Info("IAPManager OnPurchaseConfirmed");
    // The confirmation report can carry an order whose kind is not Confirmed; it must not reach
    // Deliver, which does not look at the kind.
    if (order.kind != OrderKind::Confirmed) {
        Log::Info("IAPManager OnPurchaseConfirmed failed order");
        return;
    }
    Deliver(order, true);
}

void IAPManager::Deliver(const Order& order, bool fromStoreReport) {
    OnBeforeGrant.Invoke(order);
    const std::string& tx = order.transactionId;
    // This lookup has to come before the receipt check. That check refuses a granted transaction
    // too, but the return after it would leave the transaction unfinished in the store.
    if (IAPGrantedTransactions::Contains(tx)) {
        // Reported again (after a restart, or twice): the grant is in the save already.
        Log::Info("IAPManager transaction " + tx + " was granted already; it grants nothing more");
        _storeController->FinishTransaction(tx);
        return;
    }
    if (!IsPurchaseValid(order)) return;
    std::string held;
    if (!FitsNow(order, held)) {
        Log::Info("IAPManager " + held + " does not fit in the inventory now; transaction " + tx +
                  " is delivered at a later start");
        OnDeliveryHeld.Invoke(held);
        return;
    }

    // Opened only after the checks, so the returns above have nothing to undo.
    engine::PrefsTransaction save;
    if (!save.Began()) {
        Log::Error("IAPManager cannot write to the save now; transaction " + tx + " is delivered at a later start");
        return;
    }
    // Must be set before the detail event is raised: a watcher claims the order through delivery_
    // and treats an empty one as an order it may not answer.
    delivery_ = Delivery{tx, false};
    // An order left by an earlier run skips this event, so it does not use up a purchase call that
    // is waiting now. Nobody can claim it, and it is granted through the bridge.
    if (fromStoreReport) OnPurchaseConfirmedDetail.Invoke(order);
    for (const CartItem& item : order.cart.items) {
        if (fromStoreReport)
            Log::Info("IAPManager OnPurchaseConfirmed success " + item.product.id + " - " +
                      std::to_string(item.quantity));
        else
            Log::Info("IAPManager delivering " + item.product.id + " - " + std::to_string(item.quantity) +
                      " of transaction " + tx + ", left undelivered by an earlier run");
        OnPurchaseConfirmed.Invoke(item.product.id, item.quantity);
    }
    // Read before the reset, which ends the time in which a watcher can claim the order.
    const bool claimed = delivery_->claimed;
    delivery_.reset();
    if (!claimed && !GrantThroughBridge(order)) {
        // A cart is granted whole or not at all: if the second of two items is refused, the first
        // one is undone with it.
        save.Rollback();
        ShowSavedValues();
        Log::Info("IAPManager cannot deliver transaction " + tx + " now; it is delivered at a later start");
        return;
    }
    IAPGrantedTransactions::Add(tx);
    OnGrantWritten.Invoke(order);
    if (!save.Commit()) {
        ShowSavedValues();
        Log::Error("IAPManager the grant of transaction " + tx +
                   " could not be saved; it is delivered at a later start");
        return;
    }
    // The returns for a refused, held or unsaved order all come before this call, so such an order
    // is left unfinished in the store.
    _storeController->FinishTransaction(tx);
}

// Calls the bridge once per unit, so a pack with quantity 2 makes two CheckPackIap calls. It
// returns at the first refusal without undoing earlier units; that is left to the caller's
// rollback, so it must run inside an open save transaction.
bool IAPManager::GrantThroughBridge(const Order& order) {
    OrvaneBridge* bridge = OrvaneBridge::instance;
    for (const CartItem& item : order.cart.items) {
        const std::string& id = item.product.id;
        for (std::int32_t n = 0; n < item.quantity; ++n) {
            if (IAPProducts::IsPack(id)) {
                // A missing bridge counts as a refusal, so the order is kept for later instead of
                // being recorded as granted with nothing given.
                if (!bridge || !bridge->CheckPackIap(id)) return false;
            } else if (IAPProducts::BridgeDiamonds(id)) {
                if (!bridge || !bridge->CheckDiamondIap(id)) return false;
            }
            // The coin products grant nothing: no game flow sells them.
        }
        Log::Info("IAPManager " + id +
                  " confirmed with no purchase of this run waiting for it: granted through the bridge");
    }
    return true;
}

void IAPManager::StoreController_OnPurchaseFailed(const Order& order) {
    // Raised first, so the waiting purchase call gets its answer before the public event goes out
    // for each item.
    OnPurchaseFailDetail.Invoke(order);
    const std::string reason(PurchaseFailureReasonName(order.failureReason));
    std::string ids;
    for (const CartItem& item : order.cart.items) {
        OnPurchaseFail.Invoke(item.product.id, reason);
        ids += item.product.id + ", ";
    }
    Log::Info("IAPManager OnPurchaseFailed '" + ids + "': " + reason);
}

void IAPManager::StoreController_OnPurchasesFetched(const std::vector<Order>& confirmed) {
    // Replaces the earlier list as a whole, so IsNonConsumablePurchased sees exactly what the
    // store reported last.
    purchasedOrders_ = confirmed;
    std::vector<std::string> restored;
    for (const Order& order : confirmed) {
        if (order.kind != OrderKind::Confirmed) continue;
        Deliver(order, false);
        for (const CartItem& item : order.cart.items) {
            // Deliver has usually recorded the transaction by now, so a check that refuses granted
            // ones would leave almost nothing to restore. Consumables are delivered above but are
            // not reported as restored.
            if (item.product.type != ProductType::NonConsumable || !CheckReceipt(order, false)) continue;
            OnPurchaseRestored.Invoke(item.product.id);
            restored.push_back(item.product.id);
        }
    }
    _purchasesRestored = true;
    // Taken out of the member before it is called, so a callback that starts another restore can
    // store its own without losing it afterwards.
    if (auto callback = std::move(_restorePurchaseCallBack)) {
        // A moved-from std::function may still hold a target, so it is emptied explicitly;
        // otherwise a later report could call it again.
        _restorePurchaseCallBack = nullptr;
        callback(true, restored);
    }
}

// --- purchases ------------------------------------------------------------------------------

void IAPManager::Purchase(const std::string& productId, std::function<void()> onSuccess,
                          std::function<void(const std::string&)> onFail) {
    if (productId.empty()) return;
    // The cart overload answers per id. These wrappers pass on only the answers for this product
    // and drop the id, so "Not Initialized" reaches onFail as the bare reason.
    Purchase(
        std::vector<std::string>{productId},
        [productId, onSuccess = std::move(onSuccess)](const std::string& id) {
            if (id == productId && onSuccess) onSuccess();
        },
        [productId, onFail = std::move(onFail)](const std::string& id, const std::string& reason) {
            if (id == productId && onFail) onFail(reason);
        });
}

void IAPManager::Purchase(const std::vector<std::string>& productIds, std::function<void(const std::string&)> onSuccess,
                          std::function<void(const std::string&, const std::string&)> onFail) {
    if (!InitializedSuccess()) {
        Log::Info("IAPManager Purchase isn't initialized yet, can't purchased items!");
        for (const std::string& id : productIds)
            if (onFail) onFail(id, "Not Initialized");
        Log::Info("IAPManager Purchase isn't initialized yet, can't purchased items!");
        return;
    }
    if (productIds.empty()) {
        if (onFail) onFail(std::string(), "ProductId is null or empty");
        Log::Info("ProductId is null or empty");
        return;
    }
    Log::Info("IAPManager Purchasing packs: " + Join(productIds, " - "));
    Cart cart;
    // Each entry gets quantity 1, so an id given twice makes two cart items and not one of
    // quantity 2. SameCart relies on this shape when the order comes back.
    for (const std::string& id : productIds)
        if (auto product = _storeController->GetProductById(id)) cart.items.push_back({*product, 1});

    // The two watchers end together, on the next order the store reports.
    struct Watch {
        engine::ListenerId confirmed = 0, failed = 0;
    };
    // Shared between the two lambdas because each must remove both watchers, and the ids are known
    // only once both Add calls have returned.
    auto watch = std::make_shared<Watch>();
    watch->confirmed = OnPurchaseConfirmedDetail.Add([watch, cart, onSuccess](const Order& order) {
        OnPurchaseConfirmedDetail.Remove(watch->confirmed);
        OnPurchaseFailDetail.Remove(watch->failed);
        // The manager is looked up when the order arrives and not captured, since the static event
        // does not tie the watcher to one instance.
        IAPManager* self = Instance;
        // One order pays for one grant: a second call with the same cart is not answered by it.
        const bool free = self && self->delivery_ && !self->delivery_->claimed;
        if (!SameCart(order.cart, cart) || !free) {
            Log::Info("IAPManager Purchase confirmed order mismatch cart");
            return;
        }
        // Claimed only when there is a success action to do the granting; without one Deliver
        // still goes through the bridge. It is set before the actions run, so the order already
        // counts as taken while they do.
        if (onSuccess) self->delivery_->claimed = true;
        for (const CartItem& item : order.cart.items) {
            if (onSuccess) onSuccess(item.product.id);
            self->SendPurchaseRecord(item, order);
        }
    });
    // A failed order carries no grant, so nothing is claimed here and each waiting call with the
    // same cart is told of the failure.
    watch->failed = OnPurchaseFailDetail.Add([watch, cart, onFail](const Order& order) {
        OnPurchaseConfirmedDetail.Remove(watch->confirmed);
        OnPurchaseFailDetail.Remove(watch->failed);
        if (!onFail) return;
        if (!SameCart(order.cart, cart)) {
            Log::Info("IAPManager Purchase Failed Order mismatch cart");
            return;
        }
        const std::string reason(PurchaseFailureReasonName(order.failureReason));
        for (const CartItem& item : order.cart.items) onFail(item.product.id, reason);
    });
    // Comes after both watchers are in place, so a report raised during this call still finds
    // them.
    _storeController->Purchase(cart);
}

void IAPManager::SendPurchaseRecord(const CartItem& item, const Order& order) {
    // Analytics is optional: without it only the record is skipped and the purchase goes on.
    if (!platform_ || !platform_->revenueAnalytics) return;
    platform_->revenueAnalytics->Purchase(PurchaseRecord{.productName = item.product.id,
                                                         .productId = item.product.id,
                                                         .quantity = item.quantity,
                                                         .currency = item.product.isoCurrencyCode,
                                                         .orderId = order.transactionId,
                                                         .failureReason = "none",
                                                         .payStatus = 1,
                                                         .payType = "google_play",
                                                         .payAmount = item.product.localizedPrice});
}

void IAPManager::RestorePurchases(std::function<void(bool, const std::vector<std::string>&)> callback, bool) {
    if (!InitializedSuccess()) {
        Log::Info("IAPManager isn't initialized yet, can't restore purchases!");
        if (callback) callback(false, {});
        return;
    }
    Log::Info("IAPManager RestorePurchases ");
    // The store may answer after the manager is gone; the Ref then yields null and the callback is
    // not called.
    const engine::Ref<IAPManager> self(this);
    _storeController->RestoreTransactions([self, callback](bool success, const std::string& reason) {
        IAPManager* m = self.Get();
        if (!m) return;
        Log::Info(std::string("IAPManager RestorePurchases ") + TrueFalse(success) + " " + reason);
        if (success) {
            // Success is not reported yet: the callback waits here until the fetched purchases
            // arrive, because the restored ids are known only then.
            m->_restorePurchaseCallBack = callback;
            m->_storeController->FetchPurchases();
        } else if (callback) {
            callback(false, {});
        }
    });
}

// --- queries --------------------------------------------------------------------------------

bool IAPManager::InitializedSuccess() const {
    return _initializationState == IAPInitState::Successfully ||
           _initializationState == IAPInitState::SuccessfullyWithWarning;
}

bool IAPManager::IsNonConsumablePurchased(const std::string& productId) {
    if (!InitializedSuccess()) {
        Log::Info("IAPManager isn't initialized yet, can't check previous purchases!");
        return false;
    }
    if (productId.empty()) {
        Log::Info("IAPManager Empty productID is passed!");
        return false;
    }
    const auto product = _storeController->GetProductById(productId);
    if (!product || product->type != ProductType::NonConsumable) return false;
    // Looks only at the orders of the last restore, so a purchase confirmed since then is found
    // after the next one. The receipt is checked again at each query, and an order that fails the
    // check does not stop the search.
    for (const Order& order : purchasedOrders_) {
        const std::vector<std::string> ids = order.cart.ProductIds();
        if (std::find(ids.begin(), ids.end(), productId) != ids.end() && CheckReceipt(order, false)) return true;
    }
    return false;
}

std::optional<StoreProduct> IAPManager::GetProductDetails(const std::string& productId) {
    if (!InitializedSuccess()) {
        Log::Info("IAPManager isn't initialized yet, can't get product info!");
        return std::nullopt;
    }
    if (productId.empty()) {
        Log::Info("IAPManager Empty productId is passed!");
        return std::nullopt;
    }
    auto product = _storeController->GetProductById(productId);
    // An id the store does not know is logged but still gives an empty result, so callers must
    // test it even after a successful initialization.
    if (!product) Log::Info("IAPManager GetProductDetails for " + productId + " return null!");
    return product;
}

}  // namespace fw
