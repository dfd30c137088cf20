#pragma once

#include <vector>

#include "data/game_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_component.h"

namespace fw {

/// A polyline through a list of objects, redrawn every frame through their world positions.
class LineShow : public engine::RenderComponent {
public:
    /// The objects the line passes through, in order. Destroyed ones are skipped.
    std::vector<engine::Ref<engine::GameObject>> tfToShow;
    /// Width in world units and colour of the line.
    float width = 0.1f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    /// The line's points, one per object of tfToShow (sized when the component starts).
    const std::vector<engine::Vec2>& Points() const { return points_; }

    void Start() override;
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;
    void Render(engine::Renderer& renderer) override;

private:
    std::vector<engine::Vec2> points_;
    std::vector<engine::StripPoint> strip_;  // kept between frames: no allocation once grown
};

}  // namespace fw
