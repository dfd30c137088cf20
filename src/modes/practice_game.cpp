/*
 * Runs a duel in which fallen fighters are replaced. BuildPracticeScene assembles the scene and
 * hands the settings to a PracticeGame, whose Start spawns both fighters and begins the fight.
 * From there deaths drive it: StickmanDie counts them and starts a routine that waits, spawns a
 * substitute and points the computer archer facing it at the newcomer. Settings pass through a
 * name-and-number form on the way in, so a live match and a replay take the same path. Update ends
 * a timed round through EndRound, and LateUpdate prints the digest on the run's final frame.
 */
#include "modes/practice_game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "combat/arrow.h"
#include "combat/combat_record.h"
#include "combat/drag_screen.h"
#include "combat/floating_text.h"
#include "combat/game_bounder.h"
#include "combat/particles_controller.h"
#include "combat/player_controller.h"
#include "combat/screenshot_the_game.h"
#include "combat/spawn_grid.h"
#include "combat/stickman_ai.h"
#include "combat/stickman_part.h"
#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/button.h"
#include "modes/animated_background_controller.h"
#include "modes/match_pause_screen.h"
#include "modes/practice_hud.h"
#include "modes/practice_result.h"
#include "modes/solo_mode.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {

// One item and its upgrade level, so SpawnPlayer can fill the same three variables from either
// source of equipment.
struct Owned {
    int id = 0;
    int level = 0;
};

// A catalogue draw may give a negative id; the fighter is then spawned with id 0 in that slot.
int OrZero(int id) { return id < 0 ? 0 : id; }

// FNV-1a over raw bytes: a cheap, order-sensitive fingerprint of the scene.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Add(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the exact bits, not the value: the smallest drift changes the result, and 0.0 and
    // -0.0 count as different.
    void Add(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(&bits, sizeof bits);
    }
    void Add(Vec2 v) {
        Add(v.x);
        Add(v.y);
    }
};

// The game data service lives for the run; a scene started on its own (tests, --scene) makes it.
void EnsureGameData() {
    if (GameData::instance) return;
    GameObject::Create("GameData")->AddComponent<GameData>();
}

}  // namespace

// --- the settings -----------------------------------------------------------------------------

MatchSettings PracticeSettings::ToMatch() const {
    MatchSettings m{{"ai-level", aiLevel}, {"autoplay", autoplay ? 1 : 0}, {"world", world}, {"round", roundSeconds}};
    // The item keys are written only for a chosen loadout. Their absence is what tells FromMatch
    // to leave `loadout` empty, which means the equipped items.
    if (loadout)
        m.insert(m.end(), {{"outfit", loadout->outfitID},
                           {"outfit-level", loadout->outfitLevel},
                           {"bow", loadout->bowID},
                           {"bow-level", loadout->bowLevel},
                           {"jewel", loadout->jewelID},
                           {"jewel-level", loadout->jewelLevel}});
    return m;
}

PracticeSettings PracticeSettings::FromMatch(const MatchSettings& match) {
    // Forces a setting into 0..most before narrowing it to int, so an odd value in a stored match
    // can't overflow: "ai-level" 5000 becomes 1000, and -3 becomes 0.
    auto get = [&match](const char* name, std::int64_t fallback, std::int64_t most) {
        return static_cast<int>(std::clamp<std::int64_t>(SettingOf(match, name, fallback), 0, most));
    };
    PracticeSettings s;
    s.aiLevel = get("ai-level", s.aiLevel, 1000);
    s.autoplay = SettingOf(match, "autoplay", 0) != 0;
    s.world = get("world", s.world, 1000);
    s.roundSeconds = get("round", 0, 36000);
    // "outfit" alone decides whether there is a loadout. Id 0 is a valid choice, so -1 stands for
    // a missing key; other item keys that are missing become 0.
    if (SettingOf(match, "outfit", -1) >= 0)
        s.loadout = PracticeLoadout{.outfitID = get("outfit", 0, 1'000'000),
                                    .outfitLevel = get("outfit-level", 0, 1000),
                                    .bowID = get("bow", 0, 1'000'000),
                                    .bowLevel = get("bow-level", 0, 1000),
                                    .jewelID = get("jewel", 0, 1'000'000),
                                    .jewelLevel = get("jewel-level", 0, 1000)};
    return s;
}

