#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

class Game;

/// The pause screen of a match, over its in-game screen: resume, or leave for the menu. The
/// modes' pause screens (campaign, survival, duel) derive from it. Resume is the screen's way
/// back (a controller's B).
class MatchPauseUI : public engine::Component {
public:
    /// The match paused.
    engine::Ref<Game> game;

    /// Builds the screen's panel on `ui`'s object for `match`, with `leaveCaption` on the way
    /// out (inactive until the mode shows it).
    static void Build(MatchPauseUI& ui, Game& match, const std::string& leaveCaption);

    /// The mode's ResumeGame.
    void Resume();
    /// Back to the menu.
    void ToMenu();
};

}  // namespace fw
