#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw {

class Game;
class MatchIngameUI;

/// Plays a match's screens for --autoplay: presses the pregame screen's start button, when a
/// respawn offer opens asks for the video once, and on the result screen opens the fight
/// report. The fighting itself is done by the computer archers the mode switches on.
class MatchAutoplay : public engine::Component {
public:
    /// Real seconds before each press, so a watcher sees the screen.
    static constexpr float StartDelay = 0.8f;
    static constexpr float RespawnDelay = 1.2f;

    engine::Ref<Game> game;
    /// The pregame screen's start button.
    std::function<void()> pressStart;
    /// The screen with the respawn offer (none in the duel).
    engine::Ref<MatchIngameUI> offerScreen;
    /// Opens the result screen's fight report.
    std::function<void()> readReport;

    void Update() override;

private:
    float waited_ = 0.0f;
    bool askedForVideo_ = false;
    bool readReport_ = false;
};

}  // namespace fw
