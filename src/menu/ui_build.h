#pragma once

#include <string>

#include "engine/core/vec2.h"
#include "engine/render/text.h"

namespace fw::engine {
class Button;
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

/// Small builders for the menu screens laid out in code. Positions are layout pixels in the
/// parent's space (see engine::Widget); every builder returns what it made.

/// An empty object under `parent` at `position` (a group to show or hide, a layout anchor).
engine::GameObject* AddUINode(engine::GameObject* parent, const std::string& name, engine::Vec2 position);
/// A label on its own object. `maxWidth` > 0 wraps it between words.
engine::Label* AddUILabel(engine::GameObject* parent, const std::string& name, engine::Vec2 position,
                          const std::string& text, int fontSize, bool bold = false,
                          engine::TextAlignH alignment = engine::TextAlignH::Center, float maxWidth = 0.0f);
/// A sprite of the SpriteLibrary on its own object.
engine::Sprite* AddUISprite(engine::GameObject* parent, const std::string& name, engine::Vec2 position,
                            const std::string& sprite, float width, float height);
/// A button with its caption centred on it (a bold label on the child "Caption").
engine::Button* AddUIButton(engine::GameObject* parent, const std::string& name, engine::Vec2 position,
                            const std::string& sprite, float width, float height, const std::string& caption,
                            int fontSize = 40);
/// The caption label of a button made by AddUIButton, or null.
engine::Label* UICaption(const engine::Button& button);

}  // namespace fw
