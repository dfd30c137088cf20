/*
 * Shows the won holiday boxes, opens them, offers a second opening for a video and pays out the
 * rewards. ShowRewardBox resets the panel and starts SlotsRoutine, which ends by showing Open;
 * OpenBox and OpenAgain both lead to OpenNow, which draws the rewards and starts RevealRoutine;
 * Close grants what was collected. openings_ counts the openings and decides which button may act:
 * 0 allows Open, 1 allows Open again, and Close needs at least 1.
 */
#include "menu/holiday_box_ui.h"

#include <algorithm>

#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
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

constexpr Vec2 kPlate{1560.0f, 900.0f};

// Two rows of five.
Vec2 SlotPosition(int i) { return {(static_cast<float>(i % 5) - 2.0f) * 250.0f, i < 5 ? -140.0f : 120.0f}; }

}  // namespace

HollidayBoxRewardUI* HollidayBoxRewardUI::Create(GameObject& parent) {
    GameObject* plate = daily_ui::AddPanel(parent, "HolidayBox", kPlate, "Holiday Boxes");
    // The component sits on the plate's parent, so switching that object off in Close hides the
    // whole panel and makes IsOpen false.
    GameObject* panel = plate->transform.Parent()->gameObject;
    auto* ui = panel->AddComponent<HollidayBoxRewardUI>();
    // The button callbacks hold this reference instead of a raw pointer and test it on each click,
    // so a click after the component is gone does nothing.
    engine::Ref<HollidayBoxRewardUI> self(ui);
    ui->gotNumber = daily_ui::AddText(*plate, "Count", {0.0f, -300.0f}, "", 40);
    // All ten slots are built once and reused by each showing. Box, tile and burst of a slot share
    // one position: slot 0 is at (-500, -140) and slot 7 at (0, 120).
    for (int i = 0; i < SlotCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        engine::Sprite* box = daily_ui::AddSprite(*plate, "Box" + std::to_string(i), "daily_holiday_box",
                                                  SlotPosition(i), {200.0f, 200.0f});
        auto* fade = box->gameObject->AddComponent<engine::TweenAlpha>();
        fade->from = 0.0f;
        fade->to = 1.0f;
        fade->duration = 0.3f;
        // The fade stays off while the panel is built; SlotsRoutine starts it with Restart.
        fade->SetEnabled(false);
        ui->boxes[k] = fade;
        ui->items[k] = RewardTile::Create(*plate, "Tile" + std::to_string(i), SlotPosition(i), {210.0f, 210.0f});
        engine::Sprite* burst =
            daily_ui::AddSprite(*plate, "Burst" + std::to_string(i), "ui_star_on", SlotPosition(i), {260.0f, 260.0f});
        burst->color = engine::Color{1.0f, 0.95f, 0.6f, 0.55f};
        ui->effectOpens[k] = menu::AddPopIn(*burst->gameObject, 0.35f, {1.3f, 1.3f}, {0.2f, 0.2f});
        burst->gameObject->SetActive(false);
    }
    engine::Button* open =
        daily_ui::AddButton(*plate, "Open", "ui_btn_green", {0.0f, 345.0f}, {380.0f, 120.0f}, "Open", 48, [self] {
            if (HollidayBoxRewardUI* s = self.Get()) s->OpenBox();
        });
    ui->OpenButton = menu::AddPopIn(*open->gameObject, 0.25f);
    engine::Button* again = daily_ui::AddButton(*plate, "OpenAgain", "ui_btn_green", {-230.0f, 345.0f},
                                                {400.0f, 120.0f}, "Open again", 40, [self] {
                                                    if (HollidayBoxRewardUI* s = self.Get()) s->OpenAgain();
                                                });
    daily_ui::AddText(*again->gameObject, "Video", {0.0f, 76.0f}, "Watch a video", 26, daily_ui::Dim);
    ui->OpenAgainButton = menu::AddPopIn(*again->gameObject, 0.25f);
    engine::Button* cont = daily_ui::AddButton(*plate, "Continue", "ui_btn_yellow", {230.0f, 345.0f}, {340.0f, 120.0f},
                                               "Continue", 44, [self] {
                                                   if (HollidayBoxRewardUI* s = self.Get()) s->Close();
                                               });
    ui->ContinueButton = menu::AddPopIn(*cont->gameObject, 0.25f);
    return ui;
}

bool HollidayBoxRewardUI::IsOpen() const { return gameObject->ActiveInHierarchy(); }

void HollidayBoxRewardUI::ShowRewardBox(std::int32_t num, std::int32_t level) {
    // numItem later bounds the loops that index the ten slots, so the count must be within them:
    // 12 becomes 10 and -3 becomes 0.
    if (num < 0 || num > SlotCount) {
        engine::Log::Error("HolidayBox: " + std::to_string(num) + " boxes is outside 0 to 10; showing " +
                           std::to_string(std::clamp(num, 0, SlotCount)));
        num = std::clamp(num, 0, SlotCount);
    }
    // A routine left from an earlier showing would go on switching boxes and buttons under the new
    // one.
    StopAllRoutines();
    numItem = num;
    openings_ = 0;
    listRewards.clear();
    if (const GameData* data = GameData::instance)
        cRewards = RewardRing::Build(RewardRing::HolidayBracket(level), level, *data);
    if (engine::Label* l = gotNumber.Get()) l->text = "You got " + std::to_string(num) + "/10 holliday boxes!";
    StartRoutine(SlotsRoutine());
}

