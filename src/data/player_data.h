#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace fw {

/// The persisted player profile: every property reads and writes its preference key at once,
/// nothing is cached. The keys, stored kinds and defaults are the save format: keep them exact.
///
/// Stored kinds: int64 amounts (coins, diamonds, potions, totals) are stored as single-precision
/// floats and read back truncated toward zero, so amounts above 2^24 lose their lowest digits
/// (20,000,001 reads back as 20,000,000). LastTimeChangeEnergy is stored as decimal text.
/// Flags and the Sound/Music settings are ints, 1 meaning on.
///
/// A stored value that cannot be used (a LastTimeChangeEnergy or UnlockedCampaign text that does
/// not parse, a stamp far in the future, a MaxEnergy out of range) is logged with its key, copied
/// once under "<key>.bad", and left in place; the profile goes on with what parses and the
/// default for the rest (see the properties). The log holds the value escaped and cut short
/// (engine::Log::Quote), the copy the whole value, and the log says so only when the copy was
/// really written.
class PlayerData {
public:
    /// Preference keys.
    struct Key {
        static constexpr std::string_view Coin = "Coin";
        static constexpr std::string_view Diamond = "Diamond";
        static constexpr std::string_view MaxEnergy = "MaxEnergy";
        static constexpr std::string_view Energy = "Energy";
        static constexpr std::string_view LastTimeChangeEnergy = "LastTimeChangeEnergy";
        static constexpr std::string_view ManaPotion = "ManaPotion";
        static constexpr std::string_view PlayerLevel = "CharacterLevel";
        static constexpr std::string_view UsingBowUniqueID = "UsingBowID";
        static constexpr std::string_view UsingOutfitUniqueID = "UsingOutfitID";
        static constexpr std::string_view UsingJewelUniqueID = "UsingJewelID";
        static constexpr std::string_view UnlockedCampaign = "UnlockedCampaign";
        static constexpr std::string_view LevelSurvival = "LevelSurvival";
        static constexpr std::string_view LastPlayedCampaign = "LastPlayedCampaign";
        static constexpr std::string_view DailyReward = "DailyReward";
        static constexpr std::string_view Sound = "Sound";
        static constexpr std::string_view Music = "Music";
        static constexpr std::string_view Language = "Language";
        static constexpr std::string_view Blood = "Blood";
        static constexpr std::string_view WinCount = "WinCount";
        static constexpr std::string_view IsBuyStarterPack = "IsBuyStarterPack";
        static constexpr std::string_view IsBuyFirstTimePack = "IsBuyFirstTimePack";
        static constexpr std::string_view IsBuyChristmasPack = "IsBuyChristmasPack";
        static constexpr std::string_view IsBuyEternalWar = "IsBuyEternalWar";
        static constexpr std::string_view IsXmasActive = "IsXmasActive";
        static constexpr std::string_view IsHollidayActive = "IsHollidayActive";
        static constexpr std::string_view PlayerRateGame = "PlayerRateGame";
        static constexpr std::string_view PlayCount = "PlayCount";
        static constexpr std::string_view ShowIAPPackage = "ShowIAPPackage";
        static constexpr std::string_view LastSeenArmoryCount = "LastSeenArmoryCount";
        static constexpr std::string_view PlayerTotalKills = "PlayerTotalKills";
        static constexpr std::string_view PlayerTotalHeadshots = "PlayerTotalHeadshots";
        static constexpr std::string_view PlayerTotalWins = "PlayerTotalWins";
        static constexpr std::string_view NumVideoCoinLeft = "NumVideoCoinLeft";
        static constexpr std::string_view NumVideoDiamondLeft = "NumVideoDiamondLeft";
    };

    /// Defaults that are not 0 or that are texts.
    struct Default {
        static constexpr std::int32_t MaxEnergy = 60;
        static constexpr std::int32_t Energy = 60;
        static constexpr std::string_view LastTimeChangeEnergy = "-1";
        static constexpr std::string_view UnlockedCampaign = "0:0";
        static constexpr std::string_view DailyReward = "2017:12:20:0";
        static constexpr std::int32_t Sound = 1;
        static constexpr std::int32_t Music = 1;
        static constexpr std::int32_t Blood = 2;
    };

