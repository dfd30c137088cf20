// The save as a file the player owns: export, import, and every way an import can be refused.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "data/content_loader.h"
#include "data/game_settings.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "data/save_file.h"
#include "data/save_schema.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_prefs_store.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using engine::PrefsEntry;
using engine::PrefsValue;
using ::testing::HasSubstr;

// Ranks cycle through 1 to 5 with the id: id 0 has rank 1, id 4 has rank 5, and id 5 starts again
// at 1. T needs only a default constructor and assignable ID and Rank members.
template <typename T>
T Item(int id) {
    T t;
    t.ID = id;
    t.Rank = 1 + id % 5;
    return t;
}

// Bows, outfits and jewels 0 to 9.
ItemCatalogue SmallCatalogue() {
    // The same ten ids go into each list, so an id alone does not tell a bow from an outfit or a
    // jewel. Id 44, which one of the tampered files asks for, is in none of them.
    ItemCatalogue c;
    for (int id = 0; id < 10; ++id) {
        c.bowStorage.push_back(Item<BowItem>(id));
        c.stickStorageBlue.push_back(Item<OutfitItem>(id));
        c.stickStorageRed.push_back(Item<OutfitItem>(id));
        c.jewelStorage.push_back(Item<Jewel>(id));
    }
    return c;
}

// A save in the middle of a game: every kind of key, values at the edges of what they hold.
void FillSave() {
    using P = PlayerData;
    // Above 2^24 (16,777,216) a float can no longer hold every whole number, only the even ones up
    // to 2^25. This amount is even, so it is stored exactly while still lying past that edge.
    P::SetCoin(20'000'000);
    P::SetDiamond(37);
    // Energy sits exactly on its maximum, so the tampered value 81 is over by one.
    Prefs::SetInt("MaxEnergy", 80);
    Prefs::SetInt("Energy", 80);
    // This number is too large for a 32-bit int, so the key holds it as text.
    Prefs::SetString("LastTimeChangeEnergy", "63870000000");
    P::SetManaPotion(3);
    P::SetUnlockedCampaign("0:3-1:2-100:0");
    P::SetLastPlayedCampaign(100);
    P::SetLevelSurvival(12);
    P::SetDailyReward("2025:3:7:4");
    P::SetSound(0);
    P::SetMusic(1);
    P::SetBlood(1);
    P::SetWinCount(2);
    P::SetIsBuyStarterPack(1);
    P::SetShowIAPPackage(-5);  // the remote configuration's word, kept as sent
    P::SetPlayerTotalKills(123456);
    P::SetNumVideoCoinLeft(4);
    // Each entry is unique id, kind, catalogue id and level, joined by colons. Kind 0 is a bow, 1
    // an outfit and 2 a jewel, so "3:0:4:12" is bow 4 at level 12, owned under id 3. The last
    // entry is at level 500, the highest that is accepted.
    Prefs::SetString(std::string(InventorySystem::Key), "5-0:0:0:0-1:1:0:0-2:2:0:0-3:0:4:12-4:1:3:500");
    // The three equipped ids must point at entries of the matching kind above: 3 is a bow, 4 an
    // outfit and 2 a jewel. Change the inventory text and these must follow, or the save no longer
    // imports.
    P::SetUsingBowUniqueID(3);
    P::SetUsingOutfitUniqueID(4);
    P::SetUsingJewelUniqueID(2);
    Prefs::SetString("TodayTryData", "2025:3:7:2:3:4:1");
    Prefs::SetInt("CanShowAd", 0);
    // 0.1 has no exact binary form, so it comes back unchanged only if the export writes enough
    // digits.
    Prefs::SetFloat("TimeShowAds", 0.1f);
    // Negative zero compares equal to zero. Its sign is lost without notice unless the bits
    // themselves are compared.
    Prefs::SetFloat("TimeShowAOA", -0.0f);
    GameSettings::SetMusicVolume(35);
    GameSettings::SetEffectsVolume(1);
    GameSettings::SetLeftHanded(true);
    GameSettings::SetColourBlindCues(true);
    GameSettings::SetTextSize(150);
    GameSettings::SetScreenShake(false);
    GameSettings::SetReducedFlashes(true);
    GameSettings::SetAimAssist(true);
    GameSettings::RecordMatchResult(false);
}

