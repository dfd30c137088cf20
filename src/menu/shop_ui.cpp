/*
 * Builds the shop hub once and then joins the player's profile, the match code and the shop's
 * dialogs. Create makes the header and the dialogs, Awake installs callbacks in Game::shopHooks
 * and GameData, and Start subscribes to PlayerData, so a profile change runs through a Show method
 * to a counter and its effect. Calls from a match come in through the hooks and end in the hub's
 * own dialogs or in ShopPanels. The callbacks find the hub through `instance`, and OnDestroy takes
 * callbacks and listeners away again.
 */
#include "menu/shop_ui.h"

#include <string>

#include "combat/game.h"
#include "data/chest_tables.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "engine/ui/ui_root.h"
#include "menu/daily_hub.h"
#include "menu/gain_sparkle.h"
#include "menu/menu_layers.h"
#include "menu/menu_services.h"
#include "menu/menu_widgets.h"
#include "menu/purchase_energy_ui.h"
#include "menu/rate_game_ui.h"
#include "menu/scene_config.h"
#include "menu/shop_panels.h"
#include "modes/replay_session.h"

namespace fw {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Color kFlash = Color::FromBytes(255, 64, 52);
constexpr Color kSpend = Color::FromBytes(255, 120, 96);

// Carries the widgets of one pill from AddCounter to Create, which stores them in the hub's Refs;
// it is not kept afterwards.
struct Counter {
    engine::Label* value;
    engine::Label* spend;
    GainSparkle* sparkle;
};

// One pill of the header: the icon, the amount, the floating spend label under it and the
// gain sparks on the icon.
Counter AddCounter(GameObject& group, const char* name, const char* icon, Vec2 centre, Color sparks) {
    GameObject* pill = menu::AddObject(group, name, centre);
    pill->AddComponent<engine::Sprite>("ui_panel_dark", 300.0f, 84.0f);
    menu::AddSprite(*pill, "Icon", icon, {-112.0f, 0.0f}, {66.0f, 66.0f});
    auto* value = menu::AddText(*pill, "Value", {28.0f, -2.0f}, "0", 42);
    // Runs from red back to the normal ink, so the counter ends in its usual colour. It stays
    // disabled until TingTing restarts it, or each counter would flash when the header is built.
    auto* flash = value->gameObject->AddComponent<engine::TweenColor>();
    flash->from = kFlash;
    flash->to = menu::Ink;
    flash->duration = 0.6f;
    flash->SetEnabled(false);

    auto* spend = menu::AddText(*pill, "Spent", {28.0f, 62.0f}, "", 38, kSpend);
    // Invisible until the first spend. The fade also ends at 0, so the label needs no code to hide
    // it afterwards.
    spend->alpha = 0.0f;
    auto* fade = spend->gameObject->AddComponent<engine::TweenAlpha>();
    fade->from = 1.0f;
    fade->to = 0.0f;
    fade->duration = 1.1f;
    fade->ease = engine::Ease::EaseIn;
    fade->SetEnabled(false);
    // Same 1.1 s as the fade, so the text vanishes just as it stops moving. y grows downwards: the
    // label drifts from 62 to 118, away from the pill, whose lower edge is at 42.
    auto* rise = spend->gameObject->AddComponent<engine::TweenPosition>();
    rise->from = {28.0f, 62.0f};
    rise->to = {28.0f, 118.0f};
    rise->duration = 1.1f;
    rise->ease = engine::Ease::EaseOut;
    rise->SetEnabled(false);

    auto* sparkle = menu::AddObject(*pill, "Gain", {-112.0f, 0.0f})->AddComponent<GainSparkle>();
    sparkle->color = sparks;
    return {value, spend, sparkle};
}

// Restarts every tween on the object together, which keeps a spend label's fade and movement in
// step. A tween added to that object later is restarted too.
void Restart(GameObject* obj) {
    if (!obj) return;
    std::vector<engine::Tween*> tweens;
    obj->GetComponents(tweens);
    for (engine::Tween* t : tweens) t->Restart();
}

}  // namespace

