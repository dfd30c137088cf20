/*
 * Builds the campaign's pregame and pause screens under a UI root and fills the pregame one from
 * the level being played. Create makes the widgets once, with a fixed number of mission rows. Open
 * then only rewrites texts and switches stars on or off, so it can run again for another level.
 * Both screens hold the match in their campaign reference, which Open needs for its text.
 */
#include "modes/campaign_screens.h"

#include <string>

#include "data/game_data.h"
#include "data/game_utils.h"
#include "engine/core/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/campaign_mode.h"
#include "modes/hud_widgets.h"

namespace fw {

using engine::Anchor;
using engine::GameObject;

// --- pregame -------------------------------------------------------------------------------------

CampaignPregameUI* CampaignPregameUI::Create(GameObject& root, CampaignMode& mode, int rows) {
    GameObject* screen = root.CreateChild("CampaignPregame");
    hud::AddBackdrop(*screen, 0.45f);
    auto* ui = screen->AddComponent<CampaignPregameUI>();
    ui->campaign = &mode;
    GameObject& panel = BuildTop(*ui, mode);
    ui->lbWorld->width = 1140.0f;  // larger text shrinks to the panel

    engine::Label* header = hud::AddLabel(panel, "MissionsHeader", Anchor::None, {0.0f, 36.0f}, 38);
    header->text = "Missions";
    // Row k's star and label are appended in the same pass, so index k means the same row in both
    // lists; Open relies on this.
    for (int k = 0; k < rows; ++k) {
        // Rows are 62 apart: row 0 sits at 100, row 2 at 224.
        const float y = 100.0f + static_cast<float>(k) * 62.0f;
        GameObject* star = panel.CreateChild("Star" + std::to_string(k));
        star->AddComponent<engine::Sprite>("ui_star_on", 48.0f, 48.0f);
        star->transform.SetLocalPosition({-440.0f, y});
        ui->rowStars_.push_back(star);
        engine::Label* row = hud::AddLabel(panel, "Mission" + std::to_string(k), Anchor::None, {-400.0f, y}, 36,
                                           engine::TextAlignH::Left);
        // With the pivot at the middle of the left edge, texts of different lengths all start at x
        // -400, level with their star.
        row->pivot = {0.0f, 0.5f};
        row->width = 980.0f;
        ui->lbMission.push_back(row);
    }
    BuildButtons(*ui, panel);
    return ui;
}

// The object is shown before the mode is looked up, so without a mode the screen appears with the
// texts it already had.
void CampaignPregameUI::Open() {
    gameObject->SetActive(true);
    CampaignMode* mode = campaign.Get();
    if (!mode) return;
    // World and level count from zero and are shown plus one: campaign 203 is world 2, level 3,
    // and reads "World 3 - Level 4" when the game data has no such world.
    const int world = GameUtils::GetWordID(mode->Campaign());
    const int level = GameUtils::GetLevelID(mode->Campaign());
    const World* w = GameData::instance ? GameData::instance->GetWorld(world) : nullptr;
    if (engine::Label* l = lbLevel.Get()) l->text = "Campaign";
    if (engine::Label* l = lbWorld.Get())
        l->text =
            (w ? w->name : std::string("World ") + std::to_string(world + 1)) + " - Level " + std::to_string(level + 1);
    const auto& missions = mode->playingLevel.missionList;
    // Runs over the rows built, not over the missions: every row is rewritten, which clears what a
    // longer level left behind, and missions beyond the last row are not listed.
    for (std::size_t k = 0; k < lbMission.size(); ++k) {
        engine::Label* l = lbMission[k].Get();
        if (!l) continue;
        const bool used = k < missions.size();
        l->text = used ? missions[k].Description() : std::string();
        // Rows past the level's missions keep their layout but show nothing.
        if (k < rowStars_.size())
            if (GameObject* star = rowStars_[k].Get()) star->SetActive(used);
    }
    ShowWorldPicture(world);
}

// --- pause ---------------------------------------------------------------------------------------

CampaignPauseUI* CampaignPauseUI::Create(GameObject& root, CampaignMode& mode) {
    GameObject* screen = root.CreateChild("CampaignPause");
    auto* ui = screen->AddComponent<CampaignPauseUI>();
    ui->campaign = &mode;
    Build(*ui, mode, "Leave the level");
    return ui;
}

}  // namespace fw
