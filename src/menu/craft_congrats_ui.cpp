/*
 * Shows the result of a forge: the input items appear one by one, slide together and are replaced
 * by the new item. ShowPanel fills the slots, rewinds the tweens and starts RevealRoutine, which
 * waits through the steps and ends in Reveal. SkipReveal stops the routine and goes straight to
 * the same Reveal, so both ways end in the same state. Continue refreshes the armory that opened
 * the panel and hides it.
 */
#include "menu/craft_congrats_ui.h"

#include <algorithm>
#include <string>

#include "data/equipment.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/tween_kinds.h"
#include "menu/armory_slot.h"
#include "menu/armory_ui.h"
#include "menu/menu_widgets.h"
#include "menu/ui_build.h"
#include "menu/upgrade_burst.h"

namespace fw {

using Color = engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Where the inputs start, side by side, and where they meet.
constexpr Vec2 kInputAt[3] = {{-330.0f, -10.0f}, {0.0f, -10.0f}, {330.0f, -10.0f}};
// The meeting point is the middle input's starting place, so the outer two slide 330 pixels
// inwards while the middle one stays put. The output slot and the burst sit here too.
constexpr Vec2 kMeet{0.0f, -10.0f};

// Forward, at its start, waiting to be played.
void Rewind(engine::Tween* t) {
    if (!t) return;
    // The direction is set first, so that the beginning means the `from` end. Disabling comes
    // last, to leave the tween waiting there for the reveal's PlayForward.
    t->PlayForward();
    t->ResetToBeginning();
    t->SetEnabled(false);
}

}  // namespace

CraftCongratsUI* CraftCongratsUI::Create(GameObject* parent) {
    GameObject* root = AddUINode(parent, "CraftResult", {960.0f, 540.0f});
    // The panel is assembled while hidden and first appears in ShowPanel.
    root->SetActive(false);
    auto* backdrop = root->AddComponent<engine::Sprite>("ui_white", 1920.0f, 1080.0f);
    backdrop->color = Color{0.0f, 0.0f, 0.0f, 0.7f};
    // The backdrop covers the 1920 × 1080 layout and takes the touches, so the armory behind it
    // cannot be used while the result shows.
    backdrop->blocksInput = true;
    backdrop->depth = 200;
    auto* ui = root->AddComponent<CraftCongratsUI>();
    AddUISprite(root, "Panel", {}, "ui_panel", 1300.0f, 780.0f);

    engine::Label* title = AddUILabel(root, "Title", {0.0f, -300.0f}, "Forged!", 72, true);
    title->color = Color::FromBytes(255, 214, 96);
    ui->lbTitle = title;
    ui->title = menu::AddPopIn(*title->gameObject, 0.3f);
    ui->lbResult = AddUILabel(title->gameObject, "Result", {0.0f, 74.0f}, "", 36, false);

    for (int i = 0; i < 3; ++i) {
        ArmorySlot* slot = ArmorySlot::Create(root, "Input");
        slot->gameObject->transform.SetLocalPosition(kInputAt[i]);
        auto* move = slot->gameObject->AddComponent<engine::TweenPosition>();
        move->from = kInputAt[i];
        move->to = kMeet;
        move->duration = 0.35f;
        move->ease = engine::Ease::EaseIn;
        move->SetEnabled(false);
        ui->inputSlots[static_cast<std::size_t>(i)] = slot;
        ui->inputMoves[static_cast<std::size_t>(i)] = move;
        ui->inputScales[static_cast<std::size_t>(i)] = menu::AddPopIn(*slot->gameObject, 0.2f);
    }
    auto* burst = AddUINode(root, "Burst", kMeet)->AddComponent<UpgradeBurst>();
    burst->radius = 320.0f;
    burst->stars = 14;
    ui->outputBurst = burst;
    ArmorySlot* output = ArmorySlot::Create(root, "Output");
    output->gameObject->transform.SetLocalPosition(kMeet);
    ui->outputSlot = output;
    ui->outputScale = menu::AddPopIn(*output->gameObject, 0.35f, {1.25f, 1.25f});

    engine::Button* next =
        AddUIButton(root, "Continue", {0.0f, 290.0f}, "ui_btn_green", 420.0f, 120.0f, "Continue", 44);
    ui->continueButton = menu::AddPopIn(*next->gameObject, 0.25f);
    // The callback holds a Ref and checks it on each click instead of relying on a raw pointer.
    engine::Ref<CraftCongratsUI> self(ui);
    next->onClick.Add([self] {
        if (CraftCongratsUI* c = self.Get()) c->Continue();
    });
    return ui;
}

