/*
 * Draws the fighter as thick lines, discs and polygons laid over the bones' current transforms,
 * and the platform it stands on from its box collider. Two views share one fighter: each Render
 * picks the parts of its own layer, either the right arm or the rest, and paints them from back to
 * front. The body layer adds glow, wings and cape behind the bones, and belt, head and headgear on
 * top. Poses are read afresh on every call; the views keep just their references to the fighter
 * and the wings, which have to be remapped when the figure is cloned.
 */
#include "combat/stickman_view.h"

#include <array>
#include <cmath>
#include <vector>

#include "combat/stickman_part.h"
#include "combat/world_draw.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace fw {

using engine::Vec2;

namespace {

// Outline thickness around bones and the head, in world units.
constexpr float kOutline = 0.09f;

// A bone as drawn this frame, in screen pixels.
struct DrawnBone {
    // Borrowed for the length of one Render call.
    const StickmanPart* part;
    Vec2 a, b;    // limb ends; for the head: neck and centre
    float width;  // pixels
};

}  // namespace

// Shapes are given in the head's own frame, so they tilt, turn and scale with it. Within a case
// the later shapes cover the earlier ones, which is why the trim comes last.
void DrawHeadgear(WorldDraw& p, const HeadFrame& h, const OutfitLook& look) {
    const Vec2 u = h.up, f = h.forward;
    const float r = h.radius;
    const Color c = look.headgearColor, trim = look.accentColor;
    // Takes multiples of the radius, first forward and then up. With a radius of 0.5, at(1.35,
    // 0.55) lies 0.675 ahead of the centre and 0.275 above it.
    auto at = [&](float fx, float uy) { return h.center + f * (fx * r) + u * (uy * r); };
    switch (look.headgear) {
        case Headgear::None:
            break;
        case Headgear::Hat:
            p.Polygon({at(-1.35f, 0.55f), at(1.35f, 0.55f), at(1.35f, 0.75f), at(-1.35f, 0.75f)}, c);
            p.Polygon({at(-0.75f, 0.7f), at(0.75f, 0.7f), at(0.6f, 1.6f), at(-0.6f, 1.6f)}, c);
            p.Polygon({at(-0.74f, 0.75f), at(0.74f, 0.75f), at(0.72f, 0.95f), at(-0.72f, 0.95f)}, trim);
            break;
        case Headgear::Helmet:
            p.Polygon({at(-1.1f, 0.0f), at(-0.95f, 0.6f), at(-0.55f, 0.98f), at(0.0f, 1.12f), at(0.55f, 0.98f),
                       at(0.95f, 0.6f), at(1.1f, 0.0f)},
                      c);
            // Starts at 0.2 and runs forward, so the trim shows on the face side only.
            p.Polygon({at(0.2f, 0.05f), at(1.15f, 0.05f), at(1.15f, -0.15f), at(0.2f, -0.15f)}, trim);
            break;
        case Headgear::Hood:
            p.Polygon({at(-1.3f, -0.9f), at(-1.25f, 0.5f), at(-0.7f, 1.2f), at(0.2f, 1.3f), at(0.9f, 0.9f),
                       at(1.15f, 0.3f), at(0.7f, 0.6f), at(-0.4f, 0.5f), at(-0.8f, -0.9f)},
                      c);
            break;
        case Headgear::Crown:
            p.Polygon({at(-0.8f, 0.7f), at(0.8f, 0.7f), at(0.95f, 1.55f), at(0.5f, 1.1f), at(0.0f, 1.65f),
                       at(-0.5f, 1.1f), at(-0.95f, 1.55f)},
                      c);
            // The helper scales points but not sizes, so a disc's radius has to be multiplied by r
            // here; the halo's ring needs the same.
            p.Disc(at(0.0f, 1.0f), 0.12f * r, trim);
            break;
        case Headgear::Horns:
            p.Polygon({at(-0.7f, 0.7f), at(-0.3f, 0.9f), at(-1.2f, 1.7f)}, c);
            p.Polygon({at(0.3f, 0.9f), at(0.7f, 0.7f), at(1.1f, 1.75f)}, c);
            break;
        case Headgear::Mask:
            p.Polygon({at(-0.2f, 0.35f), at(1.08f, 0.35f), at(1.08f, -0.05f), at(-0.2f, -0.05f)}, c);
            break;
        case Headgear::Bandana:
            p.Polygon({at(-1.05f, 0.35f), at(1.05f, 0.35f), at(1.0f, 0.7f), at(-1.0f, 0.7f)}, c);
            // Negative forward values put the knot's tail behind the head, whichever way the
            // fighter faces.
            p.Polygon({at(-1.0f, 0.55f), at(-1.75f, 0.2f), at(-1.6f, 0.0f), at(-0.95f, 0.4f)}, c);
            break;
        case Headgear::Halo:
            p.Ring(at(0.0f, 1.45f), 0.7f * r, 0.14f * r, c);
            break;
    }
}