// --- the frame --------------------------------------------------------------------------------

void PracticeGame::Start() {
    PrepareGame();
    player = SpawnPlayer();
    opponent = SpawnOpponent();
    // SpawnPlayer ran while `opponent` was still empty, so its computer archer has no target yet.
    // This second call supplies it.
    if (settings.autoplay) WireComputer(player.Get(), opponent.Get());
    StartGame();
}

Stickman* PracticeGame::SpawnPlayer() {
    Owned outfit, bow, jewel;
    if (const std::optional<PracticeLoadout>& l = settings.loadout) {
        outfit = {l->outfitID, l->outfitLevel};
        bow = {l->bowID, l->bowLevel};
        jewel = {l->jewelID, l->jewelLevel};
    } else {
        const PlayerLoadout e = PlayerLoadout::Equipped("Practice");
        outfit = {e.outfitid, e.outfitlevel};
        bow = {e.bowid, e.bowlevel};
        jewel = {e.jewelid, e.jewellevel};
    }
    const Vec2 half = GameUtils::GetScreenWorldSize();
    // Scales the spawn box with the screen: a size of 56.9 by 32 gives a box of 40 by 10, and half
    // that size gives 20 by 5.
    const Vec2 box{half.x * 40.0f / 56.9f, half.y * 10.0f / 32.0f};
    Stickman* s = SpawnStickman({.name = "Player",
                                 .position = GetSpawnPosition(true, box),
                                 .side = Player_Side::Left,
                                 .team = 0,
                                 .playerlevel = PlayerData::PlayerLevel(),
                                 .outfitid = outfit.id,
                                 .outfitlevel = outfit.level,
                                 .bowid = bow.id,
                                 .bowlevel = bow.level,
                                 .jewelid = jewel.id,
                                 .jewellevel = jewel.level});
    if (!s) return nullptr;
    // Runs for replacements too, so the aiming input moves on to the new fighter. Under autoplay
    // it gets no archer, which leaves the shooting to the computer.
    if (PlayerController* pc = controller.Get()) pc->archer = settings.autoplay ? nullptr : s;
    if (settings.autoplay) WireComputer(s, opponent.Get());
    return s;
}

Stickman* PracticeGame::SpawnOpponent() {
    GameData* data = GameData::instance;
    if (!data) return nullptr;
    // Stronger archers carry better items (one rank more per 50 levels, one upgrade per 20),
    // kept within reach so the range stays a fair practice at any level.
    const int rank = std::clamp(1 + settings.aiLevel / 50, 1, 5);
    // Integer division makes both values rise in steps: aiLevel 5 gives rank 1 and upgrade 0, 120
    // gives rank 3 and upgrade 6, and from 200 on both stay at their caps, 5 and 10.
    const int level = std::clamp(settings.aiLevel / 20, 0, 10);
    const int outfit = OrZero(data->GetRandomStickmanIDByRankEqualOrLower(rank, false, true));
    const int bow = OrZero(data->GetRandomBowIDByRankEqualOrLower(rank, false));
    const int jewel = OrZero(data->GetRandomJewelIDByRankEqualOrLower(rank, true));
    // Raised before the spawn, so the first opponent is "Computer 1". The digest prints the same
    // number after "right#".
    ++opponentsSpawned;
    Stickman* s = SpawnStickman({.name = "Computer " + std::to_string(opponentsSpawned),
                                 .position = GetSpawnPosition(false, {0.0f, 0.0f}),
                                 .side = Player_Side::Right,
                                 .team = 1,
                                 .playerlevel = settings.aiLevel,
                                 .outfitid = outfit,
                                 .outfitlevel = level,
                                 .bowid = bow,
                                 .bowlevel = level,
                                 .jewelid = jewel,
                                 .jewellevel = level});
    if (!s) return nullptr;
    if (ParticlesController* pc = ParticlesController::instance; pc && pc->Creep_Appear)
        pc->PlayParticle(*pc->Creep_Appear, s->groundPos(), 3.0f);
    s->PlayShowAudio();
    WireComputer(s, player.Get());
    return s;
}

