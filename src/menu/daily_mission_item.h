#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class Button;
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

class DailyMission;
class DailyMissionUI;

/// One row of the missions panel: the kind's icon, the description, the coin reward and the claim
/// button, which reads the progress ("18/20"), "Claim" or "Completed".
class DailyMissionItem : public engine::Component {
public:
    engine::Ref<engine::Label> lbDesc, lbReward, lbProgress;
    engine::Ref<engine::Sprite> sprIcon, sprReward;
    /// The claim button.
    engine::Ref<engine::Button> sprClaim;
    engine::Ref<DailyMissionUI> controller;
    /// The slot shown.
    int id = 0;

    /// A row of `width` centred at `pos` under `parent`.
    static DailyMissionItem* Create(engine::GameObject& parent, const std::string& name, engine::Vec2 pos, float width);

    /// Shows mission `dm`. Done and collected: "ui_btn_yellow", "Completed", not tappable. Done,
    /// not collected: "ui_btn_green", "Claim", tappable. Not done: "ui_btn_normal", progress "/"
    /// target (each rounded half to even), not tappable.
    void SetItem(const DailyMission& dm, DailyMissionUI* ui);
    /// The claim button: the panel's ClaimOneReward(id).
    void CollectPrize();
};

}  // namespace fw
