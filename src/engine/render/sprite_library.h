#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <SDL_rect.h>

#include "engine/render/color.h"

namespace fw::engine {

class Renderer;

/// Which part of a sprite a fill amount below 1 keeps.
enum class FillDirection {
    Horizontal,  ///< from the left edge toward the right (inverted: from the right)
    Vertical,    ///< from the bottom edge upward (inverted: from the top down)
    Radial360,   ///< a sector from 12 o'clock, clockwise (inverted: counter-clockwise)
};

/// How much of a sprite is drawn: `amount` is clamped to 0..1; 1 draws all of it, 0 nothing.
struct SpriteFill {
    float amount = 1.0f;
    FillDirection direction = FillDirection::Horizontal;
    bool invert = false;
};

/// Draws one picture into `rect` (layout pixels, top-left corner and size, y down) with the
/// renderer's current transform. Draw the picture's own colours multiplied by `tint`
/// (MultiplyTint): a white tint shows the picture as designed. Stay inside `rect`.
using SpriteDrawFunction = std::function<void(Renderer& renderer, const SDL_FRect& rect, Color tint)>;

/// Channel-wise product of a picture colour and a tint.
constexpr Color MultiplyTint(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

/// The registry of named procedural sprites: every picture the UI shows by name is drawn in code.
///
/// Built in (registered on first use of the library):
///   buttons "ui_btn_green", "ui_btn_yellow", "ui_btn_normal"; rank slots "ui_armory_slot_gray",
///   "ui_armory_slot_green", "ui_armory_slot_blue", "ui_slot_purple", "ui_armory_slot_yellow";
///   "ui_panel", "ui_panel_dark", "ui_frame", "ui_white" (a plain rectangle in the tint);
///   "ui_star_on", "ui_star_off"; currency icons "ui_coin", "ui_diamond", "ui_energy",
///   "ui_mana_potion"; "ui_btn_close", "ui_progress_back", "ui_progress_fill", "ui_lock", "ui_check".
/// The game adds its own (`char<id>`, `bow<id>`, `<id>_item`). Main thread only.
class SpriteLibrary {
public:
    /// Adds or replaces the picture named `name`. An empty name or an empty function is refused
    /// with an error in the log.
    static void Register(std::string name, SpriteDrawFunction draw);
    /// The same for a picture made of many shapes: it is drawn once per size into a texture
    /// and copied from there on (SpriteTextureCache), so a list of a few hundred costs a copy
    /// each per frame. Registering the name again drops the old textures' use.
    static void RegisterCached(std::string name, SpriteDrawFunction draw);
    /// For a cached picture: draws it into its texture for `rect` now, without showing it (a
    /// list readies the pictures it will scroll to). True when that drawing happened now; false
    /// when the texture was ready, or for pictures that are not cached.
    static bool Prepare(Renderer& renderer, std::string_view name, const SDL_FRect& rect);
    /// True when `name` is registered (built-in pictures included).
    static bool Has(std::string_view name);

    /// Draws `name` into `rect` tinted by `tint`, keeping the part `fill` says, turned by
    /// `rotationDegrees` about the rect's centre (positive turns clockwise on screen).
    /// Horizontal and vertical fills clip the picture (inside any clip already set); radial
    /// fills and rotations draw the picture through a temporary texture.
    /// An empty name draws nothing. An unknown name draws nothing and is logged once per name.
    /// Returns true when something was drawn.
    static bool Draw(Renderer& renderer, std::string_view name, const SDL_FRect& rect, Color tint,
                     const SpriteFill& fill = {}, float rotationDegrees = 0.0f);
};

}  // namespace fw::engine
