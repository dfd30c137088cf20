/*
 * Plays a recorded match by setting up its recorded start and then standing in for time, input and
 * outside answers. Begin swaps in the random state, saved values, inventory and clocks and
 * installs frame hooks, which find the player through one shared reference. For each match frame
 * OnFrame injects that frame's input and returns its length, while Update hands out the answers
 * that came later in the frame. The fight's end, Stop or running out of frames leads to End, which
 * gives input back and reports the result. OnDestroy puts back the saved values, inventory and
 * clocks.
 */
#include "modes/replay_player.h"

#include <algorithm>
#include <cstdio>

#include <SDL_scancode.h>

#include "combat/game.h"
#include "data/game_data.h"
#include "data/inventory_system.h"
#include "engine/app/app.h"
#include "engine/core/application_events.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "modes/fight_report_hook.h"
#include "modes/hud_widgets.h"
#include "modes/replay_digest.h"
#include "modes/replay_prefs.h"
#include "modes/replay_session.h"

namespace fw {

using engine::Anchor;
using engine::Color;
using engine::GameObject;

namespace {

// The frame hooks are plain function pointers with no room for an object, so they reach the
// running player here. The reference can be empty, and each hook checks for that.
engine::Ref<ReplayPlayer>& Current() {
    static engine::Ref<ReplayPlayer> current;
    return current;
}

constexpr float kStep = engine::Time::kDefaultFixedDeltaTime;
// Above every screen of the match.
constexpr int kUiOrder = 900;

// The default covers PointerUp; OnFrame sorts out the key, window and view kinds before it calls
// this.
engine::PointerPhase PhaseOf(ReplayInput::Kind kind) {
    switch (kind) {
        case ReplayInput::Kind::PointerDown:
            return engine::PointerPhase::Down;
        case ReplayInput::Kind::PointerMove:
            return engine::PointerPhase::Move;
        default:
            return engine::PointerPhase::Up;
    }
}

// An absent key is deleted rather than skipped, so that a value the viewer has saved since does
// not show through to the match.
void PutProfile(const ReplayProfileValue& v) {
    switch (v.kind) {
        case ReplayProfileValue::Kind::Absent:
            engine::Prefs::DeleteKey(v.key);
            break;
        case ReplayProfileValue::Kind::Int:
            engine::Prefs::SetInt(v.key, v.i);
            break;
        case ReplayProfileValue::Kind::Float:
            engine::Prefs::SetFloat(v.key, v.f);
            break;
        case ReplayProfileValue::Kind::Text:
            engine::Prefs::SetString(v.key, v.text);
            break;
    }
}

bool Windowed() {
    const engine::App* app = engine::App::instance;
    return app && app->GetBackend() == engine::App::Backend::Window;
}

// The side the report calls "you": nobody in the two-player duel.
int YoursIn(const std::string& scene) { return scene == "gameplay-2players" ? -1 : 0; }

}  // namespace

bool ReplayPlayer::Begin(std::shared_ptr<const ReplayData> replay, std::string backScene, std::string& error) {
    data = std::move(replay);
    back = std::move(backScene);
    // Checked before the saved values, inventory and clocks are touched, so a refusal leaves
    // nothing to put back.
    if (!data || !engine::Random::LoadState(data->randomState)) {
        error = "The replay's random source does not fit this build of the game.";
        data.reset();
        return false;
    }
    // The save as it was, read through a layer that keeps the replay's own writes.
    auto real = engine::Prefs::Exchange(nullptr);
    engine::Prefs::Use(std::make_unique<ReplayPrefsStore>(std::move(real)));
    // Has to follow Prefs::Use above: before it, these writes would go into the player's real
    // save.
    for (const ReplayProfileValue& v : data->profile) PutProfile(v);
    // The items as they were worn; the inventory comes back when the scene goes.
    savedInventory_ = std::move(InventorySystem::inventory);
    savedNextUniqueID_ = InventorySystem::NextUniqueID;
    InventorySystem::inventory = data->loadout;
    // The counter is only ever raised, so items made during the match cannot take the id of a worn
    // one. With the counter at 12 and a worn item of id 15 it becomes 16.
    for (const InventoryItem& it : data->loadout)
        InventorySystem::NextUniqueID = std::max(InventorySystem::NextUniqueID, it.uniqueID + 1);
    // Arms RestoreWorld, which does nothing while this is true.
    restored_ = false;

    engine::Time::timeScale = data->timeScale;
    engine::Time::fixedDeltaTime = data->fixedDeltaTime;
    // The match's clocks as they stood when it was played; the game's own run on from where
    // they were when the replay's scene goes (ClockBack).
    ownClock_ = {engine::Time::time, engine::Time::unscaledTime, engine::Time::frameCount,
                 engine::Time::physicsStepCount};
    engine::Time::time = data->clockTime;
    engine::Time::unscaledTime = data->clockRealTime;
    engine::Time::frameCount = data->clockFrames;
    engine::Time::physicsStepCount = data->clockSteps;
    if (engine::App* app = engine::App::instance) {
        // Recorded pointer positions are pixels of this view size; in another size the same
        // numbers would land elsewhere.
        app->SetViewSize({data->viewWidth, data->viewHeight});
        app->SetStepAccumulator(data->stepAccumulator);
        app->HoldFocusEvents(true);
    }
    // The match must not begin with a key or pointer the viewer is still holding from the menu.
    // From here on its input comes from the recording.
    engine::Input::ReleaseHeld();
    engine::Input::SetDeviceInputIgnored(true);
    killCam_ = KillCam(data->moments);

    Current() = this;
    engine::FrameHooks::frameTime = &ReplayPlayer::FrameTimeHook;
    engine::FrameHooks::framesPerPass = &ReplayPlayer::FramesPerPassHook;
    engine::FrameHooks::beforeRender = &ReplayPlayer::BeforeRenderHook;
    engine::FrameHooks::afterRender = &ReplayPlayer::AfterRenderHook;
    ShowOverlay();
    std::string kills;
    for (const ReplayMoment& m : data->moments) kills += (kills.empty() ? "" : ", ") + std::to_string(m.frame);
    engine::Log::Info("Replay: playing \"" + data->title + "\" (" + data->scene + ", " +
                      std::to_string(data->frameSteps.size()) + " frames" +
                      (kills.empty() ? std::string() : "; kill-cam at frames " + kills) + ")");
    return true;
}

// The listener holds a Ref instead of a bare `this`, so a state change after the player is gone
// does nothing. The handle is kept so that OnDestroy can remove it from the game.
void ReplayPlayer::Attach(Game& game) {
    game_ = &game;
    engine::Ref<ReplayPlayer> self(this);
    stateListener_ = game.OnGameStateChange.Add([self](Gameplay_State state) {
        if (ReplayPlayer* p = self.Get(); p && state == Gameplay_State::PostGame) p->OnMatchEnd();
    });
}

// --- the frames --------------------------------------------------------------------------------

float ReplayPlayer::FrameTimeHook(float dt) {
    ReplayPlayer* p = Current().Get();
    return p ? p->OnFrame(dt) : dt;
}

float ReplayPlayer::OnFrame(float dt) {
    // After the end the real frame time passes through unchanged, and the scene behind the panel
    // runs on in real time.
    if (finished_ || !data) return dt;
    // The recording ran out before the match reached PostGame, so `matched_` stays false. With 100
    // recorded frames, numbers 0 to 99 are played and the next call ends up here.
    if (static_cast<std::size_t>(frame_) >= data->frameSteps.size()) {
        End(false);
        return dt;
    }
    const auto& inputs = data->inputs;
    // The cursor passes only events stamped with the current frame, so the list must be in frame
    // order. Events at frames 0, 0 and 3 give two in the first call, none in the next two and one
    // in the fourth.
    for (; nextInput_ < inputs.size() && inputs[nextInput_].frame == frame_; ++nextInput_) {
        const ReplayInput& e = inputs[nextInput_];
        switch (e.kind) {
            case ReplayInput::Kind::KeyDown:
                engine::Input::InjectKeyDown(static_cast<SDL_Scancode>(e.id));
                break;
            case ReplayInput::Kind::KeyUp:
                engine::Input::InjectKeyUp(static_cast<SDL_Scancode>(e.id));
                break;
            case ReplayInput::Kind::WindowAway:
                // `id` is 1 when the window went away and 0 when it came back, which is the paused
                // flag the listeners expect.
                engine::ApplicationEvents::OnApplicationPause.Invoke(e.id != 0);
                break;
            case ReplayInput::Kind::ViewSize:
                if (engine::App* app = engine::App::instance) app->SetViewSize({e.x, e.y});
                break;
            default:
                engine::Input::Inject({e.id, PhaseOf(e.kind), {e.x, e.y}});
                break;
        }
    }
    // Uses the number of the frame about to run, so it has to come before the increment below.
    DeliverAnswers(frame_, ReplaySignal::When::FrameStart);
    // Two steps at 1/60 s give about 0.033 s, and a zero gives a frame without added time.
    // Afterwards `frame_` counts the frames begun, which is why Update looks for answers under
    // `frame_ - 1`.
    return static_cast<float>(data->frameSteps[static_cast<std::size_t>(frame_++)]) * kStep;
}

// Replaces a real request with its recorded outcome. Two cursors walk the same signal list:
// `nextStart_` looks for Started entries here, and `nextSignal_` looks for later answers in
// DeliverAnswers. For a Started 1 followed by an InFrame 5, this returns true and keeps the
// callback, and DeliverAnswers later calls it with 5.
bool ReplayPlayer::AskOutside(std::function<void(int)> answer) {
    using When = ReplaySignal::When;
    static const std::vector<ReplaySignal> none;
    const auto& signals = data ? data->signals : none;
    while (nextStart_ < signals.size() && signals[nextStart_].when != When::Started) ++nextStart_;
    // With no recorded start left, the request counts as not started and its callback is dropped;
    // the match goes on and the digest shows whether it came out the same.
    if (nextStart_ >= signals.size()) {
        engine::Log::Warning("Replay: the match asks for something it did not ask for when it was played");
        return false;
    }
    const bool started = signals[nextStart_++].value != 0;
    // Answers given inside the asking follow it at once.
    while (nextStart_ < signals.size() && signals[nextStart_].when == When::Inside)
        if (answer) answer(signals[nextStart_++].value);
    // A request that did not start gets no place in the queue, or it would take the answer meant
    // for a later one.
    if (started) waiting_.push_back(std::move(answer));
    return started;
}

// Hands out the answers that are due, in recorded order, and stops at the first that is not. One
// stamped with an earlier frame goes out at the next call whatever its place in the frame, so an
// answer whose question came late is still delivered.
void ReplayPlayer::DeliverAnswers(std::int32_t frame, ReplaySignal::When when) {
    using When = ReplaySignal::When;
    const auto& signals = data->signals;
    while (nextSignal_ < signals.size()) {
        const ReplaySignal& s = signals[nextSignal_];
        // These two kinds belong to AskOutside, so this cursor only steps over them.
        if (s.when == When::Started || s.when == When::Inside) {
            ++nextSignal_;
            continue;
        }
        // An answer waits for its frame and its place in it, and for its question.
        if (s.frame > frame || (s.frame == frame && s.when != when) || waiting_.empty()) return;
        ++nextSignal_;
        // A signal does not name its question, so the oldest waiting callback gets it. It leaves
        // the queue before it runs, because it may ask again and add to `waiting_`.
        auto answer = std::move(waiting_.front());
        waiting_.pop_front();
        // A question asked without a callback still uses up its answer, which keeps the later
        // pairs in step.
        if (!answer) continue;
        if (when == When::FrameStart) {
            // Where the main-thread queue runs, after the frame's time is set, as it came.
            const std::int32_t value = s.value;
            engine::MainThreadQueue::Post([answer = std::move(answer), value] { answer(value); });
        } else {
            answer(s.value);
        }
    }
}

int ReplayPlayer::FramesPerPassHook() {
    ReplayPlayer* p = Current().Get();
    return p ? p->OnPass() : 1;
}

// Says how many match frames this pass of the program's loop runs. In slow motion passes 1 and 2
// give 0 and pass 3 gives 1, a third of the speed; at double speed each pass gives 2. The slowdown
// wins over the chosen speed, and without a window it is left out.
int ReplayPlayer::OnPass() {
    if (finished_) return 1;
    ++pass_;
    // Slowed around a headshot kill, where someone watches; everything else at the chosen speed.
    if (Windowed() && killCam_.Slow(frame_)) return pass_ % KillCam::SlowFactor == 0 ? 1 : 0;
    return speed;
}

void ReplayPlayer::BeforeRenderHook() {
    if (ReplayPlayer* p = Current().Get()) {
        // The zoom runs on wall time between drawings, because in slow motion many passes play no
        // match frame at all. The first drawing has no earlier one to measure from and counts as 0
        // s.
        const auto now = std::chrono::steady_clock::now();
        const float real = p->lastDraw_ == std::chrono::steady_clock::time_point{}
                               ? 0.0f
                               : std::chrono::duration<float>(now - p->lastDraw_).count();
        p->lastDraw_ = now;
        // Drawn frames without a window (a screenshot) show the kill-cam fully closed in.
        p->killCam_.Advance(p->frame_, Windowed() ? std::min(real, 0.1f) : KillCam::EaseSeconds);
        engine::Camera* cam = engine::Camera::main;
        // With no zoom the camera is left alone and `cameraMoved_` stays false, so AfterRenderHook
        // has nothing to undo.
        if (!cam || p->killCam_.Strength() <= 0.0f) return;
        p->savedCenter_ = cam->transform->Position();
        p->savedHalfHeight_ = cam->orthographicSize;
        cam->transform->SetPosition(p->killCam_.Center(p->savedCenter_));
        cam->orthographicSize = p->killCam_.HalfHeight(cam->orthographicSize);
        p->cameraMoved_ = true;
    }
}

void ReplayPlayer::AfterRenderHook() {
    ReplayPlayer* p = Current().Get();
    // Without the flag, a frame drawn without zoom would put the camera back to a position saved
    // earlier and so change what the fight reads from it.
    if (!p || !p->cameraMoved_) return;
    p->cameraMoved_ = false;
    if (engine::Camera* cam = engine::Camera::main) {
        cam->transform->SetPosition(p->savedCenter_);
        cam->orthographicSize = p->savedHalfHeight_;
    }
}

// --- the viewer's keys and the panels --------------------------------------------------------

void ReplayPlayer::Update() {
    // Answers that came after the physics steps of their frame; the replay's object is the
    // scene's first, so they come before the rest of the scene's Update as they did then.
    if (!finished_ && data && frame_ > 0) DeliverAnswers(frame_ - 1, ReplaySignal::When::InFrame);
    if (!finished_) {
        // Reads the device itself, since the ordinary key state belongs to the recorded match: a
        // recorded Space must not change the viewer's speed.
        if (engine::Input::GetDeviceKeyDown(SDL_SCANCODE_SPACE)) speed = speed == 1 ? 2 : 1;
        if (engine::Input::GetDeviceKeyDown(SDL_SCANCODE_ESCAPE)) Stop();
    }
    if (engine::Label* l = status_.Get()) {
        if (finished_) {
            if (GameObject* plate = l->gameObject->Parent()) plate->SetActive(false);
        } else {
            const bool cam = killCam_.Slow(frame_);
            l->text = cam ? "[FF5A46FF]KILL CAM[-]  \xC2\xB7  slow motion"
                          : std::string("REPLAY  \xC2\xB7  ") + (speed == 2 ? "2\xC3\x97" : "1\xC3\x97") +
                                "  \xC2\xB7  Space: " + (speed == 2 ? "normal" : "double") +
                                " speed  \xC2\xB7  Esc: stop";
        }
    }
}

// Builds the status line on a root of its own; `ui_` keeps that root because ShowEndPanel later
// hangs its panel on it.
void ReplayPlayer::ShowOverlay() {
    GameObject* root = GameObject::Create("ReplayUI");
    auto* uiRoot = root->AddComponent<engine::UIRoot>();
    uiRoot->sortingOrder = kUiOrder;
    ui_ = root;
    GameObject* plate = root->CreateChild("StatusPlate");
    // Under the score, clear of the bars, the fighters and the skill buttons.
    hud::AddPlate(*plate, "Plate", Anchor::Top, {0.0f, 280.0f}, {940.0f, 62.0f});
    status_ = hud::AddLabel(*plate, "Status", Anchor::Top, {0.0f, 280.0f}, 30);
}

// The digest is taken at the moment of stopping. `matched_` stays false, and `stopped_` lets the
// panel say that the viewer ended it.
void ReplayPlayer::Stop() {
    if (finished_) return;
    stopped_ = true;
    digest_ = MatchDigest();
    End(false);
}

void ReplayPlayer::OnMatchEnd() {
    if (finished_ || !data) return;
    digest_ = MatchDigest();
    // Both the state hash and the length must agree. `frame_` already counts the frame now
    // running, so a match recorded over 1800 frames has to end with it at 1800; ending at 1799
    // counts as different even with an equal hash.
    matched_ = digest_ == data->digest && static_cast<std::size_t>(frame_) == data->frameSteps.size();
    if (!matched_) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "Replay: the fight went otherwise than recorded (frame %d of %zu, state %016llx, "
                      "recorded %016llx)",
                      frame_, data->frameSteps.size(), static_cast<unsigned long long>(digest_),
                      static_cast<unsigned long long>(data->digest));
        engine::Log::Warning(line);
    }
    End(true);
}

