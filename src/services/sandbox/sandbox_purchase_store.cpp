/*
 * Imitates an app store with signed receipts and a record of orders. After Connect and
 * FetchProducts, Purchase opens an approval dialog; an approved order is written to the ledger as
 * Pending, ConfirmPurchase makes it Confirmed and FinishTransaction makes it Finished. Each step
 * saves the ledger and is undone in memory if that fails, so memory and file agree. FetchPurchases
 * reports the unfinished orders again, which is how a purchase cut short by a restart is picked
 * up. Results come through the listener on a later frame, not from inside the call.
 */
#include "services/sandbox/sandbox_purchase_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "services/iap_products.h"
#include "services/iap_receipt.h"
#include "services/iap_signing.h"
#include "services/sandbox/sandbox_store_dialog.h"
#include "services/sandbox/sandbox_store_ledger.h"

namespace fw {

using engine::Log;
namespace fs = std::filesystem;

namespace {

// Two decimals whatever the price: 4.5 gives "$4.50". Longer text would be cut to fit the buffer.
std::string PriceText(double price) {
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", price);
    return text;
}

// Anything that matches no pack and no diamond product is titled "Coin Pack", so this does not
// tell whether an id is known.
std::string TitleOf(std::string_view id) {
    if (id == IAPProducts::StarterPack) return "Starter Pack";
    if (id == IAPProducts::FirstTimePack) return "First-Time Pack";
    if (id == IAPProducts::ChristmasPack) return "Christmas Pack";
    if (id == IAPProducts::EternalWarPack) return "Eternal War Pack";
    if (const auto diamonds = IAPProducts::BridgeDiamonds(id)) return std::to_string(*diamonds) + " Diamonds";
    return "Coin Pack";
}

// "SBX." and 24 hex digits: six draws give four digits each from their low 16 bits, lowest digit
// first, so a draw ending in 1a2b adds "b2a1".
std::string NewTransactionId() {
    std::random_device device;
    std::string id = "SBX.";
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 6; ++i) {
        const std::uint32_t v = device();
        for (int k = 0; k < 4; ++k) id += kHex[(v >> (k * 4)) & 15];
    }
    return id;
}

// A free name beside `path` for a file that could not be used: ".bad", ".bad.1", ...
fs::path BadName(const fs::path& path) {
    fs::path bad = path;
    bad += ".bad";
    // With an error code, exists does not throw; a path that cannot be checked counts as free and
    // ends the search.
    std::error_code ec;
    for (int n = 1; fs::exists(bad, ec); ++n) {
        bad = path;
        bad += ".bad." + std::to_string(n);
    }
    return bad;
}

}  // namespace

// There is no mutex: the state is meant for the main thread, where the queued reports run too.
struct SandboxPurchaseStore::Core {
    ServicesSettings settings;
    std::string dataDir;
    bool online = true;
    PurchaseStoreListener listener;
    // Empty when no key could be made; orders are then recorded with an empty receipt.
    std::optional<ReceiptSigningKey> key;
    StoreLedger ledger;
    // Products found by FetchProducts, by id. Entries are replaced by later fetches but never
    // removed.
    std::map<std::string, StoreProduct> fetched;
    bool connected = false;

    std::string LedgerPath() const {
        return dataDir.empty() ? std::string() : (fs::path(dataDir) / LedgerFile).string();
    }

    // Every report reaches the game on the main thread at the next frame, and only while the store
    // lives; it goes to whatever listener is set then.
    template <typename F>
    void Report(const std::shared_ptr<Core>& self, F report) {
        // Holds Core weakly, so a queued report does not keep a closed store alive.
        engine::MainThreadQueue::Post([weak = std::weak_ptr<Core>(self), report = std::move(report)] {
            auto core = weak.lock();
            if (!core) return;
            // A copy: a handler may replace the listener while it runs.
            const PurchaseStoreListener current = core->listener;
            report(current);
        });
    }

    // Without a data folder there is nothing to write and this succeeds, so purchases work but
    // last only for the run.
    bool Save(std::string& error) {
        const std::string path = LedgerPath();
        return path.empty() || ledger.Save(path, error);
    }

    // Orders from an earlier run can name products not fetched in this one. Those are rebuilt from
    // the id, with a price of 0 if the id gives none.
    StoreProduct ProductOf(const std::string& id) const {
        auto it = fetched.find(id);
        if (it != fetched.end()) return it->second;
        return StoreProduct{.id = id,
                            .type = ProductType::Consumable,
                            .title = TitleOf(id),
                            .localizedPrice = IAPProducts::PriceFromId(id).value_or(0.0),
                            .localizedPriceString = PriceText(IAPProducts::PriceFromId(id).value_or(0.0)),
                            .isoCurrencyCode = "USD"};
    }

