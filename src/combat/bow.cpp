/*
 * Handles a bow from equipping to throwing away: its string, resting arrows, guide lines, shots
 * and picture. Awake builds whatever parts the object lacks, and SetWeapon ties it to a holder.
 * During a pull LineDrag moves the string's middle, LateUpdate carries the resting arrows along
 * with it, and ShowShootLine or ShowAssistArc updates the guides. Both Shoot overloads and
 * ShootArrowFromPosition end in LaunchArrow, which copies the arrow template. The lists
 * shootPoints, fakeArrow and drawer are matched by index, so their order must agree.
 */
#include "combat/bow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "combat/aim_arc.h"
#include "combat/arrow.h"
#include "combat/follow_transform.h"
#include "combat/guide_line_drawer.h"
#include "combat/stickman.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"

namespace fw {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

namespace {


// How far the arc bulges ahead of the string, as a share of its length.
constexpr float kBulge = 0.3f;
// Segments of the drawn arc.
constexpr int kArcSegments = 16;
// The display layer of menu figures.
constexpr int kDisplayLayer = 10;

void SetActive(const Ref<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

// An offset too short to normalise counts as pointing along +x, so a resting arrow still has an
// angle.
Vec2 Direction(Vec2 offset) { return offset.Length() > 1e-5f ? offset.Normalized() : Vec2{1.0f, 0.0f}; }

}  // namespace

// Parts are created before they are used: ReleaseString needs the three string points, and the
// closing LateUpdate needs the string's middle to place the resting arrows.
void Bow::Awake() {
    // Over the figure's body, under the bow arm (which the fighter raises by 200).
    sortingOrder = 150;
    const float half = look.arcSize * 0.5f;
    // The parts the object was not given are made from the catalogue data.
    if (shootPoints.empty()) {
        for (std::size_t i = 0; i < shootPositions.size(); ++i) {
            GameObject* p = gameObject->CreateChild("ShootPoint " + std::to_string(i));
            p->transform.SetLocalPosition(shootPositions[i]);
            shootPoints.emplace_back(p);
        }
    }
    if (!stringStartPos) {
        GameObject* s = gameObject->CreateChild("StringStart");
        s->transform.SetLocalPosition({0.0f, half});
        stringStartPos = s;
    }
    if (!stringEndPos) {
        GameObject* e = gameObject->CreateChild("StringEnd");
        e->transform.SetLocalPosition({0.0f, -half});
        stringEndPos = e;
    }
    if (!stringMidPos) stringMidPos = gameObject->CreateChild("StringMid");
    if (fakeArrow.empty()) {
        for (std::size_t i = 0; i < shootPositions.size(); ++i) {
            GameObject* f = gameObject->CreateChild("FakeArrow " + std::to_string(i));
            f->transform.SetLocalRotation(Direction(shootPositions[i]).AngleDegrees());
            fakeArrow.emplace_back(f);
        }
    }
    if (!arrowPrefab) arrowPrefab = Arrow::CreatePrefab();
    ReleaseString();
    for (std::size_t i = 0; i < shootPoints.size(); ++i) SetActive(shootPoints[i], static_cast<int>(i) < numArrow);
    ShowFakeArrowAgain();
    LateUpdate();
}

// After a copy these references still name the original's objects; a child left out of this list
// would have the copy driving the original's parts. A new reference to a child object must be
// added here.
void Bow::RemapReferences(const engine::CloneMap& map) {
    for (auto& p : shootPoints) p = map.Map(p);
    for (auto& d : drawer) d = map.Map(d);
    for (auto& f : fakeArrow) f = map.Map(f);
    stringStartPos = map.Map(stringStartPos);
    stringMidPos = map.Map(stringMidPos);
    stringEndPos = map.Map(stringEndPos);
    holder = map.Map(holder);
}

void Bow::SetWeapon(Stickman* holder_) {
    for (std::size_t i = 0; i < shootPoints.size(); ++i) SetActive(shootPoints[i], static_cast<int>(i) < numArrow);
    for (std::size_t i = 0; i < fakeArrow.size(); ++i) {
        SetActive(fakeArrow[i], static_cast<int>(i) < numArrow);
        if (fakeArrow[i])
            if (auto* c = fakeArrow[i]->GetComponent<engine::BoxCollider2D>()) c->SetEnabled(false);
    }
    // Colliders stay off while the bow is held; ThrowIt turns them on.
    if (auto* c = gameObject->GetComponent<engine::BoxCollider2D>()) c->SetEnabled(false);
    holder = holder_;

    if (ID != 0) {
        // Every other bow strings in black; its catalogue colour tints the rank-5 glow.
        stringStartColor = stringEndColor = Color{0.0f, 0.0f, 0.0f, 1.0f};
        bowColor = look.arcColor;
    } else {
        const int team = holder_ ? holder_->teamID : 0;
        bowColor = team == 1 ? bowRed : bowBlue;
        stringStartColor = stringEndColor = GameUtils::TeamColor(team);
    }
}

// Takes a world position and turns it into the space of the string's parent. A local result of
// (−0.8, 0.3) puts the string at (−0.8, 0), and any x above 0 becomes 0.
void Bow::LineDrag(Vec2 position) {
    GameObject* mid = stringMidPos.Get();
    if (!mid) return;
    engine::Transform* parent = mid->transform.Parent();
    const Vec2 local = parent ? parent->InverseTransformPoint(position) : position;
    // Only the pull axis counts; the string is never pushed through the arc.
    mid->transform.SetLocalPosition({std::min(local.x, 0.0f), 0.0f});
}

void Bow::ShowShootLine(float multiplier) {
    // Too weak a pull leaves the guides as they were; it does not hide them.
    if (multiplier < MinGuideForce) return;
    const Vec2 centre = GetBowPositionWhenShoot();
    for (std::size_t i = 0; i < drawer.size(); ++i) {
        GuideLineDrawer* d = drawer[i].Get();
        if (!d || i >= shootPoints.size() || !shootPoints[i]) continue;
        const Vec2 p = shootPoints[i]->transform.Position();
        d->ShowShootLine(p - centre, p, bowMaxVelocity, multiplier, aimRange);
    }
}

void Bow::ShowAssistArc(float multiplier) {
    const Vec2 centre = GetBowPositionWhenShoot();
    const Stickman* h = holder.Get();
    static AimArc arc;  // reused: aiming runs every frame of a drag
    for (std::size_t i = 0; i < drawer.size(); ++i) {
        GuideLineDrawer* d = drawer[i].Get();
        if (!d || i >= shootPoints.size() || !shootPoints[i]) continue;
        const Vec2 p = shootPoints[i]->transform.Position();
        const Vec2 dir = p - centre;
        const Vec2 unit = dir.Length() > 1e-5f ? dir.Normalized() : Vec2{};
        // Direction, bowMaxVelocity and multiplier combine as in Arrow::Shoot, so the two must
        // change together. The reduce offset of Bow::Shoot is not part of it. With no holder, team
        // 0 and side +1 match an arrow's defaults.
        AimArc::Predict(p, unit * bowMaxVelocity * multiplier, h ? h->teamID : 0, h ? h->Side() : 1.0f, arc);
        d->ShowArc(arc);
    }
}

void Bow::ShowFakeArrowAgain() {
    for (std::size_t i = 0; i < fakeArrow.size(); ++i) SetActive(fakeArrow[i], static_cast<int>(i) < numArrow);
}

void Bow::Shoot(float multiplier, Color color, Vec2 reduce) {
    ReleaseString();
    const Vec2 centre = GetBowPositionWhenShoot();
    // A negative numArrow becomes 0 before the cast, which would otherwise turn it into a huge
    // count. With numArrow 3 and two shoot points, at most two arrows are launched.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(numArrow, 0)), shootPoints.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (i < fakeArrow.size()) SetActive(fakeArrow[i], false);
        if (shootPoints[i]) {
            const Vec2 p = shootPoints[i]->transform.Position();
            // Arrow::Shoot normalises the vector, so reduce changes the angle and not the speed:
            // offset (1, 0) with reduce (0, 0.5) gives (1, −0.5), about 26.6 degrees downward.
            LaunchArrow(p, p - centre - reduce, multiplier, color, false);
        }
        HideGuideLine(i);
    }
}

// Shoots from positions handed in by the caller, with bowPos as the centre, so neither the shoot
// points nor the bow's present place affect the flight.
void Bow::Shoot(float multiplier, Color color, Vec2 reduce, const std::vector<Vec2>& spos, Vec2 bowPos) {
    ReleaseString();
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(numArrow, 0)), spos.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (i < fakeArrow.size()) SetActive(fakeArrow[i], false);
        LaunchArrow(spos[i], spos[i] - bowPos - reduce, multiplier, color, false);
        HideGuideLine(i);
    }
}