ShopUI* ShopUI::Create() {
    if (instance) return nullptr;
    GameObject* obj = GameObject::Create("ShopUI");
    obj->AddComponent<engine::UIRoot>()->sortingOrder = menu::ShopOrder;
    auto* shop = obj->AddComponent<ShopUI>();
    // Awake has to have claimed `instance` by now; if it did not, this object is not the hub and
    // must not be filled.
    if (instance != shop) return nullptr;
    shop->RateGameType = SceneConfig::Current().RateGameType;
    shop->GameplayCountShowRate = SceneConfig::Current().GameplayCountShowRate;

    GameObject* group = menu::AddObject(*obj, "CurrencyGroup");
    shop->CurrencyGroup = group;
    // The centres are 316 apart and a pill is 300 wide, which leaves a gap of 16. The last pill
    // ends at 1762 + 150 = 1912.
    const Counter coin = AddCounter(*group, "Coin", "ui_coin", {1130.0f, 62.0f}, menu::Gold);
    const Counter diamond =
        AddCounter(*group, "Diamond", "ui_diamond", {1446.0f, 62.0f}, Color::FromBytes(110, 230, 255));
    const Counter energy = AddCounter(*group, "Energy", "ui_energy", {1762.0f, 62.0f}, Color::FromBytes(200, 255, 90));
    shop->lbCoin = coin.value;
    shop->lbCoinEff = coin.spend;
    shop->coinAddEff = coin.sparkle;
    shop->lbDiamond = diamond.value;
    shop->lbDiamondEff = diamond.spend;
    shop->diamondAddEff = diamond.sparkle;
    shop->lbEnergy = energy.value;
    shop->lbEnergyEff = energy.spend;
    shop->energyAddEff = energy.sparkle;

    // The order of creation is the drawing order, and CloseTopDialog relies on it: swapping these
    // two would make the back key close the lower dialog first.
    shop->rateUI = RateGameUI::Create(*obj, *shop);
    shop->energyUI = PurchaseEnergyUI::Create(*obj);
    ShopPanels::Create();
    return shop;
}

void ShopUI::Awake() {
    // A second hub leaves here, before it can replace the callbacks of the first.
    if (!engine::ClaimSingleInstance(this)) return;
    // The callbacks capture no pointer and look up `instance` on each call, so they do nothing
    // once the hub is gone.
    Game::shopHooks.showCurrency = [](bool flag) {
        if (ShopUI* s = instance) s->ShowCurrenncy(flag);
    };
    Game::shopHooks.openRateGame = [] {
        // The end of a replay is no match played: no prompt to rate the game over it.
        if (ReplaySession::Replaying()) return;
        if (ShopUI* s = instance) s->OpenRateGame();
    };
    // Without a hub the answer is still right, only the flash is left out.
    Game::shopHooks.checkEnoughCoin = [](std::int64_t price) {
        return instance ? instance->CheckEnoughCoin(price) : PlayerData::Coin() >= price;
    };
    Game::shopHooks.closeTopDialog = [] { return instance && instance->CloseTopDialog(); };
    Game::shopHooks.openChest = [](int kind) {
        if (ShopUI* s = instance) s->OpenChest(kind);
    };
    // GameData must exist before the hub awakes, because the energy callback is installed only
    // here.
    if (GameData* data = GameData::instance)
        data->openEnergyPanel = [](std::function<void()> continuation) {
            if (ShopUI* s = instance) s->OpenShopEnergy(std::move(continuation));
        };
}

void ShopUI::Start() {
    // Keeps a duplicate from listening, and a repeated call from subscribing twice, which would
    // play each effect twice.
    if (instance != this || subscribed_) return;
    subscribed_ = true;
    coinListener_ = PlayerData::OnCoinChange.Add([this](std::int64_t v, std::int64_t d) { ShowCoin(v, d); });
    diamondListener_ = PlayerData::OnDiamondChange.Add([this](std::int64_t v, std::int64_t d) { ShowDiamond(v, d); });
    energyListener_ = PlayerData::OnEnergyChange.Add([this](std::int32_t v, std::int32_t d) { ShowEnergy(v, d); });
    // A change of 0 fills the counters without sparks or a floating label.
    ShowCoin(PlayerData::Coin(), 0);
    ShowDiamond(PlayerData::Diamond(), 0);
    ShowEnergy(PlayerData::Energy(), 0);
    // Applied once by hand for settings that have arrived already; the listener covers those that
    // come later. Both overwrite what Create took from SceneConfig.
    ApplyRemoteRateSettings();
    remoteListener_ = MenuServices::ListenToRemoteConfig([this] { ApplyRemoteRateSettings(); });
}