// Draws a single silhouette in the frame of the wings' own object, so whatever moves, turns or
// scales that object carries over to the drawing.
void DrawWings(WorldDraw& p, const engine::Transform& frame, const OutfitLook& look) {
    const Color c = look.wingsColor, trim = look.accentColor;
    // The first number counts backwards from the root: at(3.2, 2.3) becomes the local point (-3.2,
    // 2.3), behind a figure facing right.
    auto at = [&](float bx, float uy) { return frame.TransformPoint({-bx, uy}); };
    switch (look.wings) {
        case Wings::None:
            break;
        case Wings::Feather:
            p.Polygon({at(0.1f, 0.2f), at(1.6f, 1.9f), at(3.2f, 2.3f), at(2.9f, 1.2f), at(2.6f, 0.2f), at(1.9f, -0.7f),
                       at(0.9f, -1.4f)},
                      c);
            p.Polygon({at(0.3f, 0.0f), at(2.6f, 1.3f), at(1.5f, -0.4f)}, trim);
            break;
        case Wings::Bat:
            p.Polygon({at(0.1f, 0.3f), at(1.8f, 2.0f), at(3.3f, 1.6f), at(2.8f, 0.6f), at(2.2f, 0.1f), at(1.5f, -0.8f),
                       at(0.8f, -0.4f)},
                      c);
            break;
        case Wings::Ember:
            p.Polygon(
                {at(0.1f, 0.2f), at(1.2f, 2.4f), at(2.0f, 1.0f), at(3.0f, 1.9f), at(2.3f, -0.2f), at(0.8f, -1.2f)}, c);
            p.Polygon({at(0.4f, 0.1f), at(1.3f, 1.4f), at(1.9f, 0.2f)}, trim);
            break;
        case Wings::Crystal:
            p.Polygon({at(0.1f, 0.3f), at(1.4f, 2.6f), at(2.2f, 0.9f)}, c);
            p.Polygon({at(0.2f, 0.0f), at(2.6f, 1.0f), at(1.6f, -1.0f)}, c);
            p.Polygon({at(0.6f, 0.4f), at(1.4f, 1.9f), at(1.7f, 0.6f)}, trim);
            break;
    }
}

// Darkens the three colour channels to 55 percent and keeps the alpha, so a red of 0.8 becomes
// 0.44 and a see-through body keeps an equally see-through outline.
Color StickmanView::OutlineOf(Color body) { return {body.r * 0.55f, body.g * 0.55f, body.b * 0.55f, body.a}; }

// A cloned view starts with references copied from its source. Mapping them leads to the clone's
// own fighter and wings; otherwise it would go on drawing the source's pose.
void StickmanView::RemapReferences(const engine::CloneMap& map) {
    stickman = map.Map(stickman);
    wings = map.Map(wings);
}

