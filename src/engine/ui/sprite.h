#pragma once

#include <string>

#include "engine/render/sprite_library.h"
#include "engine/ui/widget.h"

namespace fw::engine {

/// A picture from the SpriteLibrary, drawn into the widget's rectangle.
///
/// `color` tints it (white shows it as drawn). An empty `spriteName` draws nothing; an unknown
/// one draws nothing and is logged once by the library. The picture turns with the widget.
class Sprite : public Widget {
public:
    std::string spriteName;
    /// Part drawn, 0..1 (values outside are clamped when drawn).
    float fillAmount = 1.0f;
    FillDirection fillDirection = FillDirection::Horizontal;
    bool invertFill = false;

    Sprite() = default;
    explicit Sprite(std::string name, float w = 0.0f, float h = 0.0f) : spriteName(std::move(name)) {
        width = w;
        height = h;
    }

    void Draw(Renderer& renderer, const WidgetPlacement& placement) override;

protected:
    /// Draws the picture with this tint (subclasses darken it when pressed, say).
    void DrawTinted(Renderer& renderer, const WidgetPlacement& placement, Color tint);
};

}  // namespace fw::engine
