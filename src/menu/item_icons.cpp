/*
 * Draws outfits, bows and jewels from basic shapes and hands the drawings to the SpriteLibrary as
 * callbacks under their icon names. RegisterAll wraps a copy of the catalogue entry in a callback,
 * which later calls DrawOutfit, DrawBow or DrawJewel with a rectangle and a tint. Outfits and bows
 * are drawn in world units (y up) through a camera made by IconView, jewels straight in layout
 * pixels (y down). Shapes are painted back to front, so the order of the drawing calls decides
 * what covers what. Tint is multiplied into the colours before they reach the drawing helpers.
 */
#include "menu/item_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "combat/arrow.h"
#include "combat/stickman_rig.h"
#include "combat/stickman_view.h"
#include "combat/world_draw.h"
#include "data/game_data.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"

namespace fw {

using engine::CameraView;
using engine::MultiplyTint;
using engine::Renderer;
using engine::Vec2;

namespace {

// Keeps the renderer's transform: the world drawing resets it, and the UI draws after us.
class KeepTransform {
public:
    // DrawOutfit and DrawBow declare this before they call IconView, so the transform is put back
    // on their early returns as well as at the end. Copying is deleted because a second destructor
    // would write the saved transform again.
    explicit KeepTransform(Renderer& r) : r_(r), saved_(r.Transform2D()) {}
    ~KeepTransform() { r_.SetTransform(saved_); }
    KeepTransform(const KeepTransform&) = delete;
    KeepTransform& operator=(const KeepTransform&) = delete;

private:
    Renderer& r_;
    engine::ScreenTransform saved_;
};

// A camera view that shows the world square around `centre`, `half` units each way, in the
// largest square of `rect` (layout pixels, through the renderer's transform). A view centres
// its world point on its output, so a view that takes its output to be twice the distance to
// the square's centre puts `centre` there. False when that centre lies off the output's
// top-left (the picture would not show anyway).
bool IconView(const Renderer& r, const SDL_FRect& rect, Vec2 centre, float half, CameraView& out) {
    // Has to be read before any world drawing, which resets the transform that places the
    // rectangle on the output.
    const engine::ScreenTransform& st = r.Transform2D();
    const Vec2 mid = st.Apply({rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f});
    const float side = std::min(rect.w, rect.h) * st.scale;
    // The negated test also turns away NaN, and it runs before the divisions, so ppu cannot be
    // zero below.
    if (!(mid.x > 0.0f && mid.y > 0.0f && side > 0.0f)) return false;
    const float ppu = side / (2.0f * half);
    // With the square's centre at (300, 200), a side of 100 pixels and half = 5, ppu is 10, the
    // output is taken as 600 x 400 and the orthographic size is 200 / 10 = 20. The world point
    // `centre` then lands at (300, 200), and 5 units span 50 pixels.
    out.center = centre;
    out.outputSize = mid * 2.0f;
    out.orthographicSize = mid.y / ppu;
    return true;
}

// Blends towards white at the colour's own alpha, so t changes the brightness and leaves the
// opacity alone.
Color Lighter(Color c, float t) { return Color::Lerp(c, Color::White.WithAlpha(c.a), t); }

// ---- Outfits ------------------------------------------------------------------------------------

// The icon's pose over the rig's rest pose: the front arm lowered, the rear arm relaxed.
float PoseTurn(const std::string& bone) {
    // Degrees relative to the parent bone. PoseRig adds the parent's angle, so turning an arm
    // carries its hand along, and a bone not named here just follows its parent.
    if (bone == "LeftArm") return -62.0f;
    if (bone == "LeftHand") return 18.0f;
    if (bone == "RightArm") return -38.0f;
    if (bone == "RightHand") return -40.0f;
    return 0.0f;
}

// A rig bone placed in the world. `bone` points into the rig's own list, so a pose must not
// outlive the rig or a change to that list.
struct PosedBone {
    const RigBone* bone;
    Vec2 origin;  // world
    float angle;  // degrees
    Vec2 a, b;    // the drawn segment
};

// Walks the bones once, placing each from its parent's finished origin and angle. Parents must
// therefore come before their children in rig.bones: a bone whose parent is not yet in `out` is
// treated as a root and keeps its own position and turn.
std::vector<PosedBone> PoseRig(const StickmanRig& rig) {
    std::vector<PosedBone> out;
    out.reserve(rig.bones.size());
    for (const RigBone& bone : rig.bones) {
        Vec2 origin = bone.position;
        float angle = PoseTurn(bone.name);
        for (const PosedBone& p : out) {
            if (p.bone->name != bone.parent) continue;
            // The offset from the parent turns with the parent, then the angles add up. A LeftHand
            // hung on a LeftArm that stands at -62 degrees ends at -62 + 18 = -44.
            origin = p.origin + bone.position.Rotated(p.angle);
            angle += p.angle;
            break;
        }
        out.push_back({&bone, origin, angle, origin + bone.from.Rotated(angle), origin + bone.to.Rotated(angle)});
    }
    return out;
}

// Gives the first bone of that name, or null, which callers must check. The pointer goes into
// `pose` and holds only while that vector is left unchanged.
const PosedBone* Find(const std::vector<PosedBone>& pose, const std::string& name) {
    for (const PosedBone& p : pose)
        if (p.bone->name == name) return &p;
    return nullptr;
}

// Works on a copy, so the catalogue's look keeps its colours. DrawWings and DrawHeadgear take a
// look and no tint, so the tint has to be in the colours beforehand. A new colour in the look
// needs a line here.
OutfitLook Tinted(OutfitLook look, Color tint) {
    look.bodyColor = MultiplyTint(look.bodyColor, tint);
    look.accentColor = MultiplyTint(look.accentColor, tint);
    look.headgearColor = MultiplyTint(look.headgearColor, tint);
    look.capeColor = MultiplyTint(look.capeColor, tint);
    look.wingsColor = MultiplyTint(look.wingsColor, tint);
    return look;
}

// ---- Bows ---------------------------------------------------------------------------------------

Color TrailColor(ArrowTrail trail) {
    // None, and a value without a case, ends at white. DrawBow tests for None first and draws no
    // trail then.
    switch (trail) {
        case ArrowTrail::None:
            break;
        case ArrowTrail::Fire:
            return Color::FromBytes(255, 128, 32);
        case ArrowTrail::Frost:
            return Color::FromBytes(150, 215, 255);
        case ArrowTrail::Poison:
            return Color::FromBytes(90, 220, 70);
        case ArrowTrail::Spark:
            return Color::FromBytes(255, 236, 90);
        case ArrowTrail::Shadow:
            return Color::FromBytes(140, 80, 200);
    }
    return Color::White;
}

// A vector too short to give a direction becomes +x, straight ahead of the bow, which avoids
// dividing by a length near zero.
Vec2 Unit(Vec2 v) { return v.Length() > 1e-5f ? v.Normalized() : Vec2{1.0f, 0.0f}; }

// ---- Jewels -------------------------------------------------------------------------------------

// A gem colour per effect kind, after the colours of their stat lines.
Color EffectColor(Equipment_Effect_Type type) {
    // The grey after the switch serves kinds without a case and matches the one GemColor gives a
    // jewel without effects.
    switch (type) {
        case Equipment_Effect_Type::Life_Steal:
            return Color::FromBytes(194, 39, 39);
        case Equipment_Effect_Type::Mana_Steal:
            return Color::FromBytes(31, 123, 209);
        case Equipment_Effect_Type::Critical:
            return Color::FromBytes(229, 17, 17);
        case Equipment_Effect_Type::Lethal:
            return Color::FromBytes(74, 40, 96);
        case Equipment_Effect_Type::Freeze:
            return Color::FromBytes(129, 184, 236);
        case Equipment_Effect_Type::Burn:
            return Color::FromBytes(255, 127, 39);
        case Equipment_Effect_Type::Poison:
            return Color::FromBytes(40, 190, 60);
        case Equipment_Effect_Type::Damage_Reduce:
            return Color::FromBytes(227, 170, 127);
        case Equipment_Effect_Type::Dodge:
            return Color::FromBytes(188, 227, 127);
        case Equipment_Effect_Type::Life_Regen:
            return Color::FromBytes(230, 90, 130);
        case Equipment_Effect_Type::Mana_Regen:
            return Color::FromBytes(58, 155, 232);
        case Equipment_Effect_Type::Mana_Cost_Reduce:
            return Color::FromBytes(106, 90, 224);
        case Equipment_Effect_Type::Damage_Attacker:
            return Color::FromBytes(122, 90, 42);
        case Equipment_Effect_Type::Resist_Fire:
            return Color::FromBytes(216, 100, 42);
        case Equipment_Effect_Type::Resist_Poison:
            return Color::FromBytes(70, 160, 90);
        case Equipment_Effect_Type::Cant_Be_Frozen:
            return Color::FromBytes(200, 240, 255);
        case Equipment_Effect_Type::Immunue_Lethal:
            return Color::FromBytes(96, 100, 120);
        case Equipment_Effect_Type::Immortal:
            return Color::FromBytes(255, 179, 71);
        case Equipment_Effect_Type::Bonus_Gold:
            return Color::FromBytes(242, 197, 49);
    }
    return Color::FromBytes(150, 140, 130);
}

// Ranks outside 1 to 5 still get a metal: above 5 gold, below 1 bronze.
Color MetalColor(int rank) {
    if (rank >= 4) return Color::FromBytes(232, 190, 72);
    if (rank == 3) return Color::FromBytes(200, 206, 216);
    return Color::FromBytes(176, 118, 66);
}

// Points of an ellipse, starting at the top and going clockwise where y points down. Six points
// from 30 degrees give corners at 30, 90, 150 and so on, hence a hexagon with a flat top. `n` must
// not be negative, as it is cast to an unsigned size.
std::vector<Vec2> Ring(Vec2 c, float rx, float ry, int n, float startDegrees = 0.0f) {
    std::vector<Vec2> p;
    p.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(n)) * 0.017453292f;
        p.push_back({c.x + rx * std::sin(a), c.y - ry * std::cos(a)});
    }
    return p;
}

