/*
 * Builds the duel's pregame, in-game, pause and post-game screens and keeps them in step with the
 * mode. Each Create lays out a widget tree once and stores the parts that change later; the mode
 * then shows or opens the screen as its state moves. The pregame screen writes the chosen world
 * into the mode, the in-game screen gets bars and clock pushed to it but reads the score itself,
 * and the post-game screen copies the final numbers when first opened. Button callbacks hold a Ref
 * to their screen, so a click that arrives after the screen is gone does nothing.
 */
#include "modes/post_game_buttons.h"
#include "modes/two_players_screens.h"

#include <algorithm>

#include "data/game_data.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "modes/animated_background_controller.h"
#include "modes/hud_widgets.h"
#include "modes/match_services.h"
#include "modes/showcase_fighter.h"
#include "modes/two_players_mode.h"
#include "services/orvane_bridge.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr Color kHealth = Color::FromBytes(232, 64, 52);
constexpr Color kMana = Color::FromBytes(64, 140, 250);
constexpr Color kGold = Color::FromBytes(255, 214, 70);
// Blue marks the left player and red the right one on the pregame, in-game and post-game screens
// alike.
constexpr Color kBlue = Color::FromBytes(110, 170, 255);
constexpr Color kRed = Color::FromBytes(255, 110, 100);

// An empty widget to stand a showcase fighter on.
engine::Widget* Anchorpoint(GameObject& parent, const char* name, Vec2 pos) {
    GameObject* obj = parent.CreateChild(name);
    auto* w = obj->AddComponent<engine::Widget>();
    w->SetSize(10.0f, 10.0f);
    obj->transform.SetLocalPosition(pos);
    return w;
}

// Falls back to a number counted from one when there is no game data or the id is outside the
// world list: id 0 becomes "World 1".
std::string WorldName(int id) {
    const GameData* data = GameData::instance;
    if (data && id >= 0 && id < data->GetWorldCount()) return data->worldList[static_cast<std::size_t>(id)].name;
    return "World " + std::to_string(id + 1);
}

}  // namespace

// Each call adds two new figures and removes none, so callers guard it with a flag and call it
// once per screen.
void SpawnDuelShowcase(engine::Widget& posLeft, engine::Widget& posRight) {
    // SpawnStick(dummyPos, side): side 1 is the left (blue) figure, side 0 the right (red) one.
    for (int side : {1, 0}) {
        ShowcaseDef def;
        def.blue = side == 1;
        // Turns the side number into the team number used in the match: side 1 gives team 0 for
        // the left, side 0 gives team 1 for the right.
        def.teamID = 1 - side;
        def.side = side == 1 ? Player_Side::Left : Player_Side::Right;
        def.scale = 40.0f;
        def.offset = {0.0f, -30.0f};
        ShowcaseFighter::Spawn(side == 1 ? posLeft : posRight, def);
    }
}

// --- pregame -------------------------------------------------------------------------------------

