/*
 * Keeps the one process-wide state behind recording and playback, and decides at each match start
 * which of the two happens. Watch, or WatchFile after decoding, checks a replay, parks it as
 * pending and loads its scene. That scene's builder calls BeginMatch, which takes the pending
 * replay and sets up a player, or else sets up a recorder. AttachGame, SetTitle and AskOutside
 * then reach the component that is alive through Refs tested at each call. A finished recording
 * comes back through Recorded and stays available from Last.
 */
#include "modes/replay_session.h"

#include <set>

#include "combat/game.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics_world.h"
#include "modes/animated_background_controller.h"
#include "modes/replay_file.h"
#include "modes/replay_player.h"
#include "modes/replay_recorder.h"

namespace fw {

namespace {

struct State {
    std::shared_ptr<const ReplayData> pending;
    std::string pendingBack;
    std::shared_ptr<const ReplayData> last;
    std::string lastPath;
    std::set<std::string> allowed;
    engine::Ref<ReplayRecorder> recorder;
    engine::Ref<ReplayPlayer> player;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

// Searches from the front, so with a name listed twice the first entry wins: "world" 2 followed by
// "world" 5 gives 2, and a name not listed gives the fallback.
std::int64_t SettingOf(const MatchSettings& settings, const std::string& name, std::int64_t fallback) {
    for (const auto& [key, value] : settings)
        if (key == name) return value;
    return fallback;
}

MatchSettings ReplaySession::BeginMatch(const std::string& scene, MatchSettings live) {
    State& s = S();
    AllowScene(scene);
    // Taken out of the shared state before any check, so one Watch serves one match at most: a
    // replay of another scene is dropped here rather than left to start in a later match.
    std::shared_ptr<const ReplayData> replay = std::move(s.pending);
    s.pending.reset();
    if (replay && replay->scene != scene) {
        engine::Log::Warning("Replay: a replay of " + replay->scene + " cannot play in " + scene + "; not played");
        replay.reset();
    }
    // A fresh physics world: Box2D's order of bodies and contacts follows the world's history,
    // and a match must not depend on what the scenes before it left there.
    engine::PhysicsWorld::Reset();
    // A world background made for this scene would pick its world by chance at its first
    // frame, after the match began, unless it was there before (as after a menu): it shows
    // one now either way, so the match's draws do not depend on where it was started from.
    if (AnimatedBackgroundController* background = AnimatedBackgroundController::instance;
        background && background->showingBG < 0 && background->BackgroundCount() > 0)
        background->ShowBackground(0);
    engine::GameObject* holder = engine::GameObject::Create("Replay");
    if (replay) {
        auto* player = holder->AddComponent<ReplayPlayer>();
        std::string error;
        // Only a replay the player accepts hands its recorded settings to the builder; after a
        // refusal the match goes on with the live ones and is recorded.
        if (player->Begin(replay, s.pendingBack, error)) {
            s.player = player;
            return replay->settings;
        }
        engine::Log::Error("Replay: " + error);
        // Only the component goes; its object stays, because the recorder is added to it next.
        engine::Destroy(player);
    }
    auto* recorder = holder->AddComponent<ReplayRecorder>();
    recorder->Begin(scene, live);
    s.recorder = recorder;
    return live;
}

void ReplaySession::AttachGame(Game& game) {
    State& s = S();
    if (ReplayPlayer* p = s.player.Get()) p->Attach(game);
    if (ReplayRecorder* r = s.recorder.Get()) r->Attach(game);
}

void ReplaySession::SetTitle(std::string title) {
    if (ReplayRecorder* r = S().recorder.Get()) r->SetTitle(std::move(title));
}

bool ReplaySession::Recording() {
    const ReplayRecorder* r = S().recorder.Get();
    return r && r->Active();
}

bool ReplaySession::Replaying() { return S().player.Get() != nullptr; }

bool ReplaySession::AskOutside(const std::function<bool(std::function<void(int)>)>& start,
                               std::function<void(int)> answer) {
    State& s = S();
    if (ReplayPlayer* p = s.player.Get()) return p->AskOutside(std::move(answer));
    if (ReplayRecorder* r = s.recorder.Get(); r && r->Active()) return r->AskOutside(start, std::move(answer));
    return start(std::move(answer));
}

void ReplaySession::Recorded(std::shared_ptr<const ReplayData> data, std::string path) {
    S().last = std::move(data);
    S().lastPath = std::move(path);
}

void ReplaySession::Pinned(std::string path) { S().lastPath = std::move(path); }

std::shared_ptr<const ReplayData> ReplaySession::Last() { return S().last; }
const std::string& ReplaySession::LastPath() { return S().lastPath; }

bool ReplaySession::Watch(std::shared_ptr<const ReplayData> data, std::string back, bool now, std::string& error) {
    State& s = S();
    if (!data) {
        error = "There is no replay to watch.";
        return false;
    }
    // The scene must be registered through AllowScene and known to the scene manager; otherwise
    // nothing is parked and no load starts.
    if (!s.allowed.count(data->scene) || !engine::SceneManager::Has(data->scene)) {
        error = "The replay is of \"" + data->scene + "\", which this game cannot replay.";
        return false;
    }
    // Copied first, because data is moved into the state before the name is used.
    const std::string scene = data->scene;
    s.pending = std::move(data);
    s.pendingBack = std::move(back);
    if (now) return engine::SceneManager::LoadScene(scene);
    // True here means that loading was asked for, not that the scene is up; the replay waits in
    // pending until the builder calls BeginMatch.
    engine::SceneManager::LoadSceneAsync(scene);
    return true;
}

bool ReplaySession::WatchFile(const std::string& path, std::string back, bool now, std::string& error) {
    std::string bytes;
    if (!ReadReplayFile(path, bytes, error)) return false;
    auto data = std::make_shared<ReplayData>();
    std::string why;
    if (DecodeReplay(bytes, *data, why, FW_VERSION) != ReplayRefusal::None) {
        error = path + ": " + why;
        return false;
    }
    return Watch(std::move(data), std::move(back), now, error);
}

void ReplaySession::AllowScene(const std::string& scene) { S().allowed.insert(scene); }

// The allowed scenes are kept, so replays can still be watched after a reset without registering
// them again.
void ReplaySession::Reset() {
    State& s = S();
    s.pending.reset();
    s.last.reset();
    s.lastPath.clear();
}

}  // namespace fw
