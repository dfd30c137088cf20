/*
 * Builds and runs the prize ring shown after a win. SetVictorySpin resets the state, fills the
 * tiles and starts two routines side by side, one revealing the tiles and one moving the
 * highlight. The prize fields double as the state of the opening: both −1 before the first
 * landing, then the first set, then both. The button handlers check them together with spinning_,
 * so a press at the wrong moment is ignored. Rewards are granted in CloseSpin and not at the
 * landing.
 */
#include "menu/victory_spin_ui.h"

#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "menu/daily_services.h"
#include "menu/daily_widgets.h"
#include "menu/menu_widgets.h"
#include "menu/reward_tile.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kPlate{1500.0f, 940.0f};
constexpr float kTile = 210.0f;

// Clockwise round the plate: four along the top, one on the right, four along the bottom going
// back, one on the left.
Vec2 RingPosition(int i) {
    // Tiles are 210 wide, so a gap of 236 leaves 26 pixels between neighbours.
    const float gap = 236.0f;
    // Subtracting 1.5 centres four tiles on the plate: i = 0 gives x −354 and i = 3 gives 354.
    if (i < 4) return {(static_cast<float>(i) - 1.5f) * gap, -190.0f};
    if (i == 4) return {2.5f * gap, 40.0f};
    // The sign is flipped against the top row, so i = 5 stands at the right (354) and i = 8 at the
    // left (−354).
    if (i < 9) return {(1.5f - static_cast<float>(i - 5)) * gap, 270.0f};
    return {-2.5f * gap, 40.0f};
}

}  // namespace

VictorySpinUI* VictorySpinUI::Create(GameObject& parent) {
    GameObject* plate = daily_ui::AddPanel(parent, "VictorySpin", kPlate, "Victory Spin!");
    // The component goes on the plate's parent, so hiding its object in CloseSpin hides the plate
    // and all that stands on it.
    GameObject* panel = plate->transform.Parent()->gameObject;
    auto* ui = panel->AddComponent<VictorySpinUI>();
    // The button callbacks hold this reference and test it on each press, so they do nothing once
    // the component is gone.
    engine::Ref<VictorySpinUI> self(ui);
    for (int i = 0; i < RewardRing::TileCount; ++i)
        ui->items[static_cast<std::size_t>(i)] =
            RewardTile::Create(*plate, "Tile" + std::to_string(i), RingPosition(i), {kTile, kTile});
    engine::Sprite* highlight =
        daily_ui::AddSprite(*plate, "Highlight", "daily_spin_highlight", {}, {kTile + 30.0f, kTile + 30.0f});
    ui->choose = highlight->gameObject;
    auto* fade = highlight->gameObject->AddComponent<engine::TweenAlpha>();
    fade->from = 0.3f;
    fade->to = 1.0f;
    fade->duration = 0.35f;
    // Stays off until SpinRoutine restarts it at the landing.
    fade->SetEnabled(false);
    ui->chooseFade = fade;

    engine::Button* again = daily_ui::AddButton(*plate, "SpinAgain", "ui_btn_green", {-200.0f, 40.0f}, {360.0f, 120.0f},
                                                "Spin again", 40, [self] {
                                                    if (VictorySpinUI* s = self.Get()) s->WatchVideoSpinAgain();
                                                });
    daily_ui::AddText(*again->gameObject, "Video", {0.0f, 78.0f}, "Watch a video", 26, daily_ui::Dim);
    ui->SpinAgain = menu::AddPopIn(*again->gameObject, 0.25f);
    engine::Button* cont = daily_ui::AddButton(*plate, "Continue", "ui_btn_yellow", {200.0f, 40.0f}, {340.0f, 120.0f},
                                               "Continue", 44, [self] {
                                                   if (VictorySpinUI* s = self.Get()) s->CloseSpin();
                                               });
    ui->Continue = menu::AddPopIn(*cont->gameObject, 0.25f);
    return ui;
}

bool VictorySpinUI::IsOpen() const { return gameObject->ActiveInHierarchy(); }

void VictorySpinUI::SetVictorySpin(std::int32_t level) {
    // Routines left from an earlier opening would go on moving the highlight and writing prizes,
    // so they end before the state is reset.
    StopAllRoutines();
    spinning_ = false;
    position_ = -1;
    if (GameObject* c = choose.Get()) c->SetActive(false);
    prize1 = -1;
    prize2 = -1;
    menu::ShowPopIn(SpinAgain.Get(), false);
    menu::ShowPopIn(Continue.Get(), false);
    // Without game data the rewards of the previous opening stay in place.
    if (const GameData* data = GameData::instance)
        cRewards = RewardRing::Build(RewardRing::SpinBracket(level), level, *data);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (RewardTile* tile = items[i].Get()) tile->SetItem(cRewards[i]);
    // Revealing ten tiles takes about one second, so the ring is complete before the first step,
    // which comes 1.5 + 0.1 seconds after opening.
    StartRoutine(RevealRoutine());
    Spin(FirstSpinWait);
}