TwoPlayersPregameUI* TwoPlayersPregameUI::Create(GameObject& root, TwoPlayersMode& mode) {
    GameObject* screen = root.CreateChild("TwoPlayersPregame");
    hud::AddBackdrop(*screen, 0.2f);
    auto* ui = screen->AddComponent<TwoPlayersPregameUI>();
    ui->controller = &mode;
    engine::Ref<TwoPlayersPregameUI> self(ui);

    GameObject* centre = screen->CreateChild("Centre");
    // Everything below hangs from this centred widget, so positions are offsets from the middle of
    // the screen, with y growing downward: the title sits at -430 and the buttons near 400.
    centre->AddComponent<engine::Widget>()->anchor = Anchor::Center;

    hud::AddPlate(*centre, "TitlePlate", Anchor::None, {0.0f, -430.0f}, {700.0f, 120.0f});
    engine::Label* title = hud::AddLabel(*centre, "Title", Anchor::None, {0.0f, -434.0f}, 68);
    title->text = "Two Players";

    // The battlefield: its picture between the two arrows, its name below.
    GameObject* picture = centre->CreateChild("BgImage");
    // The picture's sprite is chosen by SetBackground, which Open calls each time the screen is
    // shown.
    ui->bgImage = picture->AddComponent<engine::Sprite>("", 620.0f, 300.0f);
    picture->transform.SetLocalPosition({0.0f, -130.0f});
    // The frame is a child of the same size as the picture, so it stays fitted to it wherever the
    // picture is moved.
    picture->CreateChild("Frame")->AddComponent<engine::Sprite>("ui_frame", 620.0f, 300.0f);
    engine::Button* prev = hud::AddButton(*centre, "PrevWorld", "ui_btn_normal", Anchor::None, {-400.0f, -130.0f},
                                          {120.0f, 150.0f}, "\u25C0", 56);
    prev->onClick.Add([self] {
        if (TwoPlayersPregameUI* s = self.Get()) s->PrevWorld();
    });
    engine::Button* next = hud::AddButton(*centre, "NextWorld", "ui_btn_normal", Anchor::None, {400.0f, -130.0f},
                                          {120.0f, 150.0f}, "\u25B6", 56);
    next->onClick.Add([self] {
        if (TwoPlayersPregameUI* s = self.Get()) s->NextWorld();
    });
    hud::AddPlate(*centre, "NamePlate", Anchor::None, {0.0f, 66.0f}, {620.0f, 84.0f});
    ui->lbWorldName = hud::AddLabel(*centre, "WorldName", Anchor::None, {0.0f, 62.0f}, 46);
    ui->lbWorldName->color = kGold;

    // The two players, and how each one aims.
    struct Side {
        // The name is the prefix of the object names made in the loop, such as "LeftPlate" and
        // "LeftHint"; the title is the text the players see.
        const char* name;
        const char* title;
        Color color;
        float x;
        const char* hint;
    };
    const Side sides[2] = {
        {"Left", "Player 1", kBlue, -690.0f, "Drag on the left half\nor use controller 1"},
        {"Right", "Player 2", kRed, 690.0f,
         "Drag on the right half, or\n\u2191\u2193 aim  \u2190\u2192 power  Space shoots"}};
    for (const Side& sd : sides) {
        hud::AddPlate(*centre, std::string(sd.name) + "Plate", Anchor::None, {sd.x, -300.0f}, {360.0f, 90.0f});
        engine::Label* who = hud::AddLabel(*centre, std::string(sd.name) + "Title", Anchor::None, {sd.x, -304.0f}, 52);
        who->text = sd.title;
        who->color = sd.color;
        who->width = 64.0f;  // larger text shrinks to the room before the bars
        // The hint plates are wider than the title plates and stand a little nearer the middle:
        // 560 wide at 662 they end 942 from the centre, where at 690 they would end at 970.
        const float hintX = sd.x < 0.0f ? -662.0f : 662.0f;
        hud::AddPlate(*centre, std::string(sd.name) + "HintPlate", Anchor::None, {hintX, 345.0f}, {560.0f, 110.0f});
        engine::Label* hint = hud::AddLabel(*centre, std::string(sd.name) + "Hint", Anchor::None, {hintX, 343.0f}, 26);
        hint->text = sd.hint;
    }
    // Only the places for the two figures are made here; the figures themselves are spawned by the
    // first Open.
    ui->posLeft = Anchorpoint(*centre, "PosLeft", {-690.0f, 110.0f});
    ui->posRight = Anchorpoint(*centre, "PosRight", {690.0f, 110.0f});

    engine::Button* back = hud::AddButton(*centre, "Back", "ui_btn_normal", Anchor::None, {-200.0f, 400.0f},
                                          {280.0f, 120.0f}, "Back");
    back->onClick.Add([self] {
        if (TwoPlayersPregameUI* s = self.Get()) s->BackToMenu();
    });
    engine::Button* start = hud::AddButton(*centre, "Start", "ui_btn_green", Anchor::None, {190.0f, 400.0f},
                                           {360.0f, 130.0f}, "Fight!", 56);
    // Focus begins on the start button, so a controller or keyboard can begin the duel without
    // moving first.
    start->focusFirst = true;
    start->onClick.Add([self] {
        if (TwoPlayersPregameUI* s = self.Get()) s->StartGame();
    });
    // Built hidden; the mode opens it when it enters Pregame.
    screen->SetActive(false);
    return ui;
}

void TwoPlayersPregameUI::Open() {
    gameObject->SetActive(true);
    // Runs at each opening, not just the first, so name, picture and backdrop match the world the
    // mode holds now, including one chosen by the scene settings.
    if (TwoPlayersMode* mode = controller.Get()) SetBackground(mode->currentWorld);
    // The figures stay on their anchors when the screen is hidden, so a second opening must not
    // spawn another pair.
    if (showcased_) return;
    showcased_ = true;
    if (engine::Widget* l = posLeft.Get())
        if (engine::Widget* r = posRight.Get()) SpawnDuelShowcase(*l, *r);
}

