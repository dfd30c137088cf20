/*
 * Turns pointer input into drag start, drag move and drag end events. Positions arrive either from
 * a bound drag area's listeners or from Update, which filters the frame's raw events; both paths
 * end in the same three handlers. BindTo switches raw reading off so one press is not handled
 * twice.
 */
#include "combat/drag_screen.h"

#include "engine/app/app.h"
#include "engine/input/input.h"
#include "engine/ui/drag_area.h"
#include "engine/ui/ui_input.h"

namespace fw {

void DragScreen::BindTo(engine::DragArea& area) {
    // Drops the earlier subscriptions first; their ids are about to be overwritten and could not
    // be removed afterwards.
    Unbind();
    readRawInput = false;
    area_ = &area;
    downId_ = area.onPointerDown.Add([this](const engine::UIPointer& p) { OnPointerDown(p.windowPosition); });
    dragId_ = area.onDrag.Add([this](const engine::UIPointer& p) { OnDrag(p.windowPosition); });
    upId_ = area.onPointerUp.Add([this](const engine::UIPointer&) { OnPointerUp(); });
}

void DragScreen::Unbind() {
    if (engine::DragArea* a = area_.Get()) {
        a->onPointerDown.Remove(downId_);
        a->onDrag.Remove(dragId_);
        a->onPointerUp.Remove(upId_);
    }
    area_.Reset();
}

void DragScreen::OnDestroy() { Unbind(); }

void DragScreen::OnPointerDown(engine::Vec2 screen) {
    if (dragging) return;
    dragging = true;
    startDrag = screen;
    onDragStart.Invoke(startDrag);
}

void DragScreen::OnDrag(engine::Vec2 screen) {
    endDrag = screen;
    onDragging.Invoke(endDrag);
}

void DragScreen::OnPointerUp() {
    dragging = false;
    onDragEnd.Invoke();
}

bool DragScreen::InArea(engine::Vec2 screen) const {
    const float w = engine::App::OutputSize().x;
    // The right edge is exclusive, so neighbouring areas never share a press: with halves of a
    // 1000-pixel window, x = 500 belongs to the right one only.
    return screen.x >= areaLeft * w && screen.x < areaRight * w;
}

bool DragScreen::Held(int id) const {
    for (int i = 0; i < heldCount_; ++i)
        if (held_[i] == id) return true;
    return false;
}

void DragScreen::Forget(int id) {
    for (int i = 0; i < heldCount_; ++i) {
        if (held_[i] != id) continue;
        // Fills the gap with the last id, so order is not kept: forgetting 4 in {4, 7, 9} leaves
        // {9, 7}.
        held_[i] = held_[--heldCount_];
        return;
    }
}

void DragScreen::Update() {
    if (!readRawInput) return;
    for (const engine::PointerEvent& e : engine::Input::PointerEvents()) {
        switch (e.phase) {
            case engine::PointerPhase::Down:
                // A press on a button or panel belongs to the UI, not to the aim.
                if (engine::UIInput::IsPointerCapturedByUI(e.id) || !InArea(e.position)) break;
                if (!Held(e.id) && heldCount_ < kMaxHeld) held_[heldCount_++] = e.id;
                OnPointerDown(e.position);
                break;
            case engine::PointerPhase::Move:
                if (Held(e.id)) OnDrag(e.position);
                break;
            case engine::PointerPhase::Up:
                if (!Held(e.id)) break;
                Forget(e.id);
                OnPointerUp();
                break;
        }
    }
}

}  // namespace fw
