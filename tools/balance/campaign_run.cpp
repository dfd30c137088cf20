#include "campaign_run.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/item_level.h"
#include "data/player_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "modes/campaign_ingame_ui.h"
#include "modes/campaign_mode.h"
#include "modes/campaign_scene.h"
#include "modes/campaign_screens.h"

namespace fw::balance {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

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

void ReadEquipment(LevelRecord& r) {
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

// A fresh frame world for the next match, as loading a scene would leave it.
void ClearWorld() {
    engine::World::Clear();
    engine::RoutineScheduler::Clear();
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::PhysicsWorld::Reset();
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
    CampaignMode* mode = BuildCampaignScene(CampaignSettings{});
    std::string line;
    mode->OnResult.Add([&line](const std::string& l) { line = l; });
    engine::Ref<CampaignMode> modeRef = mode;
    app.Frame(kFrame, false);
    app.Frame(kFrame, false);
    if (CampaignPregameUI* pre = mode->pregame.Get()) pre->StartPlayGame();
    const std::int64_t coinsBefore = PlayerData::Coin();
    float declineWait = 0.0f;
    const int frameLimit = static_cast<int>(options.matchLimitSeconds / kFrame);
    int frame = 0;
    for (; frame < frameLimit && line.empty() && modeRef; ++frame) {
        if (Stickman* p = mode->Player(); p && !p->gameObject->GetComponent<ModelPlayer>()) {
            auto* model = p->gameObject->AddComponent<ModelPlayer>();
            model->skill = options.skill;
            model->archer = p;
            model->mode = modeRef;
        }
        // The modelled player does not watch ads: it lets the respawn offer go after a second.
        if (CampaignIngameUI* ui = mode->ingame.Get();
            ui && ui->groupRespawn && ui->groupRespawn->ActiveInHierarchy()) {
            declineWait += kFrame;
            if (declineWait > 1.0f) {
                declineWait = 0.0f;
                ui->NoThanks();
            }
        }
        app.Frame(kFrame, false);
    }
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

std::int64_t SpendEarnings() {
    std::int64_t spent = 0;
    for (;;) {
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        std::int32_t bestID = -1;
        for (const Slot& s : EquippedSlots()) {
            const auto item = InventorySystem::GetInventoryItemByID(s.uniqueID);
            if (!item) continue;
            const std::int64_t price = NextLevelPrice(*item);
            if (price < best) best = price, bestID = item->uniqueID;
        }
        if (bestID < 0 || best > PlayerData::Coin()) break;
        const auto item = InventorySystem::GetInventoryItemByID(bestID);
        PlayerData::SetCoin(PlayerData::Coin() - best);
        InventorySystem::ModifyItem(bestID, item->level + 1);
        spent += best;
    }
    return spent;
}

std::vector<LevelRecord> PlayCampaign(const RunOptions& options, std::string& error) {
    engine::App app(engine::AppOptions{.headless = true, .mute = true}, engine::App::Backend::None);
    if (!app.Init()) {
        error = "the headless app did not start";
        return {};
    }
    engine::Random::InitState(options.seed);
    ClearWorld();
    engine::GameObject::Create("GameData")->AddComponent<GameData>();
    if (!GameData::instance || GameData::instance->worldList.empty()) {
        error = "the level map or the item catalogue did not load (see the log)";
        return {};
    }
    const std::vector<int> all = LevelsToPlay(GameData::instance->LevelCounts(), 0);
    const std::vector<int> levels = LevelsToPlay(GameData::instance->LevelCounts(), options.levelsPerWorld);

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
                SpendEarnings();
            }
            continue;
        }
        LevelRecord r;
        r.campaign = campaign;
        ReadEquipment(r);
        float seconds = 0.0f;
        for (int attempt = 1; attempt <= options.maxTries; ++attempt) {
            const MatchResult m = PlayMatch(app, options, campaign);
            r.tries = attempt;
            seconds += m.seconds;
            r.coinsEarned += m.coins;
            if (m.win) {
                r.cleared = true;
                r.firstTryWin = attempt == 1;
                break;
            }
            // Between lost tries the player spends what the consolation gold allows, too.
            r.coinsSpent += SpendEarnings();
        }
        r.matchSeconds = seconds / static_cast<float>(std::max(r.tries, 1));
        r.coinsSpent += SpendEarnings();
        out.push_back(r);
    }
    ClearWorld();
    return out;
}

}  // namespace fw::balance