// The one place where the choice of world changes: the name, the picture, the mode and the
// backdrop move together. The mode's currentWorld is what StartGame later puts up as the
// battlefield, so the arrows need nothing else to carry the choice over.
void TwoPlayersPregameUI::SetBackground(int id) {
    TwoPlayersMode* mode = controller.Get();
    if (!mode) return;
    if (engine::Label* l = lbWorldName.Get()) l->text = WorldName(id);
    mode->currentWorld = id;
    // An id without a picture leaves the old picture in place, while the name and the mode's world
    // still change.
    if (id >= 0 && id < static_cast<int>(backgrounds.size()))
        if (engine::Sprite* s = bgImage.Get()) s->spriteName = backgrounds[static_cast<std::size_t>(id)];
    // The battlefield itself shows behind the choice.
    AnimatedBackgroundController::Ensure()->ShowBackground(id);
}

void TwoPlayersPregameUI::NextWorld() {
    TwoPlayersMode* mode = controller.Get();
    if (!mode || backgrounds.empty()) return;
    // Steps past the end to the first world: with 5 pictures, 4 goes to 5 and then to 0.
    int id = mode->currentWorld + 1;
    if (id >= static_cast<int>(backgrounds.size())) id = 0;
    SetBackground(id);
}

void TwoPlayersPregameUI::PrevWorld() {
    TwoPlayersMode* mode = controller.Get();
    // An empty list has to stop here, since the wrap below would otherwise give -1 as the world.
    if (!mode || backgrounds.empty()) return;
    int id = mode->currentWorld - 1;
    // Steps back from the first world to the last: with 5 pictures, 0 goes to -1 and then to 4.
    if (id < 0) id = static_cast<int>(backgrounds.size()) - 1;
    SetBackground(id);
}

void TwoPlayersPregameUI::StartGame() {
    TwoPlayersMode* mode = controller.Get();
    // The mode makes the same check, but it is needed here too: without it a second press would
    // skip the match start and still go on to ask for an audio ad.
    if (!mode || mode->GameState() != Gameplay_State::Pregame) return;
    mode->StartGame();
    // Asked for only after the duel has started, and not while another audio ad is still playing.
    if (!MatchServices::IsAudioAdPlaying()) MatchServices::ShowAudioAd();
}

void TwoPlayersPregameUI::BackToMenu() {
    if (GameData* data = GameData::instance) data->LoadMenu();
}

// --- in-game -------------------------------------------------------------------------------------

