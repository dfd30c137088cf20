/*
 * Checks that preferences read back exactly after a restart, and that damaged, locked or forbidden
 * files and a killed writer never cost the player data. Each test gets its own temporary folder
 * and collects log lines through a sink. Store tests write through PrefsStore, reopen and read,
 * while facade tests go through the static Prefs, whose one shared store is put back to memory
 * after each test. RawQuery uses a separate connection to plant or inspect what is on disk, so
 * stores are closed before their bytes are altered. Two tests fork: one child gives up its rights
 * and answers with an exit status, the other reports through a pipe and is then killed.
 */
#include "engine/prefs/prefs.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_prefs_store.h"

namespace fw::engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A file that cannot be opened gives an empty string, the same as an empty file, so callers that
// care must check for existence themselves.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. Without trunc semantics a shorter text would leave the tail of the
// old one behind.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives the same bytes on every run, starting 7, 138, 18, so a moved file can be compared with
// what was written. A first byte of 7 also means it never begins with SQLite's "SQLite format 3"
// header.
std::string Garbage(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    return bytes;
}

// Runs one statement on its own connection and returns the first column of the first row.
std::string RawQuery(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Stays in place if opening, preparing or stepping fails, so a caller comparing with "" or a
    // value sees the failure.
    std::string result = "<error>";
    // The create flag makes a missing file instead of failing, which MakeForeignTable relies on.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                // Copied into the string here because SQLite's text pointer is valid only until
                // the statement is finalized.
                result = text ? reinterpret_cast<const char*>(text) : "<null>";
            } else if (rc == SQLITE_DONE) {
                // A statement that finishes without a row, such as an UPDATE or CREATE TABLE,
                // gives "". Tests compare with "" to see that it ran.
                result = "";
            }
        }
        // Finalizing a null statement does nothing, so this also covers a failed prepare. It comes
        // before the close, which would otherwise have to wait for the statement.
        sqlite3_finalize(stmt);
    }
    // Runs even when the open failed, since SQLite usually hands back a handle then too, and it
    // must be released.
    sqlite3_close_v2(db);
    return result;
}

// A fresh temporary folder per test, and the log lines written during it.
class PrefsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fw-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The lambda captures nothing, so it converts to a plain function pointer. The vector
        // reaches it through the user pointer.
        Log::SetSink(
            [](std::string_view line, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(line); },
            &logLines_);
    }
    void TearDown() override {
        // The sink holds a pointer to logLines_, so it has to be removed before this object is
        // destroyed.
        Log::SetSink(nullptr, nullptr);
        // Closes any file the facade has open before the folder goes, and gives the next test a
        // clean start.
        Prefs::UseMemory();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path File(const std::string& name = "prefs.db") const { return dir_ / name; }

    // Names in the folder that start with `prefix`, sorted.
    std::vector<std::string> Names(const std::string& prefix = "") const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            // Sorting puts a name before the same name with a suffix, so a moved file comes ahead
            // of its own -shm and -wal. The broken file test depends on that when it takes the
            // first entry.
            if (name.starts_with(prefix)) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string AllLog() const {
        std::string all;
        for (const auto& line : logLines_) all += line + "\n";
        return all;
    }

    fs::path dir_;
    std::vector<std::string> logLines_;
};

// ---------------------------------------------------------------------------------------------
// Behaviour shared by both stores. For the file store every read happens after closing and
// reopening the file, so these also show that values survive a restart.

enum class StoreKind { Memory, File };

// Runs each test once per StoreKind. The tests call Reopen between writing and reading, and only
// the file store really closes there.
class PrefsStoreTest : public PrefsFolder, public ::testing::WithParamInterface<StoreKind> {
protected:
    void SetUp() override {
        PrefsFolder::SetUp();
        Open();
    }
    void Open() {
        if (GetParam() == StoreKind::Memory) {
            // An existing memory store is kept, because a new one would be empty and every read
            // after Reopen would miss.
            if (!store_) store_ = MakeMemoryPrefsStore();
            return;
        }
        // The old connection is closed before the new one opens, so the reads that follow come
        // from the file and not from state the old store held.
        store_.reset();
        auto opened = SqlitePrefsStore::Open(File().string());
        ASSERT_EQ(opened.status, SqlitePrefsStore::OpenStatus::Ok) << opened.error;
        store_ = std::move(opened.store);
    }
    // Closes and reopens the file store; the memory store stays as it is.
    void Reopen() { Open(); }

