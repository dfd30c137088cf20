#include "campaign_run.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "combat/game.h"
#include "data/chest_clock.h"
#include "data/chest_opening.h"
#include "data/chest_tables.h"
#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/inventory_system.h"
#include "data/item_level.h"
#include "data/player_data.h"
#include "data/reward_ring.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "menu/armory_ui.h"
#include "modes/campaign_ingame_ui.h"
#include "modes/campaign_mode.h"
#include "modes/campaign_postgame_ui.h"
#include "modes/campaign_scene.h"
#include "modes/campaign_screens.h"
#include "match_driver.h"

namespace fw::balance {

namespace {

struct Slot {
    ItemType type;
    std::int32_t uniqueID;
};

// The catalogue template of an owned item with the item's level, for its rank and price.
const Equipment* Template(const InventoryItem& item) {
    const GameData* data = GameData::instance;
    if (!data) return nullptr;
    switch (item.type) {
        case ItemType::Bow:
            return data->GetBowPrefab(item.itemID);
        case ItemType::Outfit:
            return data->GetStickmanPrefab(item.itemID, true);
        case ItemType::Jewel:
            return data->GetJewelPrefab(item.itemID);
        default:
            return nullptr;
    }
}

std::int64_t NextLevelPrice(const InventoryItem& item) {
    const Equipment* t = Template(item);
    if (!t || item.level >= MaxItemLevel) return std::numeric_limits<std::int64_t>::max();
    Equipment copy = *t;
    copy.Level = item.level;
    return copy.Price();
}

std::vector<Slot> EquippedSlots() {
    return {{ItemType::Bow, PlayerData::UsingBowUniqueID()},
            {ItemType::Outfit, PlayerData::UsingOutfitUniqueID()},
            {ItemType::Jewel, PlayerData::UsingJewelUniqueID()}};
}

void ReadEquipment(LevelRecord& r, const Economy& economy) {
    r.itemsOwned = InventorySystem::GetInventorySize();
    r.chestsOpened = economy.chestsOpened;
    for (const Slot& s : EquippedSlots()) {
        const auto item = InventorySystem::GetInventoryItemByID(s.uniqueID);
        const Equipment* t = item ? Template(*item) : nullptr;
        const int rank = t ? t->Rank : 0;
        const int level = item ? item->level : 0;
        switch (s.type) {
            case ItemType::Bow:
                r.bowRank = rank, r.bowLevel = level;
                break;
            case ItemType::Outfit:
                r.outfitRank = rank, r.outfitLevel = level;
                break;
            default:
                r.jewelRank = rank, r.jewelLevel = level;
                break;
        }
    }
}

std::int32_t RankOf(const InventoryItem& item) {
    const Equipment* t = Template(item);
    return t ? t->Rank : 0;
}

std::int32_t EquippedID(ItemType type) {
    switch (type) {
        case ItemType::Bow:
            return PlayerData::UsingBowUniqueID();
        case ItemType::Outfit:
            return PlayerData::UsingOutfitUniqueID();
        default:
            return PlayerData::UsingJewelUniqueID();
    }
}

// The armory's Equip: the profile names the equipped item of each kind.
void Equip(ItemType type, std::int32_t uniqueID) {
    switch (type) {
        case ItemType::Bow:
            PlayerData::SetUsingBowUniqueID(uniqueID);
            break;
        case ItemType::Outfit:
            PlayerData::SetUsingOutfitUniqueID(uniqueID);
            break;
        default:
            PlayerData::SetUsingJewelUniqueID(uniqueID);
            break;
    }
}

// The starting item of a kind, which the armory equips when the equipped one is taken off.
std::int32_t StartingID(ItemType type) {
    return type == ItemType::Bow ? 0 : type == ItemType::Outfit ? 1 : 2;
}

// The game's clock as the modelled player's days go by (PlayDayMinutes of play a day), from a
// fixed first day so a seeded run repeats.
void SetClock(const Economy& economy) {
    static const std::int64_t start = DateTime::FromDate(2025, 1, 6).Ticks;
    const double scale = 24.0 * 60.0 / PlayDayMinutes;
    GameUtils::SetNowOverride(start +
                              static_cast<std::int64_t>(economy.playSeconds * scale *
                                                        static_cast<double>(DateTime::TicksPerSecond)));
}

// The shop's opening of chest `id` with the reveal panel's Continue pressed at once: the roll,
// the record of the waiting chest and its grant (what ShopPanels::OpenChest and
// CongratsPanelUI::Continue run under their panels).
bool OpenChest(Economy& economy, std::int32_t id) {
    const std::vector<ChestReward> rewards = ChestTables::RollChest(id);
    if (rewards.empty()) return false;
    if (ChestOpenings::Add({id, rewards})) {
        if (!ChestOpenings::GrantOldest(rewards)) return false;
    } else {
        for (const ChestReward& r : rewards) ChestOpenings::GrantReward(r);
    }
    ++economy.chestsOpened;
    return true;
}

// The chest tab's purchase (ShopPanels::BuyChest): room for the most rewards, the price, and
// the price and the opening in one transaction.
bool BuyChest(Economy& economy, std::int32_t id) {
    const auto kind = ChestTables::Kind(id);
    if (!kind || !ChestOpenings::HasRoomFor(kind->maxRewards)) return false;
    const bool coins = kind->priceType == ItemType::Gold;
    if ((coins ? PlayerData::Coin() : PlayerData::Diamond()) < kind->price) return false;
    engine::PrefsTransaction tx;
    if (!tx.Began()) return false;
    if (coins)
        PlayerData::SetCoin(PlayerData::Coin() - kind->price);
    else
        PlayerData::SetDiamond(PlayerData::Diamond() - kind->price);
    if (!OpenChest(economy, id)) return false;
    if (!tx.Commit()) {
        InventorySystem::Load();
        return false;
    }
    return true;
}

// The chest tab's free copy (ShopPanels::FreeOpenChest, without the video the common one needs).
bool ClaimFreeChest(Economy& economy, std::int32_t id) {
    const auto kind = ChestTables::Kind(id);
    if (!kind || FreeOpenChestCounter::GetTimeLeftChest(id) > 0 || !ChestOpenings::HasRoomFor(kind->maxRewards))
        return false;
    engine::PrefsTransaction tx;
    if (!tx.Began() || !OpenChest(economy, id)) return false;
    FreeOpenChestCounter::SetNewTimeChest(id);
    if (!tx.Commit()) {
        InventorySystem::Load();
        return false;
    }
    return true;
}

// The victory spin without its screen: the ring of the level's bracket, one free spin, and the
// prize granted as Continue does (VictorySpinUI::SetVictorySpin, SpinRoutine, CloseSpin).
void TakeVictorySpin(int level) {
    const GameData* data = GameData::instance;
    if (!data) return;
    const RewardRing::Tiles tiles = RewardRing::Build(RewardRing::SpinBracket(level), level, *data);
    GrantChestReward(tiles[static_cast<std::size_t>(RewardRing::DrawSpin().Landing())]);
}

// Step 4 of the rule: certain forges of three items of one rank, lowest rank first.
void ForgeDuplicates() {
    for (ItemType type : {ItemType::Bow, ItemType::Outfit, ItemType::Jewel}) {
        for (bool forged = true; forged;) {
            forged = false;
            std::vector<InventoryItem> items;
            for (const InventoryItem& it : InventorySystem::inventory)
                if (it.type == type && it.uniqueID >= 3 && Template(it)) items.push_back(it);
            for (std::int32_t rank = 1; rank < 5 && !forged; ++rank) {
                std::vector<InventoryItem> same;
                for (const InventoryItem& it : items)
                    if (RankOf(it) == rank) same.push_back(it);
                if (same.size() < 3) continue;
                std::stable_sort(same.begin(), same.end(),
                                 [](const InventoryItem& a, const InventoryItem& b) { return a.level > b.level; });
                std::vector<std::int32_t> ids, ranks;
                for (std::size_t k = 0; k < 3; ++k) ids.push_back(same[k].uniqueID), ranks.push_back(rank);
                // The forge takes only what the armory's grid shows: the equipped item comes off first.
                const std::int32_t equipped = EquippedID(type);
                const bool wasEquipped = std::find(ids.begin(), ids.end(), equipped) != ids.end();
                if (wasEquipped) Equip(type, StartingID(type));
                const ArmoryUI::ForgeChance chance = ArmoryUI::ComputeForgeChance(ranks);
                bool success = false;
                const auto made = InventorySystem::GetNewItemWithCraft(ids, chance.chance, chance.rank, type, success);
                if (!made) {
                    if (wasEquipped) Equip(type, equipped);
                    return;  // the catalogue lacks that rank: the items are kept, the forge left alone
                }
                if (wasEquipped) Equip(type, made->uniqueID);
                forged = true;
            }
        }
    }
}

// Step 5 of the rule: the owned item of each kind with the best worth (level + LevelsPerRank ×
// rank), the higher rank on a tie.
void EquipBest() {
    auto worth = [](const InventoryItem& it, std::int32_t rank) { return it.level + LevelsPerRank * rank; };
    for (ItemType type : {ItemType::Bow, ItemType::Outfit, ItemType::Jewel}) {
        const auto current = InventorySystem::GetInventoryItemByID(EquippedID(type));
        std::int32_t bestID = current ? current->uniqueID : -1;
        std::int32_t bestRank = current ? RankOf(*current) : 0, bestWorth = current ? worth(*current, bestRank) : -1;
        for (const InventoryItem& it : InventorySystem::inventory) {
            if (it.type != type || !Template(it)) continue;
            const std::int32_t rank = RankOf(it), w = worth(it, rank);
            if (w > bestWorth || (w == bestWorth && rank > bestRank)) bestID = it.uniqueID, bestRank = rank, bestWorth = w;
        }
        if (bestID >= 0 && bestID != EquippedID(type)) Equip(type, bestID);
    }
}


struct MatchResult {
    bool win = false;
    float seconds = 0.0f;
    std::int64_t coins = 0;
};

// "campaign level=… result=win|loss … time=… coins=…": the fields the run needs.
void ParseResult(const std::string& line, MatchResult& out) {
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        if (key == "result")
            out.win = value == "win";
        else if (key == "time")
            out.seconds = std::stof(value);
        else if (key == "coins")
            out.coins = std::stoll(value);
    }
}

MatchResult PlayMatch(engine::App& app, const RunOptions& options, int campaign) {
    ClearWorld();
    PlayerData::SetLastPlayedCampaign(campaign);
    PlayerData::SetEnergy(std::max(PlayerData::Energy(), PlayerData::MaxEnergy()));
    engine::Ref<CampaignMode> modeRef = BuildCampaignScene(CampaignSettings{});
    const std::int64_t coinsBefore = PlayerData::Coin();
    const std::string line = DriveMatch(app, modeRef, options.skill, options.matchLimitSeconds).line;
    // The result screen's gift, while it is free: the players watch no ads.
    if (!line.empty() && modeRef && !PlayerData::IsRewardedHere())
        if (CampaignPostGameUI* post = modeRef->postgame.Get()) post->OpenGift();
    MatchResult r;
    if (line.empty()) {
        r.seconds = options.matchLimitSeconds;  // a sponge: counted lost at the limit
    } else {
        ParseResult(line, r);
    }
    r.coins = PlayerData::Coin() - coinsBefore;
    return r;
}

}  // namespace