std::vector<Vec2> Star(Vec2 c, float outer, float inner, int points, float startDegrees = 0.0f) {
    std::vector<Vec2> p;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = (startDegrees + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * 0.017453292f;
        p.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
    }
    return p;
}

// The gem at `c` with size `g` (about its radius), cut by rank.
void DrawGem(Renderer& r, Vec2 c, float g, int rank, Color gem, Color tint) {
    // The shades come from the untinted gem and are tinted last. WithAlpha sets the opacity anew
    // after Scaled, so the tint alone decides how see-through the dark parts are.
    const Color base = MultiplyTint(gem, tint);
    const Color dark = MultiplyTint(gem.Scaled(0.55f).WithAlpha(1.0f), tint);
    const Color light = MultiplyTint(Lighter(gem, 0.45f), tint);
    const Color shine = MultiplyTint(Color{1.0f, 1.0f, 1.0f, 0.85f}, tint);
    // Out-of-range ranks take the nearest cut: 0 gives the round stone, 9 the brilliant. Offsets
    // are multiples of g with y down, so the negative ones put the highlight at the upper left.
    switch (std::clamp(rank, 1, 5)) {
        case 1:  // a round polished stone
            r.FillCircle(c, g, dark);
            r.FillCircle(c + Vec2{-0.06f, -0.06f} * g, g * 0.86f, base);
            r.FillCircle(c + Vec2{-0.35f, -0.38f} * g, g * 0.22f, shine);
            break;
        case 2: {  // an oval cut
            r.FillPolygon(Ring(c, g * 0.78f, g * 1.05f, 40), dark);
            r.FillPolygon(Ring(c, g * 0.62f, g * 0.88f, 40), base);
            r.FillPolygon(Ring(c + Vec2{0.0f, -0.3f} * g, g * 0.34f, g * 0.36f, 24), light);
            r.FillCircle(c + Vec2{-0.28f, -0.5f} * g, g * 0.14f, shine);
            break;
        }
        case 3: {  // a hexagonal step cut
            r.FillPolygon(Ring(c, g, g, 6, 30.0f), dark);
            r.FillPolygon(Ring(c, g * 0.8f, g * 0.8f, 6, 30.0f), base);
            r.FillPolygon(Ring(c, g * 0.42f, g * 0.42f, 6, 30.0f), light);
            r.FillCircle(c + Vec2{-0.3f, -0.42f} * g, g * 0.13f, shine);
            break;
        }
        default: {  // rank 4 a brilliant; rank 5 the same over a bright star
            // Goes first so that the stone covers its middle. With g = 20 the star's tips reach 31
            // from the centre, while the stone's widest corners reach about 21.
            if (rank >= 5) r.FillPolygon(Star(c, g * 1.55f, g * 0.7f, 8), MultiplyTint(Lighter(gem, 0.7f), tint));
            const std::array<Vec2, 5> outline = {c + Vec2{-0.62f, -0.72f} * g, c + Vec2{0.62f, -0.72f} * g,
                                                 c + Vec2{1.05f, -0.2f} * g, c + Vec2{0.0f, 1.0f} * g,
                                                 c + Vec2{-1.05f, -0.2f} * g};
            r.FillPolygon(outline, dark);
            const std::array<Vec2, 5> face = {c + Vec2{-0.52f, -0.6f} * g, c + Vec2{0.52f, -0.6f} * g,
                                              c + Vec2{0.88f, -0.18f} * g, c + Vec2{0.0f, 0.84f} * g,
                                              c + Vec2{-0.88f, -0.18f} * g};
            r.FillPolygon(face, base);
            // The top of the face down to its widest line, sharing the face's corners so that the
            // two meet without a gap. The darker side facet below starts on the same line.
            const std::array<Vec2, 4> crown = {c + Vec2{-0.52f, -0.6f} * g, c + Vec2{0.52f, -0.6f} * g,
                                               c + Vec2{0.88f, -0.18f} * g, c + Vec2{-0.88f, -0.18f} * g};
            r.FillPolygon(crown, light);
            const std::array<Vec2, 3> side = {c + Vec2{0.0f, 0.84f} * g, c + Vec2{0.88f, -0.18f} * g,
                                              c + Vec2{0.32f, -0.18f} * g};
            r.FillPolygon(side, MultiplyTint(gem.Scaled(0.8f).WithAlpha(1.0f), tint));
            r.Line(c + Vec2{-0.3f, -0.18f} * g, c + Vec2{0.0f, 0.84f} * g, g * 0.06f, shine);
            r.FillCircle(c + Vec2{-0.36f, -0.42f} * g, g * 0.12f, shine);
            break;
        }
    }
}

}  // namespace

