/*
 * Builds a modal sheet once, keeps it hidden, and reuses it for each question. Show fills in the
 * texts, stores the callback and activates the panel; a button click, Esc or an outside caller
 * then ends in Answer, which hides the panel and runs the callback. The open_ flag ties these
 * together: it lets one question be up at a time and one answer be given to it.
 */
#include "services/sandbox/sandbox_store_dialog.h"

#include <SDL_scancode.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/color.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "services/sandbox/sandbox_widgets.h"

namespace fw {

using namespace engine;

namespace {

// Above the game's screens and the test ads: a payment sheet covers everything.
constexpr int kSortingLayer = UIRoot::kSortingLayer + 300;

using sandbox_ui::AddLabel;
using sandbox_ui::Child;

Button* AddButton(GameObject* parent, const char* name, Vec2 position, const char* look, const char* caption) {
    GameObject* o = Child(parent, name, position);
    auto* button = o->AddComponent<Button>(look, 340, 110);
    AddLabel(o, "caption", {0, -4}, 44, true, Color::White)->text = caption;
    return button;
}

}  // namespace

SandboxStoreDialog& SandboxStoreDialog::Get() {
    // The return below relies on Awake having claimed instance by the time AddComponent returns.
    if (!instance) {
        GameObject* o = GameObject::Create("SandboxStore");
        o->AddComponent<SandboxStoreDialog>();
    }
    return *instance;
}

void SandboxStoreDialog::Awake() {
    // A component that fails the claim builds nothing, so its panel_ stays empty and its Show
    // returns false.
    if (!ClaimSingleInstance(this)) return;
    Build();
}

void SandboxStoreDialog::OnDestroy() { ReleaseSingleInstance(this); }

void SandboxStoreDialog::Build() {
    auto* root = gameObject->AddComponent<UIRoot>();
    root->sortingLayer = kSortingLayer;

    GameObject* panel = Child(gameObject, "Store sheet", {0, 0});
    panel_ = Ref<GameObject>(panel);
    // The backdrop takes every pointer: nothing of the game can be touched behind the sheet.
    sandbox_ui::AddBlockingBackdrop(panel, Color::FromBytes(6, 8, 14, 200));

    // A sheet rising from the bottom edge, as a phone's payment sheet does.
    GameObject* sheet = Child(panel, "sheet", {960, 700});
    sheet->AddComponent<Sprite>("ui_panel", 1180, 640);
    AddLabel(sheet, "store", {0, -262}, 30, true, Color::FromBytes(150, 166, 200))->text = "SANDBOX STORE";
    Label* heading = AddLabel(sheet, "heading", {0, -200}, 50, true, Color::FromBytes(255, 206, 64));
    heading->text = Heading;
    Sprite* rule = Child(sheet, "rule", {0, -150})->AddComponent<Sprite>("ui_white", 1040, 4);
    rule->color = Color::FromBytes(90, 108, 150);
    linesLabel_ = Ref<Label>(AddLabel(sheet, "lines", {0, -50}, 42, true, Color::FromBytes(244, 246, 250)));
    totalLabel_ = Ref<Label>(AddLabel(sheet, "total", {0, 50}, 34, false, Color::FromBytes(186, 196, 214)));
    Button* cancel = AddButton(sheet, "cancel", {-220, 190}, "ui_btn_normal", "Cancel");
    cancel->onClick.Add([this] { Answer(false); });
    Button* buy = AddButton(sheet, "buy", {220, 190}, "ui_btn_green", "Buy");
    buy->onClick.Add([this] { Answer(true); });

    // Hidden only once everything is built; Show is what turns it on.
    panel->SetActive(false);
}

bool SandboxStoreDialog::Show(const StoreDialogContent& content, std::function<void(bool)> answer) {
    // On false the new callback is dropped without being called, and the question already up keeps
    // its own texts and callback.
    if (open_ || !panel_) return false;
    std::string lines;
    for (const std::string& line : content.lines) {
        if (!lines.empty()) lines += "\n";
        lines += line;
    }
    linesLabel_->text = lines;
    totalLabel_->text = "Total: " + content.total + "  \u00B7  paid with the sandbox's test card";
    answer_ = std::move(answer);
    open_ = true;
    panel_->SetActive(true);
    return true;
}

void SandboxStoreDialog::Answer(bool buy) {
    // Makes a second answer harmless, such as Esc and a click arriving for the same question.
    if (!open_) return;
    open_ = false;
    if (panel_) panel_->SetActive(false);
    // The callback is moved out and open_ cleared before the call, so it may call Show again at
    // once; clearing answer_ after the call would wipe the callback of that new question.
    auto answer = std::move(answer_);
    answer_ = nullptr;
    if (answer) answer(buy);
}

void SandboxStoreDialog::Update() {
    if (open_ && handlesBackKey && Input::GetKeyDown(SDL_SCANCODE_ESCAPE)) Answer(false);
}

}  // namespace fw
