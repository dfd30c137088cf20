/*
 * Builds the HUD of a solo match, shows the player's state on it and runs the respawn offer. Build
 * makes the whole object tree, wires the buttons to the match and must come before Open, which
 * fills in the values the first time. After that the Show methods take new amounts, while Update
 * polls only the progress text. ShowRespawn starts Countdown, and the offer closes either through
 * NoThanks, which ends the match as lost, or through a watched video, which respawns the player.
 * cRespawn and countingSurvive keep those two outcomes apart.
 */
#include "modes/match_ingame_ui.h"

#include <algorithm>
#include <cmath>

#include "combat/player_controller.h"
#include "combat/stickman.h"
#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/game_sprites.h"
#include "modes/handed_layout.h"
#include "modes/hud_widgets.h"
#include "modes/match_services.h"
#include "modes/skill_buttons.h"
#include "modes/solo_mode.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Color kHealth = Color::FromBytes(232, 64, 52);
constexpr Color kMana = Color::FromBytes(64, 140, 250);
constexpr Color kProgress = Color::FromBytes(250, 196, 40);

// A group that places its children from one anchor point, at `scale`.
GameObject* Group(GameObject& parent, const char* name, Anchor anchor, Vec2 pos, float scale = 1.0f) {
    // Children use Anchor::None and measure from this object, so flipping this one anchor moves
    // the whole group. The scale applies to them too: the player plate of 464 by 124 at scale 1.2
    // covers 556.8 by 148.8.
    GameObject* obj = parent.CreateChild(name);
    auto* w = obj->AddComponent<engine::Widget>();
    w->anchor = anchor;
    obj->transform.SetLocalPosition(pos);
    obj->transform.SetLocalScale({scale, scale});
    return obj;
}

// A bar: its fill is exactly `width` × BarHeight when full, on a trough 8 larger.
engine::Sprite* Bar(GameObject& parent, const char* name, Vec2 leftMiddle, float width, float height, Color fill) {
    // AddBar takes 8 off again for the fill, which leaves exactly width by height. leftMiddle is
    // the trough's left edge: at x = 122 the fill starts at 126.
    const Vec2 size{width + 8.0f, height + 8.0f};
    return hud::AddBar(parent, name, Anchor::None, {leftMiddle.x + size.x * 0.5f, leftMiddle.y}, size, fill);
}

Stickman* PlayerOf(const engine::Ref<SoloMode>& mode) {
    SoloMode* m = mode.Get();
    return m ? m->Player() : nullptr;
}

bool InPlay(const engine::Ref<SoloMode>& mode) {
    SoloMode* m = mode.Get();
    return m && m->GameState() == Gameplay_State::Ingame;
}

}  // namespace

