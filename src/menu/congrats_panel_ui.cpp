/*
 * Runs the chest reveal from a closed chest to granted rewards. SetShow resets the panel and
 * activates one chest model, which calls OpenChest when it opens; that starts the Reveal routine,
 * which sends out the tiles and then brings in the Continue button. Continue asks ChestOpenings to
 * grant the rewards and closes the panel only if that succeeds. The routine handle and
 * canContinue_ tell the stages apart, so SetShow has to clear both before a new chest.
 */
#include "menu/congrats_panel_ui.h"

#include "data/chest_opening.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "menu/chest_animate.h"
#include "menu/chest_reward_item.h"
#include "menu/shop_sounds.h"
#include "menu/shop_widgets.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {

// The chest and the light share one point, and the row of rewards is centred 328 pixels below it.
constexpr Vec2 kChestAt{960.0f, 420.0f};
constexpr Vec2 kRowAt{960.0f, 748.0f};
constexpr int kTiles = 5;

const char* TitleOf(std::int32_t id) {
    switch (id) {
        case 0:
            return "COMMON CHEST";
        case 1:
            return "RARE CHEST";
        default:
            return "EPIC CHEST";
    }
}

}  // namespace

CongratsPanelUI* CongratsPanelUI::Create(GameObject& parent) {
    // The chests, the tiles and the button are all children of this object, so switching it on or
    // off shows or hides the whole reveal.
    GameObject* obj = shop::AddObject(parent, "CongratsPanelUI");
    shop::AddShade(*obj, engine::Color::FromBytes(4, 6, 16, 228));
    auto* panel = obj->AddComponent<CongratsPanelUI>();
    panel->lbTitle = shop::AddText(*obj, "Title", {960.0f, 120.0f}, "", 72, shop::Gold);

    GameObject* light = shop::AddObject(*obj, "Light", kChestAt);
    light->AddComponent<engine::Sprite>("ui_light_burst", 1000.0f, 1000.0f);
    auto* spin = light->AddComponent<engine::TweenRotation>();
    spin->from = 0.0f;
    spin->to = 360.0f;
    spin->duration = 14.0f;
    spin->style = engine::TweenStyle::Loop;
    auto* grow = light->AddComponent<engine::TweenScale>();
    grow->from = {0.2f, 0.2f};
    grow->to = {1.0f, 1.0f};
    grow->duration = 0.45f;
    grow->ease = engine::Ease::BackOut;
    panel->anhsang = light;

    panel->commonChest = ChestAnimate::Create(*obj, "common", kChestAt, *panel);
    panel->rareChest = ChestAnimate::Create(*obj, "rare", kChestAt, *panel);
    panel->epicChest = ChestAnimate::Create(*obj, "epic", kChestAt, *panel);

    GameObject* row = shop::AddObject(*obj, "Rewards", kRowAt);
    auto* grid = row->AddComponent<engine::Grid>();
    grid->cellWidth = 262.0f;
    grid->cellHeight = 262.0f;
    grid->centered = true;
    panel->gridItem = grid;
    for (int i = 0; i < kTiles; ++i) panel->items.push_back(ChestRewardItem::Create(*row, {}, 196.0f));

    // The hint and the Continue button share this position; the hint is emptied when the chest
    // opens, before the button appears.
    panel->lbHint =
        shop::AddText(*obj, "Hint", {960.0f, 1000.0f}, "", 34, shop::DimInk, engine::TextAlignH::Center, false);
    engine::Button* next = shop::AddButton(*obj, "Continue", "ui_btn_green", {960.0f, 1000.0f}, {400.0f, 110.0f},
                                           "Continue", 50, [panel] { panel->Continue(); });
    auto* appear = next->gameObject->AddComponent<engine::TweenScale>();
    appear->from = {0.0f, 0.0f};
    appear->to = {1.0f, 1.0f};
    appear->duration = 0.3f;
    appear->ease = engine::Ease::BackOut;
    appear->SetEnabled(false);
    panel->continueButton = appear;
    // Hidden only after everything is built; SetShow is what activates it.
    obj->SetActive(false);
    return panel;
}

bool CongratsPanelUI::IsShowing() const { return gameObject->ActiveSelf(); }

