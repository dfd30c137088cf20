#pragma once

// The few pieces the sandbox's own screens (the test ads, the store sheet) are built from.

#include "engine/core/vec2.h"
#include "engine/render/color.h"

namespace fw::engine {
class GameObject;
class Label;
class Sprite;
}  // namespace fw::engine

namespace fw::sandbox_ui {

/// A child object `name` of `parent` at `position` (layout pixels, from the parent).
engine::GameObject* Child(engine::GameObject* parent, const char* name, engine::Vec2 position);
/// A label on a new child object.
engine::Label* AddLabel(engine::GameObject* parent, const char* name, engine::Vec2 position, int size, bool bold,
                        engine::Color color);
/// A backdrop of `color` over the whole layout that takes every pointer: nothing of the game can
/// be touched behind the screen it belongs to. `panel` must sit at the layout's origin.
engine::Sprite* AddBlockingBackdrop(engine::GameObject* panel, engine::Color color);

}  // namespace fw::sandbox_ui
