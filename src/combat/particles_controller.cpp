/*
 * Builds the match's effects in code and plays copies of them. The Make functions assemble
 * templates from particle emitters and glow shapes, and the controller keeps each in a slot. A
 * play call clones a template, places the copy, recolours blood when that setting is off and only
 * then starts the emitters, so the first burst already has its place and colour. Glows need no
 * start call: they run on their own clock from their first update. Playing changes the copy and
 * not the template, so one slot serves repeated plays.
 */
#include "combat/particles_controller.h"

#include <cmath>
#include <vector>

#include "combat/damage_over_time.h"
#include "combat/world_draw.h"
#include "data/game_settings.h"
#include "data/player_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sorting_layers.h"

namespace fw {

using engine::Color;
using engine::GameObject;
using engine::ParticleEffect;
using engine::ParticleEffectDef;
using engine::ParticleShape;
using engine::Vec2;

namespace {

/// A soft disc or ring that grows (or shrinks) and fades: the bubble of the shield, the flash of
/// a teleport, the shock ring of a headshot. Particles alone read as dust; these read as events.
class EffectGlow : public engine::RenderComponent {
public:
    Color color = Color::White;
    float startRadius = 1.0f;
    float endRadius = 2.0f;
    // Seconds for one run from startRadius to endRadius; for a pulsing glow it is the period of
    // the throb instead.
    float duration = 0.4f;
    /// 0 draws a disc; otherwise a ring this thick (world units).
    float thickness = 0.0f;
    /// Pulses forever instead of playing once.
    bool pulse = false;
    /// A burst of light (the flash's, the headshot's): with reduced flashes it is a faint glow
    /// that fades in and out over a longer time instead of a bright pop.
    bool bright = false;

    // Counts game time, so a glow freezes with the game. Nothing here removes the object: a
    // finished glow just stops drawing, and its owner's lifetime decides when it goes.
    void Update() override { elapsed_ += engine::Time::deltaTime; }
    void Render(engine::Renderer& renderer) override {
        // Read as it draws, so the setting takes effect on effects already playing.
        const bool reduced = GameSettings::ReducedFlashes();
        // A duration of zero counts as already finished, which avoids the division and makes a
        // one-shot glow draw nothing.
        float t = duration > 0.0f ? elapsed_ / duration : 1.0f;
        float alpha;
        float radius;
        if (pulse) {
            // Reduced: a steady glow, no throbbing.
            float wave = reduced ? 0.5f : 0.5f + 0.5f * std::sin(elapsed_ * 6.2831853f / (duration > 0.0f ? duration : 1.0f));
            radius = startRadius + (endRadius - startRadius) * wave;
            // Alpha swings between 75% and 100% of the colour's own as the radius swings. With
            // reduced flashes the wave is fixed at 0.5, so a 5.6 to 6.0 glow stays at 5.8 with
            // 0.875 * 0.6 = 52.5% of its alpha.
            alpha = color.a * (0.75f + 0.25f * wave) * (reduced ? 0.6f : 1.0f);
        } else if (reduced && bright) {
            // Recomputes the progress over the stretched time: a 0.35 s flash takes 0.875 s here.
            // A copy destroyed sooner than that cuts the glow off.
            t = duration > 0.0f ? elapsed_ / (duration * kReducedStretch) : 1.0f;
            if (t >= 1.0f) return;
            radius = startRadius + (endRadius - startRadius) * t;
            // The factor 4t(1 - t) is 0 at both ends and 1 at t = 0.5, so kReducedPeak is exactly
            // the share of alpha reached at the middle.
            alpha = color.a * kReducedPeak * 4.0f * t * (1.0f - t);  // rises and falls, never a jump
        } else {
            if (t >= 1.0f) return;
            radius = startRadius + (endRadius - startRadius) * t;
            alpha = color.a * (1.0f - t);
        }
        WorldDraw draw(renderer);
        const Vec2 c = transform->Position();
        if (!draw.Visible(c, radius)) return;
        if (thickness <= 0.0f) {
            draw.Disc(c, radius, color.WithAlpha(alpha));
        } else {
            draw.Ring(c, radius, thickness, color.WithAlpha(alpha));
        }
    }

