/*
 * Builds one row of the missions panel and fills it from a mission. Create lays the row out once
 * with empty texts, and SetItem can then be called again whenever the mission changes. A tap on
 * the claim button passes the stored slot number to the panel, which does the claiming.
 */
#include "menu/daily_mission_item.h"

#include "data/daily_mission.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/daily_mission_ui.h"
#include "menu/daily_widgets.h"

namespace fw {

using engine::GameObject;
using engine::TextAlignH;
using engine::Vec2;

DailyMissionItem* DailyMissionItem::Create(GameObject& parent, const std::string& name, Vec2 pos, float width) {
    GameObject* row = parent.CreateChild(name);
    row->transform.SetLocalPosition(pos);
    auto* back = row->AddComponent<engine::Sprite>("ui_panel_dark", width, 150.0f);
    back->color = engine::Color{1.0f, 1.0f, 1.0f, 0.9f};
    auto* item = row->AddComponent<DailyMissionItem>();
    engine::Ref<DailyMissionItem> self(item);
    // Children are placed from the row's centre, so the left edge lies at minus half the width.
    const float left = -width * 0.5f;
    item->sprIcon = daily_ui::AddSprite(*row, "Icon", "", {left + 85.0f, 0.0f}, {110.0f, 110.0f});
    item->lbDesc = daily_ui::AddText(*row, "Desc", {left + 170.0f, -22.0f}, "", 40, daily_ui::Ink, TextAlignH::Left);
    // With a width of 1400 the text runs from -530 to 340 and the button begins at 360, a gap of
    // 20.
    item->lbDesc->width = width - 530.0f;  // up to the claim button: larger text shrinks to it
    item->sprReward = daily_ui::AddSprite(*row, "Coin", "ui_coin", {left + 195.0f, 36.0f}, {44.0f, 44.0f});
    item->lbReward =
        daily_ui::AddText(*row, "Reward", {left + 228.0f, 36.0f}, "", 34, daily_ui::Gold, TextAlignH::Left);
    item->sprClaim = daily_ui::AddButton(*row, "Claim", "ui_btn_normal", {width * 0.5f - 190.0f, 0.0f},
                                         {300.0f, 110.0f}, "", 40, [self] {
                                             if (DailyMissionItem* s = self.Get()) s->CollectPrize();
                                         });
    // The button's own caption serves as the progress text, so SetItem changes one label for all
    // three states.
    item->lbProgress = daily_ui::Caption(item->sprClaim.Get());
    return item;
}

void DailyMissionItem::SetItem(const DailyMission& dm, DailyMissionUI* ui) {
    id = dm.missionOrder;
    controller = ui;
    if (engine::Sprite* icon = sprIcon.Get()) icon->spriteName = dm.IconName();
    if (engine::Label* l = lbDesc.Get()) l->text = dm.Description();
    if (engine::Label* l = lbReward.Get()) l->text = std::to_string(dm.Reward());
    engine::Button* claim = sprClaim.Get();
    engine::Label* progress = lbProgress.Get();
    // The icon, description and reward are already updated here; only the claim state needs both
    // the button and its caption.
    if (!claim || !progress) return;
    // Tested first because a collected mission is also done and would otherwise be offered for
    // claiming again.
    if (dm.IsDone() && dm.Collected()) {
        claim->spriteName = "ui_btn_yellow";
        progress->text = "Completed";
        claim->isEnabled = false;
    } else if (dm.IsDone()) {
        claim->spriteName = "ui_btn_green";
        progress->text = "Claim";
        claim->isEnabled = true;
    } else {
        claim->spriteName = "ui_btn_normal";
        // Only the text is rounded: 17.5 of 20 reads "18/20", and a mission not yet done at 19.6
        // reads "20/20" but stays locked, since IsDone decides the state.
        progress->text =
            std::to_string(RoundToEven(dm.CurrentProgress())) + "/" + std::to_string(RoundToEven(dm.Amount()));
        claim->isEnabled = false;
    }
}

// The row does not change its own look here; a new state appears with the next SetItem.
void DailyMissionItem::CollectPrize() {
    if (DailyMissionUI* ui = controller.Get()) ui->ClaimOneReward(id);
}

}  // namespace fw
