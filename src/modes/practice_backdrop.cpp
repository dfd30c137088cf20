#include "modes/practice_backdrop.h"

#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"

namespace fw {

using engine::Color;
using engine::Vec2;

PracticeBackdrop::PracticeBackdrop() { sortingLayer = engine::SortingLayers::kBackground; }

void PracticeBackdrop::Update() { time_ += engine::Time::deltaTime; }

namespace {

// A row of hills as one polygon strip: the ridge is a sum of two slow waves, shifted by the
// camera times the row's parallax factor.
void DrawHills(engine::Renderer& r, const engine::CameraView& view, float baseY, float height,
               float wavelength, float parallax, float phase, Color color) {
    constexpr int kColumns = 24;
    const Vec2 out = view.outputSize;
    const float ppu = view.PixelsPerUnit();
    const float halfW = view.HalfWidth();
    std::array<Vec2, 4> quad;
    for (int i = 0; i < kColumns; ++i) {
        float sx0 = out.x * static_cast<float>(i) / kColumns;
        float sx1 = out.x * static_cast<float>(i + 1) / kColumns;
        auto ridge = [&](float sx) {
            // World x seen at this column, moved by the parallax of the row.
            float wx = (sx / out.x * 2.0f - 1.0f) * halfW + view.center.x * parallax;
            float y = baseY + height * (0.6f * std::sin(wx / wavelength + phase) +
                                        0.4f * std::sin(wx / (wavelength * 0.45f) + phase * 1.7f));
            return out.y * 0.5f - (y - view.center.y * (1.0f - parallax)) * ppu;
        };
        quad = {Vec2{sx0, ridge(sx0)}, Vec2{sx1, ridge(sx1)}, Vec2{sx1, out.y}, Vec2{sx0, out.y}};
        r.FillPolygon(quad, color);
    }
}

void DrawCloud(engine::Renderer& r, const engine::CameraView& view, Vec2 world, float size, Color color) {
    const Vec2 c = view.WorldToScreen(world);
    const float px = view.WorldToPixels(size);
    r.FillCircle(c, px, color);
    r.FillCircle({c.x - px * 1.1f, c.y + px * 0.25f}, px * 0.75f, color);
    r.FillCircle({c.x + px * 1.15f, c.y + px * 0.2f}, px * 0.8f, color);
    r.FillRoundedRect(c.x - px * 1.8f, c.y + px * 0.1f, px * 3.6f, px * 0.85f, px * 0.4f, color);
}

}  // namespace

void PracticeBackdrop::Render(engine::Renderer& renderer) {
    renderer.ResetTransform();
    const engine::CameraView view = engine::Camera::CurrentView(renderer.OutputSize());
    const Vec2 out = view.outputSize;
    renderer.FillVerticalGradient(0.0f, 0.0f, out.x, out.y * 0.78f, skyTop, skyHorizon);
    renderer.FillRect(0.0f, out.y * 0.78f - 1.0f, out.x, out.y * 0.22f + 1.0f, skyHorizon);

    // A soft sun high in a corner, away from the fighters.
    const Vec2 sun = view.WorldToScreen({view.center.x + view.HalfWidth() * 0.72f, view.center.y + 24.0f});
    const float sunR = view.WorldToPixels(4.0f);
    renderer.FillCircle(sun, sunR * 1.6f, Color{1.0f, 0.97f, 0.85f, 0.25f});
    renderer.FillCircle(sun, sunR, Color{1.0f, 0.96f, 0.8f, 0.95f});

    // Clouds drift right and wrap; they stay in the upper band.
    const float span = view.HalfWidth() * 2.0f + 30.0f;
    const std::array<Vec2, 5> clouds{Vec2{-40.0f, 25.0f}, Vec2{-5.0f, 28.0f}, Vec2{22.0f, 23.5f},
                                     Vec2{48.0f, 27.0f}, Vec2{-62.0f, 21.0f}};
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        float speed = cloudSpeed * (0.7f + 0.15f * static_cast<float>(i % 3));
        float x = clouds[i].x + time_ * speed + view.HalfWidth() + 15.0f;
        x = std::fmod(x, span);
        if (x < 0.0f) x += span;
        x -= view.HalfWidth() + 15.0f;
        DrawCloud(renderer, view, {view.center.x * 0.1f + x, clouds[i].y}, 2.2f + 0.4f * static_cast<float>(i % 2),
                  Color{1.0f, 1.0f, 1.0f, 0.85f});
    }

    // Hills: far rows move least with the camera and are paler (air in between).
    DrawHills(renderer, view, -17.0f, 3.5f, 17.0f, 0.15f, 0.4f, hillFar);
    DrawHills(renderer, view, -23.0f, 3.0f, 12.0f, 0.35f, 1.9f, hillMid);
    DrawHills(renderer, view, -28.5f, 2.4f, 9.0f, 0.6f, 3.1f, hillNear);
}

}  // namespace fw