// Can be reached from the match's end, from Stop or from running out of frames; the first one
// decides and later calls do nothing. `reachedTheEnd` only tells whether a digest may still have
// to be taken.
void ReplayPlayer::End(bool reachedTheEnd) {
    if (finished_) return;
    finished_ = true;
    // Zero stands for a digest not taken yet, so the one from Stop is kept.
    if (!reachedTheEnd && digest_ == 0) digest_ = MatchDigest();
    // The viewer's own input works again (for the panel); the match keeps its recorded start.
    engine::Input::ReleaseHeld();
    engine::Input::SetDeviceInputIgnored(false);
    if (engine::App* app = engine::App::instance) app->HoldFocusEvents(false);
    // Each hook is cleared only if it is still this class's own, so one installed by someone else
    // survives. The two render hooks stay until OnDestroy.
    if (engine::FrameHooks::frameTime == &ReplayPlayer::FrameTimeHook) engine::FrameHooks::frameTime = nullptr;
    if (engine::FrameHooks::framesPerPass == &ReplayPlayer::FramesPerPassHook)
        engine::FrameHooks::framesPerPass = nullptr;

    if (data) {
        char line[200];
        // Goes to standard output besides the log, as one line with both hashes in 16 hex digits.
        // The flush gets it out before Quit below can end the program.
        std::snprintf(line, sizeof line, "replay scene=%s frames=%d of %zu state=%016llx recorded=%016llx %s",
                      data->scene.c_str(), frame_, data->frameSteps.size(), static_cast<unsigned long long>(digest_),
                      static_cast<unsigned long long>(data->digest), matched_ ? "same" : "different");
        std::printf("%s\n", line);
        std::fflush(stdout);
    }
    OnFinished.Invoke(matched_);
    if (engine::App* app = engine::App::instance; app && app->Options().headless) {
        // Nobody watches a headless replay: its status is the answer, so a fight that went
        // otherwise (or was cut short) must not end the program as a success.
        if (!matched_) app->SetExitCode(1);
        // With a positive `frames` option the program is not ended here and the panel is still
        // built; the exit code set above stands either way.
        if (app->Options().frames <= 0) {
            app->Quit();
            return;
        }
    }
    ShowEndPanel();
}

