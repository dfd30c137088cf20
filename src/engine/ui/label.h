#pragma once

#include <string>
#include <vector>

#include "engine/render/text.h"
#include "engine/ui/color_markup.h"
#include "engine/ui/widget.h"

namespace fw::engine {

/// A line or block of text with the colour markup of ParseColorMarkup.
///
/// Every label is drawn at its `fontSize` times the interface's text scale (SetTextScale, for
/// players who want larger text), but no larger than LargeTextSize unless it is already: body
/// text grows, titles and display text keep their size. A label that would then outgrow its box
/// shrinks back toward its own size rather than spill: a label with a `width` and no `maxWidth`
/// until its widest line fits the width, a wrapping label until no word is wider than
/// `maxWidth` and, with a `height`, until its lines fit the height. At scale 1 nothing changes.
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

    /// Text this large (em size, layout pixels) is large enough: the text scale grows no label
    /// past it.
    static constexpr int LargeTextSize = 64;
    /// The interface's text scale, 1 to 2 (clamped; 1 by default). Takes effect at the next
    /// frame drawn.
    static void SetTextScale(float scale);
    static float TextScale();

    void Draw(Renderer& renderer, const WidgetPlacement& placement) override;

    /// Size of the laid-out text block at scale 1 in layout pixels, at the size the label is
    /// drawn (text scale and fitting included); {0, 0} for empty text or when no font is
    /// available.
    Vec2 TextSize() const;
    /// The em size the label is drawn at with its widget scaled by (sx, sy): fontSize × sy ×
    /// the text scale (within LargeTextSize), shrunk to fit its box as described above.
    int DrawnPixelSize(float sx = 1.0f, float sy = 1.0f) const;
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
    // The last fitting worked out, kept while nothing it depends on changes.
    mutable std::string fitText_;
    mutable int fitWanted_ = -1, fitSize_ = -1;
    mutable float fitW_ = -1.0f, fitH_ = -1.0f, fitWrap_ = -1.0f;
    mutable bool fitBold_ = false;
};

}  // namespace fw::engine
