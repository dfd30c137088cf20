#pragma once

#include <memory>
#include <vector>

#include "combat/game.h"
#include "engine/app/app.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw {
class Arrow;
class Stickman;
}  // namespace fw

namespace fw::engine {
class GameObject;
class RenderComponent;
}  // namespace fw::engine

namespace fw::bench {

/// The match frame with SpawnStickman open to the benchmarks.
class BenchGame;

/// What the six fighters are doing while the scene is measured.
enum class Fighters {
    /// Alive, posed by their animators and aiming at each other: kinematic bodies.
    Alive,
    /// Killed by an arrow at the start of each batch: tumbling ragdolls on their platforms.
    Dead,
};

/// The match at its worst, as the game has it: six fighters (three a side, computer archers
/// shooting at the other team), `arrows` segment-cast arrows in flight across the screen, a
/// burn, a poison cloud and a shield playing on every fighter, floating texts rising.
///
/// The scene is held steady: measure in batches of kBatchFrames frames and call Hold between
/// them (outside the timing). Hold removes stuck arrows, tops the flying ones back up to
/// `arrows`, gives the living their health back and replaces any fighter that died; with
/// Fighters::Dead, every kDeadHolds-th Hold brings six fresh fighters and kills them again, so
/// the ragdolls are always within their first one and a half seconds after death.
class WorstMatch {
public:
    static constexpr int kFighters = 6;
    static constexpr int kDefaultArrows = 150;

    WorstMatch(Fighters fighters, int arrows = kDefaultArrows);
    ~WorstMatch();
    WorstMatch(const WorstMatch&) = delete;
    WorstMatch& operator=(const WorstMatch&) = delete;

    /// Frames per batch: a quarter second, in which about an eighth of the arrows leave.
    static constexpr int kBatchFrames = 15;
    /// Batches between fresh ragdolls (1.5 s; a ragdoll's platform goes 2.5 s after the death,
    /// and the ragdoll falls out of the match with it).
    static constexpr int kDeadHolds = 6;

    /// True once the current batch has run all its frames.
    bool BatchOver() const { return framesInBatch_ >= kBatchFrames; }
    /// Puts the scene back in its measured state and starts a new batch.
    void Hold();

    /// One frame of the loop at 60 Hz (one physics step), not drawn, then the sorted draw list
    /// built as the renderer would take it.
    void Frame();

    /// Arrows flying now (the ones Hold launched and the archers' own).
    int FlyingArrows() const;
    /// Arrows flying at the end of a batch, on average over the batches measured: the fewest
    /// the scene has (each Hold brings them back up to `arrows`).
    double ArrowsAtBatchEnd() const { return batches_ ? arrowsAtBatchEnd_ / batches_ : 0.0; }
    /// Fighters whose death sequence has run.
    int DeadFighters() const;
    /// Objects in the world and components in the draw list after the last frame.
    std::size_t Objects() const;
    std::size_t Drawn() const { return drawList_.size(); }

    /// Seconds spent in PhysicsWorld::Step, and in b2World::Step as Box2D itself timed it
    /// (b2Profile), since the last ResetPhysicsClock. Physics steps run in Frame.
    static double PhysicsSeconds();
    static double Box2DSeconds();
    static void ResetPhysicsClock();

private:
    void SpawnFighters();
    void KillFighters();
    void TopUpArrows();
    void RemoveStuckArrows();

    engine::App app_;
    Fighters mode_;
    int arrows_;
    BenchGame* game_ = nullptr;
    std::shared_ptr<engine::GameObject> arrowPrefab_;
    std::vector<engine::Vec2> slots_;
    std::vector<engine::Ref<Stickman>> fighters_;
    std::vector<engine::Ref<Arrow>> launched_;
    std::vector<engine::RenderComponent*> drawList_;
    int framesInBatch_ = 0;
    int holds_ = 0;
    int batches_ = 0;
    double arrowsAtBatchEnd_ = 0.0;
    long long frame_ = 0;
};

}  // namespace fw::bench
