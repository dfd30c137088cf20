#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class Button;
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

class DailyMissionController;
class DailyMissionItem;

/// The daily missions panel (menu panel 3): one row per mission of the day, the chest for
/// collecting them all, and, once the chest is taken, a new set for 20 diamonds or a video.
class DailyMissionUI : public engine::Component {
public:
    /// Back to the front screen (the menu's panel switcher sets it).
    std::function<void()> controller;
    engine::Ref<DailyMissionController> dmController;
    std::vector<engine::Ref<DailyMissionItem>> dmItem;
    /// The mission list, and the group offering a new set.
    engine::Ref<engine::GameObject> GroupMission, GroupLoadNew;
    /// The all-collected chest button and its text.
    engine::Ref<engine::Button> sprClaimAll;
    engine::Ref<engine::Label> lbClaimAll;

    /// The panel (inactive) under `parent`, with one row per slot of the day.
    static DailyMissionUI* Create(engine::GameObject& parent, int rows = 3);

    /// Takes GameData::dmController and shows the list.
    void OnEnable() override;
    /// Fills the rows from the slots. GroupMission shows until the chest is taken, GroupLoadNew
    /// after. The chest button: all collected, "ui_btn_green" "Claim Reward", tappable; chest
    /// taken, "ui_btn_yellow" "Completed"; otherwise "ui_btn_normal" with the count and "/3".
    void ShowList();
    /// A row's claim: CollectPrize(id), then ShowList.
    void ClaimOneReward(int id);
    /// The chest button: when every slot is collected and the chest not yet taken, a chest (rare
    /// once survival level 20 and campaign level 10 of world 0 are reached, common otherwise);
    /// the chest is marked taken only when it opened.
    void ClaimAllDoneReward();
    /// A new set for 20 diamonds; nothing without them.
    void PurchaseWithDiamond();
    /// A new set after a rewarded video ("reward_dailyrefresh").
    void PurchaseWithVideo();
    void BackToMenu();
};

}  // namespace fw
