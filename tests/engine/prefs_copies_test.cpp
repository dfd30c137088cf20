// Reading a whole store, replacing keys as one change, and the copies kept beside prefs.db.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_backups.h"
#include "engine/prefs/sqlite_prefs_store.h"

namespace fw::engine {
namespace {

namespace fs = std::filesystem;

}  // namespace

// GoogleTest calls this to show an entry when a comparison fails. It finds it by
// argument-dependent lookup, which does not see into an unnamed namespace, so that namespace is
// closed above and opened again below.
void PrintTo(const PrefsEntry& e, std::ostream* os) {
    *os << Log::Quote(e.key) << "=" << PrefsKindName(e.value.kind) << ":";
    if (e.value.kind == PrefsValue::Kind::Int) *os << e.value.intValue;
    // Printed as raw bits, because decimal output would hide NaN payloads. For example, -0.0f
    // shows as 2147483648 and 0.0f as 0.
    if (e.value.kind == PrefsValue::Kind::Float) *os << std::bit_cast<std::uint32_t>(e.value.floatValue);
    if (e.value.kind == PrefsValue::Kind::Text) *os << Log::Quote(e.value.text);
}

namespace {

class PrefsCopies : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fw-copies-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string, and dir_ can only be
        // set after it succeeds.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Log::SetEcho(false);
    }
    void TearDown() override {
        // The facade is static and outlives the test. Going back to memory closes prefs.db before
        // its folder is deleted and keeps the next test from starting on it.
        Prefs::UseMemory();
        Log::SetEcho(true);
        std::error_code ec;
        // The error_code overload does not throw, so a failed cleanup cannot disturb the test's
        // result.
        fs::remove_all(dir_, ec);
    }
    std::string File(const std::string& name = "prefs.db") const { return (dir_ / name).string(); }
    // Directory order is unspecified, so the names are sorted to let tests compare them with a
    // fixed list.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Uses EXPECT because an ASSERT cannot appear in a function that returns a value. After a
    // failed read the caller goes on with whatever was collected.
    static std::vector<PrefsEntry> All(PrefsStore& store) {
        std::vector<PrefsEntry> out;
        EXPECT_TRUE(store.ReadAll(out));
        return out;
    }
    // Noon of 2025-03-<day>, local time.
    static std::time_t Day(int day) {
        std::tm t{};
        // Years count from 1900 and months from 0, so 125 and 2 give March 2025.
        t.tm_year = 125;
        t.tm_mon = 2;
        t.tm_mday = day;
        t.tm_hour = 12;
        // A negative value makes mktime work out whether daylight saving applies, so noon stays
        // noon in any time zone.
        t.tm_isdst = -1;
        return std::mktime(&t);
    }
    // Works on the file through a separate connection, so tests can change the database in ways
    // PrefsStore does not offer.
    static void Exec(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    fs::path dir_;
};

// In byte order of the keys.
const std::vector<PrefsEntry> kMixed = {
    {"", PrefsValue::Text("the empty key")},
    {"Coin", PrefsValue::Float(20000000.0f)},
    {"Energy", PrefsValue::Int(std::numeric_limits<int>::min())},
    {"MyItemInventory", PrefsValue::Text(std::string("3-0:0:0:0\0x", 11))},
    {"NaN", PrefsValue::Float(std::bit_cast<float>(0x7FC00123u))},
    {"Zero", PrefsValue::Float(-0.0f)},
    {std::string("a\0b", 3), PrefsValue::Int(-7)},
};

TEST_F(PrefsCopies, BothStoresListEveryValueInKeyOrder) {
    auto file = SqlitePrefsStore::Open(File());
    ASSERT_EQ(file.status, SqlitePrefsStore::OpenStatus::Ok) << file.error;
    auto memory = MakeMemoryPrefsStore();
    for (PrefsStore* store : {static_cast<PrefsStore*>(file.store.get()), memory.get()}) {
        // Written in another order than the keys'.
        for (auto it = kMixed.rbegin(); it != kMixed.rend(); ++it) {
            const PrefsValue& v = it->value;
            if (v.kind == PrefsValue::Kind::Int) store->SetInt(it->key, v.intValue);
            if (v.kind == PrefsValue::Kind::Float) store->SetFloat(it->key, v.floatValue);
            if (v.kind == PrefsValue::Kind::Text) store->SetString(it->key, v.text);
        }
        // The list holds a NaN, which a plain float comparison would find unequal to itself. This
        // can only pass if the equality of entries treats identical NaN bits as equal.
        EXPECT_EQ(All(*store), kMixed);
    }
}

TEST_F(PrefsCopies, AReplaceHappensWhollyOrNotAtAll) {
    {
        // The inner scope closes this connection before the trigger is added from another one.
        auto opened = SqlitePrefsStore::Open(File());
        ASSERT_EQ(opened.status, SqlitePrefsStore::OpenStatus::Ok);
        opened.store->SetInt("Old", 1);
        opened.store->SetInt("Kept", 2);
    }
    // A store that refuses one key half way through, as a full disk might refuse any write.
    Exec(File(), "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Refused' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    auto opened = SqlitePrefsStore::Open(File());
    ASSERT_EQ(opened.status, SqlitePrefsStore::OpenStatus::Ok) << opened.error;
    PrefsStore& store = *opened.store;
    const std::vector<PrefsEntry> before = All(store);

    const std::string remove[] = {"Old"};
    // "New" comes before "Refused", so one write has already gone through when the trigger fires.
    // RAISE(ABORT) undoes just the failing statement, so only a rollback of the whole transaction
    // can bring back "Old" and take out "New".
    const PrefsEntry failing[] = {{"New", PrefsValue::Int(3)}, {"Refused", PrefsValue::Int(4)}};
    EXPECT_FALSE(store.Replace(remove, failing));
    EXPECT_EQ(All(store), before);

    // The trigger is still there but matches neither key. "Old" goes, "New" is added and "Kept"
    // changes from the int 2 to the float 2.5, all in one call.
    const PrefsEntry writes[] = {{"New", PrefsValue::Text("3")}, {"Kept", PrefsValue::Float(2.5f)}};
    EXPECT_TRUE(store.Replace(remove, writes));
    const std::vector<PrefsEntry> after = {{"Kept", PrefsValue::Float(2.5f)}, {"New", PrefsValue::Text("3")}};
    EXPECT_EQ(All(store), after);
}

TEST_F(PrefsCopies, ACopyIsAWholeStoreThatLivesOnItsOwn) {
    ASSERT_TRUE(Prefs::OpenFile(File()));
    for (const PrefsEntry& e : kMixed) {
        if (e.value.kind == PrefsValue::Kind::Int) Prefs::SetInt(e.key, e.value.intValue);
        if (e.value.kind == PrefsValue::Kind::Float) Prefs::SetFloat(e.key, e.value.floatValue);
        if (e.value.kind == PrefsValue::Kind::Text) Prefs::SetString(e.key, e.value.text);
    }
    std::string error;
    ASSERT_TRUE(Prefs::BackupTo(File("copy.db"), error)) << error;
    Prefs::SetInt("Energy", 5);  // the store goes on; the copy keeps the moment it was made

    std::string taken;
    // A copy never overwrites an existing file. The contents check below would also notice if it
    // did, since "Energy" is now 5 in the store.
    EXPECT_FALSE(Prefs::BackupTo(File("copy.db"), taken));
    EXPECT_NE(taken.find("already exists"), std::string::npos);

    auto copy = SqlitePrefsStore::Open(File("copy.db"));
    ASSERT_EQ(copy.status, SqlitePrefsStore::OpenStatus::Ok) << copy.error;
    EXPECT_EQ(All(*copy.store), kMixed);
    // Closed before the folder is listed, because an open connection may keep journal files of its
    // own beside the copy. The -shm and -wal files expected below belong to prefs.db, which the
    // facade still has open.
    copy.store.reset();
    // One file, no journal left beside it, and no half-made copy.
    EXPECT_EQ(Names(), (std::vector<std::string>{"copy.db", "prefs.db", "prefs.db-shm", "prefs.db-wal"}));

    // A memory store has no file to copy, so the backup fails and must not leave an empty file
    // behind.
    Prefs::UseMemory();
    EXPECT_FALSE(Prefs::BackupTo(File("memory.db"), error));
    EXPECT_FALSE(fs::exists(File("memory.db")));
}

TEST_F(PrefsCopies, DailyCopiesRotateAtThreeAndLeaveOtherFilesAlone) {
    ASSERT_TRUE(Prefs::OpenFile(File()));
    // Files that look alike but are not daily copies.
    for (const char* other : {"prefs.db.before-import-20250301-120000", "prefs.db.daily-notes",
                              "prefs.db.broken-20250301-120000", "other.db.daily-20250301"})
        std::ofstream(File(other)) << "x";

    for (int day = 1; day <= 6; ++day) {
        Prefs::SetInt("Day", day);
        EXPECT_TRUE(PrefsBackups::MakeDaily(File(), Day(day)));
        // An hour later is 13:00 on the same date. One copy per calendar day is the rule, so this
        // call must do nothing.
        EXPECT_FALSE(PrefsBackups::MakeDaily(File(), Day(day) + 3600)) << "a second copy on day " << day;
        const std::vector<std::string> copies = PrefsBackups::DailyCopies(File());
        // With three copies kept, the counts for days 1 to 6 are 1, 2, 3, 3, 3, 3. From day 4 on,
        // each new copy pushes out the oldest.
        ASSERT_EQ(copies.size(), static_cast<std::size_t>(std::min(day, PrefsBackups::kDailyKept)));
        // The list runs from oldest to newest, so the copy just made is the last one.
        EXPECT_EQ(copies.back(), PrefsBackups::DailyName(File(), Day(day)));
    }
    const std::vector<std::string> copies = PrefsBackups::DailyCopies(File());
    ASSERT_EQ(copies.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // After day 6 the copies of days 4, 5 and 6 remain, so index 0 belongs to day 4.
        EXPECT_EQ(copies[static_cast<std::size_t>(i)], PrefsBackups::DailyName(File(), Day(4 + i)));
        auto copy = SqlitePrefsStore::Open(copies[static_cast<std::size_t>(i)]);
        ASSERT_EQ(copy.status, SqlitePrefsStore::OpenStatus::Ok);
        int day = 0;
        // Looks inside the copy as well as at its name: each must still hold the number written on
        // its own day, which shows that rotation deletes old copies and does not rewrite newer
        // ones.
        EXPECT_TRUE(copy.store->GetInt("Day", day));
        EXPECT_EQ(day, 4 + i);
    }
    for (const char* other : {"prefs.db.before-import-20250301-120000", "prefs.db.daily-notes",
                              "prefs.db.broken-20250301-120000", "other.db.daily-20250301"})
        EXPECT_TRUE(fs::exists(File(other))) << other;

    // Copies of a store that is not the one open are never made.
    EXPECT_FALSE(PrefsBackups::MakeDaily(File("elsewhere.db"), Day(9)));
    EXPECT_TRUE(PrefsBackups::DailyCopies(File("elsewhere.db")).empty());
}

TEST_F(PrefsCopies, CopiesBeforeAnImportNeverShareAName) {
    ASSERT_TRUE(Prefs::OpenFile(File()));
    std::string error;
    const std::string first = PrefsBackups::MakeBeforeImport(File(), Day(2), error);
    // The same time is passed again on purpose, so the second name collides with the first and has
    // to take a suffix.
    const std::string second = PrefsBackups::MakeBeforeImport(File(), Day(2), error);
    ASSERT_FALSE(first.empty()) << error;
    ASSERT_FALSE(second.empty()) << error;
    // rfind with position 0 matches only at the start, so this tests the prefix up to the date and
    // leaves the time of day open.
    EXPECT_EQ(fs::path(first).filename().string().rfind("prefs.db.before-import-20250302-", 0), 0u);
    EXPECT_EQ(second, first + "-1");
}

}  // namespace
}  // namespace fw::engine