    /// The range MaxEnergy is held to: below 3 no match could ever start.
    static constexpr std::int32_t MinMaxEnergy = 3;
    static constexpr std::int32_t MaxMaxEnergy = 10'000;
    /// How far in the future a LastTimeChangeEnergy stamp may lie (a clock set back) before it
    /// counts as damage: one day, in seconds.
    static constexpr std::int64_t FutureStampToleranceSeconds = 86'400;

    // --- events (raised synchronously by the setters) ----------------------------------------

    /// (new value, new − old) on every Coin write.
    static inline engine::Event<std::int64_t, std::int64_t> OnCoinChange;
    /// (new value, new − old) on every Diamond write.
    static inline engine::Event<std::int64_t, std::int64_t> OnDiamondChange;
    /// (stored value, stored − old) on every Energy write.
    static inline engine::Event<std::int32_t, std::int32_t> OnEnergyChange;
    /// (value == 1) on every Music write.
    static inline engine::Event<bool> OnMusicChange;
    /// (value == 1) on every Sound write.
    static inline engine::Event<bool> OnSoundChange;

    // --- currencies and energy ---------------------------------------------------------------

    static std::int64_t Coin();
    /// Stores the value and raises OnCoinChange. Not checked for sign: callers test
    /// affordability first.
    static void SetCoin(std::int64_t v);
    static std::int64_t Diamond();
    /// Stores the value and raises OnDiamondChange.
    static void SetDiamond(std::int64_t v);

    /// The stored maximum, held to MinMaxEnergy to MaxMaxEnergy (a value outside is reported
    /// once, see the class comment).
    static std::int32_t MaxEnergy();
    /// `v` is first held to MinMaxEnergy to MaxMaxEnergy (with an error in the log when it is
    /// outside). Nothing happens when it is the current maximum; otherwise stores it and lowers
    /// Energy to it (through SetEnergy) when Energy is above.
    static void SetMaxEnergy(std::int32_t v);
    static std::int32_t Energy();
    /// Caps `v` at MaxEnergy (no lower bound), stores it, stamps LastTimeChangeEnergy with
    /// GameUtils::GetTimeInSecondsNow() and raises OnEnergyChange.
    static void SetEnergy(std::int32_t v);
    /// Seconds on the local clock of the last energy change (GameUtils::GetTimeInSecondsNow);
    /// −1 when energy never changed. A stored text that is not a decimal integer, or one more
    /// than FutureStampToleranceSeconds after now, is reported and reads as −1.
    static std::int64_t LastTimeChangeEnergy();
    static void SetLastTimeChangeEnergy(std::int64_t seconds);

    static std::int64_t ManaPotion();
    static void SetManaPotion(std::int64_t v);

    // --- fighter and equipment ---------------------------------------------------------------

    static std::int32_t PlayerLevel();
    static void SetPlayerLevel(std::int32_t v);
    static std::int32_t UsingBowUniqueID();
    static void SetUsingBowUniqueID(std::int32_t v);
    static std::int32_t UsingOutfitUniqueID();
    static void SetUsingOutfitUniqueID(std::int32_t v);
    static std::int32_t UsingJewelUniqueID();
    static void SetUsingJewelUniqueID(std::int32_t v);

    // --- progress ----------------------------------------------------------------------------

    /// The raw campaign progress text: entries "id:stars" joined by '-', id = world × 100 + level.
    static std::string UnlockedCampaign();
    /// Stores a progress text. A text that is not well formed is refused with an error in the
    /// log and the stored text is kept.
    static void SetUnlockedCampaign(const std::string& v);
    static std::int32_t LevelSurvival();
    static void SetLevelSurvival(std::int32_t v);
    static std::int32_t LastPlayedCampaign();
    static void SetLastPlayedCampaign(std::int32_t v);
    /// The daily reward record (its format belongs to the daily reward).
    static std::string DailyReward();
    static void SetDailyReward(const std::string& v);