bool CraftCongratsUI::Shown() const { return gameObject && gameObject->ActiveInHierarchy(); }

void CraftCongratsUI::ShowPanel(std::span<const InventoryItem> items, const InventoryItem& resultItem, ArmoryUI* owner,
                                bool success) {
    controller = owner;
    revealed_ = false;
    gameObject->SetActive(true);
    for (std::size_t i = 0; i < inputSlots.size(); ++i) {
        ArmorySlot* slot = inputSlots[i].Get();
        if (!slot) continue;
        // A slot is shown only when there is an input for it and SetItem accepts that input; with
        // two inputs the third slot stays hidden.
        const bool shown = i < items.size() && slot->SetItem(items[i], nullptr);
        slot->gameObject->SetActive(shown);
        // An earlier showing left the inputs at the meeting point, so the move is rewound to bring
        // them back to their starting places.
        Rewind(inputMoves[i].Get());
        Rewind(inputScales[i].Get());
    }
    int rank = 0;
    if (ArmorySlot* out = outputSlot.Get()) {
        out->SetItem(resultItem, nullptr);
        // The output is active from the start, but its pop is rewound below and waits there until
        // Reveal plays it.
        out->gameObject->SetActive(true);
        rank = out->Rank();
    }
    Rewind(outputScale.Get());
    Rewind(title.Get());
    Rewind(continueButton.Get());
    if (lbTitle) lbTitle->text = success ? "Forge success!" : "Forged";
    if (lbResult) {
        // The rank is read from the filled output slot, so a rank of 3 gives "3-stars" followed by
        // the word for the item's kind.
        const std::string what = std::to_string(rank) + "-stars " + ItemKindWord(resultItem.type);
        lbResult->text = success ? "A higher rank: a " + what : "The rank held: a " + what;
    }
    // Stopping the earlier routine keeps it from revealing the new result too soon.
    if (reveal_) StopRoutine(reveal_);
    reveal_ = StartRoutine(RevealRoutine());
}

engine::Routine CraftCongratsUI::RevealRoutine() {
    for (std::size_t i = 0; i < inputSlots.size(); ++i) {
        if (engine::TweenScale* pop = inputScales[i].Get();
            pop && inputSlots[i] && inputSlots[i]->gameObject->ActiveSelf())
            pop->PlayForward();
        // The wait runs for hidden slots as well, so the inputs take three intervals however many
        // are shown.
        co_await engine::WaitRealSeconds(InputInterval);
    }
    co_await engine::WaitRealSeconds(MovePause);
    float moving = 0.0f;
    for (const auto& move : inputMoves) {
        if (!move) continue;
        move->PlayForward();
        // The longest delay plus duration decides the wait, so the reveal does not cut off a
        // slower move; a missing move adds nothing.
        moving = std::max(moving, move->delay + move->duration);
    }
    co_await engine::WaitFrames(1);
    // The reveal follows the inputs' move: they meet, vanish, and the new item takes their place.
    co_await engine::WaitRealSeconds(moving);
    Reveal();
}

void CraftCongratsUI::Reveal() {
    // The inputs go first, because the output pops in at the very place where they have met.
    HideOldItems();
    for (engine::TweenScale* t : {outputScale.Get(), title.Get(), continueButton.Get()})
        if (t) t->PlayForward();
    if (UpgradeBurst* fx = outputBurst.Get()) fx->Play();
    revealed_ = true;
}

void CraftCongratsUI::SkipReveal() {
    if (revealed_) return;
    // Without the stop, the routine would reach its own end later and play the reveal a second
    // time.
    if (reveal_) StopRoutine(reveal_);
    reveal_ = {};
    Reveal();
}

void CraftCongratsUI::HideOldItems() {
    for (std::size_t i = 0; i < inputSlots.size(); ++i) {
        // Stops a move that a skipped reveal has caught halfway, before its slot is hidden.
        if (engine::TweenPosition* move = inputMoves[i].Get()) move->SetEnabled(false);
        if (ArmorySlot* slot = inputSlots[i].Get()) slot->gameObject->SetActive(false);
    }
}

void CraftCongratsUI::Continue() {
    // Continue may come before the reveal has ended, and a routine left running would still act on
    // the closed panel.
    if (reveal_) StopRoutine(reveal_);
    reveal_ = {};
    // The armory is brought up to date before the panel covering it disappears; if the armory no
    // longer exists, the panel just closes.
    if (ArmoryUI* armory = controller.Get()) {
        armory->ShowCraft();
        armory->RebuildGrid();
    }
    gameObject->SetActive(false);
}

}  // namespace fw