// Each test gets its own temporary directory with a preferences database in it. Exports, tampered
// files and the copies an import makes land in the same directory, so nothing carries over from
// one test to the next.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // pattern holds the real directory name afterwards.
        std::string pattern = (fs::temp_directory_path() / "fw-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::Log::SetEcho(false);
        // dir_ must be set before this line, because Path joins the name onto it.
        ASSERT_TRUE(Prefs::OpenFile(Path("prefs.db")));
        catalogue_ = SmallCatalogue();
    }
    void TearDown() override {
        // Prefs is moved off the database file before the directory holding that file is deleted.
        // Prefs is global, so this also keeps later tests from using a path that is gone.
        Prefs::UseMemory();
        engine::Log::SetEcho(true);
        std::error_code ec;
        // The overload with an error code does not throw for a file system error, so a failed
        // clean-up does not fail the test.
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // A snapshot of every stored key, whether it belongs to the save or not. Tests compare two
    // snapshots with ==, which goes entry by entry, so order, kind and value all count.
    static std::vector<PrefsEntry> All() {
        std::vector<PrefsEntry> out;
        EXPECT_TRUE(Prefs::ReadAll(out));
        return out;
    }
    // Keeps just the entries the schema knows, which are the ones an export writes and an import
    // may replace.
    static std::vector<PrefsEntry> SaveKeysOnly() {
        std::vector<PrefsEntry> out = All();
        std::erase_if(out, [](const PrefsEntry& e) { return SaveSchema::Find(e.key) == nullptr; });
        return out;
    }
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before an import reads it. An existing file is overwritten, which lets one name serve for
    // many cuts.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Only the file name is searched, not the full path, so the directory's own name cannot cause
    // a match.
    std::vector<std::string> Copies() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find("before-import") != std::string::npos)
                names.push_back(e.path().string());
        return names;
    }

    fs::path dir_;
    ItemCatalogue catalogue_;
};

TEST_F(SaveFileTest, AnExportThenAnImportGivesBackTheSameKeysKindsAndValues) {
    FillSave();
    // This name begins like a real key but is not in the schema, so it shows that keys are matched
    // whole and not by prefix.
    Prefs::SetString("UnlockedCampaign.bad", "a copy the loader kept");
    Prefs::SetInt("SomeoneElsesKey", 9);
    const std::vector<PrefsEntry> saved = SaveKeysOnly();
    // A lower bound on the sample: without it, a filter that dropped nearly everything would still
    // let the comparisons below pass.
    ASSERT_GE(saved.size(), 35u);

    const SaveFile::Report out = SaveFile::Export(Path("save.json"), &catalogue_);
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(out.keys, saved.size());
    EXPECT_TRUE(out.leftOut.empty());

    // Play on: spend, lose items, change settings, drop keys, add ones the export did not have.
    PlayerData::SetCoin(5);
    Prefs::SetString(std::string(InventorySystem::Key), "3-0:0:0:0-1:1:0:0-2:2:0:0");
    GameSettings::SetTextSize(100);
    Prefs::DeleteKey("TodayTryData");
    Prefs::SetInt("Language", 0);
    Prefs::SetFloat("Mediation_TimeShowAds", 12.0f);

    const SaveFile::Report in = SaveFile::Import(Path("save.json"), &catalogue_);
    ASSERT_TRUE(in.ok) << in.error;
    EXPECT_EQ(in.keys, saved.size());
    // The import replaces the save and does not merge into it. TodayTryData, deleted since the
    // export, must be back, and a save key first written after the export must be gone again.
    EXPECT_EQ(SaveKeysOnly(), saved);
    // Keys outside the save are not the import's business.
    EXPECT_EQ(Prefs::GetString("UnlockedCampaign.bad"), "a copy the loader kept");
    EXPECT_EQ(Prefs::GetInt("SomeoneElsesKey"), 9);
    // Floats come back bit for bit.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Prefs::GetFloat("TimeShowAOA", 1.0f)), 0x80000000u);
    EXPECT_EQ(Prefs::GetFloat("TimeShowAds"), 0.1f);
}

TEST_F(SaveFileTest, TheImportKeepsACopyOfTheSaveItReplaces) {
    FillSave();
    ASSERT_TRUE(SaveFile::Export(Path("save.json"), &catalogue_).ok);
    PlayerData::SetCoin(777);
    // Taken after the coins change, so the copy has to hold 777 and not the 20,000,000 in the
    // exported file.
    const std::vector<PrefsEntry> before = All();

    const SaveFile::Report in = SaveFile::Import(Path("save.json"), &catalogue_);
    ASSERT_TRUE(in.ok) << in.error;
    // There must be exactly one copy, and it must be the one whose path the report gives.
    ASSERT_EQ(Copies(), std::vector<std::string>{in.backup});
    // The copy is itself a preferences database, so it is opened as a separate store while Prefs
    // stays on the live one.
    auto copy = engine::SqlitePrefsStore::Open(in.backup);
    ASSERT_EQ(copy.status, engine::SqlitePrefsStore::OpenStatus::Ok) << copy.error;
    std::vector<PrefsEntry> copied;
    ASSERT_TRUE(copy.store->ReadAll(copied));
    EXPECT_EQ(copied, before);
}