    // --- settings ----------------------------------------------------------------------------

    static std::int32_t Sound();
    /// Stores the value and raises OnSoundChange(v == 1).
    static void SetSound(std::int32_t v);
    static std::int32_t Music();
    /// Stores the value and raises OnMusicChange(v == 1).
    static void SetMusic(std::int32_t v);
    static std::int32_t Language();
    static void SetLanguage(std::int32_t v);
    /// 0, 1 or 2.
    static std::int32_t Blood();
    static void SetBlood(std::int32_t v);

    // --- counters and flags ------------------------------------------------------------------

    static std::int32_t WinCount();
    static void SetWinCount(std::int32_t v);
    static std::int32_t IsBuyStarterPack();
    static void SetIsBuyStarterPack(std::int32_t v);
    static std::int32_t IsBuyFirstTimePack();
    static void SetIsBuyFirstTimePack(std::int32_t v);
    static std::int32_t IsBuyChristmasPack();
    static void SetIsBuyChristmasPack(std::int32_t v);
    static std::int32_t IsBuyEternalWar();
    static void SetIsBuyEternalWar(std::int32_t v);
    static std::int32_t IsXmasActive();
    static void SetIsXmasActive(std::int32_t v);
    static std::int32_t IsHollidayActive();
    static void SetIsHollidayActive(std::int32_t v);
    static std::int32_t PlayerRateGame();
    static void SetPlayerRateGame(std::int32_t v);
    static std::int32_t PlayCount();
    static void SetPlayCount(std::int32_t v);
    static std::int32_t ShowIAPPackage();
    static void SetShowIAPPackage(std::int32_t v);
    static std::int32_t LastSeenArmoryCount();
    static void SetLastSeenArmoryCount(std::int32_t v);
    static std::int64_t PlayerTotalKills();
    static void SetPlayerTotalKills(std::int64_t v);
    static std::int64_t PlayerTotalHeadshots();
    static void SetPlayerTotalHeadshots(std::int64_t v);
    static std::int64_t PlayerTotalWins();
    static void SetPlayerTotalWins(std::int64_t v);
    static std::int32_t NumVideoCoinLeft();
    static void SetNumVideoCoinLeft(std::int32_t v);
    static std::int32_t NumVideoDiamondLeft();
    static void SetNumVideoDiamondLeft(std::int32_t v);

    // --- campaign progress -------------------------------------------------------------------
    //
    // These read the progress text entry by entry. Entries that do not parse are skipped (the
    // text is reported once, see the class comment); when the first level (id 0) is then
    // missing it counts as unlocked with 0 stars, as on a first run.

    /// The ids of all entries, in text order.
    static std::vector<std::int32_t> GetCampaignUnlocked();
    /// Stars of the first entry for world × 100 + level; −1 when there is none.
    static std::int32_t GetCampaignStar(int world, int level);
    /// True when some entry's id has id / 100 == world and id % 100 == level.
    static bool IsCampaignUnlocked(int world, int level);
    /// When the level is locked, unlocks it with 0 stars (appended at the end; `star` is not
    /// recorded then). Otherwise raises every entry of that level whose stars are below `star`
    /// to `star`, and stores the text again.
    static void UpdateCampaignProgress(int world, int level, int star);

    // --- gift counter ------------------------------------------------------------------------

    /// Adds 1 to WinCount while it is below 2.
    static void AddWinCount();
    /// WinCount above 1.
    static bool IsRewardedHere();
    static void ResetWinCount();

    // --- offline energy ----------------------------------------------------------------------

    /// Run once at start-up: gives back one energy per minute since the last energy change,
    /// rounded to the nearest (halves to even), through SetEnergy (capped, and stamping now).
    /// A clock set back gives a negative gain, but the energy left is never below 0. With no
    /// change recorded yet (or an unusable stamp), only stamps now.
    static void CheckRestoreEnergyOffline();
};

}  // namespace fw
