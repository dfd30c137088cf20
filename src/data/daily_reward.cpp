/*
 * Judges and pays the daily reward from one text record holding the last claim's date and the next
 * position. The date test, the position and the payment are separate calls that share only this
 * record; the grant pays, refills and then writes it back. The grant does not test the date, so
 * the due check belongs before it.
 */
#include "data/daily_reward.h"

#include <cstdlib>

#include "data/player_data.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace fw {

using engine::Log;
using engine::Prefs;

std::optional<DailyRewardRecord> DailyRewardRecord::Parse(std::string_view text) {
    std::int32_t fields[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto colon = text.find(':');
        // A colon must follow the first three fields and none the fourth, so "2017:12:20" and
        // "2017:12:20:0:1" both fail.
        if ((colon == std::string_view::npos) != (i == 3)) return std::nullopt;
        const auto value = GameUtils::ParseInt32(text.substr(0, colon));
        if (!value) return std::nullopt;
        fields[i] = *value;
        text = i == 3 ? std::string_view{} : text.substr(colon + 1);
    }
    if (!DateTime::IsValidDate(fields[0], fields[1], fields[2]) || fields[3] < 0) return std::nullopt;
    return DailyRewardRecord{fields[0], fields[1], fields[2], fields[3]};
}

std::string DailyRewardRecord::ToString() const {
    return std::to_string(year) + ":" + std::to_string(month) + ":" + std::to_string(day) + ":" + std::to_string(order);
}

DailyRewardRecord DailyReward::Record() {
    const std::string text = PlayerData::DailyReward();
    if (auto record = DailyRewardRecord::Parse(text)) return *record;
    const std::string key(PlayerData::Key::DailyReward);
    const std::string side = key + ".bad";
    // An existing side copy means bad text was already reported, so later reads return the default
    // silently and leave the first copy intact.
    if (!Prefs::HasKey(side)) {
        const bool copied = Prefs::SetString(side, text);
        Log::Error("DailyReward: stored value of \"" + key + "\" is not year:month:day:position: " + Log::Quote(text) +
                   (copied ? " (kept as \"" + side + "\")" : "") + "; using " +
                   std::string(PlayerData::Default::DailyReward));
    }
    return *DailyRewardRecord::Parse(PlayerData::Default::DailyReward);
}

// A record dated today or later is not due, so a clock set back waits until that date has passed.
bool DailyReward::IsDue() { return GameUtils::Today() > Record().Date(); }

std::int32_t DailyReward::CheckOrder(std::int32_t cycleLength) {
    const std::int32_t order = Record().order;
    return order < cycleLength ? order : 0;
}

std::string DailyReward::PrizeText(std::int32_t prize) {
    // Widened first because the absolute value of the lowest 32-bit integer does not fit in 32
    // bits.
    return "+" + std::to_string(std::llabs(static_cast<long long>(prize)));
}

bool DailyReward::Grant(std::span<const std::int32_t> prizes, std::int32_t& checkOrder, std::int32_t factor,
                        const ChestOpener& openChest) {
    if (prizes.empty() || checkOrder < 0 || checkOrder >= static_cast<std::int32_t>(prizes.size())) {
        Log::Error("DailyReward: no tile " + std::to_string(checkOrder) + " among " + std::to_string(prizes.size()));
        return false;
    }
    const std::int64_t prize = prizes[static_cast<std::size_t>(checkOrder)];
    // A chest can fail to open, so it is tried before anything is written.
    if (prize == 0) {
        const int chest = factor == 1 ? 1 : 2;
        if (!openChest || !openChest(chest)) {
            Log::Error("DailyReward: the chest of today's tile could not be opened; the claim is kept for later");
            return false;
        }
    } else if (prize < 0) {
        // The 64-bit prize keeps the negation in range: -5 with factor 2 adds 10 diamonds.
        PlayerData::SetDiamond(PlayerData::Diamond() + factor * -prize);
    } else {
        PlayerData::SetCoin(PlayerData::Coin() + factor * prize);
    }
    PlayerData::SetEnergy(60);
    PlayerData::SetNumVideoCoinLeft(5);
    PlayerData::SetNumVideoDiamondLeft(5);
    checkOrder += 1;
    // With seven prizes, position 6 becomes 7 and wraps to 0; the caller's variable changes too.
    if (checkOrder >= static_cast<std::int32_t>(prizes.size())) checkOrder = 0;
    const DateTime today = GameUtils::Today();
    PlayerData::SetDailyReward(DailyRewardRecord{today.Year(), today.Month(), today.Day(), checkOrder}.ToString());
    return true;
}

}  // namespace fw
