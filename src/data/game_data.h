#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/audio_fx.h"
#include "data/bow_item.h"
#include "data/game_utils.h"
#include "data/jewel.h"
#include "data/outfit_item.h"
#include "data/world.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace fw {

class DailyMissionController;

/// A source that plays interface sounds once. The audio layer listens to OnPlayOneShot and
/// plays the clip named GameData::audioFxClips[clip] at `volume`.
struct InterfaceSoundSource {
    /// 0 to 1.
    float volume = 0.5f;
    /// Raised with the clip index for every sound this source plays.
    engine::Event<int> OnPlayOneShot;
};

/// The long-lived game-data service: the level map, the item catalogue, the fighters' base
/// health and mana curve, the interface sounds and the daily trial record.
///
/// One instance lives for the whole run, reached through `instance`: as a component it is kept
/// across scene loads, and a second copy destroys its own object. The loading logic is in
/// plain methods so that it runs without the engine (tests, tools).
class GameData : public engine::Component {
public:
    /// The one live object: set by the first GameData made, cleared when it goes.
    static inline GameData* instance = nullptr;

    /// The preference key of the daily trial record, and its value on a first run.
    static constexpr std::string_view TryDataKey = "TodayTryData";
    static constexpr std::string_view DefaultTryData = "2019:10:8:0:0:0:0";

    GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;
    ~GameData() override;

    /// The start-up of the data layer, in order: LoadContent, InventorySystem::Load, the
    /// target frame rate of 60, PlayerData::CheckRestoreEnergyOffline, CheckAndSetupNewTodayTry,
    /// and the daily missions' controller (dmController).
    /// A content file that does not read leaves `startupError` set and skips the rest.
    void Awake() override;
    void OnDestroy() override;
    /// Why the start-up stopped ("" when it went through).
    std::string startupError;

    /// The level map JSON text (levelmap.json).
    std::string LevelMap;
    /// Built by LoadGameData; index = world number. Never changes after loading.
    std::vector<World> worldList;
    std::vector<BowItem> bowStorage;
    /// Outfits in the left-side (blue) look: the left fighter and every menu display.
    std::vector<OutfitItem> stickStorageBlue;
    /// Outfits in the right-side (red) look, under the same ids.
    std::vector<OutfitItem> stickStorageRed;
    std::vector<Jewel> jewelStorage;
    /// Bases of the fighters' health and mana curves.
    std::int32_t PlayerBaseHealth = 100;
    std::int32_t PlayerBaseMana = 50;
    /// Navigation flags of the scene flow.
    bool fromGameplay = false;
    bool toCampaign = false;
    bool toArmory = false;
    /// Names of the sound effects by index (AudioFx); the audio layer makes each clip by name.
    std::array<std::string, AudioFx::Count> audioFxClips{
        "ui_click",   "bow_shot", "flash_out", "flash_in", "match_win", "enemy_appear", "shield_up",
        "match_lose", "restore",  "bow_draw",  "hit_head", "hit_body",  "hit_ground",   "take_damage"};
    InterfaceSoundSource SourceButtonClick;
    InterfaceSoundSource SourceAudioFX;
    /// Navigation flags of the scene flow.
    bool promotionShow = false;
    bool IsFreeTrial = false;
    /// The day's missions: a component on this object, added by Awake.
    engine::Ref<DailyMissionController> dmController;

    // --- scene flow --------------------------------------------------------------------------

    /// Scene names.
    static constexpr std::string_view MenuScene = "menu";
    static constexpr std::string_view CampaignScene = "gameplay-campaign";
    static constexpr std::string_view SurvivalScene = "gameplay-survival";
    static constexpr std::string_view TwoPlayersScene = "gameplay-2players";
    /// Energy a campaign or survival match costs.
    static constexpr std::int32_t MatchEnergyCost = 3;

    /// The shop's energy panel, opened by LoadGame when energy is short, with the start of the
    /// match attached: the panel runs it after the player gains energy there, and drops it
    /// when closed without a gain. Set by the shop when it is made; unset, a short start is
    /// reported in the log and nothing happens.
    std::function<void(std::function<void()> continuation)> openEnergyPanel;
    /// How LoadGame and LoadMenu load a scene: the scene loader sets this to its loading
    /// routine (panel, bar and tip). Unset, the scene manager loads it with no panel.
    std::function<void(const std::string& scene)> loadScene;

    /// Starts a match. Mode 0: campaign level (world, level); 1: survival; 2: two-player duel;
    /// 3: survival with today's trial items. Modes 0 and 1 cost MatchEnergyCost energy: with
    /// more than 2 the energy is taken, LastPlayedCampaign (mode 0) or IsFreeTrial (false) is
    /// set and the scene starts loading at once; otherwise the energy panel opens with that
    /// start attached. Modes 2 and 3 are free (3 sets IsFreeTrial). Returns true when the
    /// scene load began now. Any other mode, a mode whose scene the game does not have, and a
    /// request while a scene is still loading are reported in the log and do nothing
    /// (no energy is taken).
    bool LoadGame(int mode, int world, int level);
    /// Back from a match: fromGameplay = true, then "menu" loads.
    void LoadMenu();
    /// Loads `scene` the way LoadGame does (through `loadScene`). False for an unknown scene.
    bool LoadScene(const std::string& scene);

    /// The developer reset (the Space key, only with --dev): deletes every saved value, saves
    /// the store, empties the inventory, then runs the start-up steps again (starting items,
    /// full energy, today's trial) and goes back to the menu.
    void DevReset();
    /// Watches for the developer reset key.
    void Update() override;

