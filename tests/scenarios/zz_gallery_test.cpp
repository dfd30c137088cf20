/*
 * Draws fifteen particle effects offscreen in a numbered grid and saves the picture for viewing by
 * eye.
 */
#include <gtest/gtest.h>
#include "combat/particles_controller.h"
#include "combat/floating_text.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/physics/physics_world.h"
#include "modes/practice_backdrop.h"
#include "support/test_host.h"
namespace fw {
TEST(Gallery, Effects) {
    test::TestHost host(engine::App::Backend::Offscreen);
    engine::InstallPhysics();
    engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
    engine::GameObject::Create("bg")->AddComponent<PracticeBackdrop>();
    auto* pc = engine::GameObject::Create("fx")->AddComponent<ParticlesController>();
    auto* ft = engine::GameObject::Create("fx")->AddComponent<FloatingTextController>();
    // The position in this array is the number printed under the effect.
    const std::unique_ptr<engine::GameObject>* all[15] = {&pc->Creep_Appear,&pc->Boss_Appear,&pc->Hit_Blood,&pc->Tear_Blood,&pc->Fire_Burn,&pc->Poison_Toxic,&pc->Headshot,&pc->Heal,&pc->Freeze,&pc->Shield,&pc->Mana,&pc->Flash_Out,&pc->Flash_In,&pc->Respawn,&pc->Shield_Break};
    for (int i = 0; i < 15; ++i) {
        // Five columns by three rows: effect 7 is in column 2, row 1, and lands at (0, 0).
        engine::Vec2 p{-45.0f + (i % 5) * 22.5f, 18.0f - (i / 5) * 18.0f};
        pc->PlayParticle(**all[i], p, 0);
        ft->ShowFloatingText(std::to_string(i), {1,1,1,1}, 5, p + engine::Vec2{0, -7});
    }
    // GF sets how many frames the effects run before the picture is taken; unset, it is 8.
    host.Step(std::getenv("GF") ? std::atoi(std::getenv("GF")) : 8);
    host.App().SaveScreenshot("/tmp/gallery.png");
}
}