    /// With reduced flashes a bright glow lasts this many times longer and peaks at this part
    /// of its alpha.
    static constexpr float kReducedStretch = 2.5f;
    static constexpr float kReducedPeak = 0.25f;

private:
    float elapsed_ = 0.0f;
};

// Adds one emitter to the object. An effect may carry several, and order sets which of them is
// drawn over the others within the layer.
ParticleEffect* AddEffect(GameObject& obj, const ParticleEffectDef& def, int layer, int order) {
    auto* fx = obj.AddComponent<ParticleEffect>(def);
    fx->sortingLayer = layer;
    fx->sortingOrder = order;
    return fx;
}

// Sets up one glow. r0 may exceed r1, which makes it shrink, and a thickness of 0 gives a filled
// disc. The bright flag is for short bursts of light, since a pulsing glow takes its own reduced
// form and ignores it.
EffectGlow* AddGlow(GameObject& obj, Color color, float r0, float r1, float duration, float thickness,
                    bool pulse, int layer, int order, bool bright = false) {
    auto* g = obj.AddComponent<EffectGlow>();
    g->color = color;
    g->startRadius = r0;
    g->endRadius = r1;
    g->duration = duration;
    g->thickness = thickness;
    g->pulse = pulse;
    g->bright = bright;
    g->sortingLayer = layer;
    g->sortingOrder = order;
    return g;
}

constexpr int kUpper = engine::SortingLayers::kUpper;

const Color kBlood = Color::FromBytes(120, 8, 12);
// The alpha of 0 makes blood fade out as it darkens, because particles go from the start colour to
// this one.
const Color kBloodDark = Color::FromBytes(70, 0, 4, 0);
const Color kDust{0.82f, 0.8f, 0.76f, 1.0f};

std::unique_ptr<GameObject> MakeHitBlood() {
    auto root = GameObject::CreateTemplate("Hit_Blood");
    AddEffect(*root,
              {.duration = 0.2f, .bursts = {{0.0f, 18}}, .maxParticles = 24, .startLifetime = {0.35f, 0.7f},
               .startSpeed = {4.0f, 12.0f}, .spread = 360.0f, .gravity = {0.0f, -30.0f}, .drag = 1.5f,
               .startSize = {0.25f, 0.5f}, .sizeOverLife = {1.0f, 0.5f}, .startColor = kBlood,
               .endColor = kBloodDark},
              kUpper, 0);
    return root;
}

std::unique_ptr<GameObject> MakeTearBlood() {
    auto root = GameObject::CreateTemplate("Tear_Blood");
    // Spurts upward for 1.2 s: the burst of 14 plus 45 per second gives about 68 particles, below
    // the cap of 80. Raising the rate or the duration needs a higher cap, or emission may be held
    // back.
    AddEffect(*root,
              {.duration = 1.2f, .emissionRate = 45.0f, .bursts = {{0.0f, 14}}, .maxParticles = 80,
               .startLifetime = {0.4f, 0.8f}, .startSpeed = {6.0f, 13.0f}, .direction = 90.0f, .spread = 60.0f,
               .gravity = {0.0f, -35.0f}, .startSize = {0.18f, 0.32f}, .startColor = kBlood,
               .endColor = kBloodDark, .shape = ParticleShape::Streak, .autoDestroy = true},
              kUpper, 0);
    return root;
}

std::unique_ptr<GameObject> MakeFireBurn() {
    auto root = GameObject::CreateTemplate("Fire_Burn");
    // The flames. Positive gravity speeds them upward while they shrink to a quarter of their
    // size. At 34 per second and at most 0.9 s of life, about 31 are alive in the steady state,
    // plus the opening burst.
    AddEffect(*root,
              {.looping = true, .emissionRate = 34.0f, .bursts = {{0.0f, 14}}, .maxParticles = 64, .startLifetime = {0.5f, 0.9f},
               .startSpeed = {2.0f, 5.0f}, .direction = 90.0f, .spread = 40.0f, .emitRadius = 1.8f,
               .gravity = {0.0f, 7.0f}, .startSize = {0.7f, 1.2f}, .sizeOverLife = {1.0f, 0.25f},
               .startColor = Color::FromBytes(255, 190, 60), .endColor = Color::FromBytes(220, 40, 10, 0)},
              kUpper, 1);
    // Sparks, faster and thinner than the flames and drawn one order above them.
    AddEffect(*root,
              {.looping = true, .emissionRate = 10.0f, .maxParticles = 24, .startLifetime = {0.6f, 1.1f},
               .startSpeed = {5.0f, 9.0f}, .direction = 90.0f, .spread = 50.0f, .emitRadius = 1.5f,
               .startSize = {0.08f, 0.14f}, .startColor = Color::FromBytes(255, 230, 140),
               .endColor = Color::FromBytes(255, 120, 20, 0), .shape = ParticleShape::Streak},
              kUpper, 2);
    // Sits on the root beside looping emitters that do not run out, so the visible fire and its
    // damage component share one object and go together when it is destroyed.
    root->AddComponent<DamageOverTime>();
    return root;
}

std::unique_ptr<GameObject> MakePoison() {
    auto root = GameObject::CreateTemplate("Poison_Toxic");
    // Slow bubbles that swell from 0.6 to 1.3 times their size as they fade, where the flames of
    // Fire_Burn shrink.
    AddEffect(*root,
              {.looping = true, .emissionRate = 16.0f, .bursts = {{0.0f, 10}}, .maxParticles = 48, .startLifetime = {0.9f, 1.5f},
               .startSpeed = {1.0f, 3.0f}, .direction = 90.0f, .spread = 30.0f, .emitRadius = 2.0f,
               .startSize = {0.35f, 0.7f}, .sizeOverLife = {0.6f, 1.3f},
               .startColor = Color::FromBytes(120, 230, 60, 230), .endColor = Color::FromBytes(40, 120, 20, 0)},
              kUpper, 1);
    root->AddComponent<DamageOverTime>();
    return root;
}

// Shared by Heal and Mana, which differ in name and colours only. The squares fade to the same
// colour at zero alpha, so the tint does not shift on the way up, and one ring widens around them
// during the first 0.6 s.
std::unique_ptr<GameObject> MakeRising(const char* name, Color color, Color glow) {
    auto root = GameObject::CreateTemplate(name);
    AddEffect(*root,
              {.duration = 1.2f, .emissionRate = 30.0f, .bursts = {{0.0f, 12}}, .maxParticles = 64,
               .startLifetime = {0.7f, 1.2f}, .startSpeed = {3.0f, 7.0f}, .direction = 90.0f, .spread = 25.0f,
               .emitRadius = 2.4f, .startSize = {0.3f, 0.55f}, .sizeOverLife = {1.0f, 0.3f},
               .startColor = color, .endColor = color.WithAlpha(0.0f), .shape = ParticleShape::Square},
              kUpper, 2);
    AddGlow(*root, glow, 1.0f, 4.5f, 0.6f, 0.35f, false, kUpper, 1);
    return root;
}

std::unique_ptr<GameObject> MakeFreeze() {
    auto root = GameObject::CreateTemplate("Freeze");
    // Lasts as long as a freeze (3 s), then goes by itself.
    AddEffect(*root,
              {.duration = 2.7f, .emissionRate = 22.0f, .bursts = {{0.0f, 16}}, .maxParticles = 64,
               .startLifetime = {0.5f, 0.9f}, .startSpeed = {0.5f, 2.0f}, .emitRadius = 3.0f,
               .startSize = {0.35f, 0.6f}, .sizeOverLife = {1.0f, 0.4f},
               .startColor = Color::FromBytes(200, 245, 255), .endColor = Color::FromBytes(90, 190, 255, 0),
               .shape = ParticleShape::Square, .autoDestroy = true},
              kUpper, 2);
    // A pulsing glow has no end of its own; it disappears with the object, which the emitter above
    // removes through autoDestroy.
    AddGlow(*root, Color::FromBytes(150, 220, 255, 90), 3.6f, 4.0f, 1.2f, 0.0f, true, kUpper, 1);
    return root;
}

std::unique_ptr<GameObject> MakeShield() {
    auto root = GameObject::CreateTemplate("Shield");
    // A faint disc fills the bubble and the next glow draws its rim. Both use a period of 1.4 s
    // and start together, so they throb in step; changing one period alone makes them drift apart.
    AddGlow(*root, Color::FromBytes(120, 220, 255, 60), 5.6f, 6.0f, 1.4f, 0.0f, true, kUpper, 0);
    AddGlow(*root, Color::FromBytes(200, 245, 255, 200), 5.8f, 6.1f, 1.4f, 0.28f, true, kUpper, 1);
    // Local simulation carries the sparkles along with the moving shield; in world space they
    // would trail behind the fighter.
    AddEffect(*root,
              {.looping = true, .emissionRate = 8.0f, .maxParticles = 16, .startLifetime = {0.5f, 0.9f},
               .startSpeed = {0.2f, 0.8f}, .emitRadius = 5.4f, .startSize = {0.2f, 0.35f},
               .startColor = Color::FromBytes(230, 250, 255), .endColor = Color::FromBytes(120, 220, 255, 0),
               .simulationSpace = engine::SimulationSpace::Local},
              kUpper, 2);
    // The part that blocks: a trigger tagged "Shield" on a body of its own, so it follows the
    // fighter without joining the ragdoll.
    GameObject* guard = root->CreateChild("ShieldTrigger");
    guard->tag = "Shield";
    // Kinematic, so gravity and contacts do not move the guard away from the shield it hangs on.
    guard->AddComponent<engine::Rigidbody2D>(engine::Rigidbody2DDef{.bodyType = engine::RigidbodyType2D::Kinematic});
    guard->AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = {10.5f, 11.5f}, .isTrigger = true});
    return root;
}

