/*
 * Builds the daily deal panel and keeps it in step with the record held by DailyDeal.
 * ShowDealPanel activates the panel, ShowDeal copies the record into the widgets, and a routine
 * then rewrites the time left once a second until the deal is bought or the panel is hidden.
 * BuyDeal leaves the decision to DailyDeal::Buy and changes the widgets only after a success. The
 * countdown handle is shared by these steps and is cleared whenever its routine is stopped for
 * good.
 */
#include "menu/today_deal_ui.h"

#include <cstdio>

#include "data/daily_deal.h"
#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "menu/daily_services.h"
#include "menu/daily_widgets.h"
#include "menu/preview_fighter.h"
#include "menu/reward_tile.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Vec2 kPlate{1500.0f, 900.0f};

std::string TwoDigits(std::int64_t v) {
    char text[24];
    // Two is a minimum width, so 7 gives "07" while 123 stays "123". The buffer fits the longest
    // 64-bit value, 20 characters with its sign, plus the terminator.
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(v));
    return text;
}

}  // namespace

TodayDealUI* TodayDealUI::Create(GameObject& parent) {
    GameObject* plate = daily_ui::AddPanel(parent, "TodayDeal", kPlate, "Today's Deal");
    // The component sits on the plate's parent, the object that Close deactivates, so hiding the
    // panel also triggers OnDisable here.
    GameObject* panel = plate->transform.Parent()->gameObject;
    auto* ui = panel->AddComponent<TodayDealUI>();
    ui->panelToShow = panel;
    // The button callbacks hold this Ref and test it on use, so a click that comes after the
    // component is gone does nothing.
    engine::Ref<TodayDealUI> self(ui);
    daily_ui::AddClose(*plate, kPlate, [self] {
        if (TodayDealUI* s = self.Get()) s->Close();
    });

    engine::Sprite* stage = daily_ui::AddSprite(*plate, "Stage", "ui_panel_dark", {-360.0f, 20.0f}, {520.0f, 600.0f});
    engine::Sprite* spot = daily_ui::AddSprite(*stage->gameObject, "Spot", "", {0.0f, 40.0f}, {10.0f, 10.0f});
    auto* preview = panel->AddComponent<PreviewFighter>();
    preview->spot = spot;
    ui->dummyStickman = preview;

    daily_ui::AddText(*plate, "Pair", {300.0f, -270.0f}, "A bow and an outfit, together", 36, daily_ui::Dim)->width =
        600.0f;
    ui->bowSlot = RewardTile::Create(*plate, "BowSlot", {160.0f, -90.0f}, {230.0f, 230.0f});
    ui->outfitSlot = RewardTile::Create(*plate, "OutfitSlot", {440.0f, -90.0f}, {230.0f, 230.0f});

    // GroupBuy and GroupDone fill the same place on the plate; ShowDeal and BuyDeal switch on one
    // and switch off the other. The buy button belongs to neither, so it stays visible and is
    // restyled instead.
    GameObject* buy = plate->CreateChild("GroupBuy");
    ui->groupBuy = buy;
    daily_ui::AddSprite(*buy, "Coin", "ui_coin", {190.0f, 100.0f}, {64.0f, 64.0f});
    ui->lbPrice = daily_ui::AddText(*buy, "Price", {236.0f, 100.0f}, "", 56, daily_ui::Gold, engine::TextAlignH::Left);
    GameObject* done = plate->CreateChild("GroupDone");
    ui->groupDone = done;
    daily_ui::AddText(*done, "Bought", {300.0f, 100.0f}, "Purchased!", 56, daily_ui::Gold);
    ui->sprBuy =
        daily_ui::AddButton(*plate, "Buy", "ui_btn_green", {300.0f, 220.0f}, {380.0f, 124.0f}, "Buy", 52, [self] {
            if (TodayDealUI* s = self.Get()) s->BuyDeal();
        });
    ui->lbBuy = daily_ui::AddText(*plate, "Status", {0.0f, 380.0f}, "", 32, daily_ui::Ink);
    ui->lbBuy->maxWidth = 1380.0f;

    engine::Sprite* burst = daily_ui::AddSprite(*plate, "Burst", "ui_star_on", {300.0f, -90.0f}, {520.0f, 520.0f});
    burst->color = engine::Color{1.0f, 0.95f, 0.6f, 0.5f};
    auto* pop = burst->gameObject->AddComponent<engine::TweenScale>();
    pop->from = {0.1f, 0.1f};
    pop->to = {1.2f, 1.2f};
    pop->duration = 0.45f;
    // The burst waits disabled until BuyDeal restarts it, and hides its own object when it
    // finishes.
    pop->SetEnabled(false);
    pop->onFinished.Add([b = engine::Ref<GameObject>(burst->gameObject)] {
        if (GameObject* g = b.Get()) g->SetActive(false);
    });
    burst->gameObject->SetActive(false);
    ui->eff = pop;
    return ui;
}

bool TodayDealUI::IsDealPurchased() const { return DailyDeal::IsDealPurchased(); }

void TodayDealUI::CheckToLoadNewDeal() {
    if (const GameData* data = GameData::instance) DailyDeal::CheckToLoadNewDeal(*data);
}

