/*
 * Emits, moves and draws a pool of short-lived particles described by def. Play and Update decide
 * when to emit, Emit limits the count to the pool and Spawn appends one randomised particle to
 * live_; Simulate ages and moves them, and Render turns them into one triangle batch. Update
 * simulates before it emits, so a new particle first ages in the next Update. Whether live_ holds
 * world or local units depends on def.simulationSpace, so Spawn, Simulate and Render must agree on
 * it.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include <SDL_render.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace fw::engine {

namespace {

constexpr float kMinLoopDuration = 0.01f;  // a looping cycle shorter than this would spin

struct Geometry {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    int Add(Vec2 p, SDL_Color c) {
        vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0.0f, 0.0f}});
        return static_cast<int>(vertices.size()) - 1;
    }
    void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, SDL_Color ca, SDL_Color cb) {
        int i0 = Add(a, ca), i1 = Add(b, ca), i2 = Add(c, cb), i3 = Add(d, cb);
        indices.insert(indices.end(), {i0, i1, i2, i0, i2, i3});
    }
    // Fanned from a rim vertex, not the centre: SDL's software rasteriser drops pixels where
    // many thin triangles meet in one point.
    void Disc(Vec2 center, float radius, SDL_Color c) {
        // With n segments the rim has n vertices and the fan n - 2 triangles, so 8 segments give
        // 6. The loop stops before i == segments because that angle is the first vertex again.
        int segments = std::clamp(Renderer::CircleSegments(radius), 6, 32);
        int first = Add(center + Vec2{radius, 0.0f}, c);
        int prev = -1;
        for (int i = 1; i < segments; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
            int cur = Add(center + Vec2{std::cos(a) * radius, std::sin(a) * radius}, c);
            if (prev >= 0) indices.insert(indices.end(), {first, prev, cur});
            prev = cur;
        }
    }
};

// One scratch buffer shared by all effects. Clearing keeps its capacity, so it stops allocating
// once it has held the largest batch, but its contents last only until the next effect renders.
Geometry& G() {
    static Geometry g;
    return g;
}

// Equal ends return without drawing from Random, so turning a fixed value into a range shifts the
// later draws of a seeded run.
float Draw(FloatRange r) { return r.min == r.max ? r.min : Random::Range(r.min, r.max); }

}  // namespace

ParticleEffect::ParticleEffect(ParticleEffectDef d) : def(std::move(d)) {}

void ParticleEffect::EnsurePool() {
    auto capacity = static_cast<std::size_t>(std::max(def.maxParticles, 0));
    if (live_.capacity() < capacity) live_.reserve(capacity);
}

void ParticleEffect::Start() {
    if (def.playOnAwake && !played_) Play();
}

void ParticleEffect::Play() {
    played_ = true;
    if (emitting_) return;
    EnsurePool();
    // The sorted copy lets nextBurst_ walk forward once per cycle. Edits to def.bursts while
    // emitting have no effect until a later Play starts afresh.
    bursts_ = def.bursts;
    std::stable_sort(bursts_.begin(), bursts_.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    emitting_ = true;
    elapsed_ = 0.0f;
    emitDebt_ = 0.0f;
    nextBurst_ = 0;
    // Bursts at the very start fire now, so an effect played at a hit shows in the same frame.
    while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].time <= 0.0f) Emit(bursts_[nextBurst_++].count);
    if (!def.looping && def.duration <= 0.0f) emitting_ = false;
}

// Setting played_ makes a Stop before Start cancel playOnAwake, and lets autoDestroy remove the
// object once no particle is left.
void ParticleEffect::Stop() {
    played_ = true;
    emitting_ = false;
}

void ParticleEffect::Clear() { live_.clear(); }

// A count of zero or less emits nothing. played_ and emitting_ are left alone, so emitting by hand
// neither cancels playOnAwake nor sets off autoDestroy.
void ParticleEffect::Emit(int count) {
    EnsurePool();
    auto capacity = static_cast<std::size_t>(std::max(def.maxParticles, 0));
    for (int i = 0; i < count && live_.size() < capacity; ++i) Spawn();
}

void ParticleEffect::Spawn() {
    const bool world = def.simulationSpace == SimulationSpace::World;
    float angle = def.direction + Random::Range(-0.5f, 0.5f) * def.spread;
    Vec2 dir = Vec2{1.0f, 0.0f}.Rotated(angle);
    // The square root spreads births evenly over the disc's area: a draw of 0.25 lands at half the
    // radius, which encloses a quarter of the area.
    Vec2 offset{};
    if (def.emitRadius > 0.0f)
        offset = Vec2{def.emitRadius * std::sqrt(Random::Value()), 0.0f}.Rotated(Random::Range(0.0f, 360.0f));
    Particle p{};
    if (world) {
        // The cone turns and mirrors with the object; the speed is not scaled by it.
        dir = transform->TransformDirection(dir).Normalized();
        p.position = transform->Position() + offset;
    } else {
        p.position = offset;
    }
    p.velocity = dir * Draw(def.startSpeed);
    // The floor keeps p.age / p.lifetime in Render from dividing by zero.
    p.lifetime = std::max(Draw(def.startLifetime), 1e-4f);
    p.size = std::max(Draw(def.startSize), 0.0f);
    p.age = 0.0f;
    live_.push_back(p);
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0.0f) return;
    Vec2 gravity = def.gravity;
    // Local velocities are in the object's frame, so gravity is turned into that frame to keep
    // pulling along world axes.
    if (def.simulationSpace == SimulationSpace::Local && gravity.SqrLength() > 0.0f)
        gravity = transform->InverseTransformDirection(gravity);
    // Dividing keeps the factor above 0 and at most 1 however long the frame, so drag never
    // reverses a particle: drag 2 at dt 0.02 keeps about 0.96 of the velocity.
    const float keep = def.drag > 0.0f ? 1.0f / (1.0f + def.drag * dt) : 1.0f;
    for (std::size_t i = 0; i < live_.size();) {
        Particle& p = live_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle takes the dead one's slot and i stays put, so the moved one is
            // still processed in this pass. The order of live_ is not preserved.
            p = live_.back();
            live_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
}

void ParticleEffect::Update() {
    const float dt = Time::deltaTime;
    Simulate(dt);
    if (emitting_ && dt > 0.0f) {
        // Without the minimum, a looping duration of 0 would make every step 0 and the loop below
        // would never use up remaining.
        const float duration = def.looping ? std::max(def.duration, kMinLoopDuration) : def.duration;
        float remaining = dt;
        // The frame is cut where cycles end: with duration 1, elapsed_ 0.95 and dt 0.1, a looping
        // effect spends 0.05 finishing this cycle and 0.05 in the next.
        while (emitting_ && remaining > 0.0f) {
            float step = std::min(remaining, duration - elapsed_);
            // def may change while playing; a duration cut below elapsed_ gives a step of 0 and
            // ends the cycle at once.
            step = std::max(step, 0.0f);
            elapsed_ += step;
            remaining -= step;
            while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].time <= elapsed_ &&
                   bursts_[nextBurst_].time < duration)
                Emit(bursts_[nextBurst_++].count);
            if (def.emissionRate > 0.0f) {
                // The fraction carries over between frames and cycles: at rate 30 and steps of
                // 0.02 the debt goes 0.6, then 1.2, which emits one particle and keeps 0.2.
                emitDebt_ += def.emissionRate * step;
                int whole = static_cast<int>(emitDebt_);
                emitDebt_ -= static_cast<float>(whole);
                Emit(whole);
            }
            if (elapsed_ >= duration) {
                if (def.looping) {
                    elapsed_ = 0.0f;
                    nextBurst_ = 0;
                    while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].time <= 0.0f)
                        Emit(bursts_[nextBurst_++].count);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    if (def.autoDestroy && played_ && !isPlaying()) Destroy(gameObject);
}

Vec2 ParticleEffect::WorldPosition(const Particle& p) const {
    return def.simulationSpace == SimulationSpace::World ? p.position : transform->TransformPoint(p.position);
}

void ParticleEffect::Render(Renderer& renderer) {
    if (live_.empty()) return;
    CameraView view = Camera::CurrentView(renderer.OutputSize());
    const float ppu = view.PixelsPerUnit();
    const WorldRect visible = view.VisibleRect();
    const bool world = def.simulationSpace == SimulationSpace::World;
    const Affine2 toWorld = world ? Affine2{} : transform->LocalToWorld();

    Geometry& g = G();
    g.vertices.clear();
    g.indices.clear();
    for (const Particle& p : live_) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        float size = p.size * (def.sizeOverLife.min + (def.sizeOverLife.max - def.sizeOverLife.min) * t);
        Vec2 pos = toWorld.Apply(p.position);
        Vec2 vel = world ? p.velocity : toWorld.ApplyDirection(p.velocity);
        // A generous bound for culling: a square's corner is only about 0.71 of its size from the
        // centre, and the streak's tail is covered by the second term.
        float reach = size + vel.Length() * def.streakSeconds;
        if (size <= 0.0f || !visible.Overlaps(pos, reach)) continue;
        Color color = Color::Lerp(def.startColor, def.endColor, t);
        if (color.a <= 0.0f) continue;
        SDL_Color c = color.ToSDL();
        Vec2 s = view.WorldToScreen(pos);
        float half = size * ppu * 0.5f;
        switch (def.shape) {
            case ParticleShape::Circle:
                // Below a pixel and a half a disc and a square look the same; the square is cheaper.
                if (half >= 1.5f) {
                    g.Disc(s, half, c);
                    break;
                }
                [[fallthrough]];
            case ParticleShape::Square:
                g.Quad(s + Vec2{-half, -half}, s + Vec2{half, -half}, s + Vec2{half, half}, s + Vec2{-half, half}, c,
                       c);
                break;
            case ParticleShape::Streak: {
                Vec2 tail = view.WorldToScreen(pos - vel * def.streakSeconds);
                Vec2 along = s - tail;
                if (along.SqrLength() < 0.25f) along = {0.0f, 0.5f};  // a resting streak is a short dash
                Vec2 n = along.Normalized().Perpendicular() * std::max(half, 0.5f);
                SDL_Color tailColor = color.WithAlpha(color.a * 0.25f).ToSDL();
                g.Quad(s + n, s - n, tail - n, tail + n, c, tailColor);
                break;
            }
        }
    }
    if (!g.indices.empty())
        SDL_RenderGeometry(renderer.Sdl(), nullptr, g.vertices.data(), static_cast<int>(g.vertices.size()),
                           g.indices.data(), static_cast<int>(g.indices.size()));
}

}  // namespace fw::engine
