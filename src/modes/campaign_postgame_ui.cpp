/*
 * Builds the campaign's result screen, settles the match and offers the ways on. Create lays out
 * the widgets once and leaves the screen inactive. Open shows it and, the first time, runs the
 * settlement, copies the result into the screen's fields, has Fill write them into the widgets and
 * raises the result line. Mission rows and stars are parallel lists indexed by mission number, so
 * Fill checks each list's size. The buttons that load a level share leaving_, which stops a second
 * load after one has been accepted.
 */
#include "modes/campaign_postgame_ui.h"

#include <cstdio>

#include "combat/stickman.h"
#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/aim_assist_offer.h"
#include "modes/campaign_mode.h"
#include "modes/hud_widgets.h"
#include "modes/match_services.h"
#include "modes/post_game_buttons.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;

namespace {

constexpr Color kGold = Color::FromBytes(255, 214, 70);

}  // namespace

std::string CampaignPostGameUI::PrizeText(std::int32_t rAmount, bool replay) {
    // This changes the displayed number and nothing else; the totals come from the settlement. On
    // a replay the share is rounded with ties going to the even number, so 2.5 would show as +2
    // and 3.5 as +4.
    const std::int64_t shown =
        replay ? RoundHalfEven(static_cast<float>(rAmount) * ReplayGoldShare) : static_cast<std::int64_t>(rAmount);
    std::string text(1, '+');
    text += std::to_string(shown);
    return text;
}

CampaignPostGameUI* CampaignPostGameUI::Create(GameObject& root, CampaignMode& mode, int rows) {
    GameObject* screen = MakeScreen(root, "CampaignPostGame");
    auto* ui = screen->AddComponent<CampaignPostGameUI>();
    ui->campaign = &mode;
    // The button handlers capture this Ref instead of the raw pointer, so a click arriving after
    // the screen is destroyed finds null and does nothing.
    engine::Ref<CampaignPostGameUI> self(ui);

    GameObject* panel = &AddPanel(*ui, mode, {1500.0f, 860.0f}, {0.0f, 40.0f});
    AddResultBanners(*ui, *panel, -440.0f);

    for (int k = 0; k < rows; ++k) {
        GameObject* star = panel->CreateChild("Star" + std::to_string(k));
        ui->stars.push_back(star->AddComponent<engine::Sprite>("ui_star_off", 96.0f, 96.0f));
        // Centres the row of stars on the panel whatever its length: 3 rows give x = -110, 0 and
        // 110, while 2 rows give -55 and 55.
        star->transform.SetLocalPosition({(static_cast<float>(k) - (rows - 1) * 0.5f) * 110.0f, -310.0f});
    }

    // Left column: the player's statistics.
    AddStats(*ui, *panel, {-560.0f, -220.0f}, {-330.0f, -220.0f}, {-560.0f, -90.0f}, {-330.0f, -90.0f});

    // Right column: the missions.
    for (int k = 0; k < rows; ++k) {
        // Rows are 74 units apart going down the panel, so the first three sit at -200, -126 and
        // -52. Further rows move toward the payment block at y = 90.
        const float y = -200.0f + static_cast<float>(k) * 74.0f;
        GameObject* markBack = panel->CreateChild("MarkBack" + std::to_string(k));
        markBack->AddComponent<engine::Sprite>("ui_armory_slot_gray", 58.0f, 58.0f);
        markBack->transform.SetLocalPosition({-150.0f, y});
        GameObject* markObj = markBack->CreateChild("Mark");
        ui->sprIconShow.push_back(markObj->AddComponent<engine::Sprite>("ui_check", 44.0f, 44.0f));
        engine::Label* row = hud::AddLabel(*panel, "Mission" + std::to_string(k), Anchor::None, {-105.0f, y}, 32,
                                           engine::TextAlignH::Left);
        // The pivot sits on the text's left edge, so the row spans -105 to 415. The prize is
        // pivoted on its right edge at 560 and 130 wide, so it begins at 430, which leaves a gap
        // of 15 units.
        row->pivot = {0.0f, 0.5f};
        row->width = 520.0f;  // up to the prize
        ui->lbMission.push_back(row);
        engine::Label* prize = hud::AddLabel(*panel, "Prize" + std::to_string(k), Anchor::None, {560.0f, y}, 34,
                                             engine::TextAlignH::Right);
        prize->pivot = {1.0f, 0.5f};
        prize->width = 130.0f;
        prize->color = kGold;
        ui->lbPrize.push_back(prize);
        GameObject* unit = panel->CreateChild("Unit" + std::to_string(k));
        ui->sprUnit.push_back(unit->AddComponent<engine::Sprite>("ui_mainmenu_header_icon_gold", 48.0f, 48.0f));
        unit->transform.SetLocalPosition({610.0f, y});
    }

    // The payment.
    AddPayment(*ui, *panel, {0.0f, 90.0f}, 900.0f, -330.0f, 120.0f);

    // The extras: the chest gift and extra coins for a video.
    AddExtras(*ui, *panel, {-230.0f, 225.0f}, {230.0f, 225.0f}, {400.0f, 110.0f});
    // How the fight went: the report, and the fight itself again.
    AddFightButtons(*panel, *screen, mode, 0, {-590.0f, 225.0f}, {590.0f, 225.0f}, {280.0f, 100.0f});

    // The ways on.
    AddMenuButton(*ui, *panel, {-470.0f, 360.0f}, "Map");
    engine::Button* replay = hud::AddButton(*panel, "Replay", "ui_btn_yellow", Anchor::None, {-100.0f, 360.0f},
                                            {320.0f, 120.0f}, "Replay", 44);
    replay->onClick.Add([self] {
        if (CampaignPostGameUI* s = self.Get()) s->Replay();
    });
    engine::Button* next = hud::AddButton(*panel, "NextLevel", "ui_btn_green", Anchor::None, {340.0f, 360.0f},
                                          {420.0f, 130.0f}, "Next level", 48);
    next->onClick.Add([self] {
        if (CampaignPostGameUI* s = self.Get()) s->NextLevel();
    });
    // Kept so that Fill can hide the button when the settlement says there is no next level to
    // show.
    ui->NextLevelButton = next->gameObject;

    screen->SetActive(false);
    return ui;
}

