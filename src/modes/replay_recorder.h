#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "modes/replay_file.h"
#include "modes/replay_session.h"

namespace fw {

class Game;
class ReplayPrefsLog;

/// Records the match of its scene (made by ReplaySession::BeginMatch): at its start the saved
/// values the fight reads, the players' items, the random source, the view and the time
/// settings; then every frame its length and its input. When the match reaches PostGame the
/// replay is complete: it is kept in the data folder and as ReplaySession::Last().
///
/// Each frame's time is rounded to whole physics steps of 1/60 s, the remainder carried to
/// the next frame, so the frames can be written as a few bytes; physics already moves in such
/// steps, and a run with a fixed frame time (headless, tests) is not changed at all.
class ReplayRecorder : public engine::Component {
public:
    ReplayData data;

    /// Takes the match's start state. Call from ReplaySession::BeginMatch.
    void Begin(const std::string& scene, const MatchSettings& settings);
    /// The match frame whose PostGame completes the replay.
    void Attach(Game& game);
    void SetTitle(std::string title) { title_ = std::move(title); }
    /// True from Begin until the replay is complete (or given up).
    bool Active() const { return active_; }
    /// See ReplaySession::AskOutside.
    bool AskOutside(const std::function<bool(std::function<void(int)>)>& start, std::function<void(int)> answer);

    void OnDestroy() override;

private:
    static float FrameTimeHook(float dt);
    std::int32_t FrameNow() const;
    float OnFrame(float dt);
    void Finish();
    void Stop();

    engine::Ref<Game> game_;
    engine::ListenerId stateListener_ = 0;
    // Real seconds not yet given to a frame.
    double carry_ = 0.0;
    bool active_ = false;
    // Outside results asked for and not yet answered: meanwhile the input belongs to them (an
    // ad covers the screen) and is not the match's.
    int outsideWaiting_ = 0;
    // A game controller was used: the replay would not follow it, so it is not kept.
    bool controllerUsed_ = false;
    // The physics step count when the running frame began.
    std::int64_t stepsAtFrameStart_ = 0;
    // The record's clock at the start of each frame, to find the frame of a kill.
    std::vector<float> frameClock_;
    std::string title_;
    engine::ListenerId focusListener_ = 0;
    std::vector<bool> windowChanges_;
    engine::Vec2 lastView_{};
    // The save's layer that notes what the match reads, while recording.
    ReplayPrefsLog* log_ = nullptr;
};

}  // namespace fw
