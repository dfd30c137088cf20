/*
 * Draws one piece of scenery for a background layer out of flat shapes, each size and offset a
 * fraction of the prop's height `h`. DrawProp first settles where the prop stands and at which
 * parallax, taking both from a ridge when the prop names a valid one, then hands that point to the
 * drawing function for its kind. Flowers are scattered and drawn in DrawProp itself. Movement
 * comes from the painter's clock alone, so nothing is kept between frames. Within a prop, later
 * shapes cover earlier ones, so the order of the calls is part of the picture.
 */
#include "modes/backdrop_props.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "modes/backdrop_painter.h"

namespace fw {

using engine::Color;
using engine::Vec2;

namespace {

// Radians in one degree (π / 180), for the trigonometric functions.
constexpr float kDegrees = 0.017453292f;

// Rotates `v` about the origin, counter-clockwise for positive angles since y points up: {0, 1}
// turned by 90 degrees becomes {-1, 0}. The length is kept, so a unit vector can then be scaled by
// a distance.
Vec2 Turned(Vec2 v, float degrees) {
    const float c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// `f` is the foot of the trunk. The trunk runs from 0.025h below `f` to 0.425h above it, so its
// top ends behind the crown, which is drawn afterwards and reaches 0.97h. The two darker side
// discs go before the middle one so that it sits in front of them.
void Tree(BackdropPainter& P, Vec2 f, float h, Color leaf, Color light, float p) {
    P.Box({f.x, f.y + 0.2f * h}, {0.12f * h, 0.45f * h}, leaf.Scaled(0.5f), p);
    P.Disc({f.x - 0.2f * h, f.y + 0.5f * h}, 0.23f * h, leaf.Scaled(0.88f), p);
    P.Disc({f.x + 0.2f * h, f.y + 0.52f * h}, 0.25f * h, leaf.Scaled(0.88f), p);
    P.Disc({f.x, f.y + 0.66f * h}, 0.31f * h, leaf, p);
    // A fully transparent `light` means a tree without a highlight.
    if (light.a > 0.0f) P.Disc({f.x - 0.09f * h, f.y + 0.76f * h}, 0.14f * h, light, p);
}

// The tiers overlap (the second starts at 0.36h, below the first one's apex at 0.5h) and are drawn
// from the bottom up, so each covers the tip of the tier below and most of its snow. Reversing the
// order would put the lower tips in front.
void Pine(BackdropPainter& P, Vec2 f, float h, Color bough, Color snow, float p) {
    P.Box({f.x, f.y + 0.08f * h}, {0.08f * h, 0.18f * h}, bough.Scaled(0.6f), p);
    const float tiers[3][3] = {
        {0.12f, 0.5f, 0.36f}, {0.36f, 0.75f, 0.28f}, {0.58f, 1.0f, 0.2f}};  // base, apex, half width
    for (const auto& t : tiers) {
        const Vec2 apex{f.x, f.y + t[1] * h};
        const Vec2 l{f.x - t[2] * h, f.y + t[0] * h}, r{f.x + t[2] * h, f.y + t[0] * h};
        P.Polygon({l, r, apex}, bough, p);
        if (snow.a > 0.0f) {
            // Snow on the top of each tier, with a dip in its lower edge.
            const float k = 0.42f;
            // Going the same share `k` down both slopes keeps the cap exactly on the tier's edges.
            // For the lowest tier the slopes drop 0.38h, so the snow ends 0.16h below the apex at
            // 0.34h, and its middle dips to 0.31h.
            const Vec2 sl = apex + (l - apex) * k, sr = apex + (r - apex) * k;
            P.Polygon({sl, {f.x, sl.y - 0.03f * h}, sr, apex}, snow, p);
        }
    }
}

// The hub is at 0.7h and the blades are 0.5h long, so they sweep from about 0.2h up to 1.2h: the
// mill needs more room above it than `h` suggests.
void Windmill(BackdropPainter& P, Vec2 f, float h, Color wall, Color sail, float p) {
    P.Polygon({{f.x - 0.17f * h, f.y},
               {f.x + 0.17f * h, f.y},
               {f.x + 0.09f * h, f.y + 0.7f * h},
               {f.x - 0.09f * h, f.y + 0.7f * h}},
              wall, p);
    P.Polygon({{f.x - 0.13f * h, f.y + 0.68f * h}, {f.x + 0.13f * h, f.y + 0.68f * h}, {f.x, f.y + 0.84f * h}},
              wall.Scaled(0.7f), p);
    P.Box({f.x, f.y + 0.18f * h}, {0.07f * h, 0.13f * h}, wall.Scaled(0.55f), p);
    const Vec2 hub{f.x, f.y + 0.7f * h};
    // 35 degrees a second is a full turn in about 10.3 seconds; with four equal blades the picture
    // already repeats after 90 degrees, about 2.6 seconds.
    const float turn = P.Time() * 35.0f;
    for (int k = 0; k < 4; ++k) {
        const float a = turn + 90.0f * static_cast<float>(k);
        // Unit vectors along the blade and at right angles to it. The sail is laid out in these
        // two directions, on one side of the arm only and wider at the tip (0.1h) than near the
        // hub (0.07h), so it turns rigidly with the arm.
        const Vec2 along = Turned({0.0f, 1.0f}, a), across = Turned({1.0f, 0.0f}, a);
        const Vec2 a0 = hub + along * (0.06f * h), a1 = hub + along * (0.5f * h);
        P.Line(hub, a1, 0.025f * h, wall.Scaled(0.6f), p);
        P.Polygon(
            {a0 + across * (0.01f * h), a1 + across * (0.01f * h), a1 + across * (0.1f * h), a0 + across * (0.07f * h)},
            sail, p);
    }
    // Drawn last, to hide where the four arms meet.
    P.Disc(hub, 0.035f * h, wall.Scaled(0.5f), p);
}

void Cactus(BackdropPainter& P, Vec2 f, float h, Color c, float p) {
    // The stem's width; its line stops half of that short of `h`, at 0.9h. Each arm is a level
    // line out of the stem followed by an upright one from the same end point, the left arm lower
    // than the right.
    const float w = 0.2f * h;
    P.Line({f.x, f.y}, {f.x, f.y + h - w * 0.5f}, w, c, p);
    const float aw = 0.14f * h;
    P.Line({f.x, f.y + 0.42f * h}, {f.x - 0.26f * h, f.y + 0.42f * h}, aw, c, p);
    P.Line({f.x - 0.26f * h, f.y + 0.42f * h}, {f.x - 0.26f * h, f.y + 0.72f * h}, aw, c, p);
    P.Line({f.x, f.y + 0.56f * h}, {f.x + 0.23f * h, f.y + 0.56f * h}, aw, c, p);
    P.Line({f.x + 0.23f * h, f.y + 0.56f * h}, {f.x + 0.23f * h, f.y + 0.82f * h}, aw, c, p);
}

// The two faces share the apex and the base point at 0.2h, so they meet without a gap. That point
// is right of the middle, which makes the shaded face 1.05h wide and the lit one 0.65h.
void Pyramid(BackdropPainter& P, Vec2 f, float h, Color shade, Color lit, float p) {
    const Vec2 apex{f.x, f.y + h};
    P.Polygon({{f.x - 0.85f * h, f.y}, {f.x + 0.2f * h, f.y}, apex}, shade, p);
    P.Polygon({{f.x + 0.2f * h, f.y}, {f.x + 0.85f * h, f.y}, apex}, lit, p);
}

void Volcano(BackdropPainter& P, Vec2 f, float h, Color rock, Color fire, float p) {
    const float t = P.Time();
    const Vec2 crater{f.x, f.y + h};
    // The glow it throws on the sky, breathing slowly.
    const float breath = 0.8f + 0.2f * std::sin(t * 0.9f);
    // Fills the middle that Glow leaves undrawn; its radius must stay equal to the glow's inner
    // one, or a ring would show. `breath` swings between 0.6 and 1 about every 7 seconds.
    P.Disc(crater, 0.12f * h, fire.WithAlpha(0.3f * breath), p);
    P.Glow(crater, 0.12f * h, 1.1f * h, fire.WithAlpha(0.42f * breath), p);
    // Smoke rises from the crater, spreading and fading; drawn first so the cone covers its foot.
    for (int k = 0; k < 8; ++k) {
        // Each puff's progress from 0 to 1, an eighth of a cycle apart. A cycle lasts 1 / 0.06,
        // about 16.7 seconds, so a new puff starts roughly every 2.1 seconds.
        const float c = std::fmod(t * 0.06f + static_cast<float>(k) / 8.0f, 1.0f);
        const Vec2 at{crater.x + c * 0.7f * h + std::sin(c * 5.0f + static_cast<float>(k)) * 0.08f * h,
                      crater.y + c * 1.3f * h};
        // The alpha is zero at both ends of the cycle: min(1, 8c) fades the puff in over the first
        // eighth and 1 - c fades it out. Without both, puffs would pop when `c` wraps from 1 to 0.
        // The radius grows from 0.1h to 0.42h.
        P.Disc(at, (0.1f + 0.32f * c) * h, Color{0.2f, 0.15f, 0.16f, 0.55f * (1.0f - c) * std::min(1.0f, c * 8.0f)}, p);
    }
    // The flanks run on below the foot, so the rows in front hide where the cone ends.
    const std::array<Vec2, 10> cone{Vec2{f.x - 1.75f * h, f.y - 0.6f * h},
                                    Vec2{f.x - 1.35f * h, f.y},
                                    Vec2{f.x - 0.72f * h, f.y + 0.34f * h},
                                    Vec2{f.x - 0.36f * h, f.y + 0.76f * h},
                                    Vec2{f.x - 0.2f * h, f.y + h},
                                    Vec2{f.x + 0.2f * h, f.y + h},
                                    Vec2{f.x + 0.38f * h, f.y + 0.74f * h},
                                    Vec2{f.x + 0.78f * h, f.y + 0.32f * h},
                                    Vec2{f.x + 1.35f * h, f.y},
                                    Vec2{f.x + 1.75f * h, f.y - 0.6f * h}};
    P.Polygon(cone, rock, p);
    // Lava in the mouth and running down in two glowing streaks.
    P.Polygon({{f.x - 0.2f * h, f.y + h},
               {f.x + 0.2f * h, f.y + h},
               {f.x + 0.12f * h, f.y + 0.94f * h},
               {f.x - 0.1f * h, f.y + 0.95f * h}},
              fire, p);
    // Between 0.4 and 1, so the streaks dim without going out and never exceed the alpha of
    // `fire`. The lava in the mouth stays steady.
    const float pulse = 0.7f + 0.3f * std::sin(t * 2.1f);
    const Color lava = fire.WithAlpha(fire.a * pulse);
    const Vec2 left[] = {{f.x - 0.08f * h, f.y + 0.95f * h},
                         {f.x - 0.2f * h, f.y + 0.7f * h},
                         {f.x - 0.16f * h, f.y + 0.5f * h},
                         {f.x - 0.3f * h, f.y + 0.26f * h}};
    const Vec2 right[] = {
        {f.x + 0.06f * h, f.y + 0.95f * h}, {f.x + 0.16f * h, f.y + 0.78f * h}, {f.x + 0.28f * h, f.y + 0.62f * h}};
    // Joins neighbouring points, so n points give n - 1 segments; `i + 1 < size` keeps the second
    // index in range.
    for (std::size_t i = 0; i + 1 < std::size(left); ++i) P.Line(left[i], left[i + 1], 0.045f * h, lava, p);
    for (std::size_t i = 0; i + 1 < std::size(right); ++i) P.Line(right[i], right[i + 1], 0.035f * h, lava, p);
}

void Castle(BackdropPainter& P, Vec2 f, float h, Color stone, Color window, float p) {
    const float t = P.Time();
    const Color roof = stone.Scaled(0.8f);
    // One tower with a pointed roof: `x` is its centre measured from the castle's middle, `top`
    // the wall's height and `roofH` the roof's, all as fractions of `h`. The roof reaches 0.62 of
    // the width to each side, overhanging the wall by 0.12 of it.
    auto tower = [&](float x, float w, float top, float roofH) {
        P.Box({f.x + x * h, f.y + top * h * 0.5f}, {w * h, top * h}, stone, p);
        P.Polygon({{f.x + (x - w * 0.62f) * h, f.y + top * h},
                   {f.x + (x + w * 0.62f) * h, f.y + top * h},
                   {f.x + x * h, f.y + (top + roofH) * h}},
                  roof, p);
    };
    // The curtain wall with its battlements.
    P.Box({f.x, f.y + 0.22f * h}, {1.3f * h, 0.44f * h}, stone, p);
    // Nine blocks from -0.6h to 0.6h, 0.08h wide with gaps of 0.07h. Their lower edge is at
    // 0.435h, just under the wall's top at 0.44h, so no seam shows.
    for (int k = 0; k < 9; ++k)
        P.Box({f.x + (-0.6f + 0.15f * static_cast<float>(k)) * h, f.y + 0.47f * h}, {0.08f * h, 0.07f * h}, stone, p);
    tower(-0.62f, 0.2f, 0.66f, 0.24f);
    tower(0.62f, 0.2f, 0.6f, 0.22f);
    tower(-0.18f, 0.26f, 0.82f, 0.3f);
    tower(0.24f, 0.18f, 0.7f, 0.22f);
    // A pennant on the keep.
    const Vec2 pole{f.x - 0.18f * h, f.y + 1.12f * h};
    P.Line(pole, pole + Vec2{0.0f, 0.16f * h}, 0.012f * h, roof, p);
    // Added only to the pennant's free tip, so the two corners on the pole stay put while it
    // flaps.
    const float wave = std::sin(t * 3.0f) * 0.02f * h;
    P.Polygon({pole + Vec2{0.0f, 0.16f * h}, pole + Vec2{0.15f * h, 0.12f * h + wave}, pole + Vec2{0.0f, 0.08f * h}},
              window.Scaled(0.9f), p);
    // Lit windows, each flickering on its own.
    const Vec2 windows[] = {{-0.62f, 0.5f}, {0.62f, 0.45f}, {-0.18f, 0.66f}, {-0.18f, 0.48f},
                            {0.24f, 0.55f}, {-0.4f, 0.25f}, {0.05f, 0.25f},  {0.42f, 0.22f}};
    for (std::size_t i = 0; i < std::size(windows); ++i) {
        // From 0.5 to 1, with a rate and a phase of its own for each index: window 0 runs at 1.7
        // radians a second, window 7 at 4.5, so they don't blink in step. The halo and the pane
        // share the value.
        const float flicker =
            0.75f + 0.25f * std::sin(t * (1.7f + 0.4f * static_cast<float>(i)) + static_cast<float>(i));
        const Vec2 at{f.x + windows[i].x * h, f.y + windows[i].y * h};
        P.Disc(at, 0.06f * h, window.WithAlpha(0.18f * flicker), p);
        P.Box(at, {0.04f * h, 0.07f * h}, window.WithAlpha(window.a * flicker), p);
    }
    P.Polygon({{f.x - 0.08f * h, f.y},
               {f.x + 0.08f * h, f.y},
               {f.x + 0.08f * h, f.y + 0.14f * h},
               {f.x, f.y + 0.19f * h},
               {f.x - 0.08f * h, f.y + 0.14f * h}},
              stone.Scaled(0.55f), p);
}

// A floating rock whose top is at `c`: the grass on it, the stone hanging below.
void Island(BackdropPainter& P, Vec2 c, float h, Color rock, Color grass, float p) {
    // The outline runs clockwise from the top left corner down to the tip, `h` below `c`. The
    // shaded side repeats several of these corners, so a change to the right edge must be made in
    // both lists.
    const std::array<Vec2, 11> stone{Vec2{c.x - 0.8f * h, c.y},
                                     Vec2{c.x + 0.8f * h, c.y},
                                     Vec2{c.x + 0.66f * h, c.y - 0.22f * h},
                                     Vec2{c.x + 0.46f * h, c.y - 0.3f * h},
                                     Vec2{c.x + 0.3f * h, c.y - 0.56f * h},
                                     Vec2{c.x + 0.12f * h, c.y - 0.68f * h},
                                     Vec2{c.x + 0.02f * h, c.y - h},
                                     Vec2{c.x - 0.1f * h, c.y - 0.74f * h},
                                     Vec2{c.x - 0.3f * h, c.y - 0.6f * h},
                                     Vec2{c.x - 0.46f * h, c.y - 0.36f * h},
                                     Vec2{c.x - 0.68f * h, c.y - 0.2f * h}};
    P.Polygon(stone, rock, p);
    // The shaded side, facing away from the light.
    P.Polygon({{c.x + 0.05f * h, c.y - 0.06f * h},
               {c.x + 0.72f * h, c.y - 0.06f * h},
               {c.x + 0.66f * h, c.y - 0.22f * h},
               {c.x + 0.46f * h, c.y - 0.3f * h},
               {c.x + 0.3f * h, c.y - 0.56f * h},
               {c.x + 0.12f * h, c.y - 0.68f * h},
               {c.x + 0.02f * h, c.y - h},
               {c.x - 0.04f * h, c.y - 0.5f * h}},
              rock.Scaled(0.82f), p);
    // Two bands, the darker one reaching lower, with discs rounding off their ends. The grass
    // rises to 0.09h above `c`, so whatever stands on the island needs its foot a little under
    // that.
    P.Box({c.x, c.y - 0.01f * h}, {1.6f * h, 0.16f * h}, grass.Scaled(0.8f), p);
    P.Box({c.x, c.y + 0.04f * h}, {1.6f * h, 0.1f * h}, grass, p);
    P.Disc({c.x - 0.8f * h, c.y + 0.01f * h}, 0.08f * h, grass, p);
    P.Disc({c.x + 0.8f * h, c.y + 0.01f * h}, 0.08f * h, grass.Scaled(0.9f), p);
}

void Temple(BackdropPainter& P, Vec2 c, float h, Color rock, Color gold, float p) {
    const Color stone = Color::FromBytes(250, 244, 236), shade = Color::FromBytes(214, 200, 214);
    // Disc and glow share the 0.2h radius and the alpha, so the halo has no hole in its middle.
    // They come first, to shine from behind the island and the building.
    P.Disc({c.x, c.y + 0.45f * h}, 0.2f * h, gold.WithAlpha(0.22f), p);
    P.Glow({c.x, c.y + 0.45f * h}, 0.2f * h, 1.1f * h, gold.WithAlpha(0.22f), p);
    Island(P, c, h, rock, Color::FromBytes(176, 226, 196), p);
    const float base = c.y + 0.07f * h;
    P.Box({c.x, base + 0.05f * h}, {1.25f * h, 0.1f * h}, shade, p);
    P.Box({c.x, base + 0.13f * h}, {1.1f * h, 0.07f * h}, stone, p);
    for (int k = 0; k < 5; ++k) {
        const float x = c.x + (-0.42f + 0.21f * static_cast<float>(k)) * h;
        // Columns span 0.16h to 0.68h above `base`, overlapping the upper step (top at 0.165h) and
        // the beam (bottom at 0.67h) slightly. The narrow strip that follows shades each one's
        // right side and stays within its width.
        P.Box({x, base + 0.42f * h}, {0.08f * h, 0.52f * h}, stone, p);
        P.Box({x + 0.025f * h, base + 0.42f * h}, {0.025f * h, 0.52f * h}, shade, p);
    }
    P.Box({c.x, base + 0.71f * h}, {1.15f * h, 0.08f * h}, stone, p);
    // Laid over the beam's lower edge, where the columns end, so it must follow both.
    P.Box({c.x, base + 0.665f * h}, {1.1f * h, 0.018f * h}, gold, p);
    P.Polygon({{c.x - 0.6f * h, base + 0.75f * h}, {c.x + 0.6f * h, base + 0.75f * h}, {c.x, base + 0.98f * h}}, stone,
              p);
    P.Disc({c.x, base + 0.84f * h}, 0.045f * h, gold, p);
}

}  // namespace

// `prop.size` becomes the `h` of the drawing functions, except for flowers, where it is the width
// of the patch.
void DrawProp(BackdropPainter& painter, const Prop& prop, const WorldLook& look) {
    float p = prop.parallax;
    Vec2 at = prop.at;
    // On a valid ridge the layer's parallax replaces the prop's own, and `prop.at.y` changes
    // meaning: it is how far the foot is sunk below the ridge line. With ground at 5 and 4.4 under
    // the two sides and at.y = 0.5, the foot lands at 3.9. A negative or too large index leaves
    // the prop at its plain position.
    if (prop.ridge >= 0 && static_cast<std::size_t>(prop.ridge) < look.ridges.size()) {
        const RidgeLayer& ridge = look.ridges[static_cast<std::size_t>(prop.ridge)];
        p = ridge.parallax;
        // Stand on the lower of the ground under the prop's two sides, so no foot hangs in the air.
        const float half = prop.size * 0.3f;
        at.y = std::min(BackdropPainter::RidgeY(ridge, at.x - half, painter.Time()),
                        BackdropPainter::RidgeY(ridge, at.x + half, painter.Time())) -
               prop.at.y;
    } else if (prop.kind == PropKind::Island || prop.kind == PropKind::Temple) {
        // Up to 0.45 units either way whatever the size, once in about 11.4 seconds. The phase
        // depends on `x`, so floating props side by side don't rise together; those placed on a
        // ridge skip this.
        at.y += std::sin(painter.Time() * 0.55f + at.x * 0.37f) * 0.45f;  // floating, so it bobs
    }
    const float h = prop.size;
    if (prop.kind == PropKind::Flowers) {
        // A meadow's scatter of blooms over `size` units of the ridge, each on the ground under it.
        const RidgeLayer* ridge = prop.ridge >= 0 && static_cast<std::size_t>(prop.ridge) < look.ridges.size()
                                      ? &look.ridges[static_cast<std::size_t>(prop.ridge)]
                                      : nullptr;
        // The number of blooms is fixed, so a larger `size` spreads them thinner.
        for (int k = 0; k < 16; ++k) {
            // Scatter depends only on its arguments, so each bloom keeps its place from frame to
            // frame; separate salts keep position, depth and radius unrelated. Subtracting 0.5
            // centres the patch: a size of 20 reaches 10 units to each side.
            const float x = prop.at.x + (Scatter(k, 71) - 0.5f) * h;
            const float y = (ridge ? BackdropPainter::RidgeY(*ridge, x, painter.Time()) : prop.at.y) - prop.at.y -
                            1.2f * Scatter(k, 72);
            // Cycles through off-white, `color` and `accent`; of 16 blooms, six are off-white and
            // five take each of the others.
            const Color c = k % 3 == 0 ? Color::FromBytes(255, 250, 240) : k % 3 == 1 ? prop.color : prop.accent;
            painter.Disc({x, y}, 0.26f + 0.12f * Scatter(k, 73), c, p);
        }
        return;
    }
    // What `accent` colours depends on the kind: the highlight of a tree, a pine's snow, a
    // windmill's sails, a pyramid's lit face, a volcano's fire, a castle's windows, an island's
    // grass or a temple's gold. A cactus has no use for it.
    switch (prop.kind) {
        case PropKind::Tree:
            Tree(painter, at, h, prop.color, prop.accent, p);
            break;
        case PropKind::Pine:
            Pine(painter, at, h, prop.color, prop.accent, p);
            break;
        case PropKind::Windmill:
            Windmill(painter, at, h, prop.color, prop.accent, p);
            break;
        case PropKind::Cactus:
            Cactus(painter, at, h, prop.color, p);
            break;
        case PropKind::Pyramid:
            Pyramid(painter, at, h, prop.color, prop.accent, p);
            break;
        case PropKind::Volcano:
            Volcano(painter, at, h, prop.color, prop.accent, p);
            break;
        case PropKind::Castle:
            Castle(painter, at, h, prop.color, prop.accent, p);
            break;
        case PropKind::Island:
            Island(painter, at, h, prop.color, prop.accent, p);
            // Planted at 0.08h, just inside the grass. It uses the already bobbing `at`, so it
            // moves with the island, and a darkened `accent` for its leaves so that they stand out
            // from the grass.
            Tree(painter, {at.x + 0.32f * h, at.y + 0.08f * h}, 0.55f * h, prop.accent.Scaled(0.72f), prop.accent, p);
            break;
        case PropKind::Flowers:
            break;  // drawn above, flower by flower
        case PropKind::Temple:
            Temple(painter, at, h, prop.color, prop.accent, p);
            break;
    }
}

}  // namespace fw
