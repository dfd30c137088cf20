#include "modes/replay_recorder.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "combat/combat_record.h"
#include "combat/game.h"
#include "data/inventory_system.h"
#include "data/player_data.h"
#include "engine/app/app.h"
#include "engine/core/application_events.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/gamepads.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "modes/replay_digest.h"
#include "modes/replay_library.h"
#include "modes/replay_prefs_log.h"

namespace fw {

namespace {

engine::Ref<ReplayRecorder>& Current() {
    static engine::Ref<ReplayRecorder> current;
    return current;
}

// One physics step of the default length: the unit of a recorded frame's time.
constexpr double kStep = engine::Time::kDefaultFixedDeltaTime;
constexpr int kMostStepsPerFrame = 6;

// The saved values a fight reads, whatever the mode: its items, potions and coins for the
// potion button, the holiday, the level being played, the settings.
constexpr std::string_view kProfileKeys[] = {
    PlayerData::Key::Coin,
    PlayerData::Key::Diamond,
    PlayerData::Key::ManaPotion,
    PlayerData::Key::PlayerLevel,
    PlayerData::Key::UsingBowUniqueID,
    PlayerData::Key::UsingOutfitUniqueID,
    PlayerData::Key::UsingJewelUniqueID,
    PlayerData::Key::UnlockedCampaign,
    PlayerData::Key::LevelSurvival,
    PlayerData::Key::LastPlayedCampaign,
    PlayerData::Key::Energy,
    PlayerData::Key::MaxEnergy,
    PlayerData::Key::LastTimeChangeEnergy,
    PlayerData::Key::Sound,
    PlayerData::Key::Music,
    PlayerData::Key::Blood,
    PlayerData::Key::WinCount,
    PlayerData::Key::IsXmasActive,
    PlayerData::Key::IsHollidayActive,
    PlayerData::Key::PlayCount,
};

// True when a game controller did something this frame: a button, a trigger, or a stick off
// its rest. Replays follow the mouse, touches and keys only.
bool ControllerUsed() {
    using engine::Gamepads;
    constexpr float kStickRest = 0.3f;
    for (int slot = 0; slot < Gamepads::kMaxPads; ++slot) {
        if (!Gamepads::Connected(slot)) continue;
        for (int b = 0; b < static_cast<int>(engine::GamepadButton::Count); ++b) {
            const auto button = static_cast<engine::GamepadButton>(b);
            if (Gamepads::ButtonDown(slot, button) || Gamepads::ButtonUp(slot, button)) return true;
        }
        if (Gamepads::TriggerDown(slot, engine::GamepadAxis::LeftTrigger) ||
            Gamepads::TriggerDown(slot, engine::GamepadAxis::RightTrigger))
            return true;
        if (Gamepads::LeftStick(slot).Length() > kStickRest || Gamepads::RightStick(slot).Length() > kStickRest)
            return true;
    }
    return false;
}

ReplayInput::Kind KindOf(engine::PointerPhase phase) {
    switch (phase) {
        case engine::PointerPhase::Down:
            return ReplayInput::Kind::PointerDown;
        case engine::PointerPhase::Move:
            return ReplayInput::Kind::PointerMove;
        case engine::PointerPhase::Up:
            break;
    }
    return ReplayInput::Kind::PointerUp;
}

}  // namespace

void ReplayRecorder::Begin(const std::string& scene, const MatchSettings& settings) {
    data = {};
    data.gameVersion = FW_VERSION;
    data.scene = scene;
    data.settings = settings;
    for (std::string_view key : kProfileKeys)
        data.profile.push_back(ReadProfileValue(engine::Prefs::Store(), std::string(key)));
    // Whatever else the match reads from the save is noted as it reads it.
    auto log = std::make_unique<ReplayPrefsLog>(engine::Prefs::Exchange(nullptr));
    log_ = log.get();
    engine::Prefs::Use(std::move(log));
    for (std::int32_t id :
         {PlayerData::UsingOutfitUniqueID(), PlayerData::UsingBowUniqueID(), PlayerData::UsingJewelUniqueID()})
        if (auto item = InventorySystem::GetInventoryItemByID(id)) data.loadout.push_back(*item);
    data.seed = engine::Random::Seed();
    data.randomState = engine::Random::SaveState();
    const engine::Vec2 view = engine::App::OutputSize();
    data.viewWidth = view.x;
    data.viewHeight = view.y;
    data.timeScale = engine::Time::timeScale;
    data.fixedDeltaTime = engine::Time::fixedDeltaTime;
    if (const engine::App* app = engine::App::instance) data.stepAccumulator = app->StepAccumulator();
    data.clockTime = engine::Time::time;
    data.clockRealTime = engine::Time::unscaledTime;
    data.clockFrames = engine::Time::frameCount;
    data.clockSteps = engine::Time::physicsStepCount;
    data.frameSteps.reserve(60 * 120);
    data.inputs.reserve(1024);
    frameClock_.reserve(60 * 120);
    carry_ = 0.0;
    lastView_ = view;
    engine::Ref<ReplayRecorder> self(this);
    // The window going away pauses a match: it is part of what happened to it.
    focusListener_ = engine::ApplicationEvents::OnApplicationPause.Add([self](bool away) {
        if (ReplayRecorder* r = self.Get(); r && r->active_) r->windowChanges_.push_back(away);
    });
    active_ = true;
    Current() = this;
    engine::FrameHooks::frameTime = &ReplayRecorder::FrameTimeHook;
}

void ReplayRecorder::Attach(Game& game) {
    game_ = &game;
    engine::Ref<ReplayRecorder> self(this);
    stateListener_ = game.OnGameStateChange.Add([self](Gameplay_State state) {
        if (ReplayRecorder* r = self.Get(); r && state == Gameplay_State::PostGame) r->Finish();
    });
}

float ReplayRecorder::FrameTimeHook(float dt) {
    ReplayRecorder* r = Current().Get();
    return r && r->active_ ? r->OnFrame(dt) : dt;
}

float ReplayRecorder::OnFrame(float dt) {
    if (data.frameSteps.size() >= MaxReplayFrames) {
        engine::Log::Warning("Replay: the match ran past " + std::to_string(MaxReplayFrames) +
                             " frames; it is not recorded any further and will not be kept");
        Stop();
        return dt;
    }
    // Whole steps of the time so far; a hitch is cut as the frame loop cuts it.
    carry_ = std::min(carry_ + static_cast<double>(dt), kStep * kMostStepsPerFrame);
    const int steps = std::clamp(static_cast<int>(std::floor(carry_ / kStep + 1e-6)), 0, kMostStepsPerFrame);
    carry_ = std::max(0.0, carry_ - steps * kStep);

    const auto frame = static_cast<std::int32_t>(data.frameSteps.size());
    data.frameSteps.push_back(static_cast<std::uint8_t>(steps));
    stepsAtFrameStart_ = engine::Time::physicsStepCount;
    const Game* game = game_.Get();
    const auto record = game ? game->Record() : nullptr;
    frameClock_.push_back(record ? record->Time() : 0.0f);
    // What happened to the window since the last frame, before the frame's input.
    for (bool away : windowChanges_)
        data.inputs.push_back({frame, ReplayInput::Kind::WindowAway, away ? 1 : 0, 0.0f, 0.0f});
    windowChanges_.clear();
    if (const engine::Vec2 now = engine::App::OutputSize(); now != lastView_) {
        data.inputs.push_back({frame, ReplayInput::Kind::ViewSize, 0, now.x, now.y});
        lastView_ = now;
    }
    if (!controllerUsed_ && ControllerUsed()) controllerUsed_ = true;
    if (outsideWaiting_ == 0) {
        for (const engine::PointerEvent& e : engine::Input::PointerEvents()) {
            // A pointer's moves in a row within one frame leave the match as the last of them
            // would (the aim takes its newest point): only the last is kept.
            if (ReplayInput* prev = data.inputs.empty() ? nullptr : &data.inputs.back();
                prev && e.phase == engine::PointerPhase::Move && prev->frame == frame &&
                prev->kind == ReplayInput::Kind::PointerMove && prev->id == e.id) {
                prev->x = e.position.x;
                prev->y = e.position.y;
                continue;
            }
            data.inputs.push_back({frame, KindOf(e.phase), e.id, e.position.x, e.position.y});
        }
        for (const engine::KeyEvent& k : engine::Input::KeyEvents())
            data.inputs.push_back({frame, k.down ? ReplayInput::Kind::KeyDown : ReplayInput::Kind::KeyUp,
                                   static_cast<std::int32_t>(k.key), 0.0f, 0.0f});
    }
    return static_cast<float>(steps * kStep);
}

// The frame running now: the one whose time was handed out last.
std::int32_t ReplayRecorder::FrameNow() const {
    return static_cast<std::int32_t>(data.frameSteps.empty() ? 0 : data.frameSteps.size() - 1);
}

bool ReplayRecorder::AskOutside(const std::function<bool(std::function<void(int)>)>& start,
                                std::function<void(int)> answer) {
    if (!active_) return start(std::move(answer));
    engine::Ref<ReplayRecorder> self(this);
    // An answer that comes inside `start` itself is kept until the start is noted, so the
    // replay meets them in the same order.
    auto noted = std::make_shared<bool>(false);
    auto early = std::make_shared<std::vector<int>>();
    const bool started = start([self, answer, noted, early](int value) {
        ReplayRecorder* r = self.Get();
        if (r && r->active_) {
            if (!*noted) {
                early->push_back(value);
                return;
            }
            r->outsideWaiting_ = std::max(0, r->outsideWaiting_ - 1);
            // Before the frame's physics steps the answer came where the main-thread queue runs.
            const bool beforeSteps = engine::Time::physicsStepCount == r->stepsAtFrameStart_;
            r->data.signals.push_back(
                {r->FrameNow(), value, beforeSteps ? ReplaySignal::When::FrameStart : ReplaySignal::When::InFrame});
        }
        if (answer) answer(value);
    });
    data.signals.push_back({FrameNow(), started ? 1 : 0, ReplaySignal::When::Started});
    *noted = true;
    if (started) ++outsideWaiting_;
    for (int value : *early) {
        outsideWaiting_ = std::max(0, outsideWaiting_ - 1);
        data.signals.push_back({FrameNow(), value, ReplaySignal::When::Inside});
        if (answer) answer(value);
    }
    return started;
}

void ReplayRecorder::Finish() {
    if (!active_) return;
    Game* game = game_.Get();
    data.digest = MatchDigest();
    data.recordedAt = static_cast<std::int64_t>(std::time(nullptr));
    data.title = title_;
    // Headshot kills, at the frame they came in, for the kill-cam.
    if (const auto record = game ? game->Record() : nullptr) {
        for (const CombatEntry& e : record->Entries()) {
            if (e.kind != CombatEntryKind::Kill || !e.Has(CombatEntry::Head) || !e.Has(CombatEntry::ByArrow)) continue;
            const auto at = std::lower_bound(frameClock_.begin(), frameClock_.end(), e.time);
            const auto frame = std::max<std::ptrdiff_t>(0, (at - frameClock_.begin()) - 1);
            if (static_cast<std::size_t>(frame) < data.frameSteps.size())
                data.moments.push_back({static_cast<std::int32_t>(frame), e.value, e.value2});
        }
    }
    Stop();
    if (controllerUsed_) {
        engine::Log::Warning(
            "Replay: this match is not kept: a game controller played in it, and replays follow the "
            "mouse, touches and keys only");
        ReplaySession::Recorded(nullptr, "");
        return;
    }
    std::string error;
    const std::string path = ReplayLibrary::Save(data, error);
    if (path.empty())
        engine::Log::Warning("Replay: not kept (" + error + ")");
    else
        engine::Log::Info("Replay: kept " + path + " (" + std::to_string(data.frameSteps.size()) + " frames, " +
                          std::to_string(data.moments.size()) + " headshot kills)");
    ReplaySession::Recorded(std::make_shared<const ReplayData>(data), path);
}

void ReplayRecorder::Stop() {
    active_ = false;
    if (focusListener_) engine::ApplicationEvents::OnApplicationPause.Remove(focusListener_);
    focusListener_ = 0;
    if (log_) {
        auto store = engine::Prefs::Exchange(nullptr);
        if (store.get() == log_) {
            for (const ReplayProfileValue& v : log_->Read())
                if (std::none_of(data.profile.begin(), data.profile.end(),
                                 [&v](const ReplayProfileValue& p) { return p.key == v.key; }))
                    data.profile.push_back(v);
            engine::Prefs::Use(log_->TakeBase());
        } else {
            engine::Prefs::Use(std::move(store));  // replaced meanwhile: leave it as it is
        }
        log_ = nullptr;
    }
    if (Current().Get() == this) {
        Current().Reset();
        if (engine::FrameHooks::frameTime == &ReplayRecorder::FrameTimeHook) engine::FrameHooks::frameTime = nullptr;
    }
}

void ReplayRecorder::OnDestroy() {
    if (Game* g = game_.Get()) g->OnGameStateChange.Remove(stateListener_);
    Stop();
}

}  // namespace fw