// Every call adds a fresh set of children, so it is meant to run once per screen. Positions are
// written for the right hand, and the handed layout takes over at the end. The button callbacks
// capture Refs and check them when they run, instead of holding raw pointers.
void MatchIngameUI::Build(MatchIngameUI& screenUI, SoloMode& match) {
    MatchIngameUI* ui = &screenUI;
    GameObject* screen = ui->gameObject;
    ui->mode = &match;
    engine::Ref<SoloMode> modeRef(&match);
    engine::Ref<MatchIngameUI> self(ui);

    // Top left: the player's portrait and bars on one plate.
    GameObject* player = Group(*screen, "Player", Anchor::TopLeft, {24.0f, 24.0f}, 1.2f);
    // The plate's centre is half its size, so its top left corner lies on the group's origin and
    // the other offsets count from that corner.
    hud::AddPlate(*player, "Plate", Anchor::None, {232.0f, 62.0f}, {464.0f, 124.0f});
    GameObject* icons = player->CreateChild("Portraits");
    icons->transform.SetLocalPosition({62.0f, 62.0f});
    if (const GameData* data = GameData::instance) {
        // playerIcons is indexed by outfit ID, so it is sized by the highest ID, not the count.
        // IDs 0, 2 and 5 give six slots with 1, 3 and 4 left empty; with no outfits maxID stays -1
        // and the size is 0.
        int maxID = -1;
        for (const OutfitItem& o : data->stickStorageBlue) maxID = std::max(maxID, o.ID);
        ui->playerIcons.resize(static_cast<std::size_t>(maxID + 1));
        for (const OutfitItem& o : data->stickStorageBlue) {
            // A negative ID has no slot, and for a repeated ID the first icon is kept.
            if (o.ID < 0 || ui->playerIcons[static_cast<std::size_t>(o.ID)]) continue;
            GameObject* icon = icons->CreateChild(PortraitSpriteName(o.ID));
            icon->AddComponent<engine::Sprite>(PortraitSpriteName(o.ID), 100.0f, 100.0f);
            icon->SetActive(false);
            ui->playerIcons[static_cast<std::size_t>(o.ID)] = icon;
        }
    }
    ui->playerHealth = Bar(*player, "PlayerHealth", {122.0f, 42.0f}, HealthBarWidth, BarHeight, kHealth);
    ui->playerMana = Bar(*player, "PlayerMana", {122.0f, 84.0f}, ManaBarWidth, BarHeight, kMana);

    // Top centre: the level and the kill progress.
    GameObject* progress = Group(*screen, "Progress", Anchor::Top, {0.0f, 24.0f});
    hud::AddPlate(*progress, "Plate", Anchor::None, {0.0f, 64.0f}, {630.0f, 128.0f});
    ui->levelText = hud::AddLabel(*progress, "LevelText", Anchor::None, {0.0f, 32.0f}, 36);
    ui->levelText->width = 600.0f;  // larger text shrinks to the plate
    ui->gameProgress = Bar(*progress, "GameProgress", {-ProgressBarWidth * 0.5f - 4.0f, 90.0f}, ProgressBarWidth,
                           BarHeight, kProgress);
    ui->progressText = hud::AddLabel(*progress, "ProgressText", Anchor::None, {0.0f, 88.0f}, 26);

    // Top right: pause.
    GameObject* pauseObj = screen->CreateChild("Pause");
    auto* pause = pauseObj->AddComponent<engine::Button>("ui_btn_pause", 120.0f, 120.0f);
    pause->anchor = Anchor::TopRight;
    pauseObj->transform.SetLocalPosition({-90.0f, 90.0f});
    pause->onClick.Add([self] {
        if (MatchIngameUI* s = self.Get()) s->PauseGame();
    });

    // Bottom right: the four skills, heal to flash from left to right.
    for (int i = 0; i < 4; ++i) {
        const SkillButtonDef& sk = kSkillButtons[i];
        // The step is 190 for buttons 170 wide, a gap of 20: the first sits at x = -680 and the
        // last at -110.
        auto* b =
            HudActionButton::Create(*screen, std::string("Skill") + sk.name, sk.sprite, Anchor::BottomRight,
                                    {-110.0f - static_cast<float>(3 - i) * 190.0f, -100.0f}, {170.0f, 150.0f}, sk.name);
        // A pointer to member is kept rather than the number, so the cost is read from the player
        // each time usable runs. With a cost of 30, mana of 29.5 dims the button and 30 lights it.
        auto cost = sk.cost;
        b->usable = [modeRef, cost] {
            const Stickman* p = PlayerOf(modeRef);
            return InPlay(modeRef) && p && p->IsAlive() && p->PlayerCurrentMana >= static_cast<float>((*p).*cost);
        };
        auto press = sk.press;
        b->action = [modeRef, press] {
            if (SoloMode* m = modeRef.Get())
                if (PlayerController* pc = m->PController()) (pc->*press)();
        };
        ui->skillButtons[i] = b;
    }
    // This relies on kSkillButtons being ordered heal, shield, arrow, flash; another order would
    // make Open write costs under the wrong skills.
    ui->healthCost = ui->skillButtons[0]->Detail();
    ui->shieldCost = ui->skillButtons[1]->Detail();
    ui->arrowCost = ui->skillButtons[2]->Detail();
    ui->flashCost = ui->skillButtons[3]->Detail();

    // Bottom left: the mana potion, with its count or, with none left, its price in coins.
    auto* potion = HudActionButton::Create(*screen, "ManaPotion", "ui_btn_normal", Anchor::BottomLeft,
                                           {110.0f, -100.0f}, {170.0f, 150.0f}, "");
    potion->SetIcon("ui_mana_potion", {76.0f, 76.0f});
    potion->usable = [modeRef] {
        const Stickman* p = PlayerOf(modeRef);
        return InPlay(modeRef) && p && p->IsAlive() &&
               (PlayerData::ManaPotion() > 0 || PlayerData::Coin() >= PlayerController::PotionCoinPrice);
    };
    potion->action = [modeRef] {
        if (SoloMode* m = modeRef.Get())
            if (PlayerController* pc = m->PController()) pc->RestoreMana();
    };
    ui->potionButton = potion;
    // The standard detail label is hidden and its pill is reused for two groups, count and price,
    // of which ShowManaPotions shows one at a time.
    if (engine::Label* unused = potion->Detail()) unused->gameObject->SetActive(false);
    GameObject* pill = potion->Detail() ? potion->Detail()->gameObject->Parent() : potion->gameObject;
    GameObject* amount = pill->CreateChild("GroupAmount");
    ui->manaPotText = hud::AddLabel(*amount, "Count", Anchor::None, {0.0f, -2.0f}, 30);
    ui->manaPotText->outlineWidth = 0.0f;
    ui->groupAmount = amount;
    GameObject* price = pill->CreateChild("GroupPrice");
    GameObject* coin = price->CreateChild("Coin");
    coin->AddComponent<engine::Sprite>("ui_coin", 30.0f, 30.0f);
    coin->transform.SetLocalPosition({-34.0f, 0.0f});
    engine::Label* priceText = hud::AddLabel(*price, "Price", Anchor::None, {14.0f, -2.0f}, 28);
    priceText->width = 76.0f;
    priceText->outlineWidth = 0.0f;
    priceText->color = Color::FromBytes(255, 220, 90);
    priceText->text = std::to_string(PlayerController::PotionCoinPrice);
    ui->groupPrice = price;

    // The end sequence's dark mask.
    GameObject* maskObj = screen->CreateChild("Mask");
    auto* maskSprite = maskObj->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    maskSprite->anchor = Anchor::Center;
    maskSprite->color = Color{0.0f, 0.0f, 0.0f, 0.55f};
    maskSprite->blocksInput = true;
    maskObj->SetActive(false);
    ui->mask = maskObj;

    // The respawn offer.
    GameObject* offer = screen->CreateChild("GroupRespawn");
    // The dim is on the offer object itself, so SetActive on the offer switches dim and panel
    // together.
    auto* backdrop = offer->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    backdrop->anchor = Anchor::Center;
    backdrop->color = Color{0.0f, 0.0f, 0.0f, 0.5f};
    backdrop->blocksInput = true;
    GameObject* panel = offer->CreateChild("Panel");
    panel->AddComponent<engine::Sprite>("ui_panel", 980.0f, 620.0f);
    engine::Label* title = hud::AddLabel(*panel, "Title", Anchor::None, {0.0f, -232.0f}, 64);
    title->text = "Revive?";
    engine::Label* text = hud::AddLabel(*panel, "Text", Anchor::None, {0.0f, -160.0f}, 34);
    text->text = "Watch a video to get back up and fight on";
    text->width = 900.0f;
    ui->respawnCountText = hud::AddLabel(*panel, "Count", Anchor::None, {0.0f, -50.0f}, 120);
    ui->respawnCountText->color = Color::FromBytes(255, 214, 70);
    ui->respawnBar = Bar(*panel, "RespawnBar", {-RespawnBarWidth * 0.5f - 4.0f, 70.0f}, RespawnBarWidth,
                         RespawnBarHeight, kProgress);
    engine::Button* watch = hud::AddButton(*panel, "WatchVideo", "ui_btn_green", Anchor::None, {-190.0f, 210.0f},
                                           {400.0f, 130.0f}, "Watch video", 42);
    watch->focusFirst = true;
    watch->onClick.Add([self] {
        if (MatchIngameUI* s = self.Get()) s->WatchVideoToRespawn();
    });
    engine::Button* no = hud::AddButton(*panel, "NoThanks", "ui_btn_normal", Anchor::None, {230.0f, 210.0f},
                                        {320.0f, 130.0f}, "No thanks", 40);
    no->onClick.Add([self] {
        if (MatchIngameUI* s = self.Get()) s->NoThanks();
    });
    offer->SetActive(false);
    ui->groupRespawn = offer;

    // Left-handed: the skills and the potion to the left edge, the bars and pause across.
    auto* hands = screen->AddComponent<HandedLayout>();
    // Registered after everything is built, since a piece's current place counts as its
    // right-handed one and mirroring covers only the children it has then.
    hands->Mirror(*player);
    hands->Mirror(*pauseObj);
    for (const auto& b : ui->skillButtons) hands->Mirror(*b->gameObject);
    // Mirroring sends the last skill to BottomLeft (110, -100), where the potion already is, so
    // the potion moves 190 up instead of across.
    hands->Place(*potion->gameObject, Anchor::BottomLeft, {110.0f, -290.0f});

    screen->SetActive(false);
}