std::unique_ptr<GameObject> MakeFlashOut() {
    auto root = GameObject::CreateTemplate("Flash_Out");
    // Shrinks from 4.5 to 0.2, so the fighter seems to collapse into a point; Flash_In grows
    // instead.
    AddGlow(*root, Color::FromBytes(235, 225, 255, 230), 4.5f, 0.2f, 0.35f, 0.0f, false, kUpper, 1, true);
    AddEffect(*root,
              {.duration = 0.2f, .bursts = {{0.0f, 28}}, .maxParticles = 32, .startLifetime = {0.3f, 0.6f},
               .startSpeed = {10.0f, 22.0f}, .drag = 2.0f, .startSize = {0.15f, 0.3f},
               .startColor = Color::FromBytes(200, 170, 255), .endColor = Color::FromBytes(120, 80, 255, 0),
               .shape = ParticleShape::Streak, .streakSeconds = 0.05f},
              kUpper, 2);
    return root;
}

std::unique_ptr<GameObject> MakeFlashIn() {
    auto root = GameObject::CreateTemplate("Flash_In");
    AddGlow(*root, Color::FromBytes(235, 225, 255, 230), 0.3f, 5.0f, 0.35f, 0.0f, false, kUpper, 1, true);
    AddGlow(*root, Color::FromBytes(170, 130, 255, 220), 1.0f, 7.0f, 0.45f, 0.4f, false, kUpper, 2, true);
    // The burst waits 0.05 s, so the light opens before the particles leave it.
    AddEffect(*root,
              {.duration = 0.2f, .bursts = {{0.05f, 20}}, .maxParticles = 24, .startLifetime = {0.3f, 0.6f},
               .startSpeed = {3.0f, 8.0f}, .emitRadius = 2.0f, .startSize = {0.2f, 0.4f},
               .startColor = Color::White, .endColor = Color::FromBytes(170, 130, 255, 0)},
              kUpper, 3);
    return root;
}