TEST_F(SaveFileTest, AnExportLeavesOutWhatTheGameCannotUseAndSaysSo) {
    // Coin has the right kind but a fraction, while Diamond on the next line has a usable value of
    // the wrong kind. Each is refused for a different reason.
    Prefs::SetFloat("Coin", 1.5f);
    Prefs::SetInt("Diamond", 4);  // another kind than the game reads
    // Blood accepts 2, unlike a switch such as Sound, which must be 0 or 1.
    Prefs::SetInt("Blood", 2);
    std::vector<std::string> leftOut;
    const std::string text = SaveFile::ToJson(&catalogue_, &leftOut);
    EXPECT_THAT(text, HasSubstr("\"Blood\": {\"int\":2}"));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("Coin")));
    // This has to be fatal, because the next two lines index into the list.
    ASSERT_EQ(leftOut.size(), 2u);
    EXPECT_THAT(leftOut[0], HasSubstr("Coin: expected a whole amount"));
    EXPECT_THAT(leftOut[1], HasSubstr("Diamond: expected a float"));
}

struct Tamper {
    const char* what;
    const char* from;  // replaced, once, in the exported text
    const char* to;
    // Compared for equality with the report's faultKey, while says only has to appear somewhere in
    // the error text.
    const char* faultKey;
    const char* says;
};

// Each row makes one small edit to the text FillSave exports, so from must match that text
// exactly. 4294967296 is 2^32, which would turn into a valid 0 if it were cut to 32 bits. For "an
// id used twice", the leading dash ties the match to the start of an entry, and the edit leaves
// two entries with id 3.
const Tamper kTampers[] = {
    {"a fractional amount", "\"Coin\": {\"float\":20000000.0}", "\"Coin\": {\"float\":1.5}", "Coin", "whole amount"},
    {"another kind", "\"Diamond\": {\"float\":37.0}", "\"Diamond\": {\"int\":37}", "Diamond", "expected a float"},
    {"energy above its maximum", "\"Energy\": {\"int\":80}", "\"Energy\": {\"int\":81}", "Energy", "maximum energy 80"},
    {"a switch that is not one", "\"Sound\": {\"int\":0}", "\"Sound\": {\"int\":7}", "Sound", "0 or 1"},
    {"a level out of the catalogue", "3:0:4:12", "3:0:44:12", "MyItemInventory", "not in the catalogue"},
    {"an item level too high", "4:1:3:500", "4:1:3:501", "MyItemInventory", "above 500"},
    {"an id used twice", "-4:1:3:500", "-3:1:3:500", "MyItemInventory", "listed twice"},
    {"an outfit equipped that is a bow", "\"UsingOutfitID\": {\"int\":4}", "\"UsingOutfitID\": {\"int\":3}",
     "UsingOutfitID", "not an owned outfit"},
    {"a day that does not exist", "2025:3:7:4", "2025:2:30:4", "DailyReward", "of a real date"},
    {"a text size not offered", "\"Settings.TextSize\": {\"int\":150}", "\"Settings.TextSize\": {\"int\":140}",
     "Settings.TextSize", "100, 125 or 150"},
    {"a key the game does not know", "\"values\": {", "\"values\": {\n    \"GodMode\": {\"int\":1},", "GodMode",
     "not a key"},
    {"a key twice", "\"values\": {", "\"values\": {\n    \"Coin\": {\"float\":99999.0},", "Coin", "twice"},
    {"a number beyond the int range", "\"PlayCount\": {\"int\":0}", "\"PlayCount\": {\"int\":4294967296}", "PlayCount",
     "int range"},
    {"a value with no kind", "\"Blood\": {\"int\":1}", "\"Blood\": 1", "Blood", "expected {\"int\": value}"},
    {"another game's file", "fletchwar-save", "other-save", "format", "not a save of this game"},
};

class SaveFileTamperTest : public SaveFileTest, public ::testing::WithParamInterface<Tamper> {};