// Builds the name from the id without looking in the catalogue, so an unknown id still gives a
// name, one that may have no sprite.
std::string ItemIcons::IconName(ItemType type, int id) {
    switch (type) {
        case ItemType::Outfit:
            return OutfitIcon(id);
        case ItemType::Bow:
            return BowIcon(id);
        case ItemType::Jewel:
            return JewelIcon(id);
        default:
            return "";
    }
}

// Unlike MetalColor and DrawGem, this does not round a rank to the nearest one: 0 or 6 gets no
// frame name.
std::string ItemIcons::RankFrame(int rank) {
    switch (rank) {
        case 1:
            return "ui_armory_slot_gray";
        case 2:
            return "ui_armory_slot_green";
        case 3:
            return "ui_armory_slot_blue";
        case 4:
            return "ui_slot_purple";
        case 5:
            return "ui_armory_slot_yellow";
        default:
            return "";
    }
}

// Effects after the first have no influence, so their order in the catalogue matters to the
// picture. The result is untinted; DrawJewel passes it on that way.
Color ItemIcons::GemColor(const Jewel& jewel) {
    if (jewel.eEffects.empty()) return Color::FromBytes(150, 140, 130);
    return EffectColor(jewel.eEffects.front().eType);
}

// Paints from the back: halo, wings, cape, limb outlines, limb fills, belt, then head and
// headgear. Draws nothing without a default rig or when IconView refuses the rectangle.
void ItemIcons::DrawOutfit(Renderer& r, const SDL_FRect& rect, Color tint, const OutfitItem& outfit) {
    const StickmanRig* rig = StickmanRig::Default();
    if (!rig) return;
    KeepTransform keep(r);
    CameraView view;
    // Feet to the top of a halo, with room left above and below for a tile's level and stars.
    if (!IconView(r, rect, {0.45f, 1.4f}, 5.0f, view)) return;
    WorldDraw p(r, view);
    const OutfitLook look = Tinted(outfit.look, tint);
    const Color outline = StickmanView::OutlineOf(look.bodyColor);
    const std::vector<PosedBone> pose = PoseRig(*rig);
    constexpr float kOutline = 0.09f;
    // Limbs a little thicker than in the fight, so the figure reads at tile size.
    constexpr float kThick = 1.4f;

    const PosedBone* chest = Find(pose, rig->chest);
    // The first bone is taken for the hips, whatever its name, so the rig must list it first. The
    // belt and the cape hang on it.
    const PosedBone* hips = pose.empty() ? nullptr : &pose.front();
    // The top of the chest lies 1.1 units along the bone and turns with it. Without a chest bone
    // the fixed point keeps the cape drawable, while the wings are left out.
    const Vec2 chestTop = chest ? chest->origin + Vec2{0.0f, 1.1f}.Rotated(chest->angle) : Vec2{0.0f, 2.5f};
    if (outfit.look.glow || outfit.Rank >= 5) {
        // Opaque, so it stays bright however the icon is copied.
        const Color halo = Lighter(look.accentColor, 0.55f);
        // The halo has to be wider than the outline painted over it. A limb's halo adds 0.8 to the
        // width and its outline 0.18, so 0.31 units show on either side; around the head it is
        // 0.45 - 0.09 = 0.36.
        for (const PosedBone& b : pose) {
            if (b.bone->shape == BoneShape::Head) {
                p.Disc(b.b, b.bone->width * 0.5f + 0.45f, halo);
            } else {
                p.Line(b.a, b.b, b.bone->width * kThick + 0.8f, halo);
            }
        }
    }
    // Painted before the body so that the limbs cover the wing roots. The frame gives DrawWings
    // the chest's top and its turn.
    if (outfit.look.wings != Wings::None && chest) {
        engine::Transform frame;
        frame.SetLocalPosition(chestTop);
        frame.SetLocalRotation(chest->angle);
        DrawWings(p, frame, look);
    }
    if (outfit.look.cape && hips) {
        // The figure faces +x, so the cape falls towards -x. With the hips at (0, 1) its lower
        // corners are (-1.6, -0.4) and (-0.6, -0.2).
        const Vec2 back{-1.0f, 0.0f};
        const Vec2 h = hips->origin;
        p.Polygon({chestTop + Vec2{0.15f, 0.0f}, chestTop + back * 0.35f, h + back * 1.6f + Vec2{0.0f, -1.4f},
                   h + back * 0.6f + Vec2{0.0f, -1.2f}},
                  look.capeColor);
    }
    // The outlines are all laid down before the first fill. Outlining and filling bone by bone
    // would draw dark edges across the joints of limbs already filled.
    for (const PosedBone& b : pose)
        if (b.bone->shape != BoneShape::Head) p.Line(b.a, b.b, b.bone->width * kThick + 2.0f * kOutline, outline);
    for (const PosedBone& b : pose)
        if (b.bone->shape != BoneShape::Head) p.Line(b.a, b.b, b.bone->width * kThick, look.bodyColor);
    if (hips) p.Line(hips->origin - Vec2{0.4f, 0.0f}, hips->origin + Vec2{0.4f, 0.0f}, 0.24f, look.accentColor);
    // Comes after the limbs so that the head covers the neck. The disc sits on the far end of the
    // bone's segment, and the bone's width is its diameter.
    for (const PosedBone& b : pose) {
        if (b.bone->shape != BoneShape::Head) continue;
        const float radius = b.bone->width * 0.5f;
        // Up and forward turn with the bone, so the eye and the headgear follow a tilted head.
        const HeadFrame head{b.b, radius, Vec2{0.0f, 1.0f}.Rotated(b.angle), Vec2{1.0f, 0.0f}.Rotated(b.angle)};
        p.Disc(head.center, radius + kOutline, outline);
        p.Disc(head.center, radius, look.bodyColor);
        p.Disc(head.center + head.forward * (0.45f * radius) + head.up * (0.15f * radius), 0.13f * radius,
               MultiplyTint(Color::White, tint));
        DrawHeadgear(p, head, look);
    }
}