void MatchIngameUI::Open() {
    gameObject->SetActive(true);
    // Filled once only, so showing the screen again does not reset the progress bar to zero.
    if (filled_) return;
    filled_ = true;
    SoloMode* match = mode.Get();
    if (!match) return;
    if (engine::Label* l = levelText.Get()) l->text = match->LevelTitle();
    if (const Stickman* p = match->Player()) {
        if (engine::Label* l = healthCost.Get()) l->text = std::to_string(p->healthManaCost);
        if (engine::Label* l = shieldCost.Get()) l->text = std::to_string(p->shieldManaCost);
        if (engine::Label* l = arrowCost.Get()) l->text = std::to_string(p->arrowRainManaCost);
        if (engine::Label* l = flashCost.Get()) l->text = std::to_string(p->flashManaCost);
        // A maximum of zero would make the ratio a division by zero, so the bar is shown empty
        // instead.
        ShowPlayerHealth(p->PlayerMaxHealth > 0.0f ? p->PlayerCurrentHealth / p->PlayerMaxHealth : 0.0f);
        ShowPlayerMana(p->PlayerMaxMana > 0.0f ? p->PlayerCurrentMana / p->PlayerMaxMana : 0.0f);
    }
    ShowGameProgress(0.0f);
    ShowManaPotions();
    ShowPlayerIcon(match->PlayerOutfit());
}

