#include "player_model.h"

#include <algorithm>
#include <cmath>

#include "combat/stickman.h"
#include "combat/stickman_ai.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "modes/campaign_mode.h"

namespace fw::balance {

using engine::Random;
using engine::Vec2;

PlayerSkill SkillByName(std::string_view name, bool& ok) {
    ok = true;
    // Aim errors are in degrees of bow angle: at the usual 60 to 90 units a degree moves the
    // arrow about a body width up or down, so 1.2 degrees lands most shots and 4 misses most.
    if (name == "new") return {"new", 3.2f, 1.1f, 0.9f, 0.0f, 0.15f};
    if (name == "average") return {"average", 1.9f, 0.7f, 0.6f, 0.15f, 0.5f};
    if (name == "expert") return {"expert", 1.0f, 0.4f, 0.4f, 0.4f, 0.9f};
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
    const CampaignMode* m = mode.Get();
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
    // The computer archer's own ballistic rule aimed at the chest (or the head), which is what a
    // person learns by feel, and then the person's own unsteadiness on top.
    const Vec2 chest = me.chest ? me.chest->transform.Position() : me.transform->Position();
    const Vec2 enemyChest = target.chest ? target.chest->transform.Position() : target.transform->Position();
    Vec2 point = target.spine ? target.spine->transform.Position() : enemyChest;
    if (Random::Range(0.0f, 1.0f) < skill.headAim) point.y += 2.5f;
    StickmanAI rule;  // only its pure helpers are used
    const float euler = StickmanAI::BaseAngle(chest, point, me.Side()) + StickmanAI::GravityAllowance(enemyChest.y - chest.y) +
                        rule.DistanceCorrection(chest.x - enemyChest.x);
    return euler + Gaussian() * skill.aimErrorDegrees;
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
