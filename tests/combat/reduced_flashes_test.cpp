// Reduced flashes, as drawn: the bursts of light of the flash and the headshot stay faint and
// rise and fall instead of popping, and the freeze's glow stops throbbing.

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "combat/particles_controller.h"
#include "data/game_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"
#include "support/test_host.h"

using namespace fw;

namespace {

// The light of one drawn frame over a black sky: with `bright`, how many pixels shine (a channel
// at 160 or more); otherwise the sum of every pixel's brightest channel.
double Light(engine::Renderer& r, bool bright) {
    SDL_SetRenderDrawColor(r.Sdl(), 0, 0, 0, 255);
    SDL_RenderClear(r.Sdl());
    std::vector<engine::RenderComponent*> list;
    engine::RenderComponent::Collect(list);
    for (engine::RenderComponent* c : list) {
        if (dynamic_cast<engine::Camera*>(c)) continue;
        r.ResetTransform();
        c->Render(r);
    }
    const engine::Vec2 size = r.OutputSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    std::vector<Uint32> pixels(static_cast<std::size_t>(w * h));
    EXPECT_EQ(SDL_RenderReadPixels(r.Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4), 0);
    double light = 0.0;
    for (const Uint32 p : pixels) {
        const Uint32 channel = std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF});
        light += bright ? (channel >= 160 ? 1.0 : 0.0) : static_cast<double>(channel);
    }
    return light;
}

struct Trace {
    double peak = 0.0;
    double firstFrame = 0.0;
    double lowest = 1e300;  // over the frames after the first second (the freeze's steady part)
};

// The light of an effect, frame by frame over `seconds`.
Trace Play(bool reduced, std::unique_ptr<engine::GameObject> ParticlesController::*effect, float seconds,
           bool bright) {
    // A small picture is enough to count its light, and quick to read back.
    fw::test::TestHost host(engine::AppOptions{.headless = true, .width = 480, .height = 270, .mute = true},
                            engine::App::Backend::Offscreen);
    engine::Prefs::UseMemory();
    engine::Random::InitState(3);  // the same sparks either way
    GameSettings::SetReducedFlashes(reduced);
    engine::Renderer* r = host.App().GetRenderer();
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    auto* fx = engine::GameObject::Create("Effects")->AddComponent<ParticlesController>();
    fx->PlayParticle(*(fx->*effect), {0.0f, 0.0f}, 5.0f);
    Trace t;
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int f = 0; f < frames; ++f) {
        host.Step();
        const double light = Light(*r, bright);
        if (f == 0) t.firstFrame = light;
        t.peak = std::max(t.peak, light);
        if (f >= 60) t.lowest = std::min(t.lowest, light);
    }
    return t;
}

TEST(ReducedFlashes, TheFlashAndTheHeadshotLightUpFaintlyAndWithoutAJump) {
    const struct {
        const char* name;
        std::unique_ptr<engine::GameObject> ParticlesController::*effect;
    } effects[] = {{"flash in", &ParticlesController::Flash_In},
                   {"flash out", &ParticlesController::Flash_Out},
                   {"headshot", &ParticlesController::Headshot}};
    for (const auto& e : effects) {
        const Trace normal = Play(false, e.effect, 1.2f, true);
        const Trace reduced = Play(true, e.effect, 1.2f, true);
        ASSERT_GT(normal.peak, 0.0);
        // What still shines is the sparks, a few pixels each; the glow itself never does.
        EXPECT_LT(reduced.peak, normal.peak * 0.4) << e.name << ": the burst of light is faint";
        EXPECT_LT(reduced.firstFrame, normal.firstFrame * 0.4) << e.name << ": it does not start at full strength";
    }
}

TEST(ReducedFlashes, TheFreezeGlowsSteadilyInsteadOfThrobbing) {
    const Trace normal = Play(false, &ParticlesController::Freeze, 2.5f, false);
    const Trace reduced = Play(true, &ParticlesController::Freeze, 2.5f, false);
    ASSERT_GT(normal.peak, 0.0);
    EXPECT_LT(reduced.peak, normal.peak);
    // Its own frame-to-frame swing, sparkles aside, is far smaller.
    EXPECT_LT((reduced.peak - reduced.lowest) / reduced.peak, 0.6 * (normal.peak - normal.lowest) / normal.peak);
}

}  // namespace
