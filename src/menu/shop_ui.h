#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/chest_reward.h"
#include "data/inventory_item.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

class GainSparkle;
class PurchaseEnergyUI;
class RateGameUI;

/// The shop hub: one object kept across scene loads that owns the currency header (coins,
/// diamonds, energy "/max") with its change effects, the affordability checks the whole game
/// uses, the rate prompt and its timing, and the dialogs the hub opens (the energy panel).
///
/// One instance, reached through `instance`; a later copy destroys its own object. While it
/// lives it is the match frame's shop (Game::shopHooks) and GameData's energy panel.
class ShopUI : public engine::Component {
public:
    static inline ShopUI* instance = nullptr;

    engine::Ref<PurchaseEnergyUI> energyUI;
    engine::Ref<RateGameUI> rateUI;
    /// Floating labels that show an amount spent ("-2000"), each with an alpha and a position
    /// tween restarted on every spend.
    engine::Ref<engine::Label> lbCoinEff, lbDiamondEff, lbEnergyEff;
    /// Played when the amount grows.
    engine::Ref<GainSparkle> coinAddEff, diamondAddEff, energyAddEff;
    /// 0 normal rate prompt, 1 prompt with a coin reward, 2 never prompt (from SceneConfig,
    /// then the remote configuration).
    std::int32_t RateGameType = 0;
    /// The prompt may appear every this many finished matches; 1 or more (from SceneConfig,
    /// then the remote configuration).
    std::int32_t GameplayCountShowRate = 5;
    /// The header's counters, each with a colour tween for the not-enough flash.
    engine::Ref<engine::Label> lbCoin, lbDiamond, lbEnergy;
    /// The header as a whole.
    engine::Ref<engine::GameObject> CurrencyGroup;

    /// Makes the hub's object under a UI root of its own (above the scenes' screens): the
    /// header in the top-right corner and the dialogs, hidden. Settings from SceneConfig. When
    /// a hub lives already, nothing is made and null is returned.
    static ShopUI* Create();

    /// Claims the single instance and becomes the match frame's shop and the energy panel.
    void Awake() override;
    /// Listens to the profile's coin, diamond and energy changes and shows the current values.
    void Start() override;
    void OnDestroy() override;

    /// Header refresh, the listeners of PlayerData's OnCoinChange, OnDiamondChange and
    /// OnEnergyChange (new value, change): the counter shows the value ("0" format; energy as
    /// value "/" MaxEnergy); a positive change plays the gain effect, a negative one shows the
    /// change in the floating label, 0 does nothing more.
    void ShowCoin(std::int64_t coin, std::int64_t addorminus);
    void ShowDiamond(std::int64_t diamond, std::int64_t addorminus);
    void ShowEnergy(std::int32_t energy, std::int32_t addorminus);
    /// Shows or hides the header.
    void ShowCurrenncy(bool flag);

    /// Coin >= price. When not, the coin counter flashes. Spends nothing.
    bool CheckEnoughCoin(std::int64_t price);
    /// Diamond >= price. When not, the diamond counter flashes. Spends nothing.
    bool CheckEnoughDiamond(std::int64_t price);
    /// The not-enough flash of the coin counter (Gold) or the diamond counter (Diamond); other
    /// kinds do nothing.
    void TingTing(ItemType itemType);

    /// At the end of every match: PlayCount + 1; unless the prompt is off (RateGameType 2) or
    /// the player rated already, the prompt shows when PlayCount is a multiple of
    /// GameplayCountShowRate and hides otherwise.
    void OpenRateGame();
    /// Opens the energy panel with `e` as what a purchase there then runs.
    void OpenShopEnergy(std::function<void()> e);

    /// The shop's panels (ShopPanels, made with the hub): the purchase panel on its chest, coin,
    /// diamond or free tab, and the four pack panels.
    void OpenShopChest();
    void OpenShopCoin();
    void OpenShopDiamond();
    void OpenShopFree();
    void OpenStarterPack();
    void OpenFirstTimePurchase();
    void OpenXmas();
    void OpenAngelVsDemon();
    /// Chests (ShopPanels): the drop tables, one roll, and an opening with its reveal.
    void SetupChestRate();
    ChestReward GetOneChestReward(const std::vector<ChestOpenItem>& appliedRate);
    void OpenChest(std::int32_t id);

    /// The back key: closes the topmost open dialog of the hub (the shop's panels first). False
    /// when none is open.
    bool CloseTopDialog();
    /// True while one of the hub's dialogs is open.
    bool DialogOpen() const;

    /// Takes the rate prompt's settings from the remote configuration where it has them (a
    /// count below 1 is refused with an error in the log). Runs at start and after every
    /// application of the configuration.
    void ApplyRemoteRateSettings();

private:
    void ShowSpend(engine::Label* label, const std::string& text);
    engine::ListenerId coinListener_ = 0, diamondListener_ = 0, energyListener_ = 0, remoteListener_ = 0;
    bool subscribed_ = false;
};

}  // namespace fw
