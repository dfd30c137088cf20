// One frame of an archery-like scene drawn offscreen at 1280 × 720: a sky gradient, six stick
// figures (thick round-capped lines and head discs), 150 arrows with trails and two particle
// bursts. "Rasterized" is the whole frame on the software renderer; "Submitted" clips every
// pixel away, leaving the cost of building and submitting the draw lists.
#include <cmath>
#include <memory>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/trail_renderer.h"

using namespace fw::engine;

namespace {

// Builds a fixed scene out of world objects once, then times nothing but collecting the draw list
// and rendering it in order. The figures, arrows and bursts are complete when the Scene
// constructor returns, and no update runs between frames, so the picture's content is the same for
// the whole run. Both benchmarks share Scene::Frame and differ in the clip rectangle set on the
// SDL renderer beneath it. The objects live in the global World, which the Scene destructor
// clears, so two scenes can't exist side by side.
struct Sky : RenderComponent {
    Sky() { sortingLayer = SortingLayers::kBackground; }
    void Render(Renderer& r) override {
        Vec2 size = r.OutputSize();
        r.FillVerticalGradient(0, 0, size.x, size.y, Color::FromBytes(90, 160, 230), Color::FromBytes(210, 235, 250));
    }
};

// The centre and radius go from world units to pixels through the current camera view at render
// time, so a Camera has to be in the world before the first frame.
struct Head : RenderComponent {
    float radius = 1.1f;
    Color color;
    void Render(Renderer& r) override {
        CameraView view = Camera::CurrentView(r.OutputSize());
        r.FillCircle(view.WorldToScreen(transform->Position()), view.WorldToPixels(radius), color);
    }
};

// Bone points are relative to the figure's feet. With useWorldSpace off they follow the transform,
// so one table serves all six figures wherever they stand. The head sits at 6.6 with a radius of
// 1.1, so its lower edge meets the top of the spine at 5.5.
void AddFigure(Vec2 at, Color team) {
    GameObject* fig = GameObject::Create("figure");
    fig->transform.SetPosition(at);
    const std::vector<std::vector<Vec2>> bones = {
        {{0, 2.5f}, {0, 5.5f}},                  // spine
        {{0, 2.5f}, {-0.8f, 1.2f}, {-1.0f, 0}},  // legs
        {{0, 2.5f}, {0.8f, 1.2f}, {1.0f, 0}},
        {{0, 5.2f}, {1.2f, 4.6f}, {2.4f, 4.8f}},  // arms
        {{0, 5.2f}, {1.0f, 5.3f}, {2.0f, 5.6f}},
    };
    for (const auto& b : bones) {
        auto* line = fig->CreateChild("bone")->AddComponent<LineRenderer>();
        line->points = b;
        line->useWorldSpace = false;
        line->startWidth = line->endWidth = 0.45f;
        line->startColor = line->endColor = team;
        line->roundCaps = true;
    }
    GameObject* head = fig->CreateChild("head");
    head->transform.SetLocalPosition({0, 6.6f});
    head->AddComponent<Head>()->color = team;
}

void AddArrow(int i) {
    GameObject* arrow = GameObject::Create("arrow");
    auto* shaft = arrow->AddComponent<LineRenderer>();
    shaft->points = {{-1.2f, 0}, {1.2f, 0}};
    shaft->useWorldSpace = false;
    shaft->startWidth = shaft->endWidth = 0.12f;
    shaft->startColor = shaft->endColor = Color::FromBytes(90, 60, 30);
    auto* trail = arrow->AddComponent<TrailRenderer>();
    trail->time = 0.25f;
    trail->startWidth = 0.2f;
    trail->startColor = Color(1, 1, 1, 0.6f);
    // Fly it along a parabola for a quarter second so its trail is full.
    float x0 = -50.0f + static_cast<float>(i % 15) * 6.0f, y0 = -20.0f + static_cast<float>(i / 15) * 4.0f;
    // Sixteen samples run from t = 0 to 15/60 = 0.25 s, the same span as the trail's time.
    for (int f = 0; f < 16; ++f) {
        float t = static_cast<float>(f) / 60.0f;
        // No frame loop runs here, so the clock is set by hand. It has to be set before the
        // trail's LateUpdate for that sample.
        Time::time = 10.0 + t;  // every arrow fired at the same moment
        arrow->transform.SetPosition({x0 + 60.0f * t, y0 + 20.0f * t - 12.0f * t * t});
        // The angle follows the slope of the parabola: the derivative of 20t - 12t² is 20 - 24t,
        // against a steady 60 across. It drops from about 18.4 degrees at the start to 13.1 at the
        // last sample.
        arrow->transform.SetRotation(std::atan2(20.0f - 24.0f * t, 60.0f) * 57.29578f);
        trail->LateUpdate();
    }
}

void AddBurst(Vec2 at, Color color) {
    GameObject* go = GameObject::Create("burst");
    go->transform.SetPosition(at);
    // With zero speed and a fixed lifetime of 5, the particles stay where they were emitted.
    // Playing on awake is off, so the single Emit call below fills the effect to its limit of 80.
    auto* fx = go->AddComponent<ParticleEffect>(ParticleEffectDef{.playOnAwake = false,
                                                                  .maxParticles = 80,
                                                                  .startLifetime = {5, 5},
                                                                  .startSpeed = {0, 0},
                                                                  .emitRadius = 3.0f,
                                                                  .startSize = {0.2f, 0.6f},
                                                                  .startColor = color,
                                                                  .endColor = color});
    fx->Emit(80);
}

struct Scene {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::vector<RenderComponent*> drawList;