    std::unique_ptr<PrefsStore> store_;
};

using Value = std::variant<int, float, std::string>;

// The type held by the variant decides which setter writes the key and which getter alone may find
// it.
struct RoundTripCase {
    const char* key;
    Value value;
};

// Picked for what conversions tend to lose: the sign of -0.0f, subnormals, the int limits and text
// with a NUL inside. For example, 123456792.0f printed with six digits would come back as
// 123457000. The text with NULs is given its length of 4, since a C string would end after the
// first letter.
const RoundTripCase kRoundTrips[] = {
    {"zero", 0},
    {"negative", -1},
    {"intMin", std::numeric_limits<int>::min()},
    {"intMax", std::numeric_limits<int>::max()},
    {"tenth", 0.1f},
    {"tiny", 1e-38f},
    {"largest", 3.4028235e38f},
    {"negativeZero", -0.0f},
    {"smallestSubnormal", std::numeric_limits<float>::denorm_min()},
    {"infinity", std::numeric_limits<float>::infinity()},
    {"coins", 123456792.0f},
    {"empty", std::string()},
    {"date", std::string("2024:12:31")},
    {"unicode", std::string("Sound: [3EBF00FF]ON \xE2\x9C\x93 \xC3\xA9")},
    {"embeddedNul", std::string("a\0b\0", 4)},
    {"long", std::string(100000, 'x')},
    {"", std::string("the empty key is a key like any other")},
};

TEST_P(PrefsStoreTest, EveryKindReadsBackExactly) {
    for (const auto& c : kRoundTrips) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The branches must be discarded at compile time, since a string passed to SetInt
                // would not compile.
                if constexpr (std::is_same_v<T, int>) store_->SetInt(c.key, v);
                if constexpr (std::is_same_v<T, float>) store_->SetFloat(c.key, v);
                if constexpr (std::is_same_v<T, std::string>) store_->SetString(c.key, v);
            },
            c.value);
    }
    // All keys are written before the one reopen, so this also shows that they do not disturb each
    // other.
    Reopen();
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store_->HasKey(c.key));
        // These starting values occur nowhere in the table, so a getter that returns true without
        // writing its output is caught.
        int i = 42;
        float f = 42.0f;
        std::string s = "untouched";
        bool isInt = store_->GetInt(c.key, i);
        bool isFloat = store_->GetFloat(c.key, f);
        bool isText = store_->GetString(c.key, s);
        if (const int* iv = std::get_if<int>(&c.value)) {
            // Exactly one getter may succeed. A kind is never converted, not even an int to a
            // float.
            EXPECT_TRUE(isInt && !isFloat && !isText);
            EXPECT_EQ(i, *iv);
        } else if (const float* fv = std::get_if<float>(&c.value)) {
            EXPECT_TRUE(!isInt && isFloat && !isText);
            // Compares bits because == would accept 0.0f in place of -0.0f.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(*fv));
        } else {
            EXPECT_TRUE(!isInt && !isFloat && isText);
            EXPECT_EQ(s, std::get<std::string>(c.value));
        }
    }
    // Asking for a key under another kind is an ordinary miss and must not be logged, unlike a
    // malformed value.
    EXPECT_EQ(logLines_, std::vector<std::string>{});
}

TEST_P(PrefsStoreTest, FloatBitPatternsReadBackUnchanged) {
    // Bit patterns a decimal or double conversion could disturb, NaNs with payloads included.
    const std::uint32_t patterns[] = {0x00000000u, 0x80000000u, 0x00000001u, 0x007FFFFFu, 0x00800000u,
                                      0x3DCCCCCDu, 0x7F7FFFFFu, 0xFF7FFFFFu, 0x7F800000u, 0xFF800000u,
                                      0x7FC00000u, 0x7FA00001u, 0xFFFFFFFFu};
    for (std::uint32_t bits : patterns) {
        // The key carries the bits in decimal, so 0x3DCCCCCD is stored under "f1036831949". Naming
        // keys after the float itself would make the NaNs collide.
        store_->SetFloat("f" + std::to_string(bits), std::bit_cast<float>(bits));
    }
    Reopen();
    for (std::uint32_t bits : patterns) {
        // 1.0f is none of the patterns, so an output left unwritten would fail below.
        float out = 1.0f;
        ASSERT_TRUE(store_->GetFloat("f" + std::to_string(bits), out)) << bits;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(out), bits);
    }
}

