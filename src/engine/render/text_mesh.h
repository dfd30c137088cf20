#pragma once

#include <string>

#include "engine/render/color.h"
#include "engine/render/render_component.h"
#include "engine/render/text.h"

namespace fw::engine {

/// Text placed in the world (floating combat numbers, labels over fighters), drawn through the
/// main camera at its object's world position.
///
/// The glyphs are rendered at the projected size so they stay sharp at any zoom; they are not
/// rotated. The anchor (the object's position) sits on the block as `alignment` across and
/// `verticalAlignment` down. Text smaller than 1 pixel on screen is not drawn.
class TextMesh : public RenderComponent {
public:
    std::string text;
    /// Em height of the glyphs in world units, multiplied by the object's |y| scale.
    float characterSize = 1.0f;
    Color color = Color::White;
    TextAlignH alignment = TextAlignH::Center;
    TextAlignV verticalAlignment = TextAlignV::Middle;
    bool bold = false;

    /// The pixel size the text is drawn at for an output `outputHeight` pixels tall.
    int PixelSize(float outputHeight) const;

    void Render(Renderer& renderer) override;
};

}  // namespace fw::engine