engine::Routine VictorySpinUI::RevealRoutine() {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (RewardTile* tile = items[i].Get()) tile->Reveal();
        co_await engine::WaitRealSeconds(0.1f);
    }
}

void VictorySpinUI::Spin(float waitBefore) { StartRoutine(SpinRoutine(waitBefore)); }

void VictorySpinUI::MoveHighlight(int tile) {
    position_ = tile;
    RewardTile* target = items[static_cast<std::size_t>(tile)].Get();
    if (GameObject* c = choose.Get(); c && target) c->transform.SetLocalPosition(target->transform->LocalPosition());
}

engine::Routine VictorySpinUI::SpinRoutine(float wait) {
    spinning_ = true;
    // Start and step count are drawn before anything moves; the loop below only plays them out.
    const RewardRing::SpinDraw draw = RewardRing::DrawSpin();
    int p = draw.start;
    if (wait > 0.0f) co_await engine::WaitRealSeconds(wait);
    for (int i = 0; i < draw.steps; ++i) {
        // The wait comes before the step, so the highlight first shows one tile past the drawn
        // start.
        co_await engine::WaitRealSeconds(StepSeconds);
        if (GameObject* c = choose.Get()) c->SetActive(true);
        p = RewardRing::Advance(p, 1);
        MoveHighlight(p);
        DailyServices::PlayClick();
    }
    if (engine::TweenAlpha* fade = chooseFade.Get()) fade->Restart();
    // No first prize yet means that this is the first spin.
    if (prize1 == -1) {
        prize1 = p;
        if (RewardTile* tile = items[static_cast<std::size_t>(p)].Get()) tile->TickIt();
        // Cleared before the waits: from here the guards in WatchVideoSpinAgain and CloseSpin let
        // a press through.
        spinning_ = false;
        co_await engine::WaitRealSeconds(1.0f);
        // Spin again appears a second ahead of Continue.
        menu::ShowPopIn(SpinAgain.Get(), true);
        co_await engine::WaitRealSeconds(1.0f);
        menu::ShowPopIn(Continue.Get(), true);
    } else {
        // The landing tile may be the first prize, so the final tile is settled here and the
        // highlight is moved once more.
        p = RewardRing::SecondPrize(p, prize1);
        MoveHighlight(p);
        prize2 = p;
        if (RewardTile* tile = items[static_cast<std::size_t>(p)].Get()) tile->TickIt();
        spinning_ = false;
        co_await engine::WaitRealSeconds(1.0f);
        menu::ShowPopIn(Continue.Get(), true);
    }
}

void VictorySpinUI::WatchVideoSpinAgain() {
    if (prize1 == -1 || prize2 != -1 || spinning_) return;
    engine::Ref<VictorySpinUI> self(this);
    DailyServices::ShowRewarded([self] {
        VictorySpinUI* s = self.Get();
        // The panel may have closed, or spun again, while the video played.
        if (!s || !s->IsOpen() || s->prize1 == -1 || s->prize2 != -1 || s->spinning_) return;
        // The first spin's routine may still be waiting to pop Continue in, which would then show
        // during the second spin. It has to stop before Spin, or the new routine would be stopped
        // as well.
        s->StopAllRoutines();
        s->Spin(0.0f);
        menu::ShowPopIn(s->SpinAgain.Get(), false);
        menu::ShowPopIn(s->Continue.Get(), false);
        DailyServices::LogEvent("reward_spin");
    });
}

void VictorySpinUI::CloseSpin() {
    // Clearing the prizes and hiding the panel below make a second press fail this test, so
    // nothing is granted twice.
    if (prize1 == -1 || spinning_ || !IsOpen()) return;
    GrantChestReward(cRewards[static_cast<std::size_t>(prize1)]);
    if (prize2 != -1) GrantChestReward(cRewards[static_cast<std::size_t>(prize2)]);
    prize1 = -1;
    prize2 = -1;
    // A landing routine may still be waiting to show a button.
    StopAllRoutines();
    gameObject->SetActive(false);
}

}  // namespace fw