void CampaignPostGameUI::Open() {
    gameObject->SetActive(true);
    // The settlement must run once per match, since running it again would settle the same result
    // twice. Reopening the screen, for example after the fight has been watched again, therefore
    // just activates it with the values already filled in.
    if (settled_) return;
    settled_ = true;
    CampaignMode* mode = campaign.Get();
    if (!mode) return;
    const Stickman* player = mode->Player();
    SettlementInput in{.campaign = mode->Campaign(),
                       .level = &mode->playingLevel,
                       .counters = player ? MatchCounters::Of(*player) : MatchCounters{},
                       .win = mode->IsGameWin,
                       .bonusGold = mode->BonusGold(),
                       .hollidayBoxCount = mode->HollidayBoxCount};
    result_ = RunCampaignSettlement(in);
    totalGoldWin = result_.totalGoldWin;
    totalDiamondWin = result_.totalDiamondWin;
    starCount = result_.starCount;
    multiple = result_.multiple;
    // Fill reads result_, starCount and the totals, so it has to come after the assignments above.
    Fill();
    AimAssistOffer::AfterMatch(*gameObject, in.win);

    char line[256];
    // The length limit cuts an overlong line instead of writing past the buffer. The text is a
    // key=value record, so renaming a key affects whatever listens to OnResult.
    std::snprintf(line, sizeof line, "campaign level=%d result=%s stars=%d kills=%d time=%.1fs coins=%d diamonds=%d",
                  mode->Campaign(), in.win ? "win" : "loss", starCount, in.counters.kills,
                  static_cast<double>(in.counters.time), totalGoldWin, totalDiamondWin);
    mode->OnResult.Invoke(line);
}

