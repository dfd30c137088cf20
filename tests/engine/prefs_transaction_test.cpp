/*
 * Checks that a group of preference writes is kept whole or not at all, on the memory store and on
 * the SQLite file store. The parameterised cases go through the static Prefs calls: each starts
 * from the same two balances, applies a purchase under a transaction, then reopens the file store
 * so that the final reads come from disk. Since the chosen store is shared by the whole process,
 * teardown switches back to memory. The last test uses the SQLite store directly in a forked
 * child, and kills it before or after the commit.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_prefs_store.h"

namespace fw::engine {
namespace {

namespace fs = std::filesystem;

enum class Kind { Memory, File };

// Writes that belong together, on both stores: a price and what it buys.
class PrefsTransactionTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's inside the buffer itself, so the pattern has to be a writable
        // string, and dir_ is taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "fw-prefs-tx-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        if (GetParam() == Kind::File) {
            ASSERT_TRUE(Prefs::OpenFile((dir_ / "prefs.db").string()));
        } else {
            Prefs::UseMemory();
        }
        // Written outside any transaction, so a rollback has stored values to return to.
        Prefs::SetInt("Diamond", 100);
        Prefs::SetInt("Coin", 0);
    }
    void TearDown() override {
        // Moves Prefs off the file before its directory is deleted. The error_code overload then
        // reports a failed removal without throwing out of the teardown.
        Prefs::UseMemory();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // What a later run reads: the file store is closed and opened again.
    void Restart() {
        // The memory store has nothing to reopen, so for it the reads that follow look at the live
        // values.
        if (GetParam() == Kind::File) {
            ASSERT_TRUE(Prefs::OpenFile((dir_ / "prefs.db").string()));
        }
    }
    void Buy() {
        // From the seeded values this gives 100 - 80 = 20 Diamond and 0 + 5000 = 5000 Coin.
        // Receipt is a key that did not exist before, so an undo has to remove it and not just
        // restore an older value.
        Prefs::SetInt("Diamond", Prefs::GetInt("Diamond") - 80);
        Prefs::SetInt("Coin", Prefs::GetInt("Coin") + 5000);
        Prefs::SetString("Receipt", "paid");
    }

    fs::path dir_;
};

TEST_P(PrefsTransactionTest, CommitKeepsEveryWriteAndReadsInsideSeeThem) {
    {
        PrefsTransaction tx;
        ASSERT_TRUE(tx.Began());
        Buy();
        EXPECT_EQ(Prefs::GetInt("Diamond"), 20);  // the transaction's own writes are visible in it
        EXPECT_TRUE(PrefsTransaction::Active());
        EXPECT_TRUE(tx.Commit());
        EXPECT_FALSE(tx.Commit());  // once only
    }
    EXPECT_FALSE(PrefsTransaction::Active());
    Restart();
    EXPECT_EQ(Prefs::GetInt("Diamond"), 20);
    EXPECT_EQ(Prefs::GetInt("Coin"), 5000);
    EXPECT_EQ(Prefs::GetString("Receipt"), "paid");
}

TEST_P(PrefsTransactionTest, LeavingWithoutCommitUndoesEveryWrite) {
    {
        PrefsTransaction tx;
        Buy();
        // Deletes a key that existed before the transaction, so the undo must bring back a removed
        // key as well as overwritten ones.
        Prefs::DeleteKey("Coin");
    }
    Restart();
    EXPECT_EQ(Prefs::GetInt("Diamond"), 100);
    // The default of -1 tells a restored 0 apart from a missing key, which a default of 0 would
    // hide.
    EXPECT_EQ(Prefs::GetInt("Coin", -1), 0);
    EXPECT_FALSE(Prefs::HasKey("Receipt"));
    // Writes after it are stored one by one again.
    Prefs::SetInt("Coin", 7);
    Restart();
    EXPECT_EQ(Prefs::GetInt("Coin"), 7);
}

TEST_P(PrefsTransactionTest, InnerTransactionsJoinTheOutermost) {
    {
        PrefsTransaction outer;
        {
            PrefsTransaction inner;
            Buy();
            // An inner commit succeeds but settles nothing: the transaction is still active
            // afterwards, and the outer rollback takes Diamond from 20 back to 100.
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(PrefsTransaction::Active());
        outer.Rollback();  // the outermost decides
    }
    Restart();
    EXPECT_EQ(Prefs::GetInt("Diamond"), 100);

    {
        PrefsTransaction outer;
        Prefs::SetInt("Coin", 1);
        {
            PrefsTransaction inner;
            Buy();
        }  // an inner one that gives up dooms the whole
        // The failed commit also loses the outer transaction's own write: Coin was set to 1 before
        // the inner one began, yet reads 0 after the restart.
        EXPECT_FALSE(outer.Commit());
    }
    Restart();
    EXPECT_EQ(Prefs::GetInt("Coin"), 0);
    EXPECT_EQ(Prefs::GetInt("Diamond"), 100);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsTransactionTest, ::testing::Values(Kind::Memory, Kind::File));

// A process killed inside a transaction leaves none of it in the file; one killed right after
// the commit leaves all of it.
TEST(PrefsTransactionKill, AKillBeforeCommitKeepsNothingAndAfterKeepsAll) {
    std::string pattern = (fs::temp_directory_path() / "fw-prefs-kill-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / "prefs.db";
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "killed after the commit" : "killed before the commit");
        // Both passes use the same path, so the file of the first must go before the second. On
        // the first pass there is nothing to remove, which is not an error.
        fs::remove(file);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // From here the child leaves only by _exit or by the signal, so it never returns into
            // the copied test runner or runs its exit handlers.
            auto opened = SqlitePrefsStore::Open(file.string());
            if (!opened.store) ::_exit(3);
            PrefsStore& s = *opened.store;
            // Stored before the transaction begins, so it must survive the kill in both passes.
            s.SetInt("Diamond", 100);
            s.BeginTransaction();
            s.SetInt("Diamond", 20);
            s.SetInt("Coin", 5000);
            if (commit) s.CommitTransaction();
            const char byte = 'k';
            // The byte tells the parent that the writes, and the commit if there is one, are done.
            // Killing on a timer instead could hit the child too early.
            if (::write(fds[1], &byte, 1) != 1) ::_exit(4);
            // Holds the child with its store still open, so no destructor gets to close it or undo
            // the transaction in an orderly way.
            for (;;) ::pause();
        }
        ::close(fds[1]);
        char byte = 0;
        // The parent has closed its own write end, so if the child exits early the read returns 0
        // at once and does not block forever.
        ASSERT_EQ(::read(fds[0], &byte, 1), 1) << "the child stopped early";
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        auto opened = SqlitePrefsStore::Open(file.string());
        ASSERT_EQ(opened.status, SqlitePrefsStore::OpenStatus::Ok) << opened.error;
        int diamond = -1, coin = -1;
        ASSERT_TRUE(opened.store->GetInt("Diamond", diamond));
        EXPECT_EQ(diamond, commit ? 20 : 100);
        // GetInt returns whether the key was found. Coin is written only inside the transaction,
        // so without the commit it must be absent.
        EXPECT_EQ(opened.store->GetInt("Coin", coin), commit);
        if (commit) {
            EXPECT_EQ(coin, 5000);
        }
    }
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

}  // namespace
}  // namespace fw::engine