// A skill shot at full force; the string, the resting arrows and the guides are not touched, and
// the arrow is marked fromSkill.
void Bow::ShootArrowFromPosition(Vec2 shootPos, Vec2 shootVector, Color color) {
    LaunchArrow(shootPos, shootVector, 1.0f, color, true);
}

void Bow::LaunchArrow(Vec2 position, Vec2 direction, float multiplier, Color color, bool fromSkill) {
    if (!arrowPrefab) arrowPrefab = Arrow::CreatePrefab();
    GameObject* copy = engine::Instantiate(*arrowPrefab);
    copy->transform.SetPosition(position);
    copy->transform.SetRotation(0.0f);
    Arrow* arrow = copy->GetComponent<Arrow>();
    if (!arrow) return;
    arrow->fromSkill = fromSkill;
    arrow->SetArrowSkin(ID);
    Stickman* h = holder.Get();
    // Damage is read at this moment and carried by the arrow; a bow without a holder shoots for 0.
    arrow->Shoot(position, direction, bowMaxVelocity, multiplier, h ? h->PlayerDamage : 0.0f, color, h);
}

void Bow::HideGuideLine(std::size_t i) {
    if (i < drawer.size())
        if (GuideLineDrawer* d = drawer[i].Get()) d->HideShootLine();
}

