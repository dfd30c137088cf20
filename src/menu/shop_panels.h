#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/chest_reward.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace fw {

class CongratsPanelUI;
class PackPanelUI;
class PurchasePanelUI;
class ShopNotice;

/// The shop's panels and their rules, kept across scene loads: the tabbed purchase panel, the
/// four pack panels, the chest reveal and the shop's notices; the chest tables and the chest
/// openings; the free-chest clocks and their countdown; and the grants of purchases the store
/// reports from outside the buy flow (the bridge's CheckPackIap).
///
/// One instance, reached through `instance`; a later copy destroys its own object. The shop
/// hub's entry points (OpenShopChest, OpenChest, ...) land here.
class ShopPanels : public engine::Component {
public:
    static inline ShopPanels* instance = nullptr;

    engine::Ref<PurchasePanelUI> purchaseUI;
    engine::Ref<PackPanelUI> starterPack, firstTimePurchase, xmasPack, avsdPack;
    engine::Ref<CongratsPanelUI> chestPanel;
    engine::Ref<ShopNotice> notice;
    /// The drop tables, filled at start (SetupChestRate).
    std::vector<ChestOpenItem> commonRate, rareRate, epicRate;

    /// Raised when a chest's rewards were granted (the front screen's armory badge listens).
    engine::Event<> OnChestGranted;

    /// Makes the panels' object with its UI roots, or returns null when it exists already.
    static ShopPanels* Create();

    /// Claims the single instance; connects the purchase manager's delivery checks and the
    /// bridge's pack grants.
    void Awake() override;
    /// The tables, the first-run clocks, the countdown, and any chest an earlier run left
    /// waiting for Continue is shown again.
    void Start() override;
    void OnDestroy() override;
    /// Esc closes the topmost of the shop's panels (with no shop hub; under the hub the back key
    /// reaches them through ShopUI::CloseTopDialog).
    void Update() override;

    // --- the hub's entry points ------------------------------------------------------------

    void OpenShopChest() { OpenShop(0); }
    void OpenShopCoin() { OpenShop(1); }
    void OpenShopDiamond() { OpenShop(2); }
    void OpenShopFree() { OpenShop(3); }
    /// Shows the purchase panel on tab `tab`.
    void OpenShop(std::int32_t tab);
    void OpenStarterPack();
    void OpenFirstTimePurchase();
    void OpenXmas();
    void OpenAngelVsDemon();

    // --- chests ----------------------------------------------------------------------------

    /// Fills the three drop tables (ChestTables).
    void SetupChestRate();
    /// One roll on `appliedRate`.
    ChestReward GetOneChestReward(const std::vector<ChestOpenItem>& appliedRate);
    /// Rolls chest `id` (its guaranteed rank-3 items first), records it in the save as waiting
    /// for Continue, shows the reveal and sends the kind's analytics event. Returns whether it
    /// was recorded; an id other than 0, 1, 2 does nothing. Runs inside a caller's save
    /// transaction when one is open (a price paid for it).
    bool OpenChest(std::int32_t id);
    /// A chest bought in the chest tab: refused with a notice when its rewards might not fit in
    /// the inventory, else checked with the hub's affordability check (which flashes), paid and
    /// opened in one save transaction.
    void BuyChest(std::int32_t id);
    /// A free copy whose clock ran out: checked for room, then opened and its clock reset in one
    /// save transaction; the common chest only after a rewarded video.
    void FreeOpenChest(std::int32_t id);
    /// Refreshes the chest tab from the clocks (every second while the hub lives).
    void RefreshChestTimes();

    // --- shared with the panels ------------------------------------------------------------

    /// The hub's affordability checks (ShopUI's, when the hub lives): the balance is at least
    /// `price`; when not, the hub's counter flashes. They spend nothing.
    static bool CheckEnoughCoin(std::int64_t price);
    static bool CheckEnoughDiamond(std::int64_t price);
    /// The notice for a paid grant whose items do not fit: it needs `slots` free slots.
    static void ShowInventoryFull(std::int32_t slots);
    /// The notice for a purchase the save could not keep (nothing was taken).
    static void ShowSaveFailed();
    /// The pack panel of `sku`, or null.
    PackPanelUI* PackOf(const std::string& sku) const;

    /// Closes the topmost open panel (Esc); false when none is open.
    bool CloseTopPanel();
    /// True while one of the shop's panels shows.
    bool AnyOpen() const;

private:
    engine::Routine ChestCountdown();
    void ShowNextWaitingChest();
    engine::ListenerId heldListener_ = 0;
};

}  // namespace fw
