#pragma once

#include <memory>
#include <span>
#include <vector>

#include <SDL_render.h>

#include "engine/core/vec2.h"
#include "engine/render/color.h"

namespace fw::engine {

class TextCache;
class SpriteTextureCache;

/// Maps layout coordinates to output pixels: screen = layout * scale + offset.
/// The scale is uniform so circles stay round; y points down in both spaces.
struct ScreenTransform {
    float scale = 1.0f;
    Vec2 offset{};

    constexpr Vec2 Apply(Vec2 p) const { return {p.x * scale + offset.x, p.y * scale + offset.y}; }
    /// Output pixels back to layout coordinates (for pointer positions). Needs scale > 0.
    constexpr Vec2 Inverse(Vec2 screen) const { return {(screen.x - offset.x) / scale, (screen.y - offset.y) / scale}; }

    /// The largest uniform scale that fits a `layout`-sized area inside `output`, centred
    /// (bars on the sides or on top and bottom). Both sizes in pixels, > 0.
    static ScreenTransform Fit(Vec2 layout, Vec2 output);
};

/// How a thick line ends.
enum class LineCap { Butt, Round };

/// Immediate-mode 2D shape drawing on an SDL_Renderer, all through SDL_RenderGeometry.
///
/// Coordinates are layout pixels, y down, mapped to the output by the current ScreenTransform.
/// Sizes (widths, radii, thickness) are layout pixels too and scale with the transform.
/// Each call submits its shape at once (no deferred batch), so drawing may be freely mixed with
/// direct SDL calls. Vertex and index buffers are kept between calls: once they have grown to
/// the largest shape drawn, drawing does no heap allocation.
///
/// The renderer is not owned. Destroy this object (it holds the text and sprite textures) before the
/// SDL_Renderer it wraps.
class Renderer {
public:
    /// `sdl` must be non-null and outlive this object. Sets the draw blend mode to blending so
    /// colours with alpha < 1 mix with what is below.
    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* Sdl() const { return sdl_; }
    /// Output size in pixels (the window's drawable or the offscreen surface).
    Vec2 OutputSize() const;

    void SetTransform(const ScreenTransform& t) { transform_ = t; }
    const ScreenTransform& Transform2D() const { return transform_; }
    /// Back to identity: layout pixels are output pixels.
    void ResetTransform() { transform_ = {}; }

    /// Fills the whole output, ignoring the transform.
    void Clear(Color color);

    /// Axis-aligned rectangle with its top-left corner at (x, y). Negative sizes draw nothing.
    void FillRect(float x, float y, float w, float h, Color color);
    /// Border drawn inside the rectangle, `thickness` wide (a thickness of half the smaller side
    /// or more fills it).
    void OutlineRect(float x, float y, float w, float h, Color color, float thickness = 1.0f);
    /// Rectangle `w` × `h` centred on `center`, turned by `angleDegrees`: positive angles turn
    /// clockwise on screen (y down), the same sense as Vec2::Rotated in these coordinates.
    void FillRotatedRect(Vec2 center, float w, float h, float angleDegrees, Color color);
    /// Straight line `width` wide from `a` to `b`. Round caps add half discs at both ends; a
    /// zero-length round-capped line is a dot, a zero-length butt line draws nothing.
    void Line(Vec2 a, Vec2 b, float width, Color color, LineCap cap = LineCap::Butt);
    /// Disc; the segment count follows the on-screen radius so edges stay smooth.
    void FillCircle(Vec2 center, float radius, Color color);
    /// Ring whose outer edge is at `radius`, `thickness` wide toward the centre.
    void OutlineCircle(Vec2 center, float radius, Color color, float thickness = 1.0f);
    /// Simple polygon (no self-crossings), either winding. Convex outlines are drawn as a fan,
    /// concave ones are triangulated by ear clipping. Fewer than 3 points draw nothing.
    void FillPolygon(std::span<const Vec2> points, Color color);
    /// Rectangle with rounded corners; `radius` is clamped to half the smaller side.
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color color);
    /// Rectangle shaded from `top` at its top edge to `bottom` at its bottom edge.
    void FillVerticalGradient(float x, float y, float w, float h, Color top, Color bottom);
    /// One triangle with a colour per corner.
    void FillTriangle(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc);

    /// Copies `texture` (tinted by `tint` through its colour and alpha mod) into a rectangle
    /// given in layout pixels. `source` null means the whole texture.
    void DrawTexture(SDL_Texture* texture, const SDL_Rect* source, float x, float y, float w, float h, Color tint);
    /// The same with the destination in output pixels (no transform), for pixel-exact text.
    void DrawTextureScreen(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& dest, Color tint);

    /// The rendered-text textures made for this renderer (see Text).
    TextCache& Texts() { return *texts_; }
    /// The textures of cached sprites made for this renderer (SpriteLibrary::RegisterCached).
    SpriteTextureCache& SpriteTextures() { return *sprites_; }

    /// Segments used for a circle of `screenRadius` output pixels: enough that the chord
    /// strays less than about a third of a pixel from the arc, between 8 and 256.
    static int CircleSegments(float screenRadius);

private:
    void Vertex(Vec2 layout, SDL_Color color);
    void VertexScreen(Vec2 screen, SDL_Color color);
    void Triangle(int a, int b, int c);
    void Submit();
    void FanArc(Vec2 center, float radius, float startDegrees, float sweepDegrees, int segments, SDL_Color color,
                bool withCenter);
    void EarClip(int count, float winding);

    SDL_Renderer* sdl_;
    ScreenTransform transform_{};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<int> ring_;  // scratch for ear clipping
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<SpriteTextureCache> sprites_;
};

}  // namespace fw::engine
