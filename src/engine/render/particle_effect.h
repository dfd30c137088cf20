#pragma once

#include <vector>

#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/render_component.h"

namespace fw::engine {

/// A closed range of real values for random draws (min <= max expected; either order works).
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

/// `count` particles emitted at once, `time` seconds after Play (within each loop).
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

/// How one particle is drawn.
enum class ParticleShape {
    Circle,  ///< disc of the particle's size (diameter)
    Square,  ///< axis-aligned square of the particle's size
    Streak,  ///< line along the velocity, `size` wide and speed × streakSeconds long
};

/// Where live particles move. World: they stay where they were emitted when the object
/// moves. Local: they ride along with the object.
enum class SimulationSpace { Local, World };

/// Everything a particle effect does, as data. Build templates with designated initializers:
///
///     ParticleEffectDef blood{.bursts = {{0.0f, 24}}, .startSpeed = {4, 12}, .spread = 70,
///                             .gravity = {0, -20}, .startColor = Color::FromBytes(110, 0, 0)};
///
/// Units: seconds, world units, world units per second, degrees (counter-clockwise, 0 = +x).
struct ParticleEffectDef {
    /// Length of one cycle of emission; bursts after it never fire.
    float duration = 1.0f;
    /// Start a new cycle when one ends (bursts fire again); otherwise emission stops.
    bool looping = false;
    /// Play when the component starts (before its first Update).
    bool playOnAwake = true;
    /// Particles per second, spread evenly over the cycle.
    float emissionRate = 0.0f;
    std::vector<ParticleBurst> bursts;
    /// Capacity of the pool; emissions beyond it are dropped while the pool is full.
    int maxParticles = 128;

    FloatRange startLifetime{0.6f, 1.0f};
    FloatRange startSpeed{2.0f, 6.0f};
    /// Centre of the emission cone, in the object's frame (turned and mirrored with it).
    float direction = 90.0f;
    /// Full opening of the cone; 360 emits all around.
    float spread = 360.0f;
    /// Particles start at random inside a disc of this radius around the object.
    float emitRadius = 0.0f;
    /// Acceleration in world units per second², in world axes.
    Vec2 gravity{0.0f, 0.0f};
    /// Speed lost per second as a fraction (0: none; 2: roughly halves in the first 0.35 s).
    float drag = 0.0f;

    /// Diameter at birth, world units.
    FloatRange startSize{0.2f, 0.4f};
    /// Size multiplier at birth (min) and at death (max), linear over the particle's life.
    FloatRange sizeOverLife{1.0f, 1.0f};
    /// Colour at birth and at death, linear over the life; alpha fades with it.
    Color startColor = Color::White;
    Color endColor = Color::White.WithAlpha(0.0f);

    ParticleShape shape = ParticleShape::Circle;
    /// Streaks are as long as the distance travelled in this many seconds.
    float streakSeconds = 0.04f;
    SimulationSpace simulationSpace = SimulationSpace::World;

    /// Destroy the object once the effect has played and its last particle has died.
    bool autoDestroy = false;
};

/// A pool of simple particles emitted by bursts and a steady rate, simulated in Update with
/// game time (so they freeze while paused) and drawn in Render through the main camera.
///
/// The pool is allocated when the effect first plays (maxParticles entries) and never again
/// unless maxParticles grows; emitting and simulating allocate nothing. Random draws use the
/// game's Random, so a seeded run repeats its particles.
class ParticleEffect : public RenderComponent {
public:
    explicit ParticleEffect(ParticleEffectDef def = {});

    ParticleEffectDef def;

    /// Starts a cycle from the beginning. When already emitting, does nothing.
    void Play();
    /// Stops emitting; live particles go on until their lifetime ends.
    void Stop();
    /// Removes every live particle at once (emission state unchanged).
    void Clear();
    /// Emits `count` particles now, as a burst would (limited by the free pool).
    void Emit(int count);

    /// True while emitting or while any particle is alive.
    bool isPlaying() const { return emitting_ || !live_.empty(); }
    bool IsEmitting() const { return emitting_; }
    int ParticleCount() const { return static_cast<int>(live_.size()); }

    struct Particle {
        Vec2 position;  // world or local units, per the simulation space
        Vec2 velocity;
        float age;
        float lifetime;
        float size;
    };
    const std::vector<Particle>& Particles() const { return live_; }
    /// A particle's position in world units.
    Vec2 WorldPosition(const Particle& p) const;

    void Start() override;
    void Update() override;
    void Render(Renderer& renderer) override;

private:
    void EnsurePool();
    void Spawn();
    void Simulate(float dt);

    std::vector<Particle> live_;  // reserved to maxParticles; dead ones are swapped out
    float elapsed_ = 0.0f;
    float emitDebt_ = 0.0f;      // fractional particles owed by the steady rate
    std::size_t nextBurst_ = 0;  // bursts sorted by time are fired in order
    std::vector<ParticleBurst> bursts_;
    bool emitting_ = false;
    bool played_ = false;  // Play or Stop called, so playOnAwake no longer applies
};

}  // namespace fw::engine
