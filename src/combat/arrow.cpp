/*
 * Flies an arrow, settles what it meets and draws it. Shoot sets the launch velocity and seeds
 * lastTip_; from then on FixedUpdate applies gravity, moves the transform and has Sweep check the
 * path between the old tip and the new one. Sweep passes candidates to HandleContact, which clears
 * flying when the flight ends, and that flag cuts short the rest of the step. PushTrail feeds a
 * ring buffer that Render reads back for the ribbon and the sparks. DrawShape is static, so the
 * bow can draw its resting arrows with the same picture.
 */
#include "combat/arrow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/floating_text.h"
#include "combat/particles_controller.h"
#include "combat/sound_bank.h"
#include "combat/stickman.h"
#include "combat/stickman_part.h"
#include "combat/trajectory_predictor.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kSoundShot = AudioFx::ArrowShot;
constexpr int kSoundHitHead = AudioFx::HitHead;
constexpr int kSoundHitBody = AudioFx::HitBody;
constexpr int kSoundHitGround = AudioFx::HitGround;
constexpr float kHitBloodSeconds = 8.0f;
constexpr float kShieldBreakSeconds = 5.0f;

// Reused by every sweep: arrows sweep one at a time on the main thread.
std::vector<engine::SegmentHit>& SweepHits() {
    // HandleContact runs while this list is being walked, so nothing it calls may start another
    // sweep: that would overwrite the list under the loop.
    static std::vector<engine::SegmentHit> hits;
    return hits;
}
std::vector<engine::BoxCollider2D*>& SweepStartInside() {
    static std::vector<engine::BoxCollider2D*> inside;
    return inside;
}

// The colour of the sparks each trail kind sheds.
engine::Color TrailSparkColor(ArrowTrail trail, float flicker) {
    switch (trail) {
        case ArrowTrail::Fire:
            return {1.0f, 0.45f + 0.4f * flicker, 0.1f, 0.9f};
        case ArrowTrail::Frost:
            return {0.7f + 0.2f * flicker, 0.92f, 1.0f, 0.85f};
        case ArrowTrail::Poison:
            return {0.3f, 0.85f + 0.15f * flicker, 0.25f, 0.85f};
        case ArrowTrail::Spark:
            return {1.0f, 0.95f, 0.55f + 0.45f * flicker, 0.95f};
        case ArrowTrail::Shadow:
            return {0.25f + 0.15f * flicker, 0.1f, 0.35f, 0.8f};
        case ArrowTrail::None:
            break;
    }
    return engine::Color::Clear;
}

// A stable pseudo-random value in [0, 1) for drawing only (never touches the game's Random).
float Hash01(std::uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return static_cast<float>(n & 0xFFFFu) / 65536.0f;
}

}  // namespace

// Fixes the launch state once; damage, team and facing are copied, so later changes to the shooter
// do not alter the stored values. With a null shooter the team and side keep what they held
// before.
void Arrow::Shoot(Vec2 position, Vec2 direction, float maxVelocity, float multiplier, float damage_, Color color_,
                  Stickman* shooter_) {
    shooter = shooter_;
    if (shooter_) {
        shooterTeam = shooter_->teamID;
        shooterSide = shooter_->Side();
    }
    color = color_;
    trailOn = true;
    trailCount_ = 0;
    sortingOrder = -100;

    // A zero direction leaves velocity at zero, and the arrow then simply falls under gravity.
    const Vec2 dir = direction.Length() > 1e-5f ? direction.Normalized() : Vec2{};
    damage = damage_;

    transform->SetPosition(position);
    transform->SetRotation(dir.SqrLength() > 0.0f ? dir.AngleDegrees() : 0.0f);
    velocity = dir * maxVelocity * multiplier;
    // The first sweep starts here; without this it would run from a stale tip and could hit things
    // far from the bow.
    lastTip_ = position;
    PushTrail(position);

    flying = true;
    PlaySound(kSoundShot);
}

void Arrow::SetArrowSkin(int id) {
    const GameData* data = GameData::instance;
    if (!data) return;
    if (const BowItem* bow = data->GetBowPrefab(id)) skin = bow->arrowSkin;
}

