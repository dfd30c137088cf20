// UI text with colour markup ("[RRGGBBAA]" opens a colour, "[-]" closes it): any text splits
// into runs and lays out into lines without fault, and no character is lost or invented.

#include <string>

#include "engine/ui/color_markup.h"
#include "fuzz/fuzz_support.h"

using namespace fw;
using engine::Color;

namespace {

// The text without its codes, counted independently of the parser: printable characters only,
// which codes cannot contain.
std::size_t LetterCount(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        n += (c != '[' && c != ']' && c != '-' && c != ' ' && c != '\t' && c != '\n') &&
             !std::isxdigit(static_cast<unsigned char>(c));
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::Text(data, size);
    const Color base{1.0f, 1.0f, 1.0f, size > 0 ? data[0] / 255.0f : 1.0f};
    const auto runs = engine::ParseColorMarkup(input, base);

    std::string joined;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        fuzz::Check(!runs[i].text.empty(), "an empty run", input);
        if (i > 0) fuzz::Check(!(runs[i].color == runs[i - 1].color), "neighbouring runs of one colour", input);
        fuzz::Check(runs[i].color.a <= base.a + 1e-6f, "a code brighter than the label's alpha", input);
        joined += runs[i].text;
    }
    fuzz::Check(joined.size() <= input.size(), "the runs hold more than the text", input);
    // Codes hold only brackets, hex digits and '-': every other character survives.
    fuzz::Check(LetterCount(joined) == LetterCount(input), "a character was lost or invented", input);

    // Lines of a width from the input, measured in bytes.
    const float maxWidth = size > 1 ? static_cast<float>(data[1] % 40) : 0.0f;
    const auto lines =
        engine::LayoutTextLines(runs, maxWidth, [](std::string_view t) { return static_cast<float>(t.size()); });
    std::size_t laid = 0;
    for (const auto& line : lines) {
        float width = 0.0f;
        for (const auto& segment : line.segments) {
            width += segment.width;
            laid += LetterCount(segment.text);
        }
        fuzz::Check(width == line.width, "a line's width is not the sum of its segments", input);
    }
    fuzz::Check(laid == LetterCount(joined), "layout lost or invented a character", input);
    return 0;
}
