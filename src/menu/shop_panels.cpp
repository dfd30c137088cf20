/*
 * Owns the shop's panels and carries out chest openings, whether paid or free. A chest passes the
 * room check, then the price or timer check, and is opened inside a transaction that also holds
 * its payment or new timer; OpenChest stores the rewards as waiting before the reveal shows them.
 * When the reveal reports a grant, the next waiting chest is shown. Awake claims the single
 * instance and installs hooks in the store services, and OnDestroy takes them out again. The
 * static helpers and callbacks go through that instance and do nothing, or fall back, when it is
 * gone.
 */
#include "menu/shop_panels.h"

#include <SDL_scancode.h>

#include "data/chest_clock.h"
#include "data/chest_opening.h"
#include "data/chest_tables.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui_root.h"
#include "menu/congrats_panel_ui.h"
#include "menu/pack_panel_ui.h"
#include "menu/purchase_panel_ui.h"
#include "menu/shop_notice.h"
#include "menu/shop_offers.h"
#include "menu/shop_packs.h"
#include "menu/shop_sprites.h"
#include "menu/shop_ui.h"
#include "menu/shop_widgets.h"
#include "services/ad_waterfall.h"
#include "services/analytics_manager.h"
#include "services/iap_manager.h"
#include "services/iap_products.h"
#include "services/orvane_bridge.h"
#include "services/sandbox/sandbox_store_dialog.h"

namespace fw {

using engine::GameObject;

ShopPanels* ShopPanels::Create() {
    if (instance) return nullptr;
    RegisterShopSprites();
    GameObject* obj = GameObject::Create("ShopPanels");
    obj->AddComponent<engine::UIRoot>()->sortingOrder = shop::PanelsOrder;
    auto* panels = obj->AddComponent<ShopPanels>();
    // Awake claims the instance, so this tells whether the new component won the claim before any
    // panel is built on it.
    if (instance != panels) return nullptr;

    panels->purchaseUI = PurchasePanelUI::Create(*obj, *panels);
    panels->starterPack = PackPanelUI::Create(*obj, std::string(IAPProducts::StarterPack));
    panels->firstTimePurchase = PackPanelUI::Create(*obj, std::string(IAPProducts::FirstTimePack));
    panels->xmasPack = PackPanelUI::Create(*obj, std::string(IAPProducts::ChristmasPack));
    panels->avsdPack = PackPanelUI::Create(*obj, std::string(IAPProducts::EternalWarPack));

    // The reveal and the notices cover the hub's header too.
    GameObject* top = GameObject::Create("ShopReveal", obj);
    top->AddComponent<engine::UIRoot>()->sortingOrder = shop::RevealOrder;
    panels->chestPanel = CongratsPanelUI::Create(*top);
    panels->notice = ShopNotice::Create(*top);
    // Listeners hear of the grant first, then the next waiting chest takes over the reveal.
    panels->chestPanel->OnGranted.Add([panels] {
        panels->OnChestGranted.Invoke();
        panels->ShowNextWaitingChest();
    });
    return panels;
}

void ShopPanels::Awake() {
    // A component that loses the claim leaves before touching any hook; Start and OnDestroy make
    // the same test, so a duplicate cannot undo the owner's hooks.
    if (!engine::ClaimSingleInstance(this)) return;
    // The back key reaches the store's sheet through CloseTopPanel.
    SandboxStoreDialog::handlesBackKey = false;
    // Ids that are not packs pass at once, as only packs are checked for inventory room here.
    if (IAPManager* iap = IAPManager::Instance) {
        // A pack is confirmed with the store only when its items fit (checked again there, in
        // case the inventory filled while the store asked).
        iap->canDeliver = [](const std::string& id) { return !IAPProducts::IsPack(id) || ShopPacks::Fits(id); };
    }
    // The handle is kept so that OnDestroy can remove exactly this listener. Ids that name no pack
    // show no notice.
    heldListener_ = IAPManager::OnDeliveryHeld.Add([](const std::string& id) {
        if (const PackContents* pack = ShopPacks::Find(id))
            ShowInventoryFull(static_cast<std::int32_t>(pack->items.size()));
    });
    if (OrvaneBridge* bridge = OrvaneBridge::instance) {
        bridge->packGranter = [](const std::string& sku) {
            // The instance is looked up at the time of the call. With a matching panel the grant
            // goes through it, otherwise straight to ShopPacks::Grant, so a delivery does not
            // depend on the panels being there.
            ShopPanels* self = instance;
            PackPanelUI* panel = self ? self->PackOf(sku) : nullptr;
            return panel ? panel->CheckPackIap(sku) : ShopPacks::Grant(sku);
        };
    }
}

void ShopPanels::Start() {
    if (instance != this) return;
    SetupChestRate();
    // Runs before the countdown starts, so the first refresh already reads timers that have been
    // set up.
    FreeOpenChestCounter::SetTimeForFirstTime();
    StartRoutine(ChestCountdown());
    // Picks up chests still waiting from before this object was created.
    ShowNextWaitingChest();
}

void ShopPanels::OnDestroy() {
    if (instance != this) return;
    // The hooks are removed while this is still the instance; releasing the claim comes last.
    IAPManager::OnDeliveryHeld.Remove(heldListener_);
    if (OrvaneBridge* bridge = OrvaneBridge::instance) bridge->packGranter = nullptr;
    if (IAPManager* iap = IAPManager::Instance) iap->canDeliver = nullptr;
    SandboxStoreDialog::handlesBackKey = true;
    engine::ReleaseSingleInstance(this);
}

void ShopPanels::Update() {
    // Under the shop hub the back key goes through the menu and the match (ShopUI::CloseTopDialog).
    if (ShopUI::instance || !engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE)) return;
    CloseTopPanel();
}

