/*
 * Holds an on/off value, mirrors it in a checkmark object and keeps at most one toggle of a
 * nonzero group on when one is switched on.
 */
#include "engine/ui/toggle.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui_root.h"

namespace fw::engine {

void Toggle::SetValue(bool value, bool notify) {
    // Runs before the equality test, so the mark is synced even when the value stays the same.
    if (GameObject* mark = checkmark.Get()) mark->SetActive(value);
    if (value == value_) return;
    value_ = value;
    if (value && group != 0) {
        if (UIRoot* root = Root()) {
            std::vector<Toggle*> all;
            root->gameObject->GetComponentsInChildren(all, true);
            // Switching others off cannot recurse further, since only true enters this block.
            for (Toggle* t : all)
                if (t != this && t->group == group && t->value_) t->SetValue(false, notify);
        }
    }
    if (notify) onChange.Invoke(value_);
}

void Toggle::OnEnable() {
    if (GameObject* mark = checkmark.Get()) mark->SetActive(value_);
}

void Toggle::RemapReferences(const CloneMap& map) { checkmark = map.Map(checkmark); }

void Toggle::Clicked() {
    if (group != 0 && value_) {
        onClick.Invoke();
        return;
    }
    SetValue(!value_);
    onClick.Invoke();
}

}  // namespace fw::engine
