/*
 * Projects a world position and a world-unit character size through the current camera, then
 * leaves layout and drawing to Text.
 */
#include "engine/render/text_mesh.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace fw::engine {

namespace {
constexpr float kMaxPixelSize = 1024.0f;  // the font's own limit
}  // namespace

int TextMesh::PixelSize(float outputHeight) const {
    // Just the height is given, so the width is filled in as 16:9.
    CameraView view = Camera::CurrentView({outputHeight * 16.0f / 9.0f, outputHeight});
    float scale = transform ? std::fabs(transform->LossyScale().y) : 1.0f;
    float px = characterSize * scale * view.PixelsPerUnit();
    // Zero tells Render to skip the text. Infinity ends here too instead of being capped at
    // kMaxPixelSize.
    if (!std::isfinite(px) || px < 1.0f) return 0;
    return static_cast<int>(std::lround(std::min(px, kMaxPixelSize)));
}

void TextMesh::Render(Renderer& renderer) {
    if (text.empty() || color.a <= 0.0f) return;
    Vec2 output = renderer.OutputSize();
    int size = PixelSize(output.y);
    if (size <= 0) return;
    Vec2 at = Camera::CurrentView(output).WorldToScreen(transform->Position());
    Text::DrawText(renderer, text, at.x, at.y, size, color, alignment, verticalAlignment, bold);
}

}  // namespace fw::engine
