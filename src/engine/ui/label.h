#pragma once

#include <string>
#include <vector>

#include "engine/render/text.h"
#include "engine/ui/color_markup.h"
#include "engine/ui/widget.h"

namespace fw::engine {

/// A line or block of text with the colour markup of ParseColorMarkup.
///
/// The text block is aligned inside the widget's rectangle: with `alignment` Left it starts at
/// the rectangle's left edge, Center centres it, Right ends it at the right edge; the vertical
/// alignment likewise. A rectangle of size 0 (the default) makes the alignment relative to the
/// widget's origin. `color` is the colour of text outside colour codes; `alpha` fades all of it.
class Label : public Widget {
public:
    std::string text;
    /// Em size in layout pixels (body text at least 28, titles 56 and up). Scaled with the widget.
    int fontSize = 36;
    bool bold = false;
    TextAlignH alignment = TextAlignH::Center;
    TextAlignV verticalAlignment = TextAlignV::Middle;
    /// Lines wrap between words to stay within this many layout pixels; 0 keeps each line whole.
    float maxWidth = 0.0f;
    /// A rim of `outlineWidth` layout pixels (scaled with the widget) in `outlineColor` around
    /// the glyphs, so the text reads over any background; 0 draws none. Its alpha is multiplied
    /// by each segment's own.
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.85f};

    void Draw(Renderer& renderer, const WidgetPlacement& placement) override;

    /// Size of the laid-out text block at scale 1 in layout pixels; {0, 0} for empty text or
    /// when no font is available.
    Vec2 TextSize() const;
    /// The text without colour codes.
    std::string PlainText() const;

private:
    const std::vector<TextLine>& Lines(int pixelSize, float wrapWidth) const;

    // Layout of the last text drawn, kept while nothing it depends on changes.
    mutable std::vector<TextLine> lines_;
    mutable std::string cachedText_;
    mutable Color cachedColor_{};
    mutable int cachedSize_ = -1;
    mutable bool cachedBold_ = false;
    mutable float cachedWrap_ = -1.0f;
};

}  // namespace fw::engine