void CampaignPostGameUI::Fill() {
    CampaignMode* mode = campaign.Get();
    if (!mode) return;
    const bool win = mode->IsGameWin;
    const Stickman* player = mode->Player();
    const MatchCounters c = player ? MatchCounters::Of(*player) : MatchCounters{};

    ShowStats(c.kills, c.headshots, c.arrows, c.damage_dealt);

    const auto& missions = mode->playingLevel.missionList;
    for (std::size_t k = 0; k < missions.size(); ++k) {
        const CampaignMission& m = missions[k];
        // A mission counts as done only in a won match. Reaching a mission's value in a lost one
        // leaves its mark black and its reward icon hidden.
        const bool done = win && m.IsMissionCompleted(c.MissionValue(m.cType));
        // The rows were created from the count given to Create, not from this level's missions, so
        // extra missions are skipped here instead of indexing past the lists.
        if (k < lbMission.size())
            if (engine::Label* l = lbMission[k].Get()) l->text = m.Description();
        if (k < sprUnit.size())
            if (engine::Sprite* s = sprUnit[k].Get()) {
                s->gameObject->SetActive(done);
                // The icon is chosen only for a finished mission, because the unit sprite is
                // inactive otherwise. Reward types other than gold and diamond keep the sprite set
                // in Create.
                if (done && m.rType == ItemType::Gold) s->spriteName = "ui_mainmenu_header_icon_gold";
                if (done && m.rType == ItemType::Diamond) s->spriteName = "ui_mainmenu_header_icon_diamond";
            }
        if (k < sprIconShow.size())
            if (engine::Widget* w = sprIconShow[k].Get()) w->color = done ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
        if (k < lbPrize.size())
            if (engine::Label* l = lbPrize[k].Get()) l->text = PrizeText(m.rAmount, result_.replay);
    }
    for (std::size_t k = 0; k < stars.size(); ++k)
        if (engine::Sprite* s = stars[k].Get()) {
            // Stars beyond the number of missions are hidden. With 3 missions and a starCount of
            // 2, stars 0 and 1 are lit and star 2 is shown unlit.
            s->gameObject->SetActive(k < missions.size());
            s->spriteName = static_cast<std::int32_t>(k) < starCount ? "ui_star_on" : "ui_star_off";
        }

    ShowResult(win, totalGoldWin, totalDiamondWin);
    if (GameObject* g = NextLevelButton.Get()) g->SetActive(result_.nextLevelShown);
}

void CampaignPostGameUI::OpenGift() {
    // The callback yields 0 for levels of the first world and 1 from campaign 100 on, because
    // campaign numbers are world × 100 + level.
    OpenChestGift([] { return PlayerData::LastPlayedCampaign() >= 100 ? 1 : 0; });
}

void CampaignPostGameUI::GetMoreCoins() { PayMoreCoins(totalGoldWin, multiple); }

void CampaignPostGameUI::BackToMenu() { LeaveForMenu(&GameData::toCampaign); }

void CampaignPostGameUI::NextLevel() {
    GameData* data = GameData::instance;
    if (!data || leaving_) return;
    // Checked before anything is loaded or leaving_ is set, so the player can press again once the
    // connection is back.
    if (!MatchServices::IsConnected()) {
        MatchServices::ShowNoInternet();
        return;
    }
    const int played = PlayerData::LastPlayedCampaign();
    int world = GameUtils::GetWordID(played), level = GameUtils::GetLevelID(played);
    // Advances world and level in place, and a false result leaves the screen as it is. The pair
    // starts from the level just played, which LastPlayedCampaign still holds until another level
    // is loaded.
    if (!GameUtils::GetNextWorld(world, level)) return;
    // One press leaves: a second press while the scene loads would pay the energy again.
    leaving_ = data->LoadGame(0, world, level);
}

// Loads the level just played again. A refused load leaves leaving_ false, so both this button and
// the next-level button keep working; an accepted one locks them both.
void CampaignPostGameUI::Replay() {
    GameData* data = GameData::instance;
    if (!data || leaving_) return;
    const int played = PlayerData::LastPlayedCampaign();
    leaving_ = data->LoadGame(0, GameUtils::GetWordID(played), GameUtils::GetLevelID(played));
}

}  // namespace fw
