#include "modes/campaign_mode.h"

#include <algorithm>

#include "combat/particles_controller.h"
#include "combat/player_controller.h"
#include "combat/stickman_ai.h"
#include "data/audio_fx.h"
#include "data/daily_mission_progress.h"
#include "data/game_data.h"
#include "data/game_utils.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/tween_kinds.h"
#include "modes/animated_background_controller.h"
#include "modes/campaign_ingame_ui.h"
#include "modes/campaign_postgame_ui.h"
#include "modes/campaign_screens.h"
#include "modes/campaign_services.h"

namespace fw {

using engine::GameObject;
using engine::Random;
using engine::Vec2;

namespace {

struct Owned {
    int id = 0;
    int level = 0;
};

// The equipped item of one kind, from the inventory; the starting item when the record is gone.
Owned Equipped(std::int32_t uniqueID, ItemType type, const char* what) {
    if (auto item = InventorySystem::GetInventoryItemByID(uniqueID); item && item->type == type)
        return {item->itemID, item->level};
    engine::Log::Warning(std::string("Campaign: the equipped ") + what + " (unique id " + std::to_string(uniqueID) +
                         ") is not in the inventory; using the starting one");
    return {};
}

void SetShown(const engine::Ref<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}

StickmanAI* AiOf(Stickman* s) { return s ? s->gameObject->GetComponent<StickmanAI>() : nullptr; }

}  // namespace

// --- settings -------------------------------------------------------------------------------------

MatchSettings CampaignSettings::ToMatch() const {
    return {{"autoplay", autoplay ? 1 : 0}, {"ai-level", aiLevel}, {"dev", devKeys ? 1 : 0}};
}

CampaignSettings CampaignSettings::FromMatch(const MatchSettings& match) {
    CampaignSettings s;
    s.autoplay = SettingOf(match, "autoplay", 0) != 0;
    s.aiLevel = static_cast<int>(std::clamp<std::int64_t>(SettingOf(match, "ai-level", s.aiLevel), 0, 1000));
    s.devKeys = SettingOf(match, "dev", 0) != 0;
    return s;
}

// --- chances and properties ------------------------------------------------------------------------

float CampaignMode::MoveChance(int campaign) {
    if (campaign < 10) return 0.0f;
    if (campaign < 110) return 5.0f;
    if (campaign < 210) return 10.0f;
    return 15.0f;
}

float CampaignMode::BarChance(int campaign) {
    if (campaign < 5) return 0.0f;
    if (campaign < 15) return 5.0f;
    if (campaign < 110) return 10.0f;
    return 15.0f;
}

bool CampaignMode::canMovePlayer() const { return Random::Range(0.0f, 100.0f) < MoveChance(campaign_); }
bool CampaignMode::canHaveThanhLenXuong() const { return Random::Range(0.0f, 100.0f) < BarChance(campaign_); }

Stickman* CampaignMode::Player() const { return player_.Get(); }

int CampaignMode::PlayerOutfit() const {
    const Stickman* p = Player();
    return p ? p->ID : 0;
}

float CampaignMode::BonusGold() const {
    const Stickman* p = Player();
    return p ? p->GetBonusGoldAmount() : 1.0f;
}

std::int32_t CampaignMode::KillTarget() const {
    return playingLevel.missionList.empty() ? 0 : playingLevel.missionList.front().mAmount;
}

// --- set-up --------------------------------------------------------------------------------------

void CampaignMode::Start() {
    engine::Ref<CampaignMode> self(this);
    stateListener_ = OnGameStateChange.Add([self](Gameplay_State s) {
        if (CampaignMode* m = self.Get()) m->OnStateChanged(s);
    });
    PrepareGame();
}

void CampaignMode::PrepareGame() {
    campaign_ = PlayerData::LastPlayedCampaign();
    const GameData* data = GameData::instance;
    const Level* level = data ? data->GetLevel(campaign_) : nullptr;
    if (!level) {
        engine::Log::Error("Campaign: level " + std::to_string(campaign_) +
                           " is not in the level map; back to the menu");
        if (GameData* d = GameData::instance) d->LoadMenu();
        return;
    }
    playingLevel = *level;
    levelKnown_ = true;
    if (const World* world = data->GetWorld(GameUtils::GetWordID(campaign_)))
        AnimatedBackgroundController::Ensure()->ShowBackground(world->id);
    Game::PrepareGame();
}

void CampaignMode::OnStateChanged(Gameplay_State state) {
    CampaignPregameUI* pre = pregame.Get();
    CampaignIngameUI* in = ingame.Get();
    CampaignPostGameUI* post = postgame.Get();
    CampaignPauseUI* pause = pausegame.Get();
    auto hide = [](engine::Component* c) {
        if (c) c->gameObject->SetActive(false);
    };
    switch (state) {
        case Gameplay_State::Pregame:
            if (pre) pre->Open();
            hide(in);
            hide(post);
            hide(pause);
            break;
        case Gameplay_State::Ingame:
            hide(pre);
            if (in) in->Open();
            hide(post);
            hide(pause);
            break;
        case Gameplay_State::Pause:
            if (pause) pause->gameObject->SetActive(true);
            break;
        case Gameplay_State::PostGame:
            hide(pre);
            hide(in);
            // A replayed level ends on the replay's own panel: it is settled and paid once, when played.
            if (post && !ReplaySession::Replaying()) post->Open();
            hide(pause);
            break;
        case Gameplay_State::None: break;
    }
}

// --- the match -----------------------------------------------------------------------------------

void CampaignMode::StartGame() {
    if (!levelKnown_) return;
    waittoend = false;
    enemyCount = 0;
    SpawnPlayer();
    for (int i = 0; i < playingLevel.startEnemies; ++i) SpawnRegularEnemy();
    IsGameWin = false;
    bossSpawned = false;
    SetupLenXuong(canHaveThanhLenXuong());
    Game::StartGame();
    CampaignServices::LogEvent("play_campaign");
}

Stickman* CampaignMode::SpawnPlayer() {
    const Vec2 half = GameUtils::GetScreenWorldSize();
    const Vec2 box{half.x * 40.0f / 56.9f, half.y * 10.0f / 32.0f};
    return SpawnPlayerAt(GetSpawnPosition(true, box), canMovePlayer());
}

Stickman* CampaignMode::SpawnPlayerAt(Vec2 position, bool move) {
    const Owned outfit = Equipped(PlayerData::UsingOutfitUniqueID(), ItemType::Outfit, "outfit");
    const Owned bow = Equipped(PlayerData::UsingBowUniqueID(), ItemType::Bow, "bow");
    const Owned jewel = Equipped(PlayerData::UsingJewelUniqueID(), ItemType::Jewel, "jewel");
    Stickman* s = SpawnStickman({.name = "Player",
                                 .position = position,
                                 .side = Player_Side::Left,
                                 .team = 0,
                                 .playerlevel = PlayerData::PlayerLevel(),
                                 .outfitid = outfit.id,
                                 .outfitlevel = outfit.level,
                                 .bowid = bow.id,
                                 .bowlevel = bow.level,
                                 .jewelid = jewel.id,
                                 .jewellevel = jewel.level,
                                 .move = move});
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

void CampaignMode::WireDisplays(Stickman* fighter) {
    engine::Ref<CampaignIngameUI> ui = ingame;
    fighter->OnHealthChange.Add([ui](float a) {
        if (CampaignIngameUI* u = ui.Get()) u->ShowPlayerHealth(a);
    });
    fighter->OnManaChange.Add([ui](float a) {
        if (CampaignIngameUI* u = ui.Get()) u->ShowPlayerMana(a);
    });
    // The controller outlives the fighters: one listener serves every fighter it aims.
    if (PlayerController* pc = controller.Get(); pc && potionListener_ == 0) {
        potionListener_ = pc->OnUseMana.Add([ui] {
            if (CampaignIngameUI* u = ui.Get()) u->ShowManaPotions();
        });
    }
}

void CampaignMode::SpawnRegularEnemy() {
    const int world = GameUtils::GetWordID(campaign_);
    const int level = world == 0 ? 0 : Random::Range(playingLevel.minDifficulty, playingLevel.maxDifficulty);
    SpawnEnemy(false, level, 0, level, 0, level, 0, level);
}

void CampaignMode::SpawnBoss() {
    bossSpawned = true;
    const int m = playingLevel.maxDifficulty;
    SpawnEnemy(true, m, playingLevel.bossOutfit, m, playingLevel.bossBow, m, playingLevel.bossJewel, m);
}

Stickman* CampaignMode::SpawnEnemy(bool boss, int sticklevel, int outfitid, int outfitlevel, int bowid, int bowlevel,
                                   int jewelid, int jewellevel) {
    const Vec2 position = GetSpawnPosition(false, {0.0f, 0.0f});
    Stickman* s = SpawnStickman({.name = "Enemy" + std::to_string(enemyCount),
                                 .position = position,
                                 .side = Player_Side::Right,
                                 .team = 1,
                                 .playerlevel = sticklevel,
                                 .outfitid = outfitid,
                                 .outfitlevel = outfitlevel,
                                 .bowid = bowid,
                                 .bowlevel = bowlevel,
                                 .jewelid = jewelid,
                                 .jewellevel = jewellevel,
                                 .move = canMovePlayer()});
    ++enemyCount;
    if (!s) return nullptr;
    s->PlayShowAudio();
    StickmanAI* ai = AiOf(s);
    if (!ai) ai = s->gameObject->AddComponent<StickmanAI>();
    ai->archer = s;
    ai->boss = boss;
    ai->SetEnabled(true);
    ai->SetLevel(Random::Range(playingLevel.minDifficulty, playingLevel.maxDifficulty + 1));
    ai->SetTarget(Player());
    if (ParticlesController* pc = ParticlesController::instance) {
        const std::unique_ptr<GameObject>& effect = boss ? pc->Boss_Appear : pc->Creep_Appear;
        if (effect) pc->PlayParticle(*effect, s->groundPos(), 5.0f);
    }
    return s;
}

void CampaignMode::StickmanDie(Stickman* s, Stickman*, bool headshot) {
    if (!s) return;
    Stickman* p = Player();
    if (s != p) {
        if (headshot && s->spine) IncreaseHollidayCount(s->spine->transform.Position());
        StartRoutine(CSpawnEnemy(s));
        const std::int32_t target = KillTarget();
        if (CampaignIngameUI* ui = ingame.Get(); ui && p && target > 0)
            ui->ShowGameProgress(static_cast<float>(p->kills) / static_cast<float>(target));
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

engine::Routine CampaignMode::CSpawnEnemy(engine::Ref<Stickman> s) {
    const std::int32_t target = KillTarget();
    if (enemyCount < target) {
        if (enemyCount == target - 1 && playingLevel.hasBoss) {
            SetShown(bossFight, true);
            co_await engine::WaitSeconds(BossDelay);
            SpawnBoss();
        } else {
            co_await engine::WaitSeconds(NextEnemyDelay);
            SpawnRegularEnemy();
        }
    } else {
        const Stickman* p = Player();
        if (p && p->kills >= target) {
            IsGameWin = true;
            const CampaignIngameUI* ui = ingame.Get();
            if (!ui || !ui->countingSurvive) Endgame();
        }
    }
    if (Stickman* dead = s.Get()) {
        std::erase_if(sticks, [dead](const engine::Ref<Stickman>& r) { return !r || r.Get() == dead; });
        engine::Destroy(dead->gameObject, BodyLifetime);
    }
}

engine::Routine CampaignMode::cRespawn() {
    if (CampaignIngameUI* ui = ingame.Get()) ui->countingSurvive = true;
    co_await engine::WaitSeconds(RespawnOfferDelay);
    if (CampaignIngameUI* ui = ingame.Get()) ui->ShowRespawn();
}

void CampaignMode::RespawnPlayer() {
    Stickman* old = Player();
    if (!old) return;
    const Vec2 position = old->transform->Position();
    // A bobbing fighter carries the position tween that SpawnStickman gave it.
    const auto* bob = old->gameObject->GetComponent<engine::TweenPosition>();
    const bool move = bob && bob->style == engine::TweenStyle::PingPong;
    Stickman* fresh = SpawnPlayerAt(position, move);
    if (!fresh) return;
    fresh->kills = old->kills;
    fresh->headshots = old->headshots;
    fresh->arrows = old->arrows;
    fresh->time = old->time;
    fresh->streaks = old->streaks;
    fresh->skill_use = old->skill_use;
    fresh->skill_kill = old->skill_kill;
    fresh->damage_dealt = old->damage_dealt;
    std::erase_if(sticks, [old](const engine::Ref<Stickman>& r) { return !r || r.Get() == old; });
    engine::Destroy(old->gameObject);
    for (const engine::Ref<Stickman>& r : sticks) {
        Stickman* s = r.Get();
        if (!s || s == fresh) continue;
        if (StickmanAI* ai = AiOf(s); ai && ai->Enabled()) ai->SetTarget(fresh);
    }
    if (ParticlesController* pc = ParticlesController::instance; pc && pc->Respawn)
        pc->PlayParticle(*pc->Respawn, fresh->groundPos(), 3.0f);
    if (IsGameWin) Endgame();
    CampaignServices::LogEvent("reward_revive");
}

void CampaignMode::Endgame() {
    const CampaignIngameUI* ui = ingame.Get();
    if ((ui && ui->countingSurvive) || waittoend) return;
    // Settled once: the end sequence counts the day's missions and must not run again.
    if (GameState() == Gameplay_State::PostGame) return;
    StartRoutine(WaitThenEnd());
}

engine::Routine CampaignMode::WaitThenEnd() {
    waittoend = true;
    if (const Stickman* p = Player()) {
        DailyMissionProgress::Add(DailyMissionType::Kill, static_cast<float>(p->kills));
        DailyMissionProgress::Add(DailyMissionType::Headshot, static_cast<float>(p->headshots));
        DailyMissionProgress::Add(DailyMissionType::Shoot, static_cast<float>(p->arrows));
        DailyMissionProgress::Add(DailyMissionType::DealDamage, p->damage_dealt);
    }
    DailyMissionProgress::Add(DailyMissionType::PlayCampaign, 1.0f);
    if (IsGameWin) DailyMissionProgress::Add(DailyMissionType::Win, 1.0f);
    engine::Time::timeScale = SlowTimeScale;
    engine::Time::fixedDeltaTime = SlowFixedDeltaTime;
    co_await engine::WaitSeconds(EndFirstWait);

    if (CampaignIngameUI* ui = ingame.Get()) ui->ShowMask();
    if (GameData* data = GameData::instance) data->PlayUISoundFx(IsGameWin ? AudioFx::MatchWin : AudioFx::MatchLose);
    SetShown(IsGameWin ? winEffect : loseEffect, true);
    co_await engine::WaitSeconds(EndResultWait);

    engine::Time::timeScale = 1.0f;
    engine::Time::fixedDeltaTime = NormalFixedDeltaTime;
    waittoend = false;
    ReplaySession::SetTitle("Level " + std::to_string(GameUtils::GetWordID(campaign_) + 1) + "-" +
                            std::to_string(GameUtils::GetLevelID(campaign_) + 1) + (IsGameWin ? " won" : " lost"));
    SetShown(winEffect, false);
    SetShown(loseEffect, false);
    SetShown(bossFight, false);
    Game::Endgame();
    CampaignServices::ShowEndOfMatchInterstitial();
}

// --- every frame ---------------------------------------------------------------------------------

void CampaignMode::Update() {
    // The fall is nobody's kill: with the fighter named as its own attacker it would count a
    // kill and 100000 damage dealt for the player, in the settlement and the day's missions.
    if (settings.devKeys && engine::Input::GetKeyDown(SDL_SCANCODE_K))
        if (Stickman* p = Player()) p->TakeDamageFromOtherResources(SelfKillDamage, nullptr, 0);

    // The computer on the player's side takes the next enemy when its target falls.
    if (settings.autoplay)
        if (Stickman* p = Player()) {
            StickmanAI* ai = AiOf(p);
            const Stickman* target = ai ? ai->enemy.Get() : nullptr;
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

void CampaignMode::OnDestroy() {
    // Leaving in the middle of the end sequence, or from the pause screen, must not leave the
    // next scene slowed down or stopped.
    engine::Time::timeScale = 1.0f;
    engine::Time::fixedDeltaTime = NormalFixedDeltaTime;
    if (PlayerController* pc = controller.Get(); pc && potionListener_ != 0) pc->OnUseMana.Remove(potionListener_);
    OnGameStateChange.Remove(stateListener_);
    Game::OnDestroy();
}

}  // namespace fw
