/*
 * Runs what a match around one player's fighter needs: spawning it from the equipped items, waking
 * computer enemies, offering a respawn and playing the end sequence. StickmanDie sorts the deaths:
 * an enemy's goes to EnemyDied, the player's first starts the respawn offer and a later one calls
 * Endgame. Endgame starts WaitThenEnd, which settles the daily missions, slows time, shows the
 * result and passes on to Game::Endgame. IsGameWin, IsCallRespawn, waittoend and the screen's
 * countingSurvive steer that path, and OnDestroy restores the time settings if the scene goes
 * midway.
 */
#include "modes/solo_mode.h"

#include <algorithm>

#include "combat/particles_controller.h"
#include "combat/player_controller.h"
#include "combat/stickman_ai.h"
#include "data/audio_fx.h"
#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/tween_kinds.h"
#include "modes/match_ingame_ui.h"
#include "modes/match_services.h"

namespace fw {

// --- settings ------------------------------------------------------------------------------------

MatchSettings SoloSettings::ToMatch() const {
    // These names are stored with the replay and looked up again by FromMatch, so both functions
    // must change together; booleans travel as 1 and 0.
    return {{"autoplay", autoplay ? 1 : 0}, {"ai-level", aiLevel}, {"dev", devKeys ? 1 : 0}};
}

SoloSettings SoloSettings::FromMatch(const MatchSettings& match) {
    SoloSettings s;
    s.autoplay = SettingOf(match, "autoplay", 0) != 0;
    // Clamped while still 64 bits wide, so a large stored number cannot wrap in the cast: 5000
    // becomes 1000 and -3 becomes 0. Without an entry the default level is used.
    s.aiLevel = static_cast<int>(std::clamp<std::int64_t>(SettingOf(match, "ai-level", s.aiLevel), 0, 1000));
    s.devKeys = SettingOf(match, "dev", 0) != 0;
    return s;
}

using engine::GameObject;
using engine::Vec2;

namespace {

struct Owned {
    int id = 0;
    int level = 0;
};

// The equipped item of one kind, from the inventory; the starting item when the record is gone.
Owned Equipped(std::int32_t uniqueID, ItemType type, const char* what, const char* mode) {
    // A record of another kind under this id counts as missing too, since its itemID would name an
    // item of that other kind.
    if (auto item = InventorySystem::GetInventoryItemByID(uniqueID); item && item->type == type)
        return {item->itemID, item->level};
    engine::Log::Warning(std::string(mode) + ": the equipped " + what + " (unique id " + std::to_string(uniqueID) +
                         ") is not in the inventory; using the starting one");
    return {};
}

StickmanAI* AiOf(Stickman* s) { return s ? s->gameObject->GetComponent<StickmanAI>() : nullptr; }

}  // namespace

PlayerLoadout PlayerLoadout::Equipped(const char* mode) {
    // The fw:: is needed: inside this member the plain name would find PlayerLoadout::Equipped
    // itself instead of the helper above.
    const Owned outfit = fw::Equipped(PlayerData::UsingOutfitUniqueID(), ItemType::Outfit, "outfit", mode);
    const Owned bow = fw::Equipped(PlayerData::UsingBowUniqueID(), ItemType::Bow, "bow", mode);
    const Owned jewel = fw::Equipped(PlayerData::UsingJewelUniqueID(), ItemType::Jewel, "jewel", mode);
    return {outfit.id, outfit.level, bow.id, bow.level, jewel.id, jewel.level};
}

void SoloMode::SetShown(const engine::Ref<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}

void SoloMode::SetScreenShown(engine::Component* screen, bool shown) {
    if (screen) screen->gameObject->SetActive(shown);
}

int SoloMode::PlayerOutfit() const {
    const Stickman* p = Player();
    return p ? p->ID : 0;
}

float SoloMode::BonusGold() const {
    const Stickman* p = Player();
    return p ? p->GetBonusGoldAmount() : 1.0f;
}

// --- the player's fighter --------------------------------------------------------------------------

Vec2 SoloMode::PlayerSpawnPosition() const {
    const Vec2 half = GameUtils::GetScreenWorldSize();
    // With half at 56.9 by 32 the point is (40, 10); at 28.45 by 16 it is (20, 5), so it keeps its
    // relative place on the screen before GetSpawnPosition takes it.
    return GetSpawnPosition(true, {half.x * 40.0f / 56.9f, half.y * 10.0f / 32.0f});
}

Stickman* SoloMode::SpawnPlayerWith(const PlayerLoadout& loadout, Vec2 position, bool move) {
    Stickman* s = SpawnStickman({.name = "Player",
                                 .position = position,
                                 .side = Player_Side::Left,
                                 .team = 0,
                                 .playerlevel = PlayerData::PlayerLevel(),
                                 .outfitid = loadout.outfitid,
                                 .outfitlevel = loadout.outfitlevel,
                                 .bowid = loadout.bowid,
                                 .bowlevel = loadout.bowlevel,
                                 .jewelid = loadout.jewelid,
                                 .jewellevel = loadout.jewellevel,
                                 .move = move});
    // On failure player_ and the controller still refer to the previous fighter, and RespawnPlayer
    // relies on that to leave the old one in place.
    if (!s) return nullptr;
    player_ = s;
    if (PlayerController* pc = controller.Get()) pc->archer = s;
    WireDisplays(s);
    if (settings.autoplay) {
        StickmanAI* ai = AiOf(s);
        if (!ai) ai = s->gameObject->AddComponent<StickmanAI>();
        ai->archer = s;
        ai->SetLevel(settings.aiLevel);
        ai->SetEnabled(true);
    }
    return s;
}

void SoloMode::WireDisplays(Stickman* fighter) {
    // The listeners hold a Ref and look the screen up at each call, so a change reported after the
    // screen is gone does nothing.
    engine::Ref<MatchIngameUI> ui(IngameScreen());
    fighter->OnHealthChange.Add([ui](float a) {
        if (MatchIngameUI* u = ui.Get()) u->ShowPlayerHealth(a);
    });
    fighter->OnManaChange.Add([ui](float a) {
        if (MatchIngameUI* u = ui.Get()) u->ShowPlayerMana(a);
    });
    // The controller outlives the fighters: one listener serves every fighter it aims.
    if (PlayerController* pc = controller.Get(); pc && potionListener_ == 0) {
        potionListener_ = pc->OnUseMana.Add([ui] {
            if (MatchIngameUI* u = ui.Get()) u->ShowManaPotions();
        });
    }
}

void SoloMode::WakeEnemy(Stickman* s, bool boss, int aiLevel) {
    StickmanAI* ai = AiOf(s);
    // An AI already on the fighter is reused, so waking the same fighter again does not give it a
    // second one.
    if (!ai) ai = s->gameObject->AddComponent<StickmanAI>();
    ai->archer = s;
    ai->boss = boss;
    ai->SetEnabled(true);
    ai->SetLevel(aiLevel);
    ai->SetTarget(Player());
    if (ParticlesController* pc = ParticlesController::instance) {
        const std::unique_ptr<GameObject>& effect = boss ? pc->Boss_Appear : pc->Creep_Appear;
        if (effect) pc->PlayParticle(*effect, s->groundPos(), BodyLifetime);
    }
}

void SoloMode::RemoveFallen(const engine::Ref<Stickman>& s) {
    if (Stickman* dead = s.Get()) {
        // The fallen fighter leaves the list at once, together with expired entries, while its
        // body stays in the scene for BodyLifetime.
        std::erase_if(sticks, [dead](const engine::Ref<Stickman>& r) { return !r || r.Get() == dead; });
        engine::Destroy(dead->gameObject, BodyLifetime);
    }
}

// --- deaths and the respawn offer --------------------------------------------------------------------

void SoloMode::StickmanDie(Stickman* s, Stickman*, bool headshot) {
    if (!s) return;
    if (s != Player()) {
        EnemyDied(s, headshot);
        return;
    }
    if (IsGameWin) return;  // the match is already won
    if (IsCallRespawn) {
        IsGameWin = false;
        Endgame();
        return;
    }
    IsCallRespawn = true;
    StartRoutine(cRespawn());
}

engine::Routine SoloMode::cRespawn() {
    // Set before the wait: while it is true Endgame returns at once, so the match cannot be closed
    // under a pending offer.
    if (MatchIngameUI* ui = IngameScreen()) ui->countingSurvive = true;
    co_await engine::WaitSeconds(RespawnOfferDelay);
    if (MatchIngameUI* ui = IngameScreen()) ui->ShowRespawn();
}

void SoloMode::RespawnPlayer() {
    Stickman* old = Player();
    if (!old) return;
    const Vec2 position = old->transform->Position();
    // A bobbing fighter carries the position tween that SpawnStickman gave it.
    const auto* bob = old->gameObject->GetComponent<engine::TweenPosition>();
    const bool move = bob && bob->style == engine::TweenStyle::PingPong;
    Stickman* fresh = SpawnPlayerWith(PlayerLoadout::Equipped("Respawn"), position, move);
    if (!fresh) return;
    // The totals carry over because WaitThenEnd reads only the current fighter: 2 kills before the
    // fall and 1 after it settle as 3.
    fresh->kills = old->kills;
    fresh->headshots = old->headshots;
    fresh->arrows = old->arrows;
    fresh->time = old->time;
    fresh->streaks = old->streaks;
    fresh->skill_use = old->skill_use;
    fresh->skill_kill = old->skill_kill;
    fresh->damage_dealt = old->damage_dealt;
    std::erase_if(sticks, [old](const engine::Ref<Stickman>& r) { return !r || r.Get() == old; });
    // Destroyed without the BodyLifetime delay, as the new fighter was spawned at the same
    // position.
    engine::Destroy(old->gameObject);
    for (const engine::Ref<Stickman>& r : sticks) {
        Stickman* s = r.Get();
        // The new fighter is skipped so that it is not made its own target; under autoplay, Update
        // finds it an enemy.
        if (!s || s == fresh) continue;
        if (StickmanAI* ai = AiOf(s); ai && ai->Enabled()) ai->SetTarget(fresh);
    }
    if (ParticlesController* pc = ParticlesController::instance; pc && pc->Respawn)
        pc->PlayParticle(*pc->Respawn, fresh->groundPos(), 3.0f);
    if (EndsOnRespawn()) Endgame();
    MatchServices::LogEvent("reward_revive");
}

// --- the end ---------------------------------------------------------------------------------------

void SoloMode::Endgame() {
    const MatchIngameUI* ui = IngameScreen();
    // Calls during a pending offer or a running end sequence are dropped, not queued.
    if ((ui && ui->countingSurvive) || waittoend) return;
    // Settled once: the end sequence counts the day's missions and must not run again.
    if (GameState() == Gameplay_State::PostGame) return;
    StartRoutine(WaitThenEnd());
}

engine::Routine SoloMode::WaitThenEnd() {
    waittoend = true;
    // Without a player the personal totals are skipped, but the match still counts as played and,
    // if won, as a win.
    if (const Stickman* p = Player()) {
        DailyMissionProgress::Add(DailyMissionType::Kill, static_cast<float>(p->kills));
        DailyMissionProgress::Add(DailyMissionType::Headshot, static_cast<float>(p->headshots));
        DailyMissionProgress::Add(DailyMissionType::Shoot, static_cast<float>(p->arrows));
        DailyMissionProgress::Add(DailyMissionType::DealDamage, p->damage_dealt);
    }
    DailyMissionProgress::Add(PlayKind(), 1.0f);
    if (IsGameWin) DailyMissionProgress::Add(DailyMissionType::Win, 1.0f);
    // Both values change together and are put back together after the second wait; OnDestroy does
    // the same when the scene goes first.
    engine::Time::timeScale = SlowTimeScale;
    engine::Time::fixedDeltaTime = SlowFixedDeltaTime;
    co_await engine::WaitSeconds(EndFirstWait);

    if (MatchIngameUI* ui = IngameScreen()) ui->ShowMask();
    if (GameData* data = GameData::instance) data->PlayUISoundFx(IsGameWin ? AudioFx::MatchWin : AudioFx::MatchLose);
    SetShown(IsGameWin ? winEffect : loseEffect, true);
    co_await engine::WaitSeconds(EndResultWait);

    engine::Time::timeScale = 1.0f;
    engine::Time::fixedDeltaTime = NormalFixedDeltaTime;
    waittoend = false;
    SetShown(winEffect, false);
    SetShown(loseEffect, false);
    if (HidesBossFightAtEnd()) SetShown(bossFight, false);
    // The title has to be set before Game::Endgame: PostGame completes the recording, and a title
    // set later would miss the kept replay.
    ReplaySession::SetTitle(LevelTitle() + (IsGameWin ? " \xC2\xB7 won" : " \xC2\xB7 lost"));
    // Qualified to run the base version; a plain call would come back to SoloMode's own Endgame,
    // which starts this sequence.
    Game::Endgame();
    MatchServices::ShowEndOfMatchInterstitial();
}

// --- every frame ---------------------------------------------------------------------------------

void SoloMode::Update() {
    // The fall is nobody's kill: with the fighter named as its own attacker it would count a
    // kill and 100000 damage dealt for the player, in the settlement and the day's missions.
    if (settings.devKeys && engine::Input::GetKeyDown(SDL_SCANCODE_K))
        if (Stickman* p = Player()) p->TakeDamageFromOtherResources(SelfKillDamage, nullptr, 0);

    // The computer on the player's side takes the next enemy when its target falls.
    if (settings.autoplay)
        if (Stickman* p = Player()) {
            StickmanAI* ai = AiOf(p);
            const Stickman* target = ai ? ai->enemy.Get() : nullptr;
            // A living target is kept. Otherwise the first living fighter of another team in the
            // order of sticks is taken: with the player, a fallen enemy and a living enemy listed,
            // the third is chosen. When nobody qualifies the target is cleared and the search
            // repeats next frame.
            if (ai && (!target || !target->IsAlive())) {
                Stickman* next = nullptr;
                for (const engine::Ref<Stickman>& r : sticks)
                    if (Stickman* s = r.Get(); s && s != p && s->teamID != p->teamID && s->IsAlive()) {
                        next = s;
                        break;
                    }
                ai->SetTarget(next);
            }
        }
}

void SoloMode::OnDestroy() {
    // Leaving in the middle of the end sequence, or from the pause screen, must not leave the
    // next scene slowed down or stopped.
    engine::Time::timeScale = 1.0f;
    engine::Time::fixedDeltaTime = NormalFixedDeltaTime;
    // The controller may already be gone, and the id is still 0 when no potion listener was added;
    // in both cases there is nothing to unhook.
    if (PlayerController* pc = controller.Get(); pc && potionListener_ != 0) pc->OnUseMana.Remove(potionListener_);
    Game::OnDestroy();
}

}  // namespace fw
