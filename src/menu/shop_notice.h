#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace fw::engine {
class GameObject;
class Label;
}  // namespace fw::engine

namespace fw {

/// A short message of the shop with an OK button: why something was refused.
class ShopNotice : public engine::Component {
public:
    engine::Ref<engine::Label> lbTitle, lbText;

    static ShopNotice* Create(engine::GameObject& parent);
    void Show(const std::string& title, const std::string& text);
    void Close();
    bool IsShowing() const;
};

}  // namespace fw
