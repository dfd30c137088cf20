/*
 * Covers the game with a panel while the network is unreachable. Awake builds the panel hidden and
 * listens for pause events; each event asks the platform again and shows or hides the panel to
 * match. The OK button only hides it, without a new check.
 */
#include "services/check_network.h"

#include "engine/core/application_events.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

namespace fw {

using namespace engine;

CheckNetwork::CheckNetwork(std::shared_ptr<ServicePlatform> platform) : platform_(std::move(platform)) {}

void CheckNetwork::Awake() {
    // A component that is refused the single-instance claim stops here, with no panel and no
    // listener.
    if (!ClaimSingleInstance(this)) return;
    BuildPanel();
    pauseListener_ = ApplicationEvents::OnApplicationPause.Add([this](bool paused) { OnApplicationPause(paused); });
}

void CheckNetwork::OnDestroy() {
    // The listener's closure holds a plain this, so it must be removed before the component goes.
    ApplicationEvents::OnApplicationPause.Remove(pauseListener_);
    ReleaseSingleInstance(this);
}

void CheckNetwork::BuildPanel() {
    auto* root = gameObject->AddComponent<UIRoot>();
    // Above the scenes' screens, below the test ads.
    root->sortingLayer = UIRoot::kSortingLayer + 100;
    GameObject* panel = GameObject::Create("No internet panel", gameObject);
    auto* dim = panel->AddComponent<Sprite>("ui_white", UIRoot::kLayoutWidth, UIRoot::kLayoutHeight);
    dim->pivot = {0, 0};
    dim->color = Color::FromBytes(0, 0, 0, 170);
    // Keeps input from reaching the screens underneath while the panel is up.
    dim->blocksInput = true;
    GameObject* box = GameObject::Create("box", panel);
    box->transform.SetLocalPosition({960, 520});
    box->AddComponent<Sprite>("ui_panel_dark", 900, 460);
    auto addLabel = [&](const char* text, float y, int size, bool bold) {
        GameObject* o = GameObject::Create("text", box);
        o->transform.SetLocalPosition({0, y});
        auto* l = o->AddComponent<Label>();
        l->text = text;
        l->fontSize = size;
        l->bold = bold;
        l->color = Color::FromBytes(235, 240, 255);
        l->maxWidth = 800;
    };
    // Offsets are relative to the box, which sits at y 520: the title at -120 lands at 400 in the
    // panel.
    addLabel("No internet connection", -120, 56, true);
    addLabel("Check your connection and try again.", -30, 34, false);
    GameObject* ok = GameObject::Create("ok", box);
    ok->transform.SetLocalPosition({0, 120});
    auto* button = ok->AddComponent<Button>("ui_btn_green", 280, 100);
    button->onClick.Add([this] { HiddenInternetCheckPanel(); });
    GameObject* caption = GameObject::Create("caption", ok);
    auto* l = caption->AddComponent<Label>();
    l->text = "OK";
    l->fontSize = 44;
    l->bold = true;
    internetPanel = Ref<GameObject>(panel);
    panel->SetActive(false);
}

// Besides returning the answer, each call stores it in isConnected and writes a log line.
bool CheckNetwork::IsConnected() {
    isConnected = platform_->reachability->IsReachable();
    Log::Info(isConnected ? "connected!!" : "Error connection!");
    return isConnected;
}

// Refreshes isConnected and leaves the panel as it is.
void CheckNetwork::InternetCheck() { IsConnected(); }

// The argument is ignored, so both pausing and resuming run the check.
void CheckNetwork::OnApplicationPause(bool) { ActiveInternet(!IsConnected()); }

void CheckNetwork::ActiveInternet(bool active) {
    if (GameObject* panel = internetPanel.Get()) panel->SetActive(active);
}

// Still offline, the panel comes back at the next pause event.
void CheckNetwork::HiddenInternetCheckPanel() { ActiveInternet(false); }

// Tests the reference first, as the panel may be gone; ActiveSelf is then the panel's own switch.
bool CheckNetwork::PanelShowing() const { return internetPanel && internetPanel->ActiveSelf(); }

}  // namespace fw
