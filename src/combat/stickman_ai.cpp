/*
 * Fires a computer-controlled archer's shots at a level-dependent tempo. Update waits until
 * DelayAttack has passed since lastTimeAttack, then AttackTarget starts a routine that scatters a
 * point around the enemy's spine, turns it into an angle, aims, waits and shoots. Nothing happens
 * unless both archer and enemy are set, and Update also holds back while either is dead or the
 * archer is shifting or frozen.
 */
#include "combat/stickman_ai.h"

#include <algorithm>
#include <cmath>

#include "combat/stickman.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace fw {

using engine::Random;
using engine::Vec2;

namespace {

float Now() { return static_cast<float>(engine::Time::time); }

Vec2 PointOf(const engine::Ref<engine::GameObject>& point, const Stickman& s) {
    return point ? point->transform.Position() : s.transform->Position();
}

}  // namespace

float StickmanAI::DelayAttack() const {
    // Level 10 or lower gives 2, level 45 gives 1.5, and from level 80 on the clamp holds 1.
    const float t = 2.0f * (1.0f - (static_cast<float>(Level) - 10.0f) / 140.0f);
    return rnd * std::clamp(t, 1.0f, 2.0f);
}

float StickmanAI::ChanceToHit() const {
    // Level 100 gives about 0.095; the 0.3 cap is reached near level 357, and level 0 is lifted
    // from 0 to 0.001.
    const float chance = 1.0f - std::pow(0.999f, static_cast<float>(Level));
    return std::clamp(chance, 0.001f, 0.3f);
}

float StickmanAI::GravityAllowance(float h) {
    if (h > 5.0f) return Random::Range(16.0f, 17.0f);
    if (h < -5.0f) return Random::Range(12.0f, 12.5f);
    return Random::Range(14.0f, 14.5f);
}

float StickmanAI::DistanceCorrection(float horizontalDistance) const {
    return (std::fabs(horizontalDistance) - CorrectionStartDistance) * fixedXAngle;
}

float StickmanAI::BaseAngle(Vec2 chest, Vec2 target, float side) {
    const Vec2 d = target - chest;
    const Vec2 v = d.Length() > 1e-5f ? d.Normalized() : Vec2{};
    const Vec2 facing{side, 0.0f};
    // The unsigned angle between v and the facing; a zero v gives 0, as a zero direction does.
    float a = 0.0f;
    if (v.SqrLength() > 0.0f) {
        const float cosine = std::clamp(v.Dot(facing) / facing.Length(), -1.0f, 1.0f);
        a = std::acos(cosine) * 57.29578f;
    }
    // acos gives no sign, so it comes from v.y: facing left (-1) with the target above, the
    // product is negative and s becomes +1.
    const float s = side * v.y >= 0.0f ? side : -side;
    return a * s;
}

Vec2 StickmanAI::GetPositionToAttack() const {
    const Stickman* e = enemy.Get();
    if (!e) return {};
    const Vec2 spine = PointOf(e->spine, *e);
    const float r = Random::Range(0.0f, 1.0f);
    const float offset = r < ChanceToHit() ? Random::Range(0.0f, 6.5f) : Random::Range(9.0f, 30.0f);
    const float sign = Random::Range(-1.0f, 1.0f) >= 0.0f ? 1.0f : -1.0f;
    return {spine.x, spine.y + sign * offset};
}

void StickmanAI::Awake() {
    if (!archer) archer = gameObject->GetComponent<Stickman>();
}

void StickmanAI::RemapReferences(const engine::CloneMap& map) {
    archer = map.Map(archer);
    enemy = map.Map(enemy);
}

void StickmanAI::Start() {
    // Counting from here makes the first attack wait a full delay.
    lastTimeAttack = Now();
    rnd = Random::Range(0.85f, 1.15f);
}

void StickmanAI::Update() {
    const Stickman* a = archer.Get();
    const Stickman* e = enemy.Get();
    if (!a || !e) return;
    if (!a->IsAlive() || a->shifting || a->isFreeze || !e->IsAlive()) return;
    if (Now() - lastTimeAttack > DelayAttack()) {
        // Stamped when the aim starts, so AimSeconds is part of the delay, not added to it.
        lastTimeAttack = Now();
        AttackTarget();
    }
}

void StickmanAI::AttackTarget() {
    if (!archer || !enemy) return;
    StartRoutine(AimThenShoot());
}

engine::Routine StickmanAI::AimThenShoot() {
    {
        // These raw pointers stay inside the block so that none is used after the wait, when the
        // fighter may be gone; the archer is fetched again there.
        Stickman* a = archer.Get();
        Stickman* e = enemy.Get();
        if (!a || !e) co_return;
        const Vec2 target = GetPositionToAttack();
        const Vec2 chest = PointOf(a->chest, *a);
        const Vec2 enemyChest = PointOf(e->chest, *e);
        const float side = a->Side();
        // Only the base angle uses the scattered point; both corrections measure chest to chest.
        const float euler = BaseAngle(chest, target, side) + GravityAllowance(enemyChest.y - chest.y) +
                            DistanceCorrection(chest.x - enemyChest.x);
        a->Aim(euler, 1.0f);
    }
    co_await engine::WaitSeconds(AimSeconds);
    // The fighter refuses the shot itself when it froze or died meanwhile.
    if (Stickman* a = archer.Get()) a->Attack(1.0f);
}

}  // namespace fw
