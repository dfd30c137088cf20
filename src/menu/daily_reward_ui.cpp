/*
 * Builds the daily reward panel and pays out the day's prize. Create makes one tile per entry of
 * prize, and Refresh paints the tiles around checkOrder, the shared index of today's tile. Both
 * claim buttons pass through ClaimOpen, which refuses a closed panel or a day already paid, and
 * end in Grant, which leaves the panel only when the prize was really given. The doubled claim
 * asks the same questions again after its video, because the answer may have changed meanwhile.
 */
#include "menu/daily_reward_ui.h"

#include "data/daily_reward.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "menu/daily_services.h"
#include "menu/daily_widgets.h"

namespace fw {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kPlate{1760.0f, 820.0f};
// Seven tiles of this width at the step of 234 used in Create span 6 * 234 + 214 = 1618, which
// fits the plate's 1760 with gaps of 20 between tiles.
constexpr Vec2 kTile{214.0f, 300.0f};
constexpr Color kBefore{180.0f / 255.0f, 180.0f / 255.0f, 180.0f / 255.0f, 1.0f};

// The icon that tells what a prize is.
const char* PrizeIcon(std::int32_t p) {
    if (p > 0) return "ui_coin";
    if (p < 0) return "ui_diamond";
    return "daily_chest";
}

}  // namespace

// sprBGItem, sprFGItem and lbPrize each get one entry per tile in the same order, so one index
// reaches all the parts of a tile in Refresh. The component sits on the plate's parent, so Leave
// can hide the whole panel.
DailyRewardUI* DailyRewardUI::Create(GameObject& parent) {
    GameObject* plate = daily_ui::AddPanel(parent, "DailyReward", kPlate, "Daily Reward");
    GameObject* panel = plate->transform.Parent()->gameObject;
    auto* ui = panel->AddComponent<DailyRewardUI>();
    engine::Ref<DailyRewardUI> self(ui);
    daily_ui::AddText(*plate, "Hint", {0.0f, -280.0f}, "Come back every day: the seventh day pays the most!", 34,
                      daily_ui::Dim);
    const auto count = static_cast<int>(ui->prize.size());
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        // Centres the row on the plate whatever the count: with seven tiles the first is at -3 *
        // 234 = -702, the fourth at 0 and the last at 702.
        const float x = (static_cast<float>(i) - (static_cast<float>(count) - 1.0f) * 0.5f) * 234.0f;
        GameObject* tile = plate->CreateChild("Day" + std::to_string(i + 1));
        tile->transform.SetLocalPosition({x, -20.0f});
        ui->sprBGItem.push_back(tile->AddComponent<engine::Sprite>("ui_daily_reward_slot_lock", kTile.x, kTile.y));
        ui->sprFGItem.push_back(daily_ui::AddSprite(*tile, "Title", "ui_daily_reward_contain_titile_lock",
                                                    {0.0f, -kTile.y * 0.5f + 34.0f}, {kTile.x - 24.0f, 52.0f}));
        daily_ui::AddText(*ui->sprFGItem.back()->gameObject, "Day", {0.0f, -2.0f}, "Day " + std::to_string(i + 1), 32);
        const std::int32_t p = ui->prize[static_cast<std::size_t>(i)];
        daily_ui::AddSprite(*tile, "Icon", PrizeIcon(p), {0.0f, 10.0f},
                            {last ? 130.0f : 110.0f, last ? 130.0f : 110.0f});
        // The last tile's label is its own: the big prize of the week.
        ui->lbPrize.push_back(daily_ui::AddText(*tile, "Prize", {0.0f, kTile.y * 0.5f - 46.0f}, last ? "Big chest" : "",
                                                36, daily_ui::Gold));
    }
    daily_ui::AddButton(*plate, "Claim", "ui_btn_green", {-250.0f, 290.0f}, {400.0f, 130.0f}, "Claim", 50, [self] {
        if (DailyRewardUI* s = self.Get()) s->Claim();
    });
    engine::Button* twice = daily_ui::AddButton(*plate, "ClaimX2", "ui_btn_yellow", {250.0f, 290.0f}, {400.0f, 130.0f},
                                                "Claim x2", 50, [self] {
                                                    if (DailyRewardUI* s = self.Get()) s->ClaimX2();
                                                });
    daily_ui::AddText(*twice->gameObject, "Video", {0.0f, 84.0f}, "Watch a video", 26, daily_ui::Dim);
    return ui;
}