// Averages local positions, so the three points must share a parent. With ends at (0, 2) and (0,
// −2) the middle returns to (0, 0).
void Bow::ReleaseString() {
    if (!stringMidPos || !stringStartPos || !stringEndPos) return;
    stringMidPos->transform.SetLocalPosition(
        (stringStartPos->transform.LocalPosition() + stringEndPos->transform.LocalPosition()) * 0.5f);
}

void Bow::ThrowIt() {
    ReleaseString();
    // Stops LateUpdate, which would otherwise pull the falling arrows back to the string.
    thrown = true;
    // A follower left on could keep placing the bow against its physics body.
    if (auto* follower = gameObject->GetComponent<FollowTransform>()) follower->SetEnabled(false);

    const float length = look.arcSize;
    // Reuses a body or collider that is already there; the mass, size and offset apply just to
    // newly added ones. Enabling the collider reverses what SetWeapon did.
    auto makeLoose = [](GameObject& obj, Vec2 size, Vec2 offset) {
        auto* body = obj.GetComponent<engine::Rigidbody2D>();
        if (!body) body = obj.AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.mass = 0.3f});
        body->SetType(engine::RigidbodyType2D::Dynamic);
        auto* col = obj.GetComponent<engine::BoxCollider2D>();
        if (!col) col = obj.AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = size, .offset = offset});
        col->SetEnabled(true);
    };
    // For an arcSize of 4 the box is 1.4 wide and 4 high, shifted 0.6 forward to the middle of the
    // bulge.
    makeLoose(*gameObject, {length * kBulge + 0.2f, length}, {length * kBulge * 0.5f, 0.0f});

    // Resting arrows fall on their own: they leave the bow so two bodies never share a branch.
    engine::Transform* outer = transform->Parent();
    for (auto& f : fakeArrow) {
        if (!f) continue;
        f->transform.SetParent(outer, true);
        // The origin is the arrow's tip, so the box is centred half a length, 1.3 units, behind
        // it.
        makeLoose(*f, {Arrow::Length, 0.16f}, {-Arrow::Length * 0.5f, 0.0f});
    }
    for (std::size_t i = 0; i < drawer.size(); ++i) HideGuideLine(i);
}

void Bow::FixString() {
    sortingLayer = engine::SortingLayers::kUpOfUp;
    gameObject->layer = kDisplayLayer;
    stringWidth = 0.01f;
    std::vector<engine::RenderComponent*> effects;
    gameObject->GetComponentsInChildren(effects, true);
    for (engine::RenderComponent* e : effects) {
        if (e == this) continue;
        e->sortingLayer = engine::SortingLayers::kUpOfUp;
        // Added to the present order, which keeps the effects' order among themselves; a second
        // call would add another 101.
        e->sortingOrder += 101;
        e->gameObject->layer = kDisplayLayer;
    }
}

std::vector<Vec2> Bow::GetCurrenShootPositions() const {
    std::vector<Vec2> out;
    out.reserve(shootPoints.size());
    // A missing point yields the bow's own position, so indexes still match shootPoints.
    for (const auto& p : shootPoints) out.push_back(p ? p->transform.Position() : transform->Position());
    return out;
}

Vec2 Bow::GetBowPositionWhenShoot() const { return transform->Position(); }

