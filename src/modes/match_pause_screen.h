#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

class Game;

/// The pause screen of a match that has none of its own (the practice range): Esc, P or the
/// phone's back button pause the match and show it, and again resume; it also shows, with
/// the match paused, when the window loses focus. From it the player resumes or leaves for the
/// menu (GameData::LoadMenu).
class MatchPauseScreen : public engine::Component {
public:
    engine::Ref<Game> game;
    /// The screen shown while paused.
    engine::Ref<engine::GameObject> panel;

    /// Builds the screen under a UI root of its own (above the match's own screens), hidden,
    /// for `game`. `title` heads it ("PRACTICE PAUSED").
    static MatchPauseScreen* Create(Game& game, const std::string& title);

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
    bool Showing() const;

private:
    engine::ListenerId focusListener_ = 0;
};

}  // namespace fw