void Arrow::PlaySound(int clip) {
    if (PlayerData::Sound() != 1) return;
    SoundBank::PlayFx(clip, SoundVolume);
}

bool Arrow::OutOfBox(Vec2 p) {
    const Vec2 half = GameUtils::GetScreenWorldSize();
    return std::fabs(p.x) > 1.5f * half.x || p.y < -1.5f * half.y;
}

bool Arrow::CheckOutOfBox() const { return OutOfBox(transform->Position()); }

void Arrow::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime;
    aliveTime += dt;
    if (!flying) return;

    if (CheckOutOfBox() && aliveTime > MinAliveTime) {
        flying = false;
        engine::Destroy(gameObject);
        return;
    }

    // Integrated like a dynamic body in Box2D: velocity first, then position.
    velocity += TrajectoryPredictor::ArrowGravity * dt;
    const Vec2 from = lastTip_;
    const Vec2 to = from + velocity * dt;
    transform->SetPosition(to);
    // A near-zero velocity has no usable angle, so the last rotation stays.
    if (velocity.SqrLength() >= 1e-10f) transform->SetRotation(velocity.AngleDegrees());

    // The transform is already at the step's end here; StickTo moves it back to the contact point
    // when the arrow sticks.
    Sweep(from, to);
    if (!flying) return;
    lastTip_ = to;
    PushTrail(to);
}

void Arrow::Sweep(Vec2 from, Vec2 to) {
    // The ray cast does not report a box that already holds the start: a shield raised around
    // the arrow, or a figure that moved onto its tip. Those are met first, right at the start.
    std::vector<engine::BoxCollider2D*>& inside = SweepStartInside();
    engine::PhysicsWorld::OverlapPointAll(from, inside);
    for (engine::BoxCollider2D* c : inside) {
        if (!c->gameObject) continue;
        if (HandleContact(*c->gameObject, from)) break;
    }
    // Dropped so that no collider pointer outlives the step in the shared list; the capacity stays
    // for the next arrow.
    inside.clear();
    if (!flying) return;

    std::vector<engine::SegmentHit>& hits = SweepHits();
    engine::PhysicsWorld::SegmentCastAll(from, to, hits);
    for (const engine::SegmentHit& hit : hits) {
        if (!hit.gameObject) continue;
        if (HandleContact(*hit.gameObject, hit.point)) break;
    }
    hits.clear();
}

bool Arrow::HandleContact(GameObject& other, Vec2 point) {
    if (!flying) return false;
    // Taken before StickTo sets velocity to zero, because TakeDamage needs the flight direction
    // afterwards. A motionless arrow uses its own +x axis.
    const Vec2 dir =
        velocity.SqrLength() > 0.0f ? velocity.Normalized() : transform->TransformDirection({1.0f, 0.0f}).Normalized();

    if (StickmanPart* part = other.GetComponent<StickmanPart>()) {
        const Stickman* owner = part->s.Get();
        if (owner && owner->teamID == shooterTeam) return false;  // a teammate: fly on
        // Cleared before the damage is dealt, so a repeated contact during it returns at the top.
        flying = false;
        StickTo(other, point);
        const bool head = part->TakeDamage(damage, dir, shooter.Get(), fromSkill);
        PlaySound(head ? kSoundHitHead : kSoundHitBody);
        trailOn = false;
        if (ParticlesController* pc = ParticlesController::instance; pc && pc->Hit_Blood)
            pc->PlayParticle(*pc->Hit_Blood, other.transform.Position(), kHitBloodSeconds);
        engine::Destroy(gameObject, StuckLifetime);
        return true;
    }

    if (other.CompareTag("Ground")) {
        flying = false;
        StickTo(other, point);
        trailOn = false;
        engine::Destroy(gameObject, StuckLifetime);
        PlaySound(kSoundHitGround);
        return true;
    }

    if (other.CompareTag("Shield")) {
        // A shield stops the arrows of the other team only. The owner is the fighter the shield
        // hangs under; a shield standing alone blocks when it is on the half the shooter faces.
        bool blocks;
        // For a lone shield, side −1 and x = −4 give 4, which blocks; x = 4 gives −4, which lets
        // the arrow by, and x = 0 blocks for either side. The facing of a shooter that still
        // exists is preferred to the stored one.
        if (const Stickman* owner = other.GetComponentInParent<Stickman>())
            blocks = owner->teamID != shooterTeam;
        else
            blocks = (shooter ? shooter->Side() : shooterSide) * other.transform.Position().x >= 0.0f;
        if (!blocks) return false;

        const Vec2 here = transform->Position();
        if (ParticlesController* pc = ParticlesController::instance; pc && pc->Shield_Break)
            pc->PlayParticle(*pc->Shield_Break, here, kShieldBreakSeconds);
        if (FloatingTextController* ft = FloatingTextController::instance)
            ft->ShowFloatingText("Blocked", engine::Color::White, 1.0f, here);
        flying = false;
        engine::Destroy(gameObject);
        // With a parent, that object is destroyed and takes the shield with it; otherwise the
        // shield goes alone.
        engine::Destroy(other.Parent() ? other.Parent() : &other);
        return true;
    }
    return false;
}

