#pragma once

#include <memory>

#include "engine/render/color.h"
#include "engine/render/render_component.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

/// The seasonal gift box thrown out of an enemy killed by a headshot: a small wrapped box on a
/// dynamic body that tumbles away. Purely a show; the count is what the match settles.
class HolidayBox : public engine::RenderComponent {
public:
    /// Side of the box in world units.
    float size = 2.2f;
    engine::Color paperColor{0.86f, 0.16f, 0.2f, 1.0f};
    engine::Color ribbonColor{1.0f, 0.84f, 0.2f, 1.0f};

    /// The box template: this drawing on a dynamic body with a box collider (tag "Untagged").
    static std::unique_ptr<engine::GameObject> MakeTemplate();

    void Render(engine::Renderer& renderer) override;
};

}  // namespace fw
