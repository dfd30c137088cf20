#pragma once

#include <functional>
#include <string>

#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/text.h"
#include "engine/ui/widget.h"

namespace fw::engine {
class TweenScale;
class Button;
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw {

/// The menu's look, in one place: panel plates, captioned buttons and text, laid out in the
/// 1920 × 1080 layout (y down).
namespace menu {

/// Menu colours.
inline constexpr engine::Color Ink = engine::Color::FromBytes(244, 246, 250);
inline constexpr engine::Color DimInk = engine::Color::FromBytes(190, 200, 215);
inline constexpr engine::Color Gold = engine::Color::FromBytes(255, 206, 64);
inline constexpr engine::Color Shade = engine::Color::FromBytes(8, 12, 24, 170);

/// A child object of `parent` at `pos` from the parent's origin.
engine::GameObject* AddObject(engine::GameObject& parent, const std::string& name, engine::Vec2 pos = {});

/// Text centred (or aligned) at `pos`.
engine::Label* AddText(engine::GameObject& parent, const std::string& name, engine::Vec2 pos, const std::string& text,
                       int size, engine::Color color = Ink, engine::TextAlignH align = engine::TextAlignH::Center,
                       bool bold = true);

/// A sprite of the library, `size` layout pixels, centred at `pos`.
engine::Sprite* AddSprite(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                          engine::Vec2 pos, engine::Vec2 size, engine::Color tint = engine::Color::White);

/// A button with a bold caption, centred at `pos`; `onClick` runs on each click.
engine::Button* AddButton(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                          engine::Vec2 pos, engine::Vec2 size, const std::string& caption, int captionSize,
                          std::function<void()> onClick);

/// A full-screen object for a panel (its children are placed in layout pixels from the top-left
/// corner), with a plate of `size` in the middle (none for a zero size). The plate takes the
/// pointers that land on it.
engine::GameObject* AddPanel(engine::GameObject& parent, const std::string& name, engine::Vec2 size = {});

/// A full-screen shade that takes every pointer (under a dialog, so nothing behind it is touched).
engine::Sprite* AddShade(engine::GameObject& parent, engine::Color color = Shade);

/// A dialog: a full-screen object `name` under `parent` with a shade and, in the middle, a
/// plate of `size` that pops in each time the dialog is shown (DialogAnimations). Returns the
/// plate's object: place the dialog's contents under it, relative to its centre. The dialog
/// itself is the plate's parent. `shade` colours the shade.
engine::GameObject* AddDialog(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                              engine::Color shade = Shade);

/// A scale tween on `obj` that pops it from `from` to `to` over `seconds`, overshooting a
/// little; switched off, it waits to be played.
engine::TweenScale* AddPopIn(engine::GameObject& obj, float seconds, engine::Vec2 to = {1.0f, 1.0f},
                             engine::Vec2 from = {0.0f, 0.0f});
/// Shows the object of a pop-in and plays it from the start, or hides it with the pop stopped
/// and rewound. Nothing for a null tween.
void ShowPopIn(engine::TweenScale* pop, bool show);

}  // namespace menu
}  // namespace fw
