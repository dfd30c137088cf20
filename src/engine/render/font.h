#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace fw::engine {

/// The game's two type faces, DejaVu Sans and DejaVu Sans Bold, opened through SDL_ttf.
///
/// The files are looked up once, on first use, in this order:
///   1. the files given to SetFontFiles;
///   2. the FW_FONT environment variable: the regular face's file; the bold face is the file
///      beside it with "-Bold" before the extension when that exists;
///   3. fontconfig's match for "DejaVu Sans" (when the game is built with fontconfig);
///   4. /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf and DejaVuSans-Bold.ttf.
/// When no bold file is found the regular face is emboldened by SDL_ttf instead.
/// When no font can be opened at all, this is logged once and Face returns null; text then
/// draws nothing and measures zero. Never throws.
class Font {
public:
    /// Overrides the lookup. An empty `regular` goes back to the lookup above; an empty `bold`
    /// takes the regular face emboldened. Closes any face already open.
    static void SetFontFiles(const std::string& regular, const std::string& bold = "");

    /// The face at `pixelSize` (em size in pixels, clamped to 1..1024), or null when no font
    /// opens. The pointer stays valid until the next SetFontFiles or Shutdown, and until a
    /// few dozen other sizes have been asked for (faces are kept in a small LRU set).
    static TTF_Font* Face(int pixelSize, bool bold);

    /// True when the regular face opens.
    static bool Available();

    /// Files in use after the lookup; empty when none was found.
    static const std::string& RegularFile();
    static const std::string& BoldFile();

    /// Changes whenever the files in use may have changed (SetFontFiles, Shutdown), so caches
    /// of rendered text know to start again.
    static unsigned Generation();

    /// Closes every face and releases this class's start of SDL_ttf. The next use starts again.
    static void Shutdown();
};

}  // namespace fw::engine