// Countdown calls this once the stored day has run out. Without game data the old record stays.
void TodayDealUI::LoadNewDeal() {
    if (const GameData* data = GameData::instance) DailyDeal::LoadNewDeal(*data);
}

void TodayDealUI::ShowDeal() {
    const DailyDealRecord deal = DailyDeal::Record();
    BowID = deal.bowID;
    OutfitID = deal.outfitID;
    if (PreviewFighter* p = dummyStickman.Get()) p->Show(OutfitID, BowID);
    if (RewardTile* t = outfitSlot.Get()) {
        t->SetItem({static_cast<std::int32_t>(ItemType::Outfit), OutfitID, 0});
        t->Reveal();
    }
    if (RewardTile* t = bowSlot.Get()) {
        t->SetItem({static_cast<std::int32_t>(ItemType::Bow), BowID, 0});
        t->Reveal();
    }
    // A deal without a price shows 0; with no game data the last price is kept.
    if (const GameData* data = GameData::instance) price = DailyDeal::Price(*data, BowID, OutfitID).value_or(0);
    const bool bought = deal.purchased;
    if (GameObject* g = groupBuy.Get()) g->SetActive(!bought);
    if (GameObject* g = groupDone.Get()) g->SetActive(bought);
    if (engine::Label* l = lbPrice.Get()) l->text = std::to_string(price);
    if (engine::Button* b = sprBuy.Get()) {
        b->spriteName = bought ? "ui_btn_normal" : "ui_btn_green";
        b->isEnabled = !bought;
        if (engine::Label* caption = daily_ui::Caption(b)) caption->text = bought ? "Bought" : "Buy";
    }
}

void TodayDealUI::ShowDealPanel() {
    if (GameObject* p = panelToShow.Get()) p->SetActive(true);
    ShowDeal();
    if (IsDealPurchased()) {
        if (engine::Label* l = lbBuy.Get()) l->text = BoughtLine;
    } else {
        // Showing the panel again must not leave two routines writing to the same label.
        if (countdown_) StopRoutine(countdown_);
        countdown_ = StartRoutine(Countdown());
    }
}

engine::Routine TodayDealUI::Countdown() {
    DateTime day = DailyDeal::Record().Date();
    while (true) {
        // The time left is worked out afresh on each pass, so a late wake-up adds no drift. Zero
        // still shows as time left; below zero the deal is renewed and day is read again, or the
        // next pass would renew it once more. Parts of 3, 5 and 9 read "03:05:09".
        const std::int64_t left = GameUtils::GetTimeLeftInTicks(day, 1);
        if (left < 0) {
            LoadNewDeal();
            ShowDeal();
            day = DailyDeal::Record().Date();
        } else if (engine::Label* l = lbBuy.Get()) {
            l->text = std::string(CountdownLine) + TwoDigits(GameUtils::GetHours(left)) + ":" +
                      TwoDigits(GameUtils::GetMinutes(left)) + ":" + TwoDigits(GameUtils::GetSeconds(left));
        }
        co_await engine::WaitRealSeconds(1.0f);
    }
}

void TodayDealUI::BuyDeal() {
    const GameData* data = GameData::instance;
    if (!data) return;
    // The coin check is passed in as a callback, so Buy decides when to run it. Results other than
    // Bought return before any widget changes.
    switch (DailyDeal::Buy(*data, [](std::int64_t p) { return DailyServices::CheckEnoughCoin(p); })) {
        case DailyDeal::BuyResult::Bought:
            break;
        case DailyDeal::BuyResult::InventoryFull:
            DailyServices::Notice(std::string(DailyDeal::InventoryFullNotice));
            return;
        case DailyDeal::BuyResult::UnknownItems:
            DailyServices::Notice("Today's deal cannot be bought.");
            return;
        case DailyDeal::BuyResult::AlreadyBought:
        case DailyDeal::BuyResult::NotEnoughCoins:
            return;
    }
    // Stopped before the bought line is written, as the next tick would replace that line with the
    // time.
    if (countdown_) StopRoutine(countdown_);
    countdown_ = {};
    if (engine::TweenScale* e = eff.Get()) {
        // The object was hidden after its last run, so it must be active again before the tween
        // restarts.
        e->gameObject->SetActive(true);
        e->Restart();
    }
    DailyServices::PlayClick();
    if (GameObject* g = groupDone.Get()) g->SetActive(true);
    if (GameObject* g = groupBuy.Get()) g->SetActive(false);
    if (engine::Button* b = sprBuy.Get()) {
        b->spriteName = "ui_btn_normal";
        b->isEnabled = false;
        if (engine::Label* caption = daily_ui::Caption(b)) caption->text = "Bought";
    }
    if (engine::Label* l = lbBuy.Get()) l->text = BoughtLine;
    if (GameObject* badge = DailyDealAlert.Get()) badge->SetActive(false);
}

void TodayDealUI::Close() {
    GameObject* p = panelToShow.Get();
    // A second call on a hidden panel returns here, so onClosed runs once for each closing, after
    // the panel is hidden.
    if (!p || !p->ActiveSelf()) return;
    p->SetActive(false);
    if (onClosed) onClosed();
}

void TodayDealUI::OnDisable() {
    StopAllRoutines();
    // The stopped routine's handle is dropped, so the next ShowDealPanel starts a fresh one.
    countdown_ = {};
}

}  // namespace fw
