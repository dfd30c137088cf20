/*
 * Collects the positions of the live objects late in the frame, then draws them as one strip in
 * screen pixels.
 */
#include "combat/line_show.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"

namespace fw {

void LineShow::Start() {
    points_.assign(tfToShow.size(), engine::Vec2{});
    LateUpdate();
}

void LineShow::LateUpdate() {
    points_.resize(tfToShow.size());
    std::size_t n = 0;
    // Packs the live points together: for A, a destroyed object and C, the line runs straight from
    // A to C.
    for (const auto& t : tfToShow)
        if (t) points_[n++] = t->transform.Position();
    points_.resize(n);
}

void LineShow::RemapReferences(const engine::CloneMap& map) {
    for (auto& t : tfToShow) t = map.Map(t);
}

void LineShow::Render(engine::Renderer& renderer) {
    if (points_.size() < 2) return;
    const engine::CameraView view = engine::Camera::CurrentView(renderer.OutputSize());
    // Keeps a thin line at least one pixel wide when the camera is zoomed far out.
    const float w = std::max(view.WorldToPixels(width), 1.0f);
    const engine::Color c = color;
    strip_.clear();
    for (const engine::Vec2 p : points_) strip_.push_back({view.WorldToScreen(p), w, c});
    engine::DrawStrip(renderer, strip_, true);
}

}  // namespace fw
