/*
 * Keeps a ring buffer of timed world positions and draws it as a strip. LateUpdate first drops
 * expired points at the old end, then records the current position. Render turns what is left into
 * screen points, newest first, and leaves the ring alone. head_ and count_ describe the live part
 * of the ring, and every index wraps modulo its size.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace fw::engine {

void TrailRenderer::Awake() {
    ring_.assign(static_cast<std::size_t>(std::max(maxPoints, 2)), Point{{}, 0.0});
    // One more than the ring holds, for the live point at the object itself.
    strip_.reserve(ring_.size() + 1);
    Clear();
}

void TrailRenderer::Clear() {
    head_ = 0;
    count_ = 0;
    hasLastRecorded_ = false;
}

Vec2 TrailRenderer::GetPosition(int index) const { return At(static_cast<std::size_t>(index)).position; }
double TrailRenderer::PointTime(int index) const { return At(static_cast<std::size_t>(index)).time; }

void TrailRenderer::LateUpdate() {
    // An empty ring would make the modulo below divide by zero.
    if (ring_.empty()) Awake();
    const double now = Time::time;
    const double life = std::max(time, 0.0f);
    while (count_ > 0 && now - At(0).time >= life) {
        head_ = (head_ + 1) % ring_.size();
        --count_;
    }
    // Tested after the expiry loop, so a trail that stopped emitting still fades out.
    if (!emitting) return;
    Vec2 p = transform->Position();
    // The equality test matters when minVertexDistance is 0: no squared length is below 0, so an
    // object at rest would otherwise fill the ring.
    if (hasLastRecorded_ &&
        (p == lastRecorded_ || (p - lastRecorded_).SqrLength() < minVertexDistance * minVertexDistance))
        return;
    if (count_ == ring_.size()) {  // full: the oldest point makes room
        head_ = (head_ + 1) % ring_.size();
        --count_;
    }
    ring_[(head_ + count_) % ring_.size()] = Point{p, now};
    ++count_;
    lastRecorded_ = p;
    hasLastRecorded_ = true;
}

void TrailRenderer::Render(Renderer& renderer) {
    if (count_ == 0 || time <= 0.0f) return;
    CameraView view = Camera::CurrentView(renderer.OutputSize());
    const float ppu = view.PixelsPerUnit();
    const double now = Time::time;
    auto point = [&](Vec2 world, double age) {
        // With time 0.25, an age of 0.125 gives t = 0.5, halfway between the start and end values.
        float t = std::clamp(static_cast<float>(age / time), 0.0f, 1.0f);
        return StripPoint{view.WorldToScreen(world), (startWidth + (endWidth - startWidth) * t) * ppu,
                          Color::Lerp(startColor, endColor, t)};
    };
    strip_.clear();
    // The head follows the object even between recorded points; a stopped trail ends where
    // its last point was recorded.
    if (emitting) strip_.push_back(point(transform->Position(), 0.0));
    for (std::size_t i = count_; i-- > 0;) strip_.push_back(point(At(i).position, now - At(i).time));
    DrawStrip(renderer, strip_, false, false);
}

}  // namespace fw::engine
