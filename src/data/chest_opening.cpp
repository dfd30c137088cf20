/*
 * Stores rolled chests as a queue in one preferences string and pays them out from the front. Add
 * and RemoveFirst read the whole queue through Waiting, change the copy and write it back through
 * Store, so the saved text is the only state. Parse is strict and takes all or nothing: one bad
 * field rejects the whole record, which Waiting then sets aside. GrantOldest ties payment and
 * removal together in a transaction, so a chest is not paid twice or removed unpaid.
 */
#include "data/chest_opening.h"

#include "data/chest_tables.h"
#include "data/game_utils.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace fw {

using engine::Prefs;

namespace {

// Empty parts are kept and the result has at least one part, even for empty text, so callers may
// read the first without a check. The parts are views into the given text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Plain decimal digits with an optional leading '-', nothing else: the record is ours, so
// anything looser means it was damaged.
std::optional<std::int32_t> Number(std::string_view field) {
    const std::string_view digits = !field.empty() && field[0] == '-' ? field.substr(1) : field;
    // Ten digits is the longest a 32-bit value can have; a ten-digit number may still be too
    // large, which is left to ParseInt32.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    return GameUtils::ParseInt32(field);
}

std::optional<ChestReward> ParseReward(std::string_view text) {
    const auto fields = Split(text, ':');
    if (fields.size() != 3) return std::nullopt;
    const auto type = Number(fields[0]), id = Number(fields[1]), amount = Number(fields[2]);
    // The type is checked before a ChestReward is built, so the item test below sees just known
    // kinds.
    if (!type || !id || !amount || *type < 0 || *type > 5) return std::nullopt;
    const ChestReward r{.type = *type, .id = *id, .amount = *amount};
    // Items carry an id and no amount, currencies an amount and no id: "4:13:0" and "0:0:200"
    // pass, "4:13:2" and "0:0:0" do not.
    if (r.IsItem() ? (r.id < 0 || r.amount != 0) : (r.id != 0 || r.amount <= 0)) return std::nullopt;
    return r;
}

}  // namespace

std::string ChestOpenings::ToText(const std::vector<ChestOpening>& chests) {
    std::string text;
    for (const ChestOpening& chest : chests) {
        // The text is empty only before the first chest, since each chest writes at least its id.
        if (!text.empty()) text += '|';
        text += std::to_string(chest.chestId);
        for (const ChestReward& r : chest.rewards)
            text += ';' + std::to_string(r.type) + ':' + std::to_string(r.id) + ':' + std::to_string(r.amount);
    }
    return text;
}

std::optional<std::vector<ChestOpening>> ChestOpenings::Parse(std::string_view text) {
    std::vector<ChestOpening> chests;
    if (text.empty()) return chests;
    for (std::string_view chestText : Split(text, '|')) {
        // Tested before a chest is added, so exactly MaxWaiting chests still read and one more
        // rejects the text.
        if (chests.size() == MaxWaiting) return std::nullopt;
        const auto fields = Split(chestText, ';');
        const auto id = Number(fields[0]);
        if (!id || !ChestTables::Kind(*id)) return std::nullopt;
        // The id counts as a field too, hence at least 2 and at most 1 + MaxRewards.
        if (fields.size() < 2 || fields.size() > 1 + static_cast<std::size_t>(ChestTables::MaxRewards))
            return std::nullopt;
        ChestOpening chest{.chestId = *id, .rewards = {}};
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const auto reward = ParseReward(fields[i]);
            if (!reward) return std::nullopt;
            chest.rewards.push_back(*reward);
        }
        chests.push_back(std::move(chest));
    }
    return chests;
}

// Reading can also write: a damaged record is removed here, so the next call finds no key and
// reports nothing.
std::vector<ChestOpening> ChestOpenings::Waiting() {
    const std::string key(Key);
    if (!Prefs::HasKey(key)) return {};
    const std::string text = Prefs::GetString(key);
    if (auto chests = Parse(text)) return std::move(*chests);
    const std::string side = key + ".bad";
    // The copy is made before the key is deleted below, so the damaged text is not lost in
    // between.
    if (!(Prefs::HasKey(side) && Prefs::GetString(side) == text)) Prefs::SetString(side, text);
    engine::Log::Error("ChestOpenings: stored value of \"" + key + "\" does not parse: \"" + text + "\" (kept as \"" +
                       side + "\"); no chest is waiting");
    Prefs::DeleteKey(key);
    return {};
}

// An empty queue is stored as an absent key, which Waiting takes as no chests.
void ChestOpenings::Store(const std::vector<ChestOpening>& chests) {
    if (chests.empty())
        Prefs::DeleteKey(std::string(Key));
    else
        Prefs::SetString(std::string(Key), ToText(chests));
}

bool ChestOpenings::Add(const ChestOpening& chest) {
    std::vector<ChestOpening> chests = Waiting();
    if (chests.size() >= MaxWaiting) return false;
    chests.push_back(chest);
    Store(chests);
    return true;
}

void ChestOpenings::RemoveFirst() {
    std::vector<ChestOpening> chests = Waiting();
    if (chests.empty()) return;
    chests.erase(chests.begin());
    Store(chests);
}

// The amount is used for currencies alone; items go in by id, one per reward. A type that matches
// no case grants nothing.
void ChestOpenings::GrantReward(const ChestReward& reward) {
    switch (reward.Type()) {
        case ItemType::Gold:
            PlayerData::SetCoin(PlayerData::Coin() + reward.amount);
            break;
        case ItemType::Diamond:
            PlayerData::SetDiamond(PlayerData::Diamond() + reward.amount);
            break;
        case ItemType::ManaPotion:
            PlayerData::SetManaPotion(PlayerData::ManaPotion() + reward.amount);
            break;
        case ItemType::Outfit:
        case ItemType::Bow:
        case ItemType::Jewel:
            InventorySystem::AddItem(reward.Type(), reward.id, 0);
            break;
    }
}

// The rewards are not compared with the record, so the caller must pass those of the oldest
// waiting chest; others would be paid while that chest is removed.
bool ChestOpenings::GrantOldest(const std::vector<ChestReward>& rewards) {
    engine::PrefsTransaction tx;
    // Without a transaction nothing is granted, as payment and removal could then be saved
    // separately.
    if (!tx.Began()) return false;
    for (const ChestReward& r : rewards) GrantReward(r);
    RemoveFirst();
    if (tx.Commit()) return true;
    // The save kept none of it: the inventory in memory goes back to what the save holds.
    InventorySystem::Load();
    return false;
}

// For the rewards "4:13:0;3:22:0;2:0:5" this gives 2: the mana potions take no slot.
std::int32_t ChestOpenings::ItemCount(const std::vector<ChestReward>& rewards) {
    std::int32_t n = 0;
    for (const ChestReward& r : rewards) n += r.IsItem() ? 1 : 0;
    return n;
}

bool ChestOpenings::HasRoomFor(std::int32_t items) {
    // With 3 slots free, 3 items fit and 4 do not; zero items fit even when the inventory is full.
    return InventorySystem::MaxInventorySize - InventorySystem::GetInventorySize() >= items;
}

}  // namespace fw