    // --- level map ---------------------------------------------------------------------------

    /// Parses LevelMap into a fresh worldList. A map that does not read is reported in the log
    /// with the file and the JSON path of the bad entry, and the previous worldList is kept
    /// whole; returns false then.
    bool LoadGameData();
    /// Reads and checks levelmap.json and items.json from the assets folder and, only when
    /// both are good, replaces LevelMap, worldList and the four storages. On failure the
    /// message (file, JSON path, problem) goes to the log and to `error` when given, and
    /// nothing changes.
    bool LoadContent(std::string* error = nullptr);

    std::int32_t GetWorldCount() const { return static_cast<std::int32_t>(worldList.size()); }
    /// World `id` of the map; nullptr (and an error in the log) outside the map.
    const World* GetWorld(int id) const;
    /// Level campaign % 100 of world campaign / 100; nullptr (and an error in the log) outside
    /// the map.
    const Level* GetLevel(int campaign) const;
    /// Level count of every world, in map order (for GameUtils::GetNextWorld).
    std::vector<int> LevelCounts() const;
    /// GameUtils::GetNextWorld over this map.
    bool GetNextWorld(int& world, int& level) const;

    // --- catalogue ---------------------------------------------------------------------------

    /// The first template with this ID in the blue (blue true) or red storage; nullptr if none.
    const OutfitItem* GetStickmanPrefab(int id, bool blue) const;
    const BowItem* GetBowPrefab(int id) const;
    const Jewel* GetJewelPrefab(int id) const;

    /// The same templates, writable, for the armory: its stats panel keeps on a template the
    /// Level of the item it last showed and reads Health, Mana, Damage and Price from there.
    /// Only the armory writes through these, and only Level. Fights and display figures equip
    /// copies whose Level is set from the inventory, so nothing written here reaches them.
    /// Null when no template has the id; the pointer is valid until the catalogue is loaded
    /// again.
    OutfitItem* MutableOutfit(int id, bool blue);
    BowItem* MutableBow(int id);
    Jewel* MutableJewel(int id);

    /// Uniform draws among the chest-available templates (a template listed twice counts
    /// twice). Each returns an item ID, or −1 with an error in the log when nothing qualifies.
    /// The exact-rank draws take templates of Rank == rank (rank 0 included).
    int GetRandomStickmanIDByRank(int rank, bool blue) const;
    int GetRandomBowIDByRank(int rank) const;
    int GetRandomJewelIDByRank(int rank) const;
    /// These take 1 <= Rank <= rank; `nodamageattacker` skips items with a Damage_Attacker
    /// effect, `nomultiarrow` skips bows with numArrow above 1.
    int GetRandomStickmanIDByRankEqualOrLower(int rank, bool blue, bool nodamageattacker) const;
    int GetRandomBowIDByRankEqualOrLower(int rank, bool nomultiarrow) const;
    int GetRandomJewelIDByRankEqualOrLower(int rank, bool nodamageattacker) const;

    // --- fighter curves ----------------------------------------------------------------------

    /// PlayerBaseHealth × 1.08^pLevel, in single precision (100 at level 0, ~215.9 at 10). A
    /// level outside 0 to MaxItemLevel counts as the nearest end, so the curve stays finite.
    float GetPlayerHealth(int pLevel) const;
    /// PlayerBaseMana × 1.08^pLevel, in single precision, pLevel held as above.
    float GetPlayerMana(int pLevel) const;

    // --- interface sounds --------------------------------------------------------------------

    /// Plays clip 0 once on SourceButtonClick when the Sound setting is 1.
    void PlayClickButtonSound();
    /// Plays `clip` once on SourceAudioFX when the Sound setting is 1. A clip outside
    /// audioFxClips is reported in the log and not played.
    void PlayUISoundFx(int clip);
    /// Volume of both interface sources: 0 while an ad plays (flag true), 0.5 otherwise.
    void MuteAudioWhenPlayAds(bool flag);

    // --- daily trial -------------------------------------------------------------------------
    //
    // The record is seven decimal integers joined by ':': year, month, day (the day it was
    // made), TryCount, TryOutfit, TryBow, TryClaim.

    std::string LastTryData() const;
    void SetLastTryData(const std::string& value);
    /// Fields 3 to 6 of the record. A field that does not read gives 0.
    std::int32_t TryCount() const;
    std::int32_t TryOutfit() const;
    std::int32_t TryBow() const;
    std::int32_t TryClaim() const;
    /// Midnight of the record's date; 8 October 2019 (the first-run date) when the date does
    /// not read.
    DateTime TryDate() const;

    /// Starts a new day's trial when today (GameUtils::Today) is later than TryDate: draws a
    /// rank-4 or rank-5 outfit (blue) and bow, each rank by its own coin flip, and stores
    /// today, 0, outfit, bow, 0. A stored record that does not read is first reported in the
    /// log, kept under "TodayTryData.bad" and replaced by what reads of it (defaults for the
    /// rest), so a record with a bad date starts a new trial.
    void CheckAndSetupNewTodayTry();
    /// Rewrites the record keeping its date, TryOutfit and TryBow, with TryCount = numTry and
    /// TryClaim = claim.
    void ModifyTryDate(std::int32_t numTry, std::int32_t claim);
    /// Stores the seven fields joined by ':', each written in plain decimal. Anything but seven
    /// decimal integers is refused with an error in the log (the stored record stays).
    void ModifyTryDate(std::span<const std::string> input);
};

}  // namespace fw
