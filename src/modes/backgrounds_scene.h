#pragma once

#include "engine/core/component.h"

namespace fw {

class AnimatedBackgroundController;

/// The developer's look at the world backgrounds: one world at a time, full screen, with its
/// name and mood in a corner. Left and Right (or 1–9) change the world, S shakes the camera,
/// M turns the music setting off and on, H hides the caption.
class BackgroundsGallery : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    void Show(int world);
    void Caption();
};

/// Builds the "backgrounds" scene (a developer scene: --dev only), starting on --world N.
void BuildBackgroundsScene();

}  // namespace fw