TEST_P(PrefsStoreTest, WritingAnotherKindReplacesTheValue) {
    store_->SetInt("Coin", 5);
    // A key holds one value of one kind, so this write must remove the int and not sit beside it.
    store_->SetFloat("Coin", 2.5f);
    Reopen();
    int i = -7;
    float f = 0.0f;
    EXPECT_FALSE(store_->GetInt("Coin", i));
    EXPECT_EQ(i, -7);  // a miss leaves the output alone
    ASSERT_TRUE(store_->GetFloat("Coin", f));
    EXPECT_EQ(f, 2.5f);

    store_->SetString("Coin", "many");
    Reopen();
    std::string s;
    EXPECT_FALSE(store_->GetFloat("Coin", f));
    ASSERT_TRUE(store_->GetString("Coin", s));
    EXPECT_EQ(s, "many");
}

TEST_P(PrefsStoreTest, DeleteKeyAndDeleteAll) {
    store_->SetInt("Energy", 60);
    store_->SetFloat("Diamond", 3.0f);
    store_->SetString("DailyReward", "2024:1:1");
    store_->DeleteKey("Energy");
    // Deleting a key that does not exist has no effect on the others.
    store_->DeleteKey("never written");
    Reopen();
    EXPECT_FALSE(store_->HasKey("Energy"));
    EXPECT_TRUE(store_->HasKey("Diamond"));
    EXPECT_TRUE(store_->HasKey("DailyReward"));

    store_->DeleteAll();
    store_->Save();
    Reopen();
    EXPECT_FALSE(store_->HasKey("Diamond"));
    EXPECT_FALSE(store_->HasKey("DailyReward"));
    store_->SetInt("Energy", 1);  // the store is still usable after being emptied
    Reopen();
    int energy = 0;
    EXPECT_TRUE(store_->GetInt("Energy", energy));
    EXPECT_EQ(energy, 1);
}

// The name function makes tests end in /Memory or /File instead of an index, so a failure shows
// which store it belongs to.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsStoreTest, ::testing::Values(StoreKind::Memory, StoreKind::File),
                         [](const auto& tp) { return tp.param == StoreKind::Memory ? "Memory" : "File"; });

// ---------------------------------------------------------------------------------------------
// The static facade.

using PrefsTest = PrefsFolder;