// Ends the motion and hangs the arrow on what it hit. The direction must be read before velocity
// is cleared: a contact at (5, 0) in rightward flight puts the tip at (5.45, 0).
void Arrow::StickTo(GameObject& target, Vec2 point) {
    const Vec2 dir = velocity.SqrLength() > 0.0f ? velocity.Normalized() : Vec2{};
    velocity = {};
    // Sink the tip a little past the surface so the arrow reads as stuck in.
    transform->SetPosition(point + dir * StickDepth);
    transform->SetParent(&target.transform, true);
}

// Writes into a ring of TrailPoints slots: the 13th point wraps round to slot 0 and replaces the
// oldest, while trailCount_ stays at 12.
void Arrow::PushTrail(Vec2 p) {
    trail_[static_cast<std::size_t>(trailHead_)] = p;
    trailHead_ = (trailHead_ + 1) % TrailPoints;
    trailCount_ = std::min(trailCount_ + 1, TrailPoints);
}

// The template is given no collider, because contacts are found by Sweep and not reported by the
// physics world.
std::shared_ptr<GameObject> Arrow::CreatePrefab() {
    std::shared_ptr<GameObject> prefab = GameObject::CreateTemplate("Arrow");
    prefab->tag = "Arrow";
    Arrow* arrow = prefab->AddComponent<Arrow>();
    arrow->sortingLayer = engine::SortingLayers::kDefault;
    arrow->sortingOrder = -100;
    return prefab;
}

void Arrow::DrawShape(engine::Renderer& renderer, const engine::CameraView& view, Vec2 tip, Vec2 dir,
                      const ArrowSkin& skin, Color fletching, float scale) {
    const float ppu = view.PixelsPerUnit() * scale;
    // Built from dir before the next line scales it; the other way round scale would count twice.
    const Vec2 side = dir.Perpendicular() * scale;
    dir = dir * scale;
    const Vec2 tail = tip - dir * Length;
    const Vec2 headBase = tip - dir * 0.5f;

    const Vec2 sTip = view.WorldToScreen(tip);
    const Vec2 sTail = view.WorldToScreen(tail);
    const Vec2 sHead = view.WorldToScreen(headBase);
    const float shaftWidth = std::max(0.2f * ppu, 1.5f);

    renderer.Line(sTail, sHead, shaftWidth + 2.0f, engine::Color(0.12f, 0.08f, 0.05f, 0.8f), engine::LineCap::Round);
    renderer.Line(sTail, sHead, shaftWidth, skin.shaftColor, engine::LineCap::Round);

    const engine::Color head = skin.headColor;
    renderer.FillTriangle(sTip, view.WorldToScreen(headBase + side * 0.3f), view.WorldToScreen(headBase - side * 0.3f),
                          head, head.Scaled(0.75f), head.Scaled(0.75f));

    // Two vanes at the tail in the team colour.
    const engine::Color vane = fletching;
    const Vec2 vaneFront = tail + dir * 0.55f;
    for (float s : {1.0f, -1.0f}) {
        // s flips the vane to the other side of the shaft; at scale 1 its outer corner lies 0.1
        // behind the tail and 0.3 beside it.
        const Vec2 outer = tail - dir * 0.1f + side * (0.3f * s);
        renderer.FillTriangle(view.WorldToScreen(vaneFront), view.WorldToScreen(outer), sTail, vane, vane.Scaled(0.8f),
                              vane.Scaled(0.9f));
    }
}

