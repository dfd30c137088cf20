#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace fw::engine {

class GameObject;

/// A button that holds an on/off value; a click flips it. `checkmark`, when set, is shown
/// exactly while the value is on.
///
/// Toggles under the same UIRoot with the same non-zero `group` are exclusive: turning one on
/// turns the others off, and clicking the one that is on leaves it on.
class Toggle : public Button {
public:
    Toggle() = default;
    explicit Toggle(std::string name, float w = 0.0f, float h = 0.0f) : Button(std::move(name), w, h) {}

    /// 0: no group.
    int group = 0;
    /// Shown while on (optional).
    Ref<GameObject> checkmark;
    /// Raised with the new value whenever it changes.
    Event<bool> onChange;

    bool Value() const { return value_; }
    /// Sets the value; raises onChange when it changes and `notify` is true.
    void SetValue(bool value, bool notify = true);

    void OnEnable() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void Clicked() override;

private:
    bool value_ = false;
};

}  // namespace fw::engine