void StickmanView::Render(engine::Renderer& renderer) {
    Stickman* s = stickman.Get();
    if (!s || !s->gameObject) return;
    WorldDraw p(renderer);
    const OutfitLook& look = s->look;
    const Color outline = OutlineOf(look.bodyColor);
    engine::GameObject* bowArm = s->RightArm ? s->RightArm->gameObject : nullptr;
    // A figure scaled as a whole (a menu's display figure) draws its widths to scale as well.
    const Vec2 lossy = s->transform->LossyScale();
    // The geometric mean of both axes gives one factor for line widths. The absolute value is
    // needed because a negative scale on one axis makes the product negative: (-0.5, 0.5) gives
    // 0.5.
    const float scale = std::sqrt(std::fabs(lossy.x * lossy.y));

    std::vector<DrawnBone> bones;
    const StickmanPart* headPart = nullptr;
    for (const auto& ref : s->parts) {
        const StickmanPart* part = ref.Get();
        if (!part || !part->gameObject->ActiveInHierarchy()) continue;
        engine::GameObject* bone = part->Bone();
        if (!bone) continue;
        // Covers the arm's bone and all that hangs below it, such as the hand. Without a RightArm
        // joint this is false for every bone, so the body layer draws the whole figure and the arm
        // layer nothing.
        const bool inArm = bowArm && (bone == bowArm || bone->transform.IsChildOf(&bowArm->transform));
        if (inArm != (layer == Layer::BowArm)) continue;
        if (part->shape == BoneShape::Head) headPart = part;
        bones.push_back({part, bone->transform.TransformPoint(part->boneStart),
                         bone->transform.TransformPoint(part->boneEnd), part->boneWidth * scale});
    }
    // A layer with no active bones also skips its glow, wings and cape.
    if (bones.empty()) return;

    const float side = s->Side();
    if (layer == Layer::Body) {
        engine::GameObject* chestObj = s->chest.Get();
        // The same chest point that the wings hang from in stickman_rig.cpp. Without a chest the
        // fighter's origin takes its place.
        const Vec2 chestTop = chestObj ? chestObj->transform.TransformPoint({0.0f, 1.1f}) : s->transform->Position();
        const Vec2 back = Vec2{-side, 0.0f} * scale;
        const Vec2 down = Vec2{0.0f, -scale};
        // From rank 5 the glow appears whatever the outfit says.
        const bool glow = look.glow || s->Rank >= 5;
        if (glow) {
            const Color halo = look.accentColor;
            // The wider pass comes first and the narrower one over it, so the faint colour builds
            // up towards the bone. At scale 1 a bone 0.45 wide gets lines of 1.455 and 1.23.
            for (float k : {1.9f, 1.4f}) {
                for (const auto& b : bones)
                    p.Line(b.a, b.b, b.width * k + 0.6f * scale, {halo.r, halo.g, halo.b, 0.12f});
            }
        }
        // Drawn before the cape and the bones, so the wings end up behind both.
        if (engine::GameObject* w = wings.Get(); w && look.wings != Wings::None && w->ActiveInHierarchy())
            DrawWings(p, w->transform, look);
        if (look.cape) {
            const Vec2 hips = s->transform->Position();
            // Offsets run along the world axes, so the cape hangs straight down even when the body
            // leans. Facing right at scale 1, its top runs from 0.15 ahead of the chest point to
            // 0.35 behind, and its far lower corner is 1.6 behind and 1.4 below the hips.
            p.Polygon({chestTop + Vec2{0.15f * side * scale, 0.0f}, chestTop + back * 0.35f,
                       hips + back * 1.6f + down * 1.4f, hips + back * 0.6f + down * 1.2f},
                      look.capeColor);
        }
    }

    // Outlines first, then fills, so the bones merge at the joints.
    for (const auto& b : bones) {
        if (b.part->shape == BoneShape::Head) continue;
        // The outline thickness counts on both sides: 0.45 becomes 0.63, leaving a rim of 0.09 on
        // each edge once the fill covers the middle.
        p.Line(b.a, b.b, b.width + 2.0f * kOutline * scale, outline);
    }
    for (const auto& b : bones) {
        if (b.part->shape == BoneShape::Head) continue;
        p.Line(b.a, b.b, b.width, look.bodyColor);
    }
    if (layer == Layer::Body) {
        // The belt marks the hips.
        if (!s->parts.empty() && s->parts.front()) {
            // Parts keep the order of the rig's bones, so the first one is taken as the hips.
            const StickmanPart* hips = s->parts.front().Get();
            if (engine::GameObject* bone = hips->Bone()) {
                const Vec2 c = bone->transform.Position();
                // The bone's own axis is used, so the belt tilts with the hips.
                const Vec2 right = bone->transform.Right() * scale;
                p.Line(c - right * 0.32f, c + right * 0.32f, 0.18f * scale, look.accentColor);
            }
        }
        if (headPart) {
            engine::GameObject* bone = headPart->Bone();
            // For a head boneWidth is the diameter, hence the half.
            const float radius = headPart->boneWidth * 0.5f * scale;
            // The sign flip on a mirrored bone keeps forward pointing to the side the fighter
            // faces, which places the eye and the headgear correctly both ways.
            HeadFrame h{bone->transform.TransformPoint(headPart->boneEnd), radius, bone->transform.Up(),
                        bone->transform.Right() * (bone->transform.Mirrored() ? -1.0f : 1.0f)};
            p.Disc(h.center, radius + kOutline * scale, outline);
            p.Disc(h.center, radius, look.bodyColor);
            // The eye goes on before the headgear so that a mask can hide it: it spans 0.32 to
            // 0.58 of the radius forward and 0.02 to 0.28 up, inside the mask's rectangle.
            p.Disc(h.center + h.forward * (0.45f * radius) + h.up * (0.15f * radius), 0.13f * radius,
                   {1.0f, 1.0f, 1.0f, 1.0f});
            DrawHeadgear(p, h, look);
        }
    }
}

void StickmanPlatformView::Render(engine::Renderer& renderer) {
    // Reads the collider on the same object at every call, so the picture follows any change to
    // its size or offset. Without one, nothing is drawn.
    const auto* box = gameObject->GetComponent<engine::BoxCollider2D>();
    if (!box) return;
    const engine::CameraView view = engine::Camera::CurrentView(renderer.OutputSize());
    const Vec2 c = transform->TransformPoint(box->offset);
    const Vec2 half = box->size * 0.5f;
    // World y points up and screen y down, so the top-left corner takes the positive half height.
    // That makes both w and h positive.
    const Vec2 tl = view.WorldToScreen(c + Vec2{-half.x, half.y});
    const Vec2 br = view.WorldToScreen(c + Vec2{half.x, -half.y});
    const float w = br.x - tl.x, h = br.y - tl.y;
    renderer.FillRoundedRect(tl.x, tl.y, w, h, h * 0.25f, bottom);
    // Covers the upper 62 percent of the full slab drawn just before, leaving the bottom colour
    // visible in the lower 38 percent.
    renderer.FillRoundedRect(tl.x, tl.y, w, h * 0.62f, h * 0.25f, top);
    // A thin, lighter strip near the top edge, inset by 5 percent of the width at each end to stay
    // clear of the rounded corners.
    renderer.FillRect(tl.x + w * 0.05f, tl.y + h * 0.08f, w * 0.9f, h * 0.08f,
                      top.WithAlpha(top.a * 0.6f).Scaled(1.15f));
}

}  // namespace fw
