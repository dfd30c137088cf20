#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "combat/bow.h"
#include "combat/stickman.h"
#include "combat/stickman_rig.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"
#include "support/test_host.h"

using namespace fw;

namespace {

// Pixels that are not the camera's black after drawing the world once.
int PaintedPixels(engine::Renderer& r) {
    std::vector<engine::RenderComponent*> list;
    engine::RenderComponent::Collect(list);
    for (engine::RenderComponent* c : list) {
        r.ResetTransform();
        c->Render(r);
    }
    const engine::Vec2 size = r.OutputSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    std::vector<Uint32> pixels(static_cast<std::size_t>(w * h));
    EXPECT_EQ(SDL_RenderReadPixels(r.Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4), 0);
    int painted = 0;
    for (Uint32 p : pixels) painted += (p & 0x00FFFFFF) != 0 ? 1 : 0;
    return painted;
}

// A display figure (a menu's preview) is scaled as a whole: its limbs, head, bow and resting
// arrows grow with it, so twice the size covers about four times the pixels.
TEST(DisplayScale, AFigureScaledAsAWholeDrawsItsWidthsToScale) {
    fw::test::TestHost host(engine::App::Backend::Offscreen);
    engine::Renderer* r = host.App().GetRenderer();
    ASSERT_NE(r, nullptr);
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Black;
    OutfitItem outfit;
    outfit.look.accentColor = outfit.look.bodyColor;
    Stickman* s = StickmanFactory::BuildStickman(outfit, {0.0f, 0.0f});
    ASSERT_NE(s, nullptr);
    BowItem bow;
    s->EquipPlayer(bow, Jewel{});
    s->SetDummyMode();
    host.Step();

    const int one = PaintedPixels(*r);
    s->transform->SetLocalScale({2.0f, 2.0f});
    host.Step();
    const int two = PaintedPixels(*r);
    ASSERT_GT(one, 200);
    const float ratio = static_cast<float>(two) / static_cast<float>(one);
    EXPECT_GT(ratio, 3.3f);
    EXPECT_LT(ratio, 4.7f);
}

}  // namespace
