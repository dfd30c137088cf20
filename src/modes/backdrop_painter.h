#pragma once

#include <initializer_list>
#include <span>

#include "combat/world_draw.h"
#include "modes/world_look.h"

namespace fw::engine {
class Renderer;
}  // namespace fw::engine

namespace fw {

/// Draws the parts of a WorldLook in the background's units (see world_look.h), through the
/// main camera, each part at its own parallax.
///
/// Everything that moves is a function of the background's clock (no state, no randomness
/// from the game's Random, no allocation), so a frame depends only on the time given.
class BackdropPainter {
public:
    /// A background whose origin is the world point `origin`, drawn `scale` times its size,
    /// `time` seconds into its animation.
    BackdropPainter(engine::Renderer& renderer, engine::Vec2 origin, float scale, float time);

    float Time() const { return time_; }
    float Scale() const { return scale_; }

    /// A background point of a layer with `parallax` as a world point, and as output pixels.
    engine::Vec2 World(engine::Vec2 local, float parallax) const;
    engine::Vec2 Screen(engine::Vec2 local, float parallax) const;
    /// The screen's edges in background units for a layer with `parallax`.
    float Left(float parallax) const;
    float Right(float parallax) const;
    float Bottom(float parallax) const;
    float Top(float parallax) const;

    /// Shapes in background units, on a layer with `parallax`.
    void Disc(engine::Vec2 center, float radius, engine::Color color, float parallax);
    void Line(engine::Vec2 a, engine::Vec2 b, float width, engine::Color color, float parallax);
    void Box(engine::Vec2 center, engine::Vec2 size, engine::Color color, float parallax);
    void Polygon(std::span<const engine::Vec2> points, engine::Color color, float parallax);
    void Polygon(std::initializer_list<engine::Vec2> points, engine::Color color, float parallax) {
        Polygon(std::span<const engine::Vec2>(points.begin(), points.size()), color, parallax);
    }
    /// A soft halo: `color` at `inner` units from the centre, fading smoothly to nothing at
    /// `outer` (inside `inner` it is left undrawn).
    void Glow(engine::Vec2 center, float inner, float outer, engine::Color color, float parallax);

    /// The parts of a look, in the order they are drawn.
    void Sky(const WorldLook& look);
    void Stars(int count, engine::Color color);
    void Body(const SkyBody& body, const WorldLook& look);
    void Clouds(const CloudLook& clouds);
    /// A row of hills, filled from its ridge line down to `fillTo` (background units of the row's
    /// own layer; the screen's bottom when lower). What lies below `fillTo` must be covered by a
    /// nearer row: filling it too would only paint pixels twice.
    void Ridge(const RidgeLayer& ridge, float fillTo = -1e9f);
    /// Height `y` of a layer with parallax `from` in the units of a layer with parallax `to`.
    float LayerY(float y, float from, float to) const;
    void Flyers(FlyerKind kind, engine::Color color);
    void Weather(const WeatherLook& weather);
    void GroundGlow(engine::Color color);

    /// The sky's colour at height `y` (background units).
    static engine::Color SkyColor(const WorldLook& look, float y, float top);
    /// The ridge line's height at `x` (background units), `time` seconds in.
    static float RidgeY(const RidgeLayer& ridge, float x, float time);
    /// The shape's outline at `u` (one crest per 2π, roughly), from −1 (valley) to 1 (crest).
    static float Profile(RidgeShape shape, float u);

private:
    WorldDraw draw_;
    engine::Renderer& renderer_;
    engine::Vec2 origin_;
    float scale_;
    float time_;
};

/// A number in [0, 1) fixed by `index` and `salt`: where the n-th star or flake sits.
float Scatter(int index, int salt);

}  // namespace fw