void MatchIngameUI::Update() {
    const SoloMode* match = mode.Get();
    engine::Label* l = progressText.Get();
    if (!match || !l) return;
    std::string text = match->ProgressText();
    if (text != l->text) l->text = std::move(text);
}

void MatchIngameUI::ShowPlayerHealth(float amount) {
    // The size is worked out from the full width each time, so calls do not add up. Amounts are
    // clamped: 1.3 shows a full bar and -0.2 an empty one.
    if (engine::Sprite* s = playerHealth.Get()) s->SetSize(HealthBarWidth * std::clamp(amount, 0.0f, 1.0f), BarHeight);
}

void MatchIngameUI::ShowPlayerMana(float amount) {
    if (engine::Sprite* s = playerMana.Get()) s->SetSize(ManaBarWidth * std::clamp(amount, 0.0f, 1.0f), BarHeight);
}

void MatchIngameUI::ShowGameProgress(float amount) {
    if (engine::Sprite* s = gameProgress.Get())
        s->SetSize(ProgressBarWidth * std::clamp(amount, 0.0f, 1.0f), BarHeight);
}

void MatchIngameUI::ShowManaPotions() {
    const std::int64_t count = PlayerData::ManaPotion();
    // The two tests are opposites for a whole number, so exactly one group shows: 0 gives the
    // price, 3 gives x3.
    if (GameObject* g = groupPrice.Get()) g->SetActive(count < 1);
    if (GameObject* g = groupAmount.Get()) g->SetActive(count > 0);
    if (engine::Label* l = manaPotText.Get()) {
        std::string text(1, 'x');
        text += std::to_string(count);
        l->text = std::move(text);
    }
}

