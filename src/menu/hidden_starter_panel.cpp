/*
 * Keeps a reference to one panel and hides it on request, doing nothing when the panel is gone.
 */
#include "menu/hidden_starter_panel.h"

#include "engine/core/game_object.h"

namespace fw {

void HiddenStarterPanel::Start() { engine::ClaimSingleInstance(this); }

void HiddenStarterPanel::OnDestroy() { engine::ReleaseSingleInstance(this); }

void HiddenStarterPanel::HiddenStarter() {
    if (engine::GameObject* panel = panelStarter.Get()) panel->SetActive(false);
}

}  // namespace fw