void ShopUI::ApplyRemoteRateSettings() {
    const MenuServices::RateSettings remote = MenuServices::RemoteRateSettings();
    if (remote.RateGameType) RateGameType = *remote.RateGameType;
    // The two settings are independent: a type is kept even when the count is absent or refused.
    // With a count of 5 in force, a remote 0 is logged and 5 stays.
    if (!remote.GameplayCountShowRate) return;
    if (*remote.GameplayCountShowRate < 1) {
        engine::Log::Error("ShopUI: a rate prompt every " + std::to_string(*remote.GameplayCountShowRate) +
                           " matches is not a setting; it stays every " + std::to_string(GameplayCountShowRate));
        return;
    }
    GameplayCountShowRate = *remote.GameplayCountShowRate;
}

void ShopUI::OnDestroy() {
    // The listeners capture `this`, so they must go before the object does. A duplicate never
    // subscribed and has nothing to remove.
    if (subscribed_) {
        PlayerData::OnCoinChange.Remove(coinListener_);
        PlayerData::OnDiamondChange.Remove(diamondListener_);
        PlayerData::OnEnergyChange.Remove(energyListener_);
        MenuServices::StopListeningToRemoteConfig(remoteListener_);
        subscribed_ = false;
    }
    // Only the owner clears the callbacks; a duplicate being destroyed must leave the living hub's
    // in place. The test stands before the release, while `instance` still tells the two apart.
    if (instance == this) {
        Game::shopHooks = {};
        if (GameData* data = GameData::instance) data->openEnergyPanel = nullptr;
    }
    engine::ReleaseSingleInstance(this);
}

// --- the header ---------------------------------------------------------------------------------

void ShopUI::ShowSpend(engine::Label* label, const std::string& text) {
    if (!label) return;
    // Spends are not added up: a second one during the fade replaces the text and starts the
    // movement again, so -200 followed by -50 shows -50.
    label->text = text;
    Restart(label->gameObject);
}

void ShopUI::ShowCoin(std::int64_t coin, std::int64_t addorminus) {
    if (engine::Label* l = lbCoin.Get()) l->text = std::to_string(coin);
    if (addorminus > 0) {
        if (GainSparkle* s = coinAddEff.Get()) s->Play();
    } else if (addorminus < 0) {
        // The number brings its own minus sign: going from 1500 to 1300 coins passes -200 and
        // shows "-200".
        ShowSpend(lbCoinEff.Get(), std::to_string(addorminus));
    }
}

void ShopUI::ShowDiamond(std::int64_t diamond, std::int64_t addorminus) {
    if (engine::Label* l = lbDiamond.Get()) l->text = std::to_string(diamond);
    if (addorminus > 0) {
        if (GainSparkle* s = diamondAddEff.Get()) s->Play();
    } else if (addorminus < 0) {
        ShowSpend(lbDiamondEff.Get(), std::to_string(addorminus));
    }
}

void ShopUI::ShowEnergy(std::int32_t energy, std::int32_t addorminus) {
    if (engine::Label* l = lbEnergy.Get()) {
        std::string text = std::to_string(energy);
        text += '/';
        // The maximum is read on each refresh, not stored, so 5 energy with a maximum of 20 gives
        // "5/20".
        text += std::to_string(PlayerData::MaxEnergy());
        l->text = std::move(text);
    }
    if (addorminus > 0) {
        if (GainSparkle* s = energyAddEff.Get()) s->Play();
    } else if (addorminus < 0) {
        ShowSpend(lbEnergyEff.Get(), std::to_string(addorminus));
    }
}

void ShopUI::ShowCurrenncy(bool flag) {
    if (GameObject* g = CurrencyGroup.Get()) g->SetActive(flag);
}

// --- affordability ------------------------------------------------------------------------------

bool ShopUI::CheckEnoughCoin(std::int64_t price) {
    // An exact match is enough: 100 coins pay a price of 100, while 101 flashes the counter. The
    // caller has to take the coins itself.
    if (PlayerData::Coin() >= price) return true;
    TingTing(ItemType::Gold);
    return false;
}

bool ShopUI::CheckEnoughDiamond(std::int64_t price) {
    if (PlayerData::Diamond() >= price) return true;
    TingTing(ItemType::Diamond);
    return false;
}

void ShopUI::TingTing(ItemType itemType) {
    engine::Label* counter = itemType == ItemType::Gold      ? lbCoin.Get()
                             : itemType == ItemType::Diamond ? lbDiamond.Get()
                                                             : nullptr;
    if (!counter) return;
    // This is the colour tween AddCounter put on the value label; restarting it turns the counter
    // red again even in the middle of a flash.
    if (auto* flash = counter->gameObject->GetComponent<engine::TweenColor>()) flash->Restart();
}