void PracticeGame::WireComputer(Stickman* fighter, Stickman* target) {
    if (!fighter) return;
    // An existing StickmanAI is reused, so this can be called again on the same fighter to change
    // its target without adding a second brain.
    auto* ai = fighter->gameObject->GetComponent<StickmanAI>();
    if (!ai) ai = fighter->gameObject->AddComponent<StickmanAI>();
    ai->archer = fighter;
    ai->SetLevel(settings.aiLevel);
    ai->SetTarget(target);
    ai->SetEnabled(true);
}

void PracticeGame::StickmanDie(Stickman* s, Stickman*, bool headshot) {
    // After the round an arrow still in flight may fell someone: nobody new comes on.
    if (GameState() == Gameplay_State::PostGame) return;
    // Only the fighters now in `player` and `opponent` count. The null test is needed because an
    // empty ref also gives null and would match a null `s`.
    if (s && s == opponent.Get()) {
        ++opponentsDefeated;
        if (headshot && s->spine) IncreaseHollidayCount(s->spine->transform.Position());
        StartRoutine(ReplaceOpponent(s));
    } else if (s && s == player.Get()) {
        ++playerDeaths;
        // The routine takes a ref, not a pointer, because it goes on after this call and the body
        // may be gone by then.
        StartRoutine(ReplacePlayer(s));
    }
}

namespace {
// Takes a dead fighter off the range: out of the list, and its body goes.
void Remove(std::vector<engine::Ref<Stickman>>& sticks, Stickman* dead) {
    // Empty refs are dropped along with the dead fighter, so the list doesn't grow with stale
    // entries as fighters are replaced.
    std::erase_if(sticks, [dead](const engine::Ref<Stickman>& r) { return !r || r.Get() == dead; });
    engine::Destroy(dead->gameObject);
}
}  // namespace

engine::Routine PracticeGame::ReplaceOpponent(engine::Ref<Stickman> dead) {
    co_await engine::WaitSeconds(replaceDelay);
    // The round can end during the wait. The body then stays where it fell and no newcomer appears
    // behind the result.
    if (GameState() == Gameplay_State::PostGame) co_return;
    if (Stickman* d = dead.Get()) Remove(sticks, d);
    opponent = SpawnOpponent();
    // SpawnOpponent wires only the newcomer. The player's computer archer still has the old target
    // and must be given the new one.
    if (settings.autoplay)
        if (Stickman* p = player.Get())
            if (auto* ai = p->gameObject->GetComponent<StickmanAI>()) ai->SetTarget(opponent.Get());
}

engine::Routine PracticeGame::ReplacePlayer(engine::Ref<Stickman> dead) {
    co_await engine::WaitSeconds(replaceDelay);
    if (GameState() == Gameplay_State::PostGame) co_return;
    Stickman* old = dead.Get();
    // Unlike in ReplaceOpponent, the new fighter comes before the old one is removed, because the
    // statistics are copied from the old one.
    Stickman* fresh = SpawnPlayer();
    if (old && fresh) {
        // The range is one long fight: the new fighter carries the score on.
        fresh->kills = old->kills;
        // Any statistic left out of this list starts afresh after a death.
        fresh->headshots = old->headshots;
        fresh->arrows = old->arrows;
        fresh->time = old->time;
        fresh->streaks = old->streaks;
        fresh->skill_use = old->skill_use;
        fresh->skill_kill = old->skill_kill;
        fresh->damage_dealt = old->damage_dealt;
    }
    if (old) Remove(sticks, old);
    player = fresh;
    // If the spawn failed, `fresh` is null and the opponent is left without a target instead of
    // keeping the removed fighter.
    if (Stickman* o = opponent.Get())
        if (auto* ai = o->gameObject->GetComponent<StickmanAI>()) ai->SetTarget(fresh);
}