    Scene() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<Renderer>(sdl);
        GameObject::Create("camera")->AddComponent<Camera>();
        GameObject::Create("sky")->AddComponent<Sky>();
        const Color blue = Color::FromBytes(19, 46, 163), red = Color::FromBytes(163, 34, 19);
        for (int i = 0; i < 3; ++i) {
            // Blue stands at x = -45, -39 and -33, red at 33, 39 and 45, all on the same height.
            AddFigure({-45.0f + 6.0f * static_cast<float>(i), -24.0f}, blue);
            AddFigure({33.0f + 6.0f * static_cast<float>(i), -24.0f}, red);
        }
        for (int i = 0; i < 150; ++i) AddArrow(i);
        AddBurst({-40, -16}, Color::FromBytes(110, 0, 0));
        AddBurst({40, -16}, Color::FromBytes(255, 220, 120));
    }
    ~Scene() {
        // Teardown goes from user to resource: the components first, then the Renderer that wraps
        // the SDL renderer, then the SDL renderer, and last the surface it draws into. Freeing the
        // surface earlier would leave the renderer with a dangling target.
        World::Clear();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // What the app's render step does.
    void Frame() {
        // The list is a member, so its storage can be reused from frame to frame, and the
        // benchmarks can read its size after the loop.
        RenderComponent::Collect(drawList);
        for (RenderComponent* c : drawList) {
            // Stops a transform set by one component from carrying over to the next.
            renderer->ResetTransform();
            c->Render(*renderer);
        }
    }
};

void BM_DrawArcheryFrameRasterized(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.Frame();
    state.counters["components"] = static_cast<double>(scene.drawList.size());
}
BENCHMARK(BM_DrawArcheryFrameRasterized)->Unit(benchmark::kMillisecond);

void BM_DrawArcheryFrameSubmitted(benchmark::State& state) {
    Scene scene;
    SDL_Rect pixel{0, 0, 1, 1};
    // Set once ahead of the loop, so the clip call itself isn't timed.
    SDL_RenderSetClipRect(scene.sdl, &pixel);
    for (auto _ : state) scene.Frame();
    state.counters["components"] = static_cast<double>(scene.drawList.size());
}
BENCHMARK(BM_DrawArcheryFrameSubmitted)->Unit(benchmark::kMillisecond);

}  // namespace
