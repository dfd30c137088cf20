/*
 * Holds the loaded catalogue and level map and sits between them and the saved profile: it starts
 * scenes, charges energy, draws items by rank and keeps the daily trial. Startup has a fixed
 * order, because the trial draw reads lists that the content load fills. One instance survives
 * scene changes, and a later one removes itself when it wakes. The trial lives as a single text
 * record that is parsed again on each read and rewritten whole on each change, so no parsed copy
 * can go stale.
 */
#include "data/game_data.h"

#include <cmath>

#include "data/content_loader.h"
#include "data/daily_mission_controller.h"
#include "data/inventory_system.h"
#include "data/item_level.h"
#include "data/player_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"

namespace fw {

using engine::Log;
using engine::Prefs;
using engine::Random;

namespace {

// The fields in order: year, month, day, try count, outfit ID, bow ID, claim. The getters and both
// writers depend on these positions.
constexpr int kTryFields = 7;

// Splits a trial record at ':'; fields that do not read are nullopt. `wellFormed` tells whether
// the text held exactly seven integers.
std::array<std::optional<std::int32_t>, kTryFields> ParseTryData(std::string_view text, bool& wellFormed) {
    std::array<std::optional<std::int32_t>, kTryFields> fields{};
    int count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        const std::string_view part =
            text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        // Fields past the seventh are counted but not stored, so a longer text keeps its first
        // seven values and still fails the count test below.
        if (count < kTryFields) fields[count] = GameUtils::ParseInt32(part);
        ++count;
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    wellFormed = count == kTryFields;
    for (const auto& f : fields) wellFormed = wellFormed && f.has_value();
    return fields;
}

// Reads one field by position; a missing or unreadable field counts as 0, so the caller cannot
// tell it from a stored 0.
std::int32_t TryField(std::string_view text, int index) {
    bool wellFormed = false;
    return ParseTryData(text, wellFormed)[index].value_or(0);
}

// The uniform draw shared by the six pickers: every template that passes counts once per listing.
template <typename T, typename Pass>
int DrawID(const std::vector<T>& storage, Pass pass, const char* what, int rank) {
    std::vector<int> ids;
    for (const T& t : storage) {
        if (t.AvailableInChest && pass(t)) ids.push_back(t.ID);
    }
    if (ids.empty()) {
        Log::Error(std::string("GameData: no ") + what + " of rank " + std::to_string(rank) + " can be drawn");
        return -1;
    }
    // The index must stay below ids.size(), so this relies on the integer Range leaving out its
    // upper end.
    return ids[static_cast<std::size_t>(Random::Range(0, static_cast<int>(ids.size())))];
}

// The first template with this ID, const or writable as the storage is.
template <typename Storage>
auto FindByID(Storage& storage, int id) -> decltype(storage.data()) {
    // The result points into the storage itself, so it must not be kept across a change that can
    // move the vector's elements.
    for (auto& t : storage) {
        if (t.ID == id) return &t;
    }
    return nullptr;
}

}  // namespace

// The first object registers as soon as it is built, so instance is usable before Awake; a later
// one leaves it alone and is dealt with in Awake.
GameData::GameData() {
    if (instance == nullptr) instance = this;
}

// The comparison keeps a duplicate's destruction from clearing the pointer to the surviving
// instance.
GameData::~GameData() {
    if (instance == this) instance = nullptr;
}

void GameData::Awake() {
    // A duplicate leaves before loading anything, so the inventory, energy and trial are set up by
    // the surviving instance alone.
    if (instance && instance != this) {
        engine::Destroy(gameObject);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject);
    // On failure the steps below are skipped: startupError holds the message and dmController
    // stays unset, which is why its users test it for null.
    if (!LoadContent(&startupError)) return;
    InventorySystem::Load();
    engine::Time::targetFrameRate = 60;
    PlayerData::CheckRestoreEnergyOffline();
    // This has to follow LoadContent, because the draw picks from the outfit and bow lists; with
    // empty lists the pickers return -1.
    CheckAndSetupNewTodayTry();
    dmController = gameObject->AddComponent<DailyMissionController>();
}

void GameData::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// --- scene flow --------------------------------------------------------------------------------

bool GameData::LoadScene(const std::string& scene) {
    if (!engine::SceneManager::Has(scene)) {
        Log::Error("GameData: the game has no scene \"" + scene + "\"");
        return false;
    }
    // When the loadScene hook is set it takes over the whole load; otherwise the scene manager
    // loads in the background, so true means requested, not finished.
    if (loadScene) {
        loadScene(scene);
    } else {
        engine::SceneManager::LoadSceneAsync(scene);
    }
    return true;
}

// Returns true only when the match was started during this call. False covers a refusal and also
// the case where the energy panel was opened and may start the match later.
bool GameData::LoadGame(int mode, int world, int level) {
    std::string scene;
    switch (mode) {
        case 0:
            scene = CampaignScene;
            break;
        case 1:
        case 3:
            scene = SurvivalScene;
            break;
        case 2:
            scene = TwoPlayersScene;
            break;
        default:
            Log::Error("GameData: LoadGame has no mode " + std::to_string(mode));
            return false;
    }
    // Checked first, so a match the game cannot show costs nothing, and a second click while
    // the first match is loading does not pay twice.
    if (engine::SceneManager::Loading()) {
        Log::Warning("GameData: a scene is already loading; mode " + std::to_string(mode) + " not started");
        return false;
    }
    if (!engine::SceneManager::Has(scene)) {
        Log::Error("GameData: mode " + std::to_string(mode) + " needs the scene \"" + scene +
                   "\", which the game does not have");
        return false;
    }
    // Modes 2 and 3 leave here and cost no energy. Modes 1 and 3 share the survival scene, so
    // IsFreeTrial is what tells them apart: 3 sets it, and start clears it for 1.
    if (mode == 2) return LoadScene(scene);
    if (mode == 3) {
        IsFreeTrial = true;
        return LoadScene(scene);
    }
    // The energy is taken only when the match really starts, so LastPlayedCampaign names a
    // level that was paid for.
    auto start = [this, mode, world, level, scene] {
        PlayerData::SetEnergy(PlayerData::Energy() - MatchEnergyCost);
        if (mode == 0) {
            PlayerData::SetLastPlayedCampaign(GameUtils::GetCampaignID(world, level));
        } else {
            IsFreeTrial = false;
        }
        LoadScene(scene);
    };
    // Energy equal to the cost is enough: with a cost of 5, 5 passes and 4 does not.
    if (PlayerData::Energy() > MatchEnergyCost - 1) {
        start();
        return true;
    }
    if (openEnergyPanel) {
        // The panel can run start after this call has returned, since start holds its own copies
        // of the mode, world, level and scene name. It also holds this object, which must still
        // exist then, and it takes the cost without comparing the energy again.
        openEnergyPanel(start);
    } else {
        Log::Warning("GameData: not enough energy to start the match (" + std::to_string(PlayerData::Energy()) +
                     " of " + std::to_string(MatchEnergyCost) + ") and no energy panel to get more");
    }
    return false;
}

void GameData::LoadMenu() {
    // Set before the load, so the flag is already true when the menu scene comes up.
    fromGameplay = true;
    LoadScene(std::string(MenuScene));
}

// Resets the saved state only; the loaded catalogue and level map stay, so the trial can be drawn
// again without another content load.
void GameData::DevReset() {
    Prefs::DeleteAll();
    Prefs::Save();
    InventorySystem::DeleteInventory();
    Log::Info("Development reset: every saved value and the inventory were deleted");
    // A fresh first run from here on: starting items, full energy, today's trial.
    InventorySystem::Load();
    PlayerData::CheckRestoreEnergyOffline();
    CheckAndSetupNewTodayTry();
    promotionShow = false;
    // Tested here so that a game without a menu scene skips the return quietly instead of logging
    // an error from LoadScene.
    if (engine::SceneManager::Has(std::string(MenuScene))) LoadMenu();
}

void GameData::Update() {
    const engine::App* app = engine::App::instance;
    // The reset needs a running app, its dev option and a fresh press of Space; holding the key
    // does not repeat it.
    if (!app || !app->Options().dev || !engine::Input::GetKeyDown(SDL_SCANCODE_SPACE)) return;
    DevReset();
}

// --- level map ---------------------------------------------------------------------------------

bool GameData::LoadGameData() {
    // Parsing fills a local list, so a level map that fails to parse leaves the current worldList
    // untouched.
    std::vector<World> worlds;
    std::string error;
    if (!ContentLoader::ParseLevelMap(LevelMap, worlds, error)) {
        Log::Error(error);
        return false;
    }
    // Replacing the list invalidates pointers handed out earlier by GetWorld and GetLevel.
    worldList = std::move(worlds);
    return true;
}

bool GameData::LoadContent(std::string* error) {
    std::string message;
    if (ContentLoader::LoadInto(*this, message)) return true;
    Log::Error(message);
    // The message is logged either way; callers that also want the text pass a string, and null is
    // accepted.
    if (error) *error = message;
    return false;
}

// The id is the world's index in the list, from 0. The pointer stays valid only while worldList is
// unchanged.
const World* GameData::GetWorld(int id) const {
    if (id < 0 || id >= GetWorldCount()) {
        Log::Error("GameData: no world " + std::to_string(id) + " in the level map");
        return nullptr;
    }
    return &worldList[static_cast<std::size_t>(id)];
}

const Level* GameData::GetLevel(int campaign) const {
    const int w = GameUtils::GetWordID(campaign);
    const int l = GameUtils::GetLevelID(campaign);
    // The order of these tests matters: a negative campaign or a world past the end stops the
    // chain before worldList is indexed to compare the level.
    if (campaign < 0 || w >= GetWorldCount() || l >= worldList[static_cast<std::size_t>(w)].LevelCount()) {
        Log::Error("GameData: no level " + std::to_string(campaign) + " in the level map");
        return nullptr;
    }
    return &worldList[static_cast<std::size_t>(w)].levelList[static_cast<std::size_t>(l)];
}

// Gives the level count of each world in list order, so worlds with 15 and 10 levels give {15,
// 10}.
std::vector<int> GameData::LevelCounts() const {
    std::vector<int> counts;
    counts.reserve(worldList.size());
    for (const World& w : worldList) counts.push_back(w.LevelCount());
    return counts;
}

// Both arguments are passed on by reference, so the result comes back in the caller's variables;
// the counts tell GameUtils where each world ends.
bool GameData::GetNextWorld(int& world, int& level) const {
    const std::vector<int> counts = LevelCounts();
    return GameUtils::GetNextWorld(world, level, counts);
}

// --- catalogue ---------------------------------------------------------------------------------

const OutfitItem* GameData::GetStickmanPrefab(int id, bool blue) const {
    return FindByID(blue ? stickStorageBlue : stickStorageRed, id);
}
// An unknown ID gives null without a log entry, unlike the world and level lookups, so callers
// test the result.
const BowItem* GameData::GetBowPrefab(int id) const { return FindByID(bowStorage, id); }
const Jewel* GameData::GetJewelPrefab(int id) const { return FindByID(jewelStorage, id); }

// Hands out the catalogue template itself: a change shows in every later lookup of this ID, but
// not in copies taken before.
OutfitItem* GameData::MutableOutfit(int id, bool blue) {
    return FindByID(blue ? stickStorageBlue : stickStorageRed, id);
}
BowItem* GameData::MutableBow(int id) { return FindByID(bowStorage, id); }
Jewel* GameData::MutableJewel(int id) { return FindByID(jewelStorage, id); }

// Takes exactly this rank from the templates open to chests; -1 means that none matched, and the
// failure is logged.
int GameData::GetRandomStickmanIDByRank(int rank, bool blue) const {
    return DrawID(
        blue ? stickStorageBlue : stickStorageRed, [rank](const OutfitItem& s) { return s.Rank == rank; },
        blue ? "blue outfit" : "red outfit", rank);
}

int GameData::GetRandomBowIDByRank(int rank) const {
    return DrawID(
        bowStorage, [rank](const BowItem& b) { return b.Rank == rank; }, "bow", rank);
}

int GameData::GetRandomJewelIDByRank(int rank) const {
    return DrawID(
        jewelStorage, [rank](const Jewel& j) { return j.Rank == rank; }, "jewel", rank);
}

// The lower bound leaves out templates of rank 0 or less, so rank 3 draws from ranks 1 to 3. The
// flag drops outfits that return damage to the attacker.
int GameData::GetRandomStickmanIDByRankEqualOrLower(int rank, bool blue, bool nodamageattacker) const {
    return DrawID(
        blue ? stickStorageBlue : stickStorageRed,
        [&](const OutfitItem& s) {
            return s.Rank >= 1 && s.Rank <= rank && !(nodamageattacker && s.CanDamageAttacker());
        },
        blue ? "blue outfit" : "red outfit", rank);
}

int GameData::GetRandomBowIDByRankEqualOrLower(int rank, bool nomultiarrow) const {
    // With nomultiarrow set, bows that have more than one arrow are left out; otherwise only rank
    // and chest availability count.
    return DrawID(
        bowStorage,
        [&](const BowItem& b) { return b.Rank >= 1 && b.Rank <= rank && !(nomultiarrow && b.numArrow > 1); }, "bow",
        rank);
}

int GameData::GetRandomJewelIDByRankEqualOrLower(int rank, bool nodamageattacker) const {
    return DrawID(
        jewelStorage,
        [&](const Jewel& j) { return j.Rank >= 1 && j.Rank <= rank && !(nodamageattacker && j.CanDamageAttacker()); },
        "jewel", rank);
}

// --- fighter curves ----------------------------------------------------------------------------

float GameData::GetPlayerHealth(int pLevel) const {
    // Grows by 8% per level, compounded: a base of 100 gives 100 at level 0 and about 147 at level
    // 5. The clamp holds levels outside the item range to its nearest end.
    return static_cast<float>(PlayerBaseHealth) * std::pow(1.08f, static_cast<float>(ClampItemLevel(pLevel)));
}

float GameData::GetPlayerMana(int pLevel) const {
    return static_cast<float>(PlayerBaseMana) * std::pow(1.08f, static_cast<float>(ClampItemLevel(pLevel)));
}

// --- interface sounds --------------------------------------------------------------------------

void GameData::PlayClickButtonSound() {
    // The setting is read on each click, so switching sound off takes effect at once; a value
    // other than 1 is silent.
    if (PlayerData::Sound() == 1) SourceButtonClick.OnPlayOneShot.Invoke(AudioFx::ButtonClick);
}

void GameData::PlayUISoundFx(int clip) {
    // Checked before the sound setting, so a wrong index is reported even while sound is off.
    if (clip < 0 || clip >= AudioFx::Count) {
        Log::Error("GameData: no sound effect " + std::to_string(clip));
        return;
    }
    if (PlayerData::Sound() == 1) SourceAudioFX.OnPlayOneShot.Invoke(clip);
}

void GameData::MuteAudioWhenPlayAds(bool flag) {
    // Unmuting sets a fixed 0.5 rather than the volume from before the mute, so a different level
    // set elsewhere does not survive an ad.
    const float volume = flag ? 0.0f : 0.5f;
    SourceButtonClick.volume = volume;
    SourceAudioFX.volume = volume;
}

// --- daily trial -------------------------------------------------------------------------------

std::string GameData::LastTryData() const {
    return Prefs::GetString(std::string(TryDataKey), std::string(DefaultTryData));
}

void GameData::SetLastTryData(const std::string& value) { Prefs::SetString(std::string(TryDataKey), value); }

// These getters read the stored text anew, so they follow the latest write without a refresh.
std::int32_t GameData::TryCount() const { return TryField(LastTryData(), 3); }
std::int32_t GameData::TryOutfit() const { return TryField(LastTryData(), 4); }
std::int32_t GameData::TryBow() const { return TryField(LastTryData(), 5); }
std::int32_t GameData::TryClaim() const { return TryField(LastTryData(), 6); }

DateTime GameData::TryDate() const {
    if (auto date = GameUtils::TryGetDate(LastTryData())) return *date;
    // An old fallback date makes today compare as later, so an unreadable record leads to a new
    // draw.
    return DateTime::FromDate(2019, 10, 8);
}

// Works in two steps: first it repairs a record that does not parse, then it draws a new trial if
// the recorded day has passed. On a day already recorded, a readable record is left as it is.
void GameData::CheckAndSetupNewTodayTry() {
    const std::string text = LastTryData();
    bool wellFormed = false;
    const auto fields = ParseTryData(text, wellFormed);
    const bool dateOk =
        fields[0] && fields[1] && fields[2] && DateTime::IsValidDate(*fields[0], *fields[1], *fields[2]);
    if (!wellFormed || !dateOk) {
        // Keep the unreadable text aside and carry on with what reads; a date that does not
        // read falls back to the first-run date, so today's trial is drawn below.
        const std::string side = std::string(TryDataKey) + ".bad";
        // Each repair overwrites the side copy. Once the repaired text is stored, the next call
        // reads that and does not come here again.
        const bool copied = Prefs::SetString(side, text);
        bool defaultsOk = false;
        const auto defaults = ParseTryData(DefaultTryData, defaultsOk);
        std::string repaired;
        for (int i = 0; i < kTryFields; ++i) {
            // The date is replaced as a whole, so good and default parts are not mixed; other
            // fields are replaced one by one. "2024:13:1:2:7:x:0" takes the default date and bow
            // but keeps 2, 7 and 0.
            const bool useDefault = i < 3 ? !dateOk : !fields[i];
            if (i > 0) repaired += ':';
            repaired += std::to_string(useDefault ? *defaults[i] : *fields[i]);
        }
        const bool stored = Prefs::SetString(std::string(TryDataKey), repaired);
        Log::Error("GameData: stored value of \"" + std::string(TryDataKey) + "\" does not parse: " + Log::Quote(text) +
                   (copied ? " (kept as \"" + side + "\")" : " (a copy under \"" + side + "\" could not be written)") +
                   "; using \"" + repaired + "\"" + (stored ? "" : " (it could not be stored)"));
    }

    const DateTime today = GameUtils::Today();
    // TryDate reads the store again and so sees the repaired date. An equal or later recorded
    // date, as after setting the clock back, keeps the current trial and its counts.
    if (today <= TryDate()) return;

    // The sign of a draw around zero picks rank 4 or 5 with about even odds. The bow's rank is
    // drawn separately, so a rank 4 outfit can come with a rank 5 bow.
    const int outfitRank = Random::Range(-1.0f, 1.0f) < 0.0f ? 4 : 5;
    const int outfit = GetRandomStickmanIDByRank(outfitRank, true);
    const int bowRank = Random::Range(-1.0f, 1.0f) < 0.0f ? 4 : 5;
    const int bow = GetRandomBowIDByRank(bowRank);
    const std::array<std::string, kTryFields> record{std::to_string(today.Year()),
                                                     std::to_string(today.Month()),
                                                     std::to_string(today.Day()),
                                                     "0",
                                                     std::to_string(outfit),
                                                     std::to_string(bow),
                                                     "0"};
    ModifyTryDate(record);
}

// Changes only the try count and the claim; the date, outfit and bow are read back and written
// unchanged, so the same trial goes on.
void GameData::ModifyTryDate(std::int32_t numTry, std::int32_t claim) {
    const DateTime date = TryDate();
    const std::array<std::string, kTryFields> record{
        std::to_string(date.Year()), std::to_string(date.Month()), std::to_string(date.Day()), std::to_string(numTry),
        std::to_string(TryOutfit()), std::to_string(TryBow()),     std::to_string(claim)};
    ModifyTryDate(record);
}

void GameData::ModifyTryDate(std::span<const std::string> input) {
    std::string joined;
    bool ok = input.size() == kTryFields;
    // Stops at the first unreadable field. The text is rebuilt from the parsed numbers and stored
    // only when all seven are good, so a partial record is not written.
    for (std::size_t i = 0; ok && i < input.size(); ++i) {
        const auto value = GameUtils::ParseInt32(input[i]);
        if (!value) ok = false;
        if (i > 0) joined += ':';
        if (value) joined += std::to_string(*value);
    }
    if (!ok) {
        std::string given;
        for (std::size_t i = 0; i < input.size(); ++i) given += (i ? ":" : "") + input[i];
        Log::Error("GameData: daily trial record " + Log::Quote(given) +
                   " is not seven decimal integers; the stored record is kept");
        return;
    }
    SetLastTryData(joined);
}

}  // namespace fw