// --- the digest -------------------------------------------------------------------------------

std::string PracticeGame::Digest() const {
    Fnv fnv;
    int flying = 0;
    for (GameObject* obj : engine::World::Objects()) {
        // Objects already marked for destruction are skipped, so a removed fighter doesn't affect
        // the hash while it waits to go.
        if (obj->Destroying()) continue;
        if (auto* part = obj->GetComponent<StickmanPart>()) {
            fnv.Add(obj->transform.Position());
            fnv.Add(obj->transform.Rotation());
            (void)part;
        }
        if (auto* arrow = obj->GetComponent<Arrow>()) {
            fnv.Add(obj->transform.Position());
            if (arrow->flying) ++flying;
        }
    }
    const Stickman* p = player.Get();
    const Stickman* o = opponent.Get();
    // Left first, then right: the hash depends on order. A missing fighter adds nothing to it and
    // prints as zeros below.
    for (const Stickman* s : {p, o}) {
        if (!s) continue;
        fnv.Add(s->PlayerCurrentHealth);
        fnv.Add(s->PlayerCurrentMana);
    }
    char line[512];
    // Health is rounded here but hashed in full: 49.999 and 50.001 both print as 50.00 while
    // `state` differs. Mana shows up only through the hash.
    std::snprintf(line, sizeof line,
                  "practice frame=%lld left hp=%.2f kills=%d headshots=%d arrows=%d | right#%d hp=%.2f kills=%d "
                  "arrows=%d | beaten=%d deaths=%d flying=%d | state=%016llx",
                  static_cast<long long>(engine::Time::frameCount), p ? p->PlayerCurrentHealth : 0.0f, p ? p->kills : 0,
                  p ? p->headshots : 0, p ? p->arrows : 0, opponentsSpawned, o ? o->PlayerCurrentHealth : 0.0f,
                  o ? o->kills : 0, o ? o->arrows : 0, opponentsDefeated, playerDeaths, flying,
                  static_cast<unsigned long long>(fnv.h));
    return line;
}

void PracticeGame::Update() {
    if (settings.roundSeconds <= 0 || GameState() != Gameplay_State::Ingame) return;
    // Measured on the match record's clock and checked once a frame, so a 60 second round ends on
    // the first frame at 60 or later.
    if (const auto record = Record(); record && record->Time() >= static_cast<float>(settings.roundSeconds)) EndRound();
}

void PracticeGame::EndRound() {
    if (GameState() != Gameplay_State::Ingame) return;
    // Goes through the whole list, which also covers the player's own computer archer under
    // autoplay.
    for (const engine::Ref<Stickman>& r : sticks)
        if (Stickman* s = r.Get())
            if (auto* ai = s->gameObject->GetComponent<StickmanAI>()) ai->SetEnabled(false);
    if (PlayerController* pc = controller.Get()) pc->archer = nullptr;
    const Stickman* p = player.Get();
    // Reads kills, then deaths: three kills and one death give "Practice 3 : 1". The title is set
    // before Endgame closes the match.
    ReplaySession::SetTitle("Practice " + std::to_string(p ? p->kills : 0) + " : " + std::to_string(playerDeaths));
    Endgame();
}

