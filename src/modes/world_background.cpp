#include "modes/world_background.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sorting_layers.h"
#include "modes/backdrop_painter.h"
#include "modes/backdrop_props.h"
#include "modes/world_backgrounds.h"

namespace fw {

WorldBackground::WorldBackground() { sortingLayer = engine::SortingLayers::kBackground; }

const WorldLook* WorldBackground::Look() const {
    const auto looks = WorldLooks();
    if (look < 0 || static_cast<std::size_t>(look) >= looks.size()) return nullptr;
    return &looks[static_cast<std::size_t>(look)];
}

void WorldBackground::Update() {
    clock_ += engine::Time::unscaledDeltaTime;
    // Kept short of where float seconds lose the precision the slow drifts need (about 2 days).
    if (clock_ > 100000.0f) clock_ -= 100000.0f;
}

void WorldBackground::Render(engine::Renderer& renderer) {
    const WorldLook* l = Look();
    if (!l) return;
    BackdropPainter painter(renderer, transform->Position(), transform->LossyScale().x, clock_);
    painter.Sky(*l);
    painter.Stars(l->stars, l->starColor);
    painter.Body(l->body, *l);
    painter.Clouds(l->clouds);
    for (const Prop& prop : l->props)
        if (prop.ridge < 0) DrawProp(painter, prop, *l);  // floating in the sky, behind every ridge
    for (std::size_t i = 0; i < l->ridges.size(); ++i) {
        const RidgeLayer& ridge = l->ridges[i];
        // Fill only down to where the next, nearer row surely covers (its lowest point).
        float fillTo = -1e9f;
        if (i + 1 < l->ridges.size()) {
            const RidgeLayer& next = l->ridges[i + 1];
            fillTo = painter.LayerY(next.baseY - next.height - 0.5f, next.parallax, ridge.parallax);
        }
        painter.Ridge(ridge, fillTo);
        for (const Prop& prop : l->props)
            if (prop.ridge == static_cast<int>(i)) DrawProp(painter, prop, *l);
    }
    painter.Flyers(l->flyers, l->flyerColor);
    painter.Weather(l->weather);
    painter.GroundGlow(l->groundGlow);
}

}  // namespace fw
