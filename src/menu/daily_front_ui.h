#pragma once

#include <optional>

#include "data/game_utils.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

class DailyMissionUI;
class DailyRewardUI;
class TodayDealUI;
class TodayTryUI;

/// The daily corner of the menu, on a screen of its own: buttons for the daily missions, the
/// daily reward, today's deal and the free trial, each with its badge, and the coins, diamonds
/// and energy. It keeps the front screen's daily rules: on arrival the reward opens when it is
/// due; each time the screen shows again the daily features renew if the day turned (the reward
/// opens once for a new day), and the badges are refreshed. Esc closes the open panel.
class DailyFrontUI : public engine::Component {
public:
    engine::Ref<DailyMissionUI> missions;
    engine::Ref<DailyRewardUI> reward;
    engine::Ref<TodayDealUI> todayDealUI;
    engine::Ref<TodayTryUI> todayTryUI;
    /// The badges.
    engine::Ref<engine::GameObject> missionIconAlert, rewardAlert, DailyDealAlert, TryFreeAlert;
    engine::Ref<engine::Label> lbCoin, lbDiamond, lbEnergy, lbDate;

    /// Builds the screen and its panels under `ui` (a UI root below the "UpOfUp" layer, so the
    /// deal's and the trial's preview fighters show). `dev` adds previews of the victory spin and
    /// the holiday box.
    static DailyFrontUI* Create(engine::GameObject& ui, bool dev);

    /// The arrival: the reward's position from the record, and the reward panel when it is due.
    void Start() override;
    /// Shown again: renewal and badges.
    void OnEnable() override;
    void Update() override;

    /// Hides the panels and shows this screen.
    void ShowOutMenu();
    void ShowDailyMissions();
    void ShowDailyReward();
    void ShowTodayDeal();
    void ShowTodayTry();
    /// Renews what the turned day renews, opens the reward once for a new day, refreshes badges.
    void CheckNewDay();
    void RefreshBadges();
    /// What Esc does: Continue on a finished spin or holiday box, else closes the deal, the trial,
    /// or the missions or reward panel.
    void Back();

private:
    void HideAll();
    std::optional<DateTime> seenDay_;
};

/// The back key for the daily corner: Esc runs DailyFrontUI::Back. It sits on the UI root, which
/// stays active while the corner itself hides behind a panel.
class DailyBackKey : public engine::Component {
public:
    engine::Ref<DailyFrontUI> front;
    void Update() override;
};

}  // namespace fw