void ReplayPlayer::ShowEndPanel() {
    GameObject* root = ui_.Get();
    if (!root) return;
    GameObject* screen = root->CreateChild("ReplayEnd");
    auto* dim = screen->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    dim->anchor = Anchor::Center;
    dim->color = Color{0.0f, 0.0f, 0.0f, 0.45f};
    // Covers the whole screen so that clicks beside the panel do not reach the match's own buttons
    // underneath.
    dim->blocksInput = true;
    GameObject* panel = screen->CreateChild("Panel");
    auto* sprite = panel->AddComponent<engine::Sprite>("ui_panel", 1000.0f, 520.0f);
    sprite->anchor = Anchor::Center;
    engine::Label* title = hud::AddLabel(*panel, "Title", Anchor::None, {0.0f, -180.0f}, 64);
    title->text = "Replay over";
    engine::Label* what = hud::AddLabel(*panel, "What", Anchor::None, {0.0f, -100.0f}, 34);
    what->text = data ? data->title : std::string();
    engine::Label* note = hud::AddLabel(*panel, "Note", Anchor::None, {0.0f, -40.0f}, 28);
    // The order matters: a stopped replay is unmatched too, and would otherwise be described as
    // having gone differently.
    note->text = matched_   ? "[9CE39CFF]The fight went exactly as it was played.[-]"
                 : stopped_ ? "[FFD070FF]Stopped before the end of the fight.[-]"
                            : "[FF9070FF]This fight went otherwise than it was played.[-]";

    // The button callbacks hold references that can go empty, and check them on each click,
    // because the player or its UI may be gone by then.
    engine::Ref<ReplayPlayer> self(this);
    const int yours = data ? YoursIn(data->scene) : 0;
    // The button exists only when a report view is installed; the click checks again, as the hook
    // may have been cleared since.
    if (FightReportHook::open) {
        engine::Button* report = hud::AddButton(*panel, "Report", "ui_btn_normal", Anchor::None, {-300.0f, 120.0f},
                                                {280.0f, 110.0f}, "Fight report", 32);
        engine::Ref<GameObject> rootRef(root);
        report->onClick.Add([self, rootRef, yours] {
            ReplayPlayer* p = self.Get();
            GameObject* r = rootRef.Get();
            Game* g = p ? p->game_.Get() : nullptr;
            if (p && r && g && FightReportHook::open) FightReportHook::open(*r, g->Record(), yours);
        });
    }
    engine::Button* again = hud::AddButton(*panel, "WatchAgain", "ui_btn_yellow", Anchor::None, {0.0f, 120.0f},
                                           {280.0f, 110.0f}, "Watch again", 32);
    // Starts over from the same shared recording and the same return scene, so the file is not
    // read again.
    again->onClick.Add([self] {
        ReplayPlayer* p = self.Get();
        std::string error;
        if (p && p->data && !ReplaySession::Watch(p->data, p->back, false, error)) engine::Log::Error(error);
    });
    engine::Button* done =
        hud::AddButton(*panel, "Done", "ui_btn_green", Anchor::None, {300.0f, 120.0f}, {280.0f, 110.0f}, "Done", 36);
    done->onClick.Add([self] {
        ReplayPlayer* p = self.Get();
        if (!p) return;
        // An empty or unknown return scene falls back to the menu.
        if (!p->back.empty() && engine::SceneManager::Has(p->back))
            engine::SceneManager::LoadSceneAsync(p->back);
        else if (GameData* d = GameData::instance)
            d->LoadMenu();
    });
}

