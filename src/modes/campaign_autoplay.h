#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw {

class CampaignMode;

/// Plays the campaign's screens for the computer archer of --autoplay: presses the pregame
/// screen's start button and, when the respawn offer opens, asks for the video once; on the
/// post-game screen it opens the fight report. The fighting itself is the player's
/// StickmanAI, which the mode switches on.
class CampaignAutoplay : public engine::Component {
public:
    /// Real seconds before each press, so a watcher sees the screen.
    static constexpr float StartDelay = 0.8f;
    static constexpr float RespawnDelay = 1.2f;

    engine::Ref<CampaignMode> campaign;

    void Update() override;

private:
    float waited_ = 0.0f;
    bool askedForVideo_ = false;
    bool readReport_ = false;
};

}  // namespace fw
