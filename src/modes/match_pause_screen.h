#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

class Game;

/// Pausing a match from the keyboard and when the window goes away: Esc, P or the phone's back
/// button pause a match in play and resume a paused one, and a window that loses focus pauses
/// it. The match's pause screen shows while it is paused: its own (Create, for a match with none
/// of its own, such as the practice range) or the mode's, which shows through the Pause state
/// (Attach, for the campaign).
///
/// Outside play (the pregame and the result screens) the back key runs `onBackOutsidePlay`. A
/// dialog of the shop hub over the match is closed first.
class MatchPauseScreen : public engine::Component {
public:
    engine::Ref<Game> game;
    /// The screen shown while paused (null when the mode shows its own).
    engine::Ref<engine::GameObject> panel;
    /// What the back key does before and after play; unset, nothing.
    std::function<void()> onBackOutsidePlay;

    /// Builds the screen under a UI root of its own (above the match's own screens), hidden,
    /// for `game`. `title` heads it ("PRACTICE PAUSED").
    static MatchPauseScreen* Create(Game& game, const std::string& title);
    /// The keys and the focus pause alone, for a mode with a pause screen of its own.
    static MatchPauseScreen* Attach(Game& game);

    void Awake() override;
    void OnDestroy() override;
    /// The pause keys.
    void Update() override;

    /// Pauses a match in play and shows the screen; nothing otherwise.
    void Pause();
    /// Hides the screen and resumes the match.
    void Resume();
    /// Leaves for the menu (the match stays paused while the menu loads).
    void Leave();
    /// True while the match is paused.
    bool Showing() const;

private:
    engine::ListenerId focusListener_ = 0;
};

}  // namespace fw
