#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace fw::engine {
class Button;
class GameObject;
class Label;
class TweenScale;
}  // namespace fw::engine

namespace fw {

class PreviewFighter;
class RewardTile;

/// The daily deal panel: today's bow and outfit on a preview fighter, their price in coins, a
/// countdown to midnight and the buy button; bought at most once a day (DailyDeal keeps the
/// record). The front screen lets it renew each time it shows and reads IsDealPurchased for its
/// badge.
class TodayDealUI : public engine::Component {
public:
    static constexpr const char* BoughtLine = "You purchased today's deal! Comeback tomorrow for more deals";
    static constexpr const char* CountdownLine = "Limited-Time offer! Grab it before it expires: ";

    engine::Ref<PreviewFighter> dummyStickman;
    /// The items as not-yet-owned level-0 tiles.
    engine::Ref<RewardTile> outfitSlot, bowSlot;
    engine::Ref<engine::Button> sprBuy;
    engine::Ref<engine::Label> lbBuy, lbPrice;
    /// The not-bought and bought layouts.
    engine::Ref<engine::GameObject> groupBuy, groupDone;
    /// The deal panel itself.
    engine::Ref<engine::GameObject> panelToShow;
    /// The front screen's deal badge (may be unset).
    engine::Ref<engine::GameObject> DailyDealAlert;
    /// The burst played on a purchase.
    engine::Ref<engine::TweenScale> eff;
    std::int32_t BowID = 0, OutfitID = 0;
    std::int64_t price = 0;

    /// The panel (inactive) under `parent`. Its UI root must sit below the "UpOfUp" layer for
    /// the preview fighter to show.
    static TodayDealUI* Create(engine::GameObject& parent);

    /// A new deal when the day changed (the front screen calls it each time it shows).
    void CheckToLoadNewDeal();
    void LoadNewDeal();
    /// Shows the panel and the deal; the bought line, or the countdown when not bought.
    void ShowDealPanel();
    /// Reads the deal, rebuilds the preview when its items changed, the price, and the bought or
    /// not-bought layout.
    void ShowDeal();
    /// Buys: refused with a notice when the inventory has no room for both items, and when the
    /// coins are short, before anything is spent.
    void BuyDeal();
    void Close();
    /// Runs after Close hides the panel (the front screen refreshes its badges).
    std::function<void()> onClosed;
    bool IsDealPurchased() const;

    void OnDisable() override;

private:
    engine::Routine Countdown();
    engine::RoutineHandle countdown_{};
};

}  // namespace fw
