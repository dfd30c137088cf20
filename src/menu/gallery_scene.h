#pragma once

namespace fw {

/// The developer gallery (--dev --scene gallery): every widget of the UI toolkit, a tween of each
/// kind, sprites, lines, a trail, a particle burst, world text and a falling stack of boxes, so a
/// maintainer can see the engine's toolkit at work on one screen.
void BuildGalleryScene();

}  // namespace fw