void ClearWorld() {
    engine::World::Clear();
    engine::RoutineScheduler::Clear();
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::PhysicsWorld::Reset();
}

bool StartRun(engine::App& app, std::uint64_t seed, std::string& error) {
    if (!app.Init()) {
        error = "the headless app did not start";
        return false;
    }
    engine::Random::InitState(seed);
    ClearWorld();
    engine::GameObject::Create("GameData")->AddComponent<GameData>();
    if (!GameData::instance || GameData::instance->worldList.empty()) {
        error = "the level map or the item catalogue did not load (see the log)";
        return false;
    }
    return true;
}

std::vector<int> LevelsToPlay(const std::vector<int>& levelCounts, int perWorld) {
    std::vector<int> out;
    for (std::size_t w = 0; w < levelCounts.size(); ++w) {
        const int n = levelCounts[w];
        if (n <= 0) continue;
        std::vector<int> picks;
        if (perWorld <= 0 || perWorld >= n) {
            for (int i = 0; i < n; ++i) picks.push_back(i);
        } else if (perWorld == 1) {
            picks.push_back(n - 1);
        } else {
            for (int k = 0; k < perWorld; ++k) picks.push_back(k * (n - 1) / (perWorld - 1));
            picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
        }
        for (int i : picks) out.push_back(static_cast<int>(w) * 100 + i);
    }
    return out;
}

