/*
 * Lays out and draws colour-marked text inside a widget's rectangle, enlarged by one scale that
 * all labels share. Draw first settles an em size, which may mean trying several layouts, then
 * aligns the lines at that size and paints them segment by segment. The last layout and the last
 * fitting are kept in mutable members and reused while their recorded inputs match, so an
 * unchanged label does not lay out its text again each frame. Const methods write these members
 * without a lock, so one label must not be used from two threads at once.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace fw::engine {

namespace {
float& InterfaceTextScale() {
    static float scale = 1.0f;
    return scale;
}
}  // namespace

// NaN fails the comparison and gives 1, as does anything below 1; 3 gives 2.
void Label::SetTextScale(float scale) { InterfaceTextScale() = scale >= 1.0f ? std::min(scale, 2.0f) : 1.0f; }

float Label::TextScale() { return InterfaceTextScale(); }

int Label::DrawnPixelSize(float sx, float sy) const {
    const int own = static_cast<int>(std::lround(static_cast<float>(fontSize) * sy));
    // The cap is the larger of fontSize and LargeTextSize: at scale 2, 28 grows to 56, 56 stops at
    // 64 and 80 stays 80.
    const float grown = std::min(static_cast<float>(fontSize) * InterfaceTextScale(),
                                 static_cast<float>(std::max(fontSize, LargeTextSize)));
    const int wanted = static_cast<int>(std::lround(grown * sy));
    const bool wraps = maxWidth > 0.0f;
    const float boxW = width * sx, boxH = height * sy, wrap = wraps ? maxWidth * sx : 0.0f;
    if (wanted <= own || text.empty() || (!wraps && boxW <= 0.0f)) return wanted;
    // Colour is not compared here because it does not change any width.
    if (wanted == fitWanted_ && text == fitText_ && boxW == fitW_ && boxH == fitH_ && wrap == fitWrap_ &&
        bold == fitBold_)
        return fitSize_;
    // Steps of about 6 % down to the label's own size: a few layouts, once per change of text.
    int size = wanted;
    while (size > own) {
        const auto& lines = Lines(size, wrap);
        float w = 0.0f;
        for (const auto& l : lines) w = std::max(w, l.width);
        const float h = Text::MeasureText("Ag", size, bold).y * static_cast<float>(lines.size());
        // A wrapping label fits when no word sticks out of its lines and, with a height, the lines
        // fit in it.
        if (wraps ? w <= wrap && (boxH <= 0.0f || h <= boxH) : w <= boxW) break;
        // Taking at most size - 1 makes every pass shrink, and own is the floor: from 54 toward 36
        // the sizes are 50, 47, 44, 41, 38, 36. At own the loop ends without measuring, so text
        // too big at its own size still overflows.
        size = std::max(own, std::min(size - 1, static_cast<int>(static_cast<float>(size) * 0.94f)));
    }
    fitText_ = text;
    fitWanted_ = wanted;
    fitW_ = boxW;
    fitH_ = boxH;
    fitWrap_ = wrap;
    fitBold_ = bold;
    fitSize_ = size;
    return size;
}

// Returns a reference to the single stored layout, which the next call with other arguments
// overwrites; don't hold it across calls to DrawnPixelSize or TextSize.
const std::vector<TextLine>& Label::Lines(int pixelSize, float wrapWidth) const {
    // Colour counts here, unlike in the fitting, because the laid-out segments carry their
    // colours.
    if (text != cachedText_ || !(color == cachedColor_) || pixelSize != cachedSize_ || bold != cachedBold_ ||
        wrapWidth != cachedWrap_) {
        cachedText_ = text;
        cachedColor_ = color;
        cachedSize_ = pixelSize;
        cachedBold_ = bold;
        cachedWrap_ = wrapWidth;
        const bool b = bold;
        lines_ = LayoutTextLines(ParseColorMarkup(text, color), wrapWidth, [pixelSize, b](std::string_view s) {
            return Text::MeasureText(s, pixelSize, b).x;
        });
    }
    return lines_;
}

Vec2 Label::TextSize() const {
    const int size = DrawnPixelSize();
    const auto& lines = Lines(size, maxWidth);
    const float lineHeight = Text::MeasureText("Ag", size, bold).y;
    float w = 0.0f;
    for (const auto& l : lines) w = std::max(w, l.width);
    if (lines.empty() || lineHeight <= 0.0f) return {};
    return {w, lineHeight * static_cast<float>(lines.size())};
}

std::string Label::PlainText() const {
    std::string out;
    for (const auto& r : ParseColorMarkup(text, color)) out += r.text;
    return out;
}

void Label::Draw(Renderer& renderer, const WidgetPlacement& placement) {
    if (text.empty()) return;
    const float sx = placement.ScaleX(), sy = placement.ScaleY();
    const int pixelSize = DrawnPixelSize(sx, sy);
    if (pixelSize < 1) return;
    const auto& lines = Lines(pixelSize, maxWidth > 0.0f ? maxWidth * sx : 0.0f);
    // A fixed sample gives each line the same height whatever letters it holds.
    const float lineHeight = Text::MeasureText("Ag", pixelSize, bold).y;
    if (lines.empty() || lineHeight <= 0.0f) return;
    const float rim = outlineColor.a > 0.0f ? outlineWidth * sy : 0.0f;

    const UIRect local = LocalRect();
    // Only the centre goes through the placement; the offsets below are scaled but not rotated.
    const Vec2 centre = placement.ToLayout(local.Center());
    const float boxW = local.w * sx, boxH = local.h * sy;
    const float blockH = lineHeight * static_cast<float>(lines.size());
    // With the centre at 200, a box 100 high and a block 60 high, the block starts at 150 for Top,
    // 170 for Middle and 190 for Bottom.
    float y = centre.y - boxH * 0.5f;
    if (verticalAlignment == TextAlignV::Middle) y = centre.y - blockH * 0.5f;
    if (verticalAlignment == TextAlignV::Bottom) y = centre.y + boxH * 0.5f - blockH;

    for (const TextLine& line : lines) {
        float x = centre.x - boxW * 0.5f;
        if (alignment == TextAlignH::Center) x = centre.x - line.width * 0.5f;
        if (alignment == TextAlignH::Right) x = centre.x + boxW * 0.5f - line.width;
        for (const TextSegment& seg : line.segments) {
            Color c = seg.color;
            c.a *= placement.alpha;
            if (rim > 0.0f) {
                // Eight offset copies make a rim of even width on every side of each glyph.
                static constexpr float kDirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                                      {0.7071f, 0.7071f}, {-0.7071f, 0.7071f},
                                                      {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};
                Color o = outlineColor;
                // c.a already includes the widget's alpha, so the rim fades with its text: 0.85 at
                // half alpha becomes 0.425.
                o.a *= c.a;
                for (const auto& d : kDirs)
                    Text::DrawText(renderer, seg.text, x + d[0] * rim, y + d[1] * rim, pixelSize, o,
                                   TextAlignH::Left, TextAlignV::Top, bold);
            }
            Text::DrawText(renderer, seg.text, x, y, pixelSize, c, TextAlignH::Left, TextAlignV::Top, bold);
            x += seg.width;
        }
        y += lineHeight;
    }
}

}  // namespace fw::engine
