/*
 * Builds the daily trial screen and carries out its three actions: a free try, a further try after
 * a video, and claiming the gift. The day's counts live in GameData, and ViewOf turns them into a
 * plain description that Refresh copies to the widgets. Actions check the counts again themselves
 * instead of relying on which buttons are visible. A try leads into the survival match, while a
 * claim stays here and refreshes the screen.
 */
#include "menu/today_try_ui.h"

#include <algorithm>

#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/daily_services.h"
#include "menu/daily_widgets.h"
#include "menu/preview_fighter.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {
constexpr Vec2 kPlate{1500.0f, 900.0f};
}

// Depends on its two arguments alone. For 3 tries and no claim it gives a clickable green video
// button, "Today's left: 2", a claim button and an empty claimDesc.
TodayTryUI::View TodayTryUI::ViewOf(std::int32_t tryCount, std::int32_t tryClaim) {
    View v;
    v.freeButton = tryCount == 0;
    v.videoButton = tryCount > 0;
    v.claimButton = tryClaim == 0 && tryCount > 0;
    v.videoClickable = tryCount < MaxTries;
    // The literal 4 here and in WatchVideoToTryThisLoadout stands for MaxTries - 1, so all of them
    // must change together.
    v.videoSprite = tryCount > 4 ? "ui_btn_normal" : "ui_btn_green";
    // The clamp keeps a stored count above MaxTries from showing a negative number.
    v.videoLeft = "Today's left: " + std::to_string(std::clamp(MaxTries - tryCount, 0, MaxTries));
    if (tryCount == 0) {
        v.claimDesc = "Try once to get this gift";
    } else if (tryClaim != 0) {
        v.claimDesc = "Comeback tomorrow for more";
    }
    return v;
}

TodayTryUI* TodayTryUI::Create(GameObject& parent) {
    GameObject* plate = daily_ui::AddPanel(parent, "TodayTry", kPlate, "Free Trial");
    GameObject* panel = plate->transform.Parent()->gameObject;
    auto* ui = panel->AddComponent<TodayTryUI>();
    engine::Ref<TodayTryUI> self(ui);
    daily_ui::AddClose(*plate, kPlate, [self] {
        if (TodayTryUI* s = self.Get()) s->Close();
    });
    engine::Sprite* stage = daily_ui::AddSprite(*plate, "Stage", "ui_panel_dark", {-360.0f, 20.0f}, {520.0f, 600.0f});
    engine::Sprite* spot = daily_ui::AddSprite(*stage->gameObject, "Spot", "", {0.0f, 40.0f}, {10.0f, 10.0f});
    auto* preview = panel->AddComponent<PreviewFighter>();
    preview->spot = spot;
    ui->dummyStickman = preview;

    // Both within the plate's right half: larger text shrinks to it.
    daily_ui::AddText(*plate, "Pitch", {300.0f, -260.0f}, "Today's legendary loadout", 44, daily_ui::Gold)->width = 600.0f;
    daily_ui::AddText(*plate, "How", {300.0f, -190.0f}, "A survival match with it, free of energy", 30, daily_ui::Dim)
        ->width = 600.0f;
    engine::Button* free = daily_ui::AddButton(*plate, "FreeTry", "ui_btn_green", {300.0f, -60.0f}, {420.0f, 130.0f},
                                               "Try for free", 46, [self] {
                                                   if (TodayTryUI* s = self.Get()) s->TryThisLoadout();
                                               });
    ui->FreeTryButton = free->gameObject;
    // Shares its place with the free button; ViewOf never shows both, since one needs a count of
    // zero and the other a count above it.
    engine::Button* video = daily_ui::AddButton(*plate, "VideoTry", "ui_btn_green", {300.0f, -60.0f}, {420.0f, 130.0f},
                                                "Try again", 46, [self] {
                                                    if (TodayTryUI* s = self.Get()) s->WatchVideoToTryThisLoadout();
                                                });
    daily_ui::AddText(*video->gameObject, "Video", {0.0f, 84.0f}, "Watch a video", 26, daily_ui::Dim);
    ui->VideoTryButton = video->gameObject;
    ui->sprVideoTry = video;
    // Unlike the "Video" text, this label is a child of the plate and not of the button, so
    // Refresh has to show and hide it separately.
    ui->lbVideoLeft = daily_ui::AddText(*plate, "Left", {300.0f, 70.0f}, "", 34, daily_ui::Ink);

    daily_ui::AddSprite(*plate, "Chest", "daily_chest", {150.0f, 220.0f}, {150.0f, 150.0f});
    engine::Button* claim = daily_ui::AddButton(*plate, "Claim", "ui_btn_yellow", {400.0f, 220.0f}, {320.0f, 120.0f},
                                                "Claim gift", 40, [self] {
                                                    if (TodayTryUI* s = self.Get()) s->ClaimReward();
                                                });
    ui->ClaimRewardButton = claim->gameObject;
    ui->lbClaimDesc = daily_ui::AddText(*plate, "ClaimDesc", {300.0f, 340.0f}, "", 32, daily_ui::Dim);
    return ui;
}

