/*
 * Builds the fixed table of animated world scenery and hands it out as a read-only view. Each
 * entry is pure data: sky colours, a sun or moon, clouds, rows of hills, props, weather and
 * flyers, with no drawing code here. The table is made in one go on the first request and kept for
 * the rest of the run, so later requests only get a view of the same entries. WorldBackground
 * picks an entry by its position and passes its parts to the painter every frame, which makes the
 * order of the worlds, and of the rows and props inside each, part of the contract.
 */
#include "modes/world_backgrounds.h"

#include <vector>

namespace fw {

namespace {

using engine::Color;

// Shortens the colour entries below, which give channels as whole numbers from 0 to 255. Alpha
// comes last and defaults to 255, fully opaque, so only see-through things such as glows, thin
// clouds and faint stars spell it out: the meadow sun's glow has alpha 110, about 43% of full.
// Nothing is clamped at this point; the numbers go to FromBytes as written, so keep new entries
// within the byte range.
constexpr Color C(int r, int g, int b, int a = 255) { return Color::FromBytes(r, g, b, a); }

// Ridges must be listed from farthest to nearest, because Render paints them in list order, each
// over the last. In every world here baseY falls and parallax rises along the list. Each row is
// filled only down to the lowest point of the next one: the meadow's first row stops at -21 - 3 -
// 0.5 = -24.5, taken at parallax 0.3 and converted to the row's own 0.12. A nearer row whose
// height understates its real dip would leave a gap under the row behind it. The last row is
// filled down without a practical limit.
std::vector<WorldLook> MakeLooks() {
    // The position in this vector is the world's number, the value WorldBackground::look holds, so
    // 0 is the meadow, 2 the frost pass and 5 the citadel. Add new worlds at the end; inserting or
    // reordering gives every later world another number, and objects that store the old one would
    // show different scenery. The name field plays no part in that lookup. A push_back may also
    // move the entries already placed, so take no pointer or reference to an entry while the list
    // is still growing.
    std::vector<WorldLook> looks;

    // 0: Greenmeadow Vale, noon. Clean blue sky, rolling green rows, trees and a windmill.
    looks.push_back({
        .name = "meadow", .skyTop = C(70, 146, 224), .skyMid = C(128, 188, 240), .skyHorizon = C(216, 238, 248),
        .horizonY = -12.0f,
        .body = {.kind = BodyKind::Sun, .position = {40.0f, 15.0f}, .radius = 3.6f, .color = C(255, 248, 218),
                 .glow = C(255, 244, 196, 110), .glowSize = 2.8f},
        .clouds = {.count = 6, .color = C(255, 255, 255, 235), .lowY = 17.0f, .highY = 28.0f, .size = 2.3f,
                   .speed = 1.1f},
        .ridges = {{.shape = RidgeShape::Rolling, .baseY = -15.0f, .height = 3.4f, .wavelength = 16.0f,
                    .parallax = 0.12f, .phase = 0.4f, .color = C(156, 200, 176)},
                   {.shape = RidgeShape::Rolling, .baseY = -21.0f, .height = 3.0f, .wavelength = 11.0f,
                    .parallax = 0.3f,
                    .phase = 1.9f, .color = C(108, 172, 112), .rim = C(140, 196, 124), .rimDepth = 0.7f},
                   {.shape = RidgeShape::Rolling, .baseY = -27.5f, .height = 2.3f, .wavelength = 8.5f, .parallax = 0.6f,
                    .phase = 3.1f, .color = C(72, 140, 78), .rim = C(98, 164, 90), .rimDepth = 0.6f}},
        .props = {{.kind = PropKind::Windmill, .ridge = 0, .at = {-31.0f, 0.3f}, .size = 7.0f,
                   .color = C(206, 214, 222), .accent = C(244, 238, 226)},
                  {.kind = PropKind::Tree, .ridge = 1, .at = {-47.0f, 0.5f}, .size = 5.5f, .color = C(70, 136, 76),
                   .accent = C(112, 176, 100)},
                  {.kind = PropKind::Tree, .ridge = 1, .at = {-41.5f, 0.5f}, .size = 4.2f, .color = C(78, 146, 80),
                   .accent = C(118, 182, 104)},
                  {.kind = PropKind::Tree, .ridge = 1, .at = {43.0f, 0.5f}, .size = 5.8f, .color = C(70, 136, 76),
                   .accent = C(112, 176, 100)},
                  {.kind = PropKind::Tree, .ridge = 1, .at = {49.5f, 0.5f}, .size = 4.4f, .color = C(78, 146, 80),
                   .accent = C(118, 182, 104)},
                  {.kind = PropKind::Tree, .ridge = 2, .at = {-53.0f, 0.4f}, .size = 6.5f, .color = C(52, 112, 60),
                   .accent = C(86, 146, 78)},
                  {.kind = PropKind::Flowers, .ridge = 2, .at = {-40.0f, 0.3f}, .size = 16.0f, .color = C(246, 196, 74),
                   .accent = C(236, 120, 150)},
                  {.kind = PropKind::Flowers, .ridge = 2, .at = {44.0f, 0.3f}, .size = 20.0f, .color = C(246, 196, 74),
                   .accent = C(236, 120, 150)}},
        .weather = {.kind = WeatherKind::Pollen, .count = 18, .color = C(255, 252, 220, 200), .size = 0.16f,
                    .speed = 1.4f},
        .flyers = FlyerKind::Birds, .flyerColor = C(62, 84, 110),
    });

    // 1: Sunscar Dunes, dusk. A banded sun sinking behind table hills, dunes glowing gold.
    looks.push_back({
        .name = "dunes", .skyTop = C(58, 42, 108), .skyMid = C(206, 100, 96), .skyHorizon = C(252, 194, 122),
        .horizonY = -12.0f,
        .body = {.kind = BodyKind::Sun, .position = {0.0f, -6.5f}, .radius = 9.5f, .color = C(255, 222, 132),
                 .glow = C(255, 168, 96, 60), .glowSize = 2.2f, .bands = true},
        .stars = 26, .starColor = C(255, 236, 220, 150),
        .clouds = {.count = 5, .color = C(255, 168, 150, 120), .lowY = 17.0f, .highY = 26.0f, .size = 1.6f,
                   .speed = 0.7f, .wispy = true},
        .ridges = {{.shape = RidgeShape::Mesas, .baseY = -11.5f, .height = 3.2f, .wavelength = 5.5f, .parallax = 0.08f,
                    .phase = 0.7f, .color = C(150, 74, 92)},
                   {.shape = RidgeShape::Dunes, .baseY = -17.0f, .height = 2.6f, .wavelength = 5.0f, .parallax = 0.22f,
                    .phase = 1.0f, .color = C(196, 106, 86), .rim = C(232, 146, 104), .rimDepth = 0.9f},
                   {.shape = RidgeShape::Dunes, .baseY = -23.0f, .height = 3.0f, .wavelength = 4.2f, .parallax = 0.42f,
                    .phase = 2.6f, .color = C(222, 134, 82), .rim = C(248, 180, 112), .rimDepth = 1.0f},
                   {.shape = RidgeShape::Dunes, .baseY = -29.0f, .height = 2.2f, .wavelength = 3.3f, .parallax = 0.7f,
                    .phase = 4.4f, .color = C(176, 94, 64), .rim = C(214, 128, 82), .rimDepth = 0.8f}},
        .props = {{.kind = PropKind::Pyramid, .ridge = 1, .at = {36.0f, 1.4f}, .size = 6.5f, .color = C(162, 78, 84),
                   .accent = C(214, 122, 96)},
                  {.kind = PropKind::Pyramid, .ridge = 1, .at = {45.0f, 1.4f}, .size = 4.2f, .color = C(162, 78, 84),
                   .accent = C(214, 122, 96)},
                  {.kind = PropKind::Cactus, .ridge = 3, .at = {-49.0f, 0.3f}, .size = 6.0f, .color = C(104, 50, 52)},
                  {.kind = PropKind::Cactus, .ridge = 3, .at = {47.0f, 0.3f}, .size = 4.5f, .color = C(104, 50, 52)}},
        .weather = {.kind = WeatherKind::Sand, .count = 22, .color = C(255, 222, 170, 90), .size = 0.2f, .speed = 9.0f},
    });

    // 2: Frostpeak Pass, a cold bright day. Snow-capped peaks, fir woods, steady snowfall.
    looks.push_back({
        .name = "frost", .skyTop = C(92, 134, 192), .skyMid = C(158, 194, 226), .skyHorizon = C(228, 238, 246),
        .horizonY = -10.0f,
        .body = {.kind = BodyKind::Sun, .position = {-42.0f, 14.0f}, .radius = 3.0f, .color = C(252, 252, 242),
                 .glow = C(244, 248, 255, 110), .glowSize = 3.4f},
        .clouds = {.count = 4, .color = C(238, 244, 252, 210), .lowY = 18.0f, .highY = 27.0f, .size = 2.6f,
                   .speed = 0.6f},
        .ridges = {{.shape = RidgeShape::Peaks, .baseY = -8.5f, .height = 8.5f, .wavelength = 2.6f, .parallax = 0.06f,
                    .phase = 0.3f, .color = C(170, 192, 216), .rim = C(242, 247, 252), .rimDepth = 4.5f,
                        .rimFrom = 0.45f},
                   {.shape = RidgeShape::Peaks, .baseY = -14.0f, .height = 6.0f, .wavelength = 2.0f, .parallax = 0.18f,
                    .phase = 2.2f, .color = C(124, 152, 182), .rim = C(236, 243, 250), .rimDepth = 3.2f,
                        .rimFrom = 0.5f},
                   {.shape = RidgeShape::Rolling, .baseY = -22.0f, .height = 1.8f, .wavelength = 9.0f,
                    .parallax = 0.38f,
                    .phase = 1.2f, .color = C(196, 214, 228), .rim = C(238, 244, 250), .rimDepth = 0.6f},
                   {.shape = RidgeShape::Rolling, .baseY = -28.0f, .height = 1.6f, .wavelength = 7.5f,
                    .parallax = 0.65f,
                    .phase = 2.8f, .color = C(226, 236, 246), .rim = C(250, 252, 255), .rimDepth = 0.5f}},
        .props = {{.kind = PropKind::Pine, .ridge = 2, .at = {-52.0f, 0.4f}, .size = 6.5f, .color = C(52, 96, 104),
                   .accent = C(236, 244, 250)},
                  {.kind = PropKind::Pine, .ridge = 2, .at = {-47.0f, 0.4f}, .size = 5.0f, .color = C(60, 106, 112),
                   .accent = C(236, 244, 250)},
                  {.kind = PropKind::Pine, .ridge = 2, .at = {-42.5f, 0.4f}, .size = 5.8f, .color = C(52, 96, 104),
                   .accent = C(236, 244, 250)},
                  {.kind = PropKind::Pine, .ridge = 2, .at = {41.0f, 0.4f}, .size = 5.4f, .color = C(60, 106, 112),
                   .accent = C(236, 244, 250)},
                  {.kind = PropKind::Pine, .ridge = 2, .at = {46.0f, 0.4f}, .size = 6.8f, .color = C(52, 96, 104),
                   .accent = C(236, 244, 250)},
                  {.kind = PropKind::Pine, .ridge = 2, .at = {51.5f, 0.4f}, .size = 5.0f, .color = C(60, 106, 112),
                   .accent = C(236, 244, 250)},
                  {.kind = PropKind::Pine, .ridge = 3, .at = {-55.0f, 0.3f}, .size = 8.0f, .color = C(40, 78, 88),
                   .accent = C(244, 248, 252)}},
        .weather = {.kind = WeatherKind::Snow, .count = 80, .color = C(255, 255, 255, 230), .size = 0.22f,
                    .speed = 3.2f},
    });

    // 3: Emberfang Ridge, a red night. A smoking volcano, black crags lit from below, embers.
    looks.push_back({
        .name = "ember", .skyTop = C(26, 14, 30), .skyMid = C(64, 24, 40), .skyHorizon = C(200, 78, 38),
        .horizonY = -17.0f, .stars = 14, .starColor = C(255, 200, 170, 110),
        .clouds = {.count = 5, .color = C(70, 34, 40, 150), .lowY = 15.0f, .highY = 26.0f, .size = 2.0f, .speed = 0.9f,
                   .wispy = true},
        .ridges = {{.shape = RidgeShape::Crags, .baseY = -15.0f, .height = 4.5f, .wavelength = 2.6f, .parallax = 0.08f,
                    .phase = 0.6f, .color = C(78, 32, 36), .rim = C(150, 56, 40), .rimDepth = 0.5f},
                   {.shape = RidgeShape::Crags, .baseY = -19.5f, .height = 4.0f, .wavelength = 2.0f, .parallax = 0.28f,
                    .phase = 2.4f, .color = C(48, 20, 26), .rim = C(176, 62, 32), .rimDepth = 0.55f},
                   {.shape = RidgeShape::Crags, .baseY = -27.5f, .height = 3.0f, .wavelength = 1.6f, .parallax = 0.6f,
                    .phase = 4.1f, .color = C(26, 12, 16), .rim = C(226, 92, 34), .rimDepth = 0.45f}},
        .props = {{.kind = PropKind::Volcano, .ridge = 0, .at = {8.0f, 1.0f}, .size = 13.0f, .color = C(62, 26, 32),
                   .accent = C(255, 128, 40)}},
        .weather = {.kind = WeatherKind::Embers, .count = 55, .color = C(255, 196, 90), .size = 0.17f, .speed = 3.5f},
        .groundGlow = C(255, 92, 30, 90),
    });

    // 4: Moonveil Keep, a clear night. Full moon, stars, a castle on the hill, fireflies, bats.
    looks.push_back({
        .name = "keep", .skyTop = C(12, 16, 44), .skyMid = C(44, 50, 108), .skyHorizon = C(124, 110, 168),
        .horizonY = -12.0f,
        .body = {.kind = BodyKind::Moon, .position = {22.0f, 15.0f}, .radius = 4.8f, .color = C(246, 242, 222),
                 .glow = C(190, 204, 255, 80), .glowSize = 3.2f},
        .stars = 95, .starColor = C(236, 240, 255),
        .clouds = {.count = 4, .color = C(96, 104, 160, 110), .lowY = 14.0f, .highY = 25.0f, .size = 1.7f,
                   .speed = 0.6f, .wispy = true},
        .ridges = {{.shape = RidgeShape::Rolling, .baseY = -14.5f, .height = 3.0f, .wavelength = 14.0f,
                    .parallax = 0.1f, .phase = 2.0f, .color = C(42, 44, 90)},
                   {.shape = RidgeShape::Rolling, .baseY = -21.0f, .height = 3.4f, .wavelength = 10.0f,
                    .parallax = 0.3f, .phase = 0.2f, .color = C(28, 30, 66), .rim = C(66, 72, 126), .rimDepth = 0.5f},
                   {.shape = RidgeShape::Rolling, .baseY = -28.0f, .height = 2.2f, .wavelength = 7.5f, .parallax = 0.6f,
                    .phase = 3.6f, .color = C(16, 18, 42), .rim = C(44, 48, 92), .rimDepth = 0.4f}},
        .props = {{.kind = PropKind::Castle, .ridge = 1, .at = {-41.0f, 0.8f}, .size = 12.0f, .color = C(24, 24, 56),
                   .accent = C(255, 206, 118)},
                  {.kind = PropKind::Pine, .ridge = 1, .at = {37.0f, 0.5f}, .size = 5.5f, .color = C(20, 22, 50)},
                  {.kind = PropKind::Pine, .ridge = 1, .at = {42.0f, 0.5f}, .size = 7.0f, .color = C(20, 22, 50)},
                  {.kind = PropKind::Pine, .ridge = 1, .at = {47.5f, 0.5f}, .size = 5.0f, .color = C(20, 22, 50)},
                  {.kind = PropKind::Pine, .ridge = 2, .at = {54.0f, 0.4f}, .size = 8.0f, .color = C(12, 14, 34)}},
        .weather = {.kind = WeatherKind::Fireflies, .count = 24, .color = C(214, 255, 150), .size = 0.22f},
        .flyers = FlyerKind::Bats, .flyerColor = C(12, 12, 30),
    });

    // 5: Starfall Citadel, dawn above the clouds. Floating temples, a sea of clouds, falling stars.
    looks.push_back({
        .name = "citadel", .skyTop = C(72, 90, 188), .skyMid = C(184, 150, 216), .skyHorizon = C(255, 212, 196),
        .horizonY = -14.0f,
        .body = {.kind = BodyKind::Sun, .position = {0.0f, -15.0f}, .radius = 5.5f, .color = C(255, 246, 222),
                 .glow = C(255, 222, 186, 70), .glowSize = 3.4f},
        .stars = 30, .starColor = C(255, 250, 240, 170),
        .clouds = {.count = 4, .color = C(255, 236, 246, 200), .lowY = 4.0f, .highY = 12.0f, .size = 1.8f,
                   .speed = 0.8f},
        .ridges = {{.shape = RidgeShape::Billows, .baseY = -17.0f, .height = 2.0f, .wavelength = 2.8f,
                    .parallax = 0.12f,
                    .phase = 0.5f, .color = C(226, 196, 226), .rim = C(252, 232, 242), .rimDepth = 0.7f,
                        .drift = 0.35f},
                   {.shape = RidgeShape::Billows, .baseY = -22.5f, .height = 2.4f, .wavelength = 3.6f,
                    .parallax = 0.32f,
                    .phase = 1.5f, .color = C(238, 214, 236), .rim = C(255, 240, 248), .rimDepth = 0.8f, .drift = 0.6f},
                   {.shape = RidgeShape::Billows, .baseY = -28.5f, .height = 2.8f, .wavelength = 4.4f, .parallax = 0.6f,
                    .phase = 3.0f, .color = C(250, 234, 246), .rim = C(255, 250, 252), .rimDepth = 0.9f,
                        .drift = 0.9f}},
        .props = {{.kind = PropKind::Temple, .at = {42.0f, 12.0f}, .size = 8.0f, .color = C(150, 122, 172),
                   .accent = C(244, 204, 112), .parallax = 0.1f},
                  {.kind = PropKind::Island, .at = {-44.0f, 17.0f}, .size = 4.5f, .color = C(150, 122, 172),
                   .accent = C(176, 226, 196), .parallax = 0.08f},
                  {.kind = PropKind::Island, .at = {-26.0f, 25.0f}, .size = 2.6f, .color = C(160, 134, 182),
                   .accent = C(186, 232, 204), .parallax = 0.05f},
                  {.kind = PropKind::Island, .at = {22.0f, 27.0f}, .size = 2.0f, .color = C(160, 134, 182),
                   .accent = C(186, 232, 204), .parallax = 0.05f}},
        .weather = {.kind = WeatherKind::Sparkles, .count = 26, .color = C(255, 250, 226), .size = 0.16f,
                    .speed = 0.6f},
        .flyers = FlyerKind::ShootingStars, .flyerColor = C(255, 252, 236),
    });

    // Six entries leave here, numbered 0 to 5. A prop's ridge must be an index into its own
    // world's ridges: it is painted just after that row and before the next, so nearer hills can
    // hide its foot. The dunes have four rows, so their cacti may use 3; in the meadow, with three
    // rows, a prop on 3 would match no row and never appear. A negative ridge puts the prop in the
    // sky behind all rows. Fields an entry leaves out take the defaults of their struct, and those
    // written must follow its declaration order, as designated initializers require.
    return looks;
}

}  // namespace

// Gives a view, not a copy: the caller owns nothing, must not free it and cannot change an entry
// through it. The call is cheap enough to make every frame, as WorldBackground::Look does. The
// span does not check indexes, so the caller has to compare with size() first. Look does this and
// rejects negative numbers as well: with six worlds, 5 gives the citadel, while 6 or -1 gives null
// and nothing is drawn. Because that test uses size(), a world appended to the table becomes
// selectable there with no other change.
std::span<const WorldLook> WorldLooks() {
    // A function-local static is built when control first gets here, so the table does not depend
    // on the order in which other files' globals are set up, and the language makes that first
    // build happen once even if several threads arrive together. It has to stay static, since the
    // returned span and the pointer Look takes from it both refer to this storage. Being const,
    // the vector never grows or reallocates afterwards, so those pointers hold until the program's
    // statics are destroyed at exit.
    static const std::vector<WorldLook> looks = MakeLooks();
    // The vector converts to a span here, which is just a pointer to the first entry and a count,
    // here 6; no WorldLook is copied. With a plain local vector this same line would still
    // compile, but the span would point to freed memory as soon as the function returned.
    return looks;
}

}  // namespace fw