void PracticeGame::LateUpdate() {
    const engine::App* app = engine::App::instance;
    if (digestPrinted_ || !app) return;
    const int frames = app->Options().frames;
    // Without a frame limit there is no known last frame, so nothing is printed.
    if (frames <= 0 || engine::Time::frameCount != frames) return;
    // The run's last line: printed on the last frame, after everything else of the run.
    digestPrinted_ = true;
    std::printf("%s\n", Digest().c_str());
    // Pushes the line out at once, since output to a pipe or file is buffered and could be lost if
    // the process ends abruptly.
    std::fflush(stdout);
}

// --- the scene --------------------------------------------------------------------------------

void BuildPracticeScene(const PracticeSettings& live) {
    // The long-lived game data first (made here only when the scene runs on its own); then,
    // before anything of the match, a replay puts back the random source and the save.
    EnsureGameData();
    // Use these settings from here on, not `live`: BeginMatch may hand back a replay's. FromMatch
    // also applies its limits to whatever comes back.
    const PracticeSettings settings =
        PracticeSettings::FromMatch(ReplaySession::BeginMatch("practice", live.ToMatch()));
    engine::InstallPhysics();

    GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    AnimatedBackgroundController::Ensure()->ShowBackground(settings.world);
    GameObject::Create("SpawnGrid")->AddComponent<SpawnGrid>();
    GameObject::Create("GameBounder")->AddComponent<GameBounder>();
    GameObject* effects = GameObject::Create("Effects");
    effects->AddComponent<ParticlesController>();
    effects->AddComponent<FloatingTextController>();
    GameObject::Create("Capture")->AddComponent<ScreenshotTheGame>();

    GameObject* input = GameObject::Create("AimInput");
    auto* drag = input->AddComponent<DragScreen>();
    auto* controller = input->AddComponent<PlayerController>();
    controller->dragger = drag;
    controller->sortingLayer = engine::SortingLayers::kUpper;

    GameObject* frame = GameObject::Create("PracticeGame");
    auto* game = frame->AddComponent<PracticeGame>();
    // Start spawns the fighters from the settings and the controller, so both must be in place
    // before it runs.
    game->settings = settings;
    game->controller = controller;
    PracticeHud* hud = PracticeHud::Create(*game);
    MatchPauseScreen* pause = MatchPauseScreen::Create(*game, "PRACTICE PAUSED");
    if (engine::Button* button = hud->PauseButton()) {
        // The button may outlive the pause screen, so the handler keeps a ref and ignores the
        // press once the screen is gone.
        engine::Ref<MatchPauseScreen> screen(pause);
        button->onClick.Add([screen] {
            if (MatchPauseScreen* s = screen.Get()) s->Pause();
        });
    }
    PracticeResult::Create(*game);
    ReplaySession::AttachGame(*game);
}

namespace {
// Holds the menu's choice until the next scene is built. As a static inside a function it is
// created on first use, whatever the order of start-up.
std::optional<PracticeSettings>& NextSettings() {
    static std::optional<PracticeSettings> next;
    return next;
}
}  // namespace

void SetNextPracticeSettings(const PracticeSettings& settings) { NextSettings() = settings; }

void BuildPracticeSceneFromOptions() {
    // The condition tests whether the optional holds settings, not the reference itself.
    if (std::optional<PracticeSettings>& next = NextSettings()) {
        // Copied first, because reset destroys the stored value. Clearing it before the build
        // means a later scene falls back to the command line.
        const PracticeSettings settings = *next;
        next.reset();
        BuildPracticeScene(settings);
        return;
    }
    PracticeSettings settings;
    if (const engine::App* app = engine::App::instance) {
        // Negative numbers become 0 here. No loadout is read from the command line, so this path
        // uses the equipped items.
        settings.aiLevel = std::max(0, app->Options().GetInt("ai-level", settings.aiLevel));
        settings.autoplay = app->Options().Has("autoplay");
        settings.world = app->Options().GetInt("world", settings.world);
        settings.roundSeconds = std::max(0, app->Options().GetInt("round", settings.roundSeconds));
    }
    BuildPracticeScene(settings);
}

}  // namespace fw