TwoPlayersIngameUI* TwoPlayersIngameUI::Create(GameObject& root, TwoPlayersMode& mode) {
    GameObject* screen = root.CreateChild("TwoPlayersIngame");
    auto* ui = screen->AddComponent<TwoPlayersIngameUI>();
    ui->twoplayers = &mode;
    engine::Ref<TwoPlayersIngameUI> self(ui);

    // Each side's plate in its top corner: name, health and mana, the score.
    struct Side {
        const char* name;
        const char* title;
        Anchor anchor;
        float x;
        Color color;
    };
    const Side sides[2] = {{"Left", "P1", Anchor::TopLeft, 24.0f, kBlue}, {"Right", "P2", Anchor::TopRight, -24.0f, kRed}};
    for (const Side& sd : sides) {
        // The anchor decides the side, and dir below turns it into a sign, so one set of offsets
        // serves both corners.
        const bool left = sd.anchor == Anchor::TopLeft;
        GameObject* group = screen->CreateChild(std::string(sd.name) + "Player");
        auto* w = group->AddComponent<engine::Widget>();
        w->anchor = sd.anchor;
        group->transform.SetLocalPosition({sd.x, 24.0f});
        // The scale acts on the group's children and leaves its own 24-unit margin alone: the 400
        // by 156 plate comes out at 480 by 187.2.
        group->transform.SetLocalScale({1.2f, 1.2f});
        const float dir = left ? 1.0f : -1.0f;
        // The plate's centre lies half its size from the group's origin, so its outer top corner
        // falls exactly on that origin: 200 is half of 400 and 78 is half of 156.
        hud::AddPlate(*group, "Plate", Anchor::None, {dir * 200.0f, 78.0f}, {400.0f, 156.0f});
        engine::Label* who = hud::AddLabel(*group, "Name", Anchor::None, {dir * 44.0f, 40.0f}, 40);
        who->text = sd.title;
        who->color = sd.color;
        // Bars grow from the side's outer edge toward the middle.
        const float barLeft = left ? 86.0f : -86.0f - HealthBarWidth - 8.0f;
        // The frame is 8 units wider and higher than the bar, which leaves a 4-unit border, and it
        // is placed by its centre. If the bar were 100 wide, the left frame would run from 86 to
        // 194 and the right one from -194 to -86.
        engine::Sprite* health = hud::AddBar(*group, "Health", Anchor::None,
                                             {barLeft + (HealthBarWidth + 8.0f) * 0.5f, 42.0f},
                                             {HealthBarWidth + 8.0f, BarHeight + 8.0f}, kHealth);
        // The same mirrored layout with the mana bar's own width; both bars start 86 units from
        // the corner, so they line up at the outer edge.
        const float manaLeft = left ? 86.0f : -86.0f - ManaBarWidth - 8.0f;
        engine::Sprite* mana =
            hud::AddBar(*group, "Mana", Anchor::None, {manaLeft + (ManaBarWidth + 8.0f) * 0.5f, 84.0f},
                        {ManaBarWidth + 8.0f, BarHeight + 8.0f}, kMana);
        engine::Label* score = hud::AddLabel(*group, "Score", Anchor::None, {dir * 200.0f, 126.0f}, 26);
        score->width = 380.0f;
        if (left) {
            ui->playerHealthLeft = health;
            ui->playerManaLeft = mana;
            ui->scoreLeft = score;
        } else {
            // Mirrored: the right side's bars empty toward its outer edge.
            health->pivot = {1.0f, 0.5f};
            // With the pivot on the right edge, the bar is hung from the inner right end of its
            // frame: half the frame less the 4-unit border. For a bar 100 wide that is 54 - 4 =
            // 50. ShowPlayerHealthRight then changes only the width, and the right edge stays
            // where it is.
            health->transform->SetLocalPosition({(HealthBarWidth + 8.0f) * 0.5f - 4.0f, 0.0f});
            mana->pivot = {1.0f, 0.5f};
            mana->transform->SetLocalPosition({(ManaBarWidth + 8.0f) * 0.5f - 4.0f, 0.0f});
            ui->playerHealthRight = health;
            ui->playerManaRight = mana;
            ui->scoreRight = score;
        }
    }

    // Top centre: the clock, and the pause button under it.
    GameObject* clock = screen->CreateChild("Clock");
    // The clock and the pause button share this widget at the top centre, so they move together.
    clock->AddComponent<engine::Widget>()->anchor = Anchor::Top;
    clock->transform.SetLocalPosition({0.0f, 24.0f});
    hud::AddPlate(*clock, "Plate", Anchor::None, {0.0f, 56.0f}, {240.0f, 112.0f});
    ui->timeText = hud::AddLabel(*clock, "Time", Anchor::None, {0.0f, 52.0f}, 72);
    // The first tick already brings 59, so the full length has to be written here for the opening
    // second.
    ui->timeText->text = TimeText(TwoPlayersMode::MatchSeconds);
    GameObject* pauseObj = clock->CreateChild("Pause");
    auto* pause = pauseObj->AddComponent<engine::Button>("ui_btn_pause", 100.0f, 100.0f);
    pauseObj->transform.SetLocalPosition({0.0f, 180.0f});
    pause->onClick.Add([self] {
        if (TwoPlayersIngameUI* s = self.Get()) s->PauseGame();
    });
    screen->SetActive(false);
    return ui;
}

void TwoPlayersIngameUI::ShowPlayerHealthLeft(float amount) {
    // The amount is a share of the full bar: 0.5 gives half of HealthBarWidth. Values outside 0 to
    // 1 are held to the ends, so the bar can neither turn negative nor run out of its frame.
    if (engine::Sprite* s = playerHealthLeft.Get()) s->SetSize(HealthBarWidth * std::clamp(amount, 0.0f, 1.0f), BarHeight);
}

void TwoPlayersIngameUI::ShowPlayerManaLeft(float amount) {
    if (engine::Sprite* s = playerManaLeft.Get()) s->SetSize(ManaBarWidth * std::clamp(amount, 0.0f, 1.0f), BarHeight);
}

void TwoPlayersIngameUI::ShowPlayerHealthRight(float amount) {
    // The same share of the full width as on the left, but the pivot set in Create makes the bar
    // shrink toward the right edge.
    if (engine::Sprite* s = playerHealthRight.Get())
        s->SetSize(HealthBarWidth * std::clamp(amount, 0.0f, 1.0f), BarHeight);
}

