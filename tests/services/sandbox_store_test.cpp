/*
 * Drives the purchase manager against the sandbox store, from the making of its key pair through
 * the confirmation dialog to the ledger file on disk. The fixture starts the services and waits
 * until purchases have been restored; a test then buys, answers the dialog or presses Escape, and
 * steps frames until a callback or a log line reports the result. What happened is judged from
 * those callbacks, the player's diamonds, the captured log and the saved ledger. The last test
 * needs no services and checks the ledger's text format alone.
 */
#include <fstream>
#include <sstream>

#include <SDL_scancode.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "data/player_data.h"
#include "engine/input/input.h"
#include "services/iap_granted.h"
#include "services/iap_manager.h"
#include "services/sandbox/sandbox_store_dialog.h"
#include "services/sandbox/sandbox_store_ledger.h"
#include "services/sandbox_fixture.h"
#include "support/log_capture.h"

namespace fw::test {
namespace {

// A file that cannot be opened gives an empty string, so a test that looks for the absence of a
// text must first prove that the file exists.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SandboxStoreTest : public SandboxTest {
protected:
    void StartStore() {
        Start();
        // The null test comes first because polling may begin before the manager exists.
        ASSERT_TRUE(Until([] { return IAPManager::Instance && IAPManager::Instance->_purchasesRestored; }));
    }
    IAPManager& Manager() { return *IAPManager::Instance; }
    SandboxStoreDialog& Dialog() { return SandboxStoreDialog::Get(); }
    // Reads the file anew on each call, so a test sees what was saved and not what the store holds
    // in memory. A failed load is recorded as a test failure, and the ledger is still returned.
    StoreLedger Ledger() {
        StoreLedger ledger;
        std::string error;
        EXPECT_TRUE(StoreLedger::Load((dir / "sandbox_store.json").string(), ledger, error)) << error;
        return ledger;
    }
    // Both callbacks hold references to the caller's variables, which must outlive any callback
    // that can still run.
    void BuyDiamonds(int& successes, std::vector<std::string>& failures) {
        Manager().Purchase(
            "fletchwar_diamond_499",
            [&successes] {
                // The diamonds come from this callback, not from the store, so a balance of
                // exactly 125 shows that it ran once from zero.
                PlayerData::SetDiamond(PlayerData::Diamond() + 125);
                ++successes;
            },
            [&failures](const std::string& reason) { failures.push_back(reason); });
    }
    LogCapture log;
};

TEST_F(SandboxStoreTest, TheFirstRunMakesAPrivateKeyPairAndConfiguresItsPublicHalf) {
    StartStore();
    const auto keyFile = dir / "sandbox_store_key.pem";
    struct stat st {};
    ASSERT_EQ(::stat(keyFile.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner and nothing
    // to group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ServicesSettings written;
    std::string error;
    ASSERT_TRUE(ParseServicesSettings(ReadFile(dir / "services.json"), written, error)) << error;
    EXPECT_FALSE(written.purchasePublicKey.empty());
    // The saved half and the one in use must be the same, or purchases would be checked against a
    // key that the next start does not load.
    EXPECT_EQ(written.purchasePublicKey, Bridge().Platform().settings.purchasePublicKey);
    EXPECT_EQ(ReadFile(keyFile).find(written.purchasePublicKey), std::string::npos);  // the file is the private half
    EXPECT_TRUE(Manager()._purchaseValidator.has_value());
    EXPECT_EQ(Manager()._initializationState, IAPInitState::Successfully);
}

TEST_F(SandboxStoreTest, ABuyThroughTheConfirmationIsSignedCheckedGrantedAndFinished) {
    StartStore();
    int successes = 0;
    std::vector<std::string> failures;
    BuyDiamonds(successes, failures);
    ASSERT_TRUE(Dialog().IsOpen());
    EXPECT_STREQ(SandboxStoreDialog::Heading, "Test purchase \u2014 no money is charged");
    Dialog().Answer(true);
    ASSERT_TRUE(Until([&] { return successes == 1; }));
    // Extra frames after the callback leave room for the order to be finished and for a repeated
    // grant to show up before the balance and ledger are checked.
    host.Step(3);
    EXPECT_EQ(PlayerData::Diamond(), 125);
    EXPECT_TRUE(failures.empty());
    const StoreLedger ledger = Ledger();
    ASSERT_EQ(ledger.orders.size(), 1u);
    EXPECT_EQ(ledger.orders[0].state, StoreLedger::State::Finished);
    EXPECT_TRUE(IAPGrantedTransactions::Contains(ledger.orders[0].transactionId));
    EXPECT_TRUE(log.Contains("IAPManager OnPurchaseConfirmed success fletchwar_diamond_499 - 1"));
}

TEST_F(SandboxStoreTest, CancellingOrEscapeGrantsNothing) {
    StartStore();
    int successes = 0;
    std::vector<std::string> failures;
    BuyDiamonds(successes, failures);
    Dialog().Answer(false);
    ASSERT_TRUE(Until([&] { return failures.size() == 1; }));
    // The second buy waits for the first failure to arrive; started earlier, it could be refused
    // as a purchase already pending.
    BuyDiamonds(successes, failures);
    ASSERT_TRUE(Dialog().IsOpen());
    engine::Input::InjectKeyDown(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Until([&] { return failures.size() == 2; }));
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_THAT(failures, ::testing::ElementsAre("UserCancelled", "UserCancelled"));
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(Ledger().orders.empty());
}

TEST_F(SandboxStoreTest, ASecondBuyWhileTheSheetIsUpFails) {
    StartStore();
    int successes = 0;
    std::vector<std::string> failures;
    BuyDiamonds(successes, failures);
    // The dialog is left unanswered in between, so this request meets an open one and the failure
    // that arrives is its own.
    BuyDiamonds(successes, failures);
    ASSERT_TRUE(Until([&] { return !failures.empty(); }));
    EXPECT_EQ(failures[0], "ExistingPurchasePending");
}

TEST_F(SandboxStoreTest, AMissingProductLeavesTheStoreWithAWarning) {
    // Set before StartStore, because the product list is fetched during start-up.
    settings.sandboxMissingProducts = {"fletchwar_coin_099"};
    StartStore();
    EXPECT_EQ(Manager()._initializationState, IAPInitState::SuccessfullyWithWarning);
    EXPECT_TRUE(log.Contains("IAPManager OnProductsFetchFailed: ProductUnavailable - fletchwar_coin_099"));
}

TEST_F(SandboxStoreTest, OfflineTheStoreDoesNotConnectAndNothingCanBeBought) {
    Start(/*offline=*/true);
    // StartStore would not do here, since it waits for restored purchases; the log line marks the
    // point where start-up has noticed the missing connection.
    ASSERT_TRUE(Until([&] { return log.Contains("IAPManager OnStoreDisconnected no internet connection - True"); }));
    EXPECT_FALSE(IAPManager::Instance->InitializedSuccess());
}

TEST_F(SandboxStoreTest, AKeyFileThatDoesNotReadIsKeptAsideAndReplaced) {
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // store looks for its key.
    std::ofstream(dir / "sandbox_store_key.pem") << "not a key";
    StartStore();
    EXPECT_EQ(ReadFile(dir / "sandbox_store_key.pem.bad"), "not a key");
    EXPECT_TRUE(Manager()._purchaseValidator.has_value());
    EXPECT_TRUE(log.Contains("kept as sandbox_store_key.pem.bad"));
}

TEST(StoreLedger, TextRoundTripsAndDamageNamesItsPlace) {
    StoreLedger ledger;
    ledger.orders.push_back({"SBX.1", StoreLedger::State::Confirmed, {{"fletchwar_diamond_099", 1}}, "{}"});
    ledger.orders.push_back({"SBX.2", StoreLedger::State::Pending, {{"fletchwar_christmas_999", 2}}, "r"});
    std::string error;
    const auto back = StoreLedger::Parse(ledger.ToJson(), error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(back->orders, ledger.orders);
    // In the rows with an order, the fields after the bad one are left out, so the parser has to
    // report the first problem in the order transactionId, state, products, receipt. Indexes in
    // the paths count from zero: a quantity of 101 in the first product of the first order is
    // named /orders/0/products/0/quantity.
    const std::pair<const char*, const char*> bad[] = {
        {"[]", "/: expected an object"},
        {"{}", "/orders: expected an array"},
        {R"({"orders":[{"transactionId":"a b"}]})", "/orders/0/transactionId"},
        {R"({"orders":[{"transactionId":"a","state":"paid"}]})", "/orders/0/state"},
        {R"({"orders":[{"transactionId":"a","state":"pending","products":[]}]})", "/orders/0/products"},
        {R"({"orders":[{"transactionId":"a","state":"pending","products":[{"productId":"p","quantity":101}]}]})",
         "/orders/0/products/0/quantity"},
        {R"({"orders":[{"transactionId":"a","state":"pending","products":[{"productId":"p","quantity":1}]}]})",
         "/orders/0/receipt"},
    };
    for (const auto& [text, where] : bad) {
        EXPECT_FALSE(StoreLedger::Parse(text, error).has_value()) << text;
        // Searches for the place within the message, so the wording around it may change freely.
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace fw::test