std::unique_ptr<GameObject> MakeRespawn() {
    auto root = GameObject::CreateTemplate("Respawn");
    // Not marked bright, so reduced flashes leave this ring as it is.
    AddGlow(*root, Color::FromBytes(255, 215, 90, 220), 0.5f, 6.5f, 0.7f, 0.45f, false, kUpper, 1);
    AddEffect(*root,
              {.duration = 1.5f, .emissionRate = 40.0f, .bursts = {{0.0f, 20}}, .maxParticles = 80,
               .startLifetime = {0.8f, 1.3f}, .startSpeed = {5.0f, 10.0f}, .direction = 90.0f, .spread = 20.0f,
               .emitRadius = 2.6f, .startSize = {0.25f, 0.5f}, .sizeOverLife = {1.0f, 0.2f},
               .startColor = Color::FromBytes(255, 240, 170), .endColor = Color::FromBytes(255, 180, 40, 0),
               .shape = ParticleShape::Streak, .autoDestroy = true},
              kUpper, 2);
    return root;
}

std::unique_ptr<GameObject> MakeShieldBreak() {
    auto root = GameObject::CreateTemplate("Shield_Break");
    AddGlow(*root, Color::FromBytes(200, 245, 255, 200), 1.0f, 5.0f, 0.3f, 0.3f, false, kUpper, 1);
    // Gravity pulls the squares down after the outward burst, so they fall like shards of the
    // bubble.
    AddEffect(*root,
              {.duration = 0.2f, .bursts = {{0.0f, 22}}, .maxParticles = 24, .startLifetime = {0.5f, 0.9f},
               .startSpeed = {6.0f, 15.0f}, .gravity = {0.0f, -25.0f}, .startSize = {0.3f, 0.6f},
               .sizeOverLife = {1.0f, 0.6f}, .startColor = Color::FromBytes(210, 245, 255),
               .endColor = Color::FromBytes(120, 210, 255, 0), .shape = ParticleShape::Square},
              kUpper, 2);
    return root;
}

