/*
 * Draws a pause screen over the picture for as long as the app reports that it is paused. Ensure
 * hands back the live notice or creates one, while Awake and OnDestroy claim and release the
 * shared instance it looks at. Render keeps no state: it asks the app each time and draws nothing
 * when there is no app or no pause.
 */
#include "menu/focus_notice.h"

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/text.h"
#include "engine/ui/ui_root.h"
#include "menu/menu_layers.h"

namespace fw {

using engine::Color;

FocusNotice* FocusNotice::Ensure() {
    if (instance) return instance;
    return engine::GameObject::Create("FocusNotice")->AddComponent<FocusNotice>();
}

FocusNotice::FocusNotice() {
    sortingLayer = engine::UIRoot::kSortingLayer;
    sortingOrder = menu::FocusNoticeOrder;
}

void FocusNotice::Awake() { engine::ClaimSingleInstance(this); }
void FocusNotice::OnDestroy() { engine::ReleaseSingleInstance(this); }

void FocusNotice::Render(engine::Renderer& r) {
    const engine::App* app = engine::App::instance;
    if (!app || !app->Paused()) return;
    r.SetTransform(engine::ScreenTransform::Fit({1920.0f, 1080.0f}, r.OutputSize()));
    // Reaches far past the 1920 by 1080 layout, from -2000 to 4000, so the strips beside it dim
    // too when the window has another shape.
    r.FillRect(-2000, -2000, 6000, 6000, Color{0.02f, 0.03f, 0.07f, 0.6f});
    engine::SpriteLibrary::Draw(r, "ui_panel", {560, 390, 800, 300}, Color::White);
    engine::Text::DrawText(r, "PAUSED", 960, 480, 72, Color::FromBytes(255, 206, 64), engine::TextAlignH::Center,
                           engine::TextAlignV::Middle, true);
    engine::Text::DrawText(r, "The game waits while its window is away.", 960, 570, 34, Color::White,
                           engine::TextAlignH::Center, engine::TextAlignV::Middle);
    engine::Text::DrawText(r, "Click the window to go on.", 960, 620, 34, Color::White, engine::TextAlignH::Center,
                           engine::TextAlignV::Middle);
}

}  // namespace fw
