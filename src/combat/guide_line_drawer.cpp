/*
 * Shows where a shot will go, either as a row of dot objects or as a stored arc. ShowShootLine
 * places and activates the dots, while ShowArc deactivates them and copies the arc's points.
 * Render draws the arc whenever it has two or more points and looks at the dots only otherwise, so
 * HideShootLine has to clear both. The dot objects just hold a position and an active flag; the
 * circles themselves are painted in Render.
 */
#include "combat/guide_line_drawer.h"

#include <algorithm>
#include <string>

#include "combat/trajectory_predictor.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

void GuideLineDrawer::Awake() {
    sortingLayer = engine::SortingLayers::kUpper;
    // A drawer copied without its dots (or with too few) makes the missing ones.
    std::erase_if(dots, [](const engine::Ref<GameObject>& d) { return !d; });
    // Names continue from the dots that were kept: with 5 left, the first new one is "Dot 5". New
    // dots start inactive, so nothing shows before a line is asked for.
    while (static_cast<int>(dots.size()) < DotCount) {
        GameObject* dot = gameObject->CreateChild("Dot " + std::to_string(dots.size()));
        dot->SetActive(false);
        dots.emplace_back(dot);
    }
}

void GuideLineDrawer::Start() { HideShootLine(); }

void GuideLineDrawer::RemapReferences(const engine::CloneMap& map) {
    // Swaps each handle for its counterpart in the map, so that a cloned drawer moves its own dots
    // and not those of its source.
    for (auto& d : dots) d = map.Map(d);
}

void GuideLineDrawer::ShowShootLine(Vec2 dir, Vec2 start, float maxVelocity, float multiplier, int length) {
    // A near-zero direction is not normalised, as that would divide by almost nothing.
    const Vec2 unit = dir.Length() > 1e-5f ? dir.Normalized() : Vec2{};
    const Vec2 v = unit * maxVelocity * multiplier;
    const int count = std::min(length, static_cast<int>(dots.size()));
    for (int i = 0; i < count; ++i) {
        GameObject* dot = dots[static_cast<std::size_t>(i)].Get();
        if (!dot) continue;
        const Vec2 p = TrajectoryPredictor::CalculatePosition(static_cast<float>(i) * DotInterval, v, start);
        dot->SetActive(true);
        dot->transform.SetPosition(p);
    }
}

void GuideLineDrawer::HideShootLine() {
    arc_.points.clear();
    arc_.hits = false;
    arc_.target = {};
    const int count = std::min(DotCount, static_cast<int>(dots.size()));
    for (int i = 0; i < count; ++i)
        if (GameObject* dot = dots[static_cast<std::size_t>(i)].Get()) dot->SetActive(false);
}

void GuideLineDrawer::ShowArc(const AimArc& arc) {
    for (const auto& d : dots)
        if (GameObject* dot = d.Get()) dot->SetActive(false);
    arc_.points.assign(arc.points.begin(), arc.points.end());
    arc_.hits = arc.hits;
    arc_.target = arc.target;
}

bool GuideLineDrawer::Showing() const {
    if (!arc_.points.empty()) return true;
    // This asks for the dot's own flag, while Render needs the whole parent chain active, so a
    // line under an inactive parent counts as showing but is not drawn.
    return std::any_of(dots.begin(), dots.end(),
                       [](const engine::Ref<GameObject>& d) { return d && d->ActiveSelf(); });
}

void GuideLineDrawer::Render(engine::Renderer& renderer) {
    const engine::CameraView view = engine::Camera::CurrentView(renderer.OutputSize());
    const engine::WorldRect visible = view.VisibleRect();
    if (arc_.points.size() >= 2) {
        // Dots at an even pace along the path (the steps themselves bunch up where it is slow),
        // all of one size: the arc is read for where it goes, not how fast.
        const float r = std::max(view.WorldToPixels(ArcDotRadius), 2.0f);
        const engine::Color rim(0.1f, 0.1f, 0.15f, 0.5f), dot(1.0f, 1.0f, 1.0f, 0.85f);
        // Distance into the next segment at which the next dot falls, so the spacing runs on
        // across the joints. With segments of length 1 and spacing 1.7, the first has a dot at 0
        // and carries 0.7, the second has one at 0.7 and carries 1.4, and the third has none and
        // carries 0.4.
        float carried = 0.0f;
        for (std::size_t i = 1; i < arc_.points.size(); ++i) {
            const Vec2 a = arc_.points[i - 1], b = arc_.points[i];
            const float length = (b - a).Length();
            float at = carried;
            // A segment of length 0 never enters the loop, so the division by length below cannot
            // be by zero.
            for (; at < length; at += ArcDotSpacing) {
                const Vec2 p = a + (b - a) * (at / length);
                if (!visible.Overlaps(p, DotRadius)) continue;
                const Vec2 s = view.WorldToScreen(p);
                renderer.FillCircle(s, r + std::max(1.0f, r * 0.3f), rim);
                renderer.FillCircle(s, r, dot);
            }
            carried = at - length;
        }
        if (arc_.hits) {
            const Vec2 s = view.WorldToScreen(arc_.points.back());
            const float ring = std::max(view.WorldToPixels(0.9f), 4.0f);
            renderer.OutlineCircle(s, ring + 2.0f, rim, 5.0f);
            renderer.OutlineCircle(s, ring, engine::Color(1.0f, 0.9f, 0.3f, 0.95f), 3.0f);
        }
        return;
    }
    const int count = static_cast<int>(dots.size());
    // Dots shrink and fade along the path, so the eye reads the direction at once.
    for (int i = 0; i < count; ++i) {
        const GameObject* dot = dots[static_cast<std::size_t>(i)].Get();
        if (!dot || !dot->ActiveInHierarchy()) continue;
        const Vec2 p = dot->transform.Position();
        // Runs from 0 at the first dot to 1 at dot 19: the radius goes from 0.42 to 0.22 and the
        // alpha from 0.95 to 0.5.
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(DotCount - 1) : 0.0f;
        const float radius = DotRadius + (DotEndRadius - DotRadius) * t;
        if (!visible.Overlaps(p, radius)) continue;
        const Vec2 s = view.WorldToScreen(p);
        const float r = std::max(view.WorldToPixels(radius), 1.5f);
        const float alpha = 0.95f - 0.45f * t;
        renderer.FillCircle(s, r + std::max(1.0f, r * 0.3f), engine::Color(0.1f, 0.1f, 0.15f, alpha * 0.55f));
        renderer.FillCircle(s, r, engine::Color(1.0f, 1.0f, 1.0f, alpha));
    }
}

}  // namespace fw
