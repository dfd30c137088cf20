/*
 * Drives the purchase manager through a fake store and checks what it grants, confirms with the
 * store and finishes. A typical test starts the services, lets the fake report its connection and
 * products, buys something, then turns the recorded cart into a signed order and reports it
 * pending and confirmed. Results are read from the saved diamonds, the calls the fake recorded,
 * the revenue records and the captured log. The manager and the bridge sit behind static pointers,
 * so a test that starts the services twice empties the world, clears those pointers and swaps in a
 * new fake platform before the second start.
 */
#include "services/iap_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/player_data.h"
#include "engine/prefs/prefs.h"
#include "services/iap_granted.h"
#include "services/services_fixture.h"
#include "support/log_capture.h"

namespace fw::test {
namespace {

using ::testing::ElementsAre;

class IAPTest : public ServicesTest {
protected:
    /// The services started and the store's products fetched (all fourteen unless `selling`
    /// was changed first), with the start-up restore answered.
    void Ready() {
        Start();
        ASSERT_NE(IAPManager::Instance, nullptr);
        ASSERT_EQ(fakes.store->connects, 1);
        // The manager has to request its products as soon as it hears that the store is connected:
        // ConnectAndFetch reads the last recorded fetch straight after that report, and an empty
        // list has no last entry.
        Store().ConnectAndFetch();
        if (Store().restores > 0) Store().AnswerRestore();
    }
    // Looks the pointer up at each call, so it reaches the new manager after a restart within a
    // test. Start must have run before it is used.
    IAPManager& Manager() { return *IAPManager::Instance; }
    FakePurchaseStore& Store() { return *fakes.store; }

    /// Buys `id` as the diamond tile does: 125 diamonds on success.
    void BuyDiamonds(const std::string& id, int* successes = nullptr, std::vector<std::string>* failures = nullptr) {
        // Both out pointers are captured by value and may be null. The counters they point to must
        // outlive the purchase, since the answer comes later, when the test sends a report.
        Manager().Purchase(
            id,
            [successes] {
                // The amount does not depend on the id, so any other product bought through this
                // helper also adds 125.
                PlayerData::SetDiamond(PlayerData::Diamond() + 125);
                if (successes) ++*successes;
            },
            [failures](const std::string& reason) {
                if (failures) failures->push_back(reason);
            });
    }