TEST_F(PrefsTest, GettersGiveTheDefaultForAbsentKeysAndOtherKinds) {
    Prefs::UseMemory();
    EXPECT_EQ(Prefs::GetInt("MaxEnergy", 60), 60);
    EXPECT_EQ(Prefs::GetInt("MaxEnergy"), 0);
    EXPECT_EQ(Prefs::GetFloat("Coin", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("LastTimeChangeEnergy", "-1"), "-1");
    EXPECT_EQ(Prefs::GetString("LastTimeChangeEnergy"), "");

    Prefs::SetString("Energy", "60");
    // The text "60" would parse as a number, but the getter does not try: another kind counts as
    // absent and gives the default.
    EXPECT_EQ(Prefs::GetInt("Energy", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("Energy", 7.0f), 7.0f);
    EXPECT_EQ(Prefs::GetString("Energy", "x"), "60");
}

TEST_F(PrefsTest, OpenFileKeepsValuesAcrossRestarts) {
    ASSERT_TRUE(Prefs::OpenFile(File().string()));
    Prefs::SetFloat("Coin", 1234.0f);
    Prefs::SetInt("Energy", 57);
    Prefs::SetString("MyItemInventory", "3-0:4:0:0-1:3:0:0-2:5:0:0");
    Prefs::Save();
    Prefs::UseMemory();  // closes the file
    // Shows that the memory store starts without the file's values, so what is read after the next
    // OpenFile must have come from disk.
    EXPECT_FALSE(Prefs::HasKey("Coin"));

    ASSERT_TRUE(Prefs::OpenFile(File().string()));
    EXPECT_EQ(Prefs::GetFloat("Coin"), 1234.0f);
    EXPECT_EQ(Prefs::GetInt("Energy"), 57);
    EXPECT_EQ(Prefs::GetString("MyItemInventory"), "3-0:4:0:0-1:3:0:0-2:5:0:0");
    // WAL mode is recorded in the database file, which is why a separate connection can see it.
    EXPECT_EQ(RawQuery(File(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Names("prefs.db.broken"), std::vector<std::string>{});
}

TEST_F(PrefsTest, AnEmptyFileIsAnEmptyStoreNotABrokenOne) {
    // SQLite treats a file of zero bytes as a new, empty database, so this must not be moved
    // aside.
    WriteBytes(File(), "");
    ASSERT_TRUE(Prefs::OpenFile(File().string()));
    Prefs::SetInt("Energy", 3);
    EXPECT_EQ(Prefs::GetInt("Energy"), 3);
    EXPECT_EQ(Names("prefs.db.broken"), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------------------------
// Values that do not parse are reported with their key, read as the default and left alone.

struct MalformedCase {
    const char* name;
    const char* kind;
    const char* value;  // SQL literal
};

class PrefsMalformedTest : public PrefsFolder, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(PrefsMalformedTest, IsReportedAndNotOverwritten) {
    const MalformedCase& c = GetParam();
    {
        // The store itself creates the table and the row, and the scope closes it before the row
        // is altered behind its back.
        auto opened = SqlitePrefsStore::Open(File().string());
        ASSERT_TRUE(opened.store) << opened.error;
        opened.store->SetString("Coin", "placeholder");
    }
    // The value is pasted in as an SQL literal and so brings its own quotes where it is text. The
    // result "" shows that the UPDATE ran.
    ASSERT_EQ(RawQuery(File(), std::string("UPDATE prefs SET kind = '") + c.kind + "', value = " + c.value +
                                   " WHERE key = 'Coin'"),
              "");
    // quote() keeps the storage type visible, as in 'twelve', 1.5 or X'00FF', so a rewrite as
    // another type would show even if the value looked alike.
    const std::string before = RawQuery(File(), "SELECT quote(value) FROM prefs WHERE key = 'Coin'");

    ASSERT_TRUE(Prefs::OpenFile(File().string()));
    const std::string kind = c.kind;
    // Reads with the getter of the row's own kind. Any other getter would return its default
    // simply because the kinds differ and prove nothing about parsing.
    if (kind == "int") {
        EXPECT_EQ(Prefs::GetInt("Coin", 11), 11);
    } else if (kind == "float") {
        EXPECT_EQ(Prefs::GetFloat("Coin", 11.0f), 11.0f);
    } else {
        EXPECT_EQ(Prefs::GetString("Coin", "eleven"), "eleven");
    }
    EXPECT_THAT(AllLog(), HasSubstr("key \"Coin\""));
    EXPECT_THAT(AllLog(), HasSubstr(std::string("malformed ") + c.kind));
    // Closes the file first, so the comparison also covers anything that closing the store might
    // write.
    Prefs::UseMemory();
    EXPECT_EQ(RawQuery(File(), "SELECT quote(value) FROM prefs WHERE key = 'Coin'"), before);
}

// The numbers sit just past the limits. 4294967296 is 2 to the power 32, too large for an int and
// one more than 32 bits of a float can hold, and -1 is just below the lowest bit pattern. The
// others have the wrong storage type for their kind.
INSTANTIATE_TEST_SUITE_P(Values, PrefsMalformedTest,
                         ::testing::Values(MalformedCase{"IntAsText", "int", "'twelve'"},
                                           MalformedCase{"IntOutOfRange", "int", "4294967296"},
                                           MalformedCase{"IntAsReal", "int", "1.5"},
                                           MalformedCase{"FloatNegativeBits", "float", "-1"},
                                           MalformedCase{"FloatTooManyBits", "float", "4294967296"},
                                           MalformedCase{"FloatAsReal", "float", "0.5"},
                                           MalformedCase{"TextAsBlob", "text", "x'00ff'"}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// ---------------------------------------------------------------------------------------------
// Broken files are moved aside, byte for byte, and the game starts on a fresh store.

struct BrokenCase {
    const char* name;
    // Makes the broken file (and possibly companions) at `path`.
    void (*make)(const fs::path& path);
};

void MakeGarbage(const fs::path& path) {
    WriteBytes(path, Garbage(8192));
    // A journal beside the file lets the test check that companions move together with it.
    WriteBytes(path.string() + "-wal", Garbage(100));
}

void MakeDamagedPages(const fs::path& path) {
    {
        // Leaving this scope closes the only connection, at which point SQLite folds the
        // write-ahead log into the main file. Reading the bytes earlier could miss most of the
        // rows.
        auto opened = SqlitePrefsStore::Open(path.string());
        ASSERT_TRUE(opened.store);
        for (int i = 0; i < 200; ++i) opened.store->SetString("key" + std::to_string(i), "value");
    }
    std::string bytes = ReadBytes(path);
    // Makes sure that there are pages beyond the first to damage: the size must exceed 12288
    // bytes.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Everything after the schema page: the table's pages become nonsense.
    std::fill(bytes.begin() + 4096, bytes.end(), '\xA5');
    WriteBytes(path, bytes);
}

void MakeForeignTable(const fs::path& path) {
    ASSERT_EQ(RawQuery(path, "SELECT 1"), "1");  // creates the file
    // A valid SQLite database whose prefs table has other columns. It opens without error, so only
    // a look at the table's layout can tell that it is not ours.
    ASSERT_EQ(RawQuery(path, "CREATE TABLE prefs(name TEXT, score INTEGER)"), "");
    ASSERT_EQ(RawQuery(path, "INSERT INTO prefs VALUES('best', 10)"), "");
}

class PrefsBrokenFileTest : public PrefsFolder, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(PrefsBrokenFileTest, IsMovedAsideAndAFreshStoreIsMade) {
    GetParam().make(File());
    // Taken before the facade touches anything, because the moved file must match it byte for
    // byte.
    const std::string bytes = ReadBytes(File());
    const bool hadWal = fs::exists(File("prefs.db-wal"));
    const std::string walBytes = hadWal ? ReadBytes(File("prefs.db-wal")) : "";

    ASSERT_TRUE(Prefs::OpenFile(File().string()));
    // MakeDamagedPages wrote "key1", so finding it would mean that old content leaked into the
    // fresh store.
    EXPECT_FALSE(Prefs::HasKey("key1"));
    Prefs::SetInt("Energy", 60);
    Prefs::UseMemory();
    // Opening again shows that the fresh store is a proper file that is accepted the next time and
    // not moved aside as well.
    ASSERT_TRUE(Prefs::OpenFile(File().string()));
    EXPECT_EQ(Prefs::GetInt("Energy"), 60);

    // The file, plus whatever journal files it had or SQLite made while looking at it.
    std::vector<std::string> moved = Names("prefs.db.broken-");
    ASSERT_FALSE(moved.empty()) << AllLog();
    // The shortest name sorts first, so this is the database itself and later entries can only be
    // its companions. The pattern leaves date and time open because the clock decides them.
    EXPECT_THAT(moved[0], ::testing::MatchesRegex(R"(prefs\.db\.broken-[0-9]{8}-[0-9]{6})"));
    EXPECT_EQ(ReadBytes(File(moved[0])), bytes);
    for (std::size_t i = 1; i < moved.size(); ++i) {
        // Companions take the new base name plus their old suffix, which keeps them paired with
        // the moved database.
        EXPECT_THAT(moved[i], ::testing::AnyOf(moved[0] + "-wal", moved[0] + "-shm"));
    }
    if (hadWal) {
        EXPECT_EQ(ReadBytes(File(moved[0] + "-wal")), walBytes);
    }
    EXPECT_THAT(AllLog(), HasSubstr(File().string() + " is unusable"));
    EXPECT_THAT(AllLog(), HasSubstr(moved[0]));
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsBrokenFileTest,
                         ::testing::Values(BrokenCase{"Garbage", MakeGarbage},
                                           BrokenCase{"DamagedPages", MakeDamagedPages},
                                           BrokenCase{"ForeignTable", MakeForeignTable}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PrefsTest, MoveAsideNeverReusesAName) {
    // A fixed time gives every round the same base name, which forces the collisions. Its text
    // depends on the time zone, so the first name is matched by pattern and the later ones are
    // built from it.
    const std::time_t when = 1700000000;
    std::vector<std::string> names;
    for (int round = 0; round < 3; ++round) {
        WriteBytes(File(), "round " + std::to_string(round));
        std::string movedTo;
        ASSERT_TRUE(SqlitePrefsStore::MoveAside(File().string(), when, movedTo));
        names.push_back(fs::path(movedTo).filename().string());
    }
    ASSERT_THAT(names[0], ::testing::MatchesRegex(R"(prefs\.db\.broken-[0-9]{8}-[0-9]{6})"));
    EXPECT_EQ(names[1], names[0] + "-1");
    EXPECT_EQ(names[2], names[0] + "-2");
    for (int round = 0; round < 3; ++round) {
        // Each earlier file still holds its own round's text, so no move overwrote another.
        EXPECT_EQ(ReadBytes(File(names[round])), "round " + std::to_string(round));
    }

    // A name whose companion is taken is skipped too, so no companion is ever overwritten.
    WriteBytes(File(names[0] + "-3-shm"), "someone else's");
    WriteBytes(File(), "round 3");
    WriteBytes(File("prefs.db-shm"), "shm 3");
    std::string movedTo;
    ASSERT_TRUE(SqlitePrefsStore::MoveAside(File().string(), when, movedTo));
    // The name ending in -3 is itself free, but its -shm is taken, so the whole candidate is
    // passed over. Moving there would have overwritten a file that belongs to something else.
    EXPECT_EQ(fs::path(movedTo).filename().string(), names[0] + "-4");
    EXPECT_EQ(ReadBytes(File(names[0] + "-3-shm")), "someone else's");
    EXPECT_EQ(ReadBytes(File(names[0] + "-4-shm")), "shm 3");
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PrefsTest, AFileLockedByAnotherProgramIsLeftAlone) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // The new database uses SQLite's default rollback journal, where an exclusive transaction
    // shuts out readers as well as writers. The store therefore cannot even look at the file.
    ASSERT_EQ(
        sqlite3_exec(other, "CREATE TABLE t(x); BEGIN EXCLUSIVE; INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    const std::string bytes = ReadBytes(File());

    auto opened = SqlitePrefsStore::Open(File().string(), 20);
    // A locked file may be perfectly sound, so it gets a status of its own and must not be treated
    // as broken.
    EXPECT_EQ(opened.status, SqlitePrefsStore::OpenStatus::Unavailable) << opened.error;
    // Returns null instead of replacing the file. Moving it away here would take a live database
    // from the program that is using it.
    EXPECT_EQ(SqlitePrefsStore::OpenOrReplace(File().string(), 20), nullptr);

    EXPECT_EQ(Names("prefs.db.broken"), std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(File()), bytes);
    EXPECT_THAT(AllLog(), HasSubstr("left as it is"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST_F(PrefsTest, AWriteThatCannotHappenReportsFalse) {
    auto opened = SqlitePrefsStore::Open(File().string(), 20);
    ASSERT_EQ(opened.status, SqlitePrefsStore::OpenStatus::Ok) << opened.error;
    PrefsStore& store = *opened.store;
    ASSERT_TRUE(store.SetInt("Energy", 1));

    // Another program holds the write lock: every write fails, and says so.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // Takes the write lock at once, without waiting for a first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store.SetInt("Energy", 2));
    EXPECT_FALSE(store.SetFloat("Coin", 2.0f));
    EXPECT_FALSE(store.SetString("LastTimeChangeEnergy.bad", "x"));
    EXPECT_FALSE(store.DeleteKey("Energy"));
    EXPECT_FALSE(store.DeleteAll());
    EXPECT_THAT(AllLog(), HasSubstr("cannot write key \"Energy\""));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The same store object writes again once the lock is gone, so a failed write leaves it usable
    // without reopening.
    EXPECT_TRUE(store.SetInt("Energy", 3));
    int energy = 0;
    EXPECT_TRUE(store.GetInt("Energy", energy));
    EXPECT_EQ(energy, 3);
    // A refused write is dropped and not queued: it must not turn up after the lock is released.
    EXPECT_FALSE(store.HasKey("LastTimeChangeEnergy.bad"));
}

// ---------------------------------------------------------------------------------------------
// A save this user may not read or write is the player's file all the same: it is left where it
// is, the game says why and plays on in memory.

// Runs `body` in a child process as a user without special rights (root ignores file modes) and
// returns its exit status; 77 when the child could not give up its rights.
int RunUnprivileged(int (*body)(const std::string& path, const std::string& log), const std::string& path,
                    const std::string& log) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    // The child leaves through _exit on every path. A normal return would go on running the test
    // program in a second process, whose TearDown would delete the folder the parent is still
    // using.
    if (child == 0) {
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // The order matters: groups first, then the group id, and the user id last, since
            // without root the process may no longer change its groups. Setting the real,
            // effective and saved ids together leaves no way back.
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                ::setresuid(kNobody, kNobody, kNobody) != 0)
                ::_exit(77);
        }
        ::_exit(body(path, log));
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    // A child ended by a signal gives 128 plus the signal number, so 139 for signal 11. This keeps
    // a crash apart from the small codes that the body returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct DeniedCase {
    const char* name;
    fs::perms file;
    fs::perms folder;
};

class PrefsDeniedTest : public PrefsFolder, public ::testing::WithParamInterface<DeniedCase> {};

// In the unprivileged child: what the game does at start with the save at `path`.
int OpenDeniedSave(const std::string& path, const std::string& logPath) {
    // Failed assertions in the child would not reach the parent's test, so each check returns its
    // own code from 10 to 15, and 0 means that all of them held.
    std::vector<std::string> lines;
    Log::SetSink(
        [](std::string_view line, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(line); },
        &lines);
    std::string notice;
    if (Prefs::OpenFile(path, &notice)) return 10;  // it opened: the case does not hold
    if (notice.find("permission denied") == std::string::npos || notice.find(path) == std::string::npos) return 11;
    if (notice.find("nothing of this session will be saved") == std::string::npos) return 12;
    // The game plays on in memory.
    if (Prefs::GetInt("Energy", -1) != -1 || !Prefs::SetInt("Energy", 7) || Prefs::GetInt("Energy") != 7) return 13;
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    // Written before the last two checks, so the parent can show the log when one of them fails.
    // The temporary stream closes at the end of the statement, which matters because _exit does
    // not flush streams.
    std::ofstream(logPath) << all;
    if (all.find("may not read or write " + path) == std::string::npos) return 14;
    if (all.find("left as it is") == std::string::npos) return 15;
    return 0;
}

TEST_P(PrefsDeniedTest, IsLeftInPlaceAndTheGamePlaysOnInMemory) {
    {
        auto opened = SqlitePrefsStore::Open(File().string());
        ASSERT_TRUE(opened.store) << opened.error;
        ASSERT_TRUE(opened.store->SetInt("Energy", 42));
    }
    const std::string bytes = ReadBytes(File());
    const auto before = Names();
    // Lies outside the test's folder, because the child may be unable to write there and an extra
    // file would upset the comparison of names.
    const fs::path logCopy = fs::temp_directory_path() / ("fw-denied-log-" + std::to_string(::getpid()));
    fs::permissions(File(), GetParam().file);
    // mkdtemp gives the owner alone access, so each case widens the folder enough for another user
    // to reach the file.
    fs::permissions(dir_, GetParam().folder);
    const int status = RunUnprivileged(OpenDeniedSave, File().string(), logCopy.string());
    // Rights are restored before any check can end the test, because the reads below and the
    // removal in TearDown need them.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream logIn(logCopy);
    const std::string childLog{std::istreambuf_iterator<char>(logIn), {}};
    // Removed before the possible skip, since TearDown clears only the test's own folder.
    fs::remove(logCopy);
    if (status == 77) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(status, 0) << childLog;

    // An unchanged list rules out a file moved aside as well as journal files created by the
    // attempt.
    EXPECT_EQ(Names(), before) << "nothing moved aside, nothing made";
    EXPECT_EQ(ReadBytes(File()), bytes);
    auto reopened = SqlitePrefsStore::Open(File().string());
    ASSERT_TRUE(reopened.store) << reopened.error;
    int energy = 0;
    EXPECT_TRUE(reopened.store->GetInt("Energy", energy));
    EXPECT_EQ(energy, 42);
}

constexpr fs::perms kAll = fs::perms::all;
constexpr fs::perms kReadWrite = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
constexpr fs::perms kRead = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// The execute bit on a folder allows entering it. Without it the file could not be reached at all,
// and the case would test something else.
constexpr fs::perms kReadEnter = kRead | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// The first two cases leave the folder writable, so the file could be moved aside and the test
// shows that it is not. In the last one the file is writable, but SQLite cannot create journal
// files beside it.
INSTANTIATE_TEST_SUITE_P(Modes, PrefsDeniedTest,
                         ::testing::Values(DeniedCase{"UnreadableFile", fs::perms::none, kAll},
                                           DeniedCase{"ReadOnlyFile", kRead, kAll},
                                           DeniedCase{"ReadOnlyFolder", kReadWrite, kReadEnter}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PrefsTest, NoFileStoreMeansTheMemoryStore) {
    // The missing folder is not created. OpenFile reports false, yet the facade still has a store,
    // so the calls below work.
    EXPECT_FALSE(Prefs::OpenFile((dir_ / "missing folder" / "prefs.db").string()));
    Prefs::SetInt("Energy", 5);
    EXPECT_EQ(Prefs::GetInt("Energy"), 5);
    EXPECT_THAT(AllLog(), HasSubstr("kept in memory"));
}

// ---------------------------------------------------------------------------------------------
// A process killed in the middle of writing leaves a sound database holding only values it wrote.

// Writes the counter and its two companions, in that order, until killed. Never returns.
[[noreturn]] void WriteUntilKilled(const std::string& path, int reportAfter, int reportFd) {
    auto opened = SqlitePrefsStore::Open(path);
    if (!opened.store) ::_exit(2);
    int counter = 0;
    // Continues from the last round's value. On the first run the key is missing and the counter
    // stays 0.
    opened.store->GetInt("counter", counter);
    // The limit makes the child end by itself, with its own exit code, should nobody kill it.
    for (int i = 1; i < 10'000'000; ++i) {
        ++counter;
        opened.store->SetInt("counter", counter);
        opened.store->SetString("counterText", std::to_string(counter));
        opened.store->SetFloat("counterHalf", static_cast<float>(counter) * 0.5f);
        // Sends one byte after a fixed number of complete steps and keeps writing, so the kill
        // arrives at an arbitrary point between or inside later writes.
        if (i == reportAfter && ::write(reportFd, "x", 1) != 1) ::_exit(3);
    }
    ::_exit(4);
}

TEST_F(PrefsTest, KilledWriterLeavesConsistentValues) {
    constexpr int kReportAfter = 150;
    int previous = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            // The rounds report after 150, 187, 224 and 261 steps, which varies the state of the
            // file at the kill.
            WriteUntilKilled(File().string(), kReportAfter + round * 37, fds[1]);
        }
        ::close(fds[1]);
        char byte = 0;
        // Blocks until the writer reports. The parent has closed its own write end, so if the
        // child dies early the read returns 0 instead of hanging.
        ASSERT_EQ(::read(fds[0], &byte, 1), 1) << "the writer stopped early";
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so its locks are released before the file is
        // examined.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(fds[0]);
        // Confirms that the signal ended it. An ordinary exit would mean that the writer had
        // stopped by itself and the round had tested nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        EXPECT_EQ(RawQuery(File(), "PRAGMA integrity_check"), "ok");
        auto opened = SqlitePrefsStore::Open(File().string());
        ASSERT_EQ(opened.status, SqlitePrefsStore::OpenStatus::Ok) << opened.error;
        int counter = -1;
        std::string text;
        float half = -1.0f;
        ASSERT_TRUE(opened.store->GetInt("counter", counter));
        ASSERT_TRUE(opened.store->GetString("counterText", text));
        ASSERT_TRUE(opened.store->GetFloat("counterHalf", half));
        const int textValue = std::atoi(text.c_str());
        const int halfValue = static_cast<int>(half * 2.0f);
        // Converting back and comparing catches a torn text such as digits followed by rubbish,
        // which atoi alone would accept.
        EXPECT_EQ(text, std::to_string(textValue));
        // Doubling must give a whole number, as the writer stored half of an int.
        EXPECT_EQ(half * 2.0f, static_cast<float>(halfValue));
        // Written in the order counter, text, half: each lags the one before by at most one step.
        EXPECT_GE(counter, previous + kReportAfter + round * 37);
        // Killed after counter 151 but before its text, the file holds 151, "150" and 75.0, which
        // doubles to 150.
        EXPECT_TRUE(counter == textValue || counter == textValue + 1) << counter << " " << text;
        EXPECT_TRUE(textValue == halfValue || textValue == halfValue + 1) << text << " " << half;
        // The total lag is also at most one, because a new counter is written only after the
        // previous half. The two checks above would each accept 152, 151 and 150, and this one
        // refuses it.
        EXPECT_LE(counter - halfValue, 1);
        previous = counter;
    }
}

}  // namespace
}  // namespace fw::engine