std::unique_ptr<GameObject> MakeHeadshot() {
    auto root = GameObject::CreateTemplate("Headshot");
    // A quick disc of 0.18 s under a slower ring of 0.4 s. All three parts use kUpOfUp, unlike the
    // other effects here, which use kUpper.
    AddGlow(*root, Color::FromBytes(255, 250, 200, 240), 0.5f, 3.0f, 0.18f, 0.0f, false, engine::SortingLayers::kUpOfUp, 0,
            true);
    AddGlow(*root, Color::FromBytes(255, 200, 60, 230), 1.0f, 7.5f, 0.4f, 0.5f, false, engine::SortingLayers::kUpOfUp, 1,
            true);
    AddEffect(*root,
              {.duration = 0.2f, .bursts = {{0.0f, 26}}, .maxParticles = 32, .startLifetime = {0.25f, 0.5f},
               .startSpeed = {14.0f, 28.0f}, .drag = 2.5f, .startSize = {0.2f, 0.35f},
               .startColor = Color::FromBytes(255, 245, 180), .endColor = Color::FromBytes(255, 150, 30, 0),
               .shape = ParticleShape::Streak, .streakSeconds = 0.05f},
              engine::SortingLayers::kUpOfUp, 2);
    return root;
}

// Scale multiplies lengths and speeds but not times or particle counts, so both sizes play at the
// same pace. The ring grows from 0.8 to 5.6 at scale 0.8, and from 1.2 to 8.4 at 1.2.
std::unique_ptr<GameObject> MakeAppear(const char* name, Color smoke, Color ring, float scale) {
    auto root = GameObject::CreateTemplate(name);
    AddGlow(*root, ring, 1.0f * scale, 7.0f * scale, 0.5f, 0.5f * scale, false, kUpper, 1);
    AddEffect(*root,
              {.duration = 0.3f, .bursts = {{0.0f, 30}}, .maxParticles = 40, .startLifetime = {0.6f, 1.1f},
               .startSpeed = {3.0f * scale, 8.0f * scale}, .direction = 90.0f, .spread = 200.0f,
               .emitRadius = 2.0f * scale, .drag = 1.8f, .startSize = {1.0f * scale, 1.8f * scale},
               .sizeOverLife = {0.8f, 1.6f}, .startColor = smoke, .endColor = smoke.WithAlpha(0.0f)},
              kUpper, 2);
    return root;
}

}  // namespace

void ParticlesController::Awake() {
    // The first live controller keeps the slot. A later one still builds its own templates but
    // stays unregistered, and it does not take over when the first one goes.
    if (!instance) instance = this;
    BuildMissingTemplates();
}

void ParticlesController::OnDestroy() {
    // The check keeps an unregistered controller from clearing the pointer to the one still in
    // use.
    if (instance == this) instance = nullptr;
}