// Places the bow's straight line between the tips on x = 0, with the arc ahead at +x and the
// string pulled back to -x. Arrows go first, then glow, arc, ornaments and string, so the bow lies
// over the shafts.
void ItemIcons::DrawBow(Renderer& r, const SDL_FRect& rect, Color tint, const BowItem& bow) {
    KeepTransform keep(r);
    CameraView view;
    if (!IconView(r, rect, {0.3f, 0.0f}, 2.0f, view)) return;
    const BowLook& look = bow.look;
    // An arcSize of 3 puts the tips at y = 1.5 and -1.5 and the grip at x = 0.9.
    const float half = look.arcSize * 0.5f;
    const float bulge = look.arcSize * 0.3f;
    const float ppu = view.PixelsPerUnit();
    // The string drawn back to the nock, the arrows of one volley on it.
    const Vec2 nock{-0.95f, 0.0f};
    const Color arcColor = MultiplyTint(look.arcColor, tint);
    // The first bow strings in the team colour, as it does in the fight.
    const Color stringColor = MultiplyTint(bow.ID == 0 ? GameUtils::BlueTeam : look.stringColor, tint);

    // Points of the arc from the upper tip (i = 0) to the lower, bulging ahead (+x).
    constexpr int kSegments = 24;
    std::array<Vec2, kSegments + 1> arc{};
    std::array<float, kSegments + 1> thick{};
    for (int i = 0; i <= kSegments; ++i) {
        // The angle runs from 90 to -90 degrees: i = 0 is (0, half), i = 12 is (bulge, 0) and i =
        // 24 is (0, -half). The thickness follows the cosine, from 0.12 at the tips to 0.26 at the
        // grip.
        const float a = (90.0f - 180.0f * static_cast<float>(i) / kSegments) * 0.017453292f;
        arc[static_cast<std::size_t>(i)] = {bulge * std::cos(a), half * std::sin(a)};
        thick[static_cast<std::size_t>(i)] = 0.12f + 0.14f * std::cos(a);
    }
    WorldDraw p(r, view);

    // At least one arrow, and no more than there are directions: numArrow 5 with three positions
    // draws 3. Raising numArrow to 1 before the cast keeps a negative count from becoming a huge
    // unsigned one.
    const std::size_t arrows = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(bow.numArrow, 1)), 1,
                                                       std::max<std::size_t>(bow.shootPositions.size(), 1));
    for (std::size_t i = 0; i < arrows; ++i) {
        // Just the direction of a shoot position counts, not its length. Without positions the
        // single arrow points straight ahead.
        const Vec2 dir = i < bow.shootPositions.size() ? Unit(bow.shootPositions[i]) : Vec2{1.0f, 0.0f};
        // DrawShape is given the tip, so one arrow length from the nock puts the tail on the
        // string.
        const Vec2 tip = nock + dir * Arrow::Length;
        if (bow.arrowSkin.trail != ArrowTrail::None) {
            const Color trail = MultiplyTint(TrailColor(bow.arrowSkin.trail), tint);
            // Dots shrink away from the nock: radius 0.125 at 0.22 units behind it, 0.09 at 0.44
            // and 0.055 at 0.66.
            for (int k = 1; k <= 3; ++k)
                p.Disc(nock - dir * (0.22f * static_cast<float>(k)), 0.16f - 0.035f * static_cast<float>(k), trail);
        }
        // Tinting a copy leaves the bow's own skin unchanged for the next drawing.
        ArrowSkin skin = bow.arrowSkin;
        skin.shaftColor = MultiplyTint(skin.shaftColor, tint);
        skin.headColor = MultiplyTint(skin.headColor, tint);
        Arrow::DrawShape(r, view, tip, dir, skin, MultiplyTint(GameUtils::BlueTeam, tint));
    }

    if (look.glow) {
        const Color glow = MultiplyTint(Lighter(look.stringColor, 0.35f).WithAlpha(0.5f), tint);
        for (int i = 0; i < kSegments; ++i)
            p.Line(arc[static_cast<std::size_t>(i)], arc[static_cast<std::size_t>(i) + 1],
                   thick[static_cast<std::size_t>(i)] + 0.55f, glow);
    }
    // arcColor already carries the tint, so it must not be multiplied in again. The edge is 0.16
    // wider than the arc, which leaves 0.08 showing on either side.
    const Color edge = arcColor.Scaled(0.55f).WithAlpha(arcColor.a);
    for (int i = 0; i < kSegments; ++i)
        p.Line(arc[static_cast<std::size_t>(i)], arc[static_cast<std::size_t>(i) + 1],
               thick[static_cast<std::size_t>(i)] + 0.16f, edge);
    for (int i = 0; i < kSegments; ++i)
        p.Line(arc[static_cast<std::size_t>(i)], arc[static_cast<std::size_t>(i) + 1],
               thick[static_cast<std::size_t>(i)], arcColor);
    // Better bows are more ornate: curled tips, a wrapped grip, a gem.
    if (bow.Rank >= 3) {
        // s mirrors the curl for the lower tip. The first piece runs forward and outward, the
        // second bends back towards the middle.
        for (float s : {1.0f, -1.0f}) {
            const Vec2 t{0.0f, half * s};
            p.Line(t, t + Vec2{0.22f, 0.1f * s}, 0.13f, edge);
            p.Line(t + Vec2{0.22f, 0.1f * s}, t + Vec2{0.34f, -0.04f * s}, 0.11f, arcColor);
        }
    }
    // The arc's middle point, arc[12], where the wraps and the gem sit. The rank tests are
    // separate, so a rank 5 bow gets the curls, the wraps and the gem together.
    const Vec2 grip{bulge, 0.0f};
    if (bow.Rank >= 4) {
        for (int k = -1; k <= 1; ++k) {
            const float y = 0.16f * static_cast<float>(k);
            p.Line(grip + Vec2{-0.2f, y}, grip + Vec2{0.2f, y}, 0.07f, stringColor);
        }
    }
    // Keeps the string at least two pixels wide on small tiles. At 25 pixels per unit 2 / 25 =
    // 0.08 wins over 0.06; at 50 it would be 0.04, so 0.06 holds.
    const float stringWidth = std::max(0.06f, 2.0f / std::max(ppu, 1.0f));
    p.Line({0.0f, half}, nock, stringWidth, stringColor);
    p.Line({0.0f, -half}, nock, stringWidth, stringColor);
    if (bow.Rank >= 5) {
        p.Disc(grip, 0.2f, edge);
        p.Disc(grip, 0.15f, stringColor);
        p.Disc(grip + Vec2{-0.05f, 0.05f}, 0.05f, MultiplyTint(Color::White, tint));
    }
}