    // The ledger keeps only ids and quantities, so titles and prices are today's and may differ
    // from those at the time of purchase.
    Order OrderOf(const StoreLedger::Entry& e, OrderKind kind) const {
        Order o;
        o.kind = kind;
        for (const ReceiptPurchase& p : e.products) o.cart.items.push_back({ProductOf(p.productId), p.quantity});
        o.receipt = e.receipt;
        o.transactionId = e.transactionId;
        return o;
    }

    // Takes the cart by value, since the order is reported after the caller's cart may be gone.
    static Order Failed(Cart cart, PurchaseFailureReason reason, std::string details) {
        Order o;
        o.kind = OrderKind::Failed;
        o.cart = std::move(cart);
        o.failureReason = reason;
        o.failureDetails = std::move(details);
        return o;
    }
};

// Leaves the store usable whatever state its files are in: an unreadable key or ledger is set
// aside under a free name and replaced, and the error is logged. It does not connect.
SandboxPurchaseStore::SandboxPurchaseStore(const ServicesSettings& settings, std::string dataDir, bool online)
    : core_(std::make_shared<Core>()) {
    core_->settings = settings;
    core_->dataDir = std::move(dataDir);
    core_->online = online;

    if (core_->dataDir.empty()) {
        // With no folder the key pair lives only as long as this store, so each run signs with a
        // different one.
        core_->key = ReceiptSigningKey::Generate();
        madeKey_ = core_->key.has_value();
    } else {
        const fs::path keyPath = fs::path(core_->dataDir) / KeyFile;
        std::error_code ec;
        if (fs::exists(keyPath, ec)) {
            std::string error;
            core_->key = ReceiptSigningKey::LoadPem(keyPath.string(), error);
            if (!core_->key) {
                const fs::path bad = BadName(keyPath);
                // Moved away before the new key is saved, so the unreadable file is not
                // overwritten.
                fs::rename(keyPath, bad, ec);
                Log::Error("Sandbox store: " + error + "; kept as " + bad.filename().string() +
                           " and a new key pair is made");
            }
        }
        if (!core_->key) {
            core_->key = ReceiptSigningKey::Generate();
            std::string error;
            // A failed save is not fatal: the key stays in memory and signs for this run.
            if (core_->key && !core_->key->SavePem(keyPath.string(), error))
                Log::Error("Sandbox store: cannot keep its key pair (" + error +
                           "); its receipts will not verify after this run");
            // Tells MakeSandboxPlatform that the key is new, so that it can warn when the settings
            // name another one.
            madeKey_ = core_->key.has_value();
        }

        std::string error;
        const std::string ledgerPath = core_->LedgerPath();
        if (!StoreLedger::Load(ledgerPath, core_->ledger, error)) {
            const fs::path bad = BadName(ledgerPath);
            fs::rename(ledgerPath, bad, ec);
            Log::Error("Sandbox store: its record does not read (" + error + "); kept as " + bad.filename().string() +
                       " and a new one is started");
            // Drops whatever the failed load may have left in the ledger.
            core_->ledger = StoreLedger{};
        }
    }
}

SandboxPurchaseStore::~SandboxPurchaseStore() {
    // A sheet left open answers no one once the store is gone.
    if (SandboxStoreDialog::instance && SandboxStoreDialog::instance->IsOpen())
        SandboxStoreDialog::instance->Answer(false);
}

// An empty string means there is no key pair, and the settings are then not filled in.
std::string SandboxPurchaseStore::PublicKey() const {
    return core_->key ? core_->key->PublicKeyBase64() : std::string();
}

void SandboxPurchaseStore::SetListener(PurchaseStoreListener listener) { core_->listener = std::move(listener); }

// The switch in the settings is checked before the network, so a store that is both switched off
// and offline reports being switched off. The listener's second argument differs: false for
// switched off, true for no internet.
void SandboxPurchaseStore::Connect() {
    Core& c = *core_;
    if (!c.settings.sandboxStoreAvailable) {
        c.Report(core_, [](const PurchaseStoreListener& l) {
            if (l.onStoreDisconnected)
                l.onStoreDisconnected("the sandbox store is switched off in services.json", false);
        });
        return;
    }
    if (!c.online) {
        c.Report(core_, [](const PurchaseStoreListener& l) {
            if (l.onStoreDisconnected) l.onStoreDisconnected("no internet connection", true);
        });
        return;
    }
    // Set at once, a frame before the listener hears of it, and not cleared afterwards.
    c.connected = true;
    c.Report(core_, [](const PurchaseStoreListener& l) {
        if (l.onStoreConnected) l.onStoreConnected();
    });
}