void InstallEconomy(Economy& economy) {
    // The shop and the spin without their screens: the settlement takes the spin after a win,
    // the result screen's gift opens a chest.
    SetClock(economy);
    FreeOpenChestCounter::SetTimeForFirstTime();  // the shop hub's first start
    Game::ShopHooks& hooks = Game::shopHooks;
    hooks.showVictorySpin = [](int level) { TakeVictorySpin(level); };
    hooks.openChest = [&economy](int id) { OpenChest(economy, id); };
}

void RemoveEconomy() {
    Game::shopHooks.showVictorySpin = nullptr;
    Game::shopHooks.openChest = nullptr;
    GameUtils::SetNowOverride(std::nullopt);
}

void AdvanceClock(Economy& economy, double seconds) {
    economy.playSeconds += seconds;
    SetClock(economy);
}

std::int64_t SpendEarnings(Economy& economy, std::int64_t earned) {
    std::int64_t spent = 0;
    economy.chestFund += std::max<std::int64_t>(earned, 0) * ChestFundPercent / 100;
    ClaimFreeChest(economy, ChestTables::Rare);
    ClaimFreeChest(economy, ChestTables::Epic);
    while (PlayerData::Diamond() >= ChestTables::Kind(ChestTables::Epic)->price && BuyChest(economy, ChestTables::Epic)) {
    }
    const std::int64_t commonPrice = ChestTables::Kind(ChestTables::Common)->price;
    while (economy.chestFund >= commonPrice && PlayerData::Coin() >= commonPrice) {
        if (!BuyChest(economy, ChestTables::Common)) break;
        economy.chestFund -= commonPrice;
        spent += commonPrice;
    }
    ForgeDuplicates();
    EquipBest();
    for (;;) {
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        std::int32_t bestID = -1;
        for (const Slot& s : EquippedSlots()) {
            const auto item = InventorySystem::GetInventoryItemByID(s.uniqueID);
            if (!item) continue;
            const std::int64_t price = NextLevelPrice(*item);
            if (price < best) best = price, bestID = item->uniqueID;
        }
        if (bestID < 0 || best > PlayerData::Coin() - std::min(economy.chestFund, PlayerData::Coin())) break;
        const auto item = InventorySystem::GetInventoryItemByID(bestID);
        PlayerData::SetCoin(PlayerData::Coin() - best);
        InventorySystem::ModifyItem(bestID, item->level + 1);
        spent += best;
    }
    return spent;
}