bool ShopPanels::CloseTopPanel() {
    // The store's sheet lies over everything of the shop: Esc cancels it first.
    if (SandboxStoreDialog* sheet = SandboxStoreDialog::instance; sheet && sheet->IsOpen()) {
        sheet->Answer(false);
        return true;
    }
    if (ShopNotice* n = notice.Get(); n && n->IsShowing()) {
        n->Close();
        return true;
    }
    if (CongratsPanelUI* c = chestPanel.Get(); c && c->IsShowing()) {
        c->Back();
        return true;
    }
    for (const auto& pack : {starterPack, firstTimePurchase, xmasPack, avsdPack}) {
        if (PackPanelUI* p = pack.Get(); p && p->gameObject->ActiveSelf()) {
            p->Close();
            return true;
        }
    }
    if (PurchasePanelUI* p = purchaseUI.Get(); p && p->gameObject->ActiveSelf()) {
        p->BackToMenu();
        return true;
    }
    return false;
}

// Tests the same panels as CloseTopPanel without closing them; a panel added to one belongs in the
// other too.
bool ShopPanels::AnyOpen() const {
    if (SandboxStoreDialog* sheet = SandboxStoreDialog::instance; sheet && sheet->IsOpen()) return true;
    if (ShopNotice* n = notice.Get(); n && n->IsShowing()) return true;
    if (CongratsPanelUI* c = chestPanel.Get(); c && c->IsShowing()) return true;
    for (const auto& pack : {starterPack, firstTimePurchase, xmasPack, avsdPack})
        if (PackPanelUI* p = pack.Get(); p && p->gameObject->ActiveSelf()) return true;
    PurchasePanelUI* p = purchaseUI.Get();
    return p && p->gameObject->ActiveSelf();
}

void ShopPanels::OpenShop(std::int32_t tab) {
    PurchasePanelUI* p = purchaseUI.Get();
    if (!p) return;
    p->gameObject->SetActive(true);
    p->SetPanel(tab);
    // Fills in the chest times at once instead of leaving the panel to wait up to a second for the
    // countdown's next pass.
    RefreshChestTimes();
}

void ShopPanels::OpenStarterPack() {
    if (PackPanelUI* p = starterPack.Get()) p->Show();
}
void ShopPanels::OpenFirstTimePurchase() {
    if (PackPanelUI* p = firstTimePurchase.Get()) p->Show();
}
void ShopPanels::OpenXmas() {
    if (PackPanelUI* p = xmasPack.Get()) p->Show();
}
void ShopPanels::OpenAngelVsDemon() {
    if (PackPanelUI* p = avsdPack.Get()) p->Show();
}

