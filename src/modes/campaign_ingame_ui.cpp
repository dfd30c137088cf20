/*
 * Creates the campaign's in-game screen object, links it to its mode and lets the inherited Build
 * fill it in.
 */
#include "modes/campaign_ingame_ui.h"

#include "engine/core/game_object.h"
#include "modes/campaign_mode.h"

namespace fw {

CampaignIngameUI* CampaignIngameUI::Create(engine::GameObject& root, CampaignMode& mode) {
    engine::GameObject* screen = root.CreateChild("CampaignIngame");
    auto* ui = screen->AddComponent<CampaignIngameUI>();
    ui->campaign = &mode;
    Build(*ui, mode);
    return ui;
}

}  // namespace fw