void Bow::LateUpdate() {
    if (thrown || !stringMidPos) return;
    // Resting arrows sit nocked on the string: the tail on its middle, pointing at their shoot
    // point, so they slide back as the string is pulled.
    const Vec2 nock = stringMidPos->transform.LocalPosition();
    for (std::size_t i = 0; i < fakeArrow.size() && i < shootPositions.size(); ++i) {
        if (!fakeArrow[i]) continue;
        const Vec2 dir = Direction(shootPositions[i]);
        // The origin is the tip, so one Length ahead puts the tail on the string: nock (−0.8, 0)
        // and direction (1, 0) give a tip at (1.8, 0).
        fakeArrow[i]->transform.SetLocalPosition(nock + dir * Arrow::Length);
        fakeArrow[i]->transform.SetLocalRotation(dir.AngleDegrees());
    }
}

void Bow::Render(engine::Renderer& renderer) {
    const engine::CameraView view = engine::Camera::CurrentView(renderer.OutputSize());
    const Vec2 centre = transform->Position();
    // A bow scaled with its holder (a menu's display figure) draws its widths to scale as well.
    const Vec2 lossy = transform->LossyScale();
    // The absolute value keeps a mirrored bow drawable: scales −0.5 and 0.5 give 0.5, where the
    // root of a negative product would be NaN.
    const float scale = std::sqrt(std::fabs(lossy.x * lossy.y));
    if (!view.VisibleRect().Overlaps(centre, (look.arcSize + Arrow::Length) * scale)) return;
    const engine::Affine2 toWorld = transform->LocalToWorld();
    const float ppu = view.PixelsPerUnit() * scale;
    const float half = look.arcSize * 0.5f;
    const float bulge = look.arcSize * kBulge;

    // Resting arrows first: the arc and the string lie over their shafts.
    for (const auto& f : fakeArrow) {
        if (!f || !f->ActiveInHierarchy()) continue;
        const Vec2 tip = f->transform.Position();
        const Vec2 dir = f->transform.TransformDirection({1.0f, 0.0f}).Normalized();
        const Stickman* h = holder.Get();
        Arrow::DrawShape(renderer, view, tip, dir, arrowSkin, h ? h->TeamColor() : GameUtils::BlueTeam, scale);
    }

    // The arc: half an ellipse from tip to tip through the grip, thicker at the grip.
    std::array<engine::StripPoint, kArcSegments + 1> arc{};
    std::array<engine::StripPoint, kArcSegments + 1> glow{};
    const engine::Color arcColor = bowColor;
    const engine::Color edge = arcColor.Scaled(0.55f);
    for (int i = 0; i <= kArcSegments; ++i) {
        // Sweeps from −90 to 90 degrees: i = 0 is the lower tip (0, −half), i = 8 the grip (bulge,
        // 0) and i = 16 the upper tip (0, half).
        const float a = (-90.0f + 180.0f * static_cast<float>(i) / kArcSegments) * 0.017453292f;
        const Vec2 local{bulge * std::cos(a), half * std::sin(a)};
        const Vec2 s = view.WorldToScreen(toWorld.Apply(local));
        const float thickness = 0.12f + 0.14f * std::cos(a);
        arc[static_cast<std::size_t>(i)] = {s, std::max(thickness * ppu, 1.5f), arcColor};
        glow[static_cast<std::size_t>(i)] = {s, std::max((thickness + 0.22f) * ppu, 3.0f), edge};
    }
    if (look.glow) {
        std::array<engine::StripPoint, kArcSegments + 1> halo = glow;
        for (auto& p : halo) {
            p.width += 0.5f * ppu;
            p.color = look.stringColor.WithAlpha(0.3f);
        }
        engine::DrawStrip(renderer, halo, true);
    }
    // The wider rim has to lie under the arc, or it would hide it.
    engine::DrawStrip(renderer, glow, true);
    engine::DrawStrip(renderer, arc, true);

    // The string through its three points.
    if (stringStartPos && stringMidPos && stringEndPos) {
        // At least one pixel, since a thin string such as the 0.01 set by FixString could
        // otherwise shrink below that.
        const float w = std::max(stringWidth * ppu, 1.0f);
        const engine::Color c0 = stringStartColor, c1 = stringEndColor;
        const std::array<engine::StripPoint, 3> str{{
            {view.WorldToScreen(stringStartPos->transform.Position()), w, c0},
            {view.WorldToScreen(stringMidPos->transform.Position()), w, engine::Color::Lerp(c0, c1, 0.5f)},
            {view.WorldToScreen(stringEndPos->transform.Position()), w, c1},
        }};
        engine::DrawStrip(renderer, str);
    }
}

}  // namespace fw