PackPanelUI* ShopPanels::PackOf(const std::string& sku) const {
    for (const auto& pack : {starterPack, firstTimePurchase, xmasPack, avsdPack})
        if (PackPanelUI* p = pack.Get(); p && p->sku == sku) return p;
    return nullptr;
}

// --- chests ---------------------------------------------------------------------------------

void ShopPanels::SetupChestRate() {
    commonRate = ChestTables::CommonRate();
    rareRate = ChestTables::RareRate();
    epicRate = ChestTables::EpicRate();
}

ChestReward ShopPanels::GetOneChestReward(const std::vector<ChestOpenItem>& appliedRate) {
    return ChestTables::GetOneChestReward(appliedRate);
}

// Opens no transaction of its own: BuyChest and FreeOpenChest call it inside theirs, so the stored
// chest and its cost are saved or dropped together. False means that nothing was stored or
// granted, for an unknown id or an empty roll.
bool ShopPanels::OpenChest(std::int32_t id) {
    const auto kind = ChestTables::Kind(id);
    if (!kind) return false;
    std::vector<ChestReward> rewards = ChestTables::RollChest(id);
    if (rewards.empty()) return false;
    // Read before Add, which would itself make the list non-empty.
    const bool waitingAlready = !ChestOpenings::Waiting().empty();
    if (!ChestOpenings::Add({id, rewards})) {
        // Too many chests wait already: this one is granted at once rather than lost.
        engine::Log::Error("Shop: too many chests wait for Continue; chest " + std::to_string(id) +
                           " is granted at once");
        for (const ChestReward& r : rewards) ChestOpenings::GrantReward(r);
        return true;
    }
    if (AnalyticsManager* a = AnalyticsManager::instance) a->LogGameEvent(kind->analyticsEvent);
    // A chest opened while another is on show waits its turn.
    CongratsPanelUI* panel = chestPanel.Get();
    // The reveal is left alone only if it is showing and a chest was already waiting. If chests
    // wait but the reveal is hidden, the new chest is shown right away and the others stay in the
    // list.
    if (panel && !(waitingAlready && panel->IsShowing())) panel->SetShow(rewards, id);
    return true;
}

void ShopPanels::ShowNextWaitingChest() {
    CongratsPanelUI* panel = chestPanel.Get();
    // A reveal in progress is not replaced; the OnGranted listener calls this again after the
    // grant.
    if (!panel || panel->IsShowing()) return;
    const std::vector<ChestOpening> waiting = ChestOpenings::Waiting();
    if (!waiting.empty()) panel->SetShow(waiting.front().rewards, waiting.front().chestId);
}

void ShopPanels::BuyChest(std::int32_t id) {
    const auto kind = ChestTables::Kind(id);
    if (!kind) return;
    // The roll has not happened yet, so room is demanded for the most rewards this kind can give,
    // even if the roll then yields fewer.
    if (!ChestOpenings::HasRoomFor(kind->maxRewards)) {
        ShowInventoryFull(kind->maxRewards);
        return;
    }
    const bool coins = kind->priceType == ItemType::Gold;
    // Any price type other than Gold is charged in diamonds. Room and funds are both checked
    // before the transaction, so a refusal has nothing to undo.
    if (!(coins ? CheckEnoughCoin(kind->price) : CheckEnoughDiamond(kind->price))) return;
    engine::PrefsTransaction tx;
    if (!tx.Began()) return ShowSaveFailed();
    if (coins)
        PlayerData::SetCoin(PlayerData::Coin() - kind->price);
    else
        PlayerData::SetDiamond(PlayerData::Diamond() - kind->price);
    if (!OpenChest(id)) return;  // nothing paid: the transaction goes back
    if (!tx.Commit()) {
        // OpenChest may already have put the rewards on show, so the reveal is hidden. The
        // inventory is reloaded and both balance events are raised again, so that listeners drop
        // the reduced balance they were told of.
        if (CongratsPanelUI* panel = chestPanel.Get()) panel->gameObject->SetActive(false);
        InventorySystem::Load();
        PlayerData::OnCoinChange.Invoke(PlayerData::Coin(), 0);
        PlayerData::OnDiamondChange.Invoke(PlayerData::Diamond(), 0);
        ShowSaveFailed();
    }
}

