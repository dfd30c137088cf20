// One frame of each world's background drawn offscreen at 1280 × 720. "Rasterized" is the whole
// picture on the software renderer; "Submitted" clips every pixel away, leaving the cost of
// building and submitting the shapes (the part a frame pays on the CPU when a GPU draws).
#include <memory>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "modes/world_background.h"
#include "modes/world_backgrounds.h"

using namespace fw;
using namespace fw::engine;

namespace {

struct Backdrop {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
    WorldBackground* view = nullptr;

    explicit Backdrop(int look) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<Renderer>(sdl);
        GameObject::Create("camera")->AddComponent<Camera>();
        view = GameObject::Create("background")->AddComponent<WorldBackground>();
        view->look = look;
        view->SetClock(12.0f);  // clouds, weather and flyers well under way
    }
    ~Backdrop() {
        World::Clear();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void Frame() {
        view->SetClock(view->Clock() + 1.0f / 60.0f);
        renderer->ResetTransform();
        view->Render(*renderer);
    }
};

void Args(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(WorldLooks().size()); ++i) b->Arg(i);
}

void BM_WorldBackgroundRasterized(benchmark::State& state) {
    Backdrop scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Frame();
    state.SetLabel(std::string(WorldLooks()[static_cast<std::size_t>(state.range(0))].name));
}
BENCHMARK(BM_WorldBackgroundRasterized)->Apply(Args)->Unit(benchmark::kMillisecond);

void BM_WorldBackgroundSubmitted(benchmark::State& state) {
    Backdrop scene(static_cast<int>(state.range(0)));
    SDL_Rect pixel{0, 0, 1, 1};
    SDL_RenderSetClipRect(scene.sdl, &pixel);
    for (auto _ : state) scene.Frame();
    state.SetLabel(std::string(WorldLooks()[static_cast<std::size_t>(state.range(0))].name));
}
BENCHMARK(BM_WorldBackgroundSubmitted)->Apply(Args)->Unit(benchmark::kMicrosecond);

}  // namespace