// --- taking it all back ----------------------------------------------------------------------

void ReplayPlayer::RestoreWorld() {
    if (restored_) return;
    restored_ = true;
    // Takes the current store out to see what it is. If it is the replay's layer, the real save
    // beneath it goes back in use, and the layer goes away with the match's writes when `store`
    // leaves scope.
    auto store = engine::Prefs::Exchange(nullptr);
    if (auto* layer = dynamic_cast<ReplayPrefsStore*>(store.get()))
        engine::Prefs::Use(layer->TakeBase());
    else
        engine::Prefs::Use(std::move(store));  // replaced meanwhile: leave it as it is
    InventorySystem::inventory = std::move(savedInventory_);
    InventorySystem::NextUniqueID = savedNextUniqueID_;
    // The game's clocks go on from where they were, by the time the replay took.
    if (data) {
        // Own time 100, recorded start 40 and replay end at 70 give 100 + 30 = 130. The max keeps
        // the clock from falling behind where it stood if the match's clock was set back
        // meanwhile.
        engine::Time::time = ownClock_.time + std::max(0.0, engine::Time::time - data->clockTime);
        engine::Time::unscaledTime =
            ownClock_.realTime + std::max(0.0, engine::Time::unscaledTime - data->clockRealTime);
        engine::Time::frameCount =
            ownClock_.frames + std::max<std::int64_t>(0, engine::Time::frameCount - data->clockFrames);
        engine::Time::physicsStepCount =
            ownClock_.steps + std::max<std::int64_t>(0, engine::Time::physicsStepCount - data->clockSteps);
    }
}