void TwoPlayersIngameUI::ShowPlayerManaRight(float amount) {
    if (engine::Sprite* s = playerManaRight.Get()) s->SetSize(ManaBarWidth * std::clamp(amount, 0.0f, 1.0f), BarHeight);
}

std::string TwoPlayersIngameUI::TimeText(int timeLeft) {
    std::string text = "00:";
    text += std::to_string(timeLeft);
    return text;
}

void TwoPlayersIngameUI::ShowTime(int timeLeft) {
    if (engine::Label* l = timeText.Get()) l->text = TimeText(timeLeft);
}

void TwoPlayersIngameUI::PauseGame() {
    TwoPlayersMode* mode = twoplayers.Get();
    // The pause button and both game controllers come here, so a request made before play, after
    // it or during a pause is dropped, and the click sounds only for a pause that really happens.
    if (!mode || mode->GameState() != Gameplay_State::Ingame) return;
    mode->PauseGame();
    if (GameData* data = GameData::instance) data->PlayClickButtonSound();
}

// The mode sends no event when the score changes, so the counters are read every frame. A label is
// written only when its text differs, which leaves it untouched between kills.
void TwoPlayersIngameUI::Update() {
    const TwoPlayersMode* mode = twoplayers.Get();
    if (!mode) return;
    auto score = [](int kills, int headshots) {
        return "Kills " + std::to_string(kills) + "   Heads " + std::to_string(headshots);
    };
    if (engine::Label* l = scoreLeft.Get()) {
        std::string t = score(mode->leftKill, mode->leftHeadshot);
        if (t != l->text) l->text = std::move(t);
    }
    if (engine::Label* l = scoreRight.Get()) {
        std::string t = score(mode->rightKill, mode->rightHeadshot);
        if (t != l->text) l->text = std::move(t);
    }
}

// --- pause ---------------------------------------------------------------------------------------

TwoPlayersPauseUI* TwoPlayersPauseUI::Create(GameObject& root, TwoPlayersMode& mode) {
    GameObject* screen = root.CreateChild("TwoPlayersPause");
    auto* ui = screen->AddComponent<TwoPlayersPauseUI>();
    ui->twoplayers = &mode;
    // The layout comes from the shared Build; the duel supplies its mode and the wording for
    // leaving.
    Build(*ui, mode, "Leave the duel");
    return ui;
}

// --- post-game -----------------------------------------------------------------------------------

