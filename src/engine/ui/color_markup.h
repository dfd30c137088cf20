#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"

namespace fw::engine {

/// A stretch of text in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

/// Splits UI text with colour codes into coloured runs.
///
/// "[RRGGBBAA]" (exactly eight hexadecimal digits, either case) opens a colour and "[-]" closes
/// the latest one, so codes nest: "a[FF0000FF]b[00FF00FF]c[-]d[-]e" gives a, b red, c green,
/// d red, e. Text outside any code has `base`. A code's alpha is multiplied by `base`'s alpha,
/// so fading a label fades its coloured parts too. A "[-]" with nothing open is dropped; any
/// other bracketed text ("[12345]", "[GGGGGGGG]", "[x]", an unclosed "[") is plain text.
/// Neighbouring runs of the same colour are merged and empty runs left out.
std::vector<TextRun> ParseColorMarkup(std::string_view text, Color base);

/// One piece of a laid-out line, `width` in the units of the measure used.
struct TextSegment {
    std::string text;
    Color color;
    float width = 0.0f;
};
struct TextLine {
    std::vector<TextSegment> segments;
    float width = 0.0f;
};

/// Width of a single line of text (no '\n'), in any unit.
using TextMeasure = std::function<float(std::string_view)>;

/// Breaks coloured runs into lines: at every '\n', and between words so that no line is wider
/// than `maxWidth` (0 or less: no limit). A word wider than the limit gets a line of its own and
/// is not cut. Spaces where a line breaks are dropped. A word may change colour inside.
/// Empty text gives no lines.
std::vector<TextLine> LayoutTextLines(const std::vector<TextRun>& runs, float maxWidth, const TextMeasure& measure);

}  // namespace fw::engine