// A product is sold only if the settings do not list it as missing, the game defines it and its id
// yields a price; failing one of these gives nullopt.
std::optional<StoreProduct> SandboxPurchaseStore::Catalogue(const std::string& id) const {
    const auto& missing = core_->settings.sandboxMissingProducts;
    if (std::find(missing.begin(), missing.end(), id) != missing.end()) return std::nullopt;
    const auto price = IAPProducts::PriceFromId(id);
    const auto defs = IAPProducts::Definitions();
    const bool known = std::any_of(defs.begin(), defs.end(), [&](const ProductDefinition& d) { return d.id == id; });
    if (!known || !price) return std::nullopt;
    return StoreProduct{.id = id,
                        .type = ProductType::Consumable,
                        .title = TitleOf(id),
                        .localizedPrice = *price,
                        .localizedPriceString = PriceText(*price),
                        .isoCurrencyCode = "USD"};
}

void SandboxPurchaseStore::FetchProducts(const std::vector<ProductDefinition>& products) {
    std::vector<StoreProduct> found;
    std::vector<ProductDefinition> failed;
    for (const ProductDefinition& d : products) {
        if (auto p = Catalogue(d.id)) {
            // The type the caller asked for replaces the catalogue's default of Consumable.
            p->type = d.type;
            core_->fetched[d.id] = *p;
            found.push_back(*p);
        } else {
            failed.push_back(d);
        }
    }
    core_->Report(core_, [found = std::move(found), failed = std::move(failed)](const PurchaseStoreListener& l) {
        // Failures are reported first, and only if there are some; the found list follows even
        // when it is empty. Asking for three products of which one is missing gives a failure with
        // one, then a fetch with two.
        if (!failed.empty() && l.onProductsFetchFailed) l.onProductsFetchFailed("ProductUnavailable", failed);
        if (l.onProductsFetched) l.onProductsFetched(found);
    });
}

// Answers from what FetchProducts found, so before a fetch nothing is known, even for products
// that are sold.
std::optional<StoreProduct> SandboxPurchaseStore::GetProductById(const std::string& id) const {
    auto it = core_->fetched.find(id);
    if (it == core_->fetched.end()) return std::nullopt;
    return it->second;
}

// Refusals are checked in order: not connected, empty cart, dialog already open. Otherwise the
// result waits for the player's answer, and nothing is recorded until then.
void SandboxPurchaseStore::Purchase(const Cart& cart) {
    Core& c = *core_;
    // Captures the cart by reference, which holds only during this call; Core::Failed copies it
    // into the report.
    auto fail = [this, &cart](PurchaseFailureReason reason, std::string details) {
        core_->Report(core_, [order = Core::Failed(cart, reason, std::move(details))](const PurchaseStoreListener& l) {
            if (l.onPurchaseFailed) l.onPurchaseFailed(order);
        });
    };
    if (!c.connected) return fail(PurchaseFailureReason::PurchasingUnavailable, "the store is not connected");
    if (cart.items.empty()) return fail(PurchaseFailureReason::ProductUnavailable, "none of the products is sold");
    SandboxStoreDialog& dialog = SandboxStoreDialog::Get();
    if (dialog.IsOpen())
        return fail(PurchaseFailureReason::ExistingPurchasePending, "another purchase is being approved");

    StoreDialogContent content;
    double total = 0.0;
    for (const CartItem& item : cart.items) {
        content.lines.push_back(item.product.title + "   " + item.product.localizedPriceString);
        // Quantity counts here: two at 1.99 and one at 4.99 make 8.97.
        total += item.product.localizedPrice * item.quantity;
    }
    content.total = PriceText(total);
    // The answer comes after Purchase has returned, so the handler owns a copy of the cart and
    // holds Core weakly.
    dialog.Show(content, [weak = std::weak_ptr<Core>(core_), cart](bool bought) {
        auto core = weak.lock();
        if (!core) return;
        if (!bought) {
            core->Report(core, [order = Core::Failed(cart, PurchaseFailureReason::UserCancelled,
                                                     "cancelled by the player")](const PurchaseStoreListener& l) {
                if (l.onPurchaseFailed) l.onPurchaseFailed(order);
            });
            return;
        }
        ReceiptPayload payload;
        payload.orderId = NewTransactionId();
        payload.packageName = core->settings.purchasePackageName;
        // Milliseconds since the system clock's epoch.
        payload.purchaseTime =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        // The same list goes into the signed payload and the ledger entry, so the receipt and the
        // record name the same products.
        for (const CartItem& item : cart.items) payload.products.push_back({item.product.id, item.quantity});
        StoreLedger::Entry entry{.transactionId = payload.orderId,
                                 .state = StoreLedger::State::Pending,
                                 .products = payload.products,
                                 .receipt = core->key ? Receipt::Make(payload, *core->key) : std::string()};
        // Recorded before it is reported: an order the game hears of can be found again after a
        // restart.
        core->ledger.orders.push_back(entry);
        std::string error;
        if (!core->Save(error)) {
            // Removes exactly the entry added above, so an order that was not saved cannot be
            // confirmed or fetched later.
            core->ledger.orders.pop_back();
            Log::Error("Sandbox store: cannot record the purchase: " + error);
            core->Report(core, [order = Core::Failed(cart, PurchaseFailureReason::Unknown,
                                                     "the store cannot record it")](const PurchaseStoreListener& l) {
                if (l.onPurchaseFailed) l.onPurchaseFailed(order);
            });
            return;
        }
        // The game now holds a Pending order and has to pass it to ConfirmPurchase, which finds it
        // by its transaction id.
        core->Report(core, [order = core->OrderOf(entry, OrderKind::Pending)](const PurchaseStoreListener& l) {
            if (l.onPurchasePending) l.onPurchasePending(order);
        });
    });
}

