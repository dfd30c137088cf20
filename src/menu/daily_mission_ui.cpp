/*
 * Builds the daily missions panel and repaints it from the mission controller. Create lays out the
 * rows, the chest button and the offer of a new set, and wires the buttons to the methods below.
 * OnEnable picks up the controller from GameData, and ShowList then derives the whole look from
 * it, so the claim and purchase methods change the controller first and call ShowList afterwards.
 * The widgets are never the record of what was claimed or paid.
 */
#include "menu/daily_mission_ui.h"

#include "data/daily_mission_controller.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/daily_mission_item.h"
#include "menu/daily_services.h"
#include "menu/daily_widgets.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {
constexpr Vec2 kPlate{1500.0f, 920.0f};
}

// AddPanel returns the plate, and the component goes on the plate's parent, so switching off
// gameObject in BackToMenu hides the whole panel and not just the plate. The button callbacks
// capture a Ref instead of a raw pointer and test it at each tap, so a tap after the component is
// gone does nothing.
DailyMissionUI* DailyMissionUI::Create(GameObject& parent, int rows) {
    GameObject* plate = daily_ui::AddPanel(parent, "DailyMissions", kPlate, "Daily Missions");
    GameObject* panel = plate->transform.Parent()->gameObject;
    auto* ui = panel->AddComponent<DailyMissionUI>();
    engine::Ref<DailyMissionUI> self(ui);
    daily_ui::AddClose(*plate, kPlate, [self] {
        if (DailyMissionUI* s = self.Get()) s->BackToMenu();
    });

    GameObject* list = plate->CreateChild("GroupMission");
    ui->GroupMission = list;
    // Rows are 170 apart: three of them sit at y -230, -60 and 110. A fourth would land at 280, on
    // the level of the chest button centred at 330, so more rows need a new layout.
    for (int i = 0; i < rows; ++i)
        ui->dmItem.push_back(DailyMissionItem::Create(*list, "Mission" + std::to_string(i),
                                                      {0.0f, -230.0f + static_cast<float>(i) * 170.0f}, 1320.0f));
    GameObject* fresh = plate->CreateChild("GroupLoadNew");
    ui->GroupLoadNew = fresh;
    daily_ui::AddText(*fresh, "Done", {0.0f, -170.0f}, "All of today's missions are done!", 48, daily_ui::Ink);
    daily_ui::AddText(*fresh, "Offer", {0.0f, -90.0f}, "Want a new set right now?", 38, daily_ui::Dim);
    // The caption "20" is fixed text, while PurchaseWithDiamond charges
    // DailyMissionController::RefreshDiamonds; change both together.
    engine::Button* diamonds =
        daily_ui::AddButton(*fresh, "Diamonds", "ui_btn_green", {-220.0f, 40.0f}, {360.0f, 120.0f}, "20", 44, [self] {
            if (DailyMissionUI* s = self.Get()) s->PurchaseWithDiamond();
        });
    daily_ui::AddSprite(*diamonds->gameObject, "Diamond", "ui_diamond", {-70.0f, -2.0f}, {56.0f, 56.0f});
    daily_ui::Caption(diamonds)->transform->SetLocalPosition({30.0f, -3.0f});
    daily_ui::AddButton(*fresh, "Video", "ui_btn_yellow", {220.0f, 40.0f}, {360.0f, 120.0f}, "Watch a video", 36,
                        [self] {
                            if (DailyMissionUI* s = self.Get()) s->PurchaseWithVideo();
                        });

    ui->sprClaimAll =
        daily_ui::AddButton(*plate, "ClaimAll", "ui_btn_normal", {140.0f, 330.0f}, {420.0f, 120.0f}, "", 44, [self] {
            if (DailyMissionUI* s = self.Get()) s->ClaimAllDoneReward();
        });
    ui->lbClaimAll = daily_ui::Caption(ui->sprClaimAll.Get());
    daily_ui::AddSprite(*plate, "Chest", "daily_chest", {-170.0f, 330.0f}, {150.0f, 150.0f});
    return ui;
}

// The controller is taken anew at each enable. Without GameData the earlier reference stays, and
// ShowList copes with an empty one by leaving the panel as it was.
void DailyMissionUI::OnEnable() {
    if (GameData* data = GameData::instance) dmController = data->dmController;
    ShowList();
}