std::vector<LevelRecord> PlayCampaign(const RunOptions& options, std::string& error) {
    engine::App app(engine::AppOptions{.headless = true, .mute = true}, engine::App::Backend::None);
    if (!StartRun(app, options.seed, error)) return {};
    const std::vector<int> all = LevelsToPlay(GameData::instance->LevelCounts(), 0);
    const std::vector<int> levels = LevelsToPlay(GameData::instance->LevelCounts(), options.levelsPerWorld);

    Economy economy;
    InstallEconomy(economy);

    std::vector<LevelRecord> out;
    for (int campaign : all) {
        if (std::find(levels.begin(), levels.end(), campaign) == levels.end()) {
            // A level left out of a short run still pays what winning it with every mission
            // would, so the levels that are played meet a player as equipped as in a full run.
            if (const Level* level = GameData::instance->GetLevel(campaign)) {
                std::int64_t gold = 0;
                for (const CampaignMission& m : level->missionList)
                    if (m.rType == ItemType::Gold) gold += m.rAmount;
                PlayerData::SetCoin(PlayerData::Coin() + gold);
                SpendEarnings(economy, gold);
            }
            continue;
        }
        LevelRecord r;
        r.campaign = campaign;
        ReadEquipment(r, economy);
        float seconds = 0.0f;
        for (int attempt = 1; attempt <= options.maxTries; ++attempt) {
            const MatchResult m = PlayMatch(app, options, campaign);
            r.tries = attempt;
            seconds += m.seconds;
            r.coinsEarned += m.coins;
            AdvanceClock(economy, m.seconds);
            // After a lost try too: the consolation gold is spent before the next one.
            r.coinsSpent += SpendEarnings(economy, m.coins);
            if (m.win) {
                r.cleared = true;
                r.firstTryWin = attempt == 1;
                break;
            }
        }
        r.matchSeconds = seconds / static_cast<float>(std::max(r.tries, 1));
        out.push_back(r);
    }
    RemoveEconomy();
    ClearWorld();
    return out;
}

}  // namespace fw::balance