void ReplayPlayer::OnDestroy() {
    if (Game* g = game_.Get()) g->OnGameStateChange.Remove(stateListener_);
    // The scene can go while the replay is still running, and then End has not given the viewer's
    // input back.
    if (!finished_) {
        engine::Input::ReleaseHeld();
        engine::Input::SetDeviceInputIgnored(false);
        if (engine::App* app = engine::App::instance) app->HoldFocusEvents(false);
    }
    // Runs whether or not End came first, since End leaves the saved values, inventory and clocks
    // in place for the match still on screen.
    RestoreWorld();
    if (engine::App* app = engine::App::instance) app->ClearViewSize();
    // Another player may have taken over the shared reference by now; its hooks are the same
    // functions, so comparing pointers alone would switch them off under it.
    if (Current().Get() == this) {
        Current().Reset();
        if (engine::FrameHooks::frameTime == &ReplayPlayer::FrameTimeHook) engine::FrameHooks::frameTime = nullptr;
        if (engine::FrameHooks::framesPerPass == &ReplayPlayer::FramesPerPassHook)
            engine::FrameHooks::framesPerPass = nullptr;
        if (engine::FrameHooks::beforeRender == &ReplayPlayer::BeforeRenderHook)
            engine::FrameHooks::beforeRender = nullptr;
        if (engine::FrameHooks::afterRender == &ReplayPlayer::AfterRenderHook)
            engine::FrameHooks::afterRender = nullptr;
    }
}

}  // namespace fw