void DailyRewardUI::OnEnable() { Refresh(); }

bool DailyRewardUI::IsOpen() const { return gameObject->ActiveInHierarchy(); }

// Safe to repeat, since each look is worked out from checkOrder alone. With checkOrder 2, tiles 0
// and 1 turn grey, tile 2 is lit and tiles 3 to 6 stay white.
void DailyRewardUI::Refresh() {
    const auto count = static_cast<std::int32_t>(prize.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool last = i == count - 1;
        const bool today = i == checkOrder;
        // The last tile keeps the "Big chest" text from Create. The size checks here and below let
        // prize be longer than the tiles that were built.
        if (!last && k < lbPrize.size())
            if (engine::Label* l = lbPrize[k].Get()) l->text = DailyReward::PrizeText(prize[k]);
        if (k < sprBGItem.size())
            if (engine::Sprite* bg = sprBGItem[k].Get()) {
                if (today) {
                    bg->spriteName = last ? "ui_daily_reward_slot_day7_active" : "ui_daily_reward_slot_active";
                } else {
                    bg->spriteName = last ? "ui_daily_reward_slot_lock_day7" : "ui_daily_reward_slot_lock";
                    bg->color = i < checkOrder ? kBefore : Color::White;
                }
                // A tile greyed by an earlier Refresh must be set back to white, or its lit sprite
                // would be drawn dimmed.
                if (today) bg->color = Color::White;
            }
        if (k < sprFGItem.size())
            if (engine::Sprite* fg = sprFGItem[k].Get()) {
                fg->spriteName =
                    today ? "ui_daily_reward_contain_titile_active" : "ui_daily_reward_contain_titile_lock";
                fg->color = today || i > checkOrder ? Color::White : kBefore;
            }
    }
}

// Does not ask whether the day is still due, so callers must check that first. When the grant
// fails, as when a chest cannot be opened, the panel stays up so the player can try again.
void DailyRewardUI::Grant(std::int32_t factor) {
    if (!DailyReward::Grant(prize, checkOrder, factor, [](int id) { return DailyServices::OpenChest(id); })) {
        DailyServices::Notice("Today's chest cannot be opened right now; it waits for you here.");
        return;
    }
    Leave();
}

// The panel also opens from the front screen's button after today's claim: a day pays once.
bool DailyRewardUI::ClaimOpen() const {
    // A closed panel is refused silently, while a day already paid also gives a notice; calling
    // this is therefore not a mere query.
    if (!IsOpen()) return false;
    if (DailyReward::IsDue()) return true;
    DailyServices::Notice("Today's reward is yours already. Come back tomorrow!");
    return false;
}

void DailyRewardUI::Claim() {
    if (!ClaimOpen()) return;
    Grant(1);
}

void DailyRewardUI::ClaimX2() {
    // Asked before the video starts, so nobody watches one for a day that is already paid.
    if (!ClaimOpen()) return;
    engine::Ref<DailyRewardUI> self(this);
    DailyServices::ShowRewarded([self] {
        DailyRewardUI* s = self.Get();
        // Claimed once already while the video played: the day is paid.
        if (!s || !s->IsOpen() || !DailyReward::IsDue()) return;
        s->Grant(2);
    });
}

// The switcher decides what shows next when it is set; without one the panel just hides itself.
void DailyRewardUI::Leave() {
    if (controller) {
        controller();
    } else {
        gameObject->SetActive(false);
    }
}

}  // namespace fw
