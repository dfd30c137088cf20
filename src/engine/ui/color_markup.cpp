/*
 * Turns marked-up text into coloured lines in two stages. ParseColorMarkup scans for codes, keeps
 * the open colours on a stack and emits a run whenever the colour may change. LayoutTextLines cuts
 * those runs into words and spaces, holds them back until a word is complete, and then decides
 * whether it fits. Finished lines are merged by colour and measured again.
 */
#include "engine/ui/color_markup.h"

namespace fw::engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A colour code starting at text[i] ('['), or false.
bool ReadColorCode(std::string_view text, std::size_t i, Color& out) {
    // A code takes ten characters: the bracket, eight digits and the closing bracket at i + 9.
    if (i + 10 > text.size() || text[i + 9] != ']') return false;
    int bytes[4];
    for (int k = 0; k < 4; ++k) {
        int hi = HexDigit(text[i + 1 + 2 * k]), lo = HexDigit(text[i + 2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        bytes[k] = hi * 16 + lo;
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

void Append(std::vector<TextRun>& runs, std::string_view piece, Color color) {
    if (piece.empty()) return;
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text.append(piece);
    } else {
        runs.push_back({std::string(piece), color});
    }
}

}  // namespace

std::vector<TextRun> ParseColorMarkup(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    auto current = [&] { return stack.empty() ? base : stack.back(); };
    std::size_t start = 0;  // first character not yet emitted
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '[') continue;
        Color code;
        if (ReadColorCode(text, i, code)) {
            Append(runs, text.substr(start, i - start), current());
            // Multiplied by base's alpha and not by the enclosing colour's, so nested codes do not
            // fade twice.
            stack.push_back(code.WithAlpha(code.a * base.a));
            // The loop's own ++i steps past the bracket. In "a[FF0000FF]b" i goes from 1 to 10,
            // and start becomes 11, the "b".
            i += 9;
            start = i + 1;
        } else if (text.substr(i, 3) == "[-]") {
            Append(runs, text.substr(start, i - start), current());
            if (!stack.empty()) stack.pop_back();
            i += 2;
            start = i + 1;
        }
    }
    // The tail takes whatever colour is still open; codes need no closing.
    Append(runs, text.substr(start), current());
    return runs;
}

namespace {

// Views into the caller's runs, which outlive the layout call.
struct Piece {
    std::string_view text;
    Color color;
};

void MergeAndMeasure(TextLine& line, const TextMeasure& measure) {
    std::vector<TextSegment> merged;
    for (auto& s : line.segments) {
        if (!merged.empty() && merged.back().color == s.color) {
            merged.back().text += s.text;
        } else {
            merged.push_back(std::move(s));
        }
    }
    line.width = 0.0f;
    for (auto& s : merged) {
        // The joined text is measured as a whole, since its width need not equal the sum of its
        // parts. This replaces the running width used while breaking.
        s.width = measure(s.text);
        line.width += s.width;
    }
    line.segments = std::move(merged);
}

}  // namespace

std::vector<TextLine> LayoutTextLines(const std::vector<TextRun>& runs, float maxWidth, const TextMeasure& measure) {
    std::vector<TextLine> lines;
    bool anyText = false;
    for (const auto& r : runs) anyText = anyText || !r.text.empty();
    if (!anyText) return lines;

    TextLine line;
    std::vector<Piece> spaces;  // waiting for the next word on this line
    std::vector<Piece> word;    // fragments of the word being read, possibly in several colours

    // Places the finished word and the spaces before it. With maxWidth 100, a line of 60, a space
    // of 5 and a word of 40 make 105, so the word starts a new line.
    auto flushWord = [&] {
        // Spaces stay pending when no word follows, so those at the end of a line are never added.
        if (word.empty()) return;
        float spaceWidth = 0.0f, wordWidth = 0.0f;
        for (const Piece& p : spaces) spaceWidth += measure(p.text);
        for (const Piece& p : word) wordWidth += measure(p.text);
        // A word on an empty line is placed whatever its width; breaking there would only add a
        // blank line.
        const bool lineEmpty = line.segments.empty();
        if (maxWidth > 0.0f && !lineEmpty && line.width + spaceWidth + wordWidth > maxWidth) {
            MergeAndMeasure(line, measure);
            lines.push_back(std::move(line));
            line = TextLine{};
            spaces.clear();  // the spaces at a break are dropped
        }
        for (const Piece& p : spaces) line.segments.push_back({std::string(p.text), p.color, 0.0f});
        line.width += spaceWidth * (spaces.empty() ? 0.0f : 1.0f);
        spaces.clear();
        for (const Piece& p : word) {
            line.segments.push_back({std::string(p.text), p.color, 0.0f});
        }
        line.width += wordWidth;
        word.clear();
    };

    for (const auto& r : runs) {
        std::string_view t = r.text;
        std::size_t i = 0;
        while (i < t.size()) {
            char c = t[i];
            std::size_t j = i;
            if (c == '\n') {
                flushWord();
                MergeAndMeasure(line, measure);
                lines.push_back(std::move(line));
                line = TextLine{};
                spaces.clear();
                ++i;
                continue;
            }
            if (c == ' ' || c == '\t') {
                flushWord();
                while (j < t.size() && (t[j] == ' ' || t[j] == '\t')) ++j;
                spaces.push_back({t.substr(i, j - i), r.color});
            } else {
                while (j < t.size() && t[j] != ' ' && t[j] != '\t' && t[j] != '\n') ++j;
                // Not flushed at the end of a run, so a word that changes colour midway is still
                // measured and moved as one.
                word.push_back({t.substr(i, j - i), r.color});
            }
            i = j;
        }
    }
    // The last line is added even when empty: "a\n" gives two lines.
    flushWord();
    MergeAndMeasure(line, measure);
    lines.push_back(std::move(line));
    return lines;
}

}  // namespace fw::engine