void CongratsPanelUI::SetShow(const std::vector<ChestReward>& list, std::int32_t id) {
    rewards = list;
    chestID = id;
    canContinue_ = false;
    // A reveal still running from an earlier chest would otherwise go on launching tiles and bring
    // Continue in early.
    if (reveal_) StopRoutine(reveal_);
    reveal_ = {};
    gameObject->SetActive(true);
    if (GameObject* light = anhsang.Get()) light->SetActive(false);
    if (engine::TweenScale* t = continueButton.Get()) {
        // Back to scale 0 and hidden, so the button can grow in again at the end of this reveal.
        t->ResetToBeginning();
        t->SetEnabled(false);
        t->gameObject->SetActive(false);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        ChestRewardItem* tile = items[i].Get();
        if (!tile) continue;
        // With three rewards, tiles 0 to 2 are filled and tiles 3 and 4 are hidden. The grid is
        // laid out after this loop because the set of shown tiles has changed.
        tile->gameObject->SetActive(i < list.size());
        if (i < list.size()) tile->SetItem(list[i]);
    }
    if (engine::Grid* g = gridItem.Get()) g->Reposition();
    if (engine::Label* t = lbTitle.Get()) t->text = TitleOf(id);
    if (engine::Label* h = lbHint.Get()) h->text = "Tap the chest to open it";
    ChestAnimate* shown = id == 0 ? commonChest.Get() : id == 1 ? rareChest.Get() : epicChest.Get();
    // All models are switched off first, even the one about to be shown, so that activating it
    // runs its OnEnable and starts the drop and shake afresh.
    for (ChestAnimate* chest : {commonChest.Get(), rareChest.Get(), epicChest.Get()})
        if (chest) chest->gameObject->SetActive(false);
    if (shown) shown->gameObject->SetActive(true);
}

void CongratsPanelUI::OpenChest() {
    // A running reveal is not started twice. Once it has finished the handle is empty again, and
    // the chest's own opened_ flag is what prevents a repeat.
    if (!IsShowing() || reveal_) return;
    if (GameObject* light = anhsang.Get()) {
        light->SetActive(true);
        std::vector<engine::Tween*> tweens;
        light->GetComponents(tweens);
        // The light's spin and growth both start over, since they may have played for an earlier
        // chest.
        for (engine::Tween* t : tweens) t->Restart();
    }
    if (engine::Label* h = lbHint.Get()) h->text = "";
    reveal_ = StartRoutine(Reveal());
}

engine::Routine CongratsPanelUI::Reveal() {
    // The tiles leave from the light, in the row's own space.
    const Vec2 from = kChestAt - kRowAt;
    for (const engine::Ref<ChestRewardItem>& ref : items) {
        ChestRewardItem* tile = ref.Get();
        if (!tile || !tile->gameObject->ActiveSelf()) continue;
        tile->Run(from);
        const ChestReward& r = tile->Reward();
        if (r.IsItem())
            ShopSounds::Play(ShopSounds::RewardOfRank(ChestRewardItem::RankOf(r)));
        else
            ShopSounds::Play(r.Type() == ItemType::Diamond ? ShopSounds::Gem : ShopSounds::Coin);
        // With three rewards the tiles leave at 0, 0.12 and 0.24 s, and Continue appears at about
        // 0.36 + 1.0 = 1.36 s.
        co_await engine::WaitRealSeconds(0.12f);
    }
    co_await engine::WaitRealSeconds(1.0f);
    if (engine::TweenScale* t = continueButton.Get()) {
        t->gameObject->SetActive(true);
        t->PlayForward();
    }
    canContinue_ = true;
    // The routine clears its own handle, which marks the reveal as over.
    reveal_ = {};
}

void CongratsPanelUI::Continue() {
    if (!IsShowing()) return;
    // Granting comes before closing: on failure the panel, its rewards and canContinue_ stay as
    // they are, so the player can try again.
    if (!ChestOpenings::GrantOldest(rewards)) {
        if (engine::Label* h = lbHint.Get()) h->text = "[FF6A5AFF]The game could not save. Try Continue again.[-]";
        return;
    }
    gameObject->SetActive(false);
    // Raised after hiding, so a listener that calls SetShow for another chest does not have its
    // panel closed by this call.
    OnGranted.Invoke();
}

void CongratsPanelUI::Back() {
    if (!IsShowing()) return;
    if (canContinue_) {
        Continue();
        return;
    }
    // Just the active, still closed chest reacts. Between the opening and the Continue button,
    // Back does nothing.
    for (ChestAnimate* chest : {commonChest.Get(), rareChest.Get(), epicChest.Get()})
        if (chest && chest->gameObject->ActiveSelf() && !chest->IsOpen()) chest->OpenIt();
}

}  // namespace fw
