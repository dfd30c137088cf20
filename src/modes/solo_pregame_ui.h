#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

class SoloMode;

/// The pregame screen of a one-player match (the campaign's and the survival ladder's derive
/// from it): a panel with the title, the world line and the world's picture in its frame, the
/// mode's own rows under them, and the back and start buttons.
class SoloPregameUI : public engine::Component {
public:
    /// The match about to start.
    engine::Ref<SoloMode> solo;
    engine::Ref<engine::Label> lbLevel, lbWorld;
    engine::Ref<engine::Sprite> sprWorld;

    /// Builds the panel on `ui`'s object for `match` with the title, the world line and the
    /// picture; returns the panel, for the mode's own rows.
    static engine::GameObject& BuildTop(SoloPregameUI& ui, SoloMode& match);
    /// Adds the back and start buttons to `panel` and hides the screen until the mode shows it.
    static void BuildButtons(SoloPregameUI& ui, engine::GameObject& panel);

    /// The picture of `world`: the mode's name for it, or the drawn one past the mode's list.
    void ShowWorldPicture(int world);
    /// The mode's StartGame, then the audio ad unless one is already playing.
    void StartPlayGame();
    /// Back to the menu.
    void BackToMenu();
};

}  // namespace fw
