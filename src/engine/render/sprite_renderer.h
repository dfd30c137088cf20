#pragma once

#include <string>

#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/render_component.h"

namespace fw::engine {

/// A named SpriteLibrary picture drawn at its object's place in the world, through the main
/// camera.
///
/// The picture is `size` world units across and up, centred on the object's position, scaled,
/// turned and mirrored with its transform. `flipX` mirrors it left-right on top of that.
/// A mirrored picture is drawn through a temporary texture the size of its on-screen box,
/// which costs more than a plain one: prefer mirroring a few large sprites to many small ones.
/// An unknown or empty name draws nothing (the library logs an unknown name once).
class SpriteRenderer : public RenderComponent {
public:
    std::string spriteName;
    /// Width and height in world units before the transform's scale.
    Vec2 size{1.0f, 1.0f};
    /// Multiplies the picture's colours; white shows it as designed.
    Color tint = Color::White;
    /// 0..1, multiplies the tint's alpha.
    float alpha = 1.0f;
    bool flipX = false;

    /// Where the picture lands this frame for `outputSize` pixels: the centre in output pixels,
    /// the size in output pixels, the clockwise on-screen angle and whether it is mirrored.
    struct Placement {
        Vec2 center;
        Vec2 size;
        float screenDegrees;
        bool mirrored;
    };
    Placement Place(Vec2 outputSize) const;

    void Render(Renderer& renderer) override;
};

}  // namespace fw::engine