void ShopPanels::FreeOpenChest(std::int32_t id) {
    const auto kind = ChestTables::Kind(id);
    // A chest whose timer still runs is ignored without a notice.
    if (!kind || FreeOpenChestCounter::GetTimeLeftChest(id) > 0) return;
    if (!ChestOpenings::HasRoomFor(kind->maxRewards)) {
        ShowInventoryFull(kind->maxRewards);
        return;
    }
    // Captures the id alone and looks the instance up again, because a rewarded ad can finish
    // after this object has been destroyed.
    auto claim = [id] {
        ShopPanels* self = instance;
        if (!self) return;
        engine::PrefsTransaction tx;
        if (!tx.Began()) return ShowSaveFailed();
        if (!self->OpenChest(id)) return;
        // The new timer is set in the chest's own transaction, so neither is saved without the
        // other.
        FreeOpenChestCounter::SetNewTimeChest(id);
        if (!tx.Commit()) {
            if (CongratsPanelUI* panel = self->chestPanel.Get()) panel->gameObject->SetActive(false);
            ShowSaveFailed();
        }
        // Reached whether or not the commit succeeded, so the panel shows the timers as they now
        // stand.
        self->RefreshChestTimes();
    };
    // Only the common chest is paid for with an ad; the other kinds are claimed at once when their
    // timer has run out.
    if (id == ChestTables::Common)
        ShowRewardedWaterfall(claim);  // no ad ready: it asks for one, the chest stays ready
    else
        claim();
}

void ShopPanels::RefreshChestTimes() {
    if (PurchasePanelUI* p = purchaseUI.Get())
        p->ShowTimeChest(FreeOpenChestCounter::GetTimeLeftChest(0), FreeOpenChestCounter::GetTimeLeftChest(1),
                         FreeOpenChestCounter::GetTimeLeftChest(2));
}

engine::Routine ShopPanels::ChestCountdown() {
    for (;;) {
        // The refresh comes before the wait, so the times appear on the first pass and then update
        // once per second of real time. The loop has no exit of its own.
        RefreshChestTimes();
        co_await engine::WaitRealSeconds(1.0f);
    }
}

// --- shared ---------------------------------------------------------------------------------

bool ShopPanels::CheckEnoughCoin(std::int64_t price) {
    // The hub's own check takes precedence while it exists. Without it, an exact balance is
    // enough: 500 coins pay a price of 500.
    if (ShopUI* hub = ShopUI::instance) return hub->CheckEnoughCoin(price);
    return PlayerData::Coin() >= price;
}
bool ShopPanels::CheckEnoughDiamond(std::int64_t price) {
    if (ShopUI* hub = ShopUI::instance) return hub->CheckEnoughDiamond(price);
    return PlayerData::Diamond() >= price;
}

void ShopPanels::ShowInventoryFull(std::int32_t slots) {
    ShopPanels* self = instance;
    // Static, so callbacks without an object can call it; without an instance or a notice the
    // message is dropped.
    if (!self || !self->notice) return;
    const std::int32_t held = InventorySystem::GetInventorySize();
    // The promise that nothing was spent holds for chests because both callers test the room
    // before they open a transaction.
    self->notice->Show("INVENTORY FULL", "This needs " + std::to_string(slots) +
                                             " free slots and your inventory holds " + std::to_string(held) + " of " +
                                             std::to_string(InventorySystem::MaxInventorySize) +
                                             " items. Forge some of them first: nothing was spent.");
}

void ShopPanels::ShowSaveFailed() {
    ShopPanels* self = instance;
    if (!self || !self->notice) return;
    // Shown after a transaction could not begin or commit, so none of its changes were kept.
    self->notice->Show("NOT SAVED", "The game could not save just now, so nothing was bought and nothing was spent.");
}

}  // namespace fw
