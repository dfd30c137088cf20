/*
 * Turns drag events into aiming and shooting, and draws the pull line. Start subscribes to the
 * drag source; a press stores one world point, a move sets the second and aims the archer, and a
 * release attacks and clears both. The number of points is therefore the state of the drag, which
 * DraggingForce, the handlers and Render all read. The skill methods pass straight on to the
 * archer, except that RestoreMana takes payment first.
 */
#include "combat/player_controller.h"

#include <algorithm>
#include <array>

#include "combat/drag_screen.h"
#include "combat/game.h"
#include "combat/stickman.h"
#include "data/player_data.h"
#include "engine/app/app.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"

namespace fw {

using engine::GameObject;
using engine::Vec2;

namespace {

// The world point under a window pixel, through the main camera.
Vec2 ScreenToWorld(Vec2 screen) { return engine::Camera::CurrentView(engine::App::OutputSize()).ScreenToWorld(screen); }

}  // namespace

float PlayerController::DraggingForce() const {
    if (line.points.size() < 2) return 0.0f;
    // A pull from (0, 0) to (3, 4) is 5 units long and gives 5 / 12.5 = 0.4.
    return std::min(Vec2::Distance(line.points[0], line.points[1]) / FullPullDistance, 1.0f);
}

void PlayerController::Awake() {
    sortingLayer = engine::SortingLayers::kUpper;
    if (!startCircle) startCircle = gameObject->CreateChild("StartCircle");
    if (!endCircle) endCircle = gameObject->CreateChild("EndCircle");
    startCircle->SetActive(false);
    endCircle->SetActive(false);
}

void PlayerController::Start() {
    if (DragScreen* d = dragger.Get()) {
        // The callbacks capture this, so the ids are kept for Unsubscribe; a listener left behind
        // would call into a destroyed controller.
        startId_ = d->AddOnDragStart([this](Vec2 v) { OnDragStart(v); });
        dragId_ = d->AddOnDragging([this](Vec2 v) { OnDrag(v); });
        endId_ = d->AddOnDragEnd([this] { OnDragEnd(); });
        // Kept apart from the public dragger, which may be pointed elsewhere later: the ids are
        // valid only at the source that issued them.
        subscribed_ = d;
    }
    circleColor = {0.0f, 1.0f, 0.0f, 1.0f};
}

void PlayerController::OnDestroy() { Unsubscribe(); }

void PlayerController::Unsubscribe() {
    if (DragScreen* d = subscribed_.Get()) {
        d->RemoveOnDragStart(startId_);
        d->RemoveOnDragging(dragId_);
        d->RemoveOnDragEnd(endId_);
    }
    subscribed_.Reset();
}

void PlayerController::RemapReferences(const engine::CloneMap& map) {
    dragger = map.Map(dragger);
    startCircle = map.Map(startCircle);
    endCircle = map.Map(endCircle);
    archer = map.Map(archer);
    // A clone has not subscribed yet. If it kept the original's source and ids, destroying it
    // would remove the original's listeners.
    subscribed_.Reset();
}

void PlayerController::OnDragStart(Vec2 vStart) {
    const Vec2 p = ScreenToWorld(vStart);
    line.points.assign(1, p);
    line.visible = true;
    for (GameObject* c : {startCircle.Get(), endCircle.Get()}) {
        if (!c) continue;
        c->SetActive(true);
        c->transform.SetPosition(p);
    }
}

void PlayerController::OnDrag(Vec2 vEnd) {
    // A move with no press before it (the press went to a button) draws nothing.
    if (line.points.empty()) return;
    line.points.resize(2);
    line.points[1] = ScreenToWorld(vEnd);
    if (GameObject* c = startCircle.Get()) c->transform.SetPosition(line.points[0]);
    if (GameObject* c = endCircle.Get()) c->transform.SetPosition(line.points[1]);
    // Press minus finger, so the aim is opposite to the pull: a press at (0, 0) and a finger at
    // (-3, -4) aim along (3, 4).
    if (Stickman* a = archer.Get()) a->Aim(line.points[0] - line.points[1], DraggingForce());
}

void PlayerController::OnDragEnd() {
    // A press released without a move has one point and does not shoot. DraggingForce needs both
    // points, so they are cleared only after the attack.
    if (line.points.size() > 1)
        if (Stickman* a = archer.Get()) a->Attack(DraggingForce());
    line.points.clear();
    line.visible = false;
    if (GameObject* c = startCircle.Get()) c->SetActive(false);
    if (GameObject* c = endCircle.Get()) c->SetActive(false);
}

void PlayerController::RestoreMana() {
    Stickman* a = archer.Get();
    if (!a) return;
    // Potions go before coins. When the checkEnoughCoin hook is set, its answer alone decides;
    // otherwise the balance is compared, so 0 potions and 299 coins return here without a refill
    // or an event.
    if (PlayerData::ManaPotion() > 0)
        PlayerData::SetManaPotion(PlayerData::ManaPotion() - 1);
    else if (Game::shopHooks.checkEnoughCoin ? Game::shopHooks.checkEnoughCoin(PotionCoinPrice)
                                             : PlayerData::Coin() >= PotionCoinPrice)
        PlayerData::SetCoin(PlayerData::Coin() - PotionCoinPrice);
    else
        return;
    a->RestoreMana(a->PlayerMaxMana, true);
    OnUseMana.Invoke();
}

void PlayerController::RestoreHealth() {
    if (Stickman* a = archer.Get()) a->HealUp();
}

void PlayerController::OpenShield() {
    if (Stickman* a = archer.Get()) a->ShieldUp();
}

void PlayerController::RainArrow() {
    if (Stickman* a = archer.Get()) a->ArrowShower();
}

void PlayerController::Flash() {
    if (Stickman* a = archer.Get()) a->Flash();
}

void PlayerController::Render(engine::Renderer& renderer) {
    if (!line.visible || line.points.empty()) return;
    const engine::CameraView view = engine::Camera::CurrentView(renderer.OutputSize());
    const float ppu = view.PixelsPerUnit();

    if (line.points.size() > 1) {
        // The pull line warms from the line colour toward the circle colour as the draw grows.
        const float force = DraggingForce();
        const engine::Color base = line.color;
        const engine::Color tint = engine::Color::Lerp(base, circleColor.WithAlpha(base.a), force);
        // Keeps the line at least 2 pixels wide when zoomed out; the default 0.35 units would fall
        // below that under about 5.7 pixels per unit.
        const float w = std::max(line.width * ppu, 2.0f);
        const std::array<engine::StripPoint, 2> strip{{
            {view.WorldToScreen(line.points[0]), w, tint},
            {view.WorldToScreen(line.points[1]), w * 0.6f, base},
        }};
        engine::DrawStrip(renderer, strip, true);
    }

    const engine::Color ring = circleColor;
    const float r = std::max(CircleRadius * ppu, 6.0f);
    for (const GameObject* c : {startCircle.Get(), endCircle.Get()}) {
        if (!c || !c->ActiveInHierarchy()) continue;
        const Vec2 s = view.WorldToScreen(c->transform.Position());
        // The dark ring goes first so that the coloured one lands on top and stays readable on
        // bright backgrounds.
        renderer.OutlineCircle(s, r + 2.0f, engine::Color(0.0f, 0.0f, 0.0f, 0.35f), 2.0f + r * 0.3f);
        renderer.OutlineCircle(s, r, ring, std::max(2.0f, r * 0.25f));
    }
}

}  // namespace fw
