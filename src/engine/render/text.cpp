/*
 * Measures and draws multi-line text one line at a time. MeasureText asks SDL_ttf for line sizes
 * without rendering, while DrawText works in output pixels: it scales the font size, takes each
 * line's texture from the renderer's TextCache and converts the block size back at the end. Both
 * rely on ForEachLine and LineCount agreeing on what a line is.
 */
#include "engine/render/text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL_ttf.h>

#include "engine/render/font.h"
#include "engine/render/renderer.h"
#include "engine/render/text_cache.h"

namespace fw::engine {

namespace {

// Calls `f(line)` for each '\n'-separated line, without a trailing '\r'.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
    // Text ending in a line break yields a last empty line, and empty text yields one empty line,
    // so `f` runs at least once.
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

// Matches the number of calls ForEachLine makes: "a\n" counts as 2.
int LineCount(std::string_view text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

Vec2 Text::MeasureText(std::string_view utf8, int pixelSize, bool bold) {
    if (utf8.empty()) return {};
    TTF_Font* face = Font::Face(pixelSize, bold);
    if (!face) return {};
    // TTF_SizeUTF8 wants a terminated string; one buffer is kept so measuring every frame
    // does not allocate.
    static std::string scratch;
    int widest = 0;
    ForEachLine(utf8, [&](std::string_view line) {
        if (line.empty()) return;
        scratch.assign(line);
        int w = 0, h = 0;
        // A line that cannot be sized adds no width but still counts in the height.
        if (TTF_SizeUTF8(face, scratch.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    });
    int lines = LineCount(utf8);
    // Three lines with a skip of 20 and a font height of 18 give 2 * 20 + 18 = 58.
    int height = (lines - 1) * TTF_FontLineSkip(face) + TTF_FontHeight(face);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

Vec2 Text::DrawText(Renderer& renderer, std::string_view utf8, float x, float y, int pixelSize, Color color,
                    TextAlignH alignH, TextAlignV alignV, bool bold) {
    if (utf8.empty()) return {};
    const ScreenTransform& t = renderer.Transform2D();
    // A scale that is not positive is replaced by 1, which keeps the divisions at the end defined.
    // At scale 1.5 a pixelSize of 20 is rendered at 30.
    float scale = t.scale > 0.0f ? t.scale : 1.0f;
    int screenSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * scale)));
    TTF_Font* face = Font::Face(screenSize, bold);
    if (!face) return {};

    int lines = LineCount(utf8);
    int skip = TTF_FontLineSkip(face);
    float blockHeight = static_cast<float>((lines - 1) * skip + TTF_FontHeight(face));
    Vec2 anchor = t.Apply({x, y});
    float top = anchor.y;
    if (alignV == TextAlignV::Middle) top -= blockHeight * 0.5f;
    if (alignV == TextAlignV::Bottom) top -= blockHeight;

    int widest = 0;
    int row = 0;
    ForEachLine(utf8, [&](std::string_view line) {
        // The row advances before the texture check, so blank or failed lines still take up their
        // height.
        float lineTop = top + static_cast<float>(row++ * skip);
        // The pointer lasts until the next Get, so it is used up within this call and not kept.
        const TextTexture* tex = renderer.Texts().Get(line, screenSize, bold);
        if (!tex || !tex->texture) return;
        widest = std::max(widest, tex->width);
        float left = anchor.x;
        if (alignH == TextAlignH::Center) left -= static_cast<float>(tex->width) * 0.5f;
        if (alignH == TextAlignH::Right) left -= static_cast<float>(tex->width);
        // Rounding puts the texture on whole pixels; a centred line of odd width would otherwise
        // start on a half pixel and blur.
        SDL_FRect dest{std::round(left), std::round(lineTop), static_cast<float>(tex->width),
                       static_cast<float>(tex->height)};
        renderer.DrawTextureScreen(tex->texture, nullptr, dest, color);
    });
    return {static_cast<float>(widest) / scale, blockHeight / scale};
}

}  // namespace fw::engine