// The counts may have changed while the screen was hidden, so they are read again on each showing.
void TodayTryUI::OnEnable() { Refresh(); }

void TodayTryUI::Refresh() {
    const GameData* data = GameData::instance;
    if (!data) return;
    if (PreviewFighter* p = dummyStickman.Get()) p->Show(data->TryOutfit(), data->TryBow());
    const View v = ViewOf(data->TryCount(), data->TryClaim());
    if (GameObject* g = FreeTryButton.Get()) g->SetActive(v.freeButton);
    if (GameObject* g = VideoTryButton.Get()) g->SetActive(v.videoButton);
    if (GameObject* g = ClaimRewardButton.Get()) g->SetActive(v.claimButton);
    if (engine::Button* b = sprVideoTry.Get()) {
        b->isEnabled = v.videoClickable;
        b->spriteName = v.videoSprite;
    }
    if (engine::Label* l = lbVideoLeft.Get()) {
        l->text = v.videoLeft;
        l->gameObject->SetActive(v.videoButton);
    }
    if (engine::Label* l = lbClaimDesc.Get()) l->text = v.claimDesc;
}

void TodayTryUI::TryThisLoadout() {
    GameData* data = GameData::instance;
    // The limit is tested here as well because the video's callback arrives later, when the count
    // may have moved on.
    if (!data || data->TryCount() >= MaxTries) return;
    if (!engine::SceneManager::Has(std::string(GameData::SurvivalScene))) {
        DailyServices::Notice("The survival arena is not open yet: no try was used.");
        return;
    }
    // The try is stored before the match is loaded, and after the scene check, so a refusal costs
    // nothing. ModifyTryDate takes both values, so the claim flag is passed back unchanged.
    data->ModifyTryDate(data->TryCount() + 1, data->TryClaim());
    data->LoadGame(3, 0, 0);
}

void TodayTryUI::WatchVideoToTryThisLoadout() {
    const GameData* data = GameData::instance;
    if (!data || data->TryCount() > 4) return;
    // The callback runs after this method may have returned, so it reaches the screen through a
    // Ref that it tests first.
    engine::Ref<TodayTryUI> self(this);
    DailyServices::ShowRewarded([self] {
        if (TodayTryUI* s = self.Get()) s->TryThisLoadout();
    });
}

void TodayTryUI::ClaimReward() {
    GameData* data = GameData::instance;
    // The same condition that shows the claim button in ViewOf: at least one try and no claim yet.
    if (!data || data->TryCount() == 0 || data->TryClaim() != 0) return;
    // The chest comes first and the claim is stored after it, so a chest that fails to open leaves
    // the gift claimable.
    if (!DailyServices::OpenChest(0)) {
        DailyServices::Notice("The gift cannot be opened right now; it waits for you here.");
        return;
    }
    data->ModifyTryDate(data->TryCount(), 1);
    Refresh();
}

void TodayTryUI::Close() {
    // Returning when already hidden keeps onClosed to one run per closing.
    if (!gameObject->ActiveSelf()) return;
    gameObject->SetActive(false);
    if (onClosed) onClosed();
}

}  // namespace fw
