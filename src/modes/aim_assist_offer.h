#pragma once

#include "engine/core/component.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

/// The offer of aim assist after three lost matches in a row (GameSettings::RecordMatchResult):
/// a small panel over the result screen that explains what it does and asks. "Turn on" turns
/// it on; "Not now" closes the panel and leaves it off (the offer comes back after three more
/// losses in a row). It is never turned on without the player's press.
class AimAssistOffer : public engine::Component {
public:
    /// Counts the match and, when the offer is due, opens it over `screen` and returns it.
    static AimAssistOffer* AfterMatch(engine::GameObject& screen, bool won);

    /// The buttons.
    void Accept();
    void Decline();
};

}  // namespace fw