TEST_P(SaveFileTamperTest, ChangesNothingAndNamesTheKey) {
    const Tamper& t = GetParam();
    FillSave();
    // FillSave does not set this key, and the row about the int range needs it in the exported
    // text.
    Prefs::SetInt("PlayCount", 0);
    const std::string text = SaveFile::ToJson(&catalogue_);
    const auto at = text.find(t.from);
    // If the export's layout changes, the row fails here and prints the text. Otherwise replace
    // would throw on npos.
    ASSERT_NE(at, std::string::npos) << t.from << " is not in\n" << text;
    std::string tampered = text;
    tampered.replace(at, std::string(t.from).size(), t.to);
    Write(Path("tampered.json"), tampered);
    // The file still says 20,000,000 coins, so an import that wrote even part of its values before
    // refusing would show up against 42.
    PlayerData::SetCoin(42);  // the save as it is now, which must stay
    const std::vector<PrefsEntry> before = All();

    const SaveFile::Report r = SaveFile::Import(Path("tampered.json"), &catalogue_);
    EXPECT_FALSE(r.ok) << t.what;
    EXPECT_EQ(r.faultKey, t.faultKey) << t.what << ": " << r.error;
    EXPECT_THAT(r.error, HasSubstr(t.says)) << t.what;
    EXPECT_EQ(All(), before) << t.what;
    EXPECT_TRUE(Copies().empty()) << "a refused file makes no copy: " << t.what;
}

// Each row becomes a separate test named by its index, so a new row needs no other code, though
// inserting one in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Files, SaveFileTamperTest, ::testing::ValuesIn(kTampers));

TEST_F(SaveFileTest, ATruncatedFileChangesNothingAndNamesWhereItStops) {
    FillSave();
    const std::string text = SaveFile::ToJson(&catalogue_);
    const std::vector<PrefsEntry> before = All();
    // Cut anywhere inside the values: at every tenth byte, and right inside the inventory's text.
    std::vector<std::size_t> cuts;
    // n starts at 0, an empty file, and never goes above size - 2, so at least two bytes are
    // missing from each cut.
    for (std::size_t n = 0; n < text.size() - 1; n += 10) cuts.push_back(n);
    const std::size_t inventory = text.find("5-0:0:0:0");
    ASSERT_NE(inventory, std::string::npos);
    // Four characters in, the text ends after "5-0:", in the middle of the first entry and of the
    // quoted string.
    cuts.push_back(inventory + 4);
    for (const std::size_t n : cuts) {
        Write(Path("cut.json"), text.substr(0, n));
        const SaveFile::Report r = SaveFile::Import(Path("cut.json"), &catalogue_);
        ASSERT_FALSE(r.ok) << "cut at " << n;
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(All(), before) << "cut at " << n;
    }
    // The loop only asks for some error. This repeats the inventory cut to check which key is
    // named.
    Write(Path("cut.json"), text.substr(0, inventory + 4));
    const SaveFile::Report r = SaveFile::Import(Path("cut.json"), &catalogue_);
    EXPECT_EQ(r.faultKey, "MyItemInventory") << r.error;
    EXPECT_TRUE(Copies().empty());
}

TEST_F(SaveFileTest, AFileOfANewerFormatVersionIsRefused) {
    FillSave();
    const std::vector<PrefsEntry> before = All();
    std::string text = SaveFile::ToJson(&catalogue_);
    const std::string version = "\"version\": 1,";
    // The new text has the same length and only the number differs, so nothing but the version can
    // be the reason for the refusal.
    text.replace(text.find(version), version.size(), "\"version\": 2,");
    Write(Path("newer.json"), text);
    const SaveFile::Report r = SaveFile::Import(Path("newer.json"), &catalogue_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.faultKey, "version");
    EXPECT_THAT(r.error, HasSubstr("newer version of the game (format 2)"));
    EXPECT_EQ(All(), before);
}

TEST_F(SaveFileTest, AKeyLeftOutOfTheFileReadsAsTheDefaultAfterwards) {
    // The filled save differs from each default checked below: sound 0 against 1, energy 80
    // against 60, text size 150 against 100, aim assist on against off. A merging import would
    // leave the old values and fail.
    FillSave();
    // The amount is written as 250 with no decimal point and must still be taken as a float.
    Write(Path("small.json"),
          R"({"format": "fletchwar-save", "version": 1, "values": {"Coin": {"float": 250}}})");
    const SaveFile::Report r = SaveFile::Import(Path("small.json"), &catalogue_);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(PlayerData::Coin(), 250);
    EXPECT_EQ(PlayerData::Sound(), 1);
    EXPECT_EQ(PlayerData::Energy(), 60);
    EXPECT_EQ(GameSettings::TextSize(), 100);
    EXPECT_FALSE(GameSettings::AimAssist());
}

}  // namespace
}  // namespace fw