// --- dialogs ------------------------------------------------------------------------------------

void ShopUI::OpenRateGame() {
    // Counted before any exit, so matches add up even while the prompt is off or the player has
    // already rated.
    PlayerData::SetPlayCount(PlayerData::PlayCount() + 1);
    if (RateGameType == 2 || PlayerData::PlayerRateGame() != 0) return;
    RateGameUI* prompt = rateUI.Get();
    if (!prompt) return;
    // Only a positive count divides: 0 would be a broken setting, and the prompt stays away.
    const bool due = GameplayCountShowRate > 0 && PlayerData::PlayCount() % GameplayCountShowRate == 0;
    // Sets the state both ways. With a setting of 5 the prompt shows at play count 10, and if it
    // is still open at 11 it is hidden.
    prompt->gameObject->SetActive(due);
}

void ShopUI::OpenShopEnergy(std::function<void()> e) {
    PurchaseEnergyUI* panel = energyUI.Get();
    if (!panel) return;
    // Set before the panel is shown, so the panel never opens with the continuation of an earlier
    // request. Without a panel the continuation is dropped and does not run.
    panel->SetOnPurchaseSuccess(std::move(e));
    panel->gameObject->SetActive(true);
}

// Asks the same four sources as CloseTopDialog; a new dialog has to be added to both, or the back
// key and this answer disagree.
bool ShopUI::DialogOpen() const {
    if (const DailyHub* hub = DailyHub::instance; hub && hub->DialogOpen()) return true;
    const RateGameUI* prompt = rateUI.Get();
    const PurchaseEnergyUI* energy = energyUI.Get();
    const ShopPanels* panels = ShopPanels::instance;
    return (prompt && prompt->gameObject->ActiveSelf()) || (energy && energy->gameObject->ActiveSelf()) ||
           (panels && panels->AnyOpen());
}

// Goes from the top layer down and stops at the first one that reports a close, so one key press
// does not also reach the dialogs beneath.
bool ShopUI::CloseTopDialog() {
    // The victory spin and the holiday box lie over everything; they close only by Continue.
    if (DailyHub* hub = DailyHub::instance; hub && hub->CloseTopDialog()) return true;
    if (ShopPanels* panels = ShopPanels::instance; panels && panels->CloseTopPanel()) return true;
    // The energy panel is made last, so it lies on top when both are open.
    if (PurchaseEnergyUI* energy = energyUI.Get(); energy && energy->gameObject->ActiveSelf()) {
        energy->Close();
        return true;
    }
    if (RateGameUI* prompt = rateUI.Get(); prompt && prompt->gameObject->ActiveSelf()) {
        prompt->Close();
        return true;
    }
    return false;
}

// --- the shop's panels --------------------------------------------------------------------------

void ShopUI::OpenShopChest() {
    // This and the other panel calls do nothing while no ShopPanels exists.
    if (ShopPanels* p = ShopPanels::instance) p->OpenShopChest();
}
void ShopUI::OpenShopCoin() {
    if (ShopPanels* p = ShopPanels::instance) p->OpenShopCoin();
}
void ShopUI::OpenShopDiamond() {
    if (ShopPanels* p = ShopPanels::instance) p->OpenShopDiamond();
}
void ShopUI::OpenShopFree() {
    if (ShopPanels* p = ShopPanels::instance) p->OpenShopFree();
}
void ShopUI::OpenStarterPack() {
    if (ShopPanels* p = ShopPanels::instance) p->OpenStarterPack();
}
void ShopUI::OpenFirstTimePurchase() {
    if (ShopPanels* p = ShopPanels::instance) p->OpenFirstTimePurchase();
}
void ShopUI::OpenXmas() {
    if (ShopPanels* p = ShopPanels::instance) p->OpenXmas();
}
void ShopUI::OpenAngelVsDemon() {
    if (ShopPanels* p = ShopPanels::instance) p->OpenAngelVsDemon();
}
void ShopUI::SetupChestRate() {
    if (ShopPanels* p = ShopPanels::instance) p->SetupChestRate();
}
ChestReward ShopUI::GetOneChestReward(const std::vector<ChestOpenItem>& appliedRate) {
    // The roll uses only the given rates and ChestTables, so it works without the panels.
    return ChestTables::GetOneChestReward(appliedRate);
}
void ShopUI::OpenChest(std::int32_t id) {
    // The match's openChest hook also ends here, with its chest kind as `id`.
    if (ShopPanels* p = ShopPanels::instance) p->OpenChest(id);
}

}  // namespace fw