engine::Routine HollidayBoxRewardUI::SlotsRoutine() {
    // The panel may have been shown before, so its buttons, tiles, bursts and boxes are all hidden
    // first.
    menu::ShowPopIn(OpenButton.Get(), false);
    menu::ShowPopIn(OpenAgainButton.Get(), false);
    menu::ShowPopIn(ContinueButton.Get(), false);
    for (int i = 0; i < SlotCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (RewardTile* tile = items[k].Get()) tile->gameObject->SetActive(false);
        if (engine::TweenScale* burst = effectOpens[k].Get()) burst->gameObject->SetActive(false);
        if (engine::TweenAlpha* box = boxes[k].Get()) box->gameObject->SetActive(false);
    }
    for (int i = 0; i < SlotCount; ++i) {
        if (engine::TweenAlpha* box = boxes[static_cast<std::size_t>(i)].Get()) {
            // Won boxes fade in fully and the others to half: with 3 won, boxes 0 to 2 are solid
            // and 3 to 9 pale. The target is set before Restart so that the fade runs towards it.
            box->to = i < numItem ? 1.0f : 0.5f;
            box->gameObject->SetActive(true);
            box->Restart();
        }
        // The wait runs for all ten slots, won or not, so Open appears after about 10 × 0.1 + 0.5
        // = 1.5 seconds.
        co_await engine::WaitRealSeconds(0.1f);
    }
    co_await engine::WaitRealSeconds(0.5f);
    menu::ShowPopIn(OpenButton.Get(), true);
}

void HollidayBoxRewardUI::OpenBox() {
    // Open counts only for the first opening; a second click finds openings_ at 1 and does
    // nothing.
    if (openings_ != 0 || !IsOpen()) return;
    OpenNow(true);
}

void HollidayBoxRewardUI::OpenNow(bool canAgain) {
    // On a second opening the first reveal may still be in its two-second wait, and would then
    // show Continue in the middle of the new reveal.
    StopAllRoutines();
    menu::ShowPopIn(OpenButton.Get(), false);
    menu::ShowPopIn(OpenAgainButton.Get(), false);
    menu::ShowPopIn(ContinueButton.Get(), false);
    ++openings_;
    for (int i = 0; i < numItem; ++i) {
        // Each box draws separately, so the same reward can come up more than once.
        const ChestReward r = cRewards[static_cast<std::size_t>(engine::Random::Range(0, RewardRing::TileCount))];
        if (RewardTile* tile = items[static_cast<std::size_t>(i)].Get()) tile->SetItem(r);
        // The rewards are recorded before the reveal starts, so they do not depend on the
        // animation finishing. A second opening adds to the list: 3 boxes opened twice grant 6
        // rewards.
        listRewards.push_back(r);
    }
    StartRoutine(RevealRoutine(canAgain));
}

engine::Routine HollidayBoxRewardUI::RevealRoutine(bool canAgain) {
    // Two passes: all won boxes give way to their tiles at once, then the tiles are revealed one
    // after another.
    for (int i = 0; i < numItem; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (engine::TweenAlpha* box = boxes[k].Get()) box->gameObject->SetActive(false);
        if (RewardTile* tile = items[k].Get()) tile->gameObject->SetActive(true);
    }
    for (int i = 0; i < numItem; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (RewardTile* tile = items[k].Get()) tile->Reveal();
        if (engine::TweenScale* burst = effectOpens[k].Get()) {
            burst->gameObject->SetActive(true);
            burst->Restart();
        }
        co_await engine::WaitRealSeconds(0.1f);
    }
    for (auto& burst : effectOpens)
        if (engine::TweenScale* b = burst.Get()) b->gameObject->SetActive(false);
    // Continue follows the video offer two seconds later; after the second opening there is no
    // offer and it appears at once.
    if (canAgain) {
        menu::ShowPopIn(OpenAgainButton.Get(), true);
        co_await engine::WaitRealSeconds(2.0f);
    }
    menu::ShowPopIn(ContinueButton.Get(), true);
}

void HollidayBoxRewardUI::OpenAgain() {
    if (openings_ != 1 || !IsOpen()) return;
    engine::Ref<HollidayBoxRewardUI> self(this);
    // The second opening happens only inside this callback, so the first rewards stay as they are
    // until it is called.
    DailyServices::ShowRewarded([self] {
        HollidayBoxRewardUI* s = self.Get();
        // Closed, or opened again already, while the video played.
        if (!s || !s->IsOpen() || s->openings_ != 1) return;
        s->OpenNow(false);
    });
}

void HollidayBoxRewardUI::RewardPlayer() {
    for (const ChestReward& r : listRewards) GrantChestReward(r);
    // Emptying the list keeps a second call from granting the same rewards again.
    listRewards.clear();
}

void HollidayBoxRewardUI::Close() {
    // The panel cannot be closed before the boxes are opened, and a repeated click finds it hidden
    // and grants nothing.
    if (openings_ == 0 || !IsOpen()) return;
    StopAllRoutines();
    RewardPlayer();
    gameObject->SetActive(false);
}

}  // namespace fw
