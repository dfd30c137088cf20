#pragma once

#include <gtest/gtest.h>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "menu/shop_offers.h"
#include "menu/shop_panels.h"
#include "services/iap_manager.h"
#include "services/services_fixture.h"
#include "support/log_capture.h"

namespace fw::test {

/// The shop's panels over the game data and the outside services on fakes (a purchase store the
/// test answers, rewarded ads that load at once), in the real frame loop.
class ShopPanelsTest : public ServicesTest {
protected:
    ShopPanelsTest() {
        EXPECT_TRUE(data.LoadContent());
        InventorySystem::Load();
        ShopOffers offers;
        offers.coinPurchase = {"50:1000:fletchwar_coin_099", "250:5000:fletchwar_coin_499"};
        offers.diamondPurchase = {"0.99:20:fletchwar_diamond_099", "4.99:125:fletchwar_diamond_499"};
        ShopOffers::SetCurrent(offers);
        GameUtils::SetNowOverride(kStart);
    }
    ~ShopPanelsTest() override { GameUtils::SetNowOverride(std::nullopt); }

    /// Services started, the store ready, the shop's panels made and started.
    void Open() {
        Start();
        fakes.store->ConnectAndFetch();
        fakes.store->AnswerRestore();
        panels = ShopPanels::Create();
        ASSERT_NE(panels, nullptr);
        host.Step(2);
    }
    FakePurchaseStore& Store() { return *fakes.store; }
    /// The store approves the last purchase asked and reports it confirmed.
    void StoreApprovesLast() {
        ASSERT_FALSE(Store().purchases.empty());
        const Order o = Store().MakeOrder(Store().purchases.back(), OrderKind::Pending);
        Store().Pending(o);
        ASSERT_FALSE(Store().confirms.empty()) << "the receipt was refused";
        Store().Confirmed(o);
    }
    static void FillInventoryLeaving(std::int32_t free) {
        while (InventorySystem::GetInventorySize() < InventorySystem::MaxInventorySize - free)
            InventorySystem::AddItem(ItemType::Jewel, 0, 0);
    }

    static constexpr std::int64_t kStart = 638000000000000000;
    GameData data;
    ShopPanels* panels = nullptr;
    LogCapture log;
};

}  // namespace fw::test