// Works in layout pixels under the current transform, without a camera, so there is no transform
// to restore. Sizes are fractions of the shorter side.
void ItemIcons::DrawJewel(Renderer& r, const SDL_FRect& rect, Color tint, const Jewel& jewel) {
    const float s = std::min(rect.w, rect.h);
    const Vec2 c{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    const Color metal = MultiplyTint(MetalColor(jewel.Rank), tint);
    const Color metalDark = MultiplyTint(MetalColor(jewel.Rank).Scaled(0.6f).WithAlpha(1.0f), tint);
    // Left untinted because DrawGem multiplies the tint in itself; doing it here too would apply
    // it twice.
    const Color gem = GemColor(jewel);
    // The gem grows with rank: on a 100 pixel square its size is 18.2 at rank 1 and 23 at rank 5.
    const float g = s * (0.17f + 0.012f * static_cast<float>(std::clamp(jewel.Rank, 1, 5)));
    Vec2 at = c;
    // The mount depends on the id alone: ids 4 and 8 are rings, 5 is a pendant. The ring and the
    // pendant move `at`; the other two leave the gem in the centre.
    switch (jewel.ID % 4) {
        case 0: {  // a ring: the band below, the gem on its setting
            const Vec2 band = c + Vec2{0.0f, 0.14f * s};
            r.OutlineCircle(band, 0.27f * s, metalDark, 0.085f * s);
            r.OutlineCircle(band, 0.25f * s, metal, 0.05f * s);
            at = c + Vec2{0.0f, -0.13f * s};
            r.FillCircle(at + Vec2{0.0f, g * 0.55f}, g * 0.75f, metalDark);
            break;
        }
        case 1: {  // a pendant on its chain
            const Vec2 bail = c + Vec2{0.0f, -0.2f * s};
            r.Line(c + Vec2{-0.36f, -0.46f} * s, bail, 0.025f * s, metalDark, engine::LineCap::Round);
            r.Line(c + Vec2{0.36f, -0.46f} * s, bail, 0.025f * s, metalDark, engine::LineCap::Round);
            r.OutlineCircle(bail, 0.05f * s, metal, 0.025f * s);
            at = c + Vec2{0.0f, 0.08f * s};
            // The collar is sized from g, so it grows with the gem. At rank 1 its top is 0.08 -
            // 0.182 * 1.25 = -0.1475 of the side, just where the small ring at the chain's end
            // stops (-0.15).
            r.FillPolygon(Ring(at, g * 1.2f, g * 1.25f, 32), metalDark);
            r.FillPolygon(Ring(at, g * 1.08f, g * 1.13f, 32), metal);
            break;
        }
        case 2: {  // an amulet: a disc of metal with a rim
            r.FillCircle(c, 0.38f * s, metalDark);
            r.FillCircle(c, 0.33f * s, metal);
            r.OutlineCircle(c, 0.28f * s, metalDark, 0.02f * s);
            // Eight studs, 45 degrees apart, at 0.305 of the side: midway between the rim at 0.28
            // and the edge of the bright disc at 0.33.
            for (int k = 0; k < 8; ++k)
                r.FillCircle(c + Vec2{0.0f, -0.305f * s}.Rotated(45.0f * static_cast<float>(k)), 0.02f * s, metalDark);
            break;
        }
        default: {  // a brooch: a star of metal behind the gem
            r.FillPolygon(Star(c, 0.42f * s, 0.22f * s, 6), metalDark);
            r.FillPolygon(Star(c, 0.36f * s, 0.18f * s, 6), metal);
            break;
        }
    }
    DrawGem(r, at, g, jewel.Rank, gem, tint);
}

void ItemIcons::RegisterAll(const GameData& data) {
    using engine::SpriteLibrary;
    // The drawings keep copies: a reloaded catalogue must not leave them pointing at nothing.
    // An id listed twice shows its first entry, as the lookups do.
    std::set<std::string> done;
    // insert().second is true for a new name alone, so of two outfits with id 3 the first keeps
    // "char3". Without the check the later one would replace it. One set serves all three lists
    // because their name patterns differ.
    for (const OutfitItem& o : data.stickStorageBlue)
        if (done.insert(OutfitIcon(o.ID)).second)
            SpriteLibrary::RegisterCached(OutfitIcon(o.ID),
                                          [o](Renderer& g, const SDL_FRect& rc, Color t) { DrawOutfit(g, rc, t, o); });
    for (const BowItem& b : data.bowStorage)
        if (done.insert(BowIcon(b.ID)).second)
            SpriteLibrary::RegisterCached(BowIcon(b.ID),
                                          [b](Renderer& g, const SDL_FRect& rc, Color t) { DrawBow(g, rc, t, b); });
    for (const Jewel& j : data.jewelStorage)
        if (done.insert(JewelIcon(j.ID)).second)
            SpriteLibrary::RegisterCached(JewelIcon(j.ID),
                                          [j](Renderer& g, const SDL_FRect& rc, Color t) { DrawJewel(g, rc, t, j); });
}

// Stops at the first missing name and registers the whole catalogue again, not just that item. It
// compares names, not contents, so an entry changed under the same id goes unnoticed and needs
// RegisterAll.
void ItemIcons::EnsureRegistered(const GameData& data) {
    using engine::SpriteLibrary;
    for (const OutfitItem& o : data.stickStorageBlue)
        if (!SpriteLibrary::Has(OutfitIcon(o.ID))) return RegisterAll(data);
    for (const BowItem& b : data.bowStorage)
        if (!SpriteLibrary::Has(BowIcon(b.ID))) return RegisterAll(data);
    for (const Jewel& j : data.jewelStorage)
        if (!SpriteLibrary::Has(JewelIcon(j.ID))) return RegisterAll(data);
}

}  // namespace fw
