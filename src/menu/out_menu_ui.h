#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "menu/menu_rules.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

class PanelsController;
class TodayDealUI;
class TodayTryUI;

/// The menu's front screen (panel 0): the modes the game has, the practice range, the settings
/// and quitting, with the player's campaign progress.
///
/// When the menu scene arrives (PanelsController::Start calls Arrive) it opens one screen by itself
/// (menu_rules::ChooseArrival: the daily reward, the free trial, the armory, the campaign map or one promotion), then
/// clears the one-shot navigation flags. Each time it shows it refreshes its badges. Buttons appear only for what the
/// game has: survival and the duel need their scenes, the armory and forge the armory panel, the shop and the daily
/// screens their panels.
class OutMenuUI : public engine::Component {
public:
    engine::Ref<PanelsController> panels;
    engine::Ref<engine::GameObject> campaignButton, practiceButton, survivalButton, twoPlayersButton;
    engine::Ref<engine::GameObject> armoryButton, craftButton;
    /// The player's furthest level, under the campaign button.
    engine::Ref<engine::Label> lbProgress;
    /// The badges of the screens the game has (null for the others).
    engine::Ref<engine::GameObject> missionIconAlert, ArmoryIconAlert, ShopIconAlert, TryFreeAlert;
    /// The daily reward's badge: today's reward is not claimed.
    engine::Ref<engine::GameObject> dailyRewardAlert;
    /// Today's deal and the free trial (their panels are 7 and 8 of the panel switcher).
    engine::Ref<TodayDealUI> todayDealUI;
    engine::Ref<TodayTryUI> todayTryUI;
    /// The shop's button, and the pack icons shown while their pack is not bought.
    engine::Ref<engine::GameObject> shopButton;
    engine::Ref<engine::GameObject> starterPackIcon, firstTimePackIcon, xmasIcon, eternalWarIcon;

    /// Builds the front screen under `parent`.
    static OutMenuUI* Create(engine::GameObject& parent, PanelsController& panels);

    /// The right-hand column of the front screen, in layout pixels: the mode buttons from
    /// ModeColumnTop (40 under the currency header) one under another, then the armory and
    /// forge row, each ModeColumnGap apart, ending 40 above the daily row's top (900) when all
    /// four modes are there.
    static constexpr float ModeColumnTop = 144.0f;
    static constexpr float ModeButtonHeight = 116.0f;
    static constexpr float ArmoryRowHeight = 92.0f;
    static constexpr float ModeColumnGap = 40.0f;

    /// The daily features renewed when the day turned (RenewDailyFeatures), the badges and the
    /// progress line, each time the screen shows; after the arrival, a day that turned since the
    /// last look opens its daily reward.
    void OnEnable() override;
    void OnDestroy() override;

    /// What ChooseArrival decides from the profile and the game data's flags now.
    menu_rules::Arrival DecideArrival() const;
    /// Runs the arrival: opens what DecideArrival picked, then clears fromGameplay, toCampaign
    /// and toArmory (and IsFreeTrial when the trial screen took it).
    void Arrive();
    /// Marks the promotions offered for this run and opens the one ChoosePromotion picks, when
    /// the game has its panel. Returns what was picked.
    menu_rules::Promotion ShowPromotions();
    /// The badges' facts from the profile, the game data and the inventory.
    menu_rules::BadgeFacts CollectBadgeFacts() const;
    /// Shows each badge the game has as ComputeBadges says.
    void RefreshBadges();
    /// The armory badge alone (the chest reveal calls it after granting items).
    void CheckArmory();
    /// The pack icons alone.
    void CheckPacks();
    /// The shop badge alone: a free chest is ready.
    void CheckShopIcon();

    /// The campaign map when online, else the no-internet panel.
    void PlayCampaign();
    /// Survival through GameData::LoadGame(1) when online, else the no-internet panel.
    void PlaySurvival();
    /// The two-player duel through LoadGame(2), with no online or energy check.
    void PlayTwoPlayers();
    /// The armory's loadout view when online, else the no-internet panel.
    void ShowArmory();
    /// The armory's forge view when online, else the no-internet panel.
    void ShowCraft();
    void ShowSetting();
    void ShowPractice();
    /// Panel 3, panel 1, and today's deal and the free trial over the front screen's place.
    void ShowDailyMissions();
    void ShowDailyReward();
    void ShowTodayDeal();
    void ShowTodayTry();
    /// The shop on its chest tab.
    void ShowShop();
    /// The pack panels.
    void ShowFirstTime();
    void ShowStarterPack();
    void ShowChristmasPack();
    void ShowAngelVsDemon();
    /// Asks "Quit?".
    void ShowQuit();

    /// "World 2 · Level 4": the furthest level unlocked.
    static std::string ProgressText();

private:
    bool arrived_ = false;
    engine::ListenerId packListener_ = 0, chestListener_ = 0;
};

}  // namespace fw
