// The armory with 200 owned items in its grid, at 1920 × 1080: one frame of the loop (pointer
// routing, the preview fighter's physics and pose, tweens) plus building and submitting every
// draw list, with the output cut to one pixel so nothing is rasterized (in the window build that
// is the GPU's work). "Scrolling" drags the grid up and down the whole time; "Rasterized" draws
// the whole frame on the software renderer, for comparison.
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "data/game_data.h"
#include "data/inventory_system.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/render_component.h"
#include "engine/render/renderer.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_input.h"
#include "menu/armory_slot.h"
#include "menu/armory_ui.h"
#include "menu/item_icons.h"

using namespace fw;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kItems = 200;

struct Armory {
    engine::App app{engine::AppOptions{.headless = true, .width = 1920, .height = 1080, .mute = true},
                    engine::App::Backend::Offscreen};
    ArmoryUI* armory = nullptr;
    std::vector<engine::RenderComponent*> drawList;

    Armory() {
        engine::Prefs::UseMemory();
        app.Init();
        GameObject::Create("GameData")->AddComponent<GameData>();
        const GameData& data = *GameData::instance;
        for (int i = 0; i < kItems; ++i) {
            switch (i % 3) {
                case 0:
                    InventorySystem::AddItem(ItemType::Bow, data.bowStorage[i % data.bowStorage.size()].ID, i % 7);
                    break;
                case 1:
                    InventorySystem::AddItem(ItemType::Outfit,
                                             data.stickStorageBlue[i % data.stickStorageBlue.size()].ID, i % 5);
                    break;
                default:
                    InventorySystem::AddItem(ItemType::Jewel, data.jewelStorage[i % data.jewelStorage.size()].ID,
                                             i % 3);
                    break;
            }
        }
        GameObject::Create("Camera")->AddComponent<engine::Camera>();
        ItemIcons::EnsureRegistered(data);
        armory = ArmoryUI::Create();
        armory->Open(ArmoryTab::Armory);
        // Settle, and draw every tile once so each icon is in its texture before timing.
        for (int i = 0; i < 4; ++i) app.Frame(1.0f / 60.0f, false);
        Draw(false);
        engine::ScrollView* view = armory->scrViewInventory.Get();
        for (int i = 0; i < 30; ++i) {
            view->Scroll({0.0f, -3.0f});
            Draw(false);
        }
        view->ResetPosition();
    }
    ~Armory() { engine::World::Clear(); }

    // The render step of the loop; `onePixel` keeps the rasterizer idle.
    void Draw(bool onePixel) {
        engine::Renderer& r = *app.GetRenderer();
        SDL_Rect pixel{0, 0, 1, 1};
        SDL_RenderSetViewport(r.Sdl(), onePixel ? &pixel : nullptr);
        engine::RenderComponent::Collect(drawList);
        for (engine::RenderComponent* c : drawList) {
            r.ResetTransform();
            c->Render(r);
        }
        SDL_RenderSetViewport(r.Sdl(), nullptr);
    }
};

void Report(benchmark::State& state, const Armory& a) {
    state.counters["tiles"] = static_cast<double>(a.armory->ItemSlots.size());
    state.counters["objects"] = static_cast<double>(engine::World::ObjectCount());
}

void BM_ArmoryFrame200Items(benchmark::State& state) {
    Armory a;
    for (auto _ : state) {
        a.app.Frame(1.0f / 60.0f, false);
        a.Draw(true);
    }
    Report(state, a);
}
BENCHMARK(BM_ArmoryFrame200Items)->Unit(benchmark::kMillisecond);

void BM_ArmoryFrame200ItemsScrolling(benchmark::State& state) {
    Armory a;
    const Vec2 centre = a.armory->scrViewInventory->LayoutRect().Center();
    engine::Input::Inject(
        {1, engine::PointerPhase::Down, engine::UIInput::LayoutToWindow(centre, engine::App::OutputSize())});
    a.app.Frame(1.0f / 60.0f, false);
    int frame = 0;
    for (auto _ : state) {
        // Up and down over 1,200 layout pixels, 20 a frame.
        const float y = centre.y - 20.0f * static_cast<float>((frame / 60) % 2 == 0 ? frame % 60 : 60 - frame % 60);
        engine::Input::Inject(
            {1, engine::PointerPhase::Move, engine::UIInput::LayoutToWindow({centre.x, y}, engine::App::OutputSize())});
        ++frame;
        a.app.Frame(1.0f / 60.0f, false);
        a.Draw(true);
    }
    Report(state, a);
}
BENCHMARK(BM_ArmoryFrame200ItemsScrolling)->Unit(benchmark::kMillisecond);

void BM_ArmoryFrame200ItemsRasterized(benchmark::State& state) {
    Armory a;
    for (auto _ : state) {
        a.app.Frame(1.0f / 60.0f, false);
        a.Draw(false);
    }
    Report(state, a);
}
BENCHMARK(BM_ArmoryFrame200ItemsRasterized)->Unit(benchmark::kMillisecond);

}  // namespace
