#pragma once

#include <string>

#include "data/chest_reward.h"

namespace fw {

/// Registers the pictures of the daily screens, each drawn in code and only where no picture of
/// that name exists yet: the mission icons ("killlll", "arrwww", "winnnn", "damageee", "surr",
/// "campp", "headshotttt"), the daily reward's tiles and title strips
/// ("ui_daily_reward_slot_active", "ui_daily_reward_slot_day7_active", "ui_daily_reward_slot_lock",
/// "ui_daily_reward_slot_lock_day7", "ui_daily_reward_contain_titile_active",
/// "ui_daily_reward_contain_titile_lock"), the spin's highlight ("daily_spin_highlight"), the
/// holiday box slot ("daily_holiday_box"), a chest ("daily_chest"), a badge ("daily_badge") and
/// plain item pictures for items that have no icon of their own ("daily_icon_bow",
/// "daily_icon_outfit", "daily_icon_jewel"). Safe to call more than once.
void RegisterDailySprites();

/// The icon of a reward: the currency icons, or the item's own picture (ItemIcons: "char<id>",
/// "bow<id>", "<id>_item") when one is registered, else the plain picture of its kind.
std::string RewardIconName(const ChestReward& reward);

}  // namespace fw
