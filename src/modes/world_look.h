#pragma once

#include <string_view>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/render/color.h"

namespace fw {

/// How a world's background looks, as data: the painter (BackdropPainter) draws any look.
///
/// Units are the background's own: world units at a background scale of 1, the origin at the
/// middle of a 1920 × 1080 view, y up. That view shows x in −56.9..56.9 and y in −32..32; the
/// fighters stand around y = −10 and x = ±30, so the looks keep detail and contrast near the
/// horizon, the top corners and the bottom, and leave the middle calm.
///
/// Parallax is how much a layer moves with the camera: 0 stays fixed on the screen (the sky),
/// 1 moves with the world (the fighters), values between make distant layers lag.

/// The outline of a row of hills.
enum class RidgeShape {
    Rolling,  ///< soft green hills
    Dunes,    ///< long windward slopes and a steep fall behind each crest
    Peaks,    ///< sharp mountains of uneven heights
    Crags,    ///< broken, jagged rock
    Mesas,    ///< flat-topped table hills with steep sides
    Billows,  ///< round cloud tops, a sea of clouds
};

struct RidgeLayer {
    RidgeShape shape = RidgeShape::Rolling;
    /// Height of the ridge's middle and its swing either way.
    float baseY = -20.0f;
    float height = 3.0f;
    /// Breadth of the shape: crests lie about 6 × wavelength apart (3 for Billows).
    float wavelength = 12.0f;
    float parallax = 0.3f;
    float phase = 0.0f;
    engine::Color color;
    /// A band of `rim` along the top: a lit crest (rimFrom 0) or caps on the highest parts only
    /// (rimFrom toward 1: snow on the peaks). `rimDepth` is how far down it reaches at the top.
    engine::Color rim = engine::Color::Clear;
    float rimDepth = 0.0f;
    float rimFrom = 0.0f;
    /// Units per second the ridge slides sideways (clouds drift; hills keep still).
    float drift = 0.0f;
};

enum class BodyKind { None, Sun, Moon };

/// The sun or the moon.
struct SkyBody {
    BodyKind kind = BodyKind::None;
    engine::Vec2 position{};
    float radius = 4.0f;
    engine::Color color = engine::Color::White;
    /// The halo: `glowSize` radii across at its edge, fading out.
    engine::Color glow = engine::Color::Clear;
    float glowSize = 2.0f;
    /// Stripes of sky across the lower half (a sun sinking into haze).
    bool bands = false;
};

struct CloudLook {
    int count = 0;
    engine::Color color = engine::Color::White;
    /// Band of heights the clouds keep to.
    float lowY = 16.0f;
    float highY = 28.0f;
    float size = 2.2f;
    /// Units per second; clouds wrap round the screen.
    float speed = 1.0f;
    /// Long thin streaks instead of puffs.
    bool wispy = false;
};

/// Small things moving over the whole screen.
enum class WeatherKind { None, Pollen, Sand, Snow, Embers, Fireflies, Sparkles };

struct WeatherLook {
    WeatherKind kind = WeatherKind::None;
    int count = 0;
    engine::Color color = engine::Color::White;
    /// Size of one flake, ember or speck in units.
    float size = 0.25f;
    /// Units per second along the kind's own direction (snow falls, embers rise, sand blows).
    float speed = 2.0f;
};

/// Things that fly across the sky now and then.
enum class FlyerKind { None, Birds, Bats, ShootingStars };

/// A thing standing on a ridge or floating in the sky.
enum class PropKind {
    Tree,      ///< round-topped tree
    Pine,      ///< fir; `accent` tips its boughs (snow)
    Windmill,  ///< its sails turn
    Cactus,    ///< saguaro
    Pyramid,   ///< `accent` is the lit face
    Volcano,   ///< glowing crater, lava streaks, a plume of smoke
    Castle,    ///< towers and walls; `accent` is the lit windows
    Island,    ///< floating rock with a grassy top (`accent`); it bobs
    Temple,    ///< a floating island carrying a pillared temple; `accent` is its gold
    Flowers,   ///< blooms of `color` and `accent` (and white) scattered over `size` units of a ridge
};

struct Prop {
    PropKind kind = PropKind::Tree;
    /// Index of the ridge it stands on (drawn just after it, moving with it), or −1 for a prop
    /// that floats at `at` with its own parallax.
    int ridge = -1;
    /// On a ridge only `at.x` counts, and `at.y` sinks the foot below the ridge line; floating
    /// props are centred on `at`.
    engine::Vec2 at{};
    /// Overall height in units.
    float size = 4.0f;
    engine::Color color;
    engine::Color accent = engine::Color::Clear;
    /// For floating props.
    float parallax = 0.1f;
};

struct WorldLook {
    std::string_view name;
    /// Sky from the top of the screen, through `skyMid` halfway down, to `skyHorizon` at
    /// `horizonY` and below.
    engine::Color skyTop;
    engine::Color skyMid;
    engine::Color skyHorizon;
    float horizonY = -12.0f;
    SkyBody body;
    int stars = 0;
    engine::Color starColor = engine::Color::White;
    CloudLook clouds;
    /// Far to near.
    std::vector<RidgeLayer> ridges;
    std::vector<Prop> props;
    WeatherLook weather;
    FlyerKind flyers = FlyerKind::None;
    engine::Color flyerColor = engine::Color::Black;
    /// A glow rising from the bottom edge (lava light); clear for none.
    engine::Color groundGlow = engine::Color::Clear;
};

}  // namespace fw
