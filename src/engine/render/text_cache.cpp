/*
 * Renders text lines through SDL_ttf and keeps the textures for reuse. Get returns a cached line
 * after moving it to the front of the list, or renders a new one there and lets Evict trim the
 * back. The map's keys are views into the text the list entries own, so a map entry must go before
 * its list node does.
 */
#include "engine/render/text_cache.h"

#include <algorithm>
#include <functional>

#include <SDL_ttf.h>

#include "engine/core/log.h"
#include "engine/render/font.h"

namespace fw::engine {

std::size_t TextCache::KeyHash::operator()(const Key& k) const noexcept {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    return h ^ (static_cast<std::size_t>(k.size) * 0x9E3779B97F4A7C15ull + (k.bold ? 1u : 0u));
}

TextCache::TextCache(SDL_Renderer* renderer, std::size_t maxEntries, std::size_t maxBytes)
    : renderer_(renderer),
      maxEntries_(std::max<std::size_t>(1, maxEntries)),
      maxBytes_(maxBytes),
      fontGeneration_(Font::Generation()) {}

TextCache::~TextCache() { Clear(); }

void TextCache::Destroy(Entry& e) {
    if (e.texture.texture) SDL_DestroyTexture(e.texture.texture);
    // Takes off exactly what Get added. A failed entry is 0 by 0 and takes off nothing.
    bytes_ -= static_cast<std::size_t>(e.texture.width) * static_cast<std::size_t>(e.texture.height) * 4;
    e.texture = {};
}

void TextCache::Clear() {
    for (Entry& e : entries_) Destroy(e);
    // Goes before the list, whose strings the keys view.
    index_.clear();
    entries_.clear();
    bytes_ = 0;
}

void TextCache::SetLimits(std::size_t maxEntries, std::size_t maxBytes) {
    maxEntries_ = std::max<std::size_t>(1, maxEntries);
    maxBytes_ = maxBytes;
    Evict();
}

void TextCache::Evict() {
    // Failed entries hold no pixels but count towards maxEntries_. The last remaining entry stays
    // even when it is over maxBytes_.
    while (entries_.size() > 1 && (entries_.size() > maxEntries_ || bytes_ > maxBytes_)) {
        Entry& last = entries_.back();
        // The lookup reads last.text, so it has to run before pop_back.
        index_.erase(Key{last.text, last.size, last.bold});
        Destroy(last);
        entries_.pop_back();
    }
}

const TextTexture* TextCache::Get(std::string_view line, int pixelSize, bool bold) {
    if (line.empty()) return nullptr;
    // Checked before the lookup, so a hit cannot return glyphs from the earlier fonts.
    if (fontGeneration_ != Font::Generation()) {
        Clear();  // other font files: every texture is stale
        fontGeneration_ = Font::Generation();
    }
    if (auto it = index_.find(Key{line, pixelSize, bold}); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->texture;
    }

    TTF_Font* face = Font::Face(pixelSize, bold);
    if (!face) return nullptr;  // not cached: a font set later should still be used

    // The line is copied into its node first, and the key views that copy, because the caller's
    // characters may not outlive this call.
    entries_.push_front(Entry{std::string(line), pixelSize, bold, {}});
    Entry& e = entries_.front();
    index_.emplace(Key{e.text, e.size, e.bold}, entries_.begin());

    // A line that fails is kept as an empty entry so it is reported once, not every frame.
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(face, e.text.c_str(), SDL_Color{255, 255, 255, 255})) {
        e.texture.texture = renderer_ ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
        if (e.texture.texture) {
            SDL_SetTextureBlendMode(e.texture.texture, SDL_BLENDMODE_BLEND);
            e.texture.width = surface->w;
            e.texture.height = surface->h;
            // Four bytes per pixel: a 100 by 20 line adds 8000.
            bytes_ += static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
        } else {
            Log::Error("Text: cannot upload \"" + e.text + "\": " + SDL_GetError());
        }
        SDL_FreeSurface(surface);
    } else {
        Log::Error("Text: cannot render \"" + e.text + "\": " + TTF_GetError());
    }
    Evict();
    // Still the new entry, since Evict removes from the back and keeps at least one.
    return &entries_.front().texture;
}

}  // namespace fw::engine
