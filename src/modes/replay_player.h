#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/inventory_item.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "modes/replay_file.h"
#include "modes/replay_kill_cam.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

class Game;

/// Plays a replay in its scene (made by ReplaySession::BeginMatch): puts the match's start back
/// (random source, saved values through a ReplayPrefsStore, the players' items, view size, time
/// settings), then hands the scene each recorded frame's time and input; the window's own
/// mouse, touches and keys reach nobody meanwhile. Space switches between normal and double
/// speed, Escape stops. Around each headshot kill the kill-cam slows the replay and closes in.
///
/// When the match ends as recorded its state is compared with the recording's; a panel then
/// offers the fight report, another viewing and the way back. Headless, nobody sees the panel:
/// the program stops instead (unless --frames sets the length), with status 1 when the fight
/// went otherwise. Everything the replay put in place is taken back when its scene goes.
class ReplayPlayer : public engine::Component {
public:
    std::shared_ptr<const ReplayData> data;
    /// The scene the viewer goes to when done ("" : the menu).
    std::string back;
    /// 1 normal, 2 double.
    int speed = 1;

    /// Raised once when the replay is over, with whether the fight ended as recorded.
    engine::Event<bool> OnFinished;

    /// Puts the recorded start in place. False, with `error`, when the replay cannot be played
    /// here (its random state does not belong to this build).
    bool Begin(std::shared_ptr<const ReplayData> replay, std::string backScene, std::string& error);
    void Attach(Game& game);
    /// Something outside the replayed match asks for: whether it started, as recorded; if so,
    /// `answer` gets the recorded answer in its frame.
    bool AskOutside(std::function<void(int)> answer);

    /// Match frames played so far.
    std::int32_t FramesPlayed() const { return frame_; }
    bool Finished() const { return finished_; }
    /// The fight ended as recorded (valid once Finished).
    bool Matched() const { return matched_; }
    /// The match's state when the replay ended.
    std::uint64_t Digest() const { return digest_; }
    const KillCam& Cam() const { return killCam_; }

    /// Ends the replay now (the viewer stopped it).
    void Stop();

    void Update() override;
    void OnDestroy() override;

private:
    static float FrameTimeHook(float dt);
    static int FramesPerPassHook();
    static void BeforeRenderHook();
    static void AfterRenderHook();
    float OnFrame(float dt);
    /// Hands the recorded answers due at `when` in `frame` (and any overdue) to the questions
    /// waiting for them.
    void DeliverAnswers(std::int32_t frame, ReplaySignal::When when);
    int OnPass();
    void OnMatchEnd();
    void End(bool reachedTheEnd);
    void ShowOverlay();
    void ShowEndPanel();
    void RestoreWorld();

    engine::Ref<Game> game_;
    engine::ListenerId stateListener_ = 0;
    std::int32_t frame_ = 0;
    std::size_t nextInput_ = 0, nextSignal_ = 0, nextStart_ = 0;
    std::deque<std::function<void(int)>> waiting_;
    bool finished_ = false, matched_ = false, stopped_ = false, restored_ = true;
    std::uint64_t digest_ = 0;
    int pass_ = 0;

    KillCam killCam_;
    std::chrono::steady_clock::time_point lastDraw_{};
    bool cameraMoved_ = false;
    engine::Vec2 savedCenter_{};
    float savedHalfHeight_ = 0.0f;

    struct Clock {
        double time = 0.0, realTime = 0.0;
        std::int64_t frames = 0, steps = 0;
    };
    Clock ownClock_;
    std::vector<InventoryItem> savedInventory_;
    std::int32_t savedNextUniqueID_ = 0;
    engine::Ref<engine::GameObject> ui_;
    engine::Ref<engine::Label> status_;
};

}  // namespace fw
