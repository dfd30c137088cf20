#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/bow_item.h"
#include "data/item_level.h"
#include "data/jewel.h"
#include "data/outfit_item.h"
#include "data/world.h"

namespace fw {

class GameData;

/// The item catalogue as items.json holds it.
struct ItemCatalogue {
    std::vector<BowItem> bowStorage;
    std::vector<OutfitItem> stickStorageBlue;
    std::vector<OutfitItem> stickStorageRed;
    std::vector<Jewel> jewelStorage;
};

/// Reads the game's two content files and checks them before anything uses them.
///
/// Every failure yields one message naming the file, the JSON path of the bad entry and what
/// is wrong, e.g. "levelmap.json: /2/levels/7/nhiem_vu/0/phan_thuong: expected two decimal
/// integers joined by '-'". The output arguments are only written on success, so a
/// half-read file is never used. Keys the game does not know are ignored.
class ContentLoader {
public:
    static constexpr std::string_view LevelMapFile = "levelmap.json";
    static constexpr std::string_view ItemsFile = "items.json";

    /// The ranges the loader accepts, far around what the content holds. A value outside them
    /// is a mistake in the file (a negative damage heals, a huge list stalls the start), and is
    /// reported like any other bad entry.
    struct Limits {
        static constexpr std::int32_t Worlds = 100;
        static constexpr std::int32_t LevelsPerWorld = 100;
        static constexpr std::int32_t MissionsPerLevel = 10;
        static constexpr std::int32_t WorldId = 9999;
        static constexpr std::int32_t WorldPrice = 100'000'000;
        /// Enemy difficulties are item levels too (a boss wears its items at maxDifficulty).
        static constexpr std::int32_t Difficulty = MaxItemLevel;
        static constexpr std::int32_t StartEnemies = 10;
        static constexpr std::int32_t MissionGoal = 100'000;
        static constexpr std::int32_t MissionReward = 1'000'000;
        static constexpr std::int32_t ItemsPerStorage = 1000;
        static constexpr std::int32_t ItemId = 99'999;
        static constexpr std::int32_t BasePrice = 1'000'000;
        /// baseDamage, baseHealth and baseMana.
        static constexpr std::int32_t BaseStat = 100'000;
        static constexpr float LevelMultipleMin = 1.0f;
        /// With MaxItemLevel this keeps every stat finite (see item_level.h).
        static constexpr float LevelMultipleMax = 1.1f;
        static constexpr float RankMultipleMax = 10.0f;
        static constexpr std::int32_t Effects = EquipmentEffectTypeCount;
        /// Effect amounts are percentages (Mana_Steal a flat amount of mana).
        static constexpr std::int32_t EffectAmount = 100;
        static constexpr std::int32_t SkillCost = 1000;
        static constexpr float StreakTimeMax = 60.0f;
        static constexpr std::int32_t ShootPositions = 16;
        /// |x| and |y| of a shoot point, in bow units.
        static constexpr float ShootReach = 10.0f;
        static constexpr float ArcSize = 10.0f;
    };

    /// The level map: a root array of worlds {"id", "ten" (name), "gia" (price), "levels"};
    /// a level is {"do_kho": "min-max", "bat_dau": start enemies, "boss":
    /// "hasBoss-bow-outfit-jewel" (only a first part of 1 means a boss), "nhiem_vu": [missions]};
    /// a mission is {"noi_dung": "kind-amount", "phan_thuong": "rewardType-amount"}.
    /// The format and the ranges of Limits are checked here (an empty mission list reads as
    /// empty).
    static bool ParseLevelMap(std::string_view text, std::vector<World>& out, std::string& error,
                              std::string_view file = LevelMapFile);

    /// The catalogue: an object with the arrays "bowStorage", "stickStorageBlue",
    /// "stickStorageRed" and "jewelStorage". Every item has "EquipmentName", "ID", "Rank" (0 to
    /// 5), "AvailableInChest", "basePrice", "baseDamage", "baseHealth", "baseMana",
    /// "levelMultiple", "rankMultiple" and "eEffects" ([{"eType": kind name or 0 to 18,
    /// "Effect_Amount"}]). Outfits add the four skill costs, "streakTimeMax" and "look"; bows add
    /// "numArrow" and "repeatArrow" (1 to 3), "aimRange" (1 to 20), "bowMaxVelocity" (above 0,
    /// below 110), "shootPositions" ([[x, y], ...], at least numArrow, none zero), "look" and
    /// "arrowSkin". Colours are "#RRGGBB" or "#RRGGBBAA". Numbers and list sizes stay within
    /// Limits.
    static bool ParseItems(std::string_view text, ItemCatalogue& out, std::string& error,
                           std::string_view file = ItemsFile);

    /// What the game needs of the two together: every level has a start enemy, a first mission
    /// of kind Kill with a target of 1 or more, 0 <= minDifficulty <= maxDifficulty, and a
    /// boss whose items exist (its outfit in the red storage); each world has 1 to 100 levels;
    /// the starting items (blue outfit 0, bow 0, jewel 0) and the regular enemies' items (red
    /// outfit 0, bow 0, jewel 0) exist; chests can draw every rank 1 to 5 of bows, jewels and
    /// blue outfits; and the survival mode's draws of ranks up to 3 without multi-arrow bows or
    /// items that hurt their attacker find red outfits, bows and jewels.
    static bool CheckContent(const std::vector<World>& worlds, const ItemCatalogue& items, std::string& error);

    /// Reads both files from the assets folder (engine::Paths::Asset), parses and checks them,
    /// then swaps them into `data` (LevelMap, worldList and the storages). On failure `data`
    /// is left as it was.
    static bool LoadInto(GameData& data, std::string& error);
};

}  // namespace fw
