/*
 * Finds the font files once, then opens faces on demand and caches them by size and weight in one
 * State shared by the static methods. Face checks for an earlier failure, resolves the files,
 * starts SDL_ttf, searches the cache and only then opens a file. A failure sets `unusable`, which
 * makes later calls return null at once until SetFontFiles or Shutdown clears it. Both of those
 * also close the faces and raise the generation, because pointers handed out before are then dead.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <SDL_ttf.h>

#include "engine/core/log.h"

#if defined(FW_HAVE_FONTCONFIG) && FW_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace fw::engine {

namespace {

constexpr const char* kDebianRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDebianBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr std::size_t kMaxFaces = 32;

struct FaceEntry {
    int size;
    bool bold;
    TTF_Font* font;
    std::uint64_t lastUse;
};

struct State {
    std::string overrideRegular, overrideBold;
    bool resolved = false;
    std::string regular, bold;
    bool ttfStarted = false;  // one TTF_Init of ours is outstanding
    bool unusable = false;    // no font, or SDL_ttf or the regular file failed: stop trying
    bool reported = false;
    std::vector<FaceEntry> faces;
    // Counts requests rather than time; the `lastUse` stamps taken from it order the faces for
    // eviction.
    std::uint64_t clock = 0;
    unsigned generation = 0;

    void CloseFaces() {
        for (FaceEntry& f : faces) TTF_CloseFont(f.font);
        faces.clear();
    }
    // Faces must be closed while SDL_ttf is still running, so TTF_Quit comes last.
    ~State() {
        CloseFaces();
        if (ttfStarted) TTF_Quit();
    }
};

State& S() {
    static State state;
    return state;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// "dir/Name.ttf" -> "dir/Name-Bold.ttf"
std::string BoldSibling(const std::string& regular) {
    std::filesystem::path p(regular);
    std::filesystem::path bold = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
    return bold.string();
}

#if defined(FW_HAVE_FONTCONFIG) && FW_HAVE_FONTCONFIG
struct FontconfigMatch {
    std::string file;
    bool exactFamily = false;
};

// Fontconfig answers with its nearest font even when the wanted one is not installed, so the
// match's family and weight are compared with the request. `file` is filled in either way, which
// lets Resolve keep an inexact match as a fallback.
FontconfigMatch MatchDejaVu(bool bold) {
    FontconfigMatch result;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return result;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions have to be applied before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &res)) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        int weight = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // The string belongs to `match`, so it is copied before the pattern is destroyed.
            result.file = reinterpret_cast<const char*>(file);
        }
        bool familyOk = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                        std::string(reinterpret_cast<const char*>(family)) == "DejaVu Sans";
        // Regular accepts any weight below bold, so a face filed as book or medium still counts.
        bool weightOk = FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                        (bold ? weight >= FC_WEIGHT_BOLD : weight < FC_WEIGHT_BOLD);
        result.exactFamily = familyOk && weightOk;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return result;
}
#endif

void Resolve(State& s) {
    if (s.resolved) return;
    // Set before the search, so a lookup that finds nothing is not repeated on each call.
    s.resolved = true;
    s.regular.clear();
    s.bold.clear();

    if (!s.overrideRegular.empty()) {
        s.regular = s.overrideRegular;
        s.bold = s.overrideBold;
        return;  // an explicit choice is kept even when it fails, so the failure is seen
    }
    // The path is taken unchecked, so a wrong one fails in Face and gets logged there instead of
    // being replaced silently by another font.
    if (const char* env = std::getenv("FW_FONT"); env && *env) {
        s.regular = env;
        std::string sibling = BoldSibling(s.regular);
        if (IsFile(sibling)) s.bold = sibling;
        return;
    }
    std::string fallbackRegular, fallbackBold;
#if defined(FW_HAVE_FONTCONFIG) && FW_HAVE_FONTCONFIG
    FontconfigMatch r = MatchDejaVu(false);
    FontconfigMatch b = MatchDejaVu(true);
    if (r.exactFamily && IsFile(r.file)) s.regular = r.file;
    if (b.exactFamily && IsFile(b.file)) s.bold = b.file;
    // A substitute family is better than no text, but the Debian files come first.
    if (IsFile(r.file)) fallbackRegular = r.file;
#endif
    if (s.regular.empty() && IsFile(kDebianRegular)) s.regular = kDebianRegular;
    if (s.bold.empty() && IsFile(kDebianBold)) s.bold = kDebianBold;
    // Last choice: without DejaVu installed, fontconfig's substitute is used here. A bold path
    // still empty makes Face embolden the regular file.
    if (s.regular.empty()) s.regular = fallbackRegular;
}

void ReportOnce(State& s, const std::string& line) {
    if (s.reported) return;
    s.reported = true;
    Log::Error(line);
}

}  // namespace

void Font::SetFontFiles(const std::string& regular, const std::string& bold) {
    State& s = S();
    s.CloseFaces();
    s.overrideRegular = regular;
    // A bold file without a regular one is ignored, since the regular file would then come from
    // the lookup.
    s.overrideBold = regular.empty() ? std::string() : bold;
    // Clearing these flags gives the new files a fresh attempt, and a fresh log line, after an
    // earlier failure.
    s.resolved = false;
    s.unusable = false;
    s.reported = false;
    ++s.generation;
}

TTF_Font* Font::Face(int pixelSize, bool bold) {
    State& s = S();
    if (s.unusable) return nullptr;
    Resolve(s);
    if (s.regular.empty()) {
        s.unusable = true;
        ReportOnce(s, "Font: no font file found (install fonts-dejavu-core or set FW_FONT); text is not drawn");
        return nullptr;
    }
    // SDL_ttf counts its starts, so holding one of our own keeps the library alive for our
    // faces whatever else starts or stops it.
    if (!s.ttfStarted) {
        if (TTF_Init() != 0) {
            s.unusable = true;
            ReportOnce(s, std::string("Font: SDL_ttf did not start: ") + TTF_GetError());
            return nullptr;
        }
        s.ttfStarted = true;
    }

    // Clamped before the cache search, so requests for 1024 and 2000 share one entry.
    int size = std::clamp(pixelSize, 1, 1024);
    ++s.clock;
    for (FaceEntry& f : s.faces) {
        if (f.size == size && f.bold == bold) {
            f.lastUse = s.clock;
            return f.font;
        }
    }

    // The cache key is the weight asked for, not the file used: an emboldened regular face is
    // stored as bold.
    bool boldFile = bold && !s.bold.empty();
    const std::string& path = boldFile ? s.bold : s.regular;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font && boldFile) {
        // A broken bold file: say so, then embolden the regular face from now on.
        Log::Error("Font: cannot open " + path + ": " + TTF_GetError());
        // `path` refers to this string, so the message above has to be built first. With it empty,
        // the repeated call takes the regular file and cannot come back here.
        s.bold.clear();
        return Face(pixelSize, bold);
    }
    if (!font) {
        s.unusable = true;
        ReportOnce(s, "Font: cannot open " + path + ": " + TTF_GetError() + "; text is not drawn");
        return nullptr;
    }
    // The style belongs to the TTF_Font object, so the emboldened face needs its own, apart from
    // the plain face of the same size.
    if (bold && !boldFile) TTF_SetFontStyle(font, TTF_STYLE_BOLD);

    // Evicting before the insertion keeps at most 32 faces open. Pointers to the evicted face
    // become invalid.
    if (s.faces.size() >= kMaxFaces) {
        auto oldest = std::min_element(s.faces.begin(), s.faces.end(),
                                       [](const FaceEntry& a, const FaceEntry& b) { return a.lastUse < b.lastUse; });
        TTF_CloseFont(oldest->font);
        s.faces.erase(oldest);
    }
    s.faces.push_back({size, bold, font, s.clock});
    return font;
}

// This really opens a 16 pixel face and leaves it cached; a failure marks the fonts unusable as in
// any Face call.
bool Font::Available() { return Face(16, false) != nullptr; }

const std::string& Font::RegularFile() {
    Resolve(S());
    return S().regular;
}

// Runs the lookup if needed but opens nothing. The result turns empty once Face has failed to open
// the bold file.
const std::string& Font::BoldFile() {
    Resolve(S());
    return S().bold;
}

// The override paths survive, so the next Face call resolves to the same chosen files.
void Font::Shutdown() {
    State& s = S();
    s.CloseFaces();
    if (s.ttfStarted) {
        TTF_Quit();
        s.ttfStarted = false;
    }
    s.resolved = false;
    s.unusable = false;
    s.reported = false;
    ++s.generation;
}

unsigned Font::Generation() { return S().generation; }

}  // namespace fw::engine