void Arrow::Render(engine::Renderer& renderer) {
    const engine::CameraView view = engine::Camera::CurrentView(renderer.OutputSize());
    const Vec2 tip = transform->Position();
    // The margin of 4.6 units round the tip covers the shaft; the trail is skipped along with the
    // arrow.
    if (!view.VisibleRect().Overlaps(tip, Length + 2.0f)) return;
    const Vec2 dir = transform->TransformDirection({1.0f, 0.0f}).Normalized();

    if (trailOn && trailCount_ >= 2) {
        // Oldest first: the strip fades from the tail (alpha 0.2) to the head (alpha 0.85).
        std::array<engine::StripPoint, TrailPoints> strip{};
        const float ppu = view.PixelsPerUnit();
        for (int i = 0; i < trailCount_; ++i) {
            // trailHead_ is the next slot to write, so the oldest point lies trailCount_ slots
            // back. Adding TrailPoints keeps the operand from going negative: head 1, count 3 and
            // i = 0 give slot 10.
            const int index = (trailHead_ - trailCount_ + i + TrailPoints) % TrailPoints;
            const float t = trailCount_ > 1 ? static_cast<float>(i) / static_cast<float>(trailCount_ - 1) : 1.0f;
            // The newest end is drawn back by half the shaft, 1.3 units, and the oldest end is not
            // moved.
            const Vec2 p = trail_[static_cast<std::size_t>(index)] - dir * (Length * 0.5f * t);
            strip[static_cast<std::size_t>(i)] = {view.WorldToScreen(p), std::max((0.05f + 0.2f * t) * ppu, 1.0f),
                                                  engine::Color(color.r, color.g, color.b, 0.2f + 0.65f * t)};
        }
        engine::DrawStrip(renderer,
                          std::span<const engine::StripPoint>(strip.data(), static_cast<std::size_t>(trailCount_)));

        if (skin.trail != ArrowTrail::None) {
            // Sparks keep no state: the frame number reseeds their jitter, up to 0.45 units on
            // each axis, so they dance from frame to frame.
            const auto seed = static_cast<std::uint32_t>(engine::Time::frameCount);
            for (int i = 0; i < trailCount_; ++i) {
                const int index = (trailHead_ - trailCount_ + i + TrailPoints) % TrailPoints;
                const float jitterX = Hash01(seed * 31u + static_cast<std::uint32_t>(i) * 7u) - 0.5f;
                const float jitterY = Hash01(seed * 17u + static_cast<std::uint32_t>(i) * 13u) - 0.5f;
                const Vec2 p = trail_[static_cast<std::size_t>(index)] + Vec2{jitterX, jitterY} * 0.9f;
                // Divided by TrailPoints, not trailCount_: with 12 points the newest has age 1/12
                // and the oldest 1, while the newest of 3 still has age 10/12.
                const float age = 1.0f - static_cast<float>(i) / static_cast<float>(TrailPoints);
                engine::Color c = TrailSparkColor(skin.trail, Hash01(seed + static_cast<std::uint32_t>(i)));
                c.a *= 1.0f - age * 0.8f;
                renderer.FillCircle(view.WorldToScreen(p), std::max((0.28f - 0.18f * age) * ppu, 1.0f), c);
            }
        }
    }

    // Drawn last so that it covers the trail; this also runs for stuck arrows, whose trail is off.
    DrawShape(renderer, view, tip, dir, skin, color);
}

}  // namespace fw
