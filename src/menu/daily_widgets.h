#pragma once

#include <functional>
#include <string>

#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/text.h"

namespace fw::engine {
class Button;
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

/// The pieces the daily screens are built from, in the 1920 × 1080 layout (y down): a panel that
/// dims what is behind it, text with a dark rim, captioned buttons and pictures.
namespace daily_ui {

inline constexpr engine::Color Ink = engine::Color::FromBytes(244, 246, 250);
inline constexpr engine::Color Gold = engine::Color::FromBytes(255, 210, 70);
inline constexpr engine::Color Dim = engine::Color::FromBytes(180, 190, 205);

/// A full-screen panel `name` under `parent`, inactive, with a shade that takes every pointer and
/// a plate of `size` in the middle with `title` at its top. Returns the plate's object: place the
/// panel's contents under it, relative to its centre. The panel is the plate's parent.
engine::GameObject* AddPanel(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                             const std::string& title);

/// Bold text with a dark rim at `pos`.
engine::Label* AddText(engine::GameObject& parent, const std::string& name, engine::Vec2 pos, const std::string& text,
                       int size, engine::Color color = Ink, engine::TextAlignH align = engine::TextAlignH::Center);

/// A picture of `size` centred at `pos`.
engine::Sprite* AddSprite(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                          engine::Vec2 pos, engine::Vec2 size);

/// A button with a caption (its child "Caption") centred at `pos`; `onClick` runs on each click
/// of the enabled button.
engine::Button* AddButton(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                          engine::Vec2 pos, engine::Vec2 size, const std::string& caption, int captionSize,
                          std::function<void()> onClick);
/// The caption of a button made by AddButton (null for another button).
engine::Label* Caption(engine::Button* button);

/// The close cross in a plate's top-right corner.
engine::Button* AddClose(engine::GameObject& plate, engine::Vec2 plateSize, std::function<void()> onClick);

}  // namespace daily_ui
}  // namespace fw
