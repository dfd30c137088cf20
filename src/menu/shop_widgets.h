#pragma once

#include <functional>
#include <string>

#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/render/text.h"
#include "menu/menu_widgets.h"

namespace fw::engine {
class Button;
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw::shop {

/// The shop's colours.
inline constexpr engine::Color Ink = engine::Color::FromBytes(244, 246, 250);
inline constexpr engine::Color DimInk = engine::Color::FromBytes(186, 196, 214);
inline constexpr engine::Color Gold = engine::Color::FromBytes(255, 206, 64);
inline constexpr engine::Color Shade = engine::Color::FromBytes(6, 10, 22, 190);
inline constexpr engine::Color Plate = engine::Color::FromBytes(40, 50, 78);

/// Sorting orders of the shop's UI roots (on UIRoot::kSortingLayer): its panels under the shop
/// hub's currency header (order 100), so the player sees what they spend; the chest reveal and
/// the notices above it.
inline constexpr int PanelsOrder = 90;
inline constexpr int RevealOrder = 120;

// The shop builds with the menu's widget helpers (the same defaults: the shop's ink is the menu's).
using menu::AddButton;
using menu::AddObject;
using menu::AddSprite;
using menu::AddText;

/// A price button: an icon (a currency, or the video sign) beside the price.
engine::Button* AddPriceButton(engine::GameObject& parent, const std::string& name, const std::string& look,
                               engine::Vec2 pos, engine::Vec2 size, const std::string& icon, const std::string& price,
                               std::function<void()> onClick, engine::Label** priceLabel = nullptr);
/// The menu's shade and dialog (menu::AddShade, menu::AddDialog) in the shop's darker shade.
/// A full-screen shade that takes every pointer.
engine::Sprite* AddShade(engine::GameObject& parent, engine::Color color = Shade);
/// A dialog under `parent`: a shade and a plate of `size` in the middle that pops in each time
/// it is shown. Returns the plate's object (contents go under it, from its centre); the dialog
/// object is its parent.
engine::GameObject* AddDialog(engine::GameObject& parent, const std::string& name, engine::Vec2 size);

}  // namespace fw::shop
