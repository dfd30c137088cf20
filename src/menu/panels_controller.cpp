/*
 * Switches the menu between the panels of one indexed list and routes the back key. ShowPanel
 * hides the listed panels before showing the one asked for, and the armory is opened and closed
 * through its own methods. The quit dialog is toggled separately, so it can lie over a panel.
 */
#include "menu/panels_controller.h"

#include <cstdio>

#include <SDL_scancode.h>

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_clock.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "menu/armory_ui.h"
#include "menu/game_loader.h"
#include "menu/more_settings_page.h"
#include "menu/out_menu_ui.h"
#include "menu/shop_ui.h"

namespace fw {

using engine::GameObject;

bool PanelsController::HasPanel(int i) const {
    return i >= 0 && i < static_cast<int>(panels.size()) && panels[static_cast<std::size_t>(i)].Get();
}

// Returns the lowest index that is active, or -1 when no panel is, as after ShowPanel with null.
int PanelsController::Current() const {
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (GameObject* p = panels[i].Get(); p && p->ActiveSelf()) return static_cast<int>(i);
    return -1;
}

void PanelsController::Start() {
    engine::Time::timeScale = 1.0f;
    ShowPanel(FrontScreen);
    if (ShopUI* shop = ShopUI::instance) shop->ShowCurrenncy(true);
    // Arrive must come after the front screen is shown: run earlier, the screen it opens would be
    // hidden again by ShowPanel.
    if (OutMenuUI* front = outMenu.Get()) front->Arrive();
}

void PanelsController::ShowPanel(int i) {
    if (!HasPanel(i)) {
        engine::Log::Error("PanelsController: the menu has no panel " + std::to_string(i));
        return;
    }
    ShowPanel(panels[static_cast<std::size_t>(i)].Get());
}

// Null hides the panels and shows none. The armory uses Close and Open so that it can do its own
// work, not just change its active state.
void PanelsController::ShowPanel(GameObject* o) {
    ArmoryUI* a = armory.Get();
    for (const auto& p : panels) {
        GameObject* panel = p.Get();
        if (!panel) continue;
        if (a && panel == a->gameObject) {
            a->Close();
        } else {
            panel->SetActive(false);
        }
    }
    if (!o) return;
    if (a && o == a->gameObject) {
        a->Open(ArmoryTab::Armory);
    } else {
        o->SetActive(true);
    }
}

void PanelsController::ShowLoadout() {
    ShowPanel(Armory);
    if (ArmoryUI* a = armory.Get()) a->ShowLoadOut(false);
}

void PanelsController::ShowCraft() {
    ArmoryUI* a = armory.Get();
    if (!a || !HasPanel(Armory)) {
        engine::Log::Error("PanelsController: the menu has no panel 4");
        return;
    }
    // Clears the screen first, then opens the armory straight on the forge tab; ShowPanel(Armory)
    // would open the other tab.
    ShowPanel(static_cast<GameObject*>(nullptr));
    a->Open(ArmoryTab::Forge);
}

// Remembers the armory's state at the end of the frame for the next Update. If the armory closes
// itself on a back key, this still reads open, so the same press does not also reach Back.
void PanelsController::LateUpdate() {
    const ArmoryUI* a = armory.Get();
    armoryWasOpen_ = a && a->IsOpen();
}

void PanelsController::Update() {
    GameLoader* loader = GameLoader::instance;
    const bool loading = loader && loader->Loading();
    static bool reported = false;
    if (!reported && !loading) {
        // Once per run: the first frame the menu takes input.
        reported = true;
        char line[128];
        std::snprintf(line, sizeof line, "Menu ready %.0f ms after start (process age %.0f ms)",
                      engine::ProcessClock::MillisecondsSinceMain(), engine::ProcessClock::ProcessAgeMilliseconds());
        engine::Log::Info(line);
    }
    const bool escape = engine::Input::GetKeyDown(SDL_SCANCODE_ESCAPE);
    const bool phoneBack = engine::Input::GetKeyDown(SDL_SCANCODE_AC_BACK);
    if (!escape && !phoneBack) return;
    // While a scene loads the screen is the loader's: nothing here is on show.
    if (loading) return;
    // The armory takes the back key itself (its own panels first, then back here).
    if (armoryWasOpen_) return;
    Back();
}

// Each press undoes one layer, topmost first, and returns. From the daily reward panel, one press
// leads to the front screen and the next asks about quitting. The order of the tests is the order
// of the layers.
void PanelsController::Back() {
    if (CloseMoreSettings()) return;  // the page over the settings goes first
    if (GameObject* quit = quitDialog.Get(); quit && quit->ActiveSelf()) {
        ShowQuit(false);
        return;
    }
    if (ShopUI* shop = ShopUI::instance; shop && shop->CloseTopDialog()) return;
    const int current = Current();
    if (current != FrontScreen && HasPanel(FrontScreen)) {
        ShowPanel(FrontScreen);
        return;
    }
    ShowQuit(true);
}

void PanelsController::ShowQuit(bool show) {
    if (GameObject* quit = quitDialog.Get()) quit->SetActive(show);
}

void PanelsController::QuitGame() {
    engine::Log::Info("Quit from the menu");
    if (engine::App* app = engine::App::instance) app->Quit();
}

}  // namespace fw