void ParticlesController::BuildMissingTemplates() {
    // Runs make only for an empty slot, so a template set beforehand survives and a repeated call
    // builds nothing twice. The slot owns the template.
    auto fill = [](std::unique_ptr<GameObject>& slot, auto make) {
        if (!slot) slot = make();
    };
    fill(Creep_Appear, [] {
        return MakeAppear("Creep_Appear", Color::FromBytes(150, 140, 170, 200), Color::FromBytes(190, 170, 230, 200), 0.8f);
    });
    fill(Boss_Appear, [] {
        return MakeAppear("Boss_Appear", Color::FromBytes(90, 30, 40, 220), Color::FromBytes(255, 80, 50, 230), 1.2f);
    });
    fill(Hit_Blood, MakeHitBlood);
    fill(Tear_Blood, MakeTearBlood);
    fill(Fire_Burn, MakeFireBurn);
    fill(Poison_Toxic, MakePoison);
    fill(Headshot, MakeHeadshot);
    fill(Heal, [] { return MakeRising("Heal", Color::FromBytes(140, 255, 150), Color::FromBytes(120, 255, 140, 200)); });
    fill(Freeze, MakeFreeze);
    fill(Shield, MakeShield);
    fill(Mana, [] { return MakeRising("Mana", Color::FromBytes(120, 180, 255), Color::FromBytes(90, 150, 255, 200)); });
    fill(Flash_Out, MakeFlashOut);
    fill(Flash_In, MakeFlashIn);
    fill(Respawn, MakeRespawn);
    fill(Shield_Break, MakeShieldBreak);
}

namespace {
// With the Blood setting off, blood becomes a light dust puff: the hit still reads.
void ApplyBloodSetting(const ParticlesController& pc, const GameObject& ps, GameObject& copy) {
    // Blood is recognised by address, so only this controller's own two templates qualify; a blood
    // effect passed from elsewhere keeps its colours.
    if (&ps != pc.Hit_Blood.get() && &ps != pc.Tear_Blood.get()) return;
    if (PlayerData::Blood() != 0) return;
    std::vector<ParticleEffect*> effects;
    copy.GetComponentsInChildren(effects, true);
    for (ParticleEffect* fx : effects) {
        // Changes the copy alone. The template stays red, so switching the setting back shows
        // blood again from the next play.
        fx->def.startColor = kDust;
        fx->def.endColor = kDust.WithAlpha(0.0f);
    }
}

// Starts each emitter found on the object and its children, since an effect such as Fire_Burn has
// more than one.
void PlayAll(GameObject& obj) {
    std::vector<ParticleEffect*> effects;
    obj.GetComponentsInChildren(effects);
    for (ParticleEffect* fx : effects) fx->Play();
}
}  // namespace

GameObject* ParticlesController::PlayParticle(const GameObject& ps, Vec2 position, float destroyTime) {
    GameObject* copy = engine::Instantiate(ps);
    copy->transform.SetPosition(position);
    copy->transform.SetRotation(0.0f);
    ApplyBloodSetting(*this, ps, *copy);
    PlayAll(*copy);
    // With zero or less no timer is set, and the copy stays until its own emitter or the caller
    // removes it. A looping effect played this way needs the caller to end it through the returned
    // pointer.
    if (destroyTime > 0.0f) engine::Destroy(copy, destroyTime);
    return copy;
}

GameObject* ParticlesController::PlayParticleAndFollow(const GameObject& ps, engine::Transform* parent,
                                                       Vec2 position, bool autoDestroy) {
    GameObject* copy = engine::Instantiate(ps, parent);
    // Set after parenting, so the position is meant in world space and not as an offset from the
    // parent. Rotation is not reset here, unlike in PlayParticle.
    copy->transform.SetPosition(position);
    ApplyBloodSetting(*this, ps, *copy);
    PlayAll(*copy);
    // The 5 s also cut off looping effects. Pass false for one that must last, such as a shield,
    // and destroy the returned copy when it is over.
    if (autoDestroy) engine::Destroy(copy, 5.0f);
    return copy;
}

}  // namespace fw