// Only the transaction id of `pending` is used to find the order; the confirmed order that is
// reported is built from the ledger and not from the caller's copy.
void SandboxPurchaseStore::ConfirmPurchase(const Order& pending) {
    Core& c = *core_;
    StoreLedger::Entry* e = c.ledger.Find(pending.transactionId);
    auto fail = [this, &pending](PurchaseFailureReason reason, std::string details) {
        core_->Report(core_,
                      [order = Core::Failed(pending.cart, reason, std::move(details))](const PurchaseStoreListener& l) {
                          if (l.onPurchaseFailed) l.onPurchaseFailed(order);
                      });
    };
    if (!e) return fail(PurchaseFailureReason::Unknown, "the store has no such transaction");
    if (e->state == StoreLedger::State::Finished)
        return fail(PurchaseFailureReason::DuplicateTransaction, "the transaction is finished already");
    // An order that is already Confirmed skips the save and is reported as confirmed again, so
    // repeating the call does no harm.
    if (e->state == StoreLedger::State::Pending) {
        e->state = StoreLedger::State::Confirmed;
        std::string error;
        if (!c.Save(error)) {
            // Back to Pending, as the file still has it, so the caller can confirm again.
            e->state = StoreLedger::State::Pending;
            Log::Error("Sandbox store: cannot record the confirmation: " + error);
            return fail(PurchaseFailureReason::Unknown, "the store cannot record the confirmation");
        }
    }
    c.Report(core_, [order = c.OrderOf(*e, OrderKind::Confirmed)](const PurchaseStoreListener& l) {
        if (l.onPurchaseConfirmed) l.onPurchaseConfirmed(order);
    });
}

// Accepts Pending orders as well as Confirmed ones and reports nothing to the listener. Unknown
// and already finished ids are ignored, so it may be called twice.
void SandboxPurchaseStore::FinishTransaction(const std::string& transactionId) {
    StoreLedger::Entry* e = core_->ledger.Find(transactionId);
    if (!e || e->state == StoreLedger::State::Finished) return;
    const StoreLedger::State before = e->state;
    e->state = StoreLedger::State::Finished;
    std::string error;
    if (!core_->Save(error)) {
        // The earlier state returns, so FetchPurchases keeps listing the order and the game can
        // finish it later.
        e->state = before;
        Log::Error("Sandbox store: cannot record a finished transaction (it is reported again at the next start): " +
                   error);
    }
}

// Brings back no orders itself; it only tells whether the store is connected, judged at the time
// of the call. FetchPurchases delivers the orders. If the store is gone by the next frame, done is
// not called.
void SandboxPurchaseStore::RestoreTransactions(std::function<void(bool, const std::string&)> done) {
    const bool ok = core_->connected;
    engine::MainThreadQueue::Post([weak = std::weak_ptr<Core>(core_), done = std::move(done), ok] {
        if (weak.lock() && done) done(ok, ok ? std::string() : std::string("the store is not connected"));
    });
}

// Finished orders are left out. Each pending order gets its own onPurchasePending, as a new
// purchase does, and the confirmed ones follow as one list, which is sent even when empty. With
// two pending and one confirmed the listener gets three calls.
void SandboxPurchaseStore::FetchPurchases() {
    std::vector<Order> pending, confirmed;
    for (const StoreLedger::Entry& e : core_->ledger.orders) {
        if (e.state == StoreLedger::State::Pending) pending.push_back(core_->OrderOf(e, OrderKind::Pending));
        if (e.state == StoreLedger::State::Confirmed) confirmed.push_back(core_->OrderOf(e, OrderKind::Confirmed));
    }
    core_->Report(core_,
                  [pending = std::move(pending), confirmed = std::move(confirmed)](const PurchaseStoreListener& l) {
                      for (const Order& o : pending)
                          if (l.onPurchasePending) l.onPurchasePending(o);
                      if (l.onPurchasesFetched) l.onPurchasesFetched(confirmed);
                  });
}

}  // namespace fw
