#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

class GameData;
class SoloMode;

/// What the post-game screens of a one-player match share (the campaign's and the survival
/// ladder's derive from it): the win or loss banner, the player's four statistics, the payment
/// of coins and diamonds (the diamonds shown after a win only), the chest gift, the extra coins
/// for a rewarded ad, the fight report and the way back to the menu. Each mode lays them out
/// where its screen wants them and adds its own.
class SoloPostGameUI : public engine::Component {
public:
    /// The match the screen reports on.
    engine::Ref<SoloMode> solo;
    engine::Ref<engine::Label> lbGoldGet, lbDiamondGet, lbKill, lbHeadshot, lbDamage, lbArrow;
    engine::Ref<engine::GameObject> LeftWin, LeftLose, rewardDiamondOnWin;

    bool Settled() const { return settled_; }
    /// Opens the fight report card over the screen.
    void ShowFightReport();
    /// Back to the menu (the mode's own way: the campaign's opens on the map).
    virtual void BackToMenu() = 0;
    /// The chest gift and the extra coins, each mode by its own rule.
    virtual void OpenGift() = 0;
    virtual void GetMoreCoins() = 0;

protected:
    /// A screen's object under `root`, named `name`, over its dimmed backdrop (the screen's
    /// component goes on it next).
    static engine::GameObject* MakeScreen(engine::GameObject& root, const std::string& name);
    /// The panel of `size` at `pos` on `ui`'s screen, for `match`.
    static engine::GameObject& AddPanel(SoloPostGameUI& ui, SoloMode& match, engine::Vec2 size, engine::Vec2 pos);
    /// The VICTORY and DEFEAT banners at height `y` of the panel.
    static void AddResultBanners(SoloPostGameUI& ui, engine::GameObject& panel, float y);
    /// The four statistics at their places on the panel.
    static void AddStats(SoloPostGameUI& ui, engine::GameObject& panel, engine::Vec2 kills, engine::Vec2 headshots,
                         engine::Vec2 damage, engine::Vec2 arrows);
    /// The payment: a plate of `plateWidth` centred at `plate`, the coin icon at x `coinX` and
    /// the diamond icon at x `gemX`, each with its amount just right of it.
    static void AddPayment(SoloPostGameUI& ui, engine::GameObject& panel, engine::Vec2 plate, float plateWidth,
                           float coinX, float gemX);

    /// The "Open gift" and "More coins" buttons at `gift` and `more`, both of `size`.
    static void AddExtras(SoloPostGameUI& ui, engine::GameObject& panel, engine::Vec2 gift, engine::Vec2 more,
                          engine::Vec2 size);
    /// The way back to the menu at `pos`, captioned `caption`.
    static void AddMenuButton(SoloPostGameUI& ui, engine::GameObject& panel, engine::Vec2 pos,
                              const std::string& caption);

    /// The statistics' texts.
    void ShowStats(std::int32_t kills, std::int32_t headshots, std::int32_t arrows, float damage);
    /// The banner of the result and the amounts paid ("+N"), the diamonds after a win only.
    void ShowResult(bool win, std::int64_t gold, std::int32_t diamonds);

    /// The chest gift: two in a row are free common chests (counted by the win count); after
    /// them a gift needs a rewarded ad, whose completion starts the count again and opens the
    /// chest `chestWhenPaid` names when the ad pays.
    static void OpenChestGift(int (*chestWhenPaid)());
    /// A rewarded ad that pays `gold` × `factor` coins more (held to the largest amount).
    static void PayMoreCoins(std::int64_t gold, std::int64_t factor);
    /// Leaves for the menu, once: with GameData::fromGameplay set, and the GameData flag
    /// `opensOn` (the panel the menu opens on) when given.
    void LeaveForMenu(bool GameData::*opensOn = nullptr);

    bool settled_ = false;
    bool leaving_ = false;
};

}  // namespace fw
