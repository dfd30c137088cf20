// The practice range as a whole: a seeded computer-vs-computer minute is repeatable.
#include <string>

#include <gtest/gtest.h>

#include "combat/drag_screen.h"
#include "combat/stickman.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "modes/practice_game.h"
#include "support/test_host.h"

namespace fw {
namespace {

struct RunResult {
    std::string digest;
    int volleys = 0;  // both sides, the fighters on the range at the end
    int fightersOnRange = 0;
};

RunResult RunPractice(std::uint64_t seed, int frames) {
    test::TestHost host;
    engine::PhysicsWorld::Reset();
    engine::Random::InitState(seed);
    BuildPracticeScene({.aiLevel = 5, .autoplay = true});
    host.Step(frames);
    RunResult r;
    for (engine::GameObject* obj : engine::World::Objects()) {
        if (auto* game = obj->GetComponent<PracticeGame>()) {
            r.digest = game->Digest();
            for (const Stickman* s : {game->player.Get(), game->opponent.Get()}) {
                if (!s) continue;
                r.volleys += s->arrows;
                ++r.fightersOnRange;
            }
        }
    }
    return r;
}

TEST(PracticeRange, SameSeedGivesTheSameDigest) {
    const RunResult first = RunPractice(7, 1800);
    const RunResult second = RunPractice(7, 1800);
    ASSERT_FALSE(first.digest.empty());
    EXPECT_EQ(first.digest, second.digest);
    // The digest means something only if the fight happened.
    EXPECT_EQ(first.fightersOnRange, 2);
    EXPECT_GT(first.volleys, 0) << first.digest;
}

TEST(PracticeRange, AnotherSeedPlaysAnotherFight) { EXPECT_NE(RunPractice(7, 900).digest, RunPractice(8, 900).digest); }

TEST(PracticeRange, ADragOnTheScreenShootsThePlayersBow) {
    test::TestHost host;
    engine::PhysicsWorld::Reset();
    engine::Random::InitState(3);
    BuildPracticeScene({.aiLevel = 0, .autoplay = false});
    host.Step(10);
    PracticeGame* game = nullptr;
    DragScreen* drag = nullptr;
    for (engine::GameObject* obj : engine::World::Objects()) {
        if (!game) game = obj->GetComponent<PracticeGame>();
        if (!drag) drag = obj->GetComponent<DragScreen>();
    }
    ASSERT_TRUE(game && drag && game->player);
    Stickman* player = game->player.Get();
    // Pull back to the left of the press: the player aims right, at the opponent.
    drag->OnPointerDown({700.0f, 400.0f});
    host.Step(1);
    drag->OnDrag({560.0f, 430.0f});
    host.Step(1);
    EXPECT_EQ(player->Side(), 1.0f);
    drag->OnPointerUp();
    host.Step(30);
    EXPECT_EQ(player->arrows, 1);
}

}  // namespace
}  // namespace fw
