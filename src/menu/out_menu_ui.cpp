/*
 * Builds the menu's front screen in code, keeps its badges current and decides what opens when the
 * menu arrives. Create lays out the widgets and gives each button a callback to a member function,
 * which opens a panel, a shop dialog or a game mode. OnEnable renews the daily features and
 * refreshes the badges on each show, while Arrive, run once the screen is up, opens at most one
 * further screen. Badge and pack icon states come from CollectBadgeFacts passed through
 * ComputeBadges, and the arrival and promotion choices are gathered and decided the same way. Most
 * links to other objects are Refs or instance pointers tested before use, so an absent feature is
 * skipped.
 */
#include "menu/out_menu_ui.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "data/chest_clock.h"
#include "data/daily_deal.h"
#include "data/daily_mission_controller.h"
#include "data/daily_renewal.h"
#include "data/daily_reward.h"
#include "data/game_data.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "menu/daily_menu.h"
#include "menu/daily_reward_ui.h"
#include "menu/menu_animation.h"
#include "menu/menu_services.h"
#include "menu/menu_widgets.h"
#include "menu/panels_controller.h"
#include "menu/shop_packs.h"
#include "menu/shop_panels.h"
#include "menu/shop_ui.h"
#include "menu/today_deal_ui.h"
#include "menu/today_try_ui.h"
#include "modes/light_animation.h"

