/*
 * Runs the part of a match that the modes share: its state, pausing, fighters, moving bar and
 * holiday boxes. Awake fills whatever the scene left empty and must run before SpawnStickman,
 * which copies the guide line and health bar templates. Spawned fighters are appended to the list
 * that GetSpawnPosition reads to find taken places. State changes go through SetGameState, which
 * keeps the combat record and the listeners in step.
 */
#include "combat/game.h"

#include "combat/bow.h"
#include "combat/combat_record.h"
#include "combat/floating_hp_bar.h"
#include "combat/guide_line_drawer.h"
#include "combat/holiday_box.h"
#include "combat/moving_bar.h"
#include "combat/spawn_grid.h"
#include "combat/status_cues.h"
#include "combat/stickman_ai.h"
#include "combat/stickman_rig.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/tween_kinds.h"

namespace fw {

using engine::GameObject;
using engine::Random;
using engine::Vec2;

namespace {
// A draw of exactly 0 counts as positive.
float RandomSign() { return Random::Range(-1.0f, 1.0f) >= 0.0f ? 1.0f : -1.0f; }
}  // namespace

Game* Game::Current() {
    for (GameObject* obj : engine::World::Objects()) {
        // An object already marked for destruction is passed over, so a Game on its way out is not
        // returned.
        if (obj->Destroying()) continue;
        if (Game* g = obj->GetComponent<Game>()) return g;
    }
    return nullptr;
}

void Game::Awake() {
    if (!spwnGrid) {
        for (GameObject* obj : engine::World::Objects())
            if (auto* grid = obj->GetComponent<SpawnGrid>()) {
                spwnGrid = grid;
                break;
            }
    }
    if (!spwnGrid) spwnGrid = GameObject::Create("SpawnGrid")->AddComponent<SpawnGrid>();
    if (!lineDrawerPrefab) {
        lineDrawerPrefab = GameObject::CreateTemplate("GuideLine");
        auto* drawer = lineDrawerPrefab->AddComponent<GuideLineDrawer>();
        drawer->sortingLayer = engine::SortingLayers::kUpper;
    }
    if (!hpBar) {
        hpBar = GameObject::CreateTemplate("HPBar");
        auto* bar = hpBar->AddComponent<FloatingHPBar>();
        bar->sortingLayer = engine::SortingLayers::kDefault;
        bar->sortingOrder = 50;
    }
    if (!boxObject) boxObject = HolidayBox::MakeTemplate();
    if (!ThanhLenXuong) ThanhLenXuong = MovingBar::Create();
    if (!recorder) {
        CombatRecorder* r = gameObject->AddComponent<CombatRecorder>();
        // The recorder gets the address of the member list, not a copy, so it sees fighters added
        // or removed later. The list must therefore stay in place while the recorder uses it.
        r->fighters = &sticks;
        recorder = r;
    }
}

std::shared_ptr<CombatRecord> Game::Record() const {
    const CombatRecorder* r = recorder.Get();
    // The caller shares ownership, so a record it holds outlives the recorder.
    return r ? r->record : nullptr;
}

void Game::OnDestroy() {
    // The bar is a scene object of its own; it goes with the frame that made it.
    if (ThanhLenXuong) engine::Destroy(ThanhLenXuong->gameObject);
}

void Game::SetGameState(Gameplay_State value) {
    // Setting the current state again raises no event. Otherwise the state and the record are
    // updated before the listeners run, so a listener that asks for GameState already gets the new
    // value.
    if (value == _gState) return;
    _gState = value;
    if (CombatRecorder* r = recorder.Get())
        r->SetOpen(value == Gameplay_State::Ingame || value == Gameplay_State::Pause);
    OnGameStateChange.Invoke(value);
}

void Game::PrepareGame() {
    SetGameState(Gameplay_State::Pregame);
    if (shopHooks.showCurrency) shopHooks.showCurrency(true);
}

void Game::StartGame() {
    SetGameState(Gameplay_State::Ingame);
    if (shopHooks.showCurrency) shopHooks.showCurrency(false);
    HollidayBoxCount = 0;
}

void Game::PauseGame() {
    // A pause in the slow-motion end must come back to slow motion, not to full speed for the
    // rest of the sequence. Pausing again while paused would otherwise keep the stopped clock.
    if (GameState() != Gameplay_State::Pause)
        pausedTimeScale_ = engine::Time::timeScale > 0.0f ? engine::Time::timeScale : 1.0f;
    // The clock stops only after its scale was saved: a match at 0.3 stores 0.3, stops at 0 and
    // resumes at 0.3. A clock already at 0 before the pause is stored as 1, so resuming gets it
    // moving.
    engine::Time::timeScale = 0.0f;
    SetGameState(Gameplay_State::Pause);
}

void Game::ResumeGame() {
    engine::Time::timeScale = pausedTimeScale_;
    // Back to the default, so a resume with no pause before it runs the clock at 1.
    pausedTimeScale_ = 1.0f;
    SetGameState(Gameplay_State::Ingame);
}

void Game::Endgame() {
    if (shopHooks.showCurrency) shopHooks.showCurrency(true);
    if (shopHooks.openRateGame) shopHooks.openRateGame();
    SetGameState(Gameplay_State::PostGame);
}

void Game::StickmanDie(Stickman*, Stickman*, bool) {}

// Checks the game data and all three catalogue items before building anything, so an unknown id
// leaves no half-made fighter in the scene. The fighter joins the list only at the very end, fully
// equipped and wired.
Stickman* Game::SpawnStickman(const StickmanSpawnDef& def) {
    const std::string& name = def.name;
    GameData* data = GameData::instance;
    if (!data) {
        engine::Log::Error("SpawnStickman " + name + ": there is no game data");
        return nullptr;
    }
    const OutfitItem* outfitDef = data->GetStickmanPrefab(def.outfitid, def.side == Player_Side::Left);
    const BowItem* bowDef = data->GetBowPrefab(def.bowid);
    const Jewel* jewelDef = data->GetJewelPrefab(def.jewelid);
    if (!outfitDef || !bowDef || !jewelDef) {
        engine::Log::Error("SpawnStickman " + name + ": no catalogue item for outfit " + std::to_string(def.outfitid) +
                           ", bow " + std::to_string(def.bowid) + " or jewel " + std::to_string(def.jewelid));
        return nullptr;
    }

    // 1. The fighter from a copy of its outfit at its level, in its side's look.
    OutfitItem outfit = *outfitDef;
    // The level goes on the local copy; writing it through outfitDef would change the catalogue
    // item for every later fighter. The bow and jewel below follow the same rule.
    outfit.Level = def.outfitlevel;
    Stickman* stick = StickmanFactory::BuildStickman(outfit, def.position);
    if (!stick) {
        engine::Log::Error("SpawnStickman " + name + ": the fighter could not be built");
        return nullptr;
    }

    // 2. Copies of the bow and the jewel definitions with their levels.
    BowItem bowItem = *bowDef;
    bowItem.Level = def.bowlevel;
    Jewel jewel = *jewelDef;
    jewel.Level = def.jewellevel;

    // 3. Team, level, name, facing, equipment: the held bow is built as a child of the fighter
    // and builds its parts from its item data when it wakes.
    stick->teamID = def.team;
    stick->PlayerLevel = def.playerlevel;
    stick->gameObject->name = name;
    stick->SetSide(def.side);
    Bow* bow = stick->EquipPlayer(bowItem, jewel);
    if (CombatRecorder* r = recorder.Get()) {
        stick->combatRecord = r->record;
        // The fighter enters the record only after its team, level, name, side and equipment are
        // set. The returned index is kept on the fighter beside the record it belongs to.
        stick->combatIndex = r->record->AddFighter(*stick);
    }

    // 4. One guide line per arrow of a volley.
    bow->drawer.clear();
    for (int i = 0; i < bow->numArrow; ++i) {
        GameObject* line = engine::Instantiate(*lineDrawerPrefab, stick->transform);
        bow->drawer.push_back(line->GetComponent<GuideLineDrawer>());
    }

    // Every fighter carries its computer archer, switched off until a mode wants it.
    auto* ai = stick->gameObject->GetComponent<StickmanAI>();
    if (!ai) {
        ai = stick->gameObject->AddComponent<StickmanAI>();
        ai->SetEnabled(false);
    }
    // Set for an archer that was already on the fighter as well as for a new one.
    ai->archer = stick;

    // 5. The mode hears every death.
    engine::Ref<Game> self(this);
    stick->OnDie.Add([self](Stickman* s, Stickman* k, bool headshot) {
        if (Game* g = self.Get()) g->StickmanDie(s, k, headshot);
    });

    // 6. The floating health bar under the platform.
    if (GameObject* ground = stick->GroundTF()) {
        GameObject* barObj = engine::Instantiate(*hpBar, &ground->transform);
        barObj->transform.SetLocalScale({HpBarScale, HpBarScale});
        barObj->transform.SetLocalPosition(HpBarPosition);
        if (auto* bar = barObj->GetComponent<FloatingHPBar>()) {
            // The same guard for the bar, which can be destroyed before the fighter whose health
            // it shows.
            engine::Ref<FloatingHPBar> barRef(bar);
            stick->OnHealthChange.Add([barRef](float ratio) {
                if (FloatingHPBar* b = barRef.Get()) b->ShowHP(ratio);
            });
        }
        // The colour-blind cues ride on the bar: effect icons over it, the player's marker.
        auto* cues = barObj->AddComponent<StatusCueView>();
        cues->fighter = stick;
        cues->sortingLayer = engine::SortingLayers::kUpper;
        cues->sortingOrder = 100;
    }

    // 7. Bobbing up and down through the middle of the screen.
    if (def.move) {
        const float best = spwnGrid ? spwnGrid->bestY : 0.0f;
        // The sign picks whether the bob starts above or below the middle. With bestY = 10, k =
        // 0.6 and a positive sign it runs from y = 6 to y = -6, at the fighter's own x.
        const float s = RandomSign();
        const float k = Random::Range(0.55f, 0.75f);
        auto* bob = stick->gameObject->AddComponent<engine::TweenPosition>();
        bob->style = engine::TweenStyle::PingPong;
        bob->ignoreTimeScale = false;
        const float x = stick->transform->Position().x;
        bob->from = {x, s * k * best};
        bob->to = {x, -s * k * best};
        bob->duration = Random::Range(1.8f, 2.4f);
        bob->Restart();
    }

    // 8. Listed in spawn order.
    sticks.push_back(stick);
    return stick;
}

Vec2 Game::GetSpawnPosition(bool left, Vec2 boxed) const {
    std::vector<Vec2> existing;
    for (const engine::Ref<Stickman>& s : sticks) {
        const Stickman* st = s.Get();
        if (!st) continue;
        const Vec2 p = st->transform->Position();
        // A fighter at exactly x = 0 counts for neither side.
        if (left ? p.x < 0.0f : p.x > 0.0f) existing.push_back(p);
    }
    // Without a grid there is one fixed place per side, whatever stands there already.
    if (!spwnGrid) return {left ? -40.0f : 40.0f, 0.0f};
    return spwnGrid->GetNextSpawnPoint(existing, left, boxed);
}

void Game::SetupLenXuong(bool flag) {
    MovingBar* bar = ThanhLenXuong.Get();
    if (!bar) return;
    bar->gameObject->SetActive(flag);
    // Switching off needs no new path; the ends, duration and restart below are drawn afresh each
    // time the bar is switched on.
    if (!flag) return;
    const float best = spwnGrid ? spwnGrid->bestY : 0.0f;
    const float s = RandomSign();
    const float k = Random::Range(0.7f, 0.9f);
    if (engine::TweenPosition* tween = bar->positionTween) {
        // With bestY = 10, k = 0.8 and a negative sign the bar slides from y = -8 to y = 8, always
        // at x = 0.
        tween->from = {0.0f, s * k * best};
        tween->to = {0.0f, -s * k * best};
        tween->duration = Random::Range(1.8f, 2.4f);
        tween->Restart();
    }
    // About half of the calls start the rocking as well.
    if (Random::Range(-1.0f, 1.0f) >= 0.0f) {
        if (engine::TweenRotation* rock = bar->rotationTween) {
            rock->duration = Random::Range(1.0f, 1.5f);
            rock->Restart();
        }
    }
}

void Game::IncreaseHollidayCount(Vec2 position) {
    // All conditions are tested before the count goes up, so a refused call uses up none of the
    // match's boxes. StartGame sets the count back to 0.
    if (PlayerData::IsHollidayActive() == 0 || HollidayBoxCount >= MaxHolidayBoxes || !boxObject) return;
    ++HollidayBoxCount;
    GameObject* box = engine::Instantiate(*boxObject);
    box->transform.SetPosition(position);
    box->transform.SetRotation(0.0f);
    const int n = Random::Range(10, 20);
    // Added to the upward push: n = 12 with -4 sideways gives the impulse (-4, 12).
    const float sideways = Random::Range(-15.0f, 15.0f);
    if (auto* body = box->GetComponent<engine::Rigidbody2D>())
        body->AddImpulse(Vec2{0.0f, static_cast<float>(n)} + Vec2{sideways, 0.0f});
    engine::Destroy(box, 3.0f);
}

}  // namespace fw
