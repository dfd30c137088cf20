#include "player_model.h"

#include <algorithm>
#include <cmath>

#include "combat/bow.h"
#include "combat/game.h"
#include "combat/stickman.h"
#include "combat/trajectory_predictor.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace fw::balance {

using engine::Random;
using engine::Vec2;

PlayerSkill SkillByName(std::string_view name, bool& ok) {
    ok = true;
    // Aim errors are degrees of bow angle around the arc that hits the chest: at the usual
    // distances a degree moves the arrow about a body width, so 1 lands most shots and 3 about
    // one in three.
    if (name == "new") return {"new", 3.2f, 1.1f, 0.9f, 0.0f, 0.15f};
    if (name == "average") return {"average", 1.9f, 0.7f, 0.6f, 0.15f, 0.5f};
    if (name == "expert") return {"expert", 1.0f, 0.4f, 0.4f, 0.0f, 0.9f};
    ok = false;
    return {};
}

float Gaussian() {
    // Box–Muller; the first draw is kept away from 0 so the logarithm stays finite.
    const float u1 = std::max(Random::Range(0.0f, 1.0f), 1e-6f);
    const float u2 = Random::Range(0.0f, 1.0f);
    return std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831853f * u2);
}

Stickman* ModelPlayer::PickTarget() const {
    const Stickman* me = archer.Get();
    const Game* m = mode.Get();
    if (!me || !m) return nullptr;
    Stickman* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& r : m->sticks) {
        Stickman* s = r.Get();
        if (!s || s == me || s->teamID == me->teamID || !s->IsAlive()) continue;
        const float d = std::fabs(s->transform->Position().x - me->transform->Position().x);
        if (!best || d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    return best;
}

float ModelPlayer::AimAngle(const Stickman& me, const Stickman& target) const {
    // The low arc through the aim point for the held bow's full-draw speed, which is what a
    // person learns by feel, and then the person's own unsteadiness on top.
    const Bow* bow = me.holdingWeapon.Get();
    const Vec2 from =
        bow ? bow->GetBowPositionWhenShoot() : (me.chest ? me.chest->transform.Position() : me.transform->Position());
    Vec2 point = target.chest ? target.chest->transform.Position() : target.transform->Position();
    if (Random::Range(0.0f, 1.0f) < skill.headAim) point.y += 2.0f;
    const float v = bow ? bow->bowMaxVelocity : 70.0f;
    const float g = -TrajectoryPredictor::ArrowGravity.y;
    const float dx = std::max(std::fabs(point.x - from.x), 1.0f), dy = point.y - from.y;
    const float disc = v * v * v * v - g * (g * dx * dx + 2.0f * dy * v * v);
    const float angle = disc < 0.0f ? 45.0f : std::atan((v * v - std::sqrt(disc)) / (g * dx)) * 57.29578f;
    return angle + Gaussian() * skill.aimErrorDegrees;
}

void ModelPlayer::UseSkills(Stickman& me, const Stickman& target) {
    skillTimer_ -= engine::Time::deltaTime;
    if (skillTimer_ > 0.0f) return;
    skillTimer_ = 1.0f;  // a person considers the skill buttons about once a second
    if (Random::Range(0.0f, 1.0f) >= skill.skillUse) return;
    const float mana = me.PlayerCurrentMana;
    const float health = me.PlayerCurrentHealth / std::max(me.PlayerMaxHealth, 1.0f);
    if (health < 0.4f && mana >= static_cast<float>(me.healthManaCost)) {
        me.HealUp();
    } else if (health < 0.7f && mana >= static_cast<float>(me.shieldManaCost)) {
        me.ShieldUp();
    } else if (!me.raining && target.PlayerCurrentHealth > 0.5f * target.PlayerMaxHealth &&
               mana >= static_cast<float>(me.arrowRainManaCost)) {
        me.ArrowShower();
    }
}

void ModelPlayer::Update() {
    Stickman* me = archer.Get();
    if (!me || !me->IsAlive()) return;
    Stickman* target = target_.Get();
    if (!target || !target->IsAlive()) {
        target = PickTarget();
        target_ = target;
        phase_ = Phase::Waiting;
        timer_ = skill.reactionSeconds * Random::Range(0.8f, 1.2f);
        if (!target) return;
    }
    if (me->isFreeze || me->shifting) return;
    UseSkills(*me, *target);
    timer_ -= engine::Time::deltaTime;
    if (timer_ > 0.0f) return;
    if (phase_ == Phase::Waiting) {
        me->Aim(AimAngle(*me, *target), 1.0f);
        phase_ = Phase::Drawing;
        timer_ = skill.drawSeconds * Random::Range(0.8f, 1.2f);
    } else {
        me->Attack(1.0f);
        phase_ = Phase::Waiting;
        timer_ = skill.reactionSeconds * Random::Range(0.8f, 1.2f);
    }
}

}  // namespace fw::balance
