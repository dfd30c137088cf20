#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL_render.h>

namespace fw::engine {

/// One rendered line of text: white glyphs on transparent pixels, tinted when drawn.
struct TextTexture {
    SDL_Texture* texture = nullptr;  ///< null when SDL could not render or upload the line
    int width = 0;                   ///< output pixels
    int height = 0;
};

/// Textures of rendered text lines for one SDL_Renderer, keyed by (text, pixel size, bold).
/// Colour is not part of the key: textures are white and tinted by colour and alpha mod.
/// The least recently used lines are destroyed once there are more than `maxEntries` of them
/// or they hold more than `maxBytes` of pixels. A cache hit does no heap allocation.
/// Destroy the cache before its SDL_Renderer.
class TextCache {
public:
    static constexpr std::size_t kDefaultMaxEntries = 512;
    static constexpr std::size_t kDefaultMaxBytes = 64u << 20;

    explicit TextCache(SDL_Renderer* renderer, std::size_t maxEntries = kDefaultMaxEntries,
                       std::size_t maxBytes = kDefaultMaxBytes);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The texture of one line (no '\n') at `pixelSize`, rendered on first use. Null for an
    /// empty line or when no font is available. The pointer is valid until the next Get or Clear.
    const TextTexture* Get(std::string_view line, int pixelSize, bool bold);

    /// True when the line is cached (a Get would not render it again). Does not touch the LRU order.
    bool Contains(std::string_view line, int pixelSize, bool bold) const {
        return index_.find(Key{line, pixelSize, bold}) != index_.end();
    }

    /// Destroys every texture.
    void Clear();
    /// Changes the limits (at least one entry is always kept) and evicts down to them.
    void SetLimits(std::size_t maxEntries, std::size_t maxBytes);

    std::size_t Count() const { return entries_.size(); }
    std::size_t Bytes() const { return bytes_; }

private:
    struct Entry {
        std::string text;
        int size;
        bool bold;
        TextTexture texture;
    };
    // Views into Entry::text, which a list node never moves.
    struct Key {
        std::string_view text;
        int size;
        bool bold;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };

    void Evict();
    void Destroy(Entry& e);

    SDL_Renderer* renderer_;
    std::size_t maxEntries_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    unsigned fontGeneration_;
    std::list<Entry> entries_;  // front is the most recently used
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace fw::engine