TwoPlayersPostGameUI* TwoPlayersPostGameUI::Create(GameObject& root, TwoPlayersMode& mode) {
    GameObject* screen = root.CreateChild("TwoPlayersPostGame");
    hud::AddBackdrop(*screen, 0.45f);
    auto* ui = screen->AddComponent<TwoPlayersPostGameUI>();
    ui->twoplayers = &mode;
    engine::Ref<TwoPlayersPostGameUI> self(ui);

    GameObject* panel = screen->CreateChild("Panel");
    auto* panelSprite = panel->AddComponent<engine::Sprite>("ui_panel", 1600.0f, 900.0f);
    panelSprite->anchor = Anchor::Center;
    // Low enough that the currency header over the result leaves the banner clear.
    panel->transform.SetLocalPosition({0.0f, 62.0f});
    // The banner straddles the panel's top edge: the panel reaches up to -450 from its centre, and
    // the banner, 140 high at -416, covers -486 to -346.
    GameObject* banner = panel->CreateChild("Result");
    banner->AddComponent<engine::Sprite>("ui_btn_yellow", 760.0f, 140.0f);
    banner->transform.SetLocalPosition({0.0f, -416.0f});
    // The text stays unset until Open, since the winner is not known when the screen is built.
    ui->lbResult = hud::AddLabel(*banner, "Text", Anchor::None, {0.0f, -4.0f}, 84);

    struct Side {
        const char* name;
        const char* title;
        Color color;
        float x;
    };
    for (const Side& sd : {Side{"Left", "Player 1", kBlue, -520.0f}, Side{"Right", "Player 2", kRed, 520.0f}}) {
        engine::Label* who = hud::AddLabel(*panel, std::string(sd.name) + "Title", Anchor::None, {sd.x, -300.0f}, 56);
        who->text = sd.title;
        who->color = sd.color;
        engine::Label* kills = hud::AddLabel(*panel, std::string("Kill") + sd.name, Anchor::None, {sd.x, 150.0f}, 48);
        engine::Label* heads =
            hud::AddLabel(*panel, std::string("HeadShot") + sd.name, Anchor::None, {sd.x, 215.0f}, 40);
        heads->color = kGold;
        // The first letter of the name decides the side, here for the anchor's name and below for
        // the fields to fill. A side whose name did not begin with L would land in the right
        // player's fields.
        engine::Widget* pos = Anchorpoint(*panel, sd.name[0] == 'L' ? "PosLeft" : "PosRight", {sd.x, -70.0f});
        if (sd.name[0] == 'L') {
            ui->lbKillLeft = kills;
            ui->lbHeadShotLeft = heads;
            ui->posLeft = pos;
        } else {
            ui->lbKillRight = kills;
            ui->lbHeadShotRight = heads;
            ui->posRight = pos;
        }
    }
    engine::Label* versus = hud::AddLabel(*panel, "Versus", Anchor::None, {0.0f, -60.0f}, 96);
    versus->text = "VS";
    // Under the VS: how the fight went, told by side, and the fight itself again.
    AddFightButtons(*panel, *screen, mode, -1, {0.0f, 110.0f}, {0.0f, 225.0f}, {300.0f, 95.0f});

    engine::Button* menu = hud::AddButton(*panel, "Menu", "ui_btn_normal", Anchor::None, {-440.0f, 360.0f},
                                          {320.0f, 120.0f}, "Menu", 44);
    menu->onClick.Add([self] {
        if (TwoPlayersPostGameUI* s = self.Get()) s->BackToMenu();
    });
    engine::Button* share = hud::AddButton(*panel, "Share", "ui_btn_yellow", Anchor::None, {-60.0f, 360.0f},
                                           {320.0f, 120.0f}, "Share", 44);
    share->onClick.Add([self] {
        if (TwoPlayersPostGameUI* s = self.Get()) s->Share();
    });
    engine::Button* replay = hud::AddButton(*panel, "Replay", "ui_btn_green", Anchor::None, {360.0f, 360.0f},
                                            {420.0f, 130.0f}, "Play again", 48);
    // Focus starts on playing again, so a rematch takes a single press.
    replay->focusFirst = true;
    replay->onClick.Add([self] {
        if (TwoPlayersPostGameUI* s = self.Get()) s->Replay();
    });
    // Hidden until the mode reaches PostGame and calls Open.
    screen->SetActive(false);
    return ui;
}

void TwoPlayersPostGameUI::Open() {
    gameObject->SetActive(true);
    // The figures and texts are made once; later openings only show the screen again. Reading the
    // numbers a single time is enough, because deaths stop scoring once the match is over and
    // winSide was decided before the state changed.
    if (filled_) return;
    filled_ = true;
    const TwoPlayersMode* mode = twoplayers.Get();
    if (!mode) return;
    // Both places must exist, or neither figure is spawned; the texts below are filled either way.
    if (engine::Widget* l = posLeft.Get())
        if (engine::Widget* r = posRight.Get()) SpawnDuelShowcase(*l, *r);
    if (engine::Label* l = lbKillLeft.Get()) l->text = "Kills: " + std::to_string(mode->leftKill);
    if (engine::Label* l = lbHeadShotLeft.Get()) l->text = "Headshots: " + std::to_string(mode->leftHeadshot);
    if (engine::Label* l = lbKillRight.Get()) l->text = "Kills: " + std::to_string(mode->rightKill);
    if (engine::Label* l = lbHeadShotRight.Get()) l->text = "Headshots: " + std::to_string(mode->rightHeadshot);
    if (engine::Label* l = lbResult.Get()) l->text = TwoPlayersMode::ResultText(mode->winSide);
}

void TwoPlayersPostGameUI::Replay() {
    GameData* data = GameData::instance;
    if (!data || leaving_) return;
    // Takes over the answer of LoadGame: if the load is refused the flag stays false and the
    // buttons keep working, and if it is accepted further presses of this button and the menu
    // button are ignored.
    leaving_ = data->LoadGame(2, 0, 0);
}

void TwoPlayersPostGameUI::Share() {
    // Sharing does not leave the screen, so it neither checks nor sets leaving_ and can be used
    // repeatedly.
    if (OrvaneBridge* bridge = OrvaneBridge::instance) bridge->ShareGame();
}

void TwoPlayersPostGameUI::BackToMenu() {
    GameData* data = GameData::instance;
    if (!data || leaving_) return;
    // Set before the load so that a second press, or a press on the replay button, cannot ask for
    // another scene while this one is on its way out.
    leaving_ = true;
    data->LoadMenu();
}

}  // namespace fw
