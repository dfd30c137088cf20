#pragma once

#include <string_view>

#include "engine/core/vec2.h"
#include "engine/render/color.h"

namespace fw::engine {

class Renderer;

/// Where the anchor point sits on the text block, across and down.
enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

/// UTF-8 text in the game's faces (see Font). '\n' starts a new line; each line is aligned on
/// its own, so centred text stays centred line by line.
class Text {
public:
    /// Draws `utf8` with its block anchored at (x, y) in layout pixels. `pixelSize` is the em
    /// size in layout pixels; the glyphs are rendered at the on-screen size (pixelSize times
    /// the renderer's scale) so they stay sharp, and placed on whole output pixels.
    /// Returns the block size in layout pixels; {0, 0} when nothing was drawn (empty text or
    /// no font, which is logged once).
    static Vec2 DrawText(Renderer& renderer, std::string_view utf8, float x, float y, int pixelSize, Color color,
                         TextAlignH alignH = TextAlignH::Left, TextAlignV alignV = TextAlignV::Top, bool bold = false);

    /// Size in layout pixels of `utf8` at `pixelSize`: the widest line by the line count
    /// times the line spacing (the last line counts only its own height). {0, 0} for empty
    /// text or no font.
    static Vec2 MeasureText(std::string_view utf8, int pixelSize, bool bold = false);
};

}  // namespace fw::engine