void MatchIngameUI::ShowPlayerIcon(int id) {
    // Going through all slots hides the previous portrait as well; an id with no icon leaves none
    // showing.
    for (std::size_t i = 0; i < playerIcons.size(); ++i)
        if (GameObject* icon = playerIcons[i].Get()) icon->SetActive(static_cast<int>(i) == id);
}

void MatchIngameUI::ShowMask() {
    if (GameObject* m = mask.Get()) m->SetActive(true);
}

// The cast drops the fraction: 4.98 reads 4, and a last step slightly below zero still reads 0.
std::string MatchIngameUI::CountdownText(float secondsLeft) { return std::to_string(static_cast<int>(secondsLeft)); }

void MatchIngameUI::SetRespawnLeft(float t) {
    respawnLeft_ = t;
    if (engine::Label* l = respawnCountText.Get()) l->text = CountdownText(t);
    if (engine::Sprite* s = respawnBar.Get())
        s->SetSize(RespawnBarWidth * std::clamp(t / RespawnSeconds, 0.0f, 1.0f), RespawnBarHeight);
}

void MatchIngameUI::ShowRespawn() {
    if (GameObject* g = groupRespawn.Get()) g->SetActive(true);
    // A running countdown is stopped first, or two would run at once and the older one could close
    // the offer early.
    if (cRespawn) StopRoutine(cRespawn);
    cRespawn = StartRoutine(Countdown());
}

engine::Routine MatchIngameUI::Countdown() {
    // Counted on the physics steps, so the offer waits out a pause and runs at game speed.
    float t = RespawnSeconds;
    while (true) {
        t -= engine::Time::fixedDeltaTime;
        // Shown before the wait and tested after it, so the final value stays up for one physics
        // step before the offer closes.
        SetRespawnLeft(t);
        co_await engine::WaitPhysicsSteps(1);
        if (t <= 0.0f) break;
    }
    // Cleared before NoThanks, which would otherwise stop the very routine it is being called
    // from.
    cRespawn = {};
    NoThanks();
}

void MatchIngameUI::PauseGame() {
    SoloMode* match = mode.Get();
    if (!match) return;
    match->PauseGame();
    if (GameData* data = GameData::instance) data->PlayClickButtonSound();
}

void MatchIngameUI::WatchVideoToRespawn() {
    GameObject* offer = groupRespawn.Get();
    // Ignores presses when the offer is closed or already decided; countingSurvive is cleared once
    // an ad starts, so a second press cannot request another.
    if (!offer || !offer->ActiveSelf() || !countingSurvive) return;
    engine::Ref<MatchIngameUI> self(this);
    const bool started = MatchServices::ShowRewarded(
        [self] {
            MatchIngameUI* s = self.Get();
            if (!s) return;
            if (GameObject* g = s->groupRespawn.Get()) g->SetActive(false);
            if (SoloMode* m = s->mode.Get()) m->RespawnPlayer();
            s->ShowPlayerHealth(1.0f);
            s->ShowPlayerMana(1.0f);
        },
        [self] {
            if (MatchIngameUI* s = self.Get()) s->NoThanks();
        });
    // With no ad ready the offer stays open and keeps counting down (and keeps the end of the
    // match waiting); once an ad plays, the ad decides.
    if (!started) return;
    countingSurvive = false;
    // The countdown must stop here, or it would reach zero during the video and end the match.
    if (cRespawn) {
        StopRoutine(cRespawn);
        cRespawn = {};
    }
}

void MatchIngameUI::NoThanks() {
    // Reached from the No thanks button, from the countdown's end and from the ad's second
    // callback, so the routine may or may not be running.
    if (cRespawn) {
        StopRoutine(cRespawn);
        cRespawn = {};
    }
    countingSurvive = false;
    if (GameObject* g = groupRespawn.Get()) g->SetActive(false);
    if (SoloMode* match = mode.Get()) {
        // Set before CallEndgame so that the result is already a loss when the end begins.
        match->IsGameWin = false;
        match->CallEndgame();
    }
}

}  // namespace fw