void DailyMissionUI::ShowList() {
    DailyMissionController* dm = dmController.Get();
    if (!dm) return;
    for (std::size_t i = 0; i < dmItem.size(); ++i) {
        DailyMissionItem* row = dmItem[i].Get();
        if (!row) continue;
        // Slots pair with rows by index. With three rows and two missions the third row is
        // switched off; missions beyond the last row are not drawn.
        const bool has = i < dm->todayMissions.size();
        row->gameObject->SetActive(has);
        if (has) row->SetItem(dm->todayMissions[i], this);
    }
    const bool chestTaken = DailyMissionController::IsCollectAllMission();
    if (GameObject* g = GroupMission.Get()) g->SetActive(!chestTaken);
    if (GameObject* g = GroupLoadNew.Get()) g->SetActive(chestTaken);
    engine::Button* chest = sprClaimAll.Get();
    engine::Label* text = lbClaimAll.Get();
    if (!chest || !text) return;
    // The taken flag picks between yellow and green only inside this branch; while missions are
    // still open the button shows the count and cannot be tapped.
    if (dm->IsAllMissionsDone()) {
        chest->spriteName = chestTaken ? "ui_btn_yellow" : "ui_btn_green";
        text->text = chestTaken ? "Completed" : "Claim Reward";
        chest->isEnabled = !chestTaken;
    } else {
        chest->spriteName = "ui_btn_normal";
        text->text = std::to_string(dm->CollectedCount()) + "/3";
        chest->isEnabled = false;
    }
}

// The click sounds only when CollectPrize reports success, but the list is redrawn either way.
void DailyMissionUI::ClaimOneReward(int id) {
    if (DailyMissionController* dm = dmController.Get()) {
        if (dm->CollectPrize(id)) DailyServices::PlayClick();
    }
    ShowList();
}

void DailyMissionUI::ClaimAllDoneReward() {
    DailyMissionController* dm = dmController.Get();
    // The conditions are tested again here and do not rely on the button having been disabled by
    // the last ShowList.
    if (!dm || !dm->IsAllMissionsDone() || DailyMissionController::IsCollectAllMission()) return;
    // Both conditions are needed: survival level 25 with that campaign level still locked gives
    // chest 0.
    const bool rare = PlayerData::LevelSurvival() >= 20 && PlayerData::IsCampaignUnlocked(0, 10);
    // The chest is marked taken only once it really opened, so it is never lost.
    if (!DailyServices::OpenChest(rare ? 1 : 0)) {
        DailyServices::Notice("The chest cannot be opened right now; it waits for you here.");
        return;
    }
    dm->CollectAllDoneReward();
    ShowList();
}

void DailyMissionUI::PurchaseWithDiamond() {
    DailyMissionController* dm = dmController.Get();
    if (!dm) return;
    // The check only compares and tells the player; the price is taken by the SetDiamond line
    // below, before the new set is made.
    if (!DailyServices::CheckEnoughDiamond(DailyMissionController::RefreshDiamonds)) return;
    PlayerData::SetDiamond(PlayerData::Diamond() - DailyMissionController::RefreshDiamonds);
    dm->GetNewMissionList();
    ShowList();
}

// The callback can run long after the tap, when this panel may be gone, so it holds a Ref and not
// this.
void DailyMissionUI::PurchaseWithVideo() {
    engine::Ref<DailyMissionUI> self(this);
    DailyServices::ShowRewarded([self] {
        DailyMissionUI* s = self.Get();
        DailyMissionController* dm = s ? s->dmController.Get() : nullptr;
        // With the panel or its controller reference gone, the controller is looked up through
        // GameData, so the watched video still brings the new set; only the redraw is skipped.
        if (!dm) {
            if (GameData* data = GameData::instance) dm = data->dmController.Get();
        }
        if (dm) dm->GetNewMissionList();
        if (s) s->ShowList();
        DailyServices::LogEvent("reward_dailyrefresh");
    });
}

void DailyMissionUI::BackToMenu() {
    if (controller) {
        controller();
    } else {
        gameObject->SetActive(false);
    }
}

}  // namespace fw