namespace fw {

using engine::GameObject;
using namespace menu_rules;

// The controller's armory and ShopPanels::instance must be in place before this call, since the
// buttons, badges and listeners that depend on them are built here or not at all.
// missionIconAlert, TryFreeAlert, dailyRewardAlert, todayDealUI and todayTryUI are not set here;
// while they are null, the refresh code passes over them.
OutMenuUI* OutMenuUI::Create(GameObject& parent, PanelsController& controller) {
    GameObject* panel = menu::AddPanel(parent, "OutMenu");
    auto* ui = panel->AddComponent<OutMenuUI>();
    ui->panels = &controller;
    engine::Ref<OutMenuUI> self(ui);
    // Turns a member function into a plain callback. The Ref is resolved when the callback runs,
    // not when it is made, so a click delivered after the screen is gone does nothing.
    auto bind = [self](void (OutMenuUI::*handler)()) {
        return [self, handler] {
            if (OutMenuUI* o = self.Get()) (o->*handler)();
        };
    };

    // The entrance: the title fades and grows in, then the buttons pop in one after another.
    auto* entrance = panel->AddComponent<MenuAnimation>();
    GameObject* title = menu::AddObject(*panel, "Title", {540, 230});
    title->AddComponent<engine::Widget>();  // the title's alpha and scale reach its texts through it
    menu::AddText(*title, "Shadow", {6, 6}, "FLETCH WAR", 128, engine::Color{0, 0, 0, 0.3f});
    menu::AddText(*title, "Name", {0, 0}, "FLETCH WAR", 128, menu::Gold);
    // The worlds behind it run from noon to night: light text on a soft dark shadow reads on all.
    // Both as wide as the title at most: larger text shrinks to it.
    menu::AddText(*title, "TaglineShadow", {3, 113}, "One bow. One arrow. One winner.", 40,
                  engine::Color{0, 0, 0, 0.45f})
        ->width = 960.0f;
    menu::AddText(*title, "Tagline", {0, 110}, "One bow. One arrow. One winner.", 40, menu::Ink)->width = 960.0f;
    auto* fadeIn = title->AddComponent<engine::TweenAlpha>();
    fadeIn->from = 0.0f;
    fadeIn->to = 1.0f;
    fadeIn->duration = 0.5f;
    fadeIn->ease = engine::Ease::EaseOut;
    auto* growIn = title->AddComponent<engine::TweenScale>();
    growIn->from = {0.7f, 0.7f};
    growIn->to = {1.0f, 1.0f};
    growIn->duration = 0.5f;
    growIn->ease = engine::Ease::BackOut;
    entrance->tittleAlpha = fadeIn;
    entrance->titleScaler = growIn;
    engine::Ref<MenuAnimation> entranceRef(entrance);
    // The buttons wait for the title: both groups are started when the half-second fade ends.
    // Without this callback nothing here would start the tweens collected in tweeners and
    // tweeners2.
    fadeIn->onFinished.Add([entranceRef] {
        if (MenuAnimation* a = entranceRef.Get()) {
            a->ShowButtons();
            a->ShowButtons2();
        }
    });
    // Stars round the name blink in party colours.
    auto* lights = title->AddComponent<LightAnimation>();
    lights->lightColor = {engine::Color::FromBytes(255, 220, 90), engine::Color::FromBytes(255, 140, 160),
                          engine::Color::FromBytes(140, 220, 255), engine::Color::FromBytes(170, 255, 140)};
    // Two rows of four stars: k % 4 gives x = -420, -140, 140 and 420, and k below 4 picks the
    // upper row at -88, the others the lower row at 64. With k = 5, x is -140 and y is 64.
    for (int k = 0; k < 8; ++k) {
        const float x = -420.0f + 840.0f * static_cast<float>(k % 4) / 3.0f;
        const float sy = k < 4 ? -88.0f : 64.0f;
        lights->uiLights.emplace_back(menu::AddSprite(*title, "Light", "ui_star_on", {x, sy}, {34, 34}));
    }
    menu::AddSprite(*panel, "Archer", "ui_menu_archer", {470, 800}, {520, 520});

    // Adds a tween that grows an object from nothing to full size, with BackOut carrying it
    // slightly past full size before it settles. The caller must put the returned tween in one of
    // the entrance's lists so that it takes part in the entrance.
    auto popIn = [](GameObject* obj, float seconds) {
        auto* t = obj->AddComponent<engine::TweenScale>();
        t->from = {0.0f, 0.0f};
        t->to = {1.0f, 1.0f};
        t->duration = seconds;
        t->ease = engine::Ease::BackOut;
        return t;
    };
    // The modes and the armory row fill the column from under the currency header down to the
    // daily row, 40 apart and 40 clear of both.
    float y = ModeColumnTop + ModeButtonHeight * 0.5f;
    // Captures y by reference and moves it down by 156 (116 + 40) after each button, so a mode
    // that is left out leaves no hole. Centres start at 144 + 58 = 202 and go on to 358, 514 and
    // 670. The calls below therefore set the order on screen as well as the order in the entrance
    // list.
    auto modeButton = [&](const char* name, const char* sprite, const char* caption, void (OutMenuUI::*handler)()) {
        GameObject* b =
            menu::AddButton(*panel, name, sprite, {1400, y}, {640, ModeButtonHeight}, caption, 56, bind(handler))
                ->gameObject;
        entrance->tweeners.emplace_back(popIn(b, 0.3f));
        y += ModeButtonHeight + ModeColumnGap;
        return b;
    };
    ui->campaignButton = modeButton("Campaign", "ui_btn_green", "CAMPAIGN", &OutMenuUI::PlayCampaign);
    // The caption moves up to make room for the progress line under it.
    ui->campaignButton->Children().front()->transform.SetLocalPosition({0, -20});
    ui->lbProgress = menu::AddText(*ui->campaignButton.Get(), "Progress", {0, 32}, "", 28, menu::Ink);
    // A mode without its scene gets no button, and its Ref stays null. The buttons after it move
    // up one place because y has not advanced.
    if (engine::SceneManager::Has(std::string(GameData::SurvivalScene)))
        ui->survivalButton = modeButton("Survival", "ui_btn_green", "SURVIVAL", &OutMenuUI::PlaySurvival);
    if (engine::SceneManager::Has(std::string(GameData::TwoPlayersScene)))
        ui->twoPlayersButton = modeButton("TwoPlayers", "ui_btn_green", "TWO PLAYERS", &OutMenuUI::PlayTwoPlayers);
    ui->practiceButton = modeButton("Practice", "ui_btn_yellow", "PRACTICE RANGE", &OutMenuUI::ShowPractice);
    if (controller.armory) {
        // The armory and the forge share a row under the modes.
        const float row = y - ModeButtonHeight * 0.5f + ArmoryRowHeight * 0.5f;
        // y is where the next mode button would be centred, so taking off half a mode button gives
        // the row's top. With all four modes, y = 826 and row = 826 - 58 + 46 = 814, which spans
        // 768 to 860. The two buttons reach from x = 1080 to 1720, the same edges as the 640 wide
        // mode buttons centred on 1400.
        ui->armoryButton = menu::AddButton(*panel, "Armory", "ui_btn_normal", {1238, row}, {316, ArmoryRowHeight},
                                           "ARMORY", 42, bind(&OutMenuUI::ShowArmory))
                               ->gameObject;
        ui->craftButton = menu::AddButton(*panel, "Forge", "ui_btn_normal", {1562, row}, {316, ArmoryRowHeight},
                                          "FORGE", 42, bind(&OutMenuUI::ShowCraft))
                              ->gameObject;
        entrance->tweeners.emplace_back(popIn(ui->armoryButton.Get(), 0.3f));
        entrance->tweeners.emplace_back(popIn(ui->craftButton.Get(), 0.3f));
        // New items since the armory last listed them.
        ui->ArmoryIconAlert =
            menu::AddSprite(*ui->armoryButton.Get(), "Badge", "ui_menu_badge", {140, -40}, {54, 54})->gameObject;
    }

    // Without the shop panels there is no shop button, no pack icons and no listeners: the Refs
    // stay null and both listener ids stay 0.
    if (ShopPanels::instance) {
        // The shop beside the currency header, where the coins and diamonds it sells are counted;
        // its badge lit while a free chest waits.
        ui->shopButton = menu::AddButton(*panel, "Shop", "ui_btn_yellow", {838, 62}, {250, 92}, "SHOP", 40,
                                         bind(&OutMenuUI::ShowShop))
                             ->gameObject;
        entrance->tweeners2.emplace_back(popIn(ui->shopButton.Get(), 0.25f));
        ui->shopButton->Children().front()->transform.SetLocalPosition({30, -3});
        menu::AddSprite(*ui->shopButton.Get(), "Chest", "ui_chest_epic_closed", {-72, -4}, {80, 66});
        ui->ShopIconAlert =
            menu::AddSprite(*ui->shopButton.Get(), "Badge", "ui_menu_badge", {100, -36}, {46, 46})->gameObject;
        // The packs for sale, under the title, each while it is not bought.
        struct Icon {
            const char* name;
            const char* sprite;
            const char* caption;
            void (OutMenuUI::*open)();
            // Points at the member Ref that is to keep the button, so one loop can fill four
            // different members and CheckPacks can find each icon later.
            engine::Ref<GameObject>* slot;
        };
        const Icon icons[] = {
            {"StarterPack", "ui_pack_starter", "STARTER", &OutMenuUI::ShowStarterPack, &ui->starterPackIcon},
            {"FirstTimePack", "ui_pack_first_time", "FIRST BUY", &OutMenuUI::ShowFirstTime, &ui->firstTimePackIcon},
            {"XmasPack", "ui_pack_christmas", "CHRISTMAS", &OutMenuUI::ShowChristmasPack, &ui->xmasIcon},
            {"EternalWarPack", "ui_pack_eternal_war", "ETERNAL WAR", &OutMenuUI::ShowAngelVsDemon,
             &ui->eternalWarIcon}};
        // The id is kept so that OnDestroy can take the listener off again. A granted pack changes
        // which icons are still on offer, so the row is worked out anew.
        ui->packListener_ = ShopPacks::OnGranted.Add([self] {
            if (OutMenuUI* o = self.Get()) o->CheckPacks();
        });
        // A chest can bring new items and use up a free opening, so both the armory badge and the
        // shop badge are recomputed.
        ui->chestListener_ = ShopPanels::instance->OnChestGranted.Add([self] {
            if (OutMenuUI* o = self.Get()) {
                o->CheckArmory();
                o->CheckShopIcon();
            }
        });
        // The icons share this parent and its grid. CheckPacks reaches the grid through the
        // starter pack icon's parent, so that icon has to stay a direct child of this object.
        GameObject* packs = menu::AddObject(*panel, "Packs", {540, 470});
        auto* row = packs->AddComponent<engine::Grid>();
        row->cellWidth = 236.0f;
        row->cellHeight = 190.0f;
        row->centered = true;
        for (const Icon& icon : icons) {
            // The position is left empty because the grid places the buttons, one to a 236 wide
            // cell.
            GameObject* b =
                menu::AddButton(*packs, icon.name, icon.sprite, {}, {140, 140}, "", 0, bind(icon.open))->gameObject;
            // Light text on a soft shadow reads on every world, as the tagline does.
            menu::AddText(*b, "CaptionShadow", {2, 88}, icon.caption, 28, engine::Color{0, 0, 0, 0.55f});
            menu::AddText(*b, "Caption", {0, 86}, icon.caption, 28, menu::Ink);
            *icon.slot = b;
            entrance->tweeners2.emplace_back(popIn(b, 0.25f));
        }
    }

    // Settings and quit depend on no scene or panel, so they are built in every case. They join
    // the second entrance group.
    GameObject* settings = menu::AddButton(*panel, "Settings", "ui_btn_normal", {1660, 985}, {130, 120}, "", 0,
                                           bind(&OutMenuUI::ShowSetting))
                               ->gameObject;
    menu::AddSprite(*settings, "Gear", "ui_menu_gear", {0, -6}, {78, 78});
    GameObject* quit = menu::AddButton(*panel, "Quit", "ui_btn_normal", {1830, 985}, {150, 120}, "EXIT", 40,
                                       bind(&OutMenuUI::ShowQuit))
                           ->gameObject;
    entrance->tweeners2.emplace_back(popIn(settings, 0.25f));
    entrance->tweeners2.emplace_back(popIn(quit, 0.25f));
    return ui;
}

// A level id holds the world and the level in one number, both counted from zero: id / 100 is the
// world and id % 100 the level. Id 103 gives world 1 + 1 and level 3 + 1, shown as World 2 and
// Level 4. Taking the maximum makes the order of the list irrelevant, and an empty list gives
// World 1, Level 1.
std::string OutMenuUI::ProgressText() {
    int furthest = 0;
    for (std::int32_t id : PlayerData::GetCampaignUnlocked()) furthest = std::max(furthest, id);
    std::string text = "World ";
    text += std::to_string(furthest / 100 + 1);
    // The two escapes are the UTF-8 bytes of the middle dot. The space after them also ends the
    // second escape: a hex digit placed there would be read as part of it.
    text += "  \xC2\xB7  Level ";
    text += std::to_string(furthest % 100 + 1);
    return text;
}

// OnGranted belongs to ShopPacks and not to this screen, so the listener has to be removed by its
// id. ShopPanels may already be gone at this point, hence the test before its event is touched.
void OutMenuUI::OnDestroy() {
    ShopPacks::OnGranted.Remove(packListener_);
    if (ShopPanels* shop = ShopPanels::instance) shop->OnChestGranted.Remove(chestListener_);
}

// The renewal comes first because the badges and the due reward are read from the data it updates.
// Without game data a default DailyRenewal stands in for the result.
void OutMenuUI::OnEnable() {
    // A game left open past midnight renews its daily features when the player comes back here.
    GameData* data = GameData::instance;
    const DailyRenewal renewed = data ? RenewDailyFeatures(*data) : DailyRenewal{};
    // The first show comes from PanelsController::Start before Arrive has run, so arrived_ is
    // still false and NewDaySeen is not called. The opening screen is then left to Arrive.
    if (arrived_ && DailyDayWatch::NewDaySeen()) {
        if (PanelsController* p = panels.Get(); p && renewed.rewardDue && p->HasPanel(PanelsController::DailyReward)) {
            // The check order is set before the panel is shown, as in Arrive, so the reward screen
            // opens with the value for the new day. The prize count is taken from the array
            // itself, so the two cannot drift apart.
            DailyRewardUI::checkOrder =
                DailyReward::CheckOrder(static_cast<std::int32_t>(std::size(DailyRewardUI::DefaultPrizes)));
            p->ShowPanel(PanelsController::DailyReward);
            // ShowPanel has just switched this screen off, so refreshing it now would be wasted.
            // The next OnEnable does it when the player comes back.
            return;
        }
    }
    RefreshBadges();
    if (engine::Label* l = lbProgress.Get()) l->text = ProgressText();
}

// Only gathers facts and leaves the choice to ChooseArrival; it changes no flag, so Arrive must do
// the clearing. Without game data the four flags keep the defaults of ArrivalFacts.
Arrival OutMenuUI::DecideArrival() const {
    const GameData* data = GameData::instance;
    const PanelsController* p = panels.Get();
    ArrivalFacts f;
    f.dailyRewardDue = DailyRewardDue(PlayerData::DailyReward(), GameUtils::Today());
    if (data) {
        f.IsFreeTrial = data->IsFreeTrial;
        f.toArmory = data->toArmory;
        f.toCampaign = data->toCampaign;
        f.promotionShow = data->promotionShow;
    }
    f.hasDailyReward = p && p->HasPanel(PanelsController::DailyReward);
    f.hasFreeTrial = todayTryUI.Get() != nullptr;
    f.hasArmory = p && p->HasPanel(PanelsController::Armory);
    f.hasCampaignMap = p && p->HasPanel(PanelsController::CampaignMap);
    return ChooseArrival(f);
}

void OutMenuUI::Arrive() {
    GameData* data = GameData::instance;
    PanelsController* p = panels.Get();
    arrived_ = true;
    // The result is dropped on purpose: the call uses up the day change that this arrival already
    // deals with, so the next OnEnable does not take it for a new one.
    DailyDayWatch::NewDaySeen();
    DailyRewardUI::checkOrder =
        DailyReward::CheckOrder(static_cast<std::int32_t>(std::size(DailyRewardUI::DefaultPrizes)));
    switch (DecideArrival()) {
        case Arrival::DailyReward:
            if (p) p->ShowPanel(PanelsController::DailyReward);
            break;
        case Arrival::FreeTrial:
            // Cleared only when the trial is the screen picked. If another screen wins, the flag
            // stays set and the trial can still be chosen at a later arrival.
            if (data) data->IsFreeTrial = false;
            ShowTodayTry();
            break;
        case Arrival::Armory:
            // This goes through the connection check like a click on the button, so an offline
            // arrival shows the no-internet notice instead. PlayCampaign below behaves the same
            // way.
            ShowArmory();
            break;
        case Arrival::CampaignMap:
            PlayCampaign();
            break;
        case Arrival::Promotions:
            ShowPromotions();
            break;
        case Arrival::None:
            break;
    }
    // These flags count for one arrival and are cleared whichever case ran, even None. It has to
    // follow DecideArrival, which reads toCampaign and toArmory; cleared earlier, the request to
    // open those screens would be lost.
    if (data) {
        data->fromGameplay = false;
        data->toCampaign = false;
        data->toArmory = false;
    }
}

// promotionShow is set before anything is chosen, so the offer counts as made even when the choice
// is None. The purchase values are integers, and only exactly 1 counts as bought or active.
Promotion OutMenuUI::ShowPromotions() {
    if (GameData* data = GameData::instance) data->promotionShow = true;
    PromotionFacts f;
    f.ShowIAPPackage = PlayerData::ShowIAPPackage();
    f.IsXmasActive = PlayerData::IsXmasActive() == 1;
    f.boughtFirstTimePack = PlayerData::IsBuyFirstTimePack() == 1;
    f.boughtStarterPack = PlayerData::IsBuyStarterPack() == 1;
    f.boughtChristmasPack = PlayerData::IsBuyChristmasPack() == 1;
    f.boughtEternalWar = PlayerData::IsBuyEternalWar() == 1;
    f.dealBoughtToday = DailyDeal::IsDealPurchased();
    const Promotion chosen = ChoosePromotion(f);
    switch (chosen) {
        case Promotion::FirstTimePack:
            ShowFirstTime();
            break;
        case Promotion::StarterPack:
            ShowStarterPack();
            break;
        case Promotion::ChristmasPack:
            ShowChristmasPack();
            break;
        case Promotion::EternalWarPack:
            ShowAngelVsDemon();
            break;
        case Promotion::DailyDeal:
            // Without the deal screen nothing opens, yet DailyDeal is still returned: the result
            // tells what was picked, not what is on show.
            if (todayDealUI) ShowTodayDeal();
            break;
        case Promotion::None:
            break;
    }
    return chosen;
}

// Reads everything afresh and stores nothing, so each caller sees the current state. Without game
// data, or without a mission controller, the facts concerned keep their defaults.
BadgeFacts OutMenuUI::CollectBadgeFacts() const {
    BadgeFacts f;
    f.packs.IsXmasActive = PlayerData::IsXmasActive() == 1;
    f.packs.boughtFirstTimePack = PlayerData::IsBuyFirstTimePack() == 1;
    f.packs.boughtStarterPack = PlayerData::IsBuyStarterPack() == 1;
    f.packs.boughtChristmasPack = PlayerData::IsBuyChristmasPack() == 1;
    f.packs.boughtEternalWar = PlayerData::IsBuyEternalWar() == 1;
    f.packs.dealBoughtToday = DailyDeal::IsDealPurchased();
    if (const GameData* data = GameData::instance) {
        f.TryCount = data->TryCount();
        f.TryClaim = data->TryClaim();
        if (const DailyMissionController* dm = data->dmController.Get())
            f.missionToCollect = dm->HasMissionDoneButNotCollect();
    }
    f.LastSeenArmoryCount = PlayerData::LastSeenArmoryCount();
    f.inventorySize = InventorySystem::GetInventorySize();
    // One ready chest out of ids 0 to 2 is enough. Ready means a time left below zero, so exactly
    // 0 still counts as waiting: times of 30, -1 and 500 give true because of id 1.
    for (std::int32_t id = 0; id < 3; ++id) f.freeChestReady |= FreeOpenChestCounter::GetTimeLeftChest(id) < 0;
    return f;
}

// A null Ref means that the badge was not built, and it is skipped. The daily reward badge is the
// exception to ComputeBadges: it asks DailyReward directly. The deal's badge belongs to the deal
// screen, so it is reached through todayDealUI.
void OutMenuUI::RefreshBadges() {
    const Badges b = ComputeBadges(CollectBadgeFacts());
    if (GameObject* o = missionIconAlert.Get()) o->SetActive(b.missionIconAlert);
    if (GameObject* o = ArmoryIconAlert.Get()) o->SetActive(b.ArmoryIconAlert);
    if (GameObject* o = ShopIconAlert.Get()) o->SetActive(b.ShopIconAlert);
    if (GameObject* o = TryFreeAlert.Get()) o->SetActive(b.TryFreeAlert);
    if (TodayDealUI* deal = todayDealUI.Get())
        if (GameObject* o = deal->DailyDealAlert.Get()) o->SetActive(b.DailyDealAlert);
    if (GameObject* o = dailyRewardAlert.Get()) o->SetActive(DailyReward::IsDue());
    CheckPacks();
}

void OutMenuUI::CheckPacks() {
    const Badges b = ComputeBadges(CollectBadgeFacts());
    if (GameObject* o = starterPackIcon.Get()) o->SetActive(b.starterPackIcon);
    if (GameObject* o = firstTimePackIcon.Get()) o->SetActive(b.firstTimePackIcon);
    if (GameObject* o = xmasIcon.Get()) o->SetActive(b.xmasIcon);
    if (GameObject* o = eternalWarIcon.Get()) o->SetActive(b.eternalWarIcon);
    // The row is laid out again because icons may just have been switched on or off. A hidden
    // starter icon still leads to the row, as deactivating it does not remove it from its parent.
    if (GameObject* packs = starterPackIcon ? starterPackIcon->Parent() : nullptr)
        if (auto* row = packs->GetComponent<engine::Grid>()) row->Reposition();
}

// Sets a single badge but goes through the same facts and rule as RefreshBadges, so the two cannot
// disagree. CheckArmory works alike.
void OutMenuUI::CheckShopIcon() {
    if (GameObject* o = ShopIconAlert.Get()) o->SetActive(ComputeBadges(CollectBadgeFacts()).ShopIconAlert);
}

void OutMenuUI::CheckArmory() {
    if (GameObject* o = ArmoryIconAlert.Get()) o->SetActive(ComputeBadges(CollectBadgeFacts()).ArmoryIconAlert);
}

void OutMenuUI::PlayCampaign() {
    if (!MenuServices::IsConnected()) {
        MenuServices::ShowNoInternet();
        return;
    }
    if (PanelsController* p = panels.Get()) p->ShowPanel(PanelsController::CampaignMap);
}

void OutMenuUI::PlaySurvival() {
    if (!MenuServices::IsConnected()) {
        MenuServices::ShowNoInternet();
        return;
    }
    if (GameData* data = GameData::instance) data->LoadGame(1, 0, 0);
}

// Nothing here needs a connection, so unlike survival this mode starts offline too.
void OutMenuUI::PlayTwoPlayers() {
    if (GameData* data = GameData::instance) data->LoadGame(2, 0, 0);
}

void OutMenuUI::ShowArmory() {
    if (!MenuServices::IsConnected()) {
        MenuServices::ShowNoInternet();
        return;
    }
    if (PanelsController* p = panels.Get()) p->ShowLoadout();
}

void OutMenuUI::ShowCraft() {
    if (!MenuServices::IsConnected()) {
        MenuServices::ShowNoInternet();
        return;
    }
    if (PanelsController* p = panels.Get()) p->ShowCraft();
}

void OutMenuUI::ShowSetting() {
    if (PanelsController* p = panels.Get()) p->ShowPanel(PanelsController::Settings);
}

void OutMenuUI::ShowPractice() {
    if (PanelsController* p = panels.Get()) p->ShowPanel(PanelsController::PracticeSetup);
}

void OutMenuUI::ShowDailyMissions() {
    if (PanelsController* p = panels.Get()) p->ShowPanel(PanelsController::DailyMissions);
}

void OutMenuUI::ShowDailyReward() {
    if (PanelsController* p = panels.Get()) p->ShowPanel(PanelsController::DailyReward);
}

// Both the controller and the deal screen are tested before anything is switched, so the front
// screen is never hidden for a deal that cannot be shown. The panel is made active first and then
// told to show its deal.
void OutMenuUI::ShowTodayDeal() {
    PanelsController* p = panels.Get();
    TodayDealUI* deal = todayDealUI.Get();
    if (!p || !deal) return;
    p->ShowPanel(PanelsController::TodayDeal);
    deal->ShowDealPanel();
}

void OutMenuUI::ShowTodayTry() {
    if (PanelsController* p = panels.Get(); p && todayTryUI) p->ShowPanel(PanelsController::TodayTry);
}

// The shop is looked up at the time of the call, here and in the four pack methods below. Without
// it the click has no effect.
void OutMenuUI::ShowShop() {
    if (ShopUI* shop = ShopUI::instance) shop->OpenShopChest();
}
void OutMenuUI::ShowFirstTime() {
    if (ShopUI* shop = ShopUI::instance) shop->OpenFirstTimePurchase();
}
void OutMenuUI::ShowStarterPack() {
    if (ShopUI* shop = ShopUI::instance) shop->OpenStarterPack();
}
void OutMenuUI::ShowChristmasPack() {
    if (ShopUI* shop = ShopUI::instance) shop->OpenXmas();
}
void OutMenuUI::ShowAngelVsDemon() {
    if (ShopUI* shop = ShopUI::instance) shop->OpenAngelVsDemon();
}

// Puts up the question without switching panels, so the front screen stays active behind it.
void OutMenuUI::ShowQuit() {
    if (PanelsController* p = panels.Get()) p->ShowQuit(true);
}

}  // namespace fw