    // Captures across the whole test, including start-up. A test that needs the lines of one step
    // alone has to clear log.lines first.
    LogCapture log;
};

// --- start-up and the product fetch -------------------------------------------------------------

TEST_F(IAPTest, FetchResultsDecideTheState) {
    struct Case {
        int selling;  // of the fourteen, in catalogue order
        IAPInitState state;
    };
    // A full catalogue is plain success. One missing product (13 of 14) or thirteen missing (1 of
    // 14) both give success with a warning, so a single product on sale is enough to take
    // purchases.
    for (const Case c : {Case{14, IAPInitState::Successfully}, Case{13, IAPInitState::SuccessfullyWithWarning},
                         Case{1, IAPInitState::SuccessfullyWithWarning}}) {
        SCOPED_TRACE(c.selling);
        // Each pass needs services of its own: the world and the manager's pointer are cleared
        // here, the bridge's pointer at the end of the pass.
        engine::World::Clear();
        IAPManager::Instance = nullptr;
        FakePlatform platform;
        // resize cuts from the end, so with 13 the last catalogue entry is the one the store
        // reports as failed.
        platform.store->selling.resize(static_cast<std::size_t>(c.selling));
        // The new platform has to be in place before Start, which connects the manager to the
        // store found in fakes.
        fakes = std::move(platform);
        Start();
        EXPECT_EQ(Manager()._initializationState, IAPInitState::Initializing);
        Store().ConnectAndFetch();
        EXPECT_EQ(Manager()._initializationState, c.state);
        EXPECT_TRUE(Manager().InitializedSuccess());
        // This counts the catalogue, not what is on sale: it is still 14 when the store sells one
        // product.
        EXPECT_EQ(Manager()._productCount, 14);
        // Purchases are taken in both successful states.
        BuyDiamonds(Store().selling.front());
        EXPECT_EQ(Store().purchases.size(), 1u);
        engine::World::Clear();
        OrvaneBridge::instance = nullptr;
    }
    // The log is not cleared between passes, so each of these texts need only have been written in
    // one of the three.
    EXPECT_TRUE(log.Contains("IAPInitState.Initializing"));
    EXPECT_TRUE(log.Contains("Store Connected."));
    EXPECT_TRUE(log.Contains("IAPManager OnProductsFetchFailed: ProductUnavailable - fletchwar_demonvsangel_999"));
    EXPECT_TRUE(log.Contains("IAPInitState.Successfully"));
    EXPECT_TRUE(log.Contains("purchaseValidator created"));
}

TEST_F(IAPTest, AStoreThatSellsNothingFailsAndPurchasesAreNotInitialized) {
    // With nothing on sale, ConnectAndFetch reports all the products as failed and then sends a
    // fetched report with an empty list. That second report is what moves the state to Failed.
    Store().selling.clear();
    Start();
    Store().ConnectAndFetch();
    EXPECT_EQ(Manager()._initializationState, IAPInitState::Failed);
    EXPECT_TRUE(log.Contains("IAPInitState.Failed"));
    EXPECT_TRUE(log.Contains("IAPManager OnProductsFetched failed"));
    std::vector<std::string> failures;
    BuyDiamonds("fletchwar_diamond_499", nullptr, &failures);
    // The refusal reaches the caller through its failure callback within the Purchase call itself,
    // without a store report.
    EXPECT_THAT(failures, ElementsAre("Not Initialized"));
    EXPECT_TRUE(Store().purchases.empty());
    EXPECT_TRUE(log.Contains("IAPManager Purchase isn't initialized yet, can't purchased items!"));
    // Starts as true so that the check below passes only if the callback really ran and said
    // false.
    bool restored = true;
    Manager().RestorePurchases([&](bool ok, const std::vector<std::string>&) { restored = ok; }, true);
    EXPECT_FALSE(restored);
}

// A partial failure is reported before the products that were found, so treating the first report
// as final would fail a store that still sells something. The listener is called directly here to
// stop between the two reports.
TEST_F(IAPTest, ThePartOfAFetchThatFailedLeavesTheStateToTheFetchedReport) {
    Start();
    Store().listener.onStoreConnected();
    Store().listener.onProductsFetchFailed("ProductUnavailable", {{"fletchwar_coin_099", ProductType::Consumable}});
    EXPECT_EQ(Manager()._initializationState, IAPInitState::Initializing);
}

// --- buying ----------------------------------------------------------------------------------------

TEST_F(IAPTest, ACartHoldsTheKnownIdsAndAnswersOncePerItem) {
    Store().selling = {"fletchwar_diamond_099", "fletchwar_diamond_499"};
    Ready();
    std::vector<std::string> granted;
    // The middle id is not among the fetched products. It is left out of the cart without failing
    // the call, so two of the three ids go on, while the log line still lists what was asked for.
    Manager().Purchase({"fletchwar_diamond_099", "fletchwar_nothing", "fletchwar_diamond_499"},
                       [&](const std::string& id) { granted.push_back(id); });
    ASSERT_EQ(Store().purchases.size(), 1u);
    const Cart cart = Store().purchases[0];
    EXPECT_EQ(cart.ProductIds(), (std::vector<std::string>{"fletchwar_diamond_099", "fletchwar_diamond_499"}));
    EXPECT_TRUE(
        log.Contains("IAPManager Purchasing packs: fletchwar_diamond_099 - fletchwar_nothing - fletchwar_diamond_499"));

    const Order order = Store().MakeOrder(cart, OrderKind::Pending);
    Store().Pending(order);
    ASSERT_EQ(Store().confirms.size(), 1u);  // the receipt holds: confirmed with the store
    Store().Confirmed(order);
    // One order carries both items under one transaction id: the callback runs once for each item,
    // but the store is asked to confirm and to finish just once.
    EXPECT_THAT(granted, ElementsAre("fletchwar_diamond_099", "fletchwar_diamond_499"));
    EXPECT_THAT(Store().finished, ElementsAre(order.transactionId));
    EXPECT_TRUE(IAPGrantedTransactions::Contains(order.transactionId));
    // Revenue is recorded per item, not per order, so index 1 is the second product of the cart.
    ASSERT_EQ(fakes.revenue->purchases.size(), 2u);
    const PurchaseRecord& r = fakes.revenue->purchases[1];
    EXPECT_EQ(r.productId, "fletchwar_diamond_499");
    EXPECT_EQ(r.productName, "fletchwar_diamond_499");
    EXPECT_EQ(r.orderId, order.transactionId);
    EXPECT_EQ(r.currency, "USD");
    EXPECT_EQ(r.payType, "google_play");
    EXPECT_EQ(r.failureReason, "none");
    // The fake derives a product's price from its id, and the record carries that price: the
    // ending 499 gives 4.99.
    EXPECT_DOUBLE_EQ(r.payAmount, 4.99);
    EXPECT_TRUE(log.Contains("IAPManager OnPurchasePending: fletchwar_diamond_099, fletchwar_diamond_499"));
    EXPECT_TRUE(log.Contains("IAPManager OnPurchaseConfirmed success fletchwar_diamond_499 - 1"));
}

TEST_F(IAPTest, AFailedPurchaseAnswersWithTheReasonAndGrantsNothing) {
    Ready();
    std::vector<std::string> failures;
    int successes = 0;
    BuyDiamonds("fletchwar_diamond_499", &successes, &failures);
    // The failed report repeats the recorded cart but has no transaction id and no receipt, so the
    // manager must answer without them.
    Store().Failed(Store().purchases[0], PurchaseFailureReason::UserCancelled);
    EXPECT_THAT(failures, ElementsAre("UserCancelled"));
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(PlayerData::Diamond(), 0);
    // The logged list puts a comma and a space after each id, the last one included.
    EXPECT_TRUE(log.Contains("IAPManager OnPurchaseFailed 'fletchwar_diamond_499, ': UserCancelled"));
}

// Two purchases in flight: the first order report ends both calls; only the call whose cart it
// is hears back. The other purchase is still delivered, once, when its own order comes.
TEST_F(IAPTest, TwoPurchasesInFlight) {
    Ready();
    int first = 0, second = 0;
    BuyDiamonds("fletchwar_diamond_499", &first);
    Manager().Purchase("fletchwar_diamond_999", [&] { ++second; });
    ASSERT_EQ(Store().purchases.size(), 2u);
    // The two orders get different transaction ids, and both are pending before either is
    // confirmed.
    const Order a = Store().MakeOrder(Store().purchases[0], OrderKind::Pending);
    const Order b = Store().MakeOrder(Store().purchases[1], OrderKind::Pending);
    Store().Pending(a);
    Store().Pending(b);
    Store().Confirmed(a);
    EXPECT_EQ(first, 1);
    // The second call has ended without an answer: its success callback stays silent here and also
    // when its own order arrives below.
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(log.Contains("IAPManager Purchase confirmed order mismatch cart"));
    EXPECT_EQ(PlayerData::Diamond(), 125);

    Store().Confirmed(b);  // nobody waits for it now: the bridge grants it
    EXPECT_EQ(second, 0);
    // The second call's callback adds no diamonds, so the extra 300 can only be the bridge's own
    // amount for that product. The total of 425 shows that each order was granted by one path, not
    // by both.
    EXPECT_EQ(PlayerData::Diamond(), 125 + 300);
    EXPECT_THAT(Store().finished, ElementsAre(a.transactionId, b.transactionId));
}

TEST_F(IAPTest, TwoCallsForTheSameProductAreNotBothPaidByOneOrder) {
    Ready();
    int first = 0, second = 0;
    BuyDiamonds("fletchwar_diamond_499", &first);
    BuyDiamonds("fletchwar_diamond_499", &second);
    const Order a = Store().MakeOrder(Store().purchases[0], OrderKind::Pending);
    Store().Pending(a);
    Store().Confirmed(a);
    // Both carts are equal, so comparing carts cannot tell the calls apart. The test leaves open
    // which call is answered but demands that just one is: 125 diamonds, not 250.
    EXPECT_EQ(first + second, 1);
    EXPECT_EQ(PlayerData::Diamond(), 125);
}

// --- receipts --------------------------------------------------------------------------------------

TEST_F(IAPTest, ReceiptsThatDoNotHoldGrantNothing) {
    Ready();
    const ReceiptSigningKey forger = *ReceiptSigningKey::Generate();
    int successes = 0;
    BuyDiamonds("fletchwar_diamond_499", &successes);
    // This purchase stays unanswered through the cases below, so a receipt wrongly accepted would
    // have a caller to pay.
    const Cart cart = Store().purchases[0];

    struct Case {
        const char* name;
        Order order;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"forged", Store().MakeOrder(cart, OrderKind::Pending, &forger), "signature does not match"});
    {
        Order o = Store().MakeOrder(cart, OrderKind::Pending);
        const auto at = o.receipt.find("diamond_499");
        // Both texts have 11 characters and the order's cart is left alone, so what changes is the
        // signed text inside the receipt.
        o.receipt.replace(at, 11, "diamond_999");  // the payload says another product now
        cases.push_back({"tampered", o, "signature does not match"});
    }
    {
        // A genuine receipt for a cheaper product, handed in for this order.
        Order o = Store().MakeOrder(Store().CartOf({"fletchwar_diamond_099"}), OrderKind::Pending);
        // The signature and the transaction id are both right here, which leaves the comparison of
        // products to refuse it.
        o.cart = cart;
        cases.push_back({"wrong product", o, "it is for fletchwar_diamond_099, not fletchwar_diamond_499"});
    }
    {
        Order o = Store().MakeOrder(cart, OrderKind::Pending);
        // The receipt keeps the id it was signed with, so it no longer agrees with the order that
        // carries it.
        o.transactionId = "T.other";
        cases.push_back({"another transaction", o, "receipt of another transaction"});
    }
    {
        Order o = Store().MakeOrder(cart, OrderKind::Pending);
        o.receipt = "{\"Store\":\"FletchWarSandbox\"}";
        cases.push_back({"unreadable", o, "lacks Store, TransactionID, Payload or Signature"});
    }
    {
        // MakeOrder copies the package name into the payload before signing, so the name is
        // changed around that one call and then put back.
        Store().packageName = "com.example.other";
        cases.push_back({"other application", Store().MakeOrder(cart, OrderKind::Pending), "another application"});
        Store().packageName = "com.fletchwar.game";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the reason found below cannot be left over from an earlier
        // one.
        log.lines.clear();
        Store().Pending(c.order);
        EXPECT_TRUE(Store().confirms.empty());
        EXPECT_TRUE(log.Contains(std::string("IAPManager Invalid IAP receipt: ")));
        EXPECT_TRUE(log.Contains(c.reason));
        // Even reported confirmed (a store that was fooled, or a forged report) it grants nothing.
        Store().Confirmed(c.order);
        // The diamond count covers both ways to grant: the waiting callback would add 125 and
        // count a success, while the bridge would add diamonds without counting.
        EXPECT_EQ(PlayerData::Diamond(), 0);
        EXPECT_EQ(successes, 0);
        EXPECT_TRUE(Store().finished.empty());
    }
}

TEST_F(IAPTest, WithNoPublicKeyEveryReceiptIsRefused) {
    // Must happen before Ready, because the validator is made from this setting during start-up.
    fakes.platform->settings.purchasePublicKey.clear();
    Ready();
    EXPECT_FALSE(Manager()._purchaseValidator.has_value());
    int successes = 0;
    BuyDiamonds("fletchwar_diamond_499", &successes);
    const Order o = Store().MakeOrder(Store().purchases[0], OrderKind::Pending);
    Store().Pending(o);
    Store().Confirmed(o);
    EXPECT_TRUE(Store().confirms.empty());
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(PlayerData::Diamond(), 0);
    EXPECT_TRUE(log.Contains("IAPManager Invalid IAP receipt: no store public key is configured"));
    // A missing key means refusal. A log line about skipping the check would mean receipts were
    // being let through.
    EXPECT_FALSE(log.Contains("skip"));
}

// The same transaction confirmed twice, shown again as a new purchase, or re-delivered after a
// restart grants once.
TEST_F(IAPTest, ATransactionGrantsOnce) {
    Ready();
    int successes = 0;
    BuyDiamonds("fletchwar_diamond_499", &successes);
    const Order o = Store().MakeOrder(Store().purchases[0], OrderKind::Pending);
    Store().Pending(o);
    Store().Confirmed(o);
    Store().Confirmed(o);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(PlayerData::Diamond(), 125);

    // Replayed as a new purchase: refused before confirming.
    BuyDiamonds("fletchwar_diamond_499", &successes);
    // Drops the confirmation of the first purchase, so an empty list afterwards speaks for the
    // replay alone.
    Store().confirms.clear();
    Store().Pending(o);
    EXPECT_TRUE(Store().confirms.empty());
    EXPECT_TRUE(log.Contains("transaction " + o.transactionId + " was granted already"));

    // A restart: a new manager over the same save gets the order again from the store.
    engine::World::Clear();
    IAPManager::Instance = nullptr;
    OrvaneBridge::instance = nullptr;
    FakePlatform again;
    // The new store takes over the old signing key, so the old receipt still verifies and the
    // record of granted transactions is what stops a second grant. The key must be moved before
    // fakes is replaced, as Store() still means the old store here.
    again.store->key = std::move(Store().key);
    again.platform->settings.purchasePublicKey = again.store->key.PublicKeyBase64();
    fakes = std::move(again);
    Ready();
    Order confirmed = o;
    confirmed.kind = OrderKind::Confirmed;
    Store().AnswerRestore({confirmed});
    EXPECT_EQ(PlayerData::Diamond(), 125);
    // The order is finished although nothing is granted for it. Otherwise the store would keep
    // handing it over.
    EXPECT_THAT(Store().finished, ElementsAre(o.transactionId));
}

// Ready would answer the start-up restore with no orders, so the steps are spelled out here and
// that first restore brings two confirmed orders. No purchase call is waiting, which leaves the
// grant to the bridge.
TEST_F(IAPTest, AnOrderLeftConfirmedByAnEarlierRunIsDeliveredAtStartThroughTheBridge) {
    Start();
    Store().ConnectAndFetch();
    ASSERT_EQ(Store().restores, 1);  // the start-up restore, answered below
    std::vector<std::string> packs;
    // The bridge passes the pack to this function. Returning true says it was granted, which lets
    // the order be finished.
    Bridge().packGranter = [&](const std::string& sku) {
        packs.push_back(sku);
        return true;
    };
    const Order diamonds = Store().MakeOrder(Store().CartOf({"fletchwar_diamond_3999"}), OrderKind::Confirmed);
    const Order pack = Store().MakeOrder(Store().CartOf({"fletchwar_starterpack_499"}), OrderKind::Confirmed);
    Store().AnswerRestore({diamonds, pack});
    EXPECT_EQ(PlayerData::Diamond(), 1600);
    EXPECT_THAT(packs, ElementsAre("fletchwar_starterpack_499"));
    EXPECT_THAT(Store().finished, ElementsAre(diamonds.transactionId, pack.transactionId));
    // The kill test waits for this flag before it reads the diamonds.
    EXPECT_TRUE(Manager()._purchasesRestored);
    EXPECT_TRUE(log.Contains("IAPManager delivering fletchwar_diamond_3999 - 1 of transaction"));

    // A restore asked for later answers its caller, and what is delivered stays delivered.
    bool answered = false;
    Manager().RestorePurchases(
        [&](bool ok, const std::vector<std::string>& restored) { answered = ok && restored.empty(); }, true);
    Store().AnswerRestore({diamonds, pack});
    EXPECT_TRUE(answered);
    EXPECT_EQ(PlayerData::Diamond(), 1600);
    EXPECT_EQ(packs.size(), 1u);
}

TEST_F(IAPTest, APackWithNoShopToGrantItWaitsInTheStore) {
    Ready();
    const Order pack = Store().MakeOrder(Store().CartOf({"fletchwar_christmas_999"}), OrderKind::Confirmed);
    // No call is waiting and no packGranter is set, so nothing can hand the pack over. The order
    // must stay both unfinished and unrecorded: finishing it would end the store's deliveries, and
    // recording it would make a later delivery look like a repeat.
    Store().Confirmed(pack);
    EXPECT_TRUE(Store().finished.empty());
    EXPECT_FALSE(IAPGrantedTransactions::Contains(pack.transactionId));
    EXPECT_TRUE(log.Contains("cannot deliver transaction " + pack.transactionId + " now"));
}

TEST_F(IAPTest, AGrantThatDoesNotFitIsHeldBeforeAnythingIsConfirmed) {
    Ready();
    Manager().canDeliver = [](const std::string& id) { return id != "fletchwar_starterpack_499"; };
    std::vector<std::string> held;
    const auto listener = IAPManager::OnDeliveryHeld.Add([&](const std::string& id) { held.push_back(id); });
    Manager().Purchase("fletchwar_starterpack_499", [] {});
    const Order o = Store().MakeOrder(Store().purchases[0], OrderKind::Pending);
    Store().Pending(o);
    // The check comes before confirmation, so a grant with no room leaves the order pending at the
    // store.
    EXPECT_TRUE(Store().confirms.empty());
    EXPECT_THAT(held, ElementsAre("fletchwar_starterpack_499"));
    // The event is static and outlives this test, while its handler refers to a local vector, so
    // the handler has to go before the vector does.
    IAPManager::OnDeliveryHeld.Remove(listener);
}

TEST_F(IAPTest, TheBridgeGrantsFixedDiamondsForDiamondProductsOnly) {
    Start();
    struct Case {
        const char* sku;
        std::int64_t diamonds;
    };
    std::int64_t total = 0;
    for (const Case c : {Case{"fletchwar_diamond_099", 20}, Case{"fletchwar_diamond_3999", 1600},
                         Case{"fletchwar_coin_3999", 0}, Case{"fletchwar_starterpack_499", 0}}) {
        EXPECT_EQ(Bridge().CheckDiamondIap(c.sku), c.diamonds > 0) << c.sku;
        // The diamonds add up across the cases: 20, then 1620, and still 1620 after the coin
        // product and the pack, for which the bridge returns false.
        total += c.diamonds;
        EXPECT_EQ(PlayerData::Diamond(), total) << c.sku;
    }
}

}  // namespace
}  // namespace fw::test
